// Helpers for pixel tests: pictures of bitmap regions as text, pixel counts, fresh bitmaps.
#pragma once

#include <qyx/platform/Bitmap.h>
#include <qyx/platform/CanvasRecording.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace qyx::test {

using TLegend = std::initializer_list<std::pair<TColor, char>>;

/// The recorder of the running test: started by the first NewBitmap of a test and ended when the
/// test ends (see CanvasReplayTest.cpp), so that every picture a test takes is also checked against
/// a replay of the test's recorded drawing.
inline std::unique_ptr<TCanvasRecorder>& TestRecorder() {
    static std::unique_ptr<TCanvasRecorder> recorder;
    return recorder;
}

/// Changes of the bitmaps made by NewBitmap: all of them (OnChange) and those by drawing (the
/// canvas's OnChange). Bitmaps resized or converted after drawing are not replays of their drawing.
struct TChangeCounts {
    int Bitmap = 0;
    int Drawing = 0;
};

inline std::map<const TBitmap*, std::shared_ptr<TChangeCounts>>& ChangeCounts() {
    static std::map<const TBitmap*, std::shared_ptr<TChangeCounts>> counts;
    return counts;
}

/// Checks that replaying the recording of the running test reproduces every pixel of B.
inline void ExpectReplayMatches(TBitmap& B) {
    if (!TestRecorder()) return;
    if (const auto it = ChangeCounts().find(&B);
        it != ChangeCounts().end() && it->second->Bitmap != it->second->Drawing)
        return;
    const TCanvasRecording& rec = TestRecorder()->GetRecording();
    const int layer = rec.FindLayer(B.GetSurface());
    if (layer < 0) return;
    const auto replayed = rec.Replay();
    TBitmap& r = *replayed[static_cast<size_t>(layer)];
    ASSERT_EQ(r.GetWidth(), B.GetWidth());
    ASSERT_EQ(r.GetHeight(), B.GetHeight());
    for (int y = 0; y < B.GetHeight(); ++y)
        for (int x = 0; x < B.GetWidth(); ++x)
            if (r.GetCanvas()->GetPixels(x, y) != B.GetCanvas()->GetPixels(x, y)) {
                ADD_FAILURE() << "replayed drawing differs at (" << x << ", " << y << "): " << std::hex
                              << r.GetCanvas()->GetPixels(x, y) << " instead of "
                              << B.GetCanvas()->GetPixels(x, y);
                return;
            }
}

/// The pixels of [X0, X1) x [Y0, Y1) as text, one character per pixel from the legend ('?' for other
/// colours), rows ended by '\n'. The default legend: white '.', black '#', red 'r', blue 'b'.
inline std::string Picture(TBitmap& B, int X0, int Y0, int X1, int Y1,
                           TLegend Legend = {{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}}) {
    ExpectReplayMatches(B);
    std::string s;
    for (int y = Y0; y < Y1; ++y) {
        for (int x = X0; x < X1; ++x) {
            const TColor c = B.GetCanvas()->GetPixels(x, y);
            char ch = '?';
            for (const auto& [color, mark] : Legend)
                if (color == c) {
                    ch = mark;
                    break;
                }
            s += ch;
        }
        s += '\n';
    }
    return s;
}

inline std::string Picture(TBitmap& B) {
    return Picture(B, 0, 0, B.GetWidth(), B.GetHeight());
}

/// Number of pixels of colour C.
inline int CountPixels(TBitmap& B, TColor C) {
    ExpectReplayMatches(B);
    int n = 0;
    for (int y = 0; y < B.GetHeight(); ++y)
        for (int x = 0; x < B.GetWidth(); ++x) n += B.GetCanvas()->GetPixels(x, y) == C;
    return n;
}

/// A white bitmap with the new canvas's tools (black pen, white solid brush). Its drawing is
/// recorded from now on.
inline std::unique_ptr<TBitmap> NewBitmap(int W, int H, TPixelFormat F = pf32bit) {
    auto b = std::make_unique<TBitmap>(W, H, F);
    if (!TestRecorder()) TestRecorder() = std::make_unique<TCanvasRecorder>();
    TestRecorder()->ForgetSurface(b->GetSurface());
    auto counts = std::make_shared<TChangeCounts>();
    b->OnChange = [counts](TObject*) { ++counts->Bitmap; };
    b->GetCanvas()->OnChange = [counts](TObject*) { ++counts->Drawing; };
    ChangeCounts()[b.get()] = counts;
    return b;
}

} // namespace qyx::test
