// TMarkSel: the grid of marks, highlighting under the pointer and selection by click.
#include <qyx/QYX_marksel.h>

#include <qyx/QYX_qyxdraw.h>
#include <qyx/platform/Bitmap.h>

namespace qyx {

// Every entry of FVisible starts visible, entry 0 included. Entry 0 is the "no mark" cell that
// DrawSymbol draws as a cross, and SetVis, ShowAllMarks and HideAllMarks only touch entries 1 to
// 47.
TMarkSel::TMarkSel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FVisible.fill(true);
    SetControlStyle(GetControlStyle() + TControlStyle{csOpaque});
    SetBounds(GetLeft(), GetTop(), 236, 178);
}

void TMarkSel::SetNrOfColumns(int Value) {
    // Values that are unchanged or outside 1..47 are dropped without a repaint. The lower bound
    // keeps Layout's division by the column count away from zero.
    if (Value == FNrOfColumns || Value < 1 || Value > 47) return;
    FNrOfColumns = Value;
    Repaint();
}

void TMarkSel::SetNrOfRows(int Value) {
    if (Value == FNrOfRows || Value < 1 || Value > 47) return;
    FNrOfRows = Value;
    Repaint();
}

void TMarkSel::SetSelected(int Value) {
    // -1 is accepted. NearestMark never returns it, so it leaves no cell drawn as selected.
    if (Value == FSelected || Value < -1 || Value > 47) return;
    FSelected = Value;
    Repaint();
}

void TMarkSel::SetColorField(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TMarkSel::SetFrameStyle(TFrameStyle Value) {
    if (Value == FFrameStyle) return;
    FFrameStyle = Value;
    Repaint();
}

bool TMarkSel::GetVis(int i) const {
    // An index outside 0..47 reads entry 0 instead.
    return FVisible[i >= 0 && i <= 47 ? i : 0];
}

void TMarkSel::SetVis(int i, bool Value) {
    if (i < 1 || i > 47) return;
    FVisible[i] = Value;
    Repaint();
}

void TMarkSel::ShowAllMarks() {
    for (int i = 1; i <= 47; ++i) FVisible[i] = true;
    Repaint();
}

void TMarkSel::HideAllMarks() {
    for (int i = 1; i <= 47; ++i) FVisible[i] = false;
    Repaint();
}

TMarkSel::TLayout TMarkSel::Layout() const {
    TLayout l;
    // Cells share the area inside a 4-pixel margin by integer division. For example, a width of
    // 236 and 8 columns give Cw 29 and Hw 14.
    l.Cw = (GetWidth() - 4) / FNrOfColumns;
    l.Ch = (GetHeight() - 4) / FNrOfRows;
    l.Hw = l.Cw / 2;
    l.Hh = l.Ch / 2;
    return l;
}

TPoint TMarkSel::MarkCentre(int M) const {
    // A hidden or out-of-range mark has no cell, so it gets {0, 0}.
    if (M < 0 || M > 47 || !FVisible[M]) return {0, 0};
    int n = 0; // position among the visible marks
    // Hidden marks give up their cell and later marks close up. If marks 0..4 are shown except
    // mark 2, mark 4 takes grid position 3; with 8 columns its x is 3 * Cw + Hw.
    for (int i = 0; i < M; ++i) n += FVisible[i] ? 1 : 0;
    const TLayout l = Layout();
    return {(n % FNrOfColumns) * l.Cw + l.Hw, (n / FNrOfColumns) * l.Ch + l.Hh};
}

int TMarkSel::NearestMark(int X, int Y) const {
    const TLayout l = Layout();
    double best = 1e10;
    // Grid positions are counted the same way as in MarkCentre, so the mark found is the one drawn
    // at that place. Squared distances are compared, and the strict < keeps the lower mark on a
    // tie. With nothing visible the result stays 0.
    int mark = 0, n = 0;
    for (int i = 0; i <= 47; ++i) {
        if (!FVisible[i]) continue;
        const double dx = X - ((n % FNrOfColumns) * l.Cw + l.Hw);
        const double dy = Y - ((n / FNrOfColumns) * l.Ch + l.Hh);
        ++n;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            mark = i;
        }
    }
    return mark;
}

// Mark 0 has grid position 0 whenever it is visible, so its cross sits in the first cell.
void TMarkSel::DrawSymbol(TCanvas* C, int M, const TLayout& L) {
    if (M == 0) {
        // "No mark": a cross over the first cell.
        C->MoveTo(4, 4);
        C->LineTo(L.Cw + 1, L.Ch + 1);
        C->MoveTo(4, L.Ch);
        C->LineTo(L.Cw + 1, 3);
        return;
    }
    const TPoint c = MarkCentre(M);
    DrawMarkOnCanvas(C, static_cast<uint8_t>(M), c.x + 2, c.y + 2);
}

void TMarkSel::DrawMarks(TBitmap* Bitmap) {
    if (Bitmap == nullptr) return;
    TCanvas* c = Bitmap->GetCanvas();
    const int w = GetWidth(), h = GetHeight();
    // The whole bitmap is first filled and outlined in the background colour.
    c->GetPen()->SetColor(FColorBackGnd);
    c->GetPen()->SetStyle(psSolid);
    c->GetPen()->SetMode(pmCopy);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(FColorBackGnd);
    c->Rectangle(0, 0, w, h);
    c->GetPen()->SetColor(FColorMarks);
    const TLayout l = Layout();
    for (int i = 0; i <= 47; ++i) {
        if (!FVisible[i]) continue;
        // The selected cell is filled with FColorSelBG and outlined in FColorSelFG, and its symbol
        // is then drawn with the FColorSelFG pen.
        if (i == FSelected) {
            const TPoint p = MarkCentre(i);
            c->GetPen()->SetColor(FColorSelFG);
            c->GetBrush()->SetColor(FColorSelBG);
            c->Rectangle(p.x - l.Hw + 3, p.y - l.Hh + 3, p.x + l.Hw + 3, p.y + l.Hh + 3);
        } else {
            c->GetPen()->SetColor(FColorMarks);
            c->GetBrush()->SetColor(FColorBackGnd);
        }
        DrawSymbol(c, i, l);
    }
    // The frame is drawn last, so it lies over the outer cells.
    DrawFrame(c, FFrameStyle, 0, 0, w - 1, h - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, FColorMarks);
}

void TMarkSel::Paint() {
    // The picture is composed in a bitmap and copied to the canvas in one Draw call.
    TBitmap b;
    b.SetSize(GetWidth(), GetHeight());
    DrawMarks(&b);
    GetCanvas()->Draw(0, 0, &b);
    if (OnPaint) OnPaint(this);
}

void TMarkSel::HiLite(int M) {
    if (M < 0 || M > 47) return;
    // FHiLited is stored even for a hidden mark, so MouseMove does not try that mark again on the
    // next move.
    FHiLited = M;
    if (!FVisible[M]) return; // a hidden mark has no cell to draw in
    TCanvas* c = GetCanvas();
    const TLayout l = Layout();
    const TPoint p = MarkCentre(M);
    c->GetPen()->SetStyle(psSolid);
    c->GetPen()->SetMode(pmCopy);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetPen()->SetColor(FColorHiLiteBG);
    c->GetBrush()->SetColor(FColorHiLiteBG);
    // The highlight rectangle lies one pixel inside the selection rectangle that DrawMarks and
    // ResetLastHiLite use, on every side.
    c->Rectangle(p.x - l.Hw + 4, p.y - l.Hh + 4, p.x + l.Hw + 2, p.y + l.Hh + 2);
    c->GetPen()->SetColor(FColorHiLiteSymbol);
    DrawSymbol(c, M, l);
}

void TMarkSel::ResetLastHiLite() {
    // The last highlighted cell is redrawn as DrawMarks would draw it, plain or selected.
    const int m = FHiLited;
    if (m < 0 || m > 47 || !FVisible[m]) return;
    TCanvas* c = GetCanvas();
    const TLayout l = Layout();
    const TPoint p = MarkCentre(m);
    const bool selected = m == FSelected;
    c->GetPen()->SetStyle(psSolid);
    c->GetPen()->SetMode(pmCopy);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetPen()->SetColor(selected ? FColorSelFG : FColorBackGnd);
    c->GetBrush()->SetColor(selected ? FColorSelBG : FColorBackGnd);
    c->Rectangle(p.x - l.Hw + 3, p.y - l.Hh + 3, p.x + l.Hw + 3, p.y + l.Hh + 3);
    c->GetPen()->SetColor(selected ? FColorSelFG : FColorMarks);
    DrawSymbol(c, m, l);
}

void TMarkSel::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    const int m = NearestMark(X, Y);
    // Moves that keep the same nearest mark draw nothing.
    if (m == FHiLited) return;
    // This must come before HiLite, which overwrites FHiLited with the new mark.
    ResetLastHiLite();
    HiLite(m);
}

void TMarkSel::MarkClicked(const TWMMouse& Message, const TMarkClickEvent& Event) {
    // A position of (-1, -1) selects nothing and raises no event.
    if (Message.XPos == -1 && Message.YPos == -1) return;
    const int m = NearestMark(Message.XPos, Message.YPos);
    // FSelected is set directly, without SetSelected's checks. The handler therefore already sees
    // the new selection.
    FSelected = m;
    if (Event) Event(this, Message.XPos, Message.YPos, m);
    Repaint();
    // Paint draws no highlight, so HiLite puts it back on the clicked mark after the repaint.
    HiLite(m);
}

void TMarkSel::WMLButtonUp(TWMMouse& Message) {
    TGraphicControl::WMLButtonUp(Message);
    MarkClicked(Message, OnMarkClick);
}

void TMarkSel::WMLButtonDblClk(TWMMouse& Message) {
    TGraphicControl::WMLButtonDblClk(Message);
    MarkClicked(Message, OnMarkDblClick);
}

} // namespace qyx
