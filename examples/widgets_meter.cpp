// An analog meter: a boiler pressure gauge from 0 to 16 bar with a green, an orange and a red band.
//
// - Create the meter, size it and set its properties; every setter redraws the meter at once.
// - Value moves the needle. Each change fires one of OnUnderFlow, OnNormalRange or OnOverFlow, and
//   the lamps in the top corners light when the value reaches a threshold.
// - ConvertPixelToValue tells which value lies under a pixel (OnMouseMoveInMeter does it for the
//   mouse pointer).
//
// The program runs headless, prints the events and writes widgets_meter.png with SaveControlPicture.
#include <qyx/QYX_Meter.h>
#include <qyx/platform/ControlPicture.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main() {
    using namespace qyx;
    TMeter meter(nullptr);
    meter.SetBounds(0, 0, 320, 240);
    meter.SetMeterLayout(mlCirc300);
    meter.SetMeterMaxValue(16);
    meter.SetMeterMinValue(0);
    meter.SetMeterNrTicks(5); // 16 / 5 rounds down to a major tick every 2 bar
    meter.SetMeterDecPlaces(0);
    meter.SetThresholdLow(2);
    meter.SetThresholdHigh(12);
    meter.SetScaleBkVisible(true);
    meter.SetScaleBkWidth(8);
    meter.SetCaption("bar");
    meter.GetFontCaption()->SetSize(12);
    meter.GetNeedleLayout()->SetColorBody(clRed);
    meter.GetNeedleLayout()->SetThickness(4);
    meter.GetNeedleLayout()->SetShadowDx(-3);
    meter.GetNeedleLayout()->SetShadowDy(-3);

    meter.OnUnderFlow = [](TObject*) { std::printf("  below the normal range\n"); };
    meter.OnNormalRange = [](TObject*) { std::printf("  normal\n"); };
    meter.OnOverFlow = [](TObject*) { std::printf("  too high: the right lamp is lit\n"); };
    for (double bar : {1.5, 6.0, 13.2}) {
        std::printf("pressure %.1f bar\n", bar);
        meter.SetValue(bar);
    }

    // The value under the top of the scale, straight above the pivot.
    double value = 0;
    if (meter.ConvertPixelToValue(meter.GetCx(), meter.GetCy() - 50, value))
        std::printf("straight up the scale reads %.1f bar\n", value);

    const std::string path = (std::filesystem::current_path() / "widgets_meter.png").string();
    SaveControlPicture(&meter, path);
    std::printf("%s\n", path.c_str());
    return 0;
}
