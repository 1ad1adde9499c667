// Numeric table editor speed on a table of 20 columns: one full repaint of a 1920 x 1080 page at 10^3
// and 10^5 rows (scrolled to the middle), and "Extract from Clipboard" of a tab-separated text of about
// 10 MB into 10^5 rows beside the bare parse of the same text with std::from_chars (the baseline:
// the numbers read and summed, nothing stored).
#include <qyx/QYX_ntabed.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/TestDriver.h>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

using namespace qyx;

namespace {

constexpr int Cols = 20;

/// A value of the table: varied signs, magnitudes and digits.
double Value(int C, int R) {
    return ((static_cast<int64_t>(R) * 7919 + C * 104729) % 2000003 - 1000000) / 977.0;
}

struct TEditor {
    TTestDriver Driver;
    std::unique_ptr<TNTabEd> Ed = std::make_unique<TNTabEd>(nullptr);
    explicit TEditor(int Rows) {
        Ed->SetBounds(0, 0, 1920, 1080);
        Ed->Redimension(Cols, Rows);
        TMatrix* m = Ed->GetDataTable()->GetMatrix();
        for (int c = 1; c <= Cols; ++c)
            for (int r = 1; r <= Rows; ++r) m->SetVal(c, r, Value(c, r));
    }
};

void BM_NTabEdPage(benchmark::State& State) {
    const int rows = static_cast<int>(State.range(0));
    TEditor e(rows);
    e.Ed->SetTopRow(rows / 2);
    for (auto _ : State) {
        e.Ed->Invalidate();
        e.Ed->Update();
    }
    State.counters["cells"] = (e.Ed->GetVisibleColCount() + 2) * (e.Ed->GetVisibleRowCount() + 2);
}
BENCHMARK(BM_NTabEdPage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// 10^5 rows of 20 tab-separated values with CR LF line ends (about 10 MB).
const std::string& ClipText() {
    static const std::string text = [] {
        std::string t;
        t.reserve(11'000'000);
        char buf[32];
        for (int r = 1; r <= 100000; ++r) {
            for (int c = 1; c <= Cols; ++c) {
                std::snprintf(buf, sizeof buf, "%.6f", Value(c, r));
                t += buf;
                t += c < Cols ? '\t' : '\r';
            }
            t += '\n';
        }
        return t;
    }();
    return text;
}

void BM_NTabEdExtract(benchmark::State& State) {
    TEditor e(100000);
    Clipboard()->SetAsText(ClipText());
    for (auto _ : State) {
        e.Ed->SetSelection({2, 1, 2, 1});
        e.Ed->ExtractFromClipboard();
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(ClipText().size()));
}
BENCHMARK(BM_NTabEdExtract)->Unit(benchmark::kMillisecond);

void BM_FromCharsParse(benchmark::State& State) {
    const std::string& t = ClipText();
    for (auto _ : State) {
        double sum = 0;
        const char* p = t.data();
        const char* end = p + t.size();
        while (p < end) {
            double v = 0;
            const auto r = std::from_chars(p, end, v);
            if (r.ec == std::errc()) {
                sum += v;
                p = r.ptr;
            } else {
                ++p; // a separator
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(t.size()));
}
BENCHMARK(BM_FromCharsParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
