// Report-list speed: a report of 10^6 rows and 8 columns sorted by one column (progress event
// connected) and one full repaint of a 1920 x 1080 page at 10^3 and 10^6 rows, beside Qt's QTableView
// over a QSortFilterProxyModel over a QAbstractTableModel holding the same texts (sorted through the
// proxy, the page rendered into a QImage).
#include <qyx/QYX_replist.h>
#include <qyx/platform/TestDriver.h>

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qyx;

namespace {

constexpr int W = 1920, H = 1080, Cols = 8;

QApplication& QtApp() {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_replist";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

/// The text of a data cell (column 1..8, row 1..n), the same for both reports: a sample code in
/// column 1, a name-like word in column 2 (the sort column), numbers in the others.
std::string CellText(int C, int R) {
    static const char* const syll[] = {"ka", "lo", "mi", "ne", "ru", "sa", "te", "vo", "xi", "zu"};
    const uint32_t h = static_cast<uint32_t>(R) * 2654435761u + static_cast<uint32_t>(C) * 40503u;
    char buf[32];
    switch (C) {
    case 1: std::snprintf(buf, sizeof buf, "S%07d", R); return buf;
    case 2: {
        std::string s;
        for (uint32_t k = h, n = 0; n < 4; ++n, k /= 10) s += syll[k % 10];
        s[0] = static_cast<char>(s[0] - 32);
        return s;
    }
    default: std::snprintf(buf, sizeof buf, "%u.%03u", h % 1000, (h >> 10) % 1000); return buf;
    }
}

/// Our report of Rows rows, 1920 x 1080, scrolled to the middle.
struct TOurReport {
    TTestDriver Driver;
    std::unique_ptr<TReportListView> View;
    int Percent = 0;
    explicit TOurReport(int Rows) : View(std::make_unique<TReportListView>(nullptr)) {
        View->SetBounds(0, 0, W, H);
        View->SetNrCols(Cols);
        View->SetNrRows(Rows);
        View->SetSuppressPaint(true);
        TStringArray* s = View->GetData()->GetStringArray();
        const TNotifyEvent change = s->OnChange;
        s->OnChange = nullptr; // filled in bulk: one notification at the end
        for (int r = 1; r <= Rows; ++r)
            for (int c = 1; c <= Cols; ++c) s->SetString(c, r, CellText(c, r));
        s->OnChange = change;
        s->Changed();
        View->SetSuppressPaint(false);
        View->OnPercentDone = [this](TObject*, int P) { Percent = P; };
    }
    void Repaint() {
        View->Invalidate();
        View->Update();
    }
};

class TModel : public QAbstractTableModel {
public:
    explicit TModel(int Rows) : FRows(Rows) {
        // The sort column is kept as QString, as a Qt model holding its data natively would.
        FNames.reserve(Rows);
        for (int r = 1; r <= Rows; ++r) FNames.push_back(QString::fromStdString(CellText(2, r)));
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return FRows; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
    QVariant data(const QModelIndex& I, int Role) const override {
        if (Role != Qt::DisplayRole) return {};
        if (I.column() == 1) return FNames[I.row()];
        return QString::fromStdString(CellText(I.column() + 1, I.row() + 1));
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
        if (Role != Qt::DisplayRole || O != Qt::Horizontal) return {};
        return QString("C-%1").arg(Section + 1);
    }

private:
    int FRows;
    QVector<QString> FNames;
};

struct TQtReport {
    QApplication& App = QtApp(); // before any widget
    TModel Model;
    QSortFilterProxyModel Proxy;
    QTableView View;
    QImage Image{W, H, QImage::Format_RGB32};
    explicit TQtReport(int Rows) : Model(Rows) {
        Proxy.setSourceModel(&Model);
        Proxy.setDynamicSortFilter(false);
        View.setModel(&Proxy);
        View.resize(W, H);
        View.horizontalHeader()->setDefaultSectionSize(64);
        View.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        View.verticalHeader()->setDefaultSectionSize(24);
        View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        View.verticalHeader()->hide();
        View.scrollTo(Proxy.index(Rows / 2, 0), QAbstractItemView::PositionAtTop);
    }
    void Repaint() { View.render(&Image); }
};

void BM_ReportSort(benchmark::State& State) {
    TOurReport r(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        State.PauseTiming();
        r.View->UnSort();
        State.ResumeTiming();
        r.View->Sort(2, true);
    }
    benchmark::DoNotOptimize(r.Percent);
}
BENCHMARK(BM_ReportSort)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QSortFilterProxySort(benchmark::State& State) {
    TQtReport q(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        State.PauseTiming();
        q.Proxy.sort(-1);
        State.ResumeTiming();
        q.Proxy.sort(1, Qt::AscendingOrder);
    }
}
BENCHMARK(BM_QSortFilterProxySort)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportPage(benchmark::State& State) {
    TOurReport r(static_cast<int>(State.range(0)));
    r.View->SetTopRow(r.View->GetNrRows() / 2);
    r.View->SetRowSelect(r.View->GetNrRows() / 2 + 3, true);
    for (auto _ : State) r.Repaint();
}
BENCHMARK(BM_ReportPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_QTableViewProxyPage(benchmark::State& State) {
    TQtReport q(static_cast<int>(State.range(0)));
    for (auto _ : State) q.Repaint();
}
BENCHMARK(BM_QTableViewProxyPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
