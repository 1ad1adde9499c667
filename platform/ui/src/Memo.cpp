// TCustomMemo: the edit with lines, a string list on them, vertical keys and scroll bars.
#include "EditEngine.h"
#include "UiInternal.h"

#include <qyx/platform/Bevel.h>
#include <qyx/platform/Memo.h>

namespace qyx {

namespace {

constexpr int BarSize = 16;

} // namespace

/// The memo's lines as a string list. An empty last line (after a final line break) is not counted.
class TCustomMemo::TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo& Memo) : FMemo(Memo) {}
    int GetCount() const override {
        const TEditEngine& e = FMemo.Engine();
        // back() requires the engine to hold at least one line; with lines "a", "b", "" the count
        // is 2.
        return e.LineCount() - (e.Lines().back().empty() ? 1 : 0);
    }
    void Insert(int Index, const std::string& S) override {
        // Insert accepts Index equal to GetCount, which appends; Delete, Get and Put need an
        // existing index.
        if (Index < 0 || Index > GetCount()) IndexError(Index);
        FMemo.Engine().InsertLine(Index, S);
        Changed();
    }
    void Delete(int Index) override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        FMemo.Engine().DeleteLine(Index);
        Changed();
    }
    void Clear() override {
        // Clearing sets empty text in one step, so only one Changed is raised instead of one per
        // line.
        FMemo.Engine().SetText("");
        Changed();
    }

protected:
    std::string Get(int Index) const override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        return FMemo.Engine().Line(Index);
    }
    void Put(int Index, const std::string& S) override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        FMemo.Engine().PutLine(Index, S);
        Changed();
    }
    void SetUpdateState(bool Updating) override {
        // At the end of an update, one LinesChanged is raised if any change was held back during
        // it.
        if (!Updating && FPending) Changed();
    }

private:
    void Changed() {
        // While an update is in progress, a change only sets FPending; the memo hears of it once,
        // when the update ends.
        FPending = GetUpdateCount() > 0;
        if (!FPending) FMemo.LinesChanged();
    }
    TCustomMemo& FMemo;
    bool FPending = false;
};

/// The parts of one scroll bar, and its range (0: nothing to scroll) and position.
struct TCustomMemo::TBarParts {
    TRect Bar, Less, More, Track, Thumb;
    int Range = 0, Pos = 0;
};

// FLines keeps a reference to this memo and is owned by it, so it is destroyed together with the
// memo.
TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(*this)) {
    Engine().MultiLine = true;
    SetAutoSize(false);
    SetBounds(GetLeft(), GetTop(), 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::GetLines() const {
    return FLines.get();
}

void TCustomMemo::SetLines(const TStrings* Value) {
    FLines->BeginUpdate();
    FLines->Clear();
    if (Value != nullptr) FLines->AddStrings(Value);
    FLines->EndUpdate();
}

void TCustomMemo::LinesChanged() {
    // After a change made through Lines, the engine's dirty state is reset and the cached text is
    // marked stale; then the view follows the caret, repaints and fires Change.
    Engine().ResetDirty();
    FTextStale = true;
    ScrollToCaret();
    Invalidate();
    Change();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    ScrollToCaret();
    Invalidate();
}

TPoint TCustomMemo::GetCaretPos() const {
    const TTextPos c = Engine().Caret();
    // The engine's position is (line, column), while the caret point is x = column, y = line;
    // SetCaretPos swaps them back.
    return {c.Col, c.Line};
}

void TCustomMemo::SetCaretPos(TPoint Value) {
    // The move is bracketed by BeginAction and EndAction, and EndAction receives the view state
    // taken before it.
    const TViewState before = BeginAction();
    Engine().MoveTo({Value.y, Value.x}, false);
    EndAction(before, false);
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // DLGC_WANTALLKEYS keeps Return and other dialog keys in the memo when WantReturns is set;
    // WantTabs adds Tab.
    if (FWantReturns) Message.Result |= DLGC_WANTALLKEYS;
    if (FWantTabs) Message.Result |= DLGC_WANTTAB;
}

// ---- Scroll bars --------------------------------------------------------------------------------

TRect TCustomMemo::GetTextRect() const {
    TRect r = TCustomEdit::GetTextRect();
    // Each visible bar takes BarSize pixels off the text rectangle, clamped so its right or bottom
    // edge never passes the left or top one.
    if (HasVBar()) r.Right = std::max(r.Left, r.Right - BarSize);
    if (HasHBar()) r.Bottom = std::max(r.Top, r.Bottom - BarSize);
    return r;
}

namespace {

/// Places arrows, track and thumb along a bar. Along: the bar's extent in the scrolling direction.
void LayOut(TRect Bar, bool Vertical, int Total, int Page, int Pos, TRect& Less, TRect& More, TRect& Track,
            TRect& Thumb) {
    const int start = Vertical ? Bar.Top : Bar.Left, end = Vertical ? Bar.Bottom : Bar.Right;
    // Arrows are BarSize long unless the bar is shorter than two of them, in which case each takes
    // half of it.
    const int arrow = std::min(BarSize, (end - start) / 2);
    const auto span = [&](int A, int B) {
        return Vertical ? TRect{Bar.Left, A, Bar.Right, B} : TRect{A, Bar.Top, B, Bar.Bottom};
    };
    Less = span(start, start + arrow);
    More = span(end - arrow, end);
    Track = span(start + arrow, end - arrow);
    const int len = end - start - 2 * arrow;
    const int range = std::max(0, Total - Page);
    // With nothing to scroll, or a track under 8 pixels, there is no thumb; the bar then paints
    // only arrows and track.
    if (range == 0 || len < 8) {
        Thumb = {};
        return;
    }
    // The thumb shows the visible share, clamped between 8 pixels and the track: a 100-pixel track
    // with Page 20 of Total 100 gives 20, and Page 2 of 100 gives 8.
    const int thumb = std::clamp(static_cast<int>(int64_t{len} * Page / std::max(1, Total)), 8, len);
    // The offset maps Pos 0..range onto 0..len-thumb: with len 100, thumb 20 and range 80, Pos 40
    // gives 40.
    const int off = static_cast<int>(int64_t{len - thumb} * std::clamp(Pos, 0, range) / range);
    Thumb = span(start + arrow + off, start + arrow + off + thumb);
}

void PaintArrow(TCanvas* C, TRect R, bool Vertical, bool Less) {
    C->GetBrush()->SetColor(clBtnFace);
    C->FillRect(R);
    TRect inner = R;
    DrawEdge(C, inner, ekRaised);
    // A small solid triangle of 4 rows pointing along the bar.
    C->GetBrush()->SetColor(clBtnText);
    const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        // Rows grow from 1 to 7 pixels wide for the Less arrow and shrink for the More arrow, so
        // each points toward its own end of the bar.
        const int d = Less ? i : 3 - i;
        if (Vertical)
            C->FillRect({cx - d, cy - 2 + i, cx + d + 1, cy - 1 + i});
        else
            C->FillRect({cx - 2 + i, cy - d, cx - 1 + i, cy + d + 1});
    }
}

} // namespace

TCustomMemo::TBarParts TCustomMemo::VBar() const {
    TBarParts p;
    const int f = FrameWidth();
    p.Bar = {GetClientWidth() - f - BarSize, f, GetClientWidth() - f, GetClientHeight() - f - (HasHBar() ? BarSize : 0)};
    // Vertical units are lines: 50 lines with 20 visible give positions 0 to 30.
    const int total = Engine().LineCount(), page = VisibleLines();
    p.Range = std::max(0, total - page);
    p.Pos = GetTopLine();
    LayOut(p.Bar, true, total, page, p.Pos, p.Less, p.More, p.Track, p.Thumb);
    return p;
}

TCustomMemo::TBarParts TCustomMemo::HBar() const {
    TBarParts p;
    const int f = FrameWidth();
    p.Bar = {f, GetClientHeight() - f - BarSize, GetClientWidth() - f - (HasVBar() ? BarSize : 0), GetClientHeight() - f};
    // Horizontal units are pixels, with one pixel added to the widest line's width.
    const int total = MaxLineWidth() + 1, page = GetTextRect().Width();
    p.Range = std::max(0, total - page);
    p.Pos = GetScrollX();
    LayOut(p.Bar, false, total, page, p.Pos, p.Less, p.More, p.Track, p.Thumb);
    return p;
}

void TCustomMemo::PaintExtras() {
    TCanvas* c = GetCanvas();
    const TRect clip = c->GetClipRect();
    const auto paintBar = [&](const TBarParts& p, bool vertical) {
        c->GetBrush()->SetColor(clScrollBar);
        c->FillRect(p.Track);
        PaintArrow(c, p.Less, vertical, true);
        PaintArrow(c, p.More, vertical, false);
        if (!p.Thumb.IsEmpty()) {
            c->GetBrush()->SetColor(clBtnFace);
            c->FillRect(p.Thumb);
            TRect t = p.Thumb;
            DrawEdge(c, t, ekRaised);
        }
    };
    const int f = FrameWidth();
    // The horizontal range needs the widest line: only worked out when that bar is painted.
    const TRect hArea{f, GetClientHeight() - f - BarSize, GetClientWidth() - f, GetClientHeight() - f};
    if (HasVBar()) paintBar(VBar(), true);
    if (HasHBar() && !Intersect(hArea, clip).IsEmpty()) paintBar(HBar(), false);
    // The corner square where the two bars meet is filled separately, since neither bar's
    // rectangle covers it.
    if (HasVBar() && HasHBar()) {
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect({GetClientWidth() - f - BarSize, GetClientHeight() - f - BarSize, GetClientWidth() - f,
                     GetClientHeight() - f});
    }
}

void TCustomMemo::ScrollBy(bool Vertical, int Amount) {
    if (Vertical) {
        // Vertical scrolling is left to SetTopLine; the horizontal position is clamped here to
        // 0..range.
        SetTopLine(GetTopLine() + Amount);
    } else {
        const int range = std::max(0, MaxLineWidth() + 1 - GetTextRect().Width());
        SetScrollX(std::clamp(GetScrollX() + Amount, 0, range));
    }
}

void TCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TPoint p{X, Y};
    for (const bool vertical : {true, false}) {
        if (vertical ? !HasVBar() : !HasHBar()) continue;
        const TBarParts b = vertical ? VBar() : HBar();
        // A click on a bar is handled here and never reaches the edit's caret handling; buttons
        // other than left only get the base mouse-down.
        if (!b.Bar.Contains(p)) continue;
        if (Button == mbLeft) {
            const int page = vertical ? VisibleLines() : GetTextRect().Width();
            // Arrows step one line vertically or 8 pixels horizontally; a click on the track pages
            // by a full view toward the click.
            const int line = vertical ? 1 : 8;
            const int at = vertical ? Y : X;
            const int thumbStart = vertical ? b.Thumb.Top : b.Thumb.Left;
            if (b.Less.Contains(p)) {
                ScrollBy(vertical, -line);
            } else if (b.More.Contains(p)) {
                ScrollBy(vertical, line);
            } else if (b.Thumb.Contains(p)) {
                FDragBar = vertical ? 1 : 2;
                // FDragBar is 1 for the vertical bar and 2 for the horizontal one; FDragOffset
                // keeps where inside the thumb the press landed, so dragging does not make the
                // thumb jump under the pointer.
                FDragOffset = at - thumbStart;
            } else if (!b.Thumb.IsEmpty()) {
                // The track pages only when a thumb exists, so with nothing to scroll the click
                // does nothing.
                ScrollBy(vertical, at < thumbStart ? -page : page);
            }
        }
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    TCustomEdit::MouseDown(Button, Shift, X, Y);
}

void TCustomMemo::MouseMove(TShiftState Shift, int X, int Y) {
    // A drag goes on only while the left button is held; otherwise the move falls through to the
    // edit.
    if (FDragBar != 0 && Shift.Contains(ssLeft)) {
        const bool vertical = FDragBar == 1;
        const TBarParts b = vertical ? VBar() : HBar();
        // trackLen is the thumb's free travel, and the pointer less the grab offset maps onto
        // 0..Range: with travel 80 and Range 40, a thumb top at 20 gives position 10.
        const int trackLen = vertical ? b.Track.Height() - b.Thumb.Height() : b.Track.Width() - b.Thumb.Width();
        const int at = (vertical ? Y - b.Track.Top : X - b.Track.Left) - FDragOffset;
        if (trackLen > 0) {
            const int pos = static_cast<int>(int64_t{std::clamp(at, 0, trackLen)} * b.Range / trackLen);
            if (vertical)
                SetTopLine(pos);
            else
                SetScrollX(pos);
        }
        TCustomControl::MouseMove(Shift, X, Y);
        return;
    }
    TCustomEdit::MouseMove(Shift, X, Y);
}

void TCustomMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Any left-button release ends a thumb drag, wherever it happens.
    if (Button == mbLeft) FDragBar = 0;
    TCustomEdit::MouseUp(Button, Shift, X, Y);
}

bool TCustomMemo::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // When the edit does not take the wheel, each 120-unit notch scrolls 3 lines, up for a
    // positive delta; integer division drops deltas under 120, and the wheel is still reported as
    // handled.
    ScrollBy(true, -WheelDelta / 120 * 3);
    return true;
}

} // namespace qyx
