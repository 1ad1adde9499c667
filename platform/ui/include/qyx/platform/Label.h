// TLabel: a windowless line (or block) of text.
//
// Layout. The caption is split into lines at line breaks ("\r\n", "\n" or "\r") and, with WordWrap,
// between words so that each line fits the width (a word longer than the width keeps a line of its
// own). Alignment places each line horizontally (taLeftJustify, taCenter, taRightJustify), Layout
// places the block vertically (tlTop, tlCenter, tlBottom); every line is the font's cell height.
// AutoSize (the default) sizes the label to its text whenever the caption, the font or WordWrap
// change: without WordWrap to the widest line and the lines' height, with WordWrap only the height;
// the top-left corner stays. Transparent labels leave the parent's pixels under the text; others
// fill their area with Color (the parent's colour unless set). A disabled label's text is embossed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

/// A windowless line or block of text (see above). Typical use:
///
/// @code
/// auto* Caption = new TLabel(Form);
/// Caption->SetParent(Form);
/// Caption->SetLeft(10);
/// Caption->SetTop(70);
/// Caption->SetCaption("Temperature");   // AutoSize fits the label to its text
/// @endcode
class QYX_UI_API TLabel : public TGraphicControl {
public:
    /// A left-aligned, auto-sized, opaque label, 65 x 17 pixels until its caption is set.
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    /// The lines the caption is drawn in at the current width and settings.
    std::vector<std::string> GetLines() const;
    /// Sizes the label to its text now (what AutoSize does on every change).
    void AdjustBounds();

    void Paint() override;

protected:
    void TextChanged() override;
    void FontChanged() override;

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FTransparent = false;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
};

} // namespace qyx
