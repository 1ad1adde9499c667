// TThumbnails: layout, painting through the application's image requests, focus and selection.
#include <qyx/QYX_Thumbnails.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <qyx/QYX_dstruct.h>
#include <qyx/QYX_qyxdraw.h>
#include <qyx/platform/Bitmap.h>

namespace qyx {

namespace {

int RoundHalfEven(double V) {
    return static_cast<int>(std::nearbyint(V));
}

// The fractional part keeps the sign of V, so -1.25 gives -0.25.
double Frac(double V) {
    return V - std::trunc(V);
}

} // namespace

TThumbnails::TThumbnails(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Bit i of the selection stands for slide ID FMin + i.
    FSelection = new TBitFld(this);
    SetBounds(GetLeft(), GetTop(), 260, 400);
}

TThumbnails::~TThumbnails() = default;

// The cell size; at least 1 so that no position divides by zero, however small the settings.
int TThumbnails::Cell() const {
    // One cell step is the slide plus the distance plus both margins. Example: size 100, distance
    // 10 and margin 5 give 120 pixels.
    return std::max(FSlideSize + FSlideDistance + 2 * FSlideMargin, 1);
}

// Shared setter for the colour properties; it repaints only on a real change.
void TThumbnails::SetColorField(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TThumbnails::SetFrameField(TFrameStyle& Field, TFrameStyle Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TThumbnails::SetColorScheme(TColorScheme Value) {
    FColorScheme = Value;
    // The system scheme takes the system shadow and highlight colours, and any other scheme takes
    // fixed grey and white. This setter does not repaint.
    FColorShadow = Value == csSystem ? clBtnShadow : TColor(0x808080);
    FColorHighlight = Value == csSystem ? clBtnHighlight : TColor(0xFFFFFF);
}

void TThumbnails::ResizeSelection() {
    // The selection is sized to FMax - FMin bits, never fewer than 1.
    FSelection->SetSize(std::max(FMax - FMin, 1));
}

void TThumbnails::SetMin(int Value) {
    if (Value == FMin) return;
    FMin = Value;
    // A new FMin shifts the ID that each bit stands for, so the selection is cleared. SetMax keeps
    // the bits, because their IDs stay the same.
    FSelection->Clear();
    ResizeSelection();
    KeepFirstInRange();
    Repaint();
}

void TThumbnails::SetMax(int Value) {
    // The upper ID is at least 1.
    Value = std::max(Value, 1);
    if (Value == FMax) return;
    FMax = Value;
    ResizeSelection();
    KeepFirstInRange();
    Repaint();
}

void TThumbnails::SetSlideSize(int Value) {
    // The size is at least 50 pixels and at most the control width; because the width limit is
    // applied last, a control narrower than 50 gets its own width.
    Value = std::min(std::max(Value, 50), GetWidth());
    if (Value == FSlideSize) return;
    FSlideSize = Value;
    Repaint();
}

void TThumbnails::SetSlideDistance(int Value) {
    // Distance and margin are clamped to 0..100 and always repaint, even without a change.
    FSlideDistance = std::clamp(Value, 0, 100);
    Repaint();
}

void TThumbnails::SetSlideMargin(int Value) {
    FSlideMargin = std::clamp(Value, 0, 100);
    Repaint();
}

void TThumbnails::SetSlideSelectMode(TSlideSelectMode Value) {
    if (Value == FSlideSelectMode) return;
    FSlideSelectMode = Value;
    // Switching the mode drops the whole selection.
    FSelection->Clear();
    Repaint();
}

void TThumbnails::SetFocusLinewidth(int Value) {
    // A width of 0 turns off the hover frame in MouseMove. There is no repaint, because the frame
    // is drawn only on hover.
    FFocusLinewidth = std::clamp(Value, 0, 10);
}

void TThumbnails::SetAntiAlias(bool Value) {
    FAntiAlias = Value;
    Repaint();
}

// Snaps a position to the first ID of its row and keeps how far it lies into that row as a
// fraction of a row; the integer part is the top row's first ID and the fraction is the vertical
// scroll. FColumns must not be 0. Example: with 4 columns, X 7.5 gives b = 6 and d = 5, so the
// result is 5 + 2.5 / 4 = 5.625.
double TThumbnails::AlignedFirst(double X) const {
    X = std::clamp(X, static_cast<double>(FMin), static_cast<double>(std::max(FMin, FMax)));
    const int b = static_cast<int>(std::trunc(X - 1));
    const int d = (b / FColumns) * FColumns + 1;
    return d + (X - d) / FColumns;
}

// A first position left outside a changed ID range would show no slide: it moves to the range.
void TThumbnails::KeepFirstInRange() {
    // Only a position below FMin, or at or beyond the upper ID + 1, is snapped; others are left
    // untouched.
    if (FFirst < FMin || FFirst >= std::max(FMin, FMax) + 1) FFirst = AlignedFirst(FFirst);
}

void TThumbnails::SetFirstThumbIx(double X) {
    if (std::isnan(X)) return;
    const double f = AlignedFirst(X);
    // A position that aligns to the current one causes no repaint.
    if (f == FFirst) return;
    FFirst = f;
    Repaint();
}

// ---- Selection -------------------------------------------------------------------------------------

bool TThumbnails::GetSelectedSlide(int Id) const {
    // IDs outside the range read as unselected.
    return Id >= FMin && Id <= FMax && FSelection->GetBit(Id - FMin);
}

void TThumbnails::SetSelectedSlide(int Id, bool Value) {
    if (Id < FMin || Id > FMax) return;
    FSelection->SetBit(Id - FMin, Value);
    Repaint();
}

void TThumbnails::ResetAllSelections() {
    FSelection->Clear();
    Repaint();
}

int TThumbnails::FirstSelectedSlide() const {
    // Turns the bit index back into an ID by adding FMin.
    return FMin + FSelection->FirstTrueBit();
}

int TThumbnails::NumSlidesSelected() const {
    return FSelection->CountTrueBits();
}

// ---- Geometry --------------------------------------------------------------------------------------

int TThumbnails::CalcSlideIndex(int X, int Y) const {
    // c is one cell step; span is the drawn box including the margins but not the distance gap.
    const int c = Cell(), span = FSlideSize + 2 * FSlideMargin;
    // The 10-pixel border on each side never holds a slide, and 0 means no slide.
    if (X < 10 || X > GetWidth() - 10 || Y < 10 || Y > GetHeight() - 10) return 0;
    // n * c + 10 is the left edge of column n. A point in the gap right of a box, or in a column
    // beyond FColumns, hits nothing. Example: with c 120 and span 110, X = 125 gives n = 0 and the
    // box 10..120, so no slide.
    const int n = (X - 10) / c;
    if (!(n * c + 10 <= X && X <= n * c + span + 10) || n + 1 > FColumns) return 0;
    // o is the pixel scroll from the fraction of FFirst; rows are found in scrolled coordinates,
    // with the distance gap above each box.
    const int o = RoundHalfEven(Frac(FFirst) * c);
    const int m = (Y + o - FSlideDistance - 10) / c;
    const int h = m * c + FSlideDistance - o + 10;
    if (!(h <= Y && Y <= h + span)) return 0;
    // The ID is the top row's first ID plus whole rows plus the column, computed in long long so
    // that it cannot overflow before the range check.
    const long long id =
        static_cast<long long>(std::trunc(FFirst)) + static_cast<long long>(m) * FColumns + n;
    return id >= FMin && id <= FMax ? static_cast<int>(id) : 0;
}

void TThumbnails::CalcSlidePos(int Id, int& X, int& Y) const {
    const int c = Cell();
    const int b = static_cast<int>(std::trunc(FFirst));
    // This is the inverse of CalcSlideIndex: the column comes from the remainder, the row from the
    // quotient, with the same scroll shift and 10-pixel border.
    X = ((Id - b) % FColumns) * c + 10;
    Y = ((Id - b) / FColumns) * c + FSlideDistance - RoundHalfEven(Frac(FFirst) * c) + 10;
}

// ---- Painting --------------------------------------------------------------------------------------

void TThumbnails::Paint() {
    // A paint already in progress is not entered again, for example from a callback below.
    if ((!GetVisible() && !IsDesigning()) || FPainting) return;
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0) return;
    FPainting = true;
    // The guard's destructor clears FPainting on every exit, including an exception thrown from a
    // callback.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FPainting};

    const int S = FSlideSize, D = FSlideDistance, M = FSlideMargin, c = Cell();
    // All drawing goes to an off-screen bitmap that is copied to the control in one step at the
    // end.
    TBitmap b;
    b.SetSize(w, h);
    TCanvas* cv = b.GetCanvas();
    cv->SetFont(GetFont());
    cv->GetPen()->SetColor(FColorBackGnd);
    cv->GetBrush()->SetColor(FColorBackGnd);
    cv->Rectangle(0, 0, w, h);

    // Counts the columns that fit the width. Example: width 260, distance 10 and cell 120 give
    // (260 + 10 - 20) / 120 = 2.
    const int cols = std::max((w + D - 20) / c, 1);
    if (cols != FColumns) {
        FColumns = cols;
        FFirst = AlignedFirst(FFirst); // re-aligned to the new rows; this paint shows it
    }
    // Two rows more than fit are drawn, so that rows partly scrolled in at the top and bottom
    // appear too.
    FRows = std::max(h / c + 2, 1);

    if (OnFirstImageRequest) OnFirstImageRequest(this);
    TBitmap buffer;
    const int first = static_cast<int>(std::trunc(FFirst));
    const int shift = RoundHalfEven(Frac(FFirst) * c);
    for (int j = 1; j <= FColumns; ++j)
        for (int k = 1; k <= FRows; ++k) {
            // Slides are visited column by column. IDs outside FMin..FMax leave their cell as
            // background.
            const long long id = first + static_cast<long long>(k - 1) * FColumns + j - 1;
            if (id < FMin || id > FMax) continue;
            const int ID = static_cast<int>(id);
            const int r = (j - 1) * c + 10, s = (k - 1) * c + D - shift + 10;
            const int R = r + S + 2 * M, B = s + S + 2 * M;
            // If the handler changes nothing, an empty numbered placeholder is drawn and no mark.
            TImageRequestProcessing how = irpShowEmpty;
            int markIt = -1;
            if (OnImageRequest) OnImageRequest(this, ID, how, markIt, &buffer);
            if (how != irpShowNothing) {
                const TColor area = GetSelectedSlide(ID) ? FColorSelected : FColorCover;
                cv->GetPen()->SetStyle(psSolid);
                cv->GetPen()->SetWidth(1);
                cv->GetPen()->SetColor(area);
                cv->GetBrush()->SetStyle(bsSolid);
                cv->GetBrush()->SetColor(area);
                cv->Rectangle(r, s, R + 1, B + 1);
                DrawFrame(cv, FOuterFrameStyle, r, s, R, B, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, 0x000000);
            }
            cv->GetPen()->SetColor(clBlack);
            if (how == irpShowEmpty) {
                cv->GetBrush()->SetColor(clWhite);
                cv->Rectangle(r + M, s + M + 20, R - M, B - M - 20);
                cv->GetFont()->SetColor(clBlack);
                const std::string text = std::to_string(ID);
                cv->TextOut((r + R) / 2 - cv->TextWidth(text) / 2, (s + B) / 2 - cv->TextHeight(text) / 2,
                            text);
            } else if (how == irpShowSlide && buffer.GetWidth() > 0 && buffer.GetHeight() > 0) {
                const int bw = buffer.GetWidth(), bh = buffer.GetHeight();
                int x0, y0, x1, y1;
                // A portrait image is scaled to the full height S and centred across; any other
                // image is scaled to the full width and centred down. Example: a 300 x 600 buffer
                // with S 100 gives dw 50 and an offset of 25.
                if (bw < bh) {
                    const int dw = RoundHalfEven(static_cast<double>(bw) * S / bh);
                    x0 = r + M + (S - dw) / 2;
                    y0 = s + M;
                    x1 = x0 + dw;
                    y1 = B - M;
                } else {
                    const int dh = RoundHalfEven(static_cast<double>(bh) * S / bw);
                    x0 = r + M;
                    y0 = s + M + (S - dh) / 2;
                    x1 = R - M;
                    y1 = y0 + dh;
                }
                cv->SetStretchMode(FAntiAlias ? smHalftone : smColorOnColor);
                cv->SetCopyMode(cmSrcCopy);
                cv->StretchDraw({x0, y0, x1, y1}, &buffer);
                DrawFrame(cv, FInnerFrameStyle, x0, y0, x1, y1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000,
                          0x000000);
            }
            // Only mark numbers 0..255 are drawn; the default -1 draws no mark.
            if (markIt >= 0 && markIt <= 255) {
                cv->GetPen()->SetColor(FColorMark);
                DrawMarkOnCanvas(cv, static_cast<uint8_t>(markIt), r + 10, s + 12);
            }
            // The callback draws on the off-screen bitmap after the slide, so its drawing lies on
            // top and appears with the same copy.
            if (OnSlideRendered) OnSlideRendered(this, cv, r, s, ID);
        }
    if (OnLastImageRequest) OnLastImageRequest(this);

    // Clears the top and bottom 10-pixel bands, which hides the parts of partly scrolled rows that
    // reach into the border, and then draws the outer frame.
    cv->GetPen()->SetColor(FColorBackGnd);
    cv->GetBrush()->SetStyle(bsSolid);
    cv->GetBrush()->SetColor(FColorBackGnd);
    cv->Rectangle(0, 0, w, 10);
    cv->Rectangle(0, h - 10, w, h);
    DrawFrame(cv, FFrameStyle, 0, 0, w - 2, h - 2, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, 0x000000);
    GetCanvas()->Draw(0, 0, &b);
}

// Draws straight onto the control's canvas rather than the bitmap, so the frame lasts only until
// the next paint.
void TThumbnails::DrawFocusFrame(int Id, TColor Color) {
    if (Id < FMin || Id > FMax) return;
    int x, y;
    CalcSlidePos(Id, x, y);
    const int span = 2 * FSlideMargin + FSlideSize, w = GetWidth(), h = GetHeight();
    // The frame lies 2 pixels inside the slide box and is kept vertically within the control: its
    // top is at least 2 and its bottom at most h - 3.
    const int left = x + 2, top = std::max(y + 2, 2), right = x + span - 2,
              bottom = std::min(y + span - 2, h - 3);
    TCanvas* c = GetCanvas();
    c->GetPen()->SetStyle(psSolid);
    c->GetPen()->SetMode(pmCopy);
    c->GetPen()->SetWidth(1);
    c->GetPen()->SetColor(Color);
    // FFocusLinewidth nested 1-pixel rectangles, each one pixel further inside, give the frame its
    // width.
    for (int i = 1; i <= FFocusLinewidth; ++i)
        DrawRectangle(c, left + i - 1, top + i - 1, right - i + 1, bottom - i + 1);
    // The free bands at the top and bottom stay clear of the frame.
    c->GetPen()->SetColor(FColorBackGnd);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(FColorBackGnd);
    c->Rectangle(2, 2, w - 2, 10);
    c->Rectangle(2, h - 10, w - 2, h - 2);
}

void TThumbnails::HiLite(int Id) {
    DrawFocusFrame(Id, FColorFocus);
}

void TThumbnails::ResetLastHiLite() {
    // Draws over the previous frame in the colour of that slide's area, which erases it. A focused
    // ID outside the range draws nothing.
    DrawFocusFrame(FFocusedSlide, GetSelectedSlide(FFocusedSlide) ? FColorSelected : FColorCover);
}

// ---- Mouse -----------------------------------------------------------------------------------------

void TThumbnails::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    // With width 0, hover tracking stops completely and OnFocusChange never fires.
    if (FFocusLinewidth == 0) return;
    const int id = CalcSlideIndex(X, Y);
    // Moving within the same slide, or within the same gap, changes nothing.
    if (id == FFocusedSlide) return;
    ResetLastHiLite();
    HiLite(id);
    FFocusedSlide = id;
    if (OnFocusChange) OnFocusChange(this);
}

void TThumbnails::WMLButtonUp(TWMMouse& Message) {
    TGraphicControl::WMLButtonUp(Message);
    // A position of -1, -1 skips the selection and the click event; only the base handler runs.
    if (Message.XPos == -1 && Message.YPos == -1) return;
    const int id = CalcSlideIndex(Message.XPos, Message.YPos);
    const bool ctrl = (Message.Keys & MK_CONTROL) != 0, shift = (Message.Keys & MK_SHIFT) != 0;
    // Single mode, and a plain click in multiple mode, leave only the clicked slide selected, or
    // nothing when the click misses all slides.
    if (FSlideSelectMode == ssmSingle || (FSlideSelectMode == ssmMultiple && !ctrl && !shift)) {
        FSelection->Clear();
        if (id != 0) FSelection->SetBit(id - FMin, true);
    } else if (FSlideSelectMode == ssmMultiple && id != 0) {
        if (shift && FLastClicked != 0) {
            // The range runs from the last clicked slide to this one, inclusive and in either
            // direction, limited to the ID range; it only adds to the selection.
            for (int i = std::min(FLastClicked, id); i <= std::max(FLastClicked, id); ++i)
                if (i >= FMin && i <= FMax) FSelection->SetBit(i - FMin, true);
        } else {
            // A Ctrl click, or any other click in multiple mode without Shift, toggles the slide.
            FSelection->ToggleBit(id - FMin);
        }
    }
    // Shift+click ranges start from the last slide clicked without Shift.
    if (!(FSlideSelectMode == ssmMultiple && shift && FLastClicked != 0)) FLastClicked = id;
    // In disabled mode the selection is unchanged, so there is no repaint, but OnImageClick still
    // fires.
    if (FSlideSelectMode != ssmDisabled) Repaint();
    if (OnImageClick) OnImageClick(this, Message.XPos, Message.YPos, id);
}

void TThumbnails::WMLButtonDblClk(TWMMouse& Message) {
    TGraphicControl::WMLButtonDblClk(Message);
    // A double-click changes no selection; it only reports the slide under the pointer.
    if (OnImageDblClick)
        OnImageDblClick(this, Message.XPos, Message.YPos, CalcSlideIndex(Message.XPos, Message.YPos));
}

void TThumbnails::Assign(const TPersistent* Source) {
    // A source that is not a TThumbnails goes to the base class.
    const auto* src = dynamic_cast<const TThumbnails*>(Source);
    if (src == nullptr) {
        TGraphicControl::Assign(Source);
        return;
    }
    if (src == this) return;
    FFrameStyle = src->FFrameStyle;
    FOuterFrameStyle = src->FOuterFrameStyle;
    FInnerFrameStyle = src->FInnerFrameStyle;
    FColorBackGnd = src->FColorBackGnd;
    FColorShadow = src->FColorShadow;
    FColorHighlight = src->FColorHighlight;
    FColorDark = src->FColorDark;
    FColorScheme = src->FColorScheme;
    FFirst = src->FFirst;
    FMin = src->FMin;
    FMax = src->FMax;
    // The selection is resized to the copied range, but its bits are not taken from the source.
    ResizeSelection();
    FColumns = src->FColumns;
    FRows = src->FRows;
    FSlideSize = src->FSlideSize;
    FSlideDistance = src->FSlideDistance;
    FSlideMargin = src->FSlideMargin;
    OnImageRequest = src->OnImageRequest;
    OnImageClick = src->OnImageClick;
    OnImageDblClick = src->OnImageDblClick;
    OnFocusChange = src->OnFocusChange;
    OnFirstImageRequest = src->OnFirstImageRequest;
    OnLastImageRequest = src->OnLastImageRequest;
    FAntiAlias = src->FAntiAlias;
    FColorCover = src->FColorCover;
    FColorSelected = src->FColorSelected;
    FColorFocus = src->FColorFocus;
    FFocusedSlide = src->FFocusedSlide;
    FFocusLinewidth = src->FFocusLinewidth;
    Repaint();
}

} // namespace qyx
