// QYX_qyxlabels: the settings of date/time labels (TDTLabel) and of free text labels
// (TCustomTextLabel) with their XML form. Part of QYX_qyxbase.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Color.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/Object.h>
#include <qyx/platform/Types.h>

namespace qyx {

// ================================================================================================
// Date/time label settings
// ================================================================================================

/// How date and time labels are to be formatted; owned by the control that creates it. Every field
/// starts at zero: tfHHMMSS, ylNone, doMMDDYY, dtNone, separators #0, MonthName false.
/// TimeFormat and DateOrder fire OnChange on every assignment; the other setters only on a change.
class QYX_CORE_API TDTLabel : public TPersistent {
public:
    TTimeFormat GetTimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(TTimeFormat Value);
    char GetDateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(char Value);
    char GetTimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(char Value);
    TYearLength GetYearLength() const { return FYearLength; }
    void SetYearLength(TYearLength Value);
    bool GetMonthName() const { return FMonthName; }
    void SetMonthName(bool Value);
    TDateOrder GetDateOrder() const { return FDateOrder; }
    /// The setter behind DateOrder, spelled so; SetDateOrder forwards to it.
    void SetDAteOrder(TDateOrder Value);
    void SetDateOrder(TDateOrder Value) { SetDAteOrder(Value); }
    TDateForTime GetDateForTime() const { return FDateForTime; }
    void SetDateForTime(TDateForTime Value);

    /// Calls OnChange with this label as sender, if assigned.
    void Changed();

    TNotifyEvent OnChange;

private:
    TTimeFormat FTimeFormat = tfHHMMSS;
    char FDateSeparator = '\0';
    char FTimeSeparator = '\0';
    TYearLength FYearLength = ylNone;
    bool FMonthName = false;
    TDateOrder FDateOrder = doMMDDYY;
    TDateForTime FDateForTime = dtNone;
};

// ================================================================================================
// Text labels
// ================================================================================================

class TFont;
class TStream;
class TextFile;

/// The settings of one free text label that a drawing control places over its picture: position in
/// the owner's coordinates, caption, font, box, border and shadow colours, shadow offset, alignment,
/// layer (1 ... 16), display mode and visibility. It draws nothing itself; it notifies changes and
/// saves and loads its settings as an XML envelope with root "custtextlbl".
/// Every setter stores without comparing and fires OnChange once; SetTxtLblLayer ignores values
/// outside 1 ... 16 completely.
class QYX_CORE_API TCustomTextLabel : public TPersistent {
public:
    /// PosX 100, PosY 10, layer 1, no shadow offset, shadow grey, box silver, border black, centred,
    /// vaBottom, tlamNone, opaque, the default font, empty caption, tlsimple, visible.
    TCustomTextLabel();
    ~TCustomTextLabel() override;
    TCustomTextLabel(const TCustomTextLabel&) = delete;
    TCustomTextLabel& operator=(const TCustomTextLabel&) = delete;

    double GetPosX() const { return FPosX; }
    void SetTxtLblPosX(double Value);
    void SetPosX(double Value) { SetTxtLblPosX(Value); }
    double GetPosY() const { return FPosY; }
    void SetTxtLblPosY(double Value);
    void SetPosY(double Value) { SetTxtLblPosY(Value); }
    int GetLayer() const { return FLayer; }
    void SetTxtLblLayer(int Value);
    void SetLayer(int Value) { SetTxtLblLayer(Value); }
    int GetShadowDx() const { return FShadowDx; }
    void SetTxtLblShadowDx(int Value);
    void SetShadowDx(int Value) { SetTxtLblShadowDx(Value); }
    int GetShadowDy() const { return FShadowDy; }
    void SetTxtLblShadowDy(int Value);
    void SetShadowDy(int Value) { SetTxtLblShadowDy(Value); }
    TColor GetColorShadow() const { return FColorShadow; }
    void SetTxtLblColorShadow(TColor Value);
    void SetColorShadow(TColor Value) { SetTxtLblColorShadow(Value); }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetTxtLblAlignment(TAlignment Value);
    void SetAlignment(TAlignment Value) { SetTxtLblAlignment(Value); }
    TVerticalAlignment GetVertAlignment() const { return FVertAlignment; }
    void SetTxtLblVertAlignment(TVerticalAlignment Value);
    void SetVertAlignment(TVerticalAlignment Value) { SetTxtLblVertAlignment(Value); }
    TTxtLblAttachMode GetAttachMode() const { return FAttachMode; }
    void SetTxtLblScreenPos(TTxtLblAttachMode Value);
    void SetAttachMode(TTxtLblAttachMode Value) { SetTxtLblScreenPos(Value); }
    TColor GetColorBkg() const { return FColorBkg; }
    void SetTxtLblColorBkg(TColor Value);
    void SetColorBkg(TColor Value) { SetTxtLblColorBkg(Value); }
    TColor GetColorBrd() const { return FColorBrd; }
    void SetTxtLblColorBrd(TColor Value);
    void SetColorBrd(TColor Value) { SetTxtLblColorBrd(Value); }
    bool GetTransparent() const { return FTransparent; }
    void SetTxtLblTranspar(bool Value);
    void SetTransparent(bool Value) { SetTxtLblTranspar(Value); }
    /// The label's own font (owned by the label).
    TFont* GetFont() const { return FFont.get(); }
    /// Copies the settings of Value into the label's font (the caller keeps Value); nil copies nothing
    /// but still notifies.
    void SetTxtLblFont(const TFont* Value);
    void SetFont(const TFont* Value) { SetTxtLblFont(Value); }
    const std::string& GetCaption() const { return FCaption; }
    void SetTxtLblCaption(const std::string& Value);
    void SetCaption(const std::string& Value) { SetTxtLblCaption(Value); }
    TTxtLblMode GetMode() const { return FMode; }
    void SetTxtLblMode(TTxtLblMode Value);
    void SetMode(TTxtLblMode Value) { SetTxtLblMode(Value); }
    bool GetVisible() const { return FVisible; }
    void SetTxtLblVisible(bool Value);
    void SetVisible(bool Value) { SetTxtLblVisible(Value); }

    /// Copies every setting (the font's included) from another text label and notifies once.
    void Assign(const TPersistent* Source) override;

    /// Writes the label as one envelope at the current position of F (header line only when
    /// CreateHeader); every line but the empty one starts with Indent blanks (limited to 1 ... 255).
    /// Positions are written in exponential notation with 17 significant digits, colours as six
    /// hexadecimal digits of their RGB value (system colours resolved). Text-file errors raise
    /// EInOutError.
    void WriteToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& DataID, int Indent) const;
    /// Finds the label's envelope for DataID (compared without regard to case) forward from the current
    /// position of F and reads its settings: true when the end tag was reached. False without any
    /// change when no envelope is found; false with the settings read so far when the file ends first.
    /// Notifies once whenever the envelope was found. Missing or malformed numbers read as 0, unknown
    /// enumeration names and layers outside 1 ... 16 leave the setting as it was, unknown elements are
    /// skipped.
    bool ReadFromOpenXMLFile(TextFile& F, const std::string& DataID);
    /// The same two operations on a stream (written and read from its current position). A null
    /// stream raises EInvalidArgument when writing and reads as not found.
    void WriteToXMLStream(TStream* Stream, bool CreateHeader, const std::string& DataID, int Indent) const;
    bool ReadFromXMLStream(TStream* Stream, const std::string& DataID);
    /// Creates or overwrites FileName with the label (header included, indentation 1); I/O failures
    /// raise EInOutError.
    void SaveAsXMLFile(const std::string& FileName, const std::string& DataID) const;
    /// Reads the label from FileName; false, without raising, when the file cannot be opened.
    bool LoadFromXMLFile(const std::string& FileName, const std::string& DataID);

    TNotifyEvent OnChange;

protected:
    /// Calls OnChange with this label as sender, if assigned.
    void Changed();

private:
    std::vector<std::string> XMLElementLines() const;
    template <class Scanner> bool ReadXMLElements(Scanner&& Scan);
    void ReadFontElement(const std::string& Attributes);

    double FPosX = 100.0;
    double FPosY = 10.0;
    int FLayer = 1;
    int FShadowDx = 0;
    int FShadowDy = 0;
    TColor FColorShadow = 0x808080;
    TAlignment FAlignment = taCenter;
    TVerticalAlignment FVertAlignment = vaBottom;
    TTxtLblAttachMode FAttachMode = tlamNone;
    TColor FColorBkg = 0xC0C0C0;
    TColor FColorBrd = 0x000000;
    bool FTransparent = false;
    std::unique_ptr<TFont> FFont;
    std::string FCaption;
    TTxtLblMode FMode = tlsimple;
    bool FVisible = true;
};

} // namespace qyx
