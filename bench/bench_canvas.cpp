// Canvas speed: FillRect, LineTo, Polygon, TextOut and StretchDraw (nearest and halftone, 4000 x 3000
// to 1920 x 1080), each beside a plain scalar loop doing the same pixel work on a raw buffer and
// beside Qt's raster QPainter on a QImage (RGB32, no antialiasing), the renderer a Qt program already
// has. The polygon baseline fills with an active-edge table; the halftone stretch has a box filter
// (every output pixel the mean of its block of source pixels) beside it.
// items_per_second counts pixels written (operations for LineTo, Polygon and TextOut). CPU time is
// the process's, so that the work of Qt's helper threads (it scales large pictures in several) counts.
#include <qyx/platform/Bitmap.h>

#include "../platform/gfx/src/RasterKernels.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace qyx;

namespace {

constexpr int W = 1920, H = 1080;

/// A source picture with structure (gradients and stripes), so that resampling has real work.
TBitmap& BigImage() {
    // Built on the first call and never freed, so every stretch benchmark and BigQImage read the
    // same pixels; since the lambda runs outside the timing loops, its cost is never timed.
    static TBitmap* img = [] {
        auto* b = new TBitmap(4000, 3000, pf32bit);
        for (int y = 0; y < 3000; ++y) {
            // Each row is read as 32-bit pixels, 4000 to a row, so the bitmap has to be pf32bit as
            // created above.
            uint32_t* row = reinterpret_cast<uint32_t*>(b->GetScanLine(y));
            // Red rises with x (0 at column 0, 255 at column 3999), green with y, and blue is the
            // low byte of x xor y, which gives the stripes; e.g. x = 3999, y = 0 gives red 255,
            // green 0, blue 159.
            for (int x = 0; x < 4000; ++x)
                row[x] = static_cast<uint32_t>(((x * 255 / 3999) << 16) | ((y * 255 / 2999) << 8) |
                                               ((x ^ y) & 0xFF));
        }
        return b;
    }();
    return *img;
}

// A linear congruential generator with wrap-around modulo 2^32, so a given seed yields the same
// points each time; the canvas, scalar and QPainter line benchmarks all use seed 7 and draw the
// same polyline.
std::vector<TPoint> RandomPoints(int N, int Seed) {
    std::vector<TPoint> p;
    uint32_t s = static_cast<uint32_t>(Seed);
    for (int i = 0; i < N; ++i) {
        s = s * 1664525u + 1013904223u;
        // The low 8 bits are shifted off because they repeat with short periods; what is left, at
        // most 2^24 - 1, is reduced to a column 0 .. W - 1, and a second draw gives the row.
        const int x = static_cast<int>((s >> 8) % W);
        s = s * 1664525u + 1013904223u;
        p.push_back({x, static_cast<int>((s >> 8) % H)});
    }
    return p;
}

// ---- FillRect ----------------------------------------------------------------------------------------

void BM_FillRect(benchmark::State& State) {
    TBitmap b(W, H);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(clNavy);
    // Each iteration fills the whole bitmap again, and ClobberMemory keeps the compiler from
    // treating the repeated writes as dead.
    for (auto _ : State) {
        c->FillRect(Rect(0, 0, W, H));
        benchmark::ClobberMemory();
    }
    // Pixels written: W * H = 2,073,600 per iteration.
    State.SetItemsProcessed(State.iterations() * W * H);
}
BENCHMARK(BM_FillRect)->MeasureProcessCPUTime();

void BM_FillRect_ScalarBaseline(benchmark::State& State) {
    std::vector<uint32_t> buf(static_cast<size_t>(W) * H);
    for (auto _ : State) {
        for (int y = 0; y < H; ++y) {
            uint32_t* row = buf.data() + static_cast<size_t>(y) * W;
            // Blue 0x80 with no red or green, the same colour the QPainter fill uses.
            for (int x = 0; x < W; ++x) row[x] = 0x000080;
        }
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * W * H);
}
BENCHMARK(BM_FillRect_ScalarBaseline)->MeasureProcessCPUTime();

// ---- LineTo ------------------------------------------------------------------------------------------

void BM_LineTo(benchmark::State& State) {
    TBitmap b(W, H);
    TCanvas* c = b.GetCanvas();
    // 1001 points give 1000 segments, the count reported below.
    const std::vector<TPoint> pts = RandomPoints(1001, 7);
    for (auto _ : State) {
        // The pen is moved back to the first point on each pass, so every iteration draws the
        // identical polyline.
        c->MoveTo(pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i) c->LineTo(pts[i].x, pts[i].y);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_LineTo)->MeasureProcessCPUTime();

void BM_LineTo_ScalarBaseline(benchmark::State& State) {
    // Textbook Bresenham on a raw buffer, end point left out.
    std::vector<uint32_t> buf(static_cast<size_t>(W) * H);
    const std::vector<TPoint> pts = RandomPoints(1001, 7);
    for (auto _ : State) {
        for (size_t i = 1; i < pts.size(); ++i) {
            int x0 = pts[i - 1].x, y0 = pts[i - 1].y;
            const int x1 = pts[i].x, y1 = pts[i].y;
            const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0),
                      sy = y0 < y1 ? 1 : -1;
            int err = dx + dy;
            // The end point of a segment is the start of the next one and is plotted there, so
            // only the last point of the polyline is never written; a zero-length segment writes
            // nothing.
            while (x0 != x1 || y0 != y1) {
                buf[static_cast<size_t>(y0) * W + x0] = 0;
                const int e2 = 2 * err;
                // Both steps can fire on one pass, giving a diagonal move. Segment (0,0) to (3,1):
                // err starts at 2; the first pass steps x only (err 1), the second steps x and y
                // (err 3), the third steps x and reaches the end, so (0,0), (1,0) and (2,1) are
                // plotted.
                if (e2 >= dy) err += dy, x0 += sx;
                if (e2 <= dx) err += dx, y0 += sy;
            }
        }
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_LineTo_ScalarBaseline)->MeasureProcessCPUTime();

// ---- Polygon -----------------------------------------------------------------------------------------

std::vector<TPoint> Star() {
    std::vector<TPoint> p;
    for (int i = 0; i < 20; ++i) {
        // Even i lie on radius 480 and odd i on 200, 18 degrees apart around (960, 540), giving a
        // ten-pointed star whose vertices stay inside 1920 x 1080 (x from 480 to 1440).
        const double a = i * 3.14159265358979 / 10, r = i % 2 ? 200 : 480;
        p.push_back({960 + static_cast<int>(std::lround(r * std::cos(a))),
                     540 + static_cast<int>(std::lround(r * std::sin(a)))});
    }
    return p;
}

void BM_Polygon(benchmark::State& State) {
    TBitmap b(W, H);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(clRed);
    const std::vector<TPoint> star = Star();
    for (auto _ : State) {
        c->Polygon(star);
        benchmark::ClobberMemory();
    }
    // One polygon per iteration, whatever its pixel count.
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_Polygon)->MeasureProcessCPUTime();

void BM_Polygon_ScalarBaseline(benchmark::State& State) {
    // Even-odd scanline fill with an active-edge table: edges sorted by their top row once, each
    // carrying its crossing as 16.16 fixed point stepped by its slope; the active edges are kept in
    // crossing order by insertion (they cross rarely), so each row costs its active edges only.
    std::vector<uint32_t> buf(static_cast<size_t>(W) * H);
    const std::vector<TPoint> star = Star();
    struct TEdge {
        int Top, Bottom; // rows Top .. Bottom - 1
        int64_t X, Step; // crossing at the row's centre, 16.16
    };
    std::vector<TEdge> edges;
    for (size_t i = 0; i < star.size(); ++i) {
        TPoint a = star[i], b = star[(i + 1) % star.size()];
        // A horizontal edge crosses no row centre, and its slope would divide by zero.
        if (a.y == b.y) continue;
        // Ordering each edge top to bottom makes Top < Bottom and lets the slope be stepped
        // downwards row by row.
        if (a.y > b.y) std::swap(a, b);
        // Horizontal change per row in 16.16. Edge (100,0) to (200,100): step = (100 << 16) / 100
        // = 65536, one pixel per row.
        const int64_t step = (static_cast<int64_t>(b.x - a.x) << 16) / (b.y - a.y);
        // Half a step is added so X is the crossing at the centre of row Top; in the example X
        // starts at 100.5 (6586368).
        edges.push_back({a.y, b.y, (static_cast<int64_t>(a.x) << 16) + step / 2, step});
    }
    // With the edges ordered by Top, one cursor (next) can move each edge into the active list
    // when the scan reaches it.
    std::sort(edges.begin(), edges.end(), [](const TEdge& x, const TEdge& y) { return x.Top < y.Top; });
    std::vector<TEdge> active;
    for (auto _ : State) {
        // The active list holds copies, so stepping their X never changes edges, and each pass
        // starts from the same crossings.
        active.clear();
        size_t next = 0;
        // Scanning starts at the first edge's top, clamped to row 0, and ends at row H or at the
        // break below.
        for (int y = std::max(0, edges.front().Top); y < H; ++y) {
            while (next < edges.size() && edges[next].Top <= y) active.push_back(edges[next++]);
            // Bottom is exclusive, so an edge leaves on the row it ends at; erase_if keeps the
            // survivors in order.
            std::erase_if(active, [y](const TEdge& e) { return e.Bottom <= y; });
            if (active.empty() && next == edges.size()) break;
            // Insertion sort: the list is still in order from the previous row unless edges
            // crossed, so this is close to linear.
            for (size_t k = 1; k < active.size(); ++k)
                for (size_t j = k; j > 0 && active[j - 1].X > active[j].X; --j) std::swap(active[j - 1], active[j]);
            uint32_t* row = buf.data() + static_cast<size_t>(y) * W;
            // Even-odd rule: the 1st and 2nd crossings bound a span, then the 3rd and 4th; an
            // unpaired last crossing fills nothing.
            for (size_t k = 0; k + 1 < active.size(); k += 2) {
                // Adding 0xFFFF before the shift rounds up, so the span covers columns from
                // ceil(left) to ceil(right) - 1, clamped to 0 .. W; crossings 100.5 and 200.5 fill
                // columns 101 to 200.
                const int x0 = std::max(0, static_cast<int>((active[k].X + 0xFFFF) >> 16));
                const int x1 = std::min(W, static_cast<int>((active[k + 1].X + 0xFFFF) >> 16));
                for (int x = x0; x < x1; ++x) row[x] = 0xFF0000;
            }
            // Stepping after the fill moves each crossing to the next row's centre.
            for (TEdge& e : active) e.X += e.Step;
        }
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_Polygon_ScalarBaseline)->MeasureProcessCPUTime();

// ---- TextOut -----------------------------------------------------------------------------------------

const char* const Sentence = "The quick brown fox jumps over the lazy dog 0123456789";

void BM_TextOut(benchmark::State& State) {
    // 100 rows are enough for one line of 10-point text placed at (10, 10).
    TBitmap b(W, 100);
    TCanvas* c = b.GetCanvas();
    c->GetFont()->SetSize(10);
    for (auto _ : State) {
        c->TextOut(10, 10, Sentence);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_TextOut)->MeasureProcessCPUTime();

void BM_TextOut_ScalarBaseline(benchmark::State& State) {
    // Painting a ready-made ink mask of the same text cell: the pixel work without glyph lookup.
    TBitmap b(W, 100);
    TCanvas* c = b.GetCanvas();
    c->GetFont()->SetSize(10);
    // The cell is measured on the same canvas and font, so the mask has the size of the drawn
    // text.
    const int w = c->TextWidth(Sentence), h = c->TextHeight(Sentence);
    c->TextOut(0, 0, Sentence);
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[static_cast<size_t>(y) * w + x] = c->GetPixels(x, y) == clBlack ? 2 : 1;
    std::vector<uint32_t> buf(static_cast<size_t>(W) * 100);
    for (auto _ : State) {
        for (int y = 0; y < h; ++y) {
            // Offset by 10 rows and 10 columns, where BM_TextOut draws; the cell plus that offset
            // has to fit in W x 100.
            uint32_t* row = buf.data() + static_cast<size_t>(y + 10) * W + 10;
            const uint8_t* m = mask.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) row[x] = m[x] == 2 ? 0 : 0xFFFFFF;
        }
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_TextOut_ScalarBaseline)->MeasureProcessCPUTime();

// ---- StretchDraw -------------------------------------------------------------------------------------

void Stretch(benchmark::State& State, TStretchMode Mode) {
    // The shared source is built outside the timing loop, so its construction on first use is not
    // timed.
    TBitmap& src = BigImage();
    TBitmap dst(W, H);
    dst.GetCanvas()->SetStretchMode(Mode);
    for (auto _ : State) {
        // One scale for the whole run: 4000 / 1920 = 2.08 across and 3000 / 1080 = 2.78 down.
        dst.GetCanvas()->StretchDraw(Rect(0, 0, W, H), &src);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * W * H);
    // A second rate in source pixels, 12,000,000 per iteration, about 5.8 times the pixels
    // written.
    State.counters["src_pixels_per_second"] = benchmark::Counter(
        static_cast<double>(State.iterations()) * 4000 * 3000, benchmark::Counter::kIsRate);
}

void BM_StretchDraw_Nearest(benchmark::State& State) {
    Stretch(State, smColorOnColor);
}
BENCHMARK(BM_StretchDraw_Nearest)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StretchDraw_Halftone(benchmark::State& State) {
    Stretch(State, smHalftone);
}
BENCHMARK(BM_StretchDraw_Halftone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same on the portable row kernels and one thread: the path of processors without AVX2.
void BM_StretchDraw_Halftone_Portable(benchmark::State& State) {
    // The result of each setter is kept and passed back after the run, so the benchmarks that
    // follow get the kernel choice and thread count that held before.
    const bool vector = gfx::UseVectorKernels(false);
    const int threads = gfx::SetBlitThreads(1);
    Stretch(State, smHalftone);
    gfx::UseVectorKernels(vector);
    gfx::SetBlitThreads(threads);
}
BENCHMARK(BM_StretchDraw_Halftone_Portable)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StretchDraw_ScalarBaseline(benchmark::State& State) {
    // Plain nearest-neighbour copy loop with precomputed row and column maps.
    TBitmap& src = BigImage();
    std::vector<uint32_t> dst(static_cast<size_t>(W) * H);
    std::vector<int> xmap(W), ymap(H);
    // Each output pixel samples the source at its centre, (x + 0.5) * 4000 / 1920: column 0 reads
    // 1, column 1919 reads 3998.
    for (int x = 0; x < W; ++x) xmap[x] = static_cast<int>((2LL * x + 1) * 4000 / (2 * W));
    // Likewise down: row 0 reads 1, row 1079 reads 2998.
    for (int y = 0; y < H; ++y) ymap[y] = static_cast<int>((2LL * y + 1) * 3000 / (2 * H));
    for (auto _ : State) {
        for (int y = 0; y < H; ++y) {
            const uint32_t* s = reinterpret_cast<const uint32_t*>(src.GetScanLine(ymap[y]));
            uint32_t* d = dst.data() + static_cast<size_t>(y) * W;
            for (int x = 0; x < W; ++x) d[x] = s[xmap[x]];
        }
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * W * H);
}
BENCHMARK(BM_StretchDraw_ScalarBaseline)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StretchDraw_BoxFilterBaseline(benchmark::State& State) {
    // Box filter: output pixel (x, y) is the mean of source columns XS[x] .. XS[x + 1] - 1 and rows
    // YS[y] .. YS[y + 1] - 1; the rows of a block are first added up per source column, then the
    // columns of each block.
    TBitmap& src = BigImage();
    constexpr int SW = 4000, SH = 3000;
    std::vector<uint32_t> dst(static_cast<size_t>(W) * H);
    std::vector<int> xs(W + 1), ys(H + 1);
    // Block edges with xs[0] = 0 and xs[W] = 4000; since 4000 / 1920 is about 2.08, each block is
    // 2 or 3 columns wide (xs[1] = 2).
    for (int x = 0; x <= W; ++x) xs[x] = static_cast<int>(static_cast<int64_t>(x) * SW / W);
    // Blocks of 2 or 3 rows: ys[1] = 2, ys[2] = 5.
    for (int y = 0; y <= H; ++y) ys[y] = static_cast<int>(static_cast<int64_t>(y) * SH / H);
    // Blue, green and red sums for each source column of the current row block, three entries per
    // column.
    std::vector<uint32_t> acc(static_cast<size_t>(SW) * 3);
    for (auto _ : State) {
        for (int y = 0; y < H; ++y) {
            // Cleared for every output row, because it holds only that row's block.
            std::fill(acc.begin(), acc.end(), 0);
            for (int sy = ys[y]; sy < ys[y + 1]; ++sy) {
                const uint32_t* s = reinterpret_cast<const uint32_t*>(src.GetScanLine(sy));
                for (int x = 0; x < SW; ++x) {
                    // The channels are taken in the layout BigImage writes: blue in the low byte,
                    // then green, then red.
                    acc[3 * x] += s[x] & 0xFF;
                    acc[3 * x + 1] += (s[x] >> 8) & 0xFF;
                    acc[3 * x + 2] += (s[x] >> 16) & 0xFF;
                }
            }
            const uint32_t rows = static_cast<uint32_t>(ys[y + 1] - ys[y]);
            uint32_t* d = dst.data() + static_cast<size_t>(y) * W;
            for (int x = 0; x < W; ++x) {
                uint32_t b = 0, g = 0, r = 0;
                for (int sx = xs[x]; sx < xs[x + 1]; ++sx) b += acc[3 * sx], g += acc[3 * sx + 1], r += acc[3 * sx + 2];
                // Each block is at least 2 x 2 and at most 3 x 3, so n runs from 4 to 9 and is
                // never zero.
                const uint32_t n = rows * static_cast<uint32_t>(xs[x + 1] - xs[x]);
                // Integer division truncates the means, and the top byte is left at zero.
                d[x] = (r / n) << 16 | (g / n) << 8 | b / n;
            }
        }
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * W * H);
}
BENCHMARK(BM_StretchDraw_BoxFilterBaseline)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---- Qt's raster QPainter on a QImage -----------------------------------------------------------------

QGuiApplication& QtApp() {
    static QGuiApplication* app = [] {
        // The offscreen platform has to be set before QGuiApplication is constructed, so that no
        // display is needed.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static because QGuiApplication keeps argc and argv and they must outlive it.
        static int argc = 1;
        static char name[] = "bench_canvas";
        static char* argv[] = {name, nullptr};
        // Never deleted: the application lives until the process exits.
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

void BM_FillRect_QPainter(benchmark::State& State) {
    QImage img(W, H, QImage::Format_RGB32);
    // The painter is begun once, outside the timing loop, so only the fill is timed.
    QPainter p(&img);
    for (auto _ : State) {
        p.fillRect(QRect(0, 0, W, H), QColor(0, 0, 0x80));
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * W * H);
}
BENCHMARK(BM_FillRect_QPainter)->MeasureProcessCPUTime();

void BM_LineTo_QPainter(benchmark::State& State) {
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 0)); // cosmetic one-pixel pen
    const std::vector<TPoint> pts = RandomPoints(1001, 7);
    std::vector<QPoint> q;
    for (const TPoint& t : pts) q.emplace_back(t.x, t.y);
    for (auto _ : State) {
        // 1001 points give 1000 segments, the same work as the LineTo rows.
        p.drawPolyline(q.data(), static_cast<int>(q.size()));
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_LineTo_QPainter)->MeasureProcessCPUTime();

void BM_Polygon_QPainter(benchmark::State& State) {
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    // The star is also outlined with a cosmetic pen as well as filled.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::red);
    QPolygon poly;
    for (const TPoint& t : Star()) poly << QPoint(t.x, t.y);
    for (auto _ : State) {
        // OddEvenFill is the even-odd rule of the scalar fill.
        p.drawPolygon(poly, Qt::OddEvenFill);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_Polygon_QPainter)->MeasureProcessCPUTime();

void BM_TextOut_QPainter(benchmark::State& State) {
    // QFont and text drawing need a QGuiApplication, so one is created before the font is made.
    QtApp();
    QImage img(W, 100, QImage::Format_RGB32);
    // White ground under black glyphs, the two colours of the mask baseline.
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f("Liberation Sans");
    f.setPointSize(10);
    // No antialiasing, so glyph pixels are fully inked or not.
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(Qt::black);
    const QString text = QString::fromLatin1(Sentence);
    // drawText takes the baseline, so adding the ascent puts the top of the text near row 10,
    // where the other TextOut benchmarks draw.
    const int ascent = p.fontMetrics().ascent();
    for (auto _ : State) {
        p.drawText(10, 10 + ascent, text);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_TextOut_QPainter)->MeasureProcessCPUTime();

const QImage& BigQImage() {
    // Built once by copying the shared bitmap row by row, 16000 bytes per row, since each image is
    // addressed through its own scanlines.
    static const QImage img = [] {
        TBitmap& b = BigImage();
        QImage q(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < 3000; ++y) std::memcpy(q.scanLine(y), b.GetScanLine(y), 4000 * 4);
        return q;
    }();
    return img;
}

// Smooth: QPainter's filtered drawImage (SmoothPixmapTransform); off: nearest neighbour.
void StretchQPainter(benchmark::State& State, bool Smooth) {
    const QImage& src = BigQImage();
    QImage dst(W, H, QImage::Format_RGB32);
    QPainter p(&dst);
    // Set once; with it off drawImage samples nearest neighbour.
    p.setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
    for (auto _ : State) {
        p.drawImage(QRect(0, 0, W, H), src);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * W * H);
}
void BM_StretchDraw_Nearest_QPainter(benchmark::State& State) {
    StretchQPainter(State, false);
}
BENCHMARK(BM_StretchDraw_Nearest_QPainter)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
void BM_StretchDraw_Smooth_QPainter(benchmark::State& State) {
    StretchQPainter(State, true);
}
BENCHMARK(BM_StretchDraw_Smooth_QPainter)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// QImage::scaled with Qt::SmoothTransformation: Qt's area-averaging downscale, the closest to halftone.
void BM_StretchDraw_SmoothScaled_QImage(benchmark::State& State) {
    const QImage& src = BigQImage();
    // scaled returns a new image each time, so allocating the 1920 x 1080 result is timed too;
    // IgnoreAspectRatio lets the 4:3 source fill the 16:9 size.
    for (auto _ : State) benchmark::DoNotOptimize(src.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    State.SetItemsProcessed(State.iterations() * W * H);
}
BENCHMARK(BM_StretchDraw_SmoothScaled_QImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

// Supplies main, which runs every registered benchmark in turn.
BENCHMARK_MAIN();
