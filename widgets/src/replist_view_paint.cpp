// TReportListView painting: the head rows with the sort arrow, the data cells with shading,
// selection, highlight, check boxes and password masks, and the inter-row indicator line.
#include "replist_view_hold.h"

#include <qyx/QYX_replist.h>

#include <algorithm>
#include <cmath>

namespace qyx {

namespace {

// These are the colours of the raised three-dimensional edges drawn on headers and fixed cells.
constexpr TColor Grey = 0x808080;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0;

// Draws a one-pixel polyline through Points in order, so at least one point is needed.
void Line(TCanvas* C, TColor Color, std::initializer_list<TPoint> Points) {
    C->GetPen()->SetColor(Color);
    C->GetPen()->SetWidth(1);
    auto it = Points.begin();
    C->MoveTo(it->x, it->y);
    for (++it; it != Points.end(); ++it) C->LineTo(it->x, it->y);
}

// std::nearbyint uses the current rounding mode, which by default rounds halves to even.
int RoundInt(double V) {
    return static_cast<int>(std::nearbyint(V));
}

/// Text cut to its first N characters followed by "...".
std::string CutLeft(const std::string& S, int N) {
    // For example, ("Column", 3) gives "Col...". Any N below 1 still keeps one character.
    return S.substr(0, static_cast<size_t>(std::max(N, 1))) + "...";
}

} // namespace

void TReportListView::Paint() {
    // With painting suppressed nothing is drawn, not even the base grid.
    if (FSuppressPaint) return;
    FBands.clear();
    {
        // FBands collects strips only while FPainting is raised, that is, during the base grid's
        // Paint.
        const auto painting = RaiseFlag(FPainting);
        TCustomDrawGrid::Paint();
    }
    TCanvas* c = GetCanvas();
    const TRect area = GetCellArea();
    // Data cells are drawn one pixel larger than their rectangle over the line bands that carry no
    // line; the grid paints those bands after the cells, so they get the cells' colours back here.
    c->GetBrush()->SetStyle(bsSolid);
    for (const TBand& b : FBands) {
        // The bands are clipped to the cell area so no fill reaches past the grid's cells.
        const TRect r{b.R.Left, b.R.Top, std::min(b.R.Right, area.Right), std::min(b.R.Bottom, area.Bottom)};
        if (r.IsEmpty()) continue;
        c->GetBrush()->SetColor(b.Color);
        c->FillRect(r);
    }
    FBands.clear();
    // The common header spans the columns: the grid's lines between the fixed cells do not cut it.
    if (FCommonHeaderVisible && GetColCount() > 0) {
        // The common header is drawn again from the left visible column across the whole width,
        // over the cell lines.
        const TRect r = CellRect(TCustomGrid::GetLeftCol(), 0);
        if (!r.IsEmpty())
            DrawHeadCell(TCustomGrid::GetLeftCol(), 0, r, {r.Left + 4, r.Top + 2, r.Right - 5, r.Bottom});
    }
    const int h = CountHeadRows();
    int headBottom = 0;
    // headBottom is the y just below the head rows, each row plus its one-pixel line: two rows of
    // 20 give 42.
    for (int r = 0; r < h; ++r) headBottom += GetRowHeights(r) + 1;
    // With no data rows the grid still has one empty row. Filling it with the control's colour
    // hides it.
    if (GetNrRows() == 0) {
        c->GetPen()->SetColor(GetColor());
        c->GetBrush()->SetColor(GetColor());
        c->FillRect({0, headBottom, std::min(GetWidth(), area.Right), area.Bottom});
    }
    const int i = FInterRowIndi;
    const int top = TCustomGrid::GetTopRow();
    // 0 means no indicator. The line can sit above any visible row down to one past the last,
    // which marks the bottom of the last row.
    if (i != 0 && i >= top - h + 1 && i <= GetNrRows() + 1) {
        // For example, with h = 1, top = 1, i = 3 and row height 20: y = 21 + 2 * 21 = 63, the top
        // edge of data row 3. This assumes all rows have the default height.
        const int y = headBottom + (h + i - top - 1) * (GetDefaultRowHeight() + 1);
        c->GetPen()->SetColor(FInterRowIndicatorColor);
        c->GetPen()->SetWidth(FInterRowIndicatorWidth);
        c->MoveTo(0, y);
        c->LineTo(GetWidth(), y);
        c->GetPen()->SetWidth(1);
    }
}

void TReportListView::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    const TGridOptions o = GetOptions();
    // Only data cells grow by one pixel over a line band that has no line drawn.
    if (ACol >= GetFixedCols() && ARow >= GetFixedRows()) {
        if (!o.Contains(goVertLine)) ++ARect.Right;
        if (!o.Contains(goHorzLine)) ++ARect.Bottom;
    }
    // The text rectangle is inset 4 pixels left, 2 at the top and 5 right.
    const TRect t{ARect.Left + 4, ARect.Top + 2, ARect.Right - 5, ARect.Bottom};
    if (ARow < CountHeadRows())
        DrawHeadCell(ACol, ARow, ARect, t);
    else
        DrawDataCell(ACol, ARow, ARect, t);
    // The base DrawCell runs after the cell is drawn and gets the text rectangle.
    TCustomDrawGrid::DrawCell(ACol, ARow, t, AState);
}

void TReportListView::DrawAligned(const TRect& T, int Y, const std::string& Text, TAlignment Align) {
    TCanvas* c = GetCanvas();
    // Italic text gets 2 extra pixels for its overhang.
    const int w = c->TextWidth(Text) + (c->GetFont()->GetStyle().Contains(fsItalic) ? 2 : 0);
    int x = T.Left;
    if (Align == taRightJustify)
        x = T.Right - w;
    else if (Align == taCenter)
        x = (T.Left + T.Right) / 2 - w / 2;
    // The clear brush keeps the text from erasing the cell's background; the solid brush is
    // restored afterwards.
    c->GetBrush()->SetStyle(bsClear);
    c->TextRect({T.Left, Y, T.Right, T.Bottom}, x, Y, Text);
    c->GetBrush()->SetStyle(bsSolid);
}

void TReportListView::DrawHeadCell(int GCol, int GRow, const TRect& R, const TRect& T) {
    TCanvas* c = GetCanvas();
    // q: the right edge of the last visible column.
    const int left = TCustomGrid::GetLeftCol();
    // q starts at the left visible column and moves right until CellRect returns an empty
    // rectangle for a column out of view. Any q <= 0 falls back to this cell's right edge.
    int q = CellRect(std::min(left, GetColCount() - 1), 0).Right;
    for (int gc = left + 1; gc < GetColCount(); ++gc) {
        const TRect cr = CellRect(gc, 0);
        if (cr.IsEmpty()) break;
        q = cr.Right;
    }
    if (q <= 0) q = R.Right;
    c->GetBrush()->SetStyle(bsSolid);
    if (FCommonHeaderVisible && GRow == 0) {
        c->GetFont()->SetColor(FColorCommonHdText);
        c->GetBrush()->SetColor(FColorCommonHd);
        const std::string& text = FData->GetCommonHeader();
        const int w = c->TextWidth(text);
        // Left alignment starts 4 pixels in, right alignment ends 5 pixels before q, and centring
        // uses the span from 0 to q.
        int x = 4;
        if (FCommonHeaderAlignment == taRightJustify)
            x = q - w - 5;
        else if (FCommonHeaderAlignment == taCenter)
            x = q / 2 - w / 2;
        c->TextRect({0, R.Top, q, R.Bottom}, x, T.Top, text);
        Line(c, White, {{0, R.Bottom - 1}, {0, R.Top}, {q, R.Top}});
        Line(c, Grey, {{1, R.Bottom - 1}, {q - 1, R.Bottom - 1}, {q - 1, R.Top}});
        Line(c, Black, {{q, R.Bottom - 1}, {q, R.Top - 1}});
        return;
    }
    // The column header row.
    const int col = GCol + 1;
    c->GetBrush()->SetColor(GetColorColumnHd());
    c->GetFont()->SetColor(FColorColumnHdText);
    std::string text = FData->GetColName(col);
    // The sorted column keeps 13 pixels free for its arrow.
    const bool sorted = FData->SortColumn == col;
    const int a = sorted ? 13 : 0;
    const int W = TCustomGrid::GetColWidths(GCol);
    int width = c->TextWidth(text);
    if (width > W - 9 - a && width > 0) {
        // For example, with 20 characters 200 pixels wide, W = 100 and a = 0: 20 * 91 / 200 - 3 =
        // 6.1, so 6 characters plus "...".
        const int n = RoundInt(static_cast<double>(text.size()) * (W - 9 - a) / width - 3);
        text = CutLeft(text, n);
        width = c->TextWidth(text);
    }
    if (c->GetFont()->GetStyle().Contains(fsItalic)) width += 2;
    const TAlignment align = GetColAlignment(col);
    // d is the arrow's offset from T.Left. It sits 10 pixels after left or centred text; for
    // right-aligned text it sits before it.
    int x = T.Left, d = width + 10;
    if (align == taRightJustify) {
        x = T.Right - width;
        d = T.Right - T.Left - width - 11;
    } else if (align == taCenter) {
        x = (T.Left + T.Right) / 2 - width / 2;
        d = (T.Right - T.Left) / 2 + width / 2 + 10;
    }
    c->TextRect(R, x, T.Top, text);
    if (sorted) {
        // The arrow is kept inside the column: at most W - 11 from the left.
        d = std::min(d, W - 11);
        const int x0 = T.Left + d, y0 = T.Top + (R.Bottom - T.Top) / 2;
        // A true SortOrder draws an arrow pointing up, with a grey left side and a white right
        // side and base. Otherwise the arrow points down.
        if (FData->SortOrder) {
            Line(c, Grey, {{x0 - 4, y0 + 3}, {x0, y0 - 3}});
            Line(c, White, {{x0, y0 - 3}, {x0 + 4, y0 + 3}, {x0 - 4, y0 + 3}});
        } else {
            Line(c, White, {{x0 + 4, y0 - 3}, {x0, y0 + 3}});
            Line(c, Grey, {{x0, y0 + 3}, {x0 - 4, y0 - 3}, {x0 + 4, y0 - 3}});
        }
    }
    // The raised edge runs on to q, the last visible column's right edge; later header cells paint
    // over their part of it.
    Line(c, White, {{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {q, R.Top}});
    Line(c, Grey, {{R.Left + 1, R.Bottom - 1}, {q - 1, R.Bottom - 1}, {q - 1, R.Top}});
}

void TReportListView::DrawDataCell(int GCol, int GRow, TRect R, TRect T) {
    TCanvas* c = GetCanvas();
    const int h = CountHeadRows();
    const int col = GCol + 1, row = GRow - h + 1;
    const bool checkCol = FData->GetCheckedCol(col);
    const bool fixedCol = GCol < GetFixedCols();
    // 1. Text.
    std::string text = GetColumnIsPwd(col) ? std::string("******") : Strings()->GetString(col, row);
    // 2. Colours of the shading band.
    TColor font = FColorText;
    TColor bg = FColorBkgdNormal;
    // FRowColPattern rows form a band. With 2, data rows at offsets 0 to 1 are shaded, 2 to 3
    // normal, 4 to 5 shaded again.
    if (FRowColPattern > 0 && ((GRow - h) / FRowColPattern) % 2 == 0) bg = FColorBkgdShaded;
    TFontStyles styles = c->GetFont()->GetStyle();
    // 3. Selection and highlight.
    TColor checkColor = font;
    // Selection and highlight apply only when enabled. Row and column together beat column alone,
    // which beats row alone. checkColor is taken before the highlight, so a tick keeps its
    // selection colour.
    if (FEnabled) {
        const bool rowSel = GetRowSelect(row), colSel = GetColSelect(col);
        if (rowSel && colSel)
            bg = FColorSelectedBoth, font = FColorSelectedBothText;
        else if (colSel)
            bg = FColorSelectedCol, font = FColorSelectedColText;
        else if (rowSel)
            bg = FColorSelectedRow, font = FColorSelectedRowText;
        checkColor = font;
        if (row == FHighLightRow || col == FHighLightColumn) {
            bg = FColorHigh;
            font = FColorHighText;
            if (FHighLightBold) styles.Include(fsBold);
        }
    }
    // 4. Fixed column and disabled control.
    if (fixedCol) bg = 0xC0C0C0;
    if (!FEnabled) font = clInactiveCaption;
    // Pen and brush both start as the background. The handler may change them, the font colour,
    // the styles and the text.
    TColor pen = bg, brush = bg;
    // 5. The application's word.
    if (OnBeforeRenderCell) OnBeforeRenderCell(this, col, row, pen, brush, font, styles, text);
    c->GetPen()->SetColor(pen);
    c->GetPen()->SetWidth(1);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(brush);
    c->GetFont()->SetColor(font);
    c->GetFont()->SetStyle(styles);
    // 6. Shortening to the column width. The state character of a check-box cell is not shown, so
    // it is not measured and stays in front.
    const int b = checkCol ? 16 : 0;
    const int W = TCustomGrid::GetColWidths(GCol);
    const TAlignment align = GetColAlignment(col);
    const std::string measured = checkCol && !text.empty() ? text.substr(1) : text;
    const int width = c->TextWidth(measured);
    if (width > W - 9 - b && width > 0) {
        // For example, with 30 characters 300 pixels wide and W = 109: 30 * 100 / 300 - 4 = 6, and
        // never fewer than 1. Right-aligned text keeps its last n characters behind "..." with the
        // state character in front. Left-aligned text is cut from the whole text, state character
        // included.
        const int n = std::max(RoundInt(static_cast<double>(text.size()) * (W - 9 - b) / width - 4), 1);
        const std::string lead = checkCol && !text.empty() ? text.substr(0, 1) : std::string();
        if (align == taRightJustify)
            text =
                lead + "..." +
                measured.substr(measured.size() - std::min<size_t>(measured.size(), static_cast<size_t>(n)));
        else
            text = CutLeft(text, n);
    }
    // 7. The cell.
    c->Rectangle(R);
    if (FPainting) {
        // The right and bottom one-pixel strips are recorded in the pen colour and filled again
        // after the grid has painted its line bands.
        FBands.push_back({{R.Right - 1, R.Top, R.Right, R.Bottom}, pen});
        FBands.push_back({{R.Left, R.Bottom - 1, R.Right, R.Bottom}, pen});
    }
    // 8. Check box, 9. plain text.
    if (checkCol && (!text.empty() || FShowEmptyCheckBoxes)) {
        // The text moves right past the box, and any first character other than a space means
        // checked.
        T.Left += 16;
        const bool checked = !text.empty() && text[0] != ' ';
        DrawAligned(T, T.Top - 1, text.empty() ? text : text.substr(1), align);
        c->GetPen()->SetColor(FEnabled ? clBtnShadow : clInactiveCaption);
        c->GetBrush()->SetColor(brush);
        // The box is 11 by 11 pixels, 4 in from the top-left corner.
        c->Rectangle(R.Left + 4, R.Top + 4, R.Left + 15, R.Top + 15);
        if (checked) {
            c->GetPen()->SetColor(FEnabled ? checkColor : clInactiveCaption);
            // The tick is drawn three pixels thick: a short stroke down to the right, then a
            // longer one up to the right.
            for (int i = 0; i < 3; ++i) {
                c->MoveTo(R.Left + 6, R.Top + 8 + i);
                c->LineTo(R.Left + 9, R.Top + 11 + i);
                c->MoveTo(R.Left + 8, R.Top + 10 + i);
                c->LineTo(R.Left + 13, R.Top + 5 + i);
            }
        }
    } else {
        DrawAligned(T, T.Top - 1, text, align);
    }
    // 10. Raised edge of a fixed data cell.
    if (fixedCol) {
        // Fixed data cells get the same raised edge as the headers.
        Line(c, White, {{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
        Line(c, Grey, {{R.Left + 1, R.Bottom - 1}, {R.Right - 1, R.Bottom - 1}, {R.Right - 1, R.Top}});
    }
}

} // namespace qyx
