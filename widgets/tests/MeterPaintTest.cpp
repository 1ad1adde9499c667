// TMeter's picture: what each drawing step puts where, read pixel by pixel from the control.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_Meter.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

constexpr TColor White = 0xFFFFFF, Grey = 0x808080, Navy = 0x800000;

class MeterPaintTest : public ::testing::Test {
protected:
    TColor At(int X, int Y) const { return Driver.Pixel(const_cast<TMeter*>(&M), X, Y); }
    TColor AtValue(double Value, double Percent) const {
        int x = 0, y = 0;
        M.ConvertToPixelCoords(Value, Percent, x, y);
        return At(x, y);
    }
    // Whether a pixel of the 3 x 3 block around (X, Y) has the colour.
    bool Near(int X, int Y, TColor Color) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(X + dx, Y + dy) == Color) return true;
        return false;
    }
    bool NearValue(double Value, double Dist, TColor Color) const {
        int x = 0, y = 0;
        M.ConvertToPixelCoords(Value, 100 * Dist / M.GetRadius(), x, y);
        return Near(x, y, Color);
    }
    // Writes a bitmap file into the test's temporary directory.
    static std::string Save(TBitmap& B, const std::string& Name) {
        const std::string path = ::testing::TempDir() + Name;
        B.SaveToFile(path);
        return path;
    }
    TTestDriver Driver;
    TMeter M{nullptr};
    const TColor Face = ColorToRGB(clBtnFace);
};

TEST_F(MeterPaintTest, CoverRimsLampsAndFrame) {
    M.Paint();
    const int w = 297, h = 209;
    EXPECT_EQ(At(148, 100), White); // the scale window in ColorBakG
    EXPECT_EQ(At(4, 100), Face);    // left rim: columns 0 .. RimSide - 2
    EXPECT_EQ(At(9, 100), Grey);    // the window's sunk edge: grey left and top,
    EXPECT_EQ(At(100, 8), Grey);
    EXPECT_EQ(At(w - 10, 100), White); // white right and bottom
    EXPECT_EQ(At(100, h - 10), White);
    EXPECT_EQ(At(148, h - 5), Face); // bottom rim
    EXPECT_EQ(At(148, 185), Face);   // the cap standing on the bottom rim
    EXPECT_EQ(At(0, 100), White);    // raised frame: highlight left and top,
    EXPECT_EQ(At(100, 0), White);
    EXPECT_EQ(At(w - 1, 100), Grey); // shadow right and bottom
    EXPECT_EQ(At(100, h - 1), Grey);
    EXPECT_EQ(At(18 + 4, 16 + 4), Grey); // both lamps passive
    EXPECT_EQ(At(w - 28 + 4, 16 + 4), Grey);
    EXPECT_EQ(At(18, 16), clBlack); // lamp outline
}

TEST_F(MeterPaintTest, LampsShowTheLimitFlags) {
    const int high = 297 - 10 - 18 + 4, low = 10 + 8 + 4, y = 8 + 8 + 4;
    M.SetThresholdLow(0.3);
    M.SetThresholdHigh(0.7);
    M.SetValue(0.9);
    EXPECT_EQ(At(high, y), clRed);
    EXPECT_EQ(At(low, y), Grey);
    M.SetValue(0.1);
    EXPECT_EQ(At(high, y), Grey);
    EXPECT_EQ(At(low, y), clRed);
    M.SetLimWatchActColor(clYellow);
    EXPECT_EQ(At(low, y), clYellow);
    M.SetLimWatchLowOn(false);
    EXPECT_EQ(At(low, y), White); // no lamp: the scale window shows
}

TEST_F(MeterPaintTest, FrameStyles) {
    struct Case {
        TFrameStyle Style;
        TColor Outer, Inner, InnerRight, OuterRight; // columns 0, 1, W - 2, W - 1 at row 100
    };
    const TColor face = Face;
    const Case cases[] = {
        {fsNone, face, face, face, face},       {fsSimple, White, face, face, White},
        {fsLowered, Grey, face, face, White},   {fsRaised, White, face, face, Grey},
        {fsEmbossed, White, Grey, White, Grey}, {fsEngraved, Grey, White, Grey, White},
    };
    M.SetColorBakG(0xFFFFFE); // the simple frame uses the background colour
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        M.SetFrameStyle(c.Style);
        M.Paint();
        const TColor outer = c.Outer == White && c.Style == fsSimple ? TColor(0xFFFFFE) : c.Outer;
        EXPECT_EQ(At(0, 100), outer);
        EXPECT_EQ(At(1, 100), c.Inner);
        EXPECT_EQ(At(295, 100), c.InnerRight);
        EXPECT_EQ(At(296, 100),
                  c.OuterRight == White && c.Style == fsSimple ? TColor(0xFFFFFE) : c.OuterRight);
    }
    // The system scheme takes the button colours.
    M.SetFrameStyle(fsLowered);
    M.SetColorScheme(csSystem);
    EXPECT_EQ(At(0, 100), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(296, 100), ColorToRGB(clBtnHighlight));
}

TEST_F(MeterPaintTest, NeedleShapeColoursAndShadow) {
    M.SetValue(0.5); // straight up: tip at (148, 20), the head 20 pixels long
    EXPECT_EQ(At(148, 30), 0xC0C0C0);
    EXPECT_EQ(At(148, 20), clBlack); // the tip on the outline
    EXPECT_EQ(At(148, 15), White);
    M.GetNeedleLayout()->SetColorBody(clLime);
    EXPECT_EQ(At(148, 30), clLime);
    // The shadow is the needle moved by (-ShadowDx, -ShadowDy), under it.
    EXPECT_EQ(At(156, 30), White);
    M.GetNeedleLayout()->SetShadowDx(-8);
    EXPECT_EQ(At(156, 30), Grey);
    EXPECT_EQ(At(148, 30), clLime);
    // A shorter needle ends lower.
    M.GetNeedleLayout()->SetPercentNeedleLength(50);
    EXPECT_EQ(At(148, 30), White);
    EXPECT_EQ(At(148, 115), clLime);
    // The needle follows the value.
    M.SetValue(0);
    EXPECT_EQ(At(148, 115), White);
}

TEST_F(MeterPaintTest, NeedleHandlerCanReplaceTheNeedle) {
    int calls = 0;
    M.OnBeforeDrawNeedle = [&](TObject* Sender, TCanvas* Canvas, bool& Drawn) {
        EXPECT_EQ(Sender, &M);
        EXPECT_FALSE(Drawn);
        ++calls;
        Canvas->GetBrush()->SetStyle(bsSolid); // the scale left it clear
        Canvas->GetBrush()->SetColor(clFuchsia);
        Canvas->FillRect({140, 40, 150, 50});
        Drawn = true;
    };
    M.SetValue(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(At(148, 30), White);     // no needle
    EXPECT_EQ(At(145, 45), clFuchsia); // what the handler drew is in the picture
    EXPECT_EQ(At(148, 185), Face);     // the cap is still drawn filled
    EXPECT_EQ(At(22, 20), Grey);       // and so are the lamps
}

// OnMeterRendered draws after the lamps and before the frame.
TEST_F(MeterPaintTest, RenderedHandlerDrawsUnderTheFrame) {
    M.OnMeterRendered = [&](TObject* Sender, TCanvas* Canvas) {
        EXPECT_EQ(Sender, &M);
        Canvas->GetBrush()->SetColor(clFuchsia);
        Canvas->FillRect({0, 0, 40, 40});
    };
    M.Paint();
    EXPECT_EQ(At(22, 20), clFuchsia); // over the low lamp
    EXPECT_EQ(At(0, 20), White);      // under the raised frame's highlight
}

TEST_F(MeterPaintTest, SecondNeedleIsDrawnWhileVisible) {
    M.SetValueSec(0.5);
    M.GetNeedleLayoutSec()->SetColorBody(clAqua);
    EXPECT_EQ(At(148, 30), White);
    M.GetNeedleLayoutSec()->SetVisible(true);
    EXPECT_EQ(At(148, 30), clAqua);
    // Under the main needle where both point the same way.
    M.SetValue(0.5);
    EXPECT_EQ(At(148, 30), 0xC0C0C0);
}

TEST_F(MeterPaintTest, BandsRingOrSector) {
    M.SetThresholdLow(0.25);
    M.SetThresholdHigh(0.75);
    M.SetScaleBkVisible(true);
    // Width 0: only the ring between R and R + 4, outside the scale arc.
    EXPECT_EQ(AtValue(0.1, 101.2), clLime);
    EXPECT_EQ(AtValue(0.5, 101.2), 0x0080FF);
    EXPECT_EQ(AtValue(0.9, 101.2), clRed);
    EXPECT_EQ(AtValue(0.5, 60), White);
    EXPECT_EQ(AtValue(0.5, 104), White);
    // Width 100: the whole sector.
    M.SetScaleBkWidth(100);
    EXPECT_EQ(AtValue(0.5, 60), 0x0080FF);
    EXPECT_EQ(AtValue(0.1, 60), clLime);
    // A band of no width is left out.
    M.SetThresholdLow(0);
    EXPECT_EQ(AtValue(0.1, 60), 0x0080FF);
    M.SetScaleBkVisible(false);
    EXPECT_EQ(AtValue(0.5, 60), White);
}

TEST_F(MeterPaintTest, ScaleArcTicksAndTheirSwitches) {
    M.Paint();
    EXPECT_TRUE(NearValue(0.4, M.GetRadius() - 6, Navy));  // a major tick is 8 pixels long
    EXPECT_TRUE(NearValue(0.45, M.GetRadius() - 2, Navy)); // a minor tick 4
    EXPECT_FALSE(NearValue(0.45, M.GetRadius() - 7, Navy));
    EXPECT_EQ(AtValue(0.33, 100), Navy); // the arc
    M.SetMeterShortTicks(false);
    EXPECT_FALSE(NearValue(0.45, M.GetRadius() - 2, Navy));
    EXPECT_TRUE(NearValue(0.4, M.GetRadius() - 6, Navy));
    M.SetMeterScaleLine(false);
    EXPECT_NE(AtValue(0.33, 100), Navy);
    M.SetScaleVisible(false);
    EXPECT_FALSE(NearValue(0.4, M.GetRadius() - 6, Navy));
}

// The label box a handler is given holds the label; an emptied label leaves the box blank.
TEST_F(MeterPaintTest, LabelHandlerPlacesAndSuppressesLabels) {
    struct Box {
        int X, Y, W, H;
    };
    Box box{};
    std::string drop;
    M.OnBeforeDrawScaleLabel = [&](TObject*, TCanvas* C, std::string& Label, int X, int Y) {
        if (Label == "0.4") box = {X, Y, C->TextWidth(Label), C->TextHeight(Label)};
        if (Label == drop) Label.clear();
    };
    auto inkInBox = [&] {
        int ink = 0;
        for (int y = box.Y; y < box.Y + box.H; ++y)
            for (int x = box.X; x < box.X + box.W; ++x) ink += At(x, y) != White;
        return ink;
    };
    M.Paint();
    ASSERT_GT(box.W, 0);
    EXPECT_GT(inkInBox(), 10);
    // The label is centred inwards of its tick.
    int tx = 0, ty = 0;
    M.ConvertToPixelCoords(0.4, 100, tx, ty);
    EXPECT_GT(box.Y, ty);
    drop = "0.4";
    M.Paint();
    EXPECT_EQ(inkInBox(), 0);
    EXPECT_TRUE(NearValue(0.4, M.GetRadius() - 6, Navy)); // the tick stays
}

TEST_F(MeterPaintTest, CaptionAboveThePivot) {
    M.GetFontCaption()->SetColor(clBlue);
    M.SetCaption("kPa");
    int blue = 0, top = 1000, bottom = -1;
    for (int y = 0; y < 209; ++y)
        for (int x = 0; x < 297; ++x)
            if (At(x, y) == clBlue) {
                ++blue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(blue, 10);
    // Centred a third of the radius (58 pixels) above the pivot at row 191.
    EXPECT_LE(top, 133);
    EXPECT_GE(bottom, 133);
}

TEST_F(MeterPaintTest, AnchorCapsPerLayout) {
    M.SetMeterLayout(mlCirc300);
    EXPECT_EQ(At(M.GetCx(), M.GetCy() + 10), Face); // a full disc around the pivot
    EXPECT_EQ(At(M.GetCx(), M.GetCy() + 30), White);
    M.SetAnchorCovered(false);
    EXPECT_NE(At(M.GetCx(), M.GetCy() + 10), Face);
    M.SetAnchorCovered(true);
    M.SetAnchorSize(40);
    EXPECT_EQ(At(M.GetCx(), M.GetCy() + 30), Face);
    M.SetMeterLayout(mlCirc90);
    EXPECT_EQ(At(M.GetCx() - 30, M.GetCy() + 5), Face); // the block under the half disc
    EXPECT_EQ(At(M.GetCx() - 30, M.GetCy() - 35), White);
}

TEST_F(MeterPaintTest, BackgroundImageModes) {
    // 100 x 100 blue with a red top-left pixel; the meter is 297 x 209.
    TBitmap img(100, 100);
    img.GetCanvas()->GetBrush()->SetColor(clBlue);
    img.GetCanvas()->FillRect({0, 0, 100, 100});
    img.GetCanvas()->SetPixels(0, 0, clRed);
    const std::string path = Save(img, "meter_background.bmp");
    M.SetBackGroundImg(path);
    EXPECT_EQ(M.GetBackGroundImg(), path);
    EXPECT_EQ(At(50, 50), clBlue); // bfSimple: the image at its size,
    EXPECT_EQ(At(150, 50), White); // the rest white
    M.SetBkgndFillMode(bfTile);    // 3 x 3 copies
    for (int x : {100, 200})
        for (int y : {100}) EXPECT_EQ(At(x, y), clRed) << x << "," << y;
    EXPECT_EQ(At(150, 50), clBlue);
    M.SetBkgndFillMode(bfStretch);
    EXPECT_EQ(At(100, 100), clBlue);
    EXPECT_EQ(At(220, 150), clBlue);
    // A missing file clears the name; an unreadable one raises with the name kept.
    M.SetBackGroundImg(path + ".missing");
    EXPECT_EQ(M.GetBackGroundImg(), "");
    EXPECT_EQ(At(150, 50), White);
    const std::string bad = ::testing::TempDir() + "meter_bad.bmp";
    FILE* f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("BM but not really", f);
    std::fclose(f);
    EXPECT_THROW(M.SetBackGroundImg(bad), EInvalidGraphic);
    EXPECT_EQ(M.GetBackGroundImg(), bad);
    std::remove(bad.c_str());
    std::remove(path.c_str());
}

// Pixels of value 0 of the anchor image are transparent, whatever colour the file gives them.
TEST_F(MeterPaintTest, AnchorImageWithTransparentPixels) {
    struct Case {
        const char* Name;
        TPixelFormat Format;
        bool RedPaletteZero;
    };
    const Case cases[] = {
        {"8-bit palette", pf8bit, false},
        {"8-bit palette, entry 0 red", pf8bit, true},
        {"24-bit, black is transparent", pf24bit, false},
    };
    M.SetMeterLayout(mlCirc300);
    M.SetColorBakG(clYellow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // 21 x 21: a 7 x 7 green square in the middle of value-0 pixels.
        TBitmap img(21, 21, c.Format);
        if (c.RedPaletteZero) img.SetPalette({clRed});
        TCanvas* ic = img.GetCanvas();
        ic->GetBrush()->SetColor(c.RedPaletteZero ? clRed : clBlack);
        ic->FillRect({0, 0, 21, 21});
        ic->GetBrush()->SetColor(clLime);
        ic->FillRect({7, 7, 14, 14});
        const std::string path = Save(img, "meter_anchor.bmp");
        M.SetAnchorImage(path);
        EXPECT_EQ(M.GetAnchorImage(), path);
        const int cx = M.GetCx(), cy = M.GetCy();
        EXPECT_EQ(At(cx, cy), clLime);           // the image's own pixels
        EXPECT_EQ(At(cx + 8, cy + 8), clYellow); // transparent: the background shows
        std::remove(path.c_str());
    }
    M.SetAnchorImage("");
    EXPECT_EQ(At(M.GetCx(), M.GetCy() + 8), Face); // back to the drawn cap
}

TEST_F(MeterPaintTest, TooSmallOrHiddenMeterLeavesTheCanvasAlone) {
    M.Paint();
    M.GetCanvas()->SetPixels(148, 100, clRed);
    M.SetVisible(false);
    M.SetColorBakG(clGreen);
    EXPECT_EQ(M.GetCanvas()->GetPixels(148, 100), clRed);
    M.SetVisible(true);
    M.SetBounds(0, 0, 40, 30); // radius 30 - 18 - 16 < 0
    M.GetCanvas()->SetPixels(20, 15, clRed);
    M.SetValue(0.7);
    M.SetCaption("x");
    EXPECT_EQ(M.GetCanvas()->GetPixels(20, 15), clRed);
}

// Absurd settings draw something or nothing, but never crash or hang.
TEST_F(MeterPaintTest, ExtremeSettingsStayBounded) {
    M.GetNeedleLayout()->SetHeadSize(2000000000);
    M.GetNeedleLayout()->SetThickness(-2000000000);
    M.GetNeedleLayout()->SetHeadMidLeng(-2000000000);
    M.GetNeedleLayout()->SetShadowDx(2000000000);
    M.SetAnchorSize(-5);
    M.SetRimSide(-2000000000);
    M.SetRimTop(2000000000);
    M.SetMeterMinValue(-1.7e308);
    M.SetMeterMaxValue(1.7e308);
    M.SetScaleBkVisible(true);
    M.SetValue(3);
    M.SetRimTop(8);
    M.SetRimSide(10);
    M.SetMeterLayout(mlCirc360);
    M.SetMeterNrTicks(21);
    M.Paint();
    SUCCEED();
}

} // namespace
