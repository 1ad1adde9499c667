// qyxwidgets tile: the thumbnail strip, with pictures computed on request.
#include "Gallery.h"
#include "Sheet.h"

#include <cmath>
#include <map>
#include <memory>

#include <qyx/QYX_Thumbnails.h>
#include <qyx/QYX_qyxcolors.h>
#include <qyx/platform/Bitmap.h>

namespace qyxgallery {

using namespace qyx;

namespace {

// Views into the Mandelbrot set: centre and width of each picture.
struct TView {
    // X and Y are the centre in the complex plane and W is the width of the picture in plane
    // units; the height follows from the picture's own aspect, because Render uses one scale for
    // both axes.
    double X, Y, W;
};
const TView Views[] = {
    {-0.75, 0.0, 3.0},           {-0.7453, 0.1127, 0.01},  {-1.25066, 0.02012, 0.0002},
    {-0.16, 1.0405, 0.03},       {0.285, 0.01, 0.02},      {-1.768, 0.0018, 0.004},
    {-0.7435, 0.1314, 0.003},    {-0.1011, 0.9563, 0.01},  {-1.4011, 0.0, 0.0008},
    {0.3602, 0.6413, 0.006},     {-0.748, 0.0, 0.2},       {-0.235, 0.827, 0.015},
    {-0.5557, 0.6353, 0.01},     {0.4245, 0.2075, 0.0025}, {-1.9408, 0.0, 0.002},
    {-0.77568, 0.13646, 0.0005}, {-0.0452, 0.9868, 0.004}, {-1.1533, 0.2745, 0.012},
    {0.2549, 0.0005, 0.0009},    {-0.8115, 0.1784, 0.004},
};
// The strip's request Ids are used as Views[Id - 1], so they are taken to run from 1 to NViews.
constexpr int NViews = sizeof(Views) / sizeof(Views[0]);

// A 4:3 picture of one view, coloured by escape time along a hue ramp.
std::unique_ptr<TBitmap> Render(const TView& V, int W, int H) {
    auto b = std::make_unique<TBitmap>(W, H);
    for (int py = 0; py < H; ++py) {
        uint8_t* row = b->GetScanLine(py);
        for (int px = 0; px < W; ++px) {
            // Each pixel spans V.W / W in both directions, so pixels stay square. For the first
            // view at 160 wide, a pixel is 3.0 / 160 = 0.01875, and px = 0 gives cx = -0.75 - 1.5
            // = -2.25.
            const double cx = V.X + (px - W / 2.0) * V.W / W, cy = V.Y + (py - H / 2.0) * V.W / W;
            double zx = 0, zy = 0;
            int n = 0;
            // The escape test is on |z|² < 16 (radius 4), with a cap of 400 iterations; points
            // that reach the cap count as inside and stay black.
            while (n < 400 && zx * zx + zy * zy < 16) {
                const double t = zx * zx - zy * zy + cx;
                zy = 2 * zx * zy + cy;
                zx = t;
                ++n;
            }
            int r = 0, g = 0, bl = 0;
            if (n < 400) {
                // The fractional escape count blends the bands. Hue starts at 200 and turns 9
                // degrees per iteration, wrapped by fmod; intensity rises from 0.25 by 1/40 per
                // iteration until it caps at 1. For example, smooth 10 gives hue 290 and intensity
                // 0.5.
                const double smooth = n + 1 - std::log2(std::log2(zx * zx + zy * zy) / 2);
                HSItoRGB(std::fmod(200 + smooth * 9, 360.0), 0.75, std::min(1.0, 0.25 + smooth / 40), r, g,
                         bl);
            }
            // Each pixel takes 4 bytes stored as blue, green, red; the fourth byte is not written.
            row[4 * px] = static_cast<uint8_t>(bl);
            row[4 * px + 1] = static_cast<uint8_t>(g);
            row[4 * px + 2] = static_cast<uint8_t>(r);
        }
    }
    return b;
}

// The strip with its picture cache: each view is computed once, when first asked for.
class TFractalStrip : public TThumbnails {
public:
    TFractalStrip() : TThumbnails(nullptr) {
        SetBounds(0, 0, 440, 420);
        SetSlideSize(124);
        SetMax(NViews);
        SetSlideSelectMode(ssmMultiple);
        SetAntiAlias(true);
        // FCache[Id] inserts an empty entry on the first request, so each view is rendered once;
        // later requests only Assign from the cache. Ids 3, 10 and 17 get Mark 33.
        OnImageRequest = [this](TObject*, int Id, TImageRequestProcessing& How, int& Mark, TBitmap* Buf) {
            auto& pic = FCache[Id];
            // 160 by 120 keeps the 4:3 shape.
            if (!pic) pic = Render(Views[Id - 1], 160, 120);
            How = irpShowSlide;
            Buf->Assign(pic.get());
            if (Id % 7 == 3) Mark = 33; // a triangle on the favourites
        };
    }

private:
    // The cache owns the rendered bitmaps, keyed by request Id, for the strip's lifetime.
    std::map<int, std::unique_ptr<TBitmap>> FCache;
};

const TRegistration thumbnails{
    {"qyxwidgets", "widgets_thumbnails",
     "TThumbnails: 20 views into the Mandelbrot set, computed when the strip asks for them; three "
     "columns scrolled by a third of a row, two slides selected (navy) and a triangle mark on the "
     "favourites",
     [] {
         return static_cast<TControl*>(new TTitledSheet<TFractalStrip>(
             new TFractalStrip(), "TThumbnails: 20 views into the Mandelbrot set, computed on request",
             "slides 5 and 9 selected (navy); the triangle marks slide 10 as a favourite"));
     },
     [](TControl* C, TTestDriver& D) {
         auto* s = static_cast<TTitledSheet<TFractalStrip>*>(C)->Inner;
         s->Repaint();
         s->SetFirstThumbIx(5.0); // the row of slides 4 to 6, a third scrolled away
         int x, y;
         // An offset of 70 lands inside a 124-pixel slide. A plain click selects 5, Ctrl+click
         // adds 9 under the multiple-select mode, and the last move leaves the pointer over 7.
         s->CalcSlidePos(5, x, y);
         D.Click(s, x + 70, y + 70);
         s->CalcSlidePos(9, x, y);
         D.Click(s, x + 70, y + 70, mbLeft, TShiftState{ssCtrl});
         s->CalcSlidePos(7, x, y);
         D.MouseMove(s, x + 70, y + 70);
     },
     "hover to focus a slide; click, Ctrl+click and Shift+click to select"}};

} // namespace

} // namespace qyxgallery
