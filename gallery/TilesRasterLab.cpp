// qyxwidgets tiles: the dot-matrix label.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_RasterLab.h>

namespace qyxgallery {

using namespace qyx;

namespace {

/// Four dot-matrix labels: a departure board line, a clock, an amber reading with the dot raster
/// everywhere, and a small red ticker that scrolls under its timer.
class TRasterSheet : public TSheet {
public:
    // Add makes each label 52 high with its text. The four labels then differ in dot size,
    // colours, frame, raster mode, centring and scrolling.
    TRasterSheet() : TSheet(640, 330) {
        Board = Add(12, 34, 616, "Track 4  18:42  Geneva");
        Board->SetDotSize(2);
        Board->SetColorDotOn(RGB(255, 190, 0));
        Board->SetAutoHeight(true);

        TRasterLab* clock = Add(12, 120, 300, "12:30:05");
        clock->SetDotSize(4);
        clock->SetColorDotOn(RGB(80, 255, 255));
        // The clock and the ticker get their own unlit-dot colour; the board and the reading keep
        // the default.
        clock->SetColorDotOff(RGB(0, 40, 48));
        clock->SetAutoHeight(true);
        clock->SetAutoCenter(true);

        TRasterLab* reading = Add(328, 120, 300, "p = 1013.2 hPa");
        reading->SetDotSize(2);
        // rdbmRaster matches the caption drawn for this label: the unlit-dot raster everywhere.
        reading->SetCharBlockMode(rdbmRaster);
        reading->SetFrameStyle(fsEngraved);
        reading->SetAutoHeight(true);
        reading->SetAutoCenter(true);

        Ticker = Add(12, 230, 616, "Measurement running: sample 17 of 40, 42.5 % done ... ");
        Ticker->SetColorDotOn(RGB(255, 60, 40));
        Ticker->SetColorDotOff(RGB(60, 10, 10));
        Ticker->SetDotSize(2);
        Ticker->SetAutoHeight(true);
        // The ticker moves 3 pixels every 40 ms. Over the 1200 ms the script advances, that is
        // 1200 / 40 = 30 steps, or 90 pixels to the left.
        Ticker->SetScrollIncrement(3);
        Ticker->SetScrollInterval(40);
        Ticker->SetScrollMode(rdsmLeft);
    }
    // Both start null because Draw can run while the constructor is still adding labels. Draw
    // checks them before reading their positions.
    TRasterLab* Board = nullptr;
    TRasterLab* Ticker = nullptr;

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TRasterLab: texts as dot matrices (the bottom line scrolls)", 10, clNavy, true);
        if (Board != nullptr) // painting can start while the labels are being made
            Text(C, 12, Board->GetTop() + Board->GetHeight() + 4, "a departure board: amber dots of 2 pixels",
                 8, clGray, false);
        // Fixed captions at y 100 sit above the clock and the reading, which start at y 120.
        Text(C, 12, 100, "built-in 7 x 12 font, dots of 4 pixels", 8, clGray, false);
        Text(C, 328, 100, "dots of 2 pixels, raster everywhere", 8, clGray, false);
        if (Ticker != nullptr)
            Text(C, 12, Ticker->GetTop() + Ticker->GetHeight() + 4,
                 "a ticker scrolling to the left, 3 pixels every 40 ms (here after 1.2 s)", 8, clGray, false);
    }

private:
    // Creates a label as a child of the sheet, W wide and 52 high, with its text. Callers set
    // everything else.
    TRasterLab* Add(int X, int Y, int W, const std::string& Text) {
        auto* l = new TRasterLab(this);
        l->SetParent(this);
        l->SetBounds(X, Y, W, 52);
        l->SetText(Text);
        return l;
    }
};

// The script only advances the clock, so the picture shows the ticker after 1.2 s of its timer.
const TRegistration rasterLabels{
    {"qyxwidgets", "widgets_rasterlab",
     "TRasterLab: a departure board in amber 2-pixel dots, a centred clock in cyan 4-pixel dots, a pressure "
     "reading with the unlit-dot raster everywhere and an engraved frame, and a red ticker that "
     "scrolls to the left (shown after 1.2 s of scrolling)",
     [] { return static_cast<TControl*>(new TRasterSheet()); },
     [](TControl*, TTestDriver& D) { D.AdvanceTime(1200); }, "watch the ticker scroll"}};

} // namespace

} // namespace qyxgallery
