// qyxwidgets tiles: progress bars of a long computation in several colour mappings and tank levels,
// stepped gradients as backgrounds and colour scales, and numeric labels showing measured values
// with their units.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_NumLab.h>
#include <qyx/QYX_ProgBar.h>
#include <qyx/QYX_gradfl.h>
#include <qyx/QYX_qyxcolors.h>
#include <qyx/platform/DateTime.h>

#include <string>
#include <utility>
#include <vector>

namespace qyxgallery {

using namespace qyx;

namespace {

/// A sheet whose controls each carry a caption drawn below them.
class TCaptionSheet : public TSheet {
public:
    TCaptionSheet(int W, int H, std::string Title) : TSheet(W, H), FTitle(std::move(Title)) {}

protected:
    // Parents and positions the control and records its caption, then returns the pointer with its
    // own type so callers can keep configuring it. Draw reads the bounds at paint time, so a later
    // SetBounds moves the caption too.
    template <class T> T* Place(T* Control, int X, int Y, int W, int H, const std::string& Caption) {
        Control->SetParent(this);
        Control->SetBounds(X, Y, W, H);
        FPlaced.push_back({Control, Caption});
        return Control;
    }
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, FTitle, 10, clNavy, true);
        // Each caption starts at the control's left edge, 3 pixels below its bottom.
        for (const auto& p : FPlaced)
            Text(C, p.Control->GetLeft(), p.Control->GetTop() + p.Control->GetHeight() + 3, p.Caption, 8,
                 clDkGray);
    }

private:
    // Pairs a placed control with the caption that Draw writes below it.
    struct TPlaced {
        TControl* Control;
        std::string Caption;
    };
    std::string FTitle;
    std::vector<TPlaced> FPlaced;
};

// A colour table through three colours: Low at 0, Mid at the middle, High at the end.
void ThreeColourTable(TProgBar* B, TColor Low, TColor Mid, TColor High) {
    // Entry i gets the fraction i / (BarColorCount − 1), which is 0 at the first entry and 1 at
    // the last. The double keeps integer division from rounding every fraction but the last to 0.
    // Paint shows the new table at once.
    for (int i = 0; i < TProgBar::BarColorCount; ++i)
        B->SetBarColorElem(i, Interpolate3Colors(Low, Mid, High, i / double(TProgBar::BarColorCount - 1)));
    B->Paint();
}

/// Progress of a Monte Carlo run at 6 200 of 10 000 samples in each colour mapping, and four
/// vertical bars as tank levels. A click on a bar sets it to the position clicked.
class TProgBarSheet : public TCaptionSheet {
public:
    TProgBarSheet()
        : TCaptionSheet(680, 440, "TProgBar: a Monte Carlo run at 6200 of 10000 samples, and tank levels") {
        TProgBar* plain = Bar(12, 36, "plain bar, the value rewritten as a sample count");
        plain->SetColorMin(RGB(40, 110, 200));
        // Replaces the bar's own text: the value 62 set by Bar gives 62 × 100 = 6200, hence "6200
        // of 10000 samples"; int() truncates any fraction.
        plain->OnShowValue = [](TObject* Sender, std::string& Text) {
            Text =
                std::to_string(int(static_cast<TProgBar*>(Sender)->GetValue() * 100)) + " of 10000 samples";
        };
        plain->SetTextPosX(200);
        plain->Paint();

        TProgBar* stretch = Bar(12, 100, "cgmStretch: the whole blue-to-red table squeezed onto the bar");
        stretch->SetShowColorGradient(true);
        stretch->SetColorMapMode(cgmStretch);

        TProgBar* cover = Bar(12, 164, "cgmCover: a thermal table spans the scale, the bar shows its part");
        cover->SetShowColorGradient(true);
        cover->SetColorMapMode(cgmCover);
        // A thermal table: dark violet at the low end, through red, to pale yellow at the high
        // end.
        ThreeColourTable(cover, RGB(20, 0, 60), RGB(230, 40, 20), RGB(255, 240, 120));
        cover->GetFont()->SetColor(clWhite);

        TProgBar* move = Bar(12, 228, "cgmMove: the table's end travels with the tip, grid every 20 pixels");
        move->SetShowColorGradient(true);
        move->SetColorMapMode(cgmMove);
        move->SetColorMin(RGB(230, 245, 230));
        move->SetColorMax(RGB(0, 120, 40));
        move->SetGridDist(20);
        move->SetColorGrid(RGB(255, 255, 255));

        TProgBar* framed = Bar(12, 292, "embossed and engraved frames, wide margins, two decimals");
        framed->SetMarginLeft(8);
        framed->SetMarginRight(8);
        framed->SetMarginTop(6);
        framed->SetMarginBottom(6);
        framed->SetFrameStyleOuter(fsEmbossed);
        framed->SetFrameStyleInner(fsEngraved);
        framed->SetColorMargin(RGB(210, 200, 180));
        framed->SetColorBackGnd(RGB(250, 245, 230));
        framed->SetColorMin(RGB(180, 120, 40));
        framed->SetTextDecPlaces(2);
        framed->SetValue(61.875);

        TProgBar* over = Bar(12, 356, "above the maximum: the bar stays full, the text tells");
        over->SetShowColorGradient(true);
        over->SetValue(112.5);
        over->SetTextDecPlaces(1);

        // Tank levels: upward bars with rotated text.
        const struct {
            double Level;
            TDirection Dir;
            TColor Low, High;
            TColorMapping Mode;
            const char* Caption;
        } tanks[] = {
            {72, dirUpward, RGB(0, 60, 160), RGB(120, 220, 255), cgmCover, "water"},
            {35, dirUpward, RGB(120, 60, 0), RGB(255, 200, 60), cgmCover, "oil"},
            {90, dirDownward, RGB(60, 60, 60), RGB(200, 200, 200), cgmCover, "hopper"},
            {54, dirUpward, RGB(150, 0, 0), RGB(255, 150, 150), cgmMove, "acid"},
        };
        // Tank bars are 44 pixels wide at x 470, 522, 574 and 626, which leaves 8-pixel gaps; the
        // last ends at 670, inside the 680-pixel sheet. They bypass Bar, so they have no click
        // handler and keep their levels.
        int x = 470;
        for (const auto& t : tanks) {
            auto* b = Place(new TProgBar(this), x, 36, 44, 340, t.Caption);
            b->SetDirection(t.Dir);
            b->SetShowColorGradient(true);
            b->SetColorMapMode(t.Mode);
            b->SetColorMin(t.Low);
            b->SetColorMax(t.High);
            // On a 340-pixel bar, a grid every 34 pixels marks ten equal steps.
            b->SetGridDist(34);
            b->SetColorGrid(RGB(255, 255, 255));
            b->SetValue(t.Level);
            b->SetTextAngle(90);
            b->SetTextPosX(22);
            // The text anchor (22, 170) is the middle of the 44 × 340 bar.
            b->SetTextPosY(170);
            b->GetFont()->SetStyle({fsBold});
            // Appends a percent sign to the text the bar has already formatted from its value.
            b->OnShowValue = [](TObject*, std::string& Text) { Text += " %"; };
            b->Paint();
            x += 52;
        }
    }

private:
    // Shared setup of the six horizontal bars: 400 × 34 pixels, text anchored at the centre (200,
    // 17), and a value of 62 until a caller overrides it.
    TProgBar* Bar(int X, int Y, const std::string& Caption) {
        auto* b = Place(new TProgBar(this), X, Y, 400, 34, Caption);
        b->GetFont()->SetName("Arial");
        b->GetFont()->SetSize(10);
        b->SetTextPosX(200);
        b->SetTextPosY(17);
        b->SetValue(62);
        b->OnMouseDown = [b](TObject*, TMouseButton, TShiftState, int X, int) {
            // Maps the click across the inner width between the margins onto 0..100. Example, the
            // framed bar with margins 8 and 8: inner = 400 − 16 = 384, so a click at X = 200 sets
            // 100 × 192 / 384 = 50. The inner > 0 check avoids dividing by zero when the margins
            // fill the bar.
            const int inner = b->GetWidth() - b->GetMarginLeft() - b->GetMarginRight();
            if (inner > 0) b->SetValue(100.0 * (X - b->GetMarginLeft()) / inner);
        };
        return b;
    }
};

const TRegistration progressBars{
    {"qyxwidgets", "widgets_progbars",
     "TProgBar: a Monte Carlo run at 62 % as a plain bar with a sample count, with the colour table "
     "stretched, covering the scale (thermal colours) and moving with the tip over a grid, framed "
     "with two decimals, held full above its maximum; four tank levels, one filling downward, with "
     "rotated text",
     [] { return static_cast<TControl*>(new TProgBarSheet()); }, nullptr,
     "click a horizontal bar to set its value"}};

/// Gradients in each band layout, a flipped one, a fine one and a gridded colour scale. A click on
/// a gradient flips its colours.
class TGradientSheet : public TCaptionSheet {
public:
    TGradientSheet()
        : TCaptionSheet(660, 420, "TGradFill: stepped gradients as backgrounds and colour scales") {
        // Tiles are 150 × 150 pixels in two rows at y 36 and 226, with columns 160 pixels apart at
        // x 12, 172, 332 and 492. This first tile keeps every setting that Fill leaves untouched.
        Fill(12, 36, "default: maroon to yellow");
        TGradFill* v = Fill(172, 36, "gtVert, 24 bands");
        v->SetFillType(gtVert);
        v->SetNrColors(24);
        v->SetColorFirst(clNavy);
        v->SetColorLast(clAqua);
        TGradFill* mh = Fill(332, 36, "gtMidBandHoriz, 15 bands");
        mh->SetFillType(gtMidBandHoriz);
        mh->SetNrColors(15);
        mh->SetColorFirst(RGB(20, 40, 90));
        mh->SetColorLast(clWhite);
        TGradFill* mv = Fill(492, 36, "gtMidBandVert, raised");
        mv->SetFillType(gtMidBandVert);
        mv->SetNrColors(31);
        mv->SetColorFirst(RGB(90, 0, 40));
        mv->SetColorLast(RGB(255, 210, 120));
        mv->SetFrameStyle(fsRaised);
        TGradFill* flipped = Fill(12, 226, "the default, flipped");
        // Starts flipped; since Fill's click handler toggles the flag, one click brings back the
        // default colours.
        flipped->SetColorFlipped(true);
        TGradFill* fine = Fill(172, 226, "255 bands: nearly smooth");
        fine->SetFillType(gtVert);
        fine->SetNrColors(255);
        fine->SetColorFirst(RGB(0, 0, 0));
        fine->SetColorLast(RGB(255, 140, 0));
        TGradFill* scale = Fill(332, 226, "scale with a gmBoth grid");
        scale->SetNrColors(8);
        scale->SetColorFirst(RGB(255, 255, 200));
        scale->SetColorLast(RGB(0, 90, 40));
        scale->SetGridMode(gmBoth);
        scale->SetGridColor(RGB(60, 60, 60));
        scale->SetFrameStyle(fsSimple);
        TGradFill* sunset = Fill(492, 226, "gmHoriz grid, lowered");
        sunset->SetNrColors(12);
        sunset->SetColorFirst(RGB(40, 30, 110));
        sunset->SetColorLast(RGB(255, 120, 40));
        sunset->SetGridMode(gmHoriz);
        sunset->SetGridColor(RGB(255, 230, 180));
        sunset->SetFrameStyle(fsLowered);
    }

private:
    TGradFill* Fill(int X, int Y, const std::string& Caption) {
        auto* g = Place(new TGradFill(this), X, Y, 150, 150, Caption);
        // Toggles the current flag rather than setting it, so repeated clicks alternate.
        g->OnClick = [g](TObject*) { g->SetColorFlipped(!g->GetColorFlipped()); };
        return g;
    }
};

const TRegistration gradients{
    {"qyxwidgets", "widgets_gradients",
     "TGradFill: the default maroon-to-yellow bands, vertical navy-to-aqua bands, mid-band gradients "
     "across and down, the default flipped, 255 fine bands, a gridded colour scale and a sunset with "
     "horizontal grid lines",
     [] { return static_cast<TControl*>(new TGradientSheet()); }, nullptr,
     "click a gradient to flip its colours"}};

/// Measured values with their names and units in every kind of display, an overflowing count and a
/// transparent label over a gradient.
class TNumLabSheet : public TCaptionSheet {
public:
    TNumLabSheet() : TCaptionSheet(680, 470, "TNumLab: measured values with names and units") {
        // Each Lab call makes a 230 × 28 label; the left column runs down in steps of 60 pixels
        // from y 36.
        Lab(12, 36, "T", 293.15, "K", "temperature, dtFixP with 2 decimals");
        TNumLab* p = Lab(12, 96, "p", 101325, "Pa", "pressure, dtExp with 4 digits");
        p->SetDisplayType(dtExp);
        p->SetPrecision(4);
        TNumLab* u = Lab(12, 156, "U", 0.512, "mV", "forced plus sign and decimal comma");
        u->SetPrecision(3);
        u->SetForcePlusSign(true);
        u->SetComma(true);
        TNumLab* ph = Lab(12, 216, "pH", 7.4, "", "left-aligned, raised frame, system colours");
        ph->SetAlignment(taLeftJustify);
        ph->SetFrameStyle(fsRaised);
        ph->SetColorScheme(csSystem);
        // 0x3F2A reaches SetValue as the double 16170.
        TNumLab* reg = Lab(12, 276, "status", 0x3F2A, "hex", "register as dtHex with 4 digits");
        reg->SetDisplayType(dtHex);
        reg->SetPrecision(4);
        // 11 is binary 1011, four digits, so a width of eight leaves four to spare.
        TNumLab* flags = Lab(12, 336, "flags", 11, "bin", "dtBin with 8 digits");
        flags->SetDisplayType(dtBin);
        flags->SetPrecision(8);
        // A nine-digit count in a box narrowed from the usual 110 pixels to 60.
        TNumLab* n = Lab(12, 396, "counts", 123456789, "1/s", "too wide for its box: overflow");
        n->SetDisplayType(dtInt);
        n->SetLabelWidth(60);

        TNumLab* date = Lab(350, 36, "sampled", EncodeDate(2024, 3, 5), "", "dtDateTime, mmm-dd, yyyy");
        date->SetDisplayType(dtDateTime);
        // 48.8583 degrees is 48 degrees 51.498 minutes, that is 51 minutes and 29.88 seconds.
        TNumLab* lat = Lab(350, 96, "lat", 48.8583, "N", "dtDegMinSec, one decimal");
        lat->SetDisplayType(dtDegMinSec);
        lat->SetPrecision(1);
        TNumLab* lon = Lab(350, 156, "lon", 2.2945, "E", "dtDegMin, two decimals");
        // 2.2945 degrees is 2 degrees 17.67 minutes.
        lon->SetDisplayType(dtDegMin);
        TNumLab* state = Lab(350, 216, "detector", 0, "", "dtState: no replacement when too wide");
        state->SetDisplayType(dtState);
        state->SetStateText("no signal");
        state->SetColorLabText(clMaroon);
        TNumLab* big = Lab(350, 276, "flow", 12.75, "l/min", "larger bold font, engraved, right-aligned");
        big->GetFont()->SetSize(13);
        big->GetFont()->SetStyle({fsBold});
        // Grows the label from 28 to 34 pixels high after Lab placed it; because Draw reads the
        // bounds, its caption moves down to 276 + 34 + 3 = 313.
        big->SetBounds(big->GetLeft(), big->GetTop(), 230, 34);
        big->SetLabelWidth(100);
        big->SetFrameStyle(fsEngraved);
        big->SetAlignment(taRightJustify);
        big->SetColorLabBakG(RGB(255, 250, 225));
        big->SetColorLabText(RGB(0, 80, 40));

        // A transparent label over a gradient: only the box hides the bands.
        auto* g = Place(new TGradFill(this), 350, 340, 300, 70, "transparent label over a gradient");
        g->SetFillType(gtVert);
        g->SetColorFirst(RGB(200, 230, 255));
        g->SetColorLast(RGB(255, 220, 200));
        // Created without Place, so it gets no caption of its own, and styled with Style rather
        // than Lab, so it gets no 110-pixel label width.
        auto* t = new TNumLab(this);
        t->SetParent(this);
        t->SetBounds(370, 361, 260, 28);
        Style(t, "depth", 1523.4, "m");
        t->SetPrecision(1);
        t->SetLeftSpace(60);
        t->SetTransparent(true);
    }

private:
    // Common font, texts, value and colours, used both by Lab and by the transparent label.
    static void Style(TNumLab* L, const std::string& Left, double Value, const std::string& Right) {
        L->GetFont()->SetName("Arial");
        L->GetFont()->SetSize(10);
        L->SetLeftText(Left);
        L->SetRightText(Right);
        L->SetValue(Value);
        L->SetColorLabBakG(clWhite);
        L->SetColorOutBakG(RGB(250, 250, 247));
    }
    TNumLab* Lab(int X, int Y, const std::string& Left, double Value, const std::string& Right,
                 const std::string& Caption) {
        // Every labelled value shares this size, a 60-pixel left space and a 110-pixel label
        // width.
        auto* l = Place(new TNumLab(this), X, Y, 230, 28, Caption);
        Style(l, Left, Value, Right);
        l->SetLeftSpace(60);
        l->SetLabelWidth(110);
        return l;
    }
};

const TRegistration numericLabels{
    {"qyxwidgets", "widgets_numlabels",
     "TNumLab: temperature in kelvin, pressure in exponent form, a voltage with plus sign and decimal "
     "comma, a pH value, a status register in hexadecimal and flags in binary, a count too wide for "
     "its box, a sampling date, latitude and longitude in degrees, minutes and seconds, a detector "
     "state, a flow in a large bold font and a transparent depth label over a gradient",
     [] { return static_cast<TControl*>(new TNumLabSheet()); }, nullptr, ""}};

} // namespace

} // namespace qyxgallery
