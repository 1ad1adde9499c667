// Map control speed: one repaint of a 1920 x 1080 TGeoMap over a 2000 x 1500 map (3,000,000
// pixels) after a pan step and after a zoom step, below the cache limit (magnification 0.6: panning
// copies from the cache, a zoom step rebuilds it) and above it (1.25: the visible part is
// stretched), with halftone and colour-on-colour stretching; beside QPainter::drawImage of the same
// source rectangle into a 1920 x 1080 QImage (smooth and fast transformation). Each repaint runs on
// the portable row kernels on one thread ("kernels" 0, the path of processors without AVX2), the AVX2
// kernels on one thread (1) and on the blit threads (2). CPU time is the process's, threads
// included. The halftone zoom step at 0.6 also runs over the map in 15 bits. Then the landmark
// pass: 10^3, 2 x 10^4 and 10^6 landmarks over the map, drawn per paint.
#include <qyx/QYX_geomap.h>
#include <qyx/platform/Random.h>

#include "../platform/gfx/src/RasterKernels.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <memory>

using namespace qyx;

namespace {

constexpr int W = 1920, H = 1080, MapW = 2000, MapH = 1500;

/// Gradients and stripes, so that resampling has real work; the same pixels for both sides.
uint32_t MapPixel(int x, int y) {
    return static_cast<uint32_t>(((x * 255 / (MapW - 1)) << 16) | ((y * 255 / (MapH - 1)) << 8) | ((x ^ y) & 0xFF));
}

const TBitmap& MapBitmap() {
    static TBitmap* b = [] {
        auto* m = new TBitmap(MapW, MapH, pf32bit);
        for (int y = 0; y < MapH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(m->GetScanLine(y));
            for (int x = 0; x < MapW; ++x) row[x] = MapPixel(x, y);
        }
        return m;
    }();
    return *b;
}

/// The same map in 15 bits (the control keeps a map image in the format it is given).
const TBitmap& MapBitmap15() {
    static TBitmap* b = [] {
        auto* m = new TBitmap;
        m->Assign(&MapBitmap());
        m->SetPixelFormat(pf15bit);
        return m;
    }();
    return *b;
}

const QImage& MapImage() {
    static QImage* q = [] {
        auto* m = new QImage(MapW, MapH, QImage::Format_RGB32);
        for (int y = 0; y < MapH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(m->scanLine(y));
            for (int x = 0; x < MapW; ++x) row[x] = MapPixel(x, y);
        }
        return m;
    }();
    return *q;
}

/// A parentless 1920 x 1080 map calibrated linearly over the whole earth.
std::unique_ptr<TGeoMap> MakeMap(double Mag, bool AntiAlias, const TBitmap& Map = MapBitmap()) {
    auto m = std::make_unique<TGeoMap>(nullptr);
    m->SetSuppressPaint(true);
    m->SetBounds(0, 0, W, H);
    m->SetMapBitMap(&Map);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) m->AddCalibPoint(90 - 90.0 * i, -180 + 180.0 * j, MapW * j / 2, MapH * i / 2);
    m->SetAntiAlias(AntiAlias);
    m->SetMagnification(Mag);
    m->SetTopLeft({100, 100});
    m->SetSuppressPaint(false);
    return m;
}

// ---- Map repaints --------------------------------------------------------------------------------------

/// Kernels of one benchmark: 0 portable, 1 vector, both on one thread; 2 vector on the blit threads.
struct TKernels {
    explicit TKernels(int64_t Kind)
        : FVector(gfx::UseVectorKernels(Kind != 0)), FThreads(gfx::SetBlitThreads(Kind == 2 ? 0 : 1)) {}
    ~TKernels() {
        gfx::UseVectorKernels(FVector);
        gfx::SetBlitThreads(FThreads);
    }
    bool FVector;
    int FThreads;
};

void BM_GeoMap_PanStep(benchmark::State& State) {
    const double Mag = State.range(0) / 100.0;
    const TKernels kernels(State.range(2));
    auto m = MakeMap(Mag, State.range(1) != 0);
    int k = 0;
    for (auto _ : State) m->SetTopLeft({100 + (++k & 1) * 3, 100});
    State.SetLabel(Mag < m->GetCacheMagLimit() ? "cached" : "stretched");
}
BENCHMARK(BM_GeoMap_PanStep)
    ->ArgsProduct({{60, 125}, {0, 1}, {2, 1, 0}})
    ->ArgNames({"mag%", "halftone", "kernels"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_GeoMap_ZoomStep(benchmark::State& State) {
    const double Mag = State.range(0) / 100.0;
    const TKernels kernels(State.range(2));
    auto m = MakeMap(Mag, State.range(1) != 0);
    int k = 0;
    for (auto _ : State) m->SetMagnification(Mag * ((++k & 1) ? 1.02 : 1.0));
    State.SetLabel(Mag < m->GetCacheMagLimit() ? "cache rebuilt" : "stretched");
}
BENCHMARK(BM_GeoMap_ZoomStep)
    ->ArgsProduct({{60, 125}, {0, 1}, {2, 1, 0}})
    ->ArgNames({"mag%", "halftone", "kernels"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

/// The halftone zoom step below the cache limit over the map in 15 bits.
void BM_GeoMap_ZoomStep15(benchmark::State& State) {
    const TKernels kernels(State.range(0));
    auto m = MakeMap(0.6, true, MapBitmap15());
    int k = 0;
    for (auto _ : State) m->SetMagnification(0.6 * ((++k & 1) ? 1.02 : 1.0));
}
BENCHMARK(BM_GeoMap_ZoomStep15)
    ->ArgsProduct({{2, 1, 0}})
    ->ArgNames({"kernels"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

/// Qt's draw of the source rectangle a repaint at that magnification shows.
void BM_Qt_DrawImage(benchmark::State& State) {
    const double Mag = State.range(0) / 100.0;
    QImage dest(W, H, QImage::Format_RGB32);
    const QRectF src(100, 100, W / Mag, H / Mag);
    const QImage& map = MapImage();
    for (auto _ : State) {
        QPainter p(&dest);
        p.setRenderHint(QPainter::SmoothPixmapTransform, State.range(1) != 0);
        p.fillRect(0, 0, W, H, Qt::lightGray);
        p.drawImage(QRectF(0, 0, W, H), map, src);
        p.end();
        benchmark::DoNotOptimize(dest.bits());
    }
    State.SetLabel(State.range(1) ? "smooth" : "fast");
}
BENCHMARK(BM_Qt_DrawImage)
    ->ArgsProduct({{60, 125}, {0, 1}})
    ->ArgNames({"mag%", "smooth"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// ---- Landmarks -----------------------------------------------------------------------------------------

void BM_GeoMap_Landmarks(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    auto m = MakeMap(0.6, true);
    m->SetSuppressPaint(true);
    RandSeed = 1;
    for (int i = 0; i < N; ++i)
        m->AddLandMark(Random() * 170 - 85, Random() * 350 - 175, 0, TLandMarkElement(i % 8), 0, "", 0, 0, 0xFF,
                       0xFFFFFF, 3, false, 45, 8);
    m->SetSuppressPaint(false);
    int drawn = 0;
    m->OnDrawLandmark = [&](TObject*, bool&, TCanvas*, TPoint, const TLandMark&) { ++drawn; };
    int k = 0;
    for (auto _ : State) m->SetTopLeft({100 + (++k & 1) * 3, 100});
    State.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GeoMap_Landmarks)->Arg(0)->Arg(1000)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
