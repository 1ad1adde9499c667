// TNumLab painting: the value box frames, where the number and the captions go, the overflow
// indicator, transparency over a parent and odd sizes.
#include <string>

#include <gtest/gtest.h>

#include <qyx/QYX_NumLab.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

class NumLabPaintTest : public ::testing::Test {
protected:
    TTestDriver Driver;
};

const TRect NoInk{};

// Bounding box of the pixels of B that differ from those of A.
TRect Difference(TBitmap& A, TBitmap& B) {
    TRect r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < A.GetHeight(); ++y)
        for (int x = 0; x < A.GetWidth(); ++x)
            if (A.GetCanvas()->GetPixels(x, y) != B.GetCanvas()->GetPixels(x, y)) {
                r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.Right < 0 ? NoInk : r;
}

// The ink of what Change adds to the label's picture.
template <class F> TRect InkOf(TTestDriver& D, TNumLab& N, F Change) {
    TBitmap before, after;
    N.Paint();
    D.Snapshot(&N, &before);
    Change();
    N.Paint();
    D.Snapshot(&N, &after);
    return Difference(before, after);
}

// The ink of Text drawn alone in the label's font with its cell's corner at (X, Y), limited to Clip.
TRect ReferenceInk(TNumLab& N, const std::string& Text, int X, int Y, const TRect& Clip) {
    TBitmap ref(N.GetWidth(), N.GetHeight()), blank(N.GetWidth(), N.GetHeight());
    ref.GetCanvas()->SetFont(N.GetFont());
    ref.GetCanvas()->GetBrush()->SetStyle(bsClear);
    ref.GetCanvas()->TextRect(Clip, X, Y, Text);
    return Difference(blank, ref);
}

int TextWidth(TNumLab& N, const std::string& Text) {
    TBitmap b;
    b.GetCanvas()->SetFont(N.GetFont());
    return b.GetCanvas()->TextWidth(Text);
}

// The y of every text: the label's height less the cell height, halved.
int TextY(TNumLab& N) {
    TBitmap b;
    b.GetCanvas()->SetFont(N.GetFont());
    return (N.GetHeight() - b.GetCanvas()->TextHeight("X")) / 2;
}

std::string Str(const TRect& R) {
    return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom) + ")";
}

} // namespace

TEST_F(NumLabPaintTest, ValueBoxFrames) {
    // Box at LS = 35, LW = 80 on a 160 x 28 label. Points: P1 (35, 5) the rectangle's left column,
    // P2 (36, 5) the first polyline, P3 (117, 5) the second polyline's column, P4 (60, 27) the bottom
    // row, P5 (60, 26), P6 (116, 5) the rectangle's right column.
    const TColor S = clGray, L = clWhite, K = clBlack, C = clCream, Y = clYellow;
    const struct {
        TFrameStyle Style;
        TColor P1, P2, P3, P4, P5, P6;
    } cases[] = {
        {fsNone, C, C, Y, C, C, C},   {fsSimple, S, C, Y, S, C, S},   {fsLowered, S, K, L, L, S, S},
        {fsRaised, S, L, K, K, S, S}, {fsEmbossed, L, S, S, S, L, L}, {fsEngraved, S, L, L, L, S, S},
    };
    TNumLab n(nullptr);
    n.SetEmpty(true);
    n.SetColorLabBakG(clCream);
    n.SetColorOutBakG(clYellow);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.Style));
        n.SetFrameStyle(c.Style);
        EXPECT_EQ(Driver.Pixel(&n, 35, 5), c.P1);
        EXPECT_EQ(Driver.Pixel(&n, 36, 5), c.P2);
        EXPECT_EQ(Driver.Pixel(&n, 117, 5), c.P3);
        EXPECT_EQ(Driver.Pixel(&n, 60, 27), c.P4);
        EXPECT_EQ(Driver.Pixel(&n, 60, 26), c.P5);
        EXPECT_EQ(Driver.Pixel(&n, 116, 5), c.P6);
        // Inside the box and outside it.
        EXPECT_EQ(Driver.Pixel(&n, 75, 14), clCream);
        EXPECT_EQ(Driver.Pixel(&n, 20, 14), clYellow);
        EXPECT_EQ(Driver.Pixel(&n, 140, 14), clYellow);
    }
    // The system scheme takes the button shadow and highlight colours.
    SetSysColor(16, RGB(10, 20, 30));
    SetSysColor(20, RGB(40, 50, 60));
    n.SetFrameStyle(fsLowered);
    n.SetColorScheme(csSystem);
    EXPECT_EQ(Driver.Pixel(&n, 35, 5), RGB(10, 20, 30));
    EXPECT_EQ(Driver.Pixel(&n, 117, 5), RGB(40, 50, 60));
    ResetSysColors();
}

TEST_F(NumLabPaintTest, NumberSitsInTheBoxByItsAlignment) {
    TNumLab n(nullptr);
    n.SetValue(12.5);
    n.SetColorLabText(clNavy);
    n.SetEmpty(true);
    const std::string t = "12.50";
    const int tw = TextWidth(n, t), y = TextY(n);
    const TRect clip{38, 2, 114, 25};
    const struct {
        TAlignment Align;
        int X;
    } cases[] = {
        {taLeftJustify, 35 + 4}, {taRightJustify, 35 + 80 - 2 - tw}, {taCenter, 35 + 2 + (80 - tw) / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Align));
        n.SetAlignment(c.Align);
        const TRect ink = InkOf(Driver, n, [&] { n.SetEmpty(false); });
        n.SetEmpty(true);
        EXPECT_EQ(Str(ink), Str(ReferenceInk(n, t, c.X, y, clip)));
        EXPECT_FALSE(ink.IsEmpty());
    }
    // The number is drawn in ColorLabText.
    n.SetEmpty(false);
    int navy = 0;
    for (int y2 = 0; y2 < 28; ++y2)
        for (int x = 36; x < 116; ++x) navy += Driver.Pixel(&n, x, y2) == clNavy;
    EXPECT_GT(navy, 10);
}

TEST_F(NumLabPaintTest, TooWideNumbersShowTheOverflowIndicatorExceptStateText) {
    TNumLab n(nullptr);
    n.SetLabelWidth(20);
    n.SetValue(123456.789);
    const std::string stars = "*********";
    const int sw = TextWidth(n, stars), y = TextY(n);
    const TRect clip{38, 2, 54, 25};
    const struct {
        TAlignment Align;
        int X;
    } cases[] = {{taRightJustify, 35 + 20 - 2 - sw}, {taCenter, 35 + 2 + (20 - sw) / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Align));
        n.SetAlignment(c.Align);
        n.SetEmpty(true);
        const TRect ink = InkOf(Driver, n, [&] { n.SetEmpty(false); });
        EXPECT_EQ(Str(ink), Str(ReferenceInk(n, stars, c.X, y, clip)));
    }
    // The state text is shown, clipped, however wide it is.
    n.SetAlignment(taLeftJustify);
    n.SetDisplayType(dtState);
    n.SetStateText("switched off");
    n.SetEmpty(true);
    const TRect ink = InkOf(Driver, n, [&] { n.SetEmpty(false); });
    EXPECT_EQ(Str(ink), Str(ReferenceInk(n, "switched off", 39, y, clip)));
    // A number exactly as wide as LabelWidth - 6 is shown as it is.
    n.SetDisplayType(dtInt);
    n.SetValue(7);
    n.SetLabelWidth(TextWidth(n, "7") + 6);
    n.SetEmpty(true);
    const TRect seven = InkOf(Driver, n, [&] { n.SetEmpty(false); });
    EXPECT_EQ(Str(seven), Str(ReferenceInk(n, "7", 39, y, {38, 2, 35 + n.GetLabelWidth() - 1, 25})));
}

TEST_F(NumLabPaintTest, OnBeforeDisplayRewritesTheTextBeforeItIsMeasured) {
    TNumLab n(nullptr);
    n.SetAlignment(taLeftJustify);
    n.SetEmpty(true);
    std::string given;
    TObject* sender = nullptr;
    std::string replacement = "abc";
    n.OnBeforeDisplay = [&](TObject* Sender, std::string& Text) {
        sender = Sender;
        given = Text;
        Text = replacement;
    };
    const int y = TextY(n);
    const TRect clip{38, 2, 114, 25};
    TRect ink = InkOf(Driver, n, [&] { n.SetEmpty(false); });
    EXPECT_EQ(given, "0.00");
    EXPECT_EQ(sender, &n);
    EXPECT_EQ(Str(ink), Str(ReferenceInk(n, "abc", 39, y, clip)));
    // A rewritten text that is too wide is replaced in turn.
    replacement = std::string(40, 'W');
    n.SetEmpty(true);
    ink = InkOf(Driver, n, [&] { n.SetEmpty(false); });
    EXPECT_EQ(Str(ink), Str(ReferenceInk(n, "*********", 39, y, clip)));
}

TEST_F(NumLabPaintTest, CaptionsFollowTheirAlignments) {
    TNumLab n(nullptr);
    n.SetBounds(0, 0, 220, 28);
    n.SetEmpty(true);
    n.SetColorOutText(clMaroon);
    const int y = TextY(n), ls = 35, lw = 80, w = 220;
    const std::string left = "U", right = "mV";
    const int lt = TextWidth(n, left), rt = TextWidth(n, right);
    const TRect all{0, 0, 220, 28};
    const struct {
        TAlignment Align;
        int LeftX, RightX;
    } cases[] = {
        {taLeftJustify, 7, ls + lw + 7},
        {taRightJustify, ls - lt - 5, w - rt - 6},
        {taCenter, (ls - lt) / 2, (w - ls - lw - rt) / 2 + ls + lw + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Align));
        n.SetLeftText("");
        n.SetRightText("");
        n.SetLeftTextAlignment(c.Align);
        n.SetRightTextAlignment(c.Align);
        EXPECT_EQ(Str(InkOf(Driver, n, [&] { n.SetLeftText(left); })),
                  Str(ReferenceInk(n, left, c.LeftX, y, all)));
        EXPECT_EQ(Str(InkOf(Driver, n, [&] { n.SetRightText(right); })),
                  Str(ReferenceInk(n, right, c.RightX, y, all)));
    }
}

TEST_F(NumLabPaintTest, TransparentLabelShowsTheParentOutsideTheBox) {
    class TBack : public TCustomControl {
    public:
        TBack() : TCustomControl(nullptr) { SetBounds(0, 0, 200, 40); }
        void Paint() override {
            GetCanvas()->GetBrush()->SetColor(Fill);
            GetCanvas()->FillRect(GetClientRect());
        }
        TColor Fill = clLime;
    } back;
    auto* n = new TNumLab(&back);
    n->SetParent(&back);
    n->SetBounds(10, 5, 160, 28);
    n->SetColorOutBakG(clRed);
    n->SetColorLabBakG(clWhite);
    n->SetFrameStyle(fsNone);
    n->SetLeftText("T");
    n->SetTransparent(true);
    back.Repaint();
    EXPECT_FALSE(n->GetControlStyle().Contains(csOpaque));
    EXPECT_EQ(Driver.Pixel(n, 1, 1), clLime); // outside the box: the parent
    EXPECT_EQ(Driver.Pixel(n, 150, 20), clLime);
    EXPECT_EQ(Driver.Pixel(n, 40, 4), clWhite); // inside the box: the box's own colour
    EXPECT_EQ(Driver.Pixel(&back, 5, 2), clLime);
    // The caption's ink is ANDed onto the parent: dark pixels in the left caption area.
    int dark = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 35; ++x) dark += Driver.Pixel(n, x, y) == clBlack;
    EXPECT_GT(dark, 3);
    // A change repaints through the loop: the old caption leaves no trace.
    n->SetLeftText("");
    Driver.ProcessMessages();
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 35; ++x) ASSERT_EQ(Driver.Pixel(n, x, y), clLime) << x << "," << y;
    // Back to opaque: the outside colour covers the parent again.
    n->SetTransparent(false);
    EXPECT_EQ(Driver.Pixel(n, 1, 1), clRed);
    EXPECT_TRUE(n->GetControlStyle().Contains(csOpaque));
}

TEST_F(NumLabPaintTest, TransparentWithoutParentStartsFromWhite) {
    TNumLab n(nullptr);
    n.SetColorOutBakG(clRed);
    n.SetLeftText("A");
    n.SetTransparent(true);
    Driver.ProcessMessages();
    n.SetLeftText("");
    Driver.ProcessMessages();
    for (int x = 0; x < 35; ++x) ASSERT_EQ(Driver.Pixel(&n, x, 14), clWhite) << x;
}

TEST_F(NumLabPaintTest, OddSizesAndLayoutsPaintSafely) {
    const struct {
        int W, H, Ls, Lw;
    } cases[] = {{0, 0, 35, 80}, {1, 1, 0, 0},      {5, 3, 2, 1},
                 {40, 6, 0, 40}, {160, 28, 160, 0}, {160, 28, 0, 200}};
    for (const auto& c : cases)
        for (int style = fsNone; style <= fsEngraved; ++style)
            for (bool transparent : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " LS " << c.Ls << " LW " << c.Lw
                                                << " style " << style << (transparent ? " transparent" : ""));
                TNumLab n(nullptr);
                n.SetBounds(0, 0, c.W, c.H);
                n.SetLeftSpace(c.Ls);
                n.SetLabelWidth(c.Lw);
                n.SetFrameStyle(TFrameStyle(style));
                n.SetLeftText("Left");
                n.SetRightText("Right");
                n.SetValue(-1.5e300);
                n.SetTransparent(transparent);
                EXPECT_NO_THROW(n.Paint());
                Driver.ProcessMessages();
            }
}
