// qyxwidgets tiles: analog meters - a boiler pressure gauge, a thermometer scale, a tachometer and
// a voltmeter with a set-point needle.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_Meter.h>
#include <qyx/QYX_stringl.h>

#include <string>
#include <vector>

namespace qyxgallery {

using namespace qyx;

namespace {

/// Four meters with a caption each. Clicking a scale moves that meter's needle to the value under
/// the pointer; moving over a scale shows the value there below the meter.
class TMeterSheet : public TSheet {
public:
    TMeterSheet() : TSheet(660, 540) {
        // Boiler pressure, 0 ... 16 bar: too low below 2, alarm from 12; the value is in the alarm
        // band, so the right lamp is lit.
        TMeter* p = Add(12, 36, 310, 230, "boiler pressure: alarm band from 12 bar, lamp lit");
        p->SetMeterLayout(mlCirc300);
        Range(p, 0, 16, 2, 12);
        p->SetMeterNrTicks(5);
        p->SetMeterDecPlaces(0);
        p->SetCaption("bar");
        Band(p, RGB(120, 200, 255), RGB(150, 220, 120), RGB(230, 40, 40), 9);
        Needle(p, RGB(200, 20, 20), 4);
        p->SetValue(13.2);

        // Room thermometer, -20 ... 50 degrees: frost in blue, comfortable in green, hot in orange.
        TMeter* t = Add(336, 36, 310, 230, "thermometer scale with frost and heat bands");
        t->SetMeterLayout(mlCirc120);
        Range(t, -20, 50, 0, 35);
        t->SetMeterNrTicks(7);
        t->SetMeterDecPlaces(0);
        t->SetCaption("\xB0"
                      "C");
        t->SetColorBakG(RGB(255, 253, 240));
        t->SetColorCover(RGB(90, 100, 120));
        t->SetFrameStyle(fsEmbossed);
        Band(t, RGB(90, 150, 255), RGB(140, 215, 140), RGB(255, 160, 60), 12);
        Needle(t, RGB(40, 40, 40), 2);
        t->SetValue(22.5);

        // Tachometer, 0 ... 8 thousand revolutions per minute on a half circle, red from 6.5.
        TMeter* r = Add(12, 290, 310, 200, "tachometer on a half circle, red line from 6500 rpm");
        r->SetMeterLayout(mlCirc180);
        Range(r, 0, 8, 0, 6.5);
        r->SetMeterNrTicks(8);
        r->SetMeterDecPlaces(0);
        r->SetCaption("rpm x 1000");
        r->SetColorBakG(RGB(30, 30, 36));
        r->SetColorScale(RGB(240, 240, 240));
        r->GetFont()->SetColor(RGB(240, 240, 240));
        r->GetFontCaption()->SetColor(RGB(200, 200, 200));
        r->SetColorCover(RGB(60, 60, 70));
        r->SetLimWatchLowOn(false);
        Band(r, RGB(30, 30, 36), RGB(30, 30, 36), RGB(220, 30, 30), 6);
        Needle(r, RGB(255, 140, 0), 3);
        r->SetValue(3.4);

        // Voltmeter with a second needle as the set point; the main needle is just below it.
        TMeter* v = Add(336, 290, 310, 230, "voltmeter, 270 degrees, set point on a second needle");
        v->SetMeterLayout(mlCirc270);
        Range(v, 180, 260, 207, 253);
        v->SetMeterNrTicks(8);
        v->SetMeterDecPlaces(0);
        v->SetCaption("V");
        Band(v, RGB(230, 60, 40), RGB(60, 190, 90), RGB(230, 60, 40), 4);
        TNeedleLayout* sec = v->GetNeedleLayoutSec();
        sec->SetColorBody(RGB(40, 90, 220));
        sec->SetColorOutline(RGB(40, 90, 220));
        sec->SetPercentNeedleLength(90);
        sec->SetHeadSize(10);
        sec->SetHeadMidLeng(10);
        sec->SetVisible(true);
        Needle(v, RGB(40, 40, 40), 3);
        v->SetValueSec(230);
        v->SetValue(226.5);
    }

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TMeter: analog meters with bands, lamps and needles (click a scale to set the value)",
             10, clNavy, true);
        for (size_t i = 0; i < FMeters.size(); ++i) {
            const TMeter* m = FMeters[i];
            const int y = m->GetTop() + m->GetHeight() + 4;
            Text(C, m->GetLeft(), y, FCaptions[i], 8, clDkGray);
            if (!FReadings[i].empty()) Text(C, m->GetLeft() + m->GetWidth() - 76, y, FReadings[i], 8, clTeal);
        }
    }

private:
    TMeter* Add(int X, int Y, int W, int H, const std::string& Caption) {
        auto* m = new TMeter(this);
        m->SetParent(this);
        m->SetBounds(X, Y, W, H);
        m->GetFontCaption()->SetSize(12);
        const size_t i = FMeters.size();
        m->OnMouseDown = [m](TObject*, TMouseButton, TShiftState, int X, int Y) {
            double v = 0;
            if (m->ConvertPixelToValue(X, Y, v)) m->SetValue(v);
        };
        m->OnMouseMoveInMeter = [this, i](TObject*, bool Within, TShiftState, double Value) {
            FReadings[i] = Within ? "pointer at " + strff(Value, 1, 1) : "";
            Invalidate();
        };
        FMeters.push_back(m);
        FCaptions.push_back(Caption);
        FReadings.emplace_back();
        return m;
    }
    static void Range(TMeter* M, double Min, double Max, double Low, double High) {
        M->SetMeterMaxValue(Max);
        M->SetMeterMinValue(Min);
        M->SetMeterMaxValue(Max);
        M->SetThresholdHigh(High);
        M->SetThresholdLow(Low);
    }
    static void Band(TMeter* M, TColor Low, TColor Norm, TColor High, double Width) {
        M->SetColorSclBkLow(Low);
        M->SetColorSclBkNorm(Norm);
        M->SetColorSclBkHigh(High);
        M->SetScaleBkWidth(Width);
        M->SetScaleBkVisible(true);
    }
    static void Needle(TMeter* M, TColor Body, int Thickness) {
        TNeedleLayout* n = M->GetNeedleLayout();
        n->SetColorBody(Body);
        n->SetThickness(Thickness);
        n->SetHeadSize(16);
        n->SetHeadMidLeng(14);
        n->SetShadowDx(-3);
        n->SetShadowDy(-3);
        n->SetShadowColor(RGB(170, 170, 170));
    }
    std::vector<TMeter*> FMeters;
    std::vector<std::string> FCaptions;
    std::vector<std::string> FReadings;
};

const TRegistration meters{
    {"qyxwidgets", "widgets_meters",
     "TMeter: a boiler pressure gauge in its alarm band with the high lamp lit, a thermometer scale "
     "with frost and heat bands, a dark tachometer on a half circle and a voltmeter whose second "
     "needle marks the set point",
     [] { return static_cast<TControl*>(new TMeterSheet()); },
     [](TControl* C, TTestDriver& D) {
         // Hover over the thermometer's scale: the value under the pointer shows below it.
         D.MouseMove(C, 336 + 155, 36 + 60);
     },
     "click a scale to move the needle, move over it to read the value"}};

} // namespace

} // namespace qyxgallery
