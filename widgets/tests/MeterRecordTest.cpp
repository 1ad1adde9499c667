// A meter's painting recorded as canvas commands: the replay gives the meter's exact picture, and
// the labels are kept as text.
#include <gtest/gtest.h>

#include <qyx/QYX_Meter.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/ControlPicture.h>

#include <algorithm>
#include <cctype>

using namespace qyx;

TEST(MeterRecord, ReplayedPaintIsThePictureAndLabelsStayText) {
    TMeter m(nullptr);
    m.SetCaption("Volts");
    m.SetThresholdHigh(0.7);
    m.SetValue(0.85);
    TBitmap picture;
    TCanvasRecorder rec;
    PaintControlTo(&m, &picture);

    const TCanvasRecording& r = rec.GetRecording();
    const int layer = r.FindLayer(picture.GetSurface());
    ASSERT_GE(layer, 0);
    const auto replayed = r.Replay();
    EXPECT_EQ(replayed[static_cast<size_t>(layer)]->SaveToMemory(), picture.SaveToMemory());

    const auto hasText = [&](const std::string& T) {
        return std::any_of(r.Commands.begin(), r.Commands.end(), [&](const TCanvasCommand& c) {
            return (c.Kind == TCanvasCommandKind::TextOut || c.Kind == TCanvasCommandKind::TextRect) &&
                   c.Text == T;
        });
    };
    EXPECT_TRUE(hasText("Volts"));
    // The scale's labels: numbers drawn as text.
    const auto labels = std::count_if(r.Commands.begin(), r.Commands.end(), [](const TCanvasCommand& c) {
        return c.Kind == TCanvasCommandKind::TextOut && !c.Text.empty() &&
               std::all_of(c.Text.begin(), c.Text.end(), [](char ch) {
                   return std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-';
               });
    });
    EXPECT_GE(labels, 3);
}
