// Grid speed: one full repaint of a 1920 x 1080 page with text in every cell (through OnDrawCell) at
// 10^3, 10^5 and 10^6 rows scrolled to the top, the middle and the end, beside Qt's QTableView over a
// QAbstractTableModel with the same sizes and texts rendered into a QImage (QWidget::render); scrolling
// by one row and by one page at 10^6 rows; CellRect and MouseToCell at 10^6 rows of varying heights.
#include <qyx/platform/Grids.h>
#include <qyx/platform/TestDriver.h>

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qyx;

namespace {

constexpr int W = 1920, H = 1080, Cols = 40;

QApplication& QtApp() {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_grid";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

/// The text of a cell, the same for both grids and of the same length at every row count, so that
/// pages differ only in where they are: seven digits (or a header word and seven digits).
std::string CellText(int C, int R) {
    char buf[24];
    const int v = static_cast<int>((int64_t{R} * 7919 + C * 104729) % 10000000);
    std::snprintf(buf, sizeof buf, C == 0 ? "%07d" : R == 0 ? "Col %03d" : "%07d", C == 0 ? R : R == 0 ? C : v);
    return buf;
}

/// Where a page is scrolled: 0 top, 1 middle, 2 end.
int TopRowFor(int Rows, int Where) {
    return Where == 0 ? 1 : Where == 1 ? Rows / 2 : Rows;
}

struct TOurGrid {
    TTestDriver Driver;
    std::unique_ptr<TDrawGrid> Grid;
    explicit TOurGrid(int Rows) : Grid(std::make_unique<TDrawGrid>(nullptr)) {
        Grid->SetBounds(0, 0, W, H);
        Grid->SetColCount(Cols);
        Grid->SetRowCount(Rows);
        Grid->OnDrawCell = [this](TObject*, int C, int R, TRect Rect, TGridDrawState) {
            TCanvas* c = Grid->GetCanvas();
            c->GetBrush()->SetStyle(bsClear);
            c->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, CellText(C, R));
        };
    }
    void Repaint() {
        Grid->Invalidate();
        Grid->Update();
    }
};

void BM_GridPage(benchmark::State& State) {
    const int rows = static_cast<int>(State.range(0));
    TOurGrid g(rows);
    g.Grid->SetTopRow(TopRowFor(rows, static_cast<int>(State.range(1))));
    for (auto _ : State) g.Repaint();
    State.counters["cells"] = (g.Grid->GetVisibleColCount() + 2) * (g.Grid->GetVisibleRowCount() + 2);
}
BENCHMARK(BM_GridPage)->ArgsProduct({{1000, 100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

class TModel : public QAbstractTableModel {
public:
    explicit TModel(int Rows) : FRows(Rows) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return FRows - 1; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols - 1; }
    QVariant data(const QModelIndex& I, int Role) const override {
        if (Role != Qt::DisplayRole) return {};
        return QString::fromStdString(CellText(I.column() + 1, I.row() + 1));
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
        if (Role != Qt::DisplayRole) return {};
        return QString::fromStdString(O == Qt::Horizontal ? CellText(Section + 1, 0) : CellText(0, Section + 1));
    }

private:
    int FRows;
};

struct TQtGrid {
    QApplication& App = QtApp(); // before any widget
    TModel Model;
    QTableView View;
    QImage Image{W, H, QImage::Format_RGB32};
    explicit TQtGrid(int Rows) : Model(Rows) {
        View.setModel(&Model);
        View.resize(W, H);
        View.horizontalHeader()->setDefaultSectionSize(64);
        View.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        View.verticalHeader()->setDefaultSectionSize(24);
        View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        View.verticalHeader()->setFixedWidth(64);
    }
    void Repaint() { View.render(&Image); }
};

void BM_QTableViewPage(benchmark::State& State) {
    const int rows = static_cast<int>(State.range(0));
    TQtGrid g(rows);
    const int where = static_cast<int>(State.range(1));
    g.View.scrollTo(g.Model.index(std::min(TopRowFor(rows, where), rows - 2), 0),
                    where == 0 ? QAbstractItemView::PositionAtTop
                    : where == 1 ? QAbstractItemView::PositionAtTop
                                 : QAbstractItemView::PositionAtBottom);
    for (auto _ : State) g.Repaint();
}
BENCHMARK(BM_QTableViewPage)->ArgsProduct({{1000, 100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// Scrolling at 10^6 rows: one row (pixels copied, one band painted) and one page (all painted),
// back and forth in the middle of the grid.
void BM_GridScroll(benchmark::State& State) {
    TOurGrid g(1000000);
    g.Grid->SetTopRow(500000);
    g.Repaint();
    const int step = State.range(0) == 0 ? 1 : g.Grid->GetVisibleRowCount();
    int sign = 1;
    for (auto _ : State) {
        g.Grid->SetTopRow(g.Grid->GetTopRow() + sign * step);
        sign = -sign;
    }
}
BENCHMARK(BM_GridScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// A grid of 10^6 rows where every third row has its own height (12 ... 40 pixels).
void VaryingHeights(TDrawGrid& Grid, std::vector<int>* Heights = nullptr) {
    Grid.SetBounds(0, 0, W, H);
    Grid.SetRowCount(1000000);
    for (int i = 1; i < 1000000; i += 3) Grid.SetRowHeights(i, 12 + i % 29);
    if (Heights != nullptr)
        for (int i = 0; i < 1000000; ++i) Heights->push_back(Grid.GetRowHeights(i));
}

// CellRect of a random visible cell and MouseToCell of a random point, at 10^6 rows of varying heights
// scrolled to the row 654321.
void BM_GridCellRectMouseToCell(benchmark::State& State) {
    TTestDriver driver;
    TDrawGrid grid(nullptr);
    grid.SetVisible(false); // queries only, no painting
    VaryingHeights(grid);
    grid.SetTopRow(654321);
    uint32_t s = 1;
    int64_t sum = 0;
    for (auto _ : State) {
        s = s * 1664525u + 1013904223u;
        const TRect rc = grid.CellRect(static_cast<int>(s % 20) + 1, 654321 + static_cast<int>(s % 40));
        int c = 0, r = 0;
        grid.MouseToCell(static_cast<int>(s % W), static_cast<int>((s >> 11) % H), c, r);
        sum += rc.Top + r;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GridCellRectMouseToCell);

// Baseline: what a grid without offset structures does for the same answer, summing the heights of
// the rows above (here once per query for the row 654321).
void BM_LinearRowOffsetBaseline(benchmark::State& State) {
    TTestDriver driver;
    TDrawGrid grid(nullptr);
    grid.SetVisible(false);
    std::vector<int> heights;
    VaryingHeights(grid, &heights);
    uint32_t s = 1;
    int64_t sum = 0;
    for (auto _ : State) {
        s = s * 1664525u + 1013904223u;
        const int row = 654321 + static_cast<int>(s % 40);
        int64_t y = 0;
        for (int i = 0; i < row; ++i) y += heights[static_cast<size_t>(i)] + 1;
        sum += y;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_LinearRowOffsetBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
