// The multi-line edit: TCustomMemo and TMemo. Everything the edit documents holds (Edit.h: change
// notification, selection and clipboard keys, undo, OnKeyPress, caret, pixels), with lines:
// - Text is the lines joined by CR LF (no line break after the last line); SelStart and SelLength
//   count a line break as two characters; MaxLength counts them too.
// - Lines is a string list on the memo's own lines: changing it repaints and fires Change once per
//   change (once at the end of BeginUpdate/EndUpdate).
// - Keys: Up/Down move a line, Page Up/Down a page, Ctrl+Home/End to the start and end. With
//   WantReturns (default) Enter breaks the line and Escape stays with the memo (both reach
//   OnKeyPress first, which may swallow them); without it Enter and Escape go to the dialog as in the
//   edit. With WantTabs, Tab types a tab instead of moving the focus.
// - No word wrapping: long lines scroll horizontally. ScrollBars adds classic bars (16 pixels) inside
//   the frame; the wheel scrolls three lines per notch.
// Typing costs the same whatever the number of lines: a key repaints only the lines it changed
// (adding or removing a line repaints the visible lines).
#pragma once

#include <qyx/platform/Edit.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/StringList.h>

namespace qyx {

/// The multi-line edit (see above); TMemo is the class to place on forms.
class QYX_UI_API TCustomMemo : public TCustomEdit {
public:
    /// An empty memo, 185 x 89, no scroll bars, WantReturns on, WantTabs off.
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    /// The lines (the same object for the memo's life); assigning copies the strings.
    TStrings* GetLines() const;
    void SetLines(const TStrings* Value);
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    /// Kept for forms that set it; lines are never wrapped.
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    /// The caret as line and column (0-based); setting it clears the selection.
    TPoint GetCaretPos() const;
    void SetCaretPos(TPoint Value);
    /// The first line shown.
    int GetTopLine() const { return TCustomEdit::GetTopLine(); }
    void SetTopLine(int Line) { TCustomEdit::SetTopLine(Line); }

protected:
    bool WantTabChar() const override { return FWantTabs; }
    TRect GetTextRect() const override;
    void PaintExtras() override;
    void WMGetDlgCode(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

private:
    friend class TMemoStrings;
    class TMemoStrings;
    struct TBarParts;
    bool HasVBar() const { return FScrollBars == ssVertical || FScrollBars == ssBoth; }
    bool HasHBar() const { return FScrollBars == ssHorizontal || FScrollBars == ssBoth; }
    TBarParts VBar() const;
    TBarParts HBar() const;
    void LinesChanged();
    void ScrollBy(bool Vertical, int Amount);

    std::unique_ptr<TMemoStrings> FLines;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FWordWrap = false;
    TScrollStyle FScrollBars = ssNone;
    /// Dragging a thumb: which bar (0 none, 1 vertical, 2 horizontal) and the grab offset.
    int FDragBar = 0;
    int FDragOffset = 0;
};

class QYX_UI_API TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

} // namespace qyx
