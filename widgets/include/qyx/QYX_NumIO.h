// QYX_NumIO: numeric input. A number is held as text in one of eight input formats; the shared
// core below reads such texts, checks them while the user types and writes values back. TNumIO is
// the input field built on the single-line edit, TNumIO2 the one that draws and edits its text itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include <qyx/QYX_qyxenums.h>
#include <qyx/QYX_qyxerrors.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// Errors of TNumIO2 ("no timer available").
class QYX_WIDGETS_API EQYXNumIO2Error : public EQYXError {
public:
    using EQYXError::EQYXError;
};

/// Input formats: itExp decimal with optional exponent, itFloat decimal, itFixPoint decimal with
/// exactly FixPointDecPlaces decimals, itInt decimal integer, itHex / itOct / itBin digits of the
/// base, itDynamic chosen by the first character ("$" hex, "%" binary, "&" octal, else decimal).
enum TInFormat : uint8_t { itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic };

// ================================================================================================
// Shared core: readers, validators and writers of the input formats
// ================================================================================================

/// Which characters separate the decimals: "." only, "," only, or either.
enum TNumSepMode : uint8_t { nsDot, nsComma, nsBoth };
/// The mode of a DecPlaceSep for conversions of text to numbers: dsSystem gives comma mode when
/// DecimalSeparator is ",", else dot mode.
QYX_WIDGETS_API TNumSepMode ConversionSepMode(TDecPSep DecSep);
/// The mode of a DecPlaceSep for the validators of typed text: dsSystem gives dot mode when
/// DecimalSeparator is ".", else comma mode.
QYX_WIDGETS_API TNumSepMode ValidationSepMode(TDecPSep DecSep);

/// Result of the decimal reader: the value (0 after an error, limited to +/-uc_MaxDouble), whether
/// a number ended properly, and whether an exponent beyond 4200 in magnitude was met.
struct TDecimalRead {
    double Value = 0;
    bool Ok = false;
    bool ExpTooLarge = false;
};
/// Reads a decimal number (leading blanks, sign, digits, separator, decimals, with AllowExp an
/// exponent) from the 1-based position Pos; Pos is left on the character that ended the number.
QYX_WIDGETS_API TDecimalRead ReadDecimalNumber(const std::string& Text, int& Pos, bool AllowExp,
                                               TNumSepMode Mode);
/// Reads a decimal integer from Pos (blanks skipped before the last character, optional sign,
/// digits); Pos is left on the first character not read. A value beyond 32 bits sets Overflow and
/// gives the nearest 32-bit value.
QYX_WIDGETS_API int ReadIntegerNumber(const std::string& Text, int& Pos, bool& Overflow);
/// Reads digits of Base (16, 8 or 2) from Pos into a 32-bit value (wrapping); blanks are skipped
/// before the last character, and the hexadecimal reader skips a "$" at position 1.
QYX_WIDGETS_API int ReadBaseNumber(const std::string& Text, int& Pos, int Base);

/// Whether a text is a complete number of the format (TNumIO2's CheckValidity).
QYX_WIDGETS_API bool IsValidNumText(const std::string& Text, TInFormat Format, TNumSepMode Mode,
                                    int FixPointDecPlaces);
/// Whether a typed text may stand in the box: valid, empty, or the start of a valid number that
/// still lacks its digits (a lone sign or an unfinished exponent in itExp, a lone prefix in itDynamic).
QYX_WIDGETS_API bool IsAcceptableTypedText(const std::string& Text, TInFormat Format, TNumSepMode Mode,
                                           int FixPointDecPlaces);

/// Digits of the value rounded and taken as an unsigned 32-bit number in Base (16, 8 or 2): exactly
/// Digits digits from the lowest upwards (at most 8, 11, 32; 0 or less writes one), upper-case.
QYX_WIDGETS_API std::string BaseDigitsText(double x, int Base, int Digits);

/// Reads a whole text in a format as the edit-based input does: leading blanks dropped, no inner
/// blank, "e" and "e-" at the end ignored in itExp, itDynamic by its prefix. True when the text reads
/// to its end (an empty text gives false; blanks alone give true and 0).
QYX_WIDGETS_API bool ConvertNumText(const std::string& Text, TInFormat Format, TNumSepMode Mode,
                                    double& Value);
/// The text the edit-based input writes for a value: itFloat 8 decimals, itFixPoint DecPlaces,
/// itInt none, itHex / itOct / itBin 8 digits, itExp and itDynamic exponent notation; decimal
/// texts with "," in comma mode.
QYX_WIDGETS_API std::string EditValueText(double x, TInFormat Format, int DecPlaces,
                                          TNumSepMode Mode = nsDot);
/// The edit-based input's acceptance of a typed text: it must convert, and its value lie within
/// Low..High or be 0. In itFixPoint Text is rewritten with DecPlaces decimals (the separator of the
/// mode). False: refused.
QYX_WIDGETS_API bool AcceptEditText(std::string& Text, TInFormat Format, TNumSepMode Mode, double Low,
                                    double High, int DecPlaces);
/// The value of an edit-based input's text: a "," stands for "." except in comma mode, a trailing
/// separator reads as ".0"; a text that does not convert gives 0.
QYX_WIDGETS_API double EditTextValue(const std::string& Text, TInFormat Format, TNumSepMode Mode);

/// The value of a TNumIO2 text: decimal formats read up to the end of the number (both separators,
/// exponent allowed); integers as 32-bit values (empty, lone sign: 0); digits of a base.
QYX_WIDGETS_API double NumText2Value(const std::string& Text, TInFormat Format);
/// The text a TNumIO2 writes for a value: itExp exponent notation, itFloat and itFixPoint
/// DecPlaces decimals (with "," in comma mode), itInt and itDynamic the rounded 32-bit integer,
/// itHex 8, itOct 11, itBin 32 digits.
QYX_WIDGETS_API std::string Num2ValueText(double x, TInFormat Format, int DecPlaces, TNumSepMode Mode);

// ================================================================================================
// TNumIO: the numeric input field on the single-line edit
// ================================================================================================

/// A single-line edit that holds a number as text in one of the input formats. After every change
/// made by the user the text must convert completely and its value lie within RangeLow..RangeHigh (or
/// be 0); otherwise the last accepted text comes back (with the beep when Beep is on). itFixPoint
/// texts are rewritten with FixPointDecPlaces decimals. Text set in code is not checked. Created in
/// code the range is 0..0, so only 0 is accepted until the range is set.
class QYX_WIDGETS_API TNumIO : public TCustomEdit {
public:
    explicit TNumIO(TComponent* AOwner);

    /// Sets the text as a programmatic change: it is not checked, becomes the last accepted text and
    /// fires OnChange.
    void SetText(const std::string& Value) { SetEditText(Value); }
    void SetEditText(const std::string& Value);

    /// Input format (itDynamic); changing it forgets the last accepted text and checks the text again.
    TInFormat GetInputFormat() const { return FInputFormat; }
    void SetInputFormat(TInFormat Value);
    /// Decimals of itFixPoint (2), limited to 1..8.
    int GetFixPointDecPlaces() const { return FFixPointDecPlaces; }
    void SetFixPointDecPlaces(int Value) { FFixPointDecPlaces = std::clamp(Value, 1, 8); }
    /// The accepted range (0..0). A bound given on the wrong side of the other swaps roles: the old
    /// other bound becomes this one and the value the other. Both check the text again.
    double GetRangeLow() const { return FRangeLow; }
    void SetRangeLow(double Value);
    double GetRangeHigh() const { return FRangeHigh; }
    void SetRangeHigh(double Value);
    /// Decimal separator (dsSystem: comma mode when the system separator is ",", else dot mode);
    /// changing it checks the text again.
    TDecPSep GetDecPlaceSep() const { return FDecPlaceSep; }
    void SetDecPlaceSep(TDecPSep Value);
    /// Sound the system beep when a typed text is taken back (false).
    bool GetBeep() const { return FBeep; }
    void SetBeep(bool Value) { FBeep = Value; }
    /// Box colours while the value lies outside the range (pale yellow, red); the edit's Color and
    /// Font colour otherwise.
    TColor GetColorWarnBG() const { return FColorWarnBG; }
    void SetColorWarnBG(TColor Value);
    TColor GetColorWarnText() const { return FColorWarnText; }
    void SetColorWarnText(TColor Value);
    /// Whether the value of the text lies outside RangeLow..RangeHigh.
    bool GetOutOfRange() const;

    /// Reads a whole text in the current format and separator mode (see ConvertNumText).
    bool ConvertNumString(const std::string& Text, double& Value) const;
    /// The value of the text (see EditTextValue); 0 when it does not convert.
    double GetLabValue() const;
    /// Writes the text for a value as a programmatic change (see EditValueText).
    void SetLabValue(double Value);

    /// From another TNumIO: InputFormat, Beep, RangeLow, RangeHigh and DecPlaceSep.
    void Assign(const TPersistent* Source) override;

protected:
    void AssignTo(TPersistent* Dest) const override;
    /// Checks a change made by the user and takes it back when refused; OnChange for accepted texts.
    void Change() override;
    /// The warning colours while out of range (enabled controls).
    void PaintColors(TColor& Background, TColor& Text) const override;

private:
    TNumSepMode SepMode() const { return ConversionSepMode(FDecPlaceSep); }
    /// Replaces the text without checking it or firing OnChange, keeping the caret at Caret.
    void PutText(const std::string& Value, int Caret);
    /// The acceptance rule for the current text; Typed: the user changed it (beep on refusal).
    void CheckText(bool Typed);
    void Recheck();

    TInFormat FInputFormat = itDynamic;
    int FFixPointDecPlaces = 2;
    double FRangeLow = 0;
    double FRangeHigh = 0;
    TDecPSep FDecPlaceSep = dsSystem;
    bool FBeep = false;
    TColor FColorWarnBG = 0x6088FFF0;
    TColor FColorWarnText = 0x0000FF;
    std::string FLastAccepted;
    bool FProgrammatic = false;
    bool FQuiet = false;
};

// ================================================================================================
// TNumIO2: the self-drawn numeric input field
// ================================================================================================

/// A number input that draws and edits its text itself: a framed text box with caret and selection
/// between a left and a right label, the box in warning colours while the value lies outside
/// RangeLow..RangeHigh. Keys edit the text (Ctrl+C/V/X through the clipboard), a typed text that
/// does not fit the format is taken back; the caret blinks every 500 ms while focused. 160 x 28.
class QYX_WIDGETS_API TNumIO2 : public TCustomControl {
public:
    explicit TNumIO2(TComponent* AOwner);
    ~TNumIO2() override;

    /// The text in the box; a non-empty text that fails CheckValidity is ignored, otherwise caret
    /// and selection go to 0.
    void SetText(const std::string& Value) { SetNioText(Value); }
    void SetNioText(const std::string& Value);
    /// The value read from and written into the text in the current format.
    double GetValue() const { return GetNioValue(); }
    void SetValue(double Value) { SetNioValue(Value); }
    double GetNioValue() const;
    void SetNioValue(double Value);
    /// Whether a text is a complete number of the current format and separator mode.
    bool CheckValidity(const std::string& Text) const;

    /// Changing the format rewrites the current value in the new one (itFloat at first).
    TInFormat GetInputFormat() const { return FInputFormat; }
    void SetInputFormat(TInFormat Value) { SetInFormatType(Value); }
    void SetInFormatType(TInFormat Value);
    /// Decimals of itFloat and itFixPoint (2): 0 or less is ignored, above 15 gives 15.
    int GetFixPointDecPlaces() const { return FFixPointDecPlaces; }
    void SetFixPointDecPlaces(int Value) { SetDecP(Value); }
    void SetDecP(int Value);
    /// Decimal separator (dsBoth); switching to dot or comma converts the separators in the text.
    TDecPSep GetDecPlaceSep() const { return FDecPlaceSep; }
    void SetDecPlaceSep(TDecPSep Value) { SetDecSep(Value); }
    void SetDecSep(TDecPSep Value);
    /// The range without warning (+/-uc_MaxDouble); one bound pushes the other along.
    double GetRangeLow() const { return FRangeLow; }
    void SetRangeLow(double Value);
    double GetRangeHigh() const { return FRangeHigh; }
    void SetRangeHigh(double Value);

    /// Width of the zone left of the box (35): negative values are ignored, above Width gives Width.
    int GetLeftSpace() const { return FLeftSpace; }
    void SetLeftSpace(int Value);
    /// Inner width of the box (80); the box spans LeftSpace ... LeftSpace + TextBoxWidth + 2.
    int GetTextBoxWidth() const { return FTextBoxWidth; }
    void SetTextBoxWidth(int Value);
    const std::string& GetLeftText() const { return FLeftText; }
    void SetLeftText(const std::string& Value);
    const std::string& GetRightText() const { return FRightText; }
    void SetRightText(const std::string& Value);
    /// Placement of the box text (centred) and of the labels (left label right-justified, right
    /// label left-justified).
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TAlignment GetLeftTextAlignment() const { return FLeftTextAlignment; }
    void SetLeftTextAlignment(TAlignment Value);
    TAlignment GetRightTextAlignment() const { return FRightTextAlignment; }
    void SetRightTextAlignment(TAlignment Value);
    /// Frame of the box (fsLowered) and its colours (csBWG grey and white; csSystem button shadow
    /// and highlight); the dark frame colour is black.
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);
    /// Box background and text (white, black), outside background and label text (button face,
    /// black), box colours while out of range (pale yellow, red).
    TColor GetColorBoxBG() const { return FColorBoxBG; }
    void SetColorBoxBG(TColor Value);
    TColor GetColorBoxText() const { return FColorBoxText; }
    void SetColorBoxText(TColor Value);
    TColor GetColorOutBG() const { return FColorOutBG; }
    void SetColorOutBG(TColor Value);
    TColor GetColorOutText() const { return FColorOutText; }
    void SetColorOutText(TColor Value);
    TColor GetColorWarnBG() const { return FColorWarnBG; }
    void SetColorWarnBG(TColor Value);
    TColor GetColorWarnText() const { return FColorWarnText; }
    void SetColorWarnText(TColor Value);

    /// Disabled controls draw greyed and engraved.
    void SetEnabled(bool Value) override;
    /// Only Ctrl+C works; the caret is hidden and stops blinking.
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { SetReadonly(Value); }
    void SetReadonly(bool Value);
    /// Hide the selection while the control has no focus (true).
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    /// The height follows the font.
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    /// Sound the system beep on refused keys.
    bool GetBeep() const { return FBeep; }
    void SetBeep(bool Value) { FBeep = Value; }

    /// Caret (0 = before the first character) and selection (begin <= end).
    int GetCaretPos() const { return FCaretPos; }
    bool GetCaretVisible() const { return FCaretVisible; }
    int GetSelBegin() const { return FSelBegin; }
    int GetSelEnd() const { return FSelEnd; }
    /// Limited to 0 ... length; the position becomes the caret too and pushes the other end along.
    void SetSelBegin(int Value);
    void SetSelEnd(int Value);

    /// The x coordinate of the caret before character Pos, and the position nearest to x.
    int CharPosToXCoords(int Pos);
    int XCoordsToCharPos(int X);

    /// Restarts the blink timer (500 ms); raises EQYXNumIO2Error "no timer available" when refused.
    void UpdateTimer();
    /// One blink: toggles the caret while focused, otherwise stops the timer and hides it.
    void CaretTimerEvent(TObject* Sender);
    /// Fires OnChange.
    virtual void Changed();

    /// From another TNumIO2: layout, labels, colours, format, range, text, caret and selection.
    void Assign(const TPersistent* Source) override;
    void Paint() override;

    /// Fired after every key that changed the text.
    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;
    /// Takes the focus and restarts the blink timer, then OnClick.
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void CNKeyDown(TWMKey& Message) override;
    void CNKeyUp(TWMKey& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMSetFocus(TWMFocus& Message) override;
    void WMKillFocus(TWMFocus& Message) override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void TimerWndProc(TMessage& Message);
    void KillBlinkTimer();
    bool EditKey(uint16_t Key, bool Shift, bool Ctrl, bool& Handled);
    void DeleteSelection(std::string& Text);
    void PutText(const std::string& Value);
    TNumSepMode SepMode() const { return ValidationSepMode(FDecPlaceSep); }
    bool OutOfRange() const;

    HWND FTimerWnd = 0;
    TInFormat FInputFormat = itFloat;
    int FFixPointDecPlaces = 2;
    TDecPSep FDecPlaceSep = dsBoth;
    double FRangeLow;
    double FRangeHigh;
    int FLeftSpace = 35;
    int FTextBoxWidth = 80;
    std::string FLeftText;
    std::string FRightText;
    TAlignment FAlignment = taCenter;
    TAlignment FLeftTextAlignment = taRightJustify;
    TAlignment FRightTextAlignment = taLeftJustify;
    TFrameStyle FFrameStyle = fsLowered;
    TColorScheme FColorScheme = csBWG;
    TColor FColorBoxBG = 0xFFFFFF;
    TColor FColorBoxText = 0x000000;
    TColor FColorOutBG = clBtnFace;
    TColor FColorOutText = 0x000000;
    TColor FColorWarnBG = 0x6088FFF0;
    TColor FColorWarnText = 0x0000FF;
    bool FEnabled = true;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FAutoSize = false;
    bool FBeep = false;
    int FCaretPos = 0;
    bool FCaretVisible = true;
    int FSelBegin = 0;
    int FSelEnd = 0;
    bool FShiftDown = false;
    bool FCtrlDown = false;
    bool FBuilding = true;
};

} // namespace qyx
