// TLabel and TPanel: line breaking, automatic size, text placement by Alignment and Layout,
// transparency, the embossed disabled look; panel bevel rings, caption and children inside the frame.
#include "StdTestSupport.h"

#include <qyx/platform/ExtCtrls.h>
#include <qyx/platform/Label.h>

using namespace qyx;
using namespace qyx::test;

namespace {

// Fixture for the label tests: a shown 300 x 200 form in button-face colour, with one label at
// (10, 10). Each test configures the label further, and the panel tests add their own TPanel to
// the same form.
class LabelPanelTest : public UiTest {
protected:
    void SetUp() override {
        form = ShownForm(300, 200);
        form->SetColor(clBtnFace);
        label = new TLabel(form.get());
        label->SetParent(form.get());
        label->SetLeft(10);
        label->SetTop(10);
    }
    // Measures with a throwaway 1 x 1 bitmap whose canvas takes the label's current font, so
    // expected sizes follow font changes such as the size change in the auto-size test.
    int LineHeight() const {
        TBitmap b(1, 1);
        b.GetCanvas()->SetFont(label->GetFont());
        return b.GetCanvas()->TextHeight("Ag");
    }
    int TextWidth(const std::string& S) const {
        TBitmap b(1, 1);
        b.GetCanvas()->SetFont(label->GetFont());
        return b.GetCanvas()->TextWidth(S);
    }
    std::unique_ptr<TForm> form;
    TLabel* label = nullptr;
};

} // namespace

TEST_F(LabelPanelTest, LinesBreakAtLineBreaksAndWithWordWrapBetweenWords) {
    using TLines = std::vector<std::string>;
    label->SetAutoSize(false);
    // Two pixels wider than "sample rate", so with WordWrap that phrase fits on one line but
    // "sample rate in" does not, which gives the two-line case below.
    label->SetWidth(TextWidth("sample rate") + 2);
    const struct {
        std::string Caption;
        bool Wrap;
        TLines Lines;
    } cases[] = {
        {"sample rate in Hz", false, {"sample rate in Hz"}},
        {"sample rate in Hz", true, {"sample rate", "in Hz"}},
        {"a\r\nb\nc\rd", false, {"a", "b", "c", "d"}},
        {"oscilloscopes sample", true, {"oscilloscopes", "sample"}}, // a long word keeps its own line
        {"", true, {""}},
        {"end\n", false, {"end", ""}},
    };
    // WordWrap is set before Caption, so the lines are read with both applied. CR LF, LF and a
    // lone CR each break once, an empty caption still yields one empty line, and a trailing break
    // yields a trailing empty line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        label->SetWordWrap(c.Wrap);
        label->SetCaption(c.Caption);
        EXPECT_EQ(label->GetLines(), c.Lines);
    }
}

TEST_F(LabelPanelTest, AutoSizeFollowsCaptionFontAndWordWrap) {
    // AutoSize is on here because the label was never switched, so setting the caption alone sizes
    // it to the text width and one line height.
    label->SetCaption("Start date:");
    EXPECT_EQ(label->GetWidth(), TextWidth("Start date:"));
    EXPECT_EQ(label->GetHeight(), LineHeight());
    EXPECT_EQ(label->GetLeft(), 10); // the top-left corner stays
    // Growing the font must resize the label at once, without the caption being set again.
    label->GetFont()->SetSize(14);
    EXPECT_EQ(label->GetWidth(), TextWidth("Start date:"));
    label->SetCaption("Start\ndate");
    EXPECT_EQ(label->GetHeight(), 2 * LineHeight());
    // The width is narrowed before WordWrap is switched on, so the wrapped caption breaks against
    // it; from then on only the height follows the text.
    label->SetWidth(TextWidth("Start"));
    label->SetWordWrap(true);
    label->SetCaption("Start date");
    EXPECT_EQ(label->GetWidth(), TextWidth("Start")); // wrapped: only the height follows
    EXPECT_EQ(label->GetHeight(), 2 * LineHeight());
    // With AutoSize off, the height stays at two lines even though the longer caption would need
    // more.
    label->SetAutoSize(false);
    label->SetCaption("Start date of the measurement");
    EXPECT_EQ(label->GetHeight(), 2 * LineHeight());
}

TEST_F(LabelPanelTest, AlignmentAndLayoutPlaceTheText) {
    label->SetAutoSize(false);
    // A 120 x 60 label on a white background, so InkBounds can find the text as the non-white
    // pixels.
    label->SetBounds(10, 10, 120, 60);
    label->SetColor(clWhite);
    label->SetCaption("Name:");
    const int tw = TextWidth("Name:"), lh = LineHeight();
    for (TAlignment a : {taLeftJustify, taCenter, taRightJustify})
        for (TTextLayout l : {tlTop, tlCenter, tlBottom}) {
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(l));
            label->SetAlignment(a);
            label->SetLayout(l);
            Driver.ProcessMessages();
            const TRect ink = InkBounds(Driver, label, clWhite);
            // x and y are the expected top-left of the text box; for example, centred "Name:"
            // starts at (120 - tw) / 2. The ink may sit anywhere inside the tw x lh box, but its
            // right edge must come within 4 pixels of the box's end, so a misplaced box shows.
            const int x = a == taLeftJustify ? 0 : a == taCenter ? (120 - tw) / 2 : 120 - tw;
            const int y = l == tlTop ? 0 : l == tlCenter ? (60 - lh) / 2 : 60 - lh;
            EXPECT_GE(ink.Left, x);
            EXPECT_LE(ink.Right, x + tw);
            EXPECT_GT(ink.Right, x + tw - 4);
            EXPECT_GE(ink.Top, y);
            EXPECT_LE(ink.Bottom, y + lh);
        }
}

// Opaque, the label fills with its own yellow; transparent, the teal form shows through while the
// black text still draws; disabled, no black remains and the text appears in shadow and highlight
// colours.
TEST_F(LabelPanelTest, TransparentLabelsKeepTheParentsPixelsAndDisabledTextIsEmbossed) {
    form->SetColor(clTeal);
    label->SetCaption("Comment");
    label->SetColor(clYellow);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(label, 0, 0), clYellow);
    label->SetTransparent(true);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(label, 0, 0), clTeal);
    EXPECT_GT(CountPixels(Driver, label, label->GetClientRect(), clBlack), 10);
    label->SetEnabled(false);
    Driver.ProcessMessages();
    EXPECT_EQ(CountPixels(Driver, label, label->GetClientRect(), clBlack), 0);
    EXPECT_GT(CountPixels(Driver, label, label->GetClientRect(), clBtnShadow), 10);
    EXPECT_GT(CountPixels(Driver, label, label->GetClientRect(), clBtnHighlight), 5);
}

// The panel is 100 x 50. Pixels are sampled along a diagonal 5 pixels below the top-left corner
// and 5 above the bottom-right corner, one per ring. For example, bevel width 2 with border 1
// reads two outer-bevel pixels, one face border pixel, two inner-bevel pixels, then the face.
TEST_F(LabelPanelTest, PanelBevelRingsFromTheOutsideIn) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 100, 50);
    const TColor hi = ColorToRGB(clBtnHighlight), sh = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
    const struct {
        TPanelBevel Outer, Inner;
        int BevelWidth, BorderWidth;
        // Colours along the diagonal from the top-left corner, and from the bottom-right corner in.
        std::vector<TColor> TopLeft, BottomRight;
    } cases[] = {
        {bvRaised, bvNone, 1, 0, {hi, face}, {sh, face}},
        {bvLowered, bvNone, 1, 0, {sh, face}, {hi, face}},
        {bvRaised, bvLowered, 1, 0, {hi, sh, face}, {sh, hi, face}},
        {bvRaised, bvLowered, 2, 1, {hi, hi, face, sh, sh, face}, {sh, sh, face, hi, hi, face}},
        {bvNone, bvRaised, 1, 0, {hi, face}, {sh, face}},
        {bvSpace, bvRaised, 1, 0, {face, hi, face}, {face, sh, face}},
        {bvNone, bvNone, 1, 0, {face}, {face}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Outer) + "/" + std::to_string(c.Inner) + " " + std::to_string(c.BevelWidth));
        panel->SetBevelOuter(c.Outer);
        panel->SetBevelInner(c.Inner);
        panel->SetBevelWidth(c.BevelWidth);
        panel->SetBorderWidth(c.BorderWidth);
        Driver.ProcessMessages();
        for (size_t i = 0; i < c.TopLeft.size(); ++i) {
            const int k = static_cast<int>(i);
            EXPECT_EQ(Driver.Pixel(panel, k, k + 5), c.TopLeft[i]) << "left ring " << i;
            EXPECT_EQ(Driver.Pixel(panel, 99 - k, 49 - k - 5), c.BottomRight[i]) << "right ring " << i;
        }
        // The last listed colour is the face inside the frame, so the frame is size - 1 pixels
        // thick. The raised/lowered case with width 2 and border 1 gives n = 5 and inner rectangle
        // (5, 5, 95, 45).
        const int n = static_cast<int>(c.TopLeft.size()) - 1;
        EXPECT_EQ(panel->GetInnerRect(), Rect(n, n, 100 - n, 50 - n));
    }
}

TEST_F(LabelPanelTest, PanelAlignsChildrenInsideTheFrameAndCentresItsCaption) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alTop);
    panel->SetHeight(33);
    // alTop stretches the panel over the full 300-pixel form width at the height it was given.
    EXPECT_EQ(panel->GetBoundsRect(), Rect(0, 0, 300, 33));
    auto* child = new TPad(form.get());
    child->SetParent(panel);
    child->SetAlign(alClient);
    // The default frame is one pixel thick, so the client-aligned child is inset by 1 on every
    // side.
    EXPECT_EQ(child->GetBoundsRect(), Rect(1, 1, 299, 32));
    panel->SetBevelInner(bvLowered);
    panel->SetBorderWidth(2);
    // A lowered inner bevel plus a border of 2 makes the frame 1 + 2 + 1 = 4 pixels thick, and the
    // child shrinks to match.
    EXPECT_EQ(child->GetBoundsRect(), Rect(4, 4, 296, 29));
    // The child is hidden so that only the caption's ink lies on the panel face.
    child->SetVisible(false);
    panel->SetCaption("No map selected");
    Driver.ProcessMessages();
    // The caption's black ink inside the frame is centred within a pixel or two.
    const TRect inner = panel->GetInnerRect();
    // The extent starts inverted so the first black pixel sets both edges; only the horizontal
    // extent is tracked.
    TRect found{INT32_MAX, 0, INT32_MIN, 0};
    for (int y = inner.Top; y < inner.Bottom; ++y)
        for (int x = inner.Left; x < inner.Right; ++x)
            if (Driver.Pixel(panel, x, y) == clBlack) {
                found.Left = std::min(found.Left, x);
                found.Right = std::max(found.Right, x + 1);
            }
    // The panel spans the 300-pixel form, so the ink's midpoint should lie near x = 150.
    EXPECT_NEAR((found.Left + found.Right) / 2.0, 150.0, 2.0);
}
