// The single-line edit: TCustomEdit (the base that derived editors such as a grid's in-place editor
// or a numeric field build on) and TEdit.
//
// Text and change notification (fixed rules):
// - Assigning Text in code (SetText) replaces the whole text, puts the caret at the start, clears
//   Modified and the undo step, and fires Change (OnChange) synchronously, exactly once - also when
//   the new text equals the old one, so a caller that marks "the next change is programmatic" is
//   never left waiting. Assigning through a TControl pointer (TControl::SetText) does the same when
//   the text differs.
// - Every user edit that changes the text (a typed character, Backspace, Delete, cut, paste, undo,
//   SelText) fires Change once, after the text, caret and selection are updated. Caret moves and
//   selection changes fire nothing.
// - Text set in code is not cut to MaxLength (typing and pasting are); a single-line edit keeps text
//   up to its first line break; CharCase converts text set in code and typed.
//
// Keys (fixed order; see Controls.h): OnKeyDown sees every key first and may set it to 0, which keeps
// the edit from acting on it. Then the edit handles Left/Right (Ctrl: by word), Up/Down (as
// Left/Right), Home/End, Delete, Shift+Delete (cut), Ctrl+Insert (copy), Shift+Insert (paste),
// Ctrl+C/X/V/Z/A; Shift extends the selection. Typed characters reach OnKeyPress (which may change
// the character or swallow it by setting it to 0) before they are inserted; Backspace arrives as
// character 8.
// Enter, Escape and Tab belong to dialog navigation. Enter (13) and Escape (27) are first given to
// KeyPress/OnKeyPress: when it sets the character to 0 the key is used up; otherwise the key is
// offered to the dialog (the form's default or cancel button, through CM_DIALOGKEY), and if no control
// takes it, OnKeyDown follows and the character is not delivered a second time. So Enter in a
// single-line edit inside a dialog presses the default button unless the edit's OnKeyPress swallows
// it. Tab moves the focus and never reaches the edit.
//
// Mouse: a left press focuses the edit and puts the caret at the character boundary nearest to the
// pointer (Shift extends the selection); dragging selects, scrolling the text when the pointer leaves
// the edit; a double click selects the word (with the blanks after it).
//
// Focus: entering the edit with AutoSelect selects all text; the caret blinks (530 ms on, 530 ms off,
// on the control's own timer) only while the edit has the focus, and shows at once after every key.
// With HideSelection the selection is drawn only while focused.
//
// Look: a sunken 2-pixel frame (BorderStyle bsSingle) drawn by the shared bevel routine, the text 1
// pixel inside it, vertically centred; Color behind the text, Font's colour for it; the selection in
// clHighlight / clHighlightText; a disabled edit draws its text in clGrayText. Long text scrolls
// horizontally so that the caret stays in view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <qyx/platform/Export.h>
#include <qyx/platform/Forms.h>

namespace qyx {

class TEditEngine;
struct TTextPos;

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
/// Border styles of edits and lists: bsNone or bsSingle.
using TBorderStyle = TFormBorderStyle;

/// The single-line edit (see above); TEdit is the class to place on forms. Typical use:
///
/// @code
/// auto* Name = new TEdit(Form);
/// Name->SetParent(Form);
/// Name->SetBounds(10, 40, 200, 21);
/// Name->SetText("sample 1");
/// Name->OnChange = [Name](TObject*) { std::puts(Name->GetText().c_str()); };
/// @endcode
class QYX_UI_API TCustomEdit : public TCustomControl {
public:
    /// An empty edit, 121 x 21 (AutoSize fits the height to the font), tab stop, white background,
    /// I-beam cursor.
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    /// The text (a memo: its lines joined by CR LF). Reading it through a TControl pointer gives the
    /// same except for a memo edited since Text was last read through the memo.
    const std::string& GetText() const;
    /// Replaces the text; fires Change once (see above).
    void SetText(const std::string& Value);

    /// Caret and selection as character offsets in Text (0 = before the first character; a memo's
    /// line breaks count two). SelStart moves the caret and clears the selection; SelLength selects
    /// from SelStart (negative: to its left). Out-of-range values are clamped.
    int GetSelStart() const;
    void SetSelStart(int Value);
    int GetSelLength() const;
    void SetSelLength(int Value);
    std::string GetSelText() const;
    /// Replaces the selection as if typed (MaxLength, CharCase, undo apply); fires Change if the text
    /// changed. Works on read-only edits too, as code may change what the user may not.
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection();
    /// Empties the text (as SetText("")).
    void Clear();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    bool GetCanUndo() const;
    /// Takes the last edit back (a second Undo redoes it); typing in one run is one step.
    void Undo();
    void ClearUndo();
    /// Set by user edits, cleared when Text is assigned.
    bool GetModified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    bool GetReadOnly() const;
    void SetReadOnly(bool Value);
    /// Most characters the user may type or paste; 0: no limit.
    int GetMaxLength() const;
    void SetMaxLength(int Value);
    /// Shows every character as this one (0: the text itself); copying and cutting are refused.
    char GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value);
    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    /// Fits the height to the font (single-line edits).
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    /// Converts the text and what is typed later to upper or lower case (code page 1252).
    TEditCharCase GetCharCase() const;
    void SetCharCase(TEditCharCase Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    /// Whether the blinking caret is drawn at this moment, and where (client coordinates).
    bool GetCaretShown() const;
    TRect GetCaretRect() const;
    /// The first character offset shown at the left edge, in pixels scrolled (single line).
    int GetScrollX() const { return FScrollX; }

    TNotifyEvent OnChange;

protected:
    /// The change notification: fires OnChange. Overrides call the base to keep the event.
    virtual void Change();

    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DoEnter() override;
    void DoExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;
    void WMGetDlgCode(TMessage& Message) override;
    void CNKeyDown(TWMKey& Message) override;
    void WMChar(TWMKey& Message) override;
    void WMTimer(TWMTimer& Message) override;
    void FontChanged() override;
    void ColorChanged() override;
    void TextChanged() override;
    void EnabledChanged() override;
    void BoundsChanged(const TRect& OldBounds) override;
    void DestroyWnd() override;

    // For the memo and other derived editors.
    TEditEngine& Engine() const { return *FEngine; }
    /// Whether Tab types a tab character (the memo's WantTabs).
    virtual bool WantTabChar() const { return false; }
    /// The area the text is drawn in (inside the frame and any scroll bars).
    virtual TRect GetTextRect() const;
    /// Lines that fit into the text area (at least 1).
    int VisibleLines() const;
    int LineHeight() const;
    int GetTopLine() const { return FTopLine; }
    /// Scrolls so that the first line shown is Line (clamped) and repaints.
    void SetTopLine(int Line);
    /// Scrolls horizontally to X pixels (clamped at 0) and repaints.
    void SetScrollX(int X);
    /// The widest line in pixels (used for horizontal scroll ranges; O(text length)).
    int MaxLineWidth() const;
    /// The background and text colours Paint uses, preset to Color and the font's colour (clGrayText
    /// when disabled); a derived editor may change them (a warning state, say).
    virtual void PaintColors(TColor& Background, TColor& Text) const {
        (void)Background;
        (void)Text;
    }
    /// Paints anything a derived control adds inside the frame (scroll bars); nothing here.
    virtual void PaintExtras() {}
    /// Repaints what an action changed: call BeginAction before changing the engine, EndAction after.
    struct TViewState;
    TViewState BeginAction() const;
    void EndAction(const TViewState& Before, bool Changed);

private:
    friend class TCustomMemo;
    const std::string& DisplayLine(int Line, std::string& Buffer) const;
    int Advance(unsigned char C) const;
    int XOf(int Line, int Col) const;
    TTextPos PosAt(int X, int Y) const;
    int LineTop(int Line) const;
    void InvalidateLines(int From, int To);
    void ScrollToCaret();
    void ApplyText(const std::string& Value);
    void SyncControlText();
    void ShowCaretNow();
    void StopCaret();
    void AdjustHeight();
    void MeasureFont() const;
    int FrameWidth() const { return FBorderStyle == bsNone ? 0 : 2; }

    std::unique_ptr<TEditEngine> FEngine;
    char FPasswordChar = 0;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    bool FHideSelection = true;
    TBorderStyle FBorderStyle = bsSingle;
    bool FModified = false;
    int FScrollX = 0;
    int FTopLine = 0;
    bool FCaretOn = false;
    bool FSelecting = false;
    bool FSyncing = false;
    bool FTextStale = false;
    char FSkipChar = 0;
    bool FOffering = false;
    mutable bool FMeasured = false;
    mutable int FAdvance[256] = {};
    mutable int FLineHeight = 13;
};

/// The state a repaint after an action compares with.
struct TCustomEdit::TViewState {
    int CaretLine = 0, AnchorLine = 0, CaretCol = 0, AnchorCol = 0;
    int ScrollX = 0, TopLine = 0;
};

class QYX_UI_API TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

} // namespace qyx
