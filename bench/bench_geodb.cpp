// Geo database against SQLite 3 with a table of the same records and indexes on the identifier
// (the integer primary key) and the four edges, both on disk in the same temporary folder:
//   adding 10^4 and 10^5 towns: ours with LazyWrite on (flushed to the disk when LazyWrite goes off
//   and on closing) and off (every addition rewrites the five index files, so 10^3 and 10^4 only),
//   SQLite loaded as its users bulk-load: one transaction, a prepared statement, a page cache of
//   256 MiB and the four edge indexes created after the rows, with its default durable settings
//   (rollback journal, synchronous=FULL), and with synchronous=OFF for comparison;
//   replacing 10^3 towns in place (each change journalled and flushed before the record is
//   overwritten) against SQLite's UPDATE of the same rows in one durable transaction;
//   looking up 10^5 random identifiers in 10^4, 10^5 and 10^6 towns (one attribute of the record is
//   read back in both; ours also with the records stored in a random order, so that item numbers and
//   identifiers no longer run together, as after deletions), beside two plain loops on the same
//   identifiers that show what the memory allows: a binary search (std::lower_bound) in a sorted
//   std::vector of the identifier entries followed by a copy of the record from a std::vector of the
//   records, and the copy of the record alone, its position given (the least any lookup that
//   returns the record can touch);
//   finding the towns whose south edge lies in a one-degree band, 1000 random bands: the keys the
//   indexes give are collected (our item numbers, SQLite's row identifiers).
// SQLite's lookups and range queries run inside one read transaction with a page cache that holds
// the whole database, reusing one prepared statement that selects only the column compared.
#include <qyx/QYX_GeoDB.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace qyx;

namespace {

struct Town {
    std::string Name;
    float Lat, Long;
};

const std::vector<Town>& Towns(int N) {
    static std::vector<Town> towns;
    if (static_cast<int>(towns.size()) < N) {
        std::mt19937 g(42);
        std::uniform_real_distribution<float> lat(-60, 75), lon(-180, 180);
        towns.clear();
        for (int k = 0; k < N; ++k) towns.push_back({"Town " + std::to_string(k), lat(g), lon(g)});
    }
    return towns;
}

std::string Folder() {
    static const std::string dir = [] {
        std::string p = (std::filesystem::temp_directory_path() / "qyxbenchgeo-XXXXXX").string();
        if (!::mkdtemp(p.data())) std::abort();
        return p + "/";
    }();
    return dir;
}

void RemoveAll(const std::string& Base) {
    for (const char* ext :
         {".qyxgds", ".qyxgdd", ".qyxgi0", ".qyxgi1", ".qyxgi2", ".qyxgi3", ".qyxgi4", ".qyxgdj", ".qyxgdl",
          ".sqlite", ".sqlite-journal"})
        std::filesystem::remove(Base + ext);
}

void AddOurs(TGeoDB& Db, int N, bool Lazy = true) {
    const auto& towns = Towns(N);
    Db.SetLazyWrite(Lazy);
    for (int k = 0; k < N; ++k) {
        const Town& t = towns[static_cast<size_t>(k)];
        Db.AddTown(t.Name, 45000, k, {t.Lat, t.Long}, 1, 2);
    }
    Db.SetLazyWrite(false);
}

void Exec(sqlite3* Db, const char* Sql) {
    if (sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

sqlite3* OpenSQLite(const std::string& File, bool Durable = true) {
    sqlite3* db = nullptr;
    if (sqlite3_open(File.c_str(), &db) != SQLITE_OK) std::abort();
    if (!Durable) Exec(db, "PRAGMA synchronous=OFF");
    Exec(db, "PRAGMA cache_size=-262144"); // 256 MiB, more than any database here
    return db;
}

// Creates the table, loads the towns in one transaction and then builds the four edge indexes.
void AddSQLite(sqlite3* Db, int N) {
    const auto& towns = Towns(N);
    Exec(Db, "BEGIN");
    Exec(Db,
         "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, byteattrib INTEGER, "
         "intattrib2 INTEGER, dataoffset INTEGER, date REAL, intattrib1 INTEGER, latlow REAL, lathigh REAL, "
         "longlow REAL, longhigh REAL, itemtype INTEGER, datasize INTEGER, closed INTEGER)");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        Db,
        "INSERT INTO items (name, byteattrib, intattrib2, dataoffset, date, intattrib1, latlow, "
        "lathigh, longlow, longhigh, itemtype, datasize, closed) "
        "VALUES (?, 1, 2, -1, 45000, ?, ?, ?, ?, ?, 1, 0, 0)",
        -1, &st, nullptr);
    for (int k = 0; k < N; ++k) {
        const Town& t = towns[static_cast<size_t>(k)];
        sqlite3_bind_text(st, 1, t.Name.c_str(), static_cast<int>(t.Name.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, k);
        sqlite3_bind_double(st, 3, t.Lat);
        sqlite3_bind_double(st, 4, t.Lat);
        sqlite3_bind_double(st, 5, t.Long);
        sqlite3_bind_double(st, 6, t.Long);
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Exec(Db, "CREATE INDEX ix_latlow ON items(latlow)");
    Exec(Db, "CREATE INDEX ix_lathigh ON items(lathigh)");
    Exec(Db, "CREATE INDEX ix_longlow ON items(longlow)");
    Exec(Db, "CREATE INDEX ix_longhigh ON items(longhigh)");
    Exec(Db, "COMMIT");
}

// range(1): LazyWrite for ours, durable settings for SQLite.
void BM_Ours_AddTowns(benchmark::State& State) {
    const int n = static_cast<int>(State.range(0));
    const bool lazy = State.range(1) != 0;
    const std::string base = Folder() + "add";
    Towns(n);
    for (auto _ : State) {
        State.PauseTiming();
        RemoveAll(base);
        State.ResumeTiming();
        TGeoDB db(nullptr);
        db.SetDBName(base);
        AddOurs(db, n, lazy);
        db.SetDBName("");
    }
    State.SetItemsProcessed(State.iterations() * n);
}

void BM_SQLite_AddTowns(benchmark::State& State) {
    const int n = static_cast<int>(State.range(0));
    const bool durable = State.range(1) != 0;
    const std::string base = Folder() + "add";
    Towns(n);
    for (auto _ : State) {
        State.PauseTiming();
        RemoveAll(base);
        State.ResumeTiming();
        sqlite3* db = OpenSQLite(base + ".sqlite", durable);
        AddSQLite(db, n);
        sqlite3_close(db);
    }
    State.SetItemsProcessed(State.iterations() * n);
}

constexpr int Replaced = 1000;

void BM_Ours_ReplaceTowns(benchmark::State& State) {
    const int n = 10000;
    const std::string base = Folder() + "repl";
    for (auto _ : State) {
        State.PauseTiming();
        RemoveAll(base);
        {
            TGeoDB db(nullptr);
            db.SetDBName(base);
            AddOurs(db, n);
        }
        State.ResumeTiming();
        TGeoDB db(nullptr);
        db.SetDBName(base);
        db.SetLazyWrite(true);
        for (int k = 1; k <= Replaced; ++k) db.ReplaceTown(k * 7, "Replaced", 45001, k, {1, 2}, 1, 2);
        db.SetDBName("");
    }
    State.SetItemsProcessed(State.iterations() * Replaced);
}

void BM_SQLite_ReplaceTowns(benchmark::State& State) {
    const int n = 10000;
    const std::string base = Folder() + "repl";
    for (auto _ : State) {
        State.PauseTiming();
        RemoveAll(base);
        {
            sqlite3* db = OpenSQLite(base + ".sqlite");
            AddSQLite(db, n);
            sqlite3_close(db);
        }
        State.ResumeTiming();
        sqlite3* db = OpenSQLite(base + ".sqlite");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE items SET name = 'Replaced', date = 45001, intattrib1 = ?, latlow = 1, "
                           "lathigh = 1, longlow = 2, longhigh = 2 WHERE id = ?",
                           -1, &st, nullptr);
        Exec(db, "BEGIN");
        for (int k = 1; k <= Replaced; ++k) {
            sqlite3_bind_int(st, 1, k);
            sqlite3_bind_int(st, 2, k * 7);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            sqlite3_reset(st);
        }
        Exec(db, "COMMIT");
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    State.SetItemsProcessed(State.iterations() * Replaced);
}

constexpr int Lookups = 100000;

// Databases of 10^4, 10^5 and 10^6 towns, built once each and shared by the lookup and range
// benchmarks.
TGeoDB& OursOf(int N) {
    static std::map<int, TGeoDB*> dbs;
    TGeoDB*& db = dbs[N];
    if (!db) {
        const std::string base = Folder() + "big" + std::to_string(N);
        RemoveAll(base);
        db = new TGeoDB(nullptr);
        db->SetDBName(base);
        AddOurs(*db, N);
    }
    return *db;
}

// The same towns with the records of the item file shuffled and the indexes rebuilt on opening.
TGeoDB& ShuffledOf(int N) {
    static std::map<int, TGeoDB*> dbs;
    TGeoDB*& db = dbs[N];
    if (!db) {
        const std::string base = Folder() + "shuffled" + std::to_string(N);
        RemoveAll(base);
        {
            TGeoDB w(nullptr);
            w.SetDBName(base);
            AddOurs(w, N);
        }
        std::vector<char> items(static_cast<size_t>(N) * GDB_RECORDSIZE);
        std::FILE* f = std::fopen((base + ".qyxgds").c_str(), "r+b");
        if (!f || std::fread(items.data(), 1, items.size(), f) != items.size()) std::abort();
        std::vector<int> order(static_cast<size_t>(N));
        for (int k = 0; k < N; ++k) order[static_cast<size_t>(k)] = k;
        std::shuffle(order.begin(), order.end(), std::mt19937(3));
        std::vector<char> shuffled(items.size());
        for (size_t k = 0; k < order.size(); ++k)
            std::memcpy(shuffled.data() + k * GDB_RECORDSIZE,
                        items.data() + static_cast<size_t>(order[k]) * GDB_RECORDSIZE, GDB_RECORDSIZE);
        std::rewind(f);
        if (std::fwrite(shuffled.data(), 1, shuffled.size(), f) != shuffled.size()) std::abort();
        std::fclose(f);
        for (const char* ext : {".qyxgi0", ".qyxgi1", ".qyxgi2", ".qyxgi3", ".qyxgi4"})
            std::filesystem::remove(base + ext);
        db = new TGeoDB(nullptr);
        db->SetDBName(base);
    }
    return *db;
}

sqlite3* SQLiteOf(int N) {
    static std::map<int, sqlite3*> dbs;
    sqlite3*& db = dbs[N];
    if (!db) {
        const std::string file = Folder() + "big" + std::to_string(N) + ".sqlite";
        std::filesystem::remove(file);
        db = OpenSQLite(file);
        AddSQLite(db, N);
    }
    return db;
}

std::vector<int> RandomIDs(int N) {
    std::mt19937 g(7);
    std::uniform_int_distribution<int> id(1, N);
    std::vector<int> ids(Lookups);
    for (int& i : ids) i = id(g);
    return ids;
}

void LookUp(benchmark::State& State, TGeoDB& (*DatabaseOf)(int)) {
    const int n = static_cast<int>(State.range(0));
    TGeoDB& db = DatabaseOf(n);
    const auto ids = RandomIDs(n);
    for (auto _ : State) {
        int64_t sum = 0;
        for (int id : ids) sum += db.GetSumdata(db.SearchForItemID(id)).IntAttrib1;
        benchmark::DoNotOptimize(sum);
    }
    State.SetItemsProcessed(State.iterations() * Lookups);
}

void BM_Ours_LookupIDs(benchmark::State& State) {
    LookUp(State, OursOf);
}

void BM_Ours_LookupIDsShuffled(benchmark::State& State) {
    LookUp(State, ShuffledOf);
}

// The plain layout: identifier entries sorted in one std::vector, the records in another; the record
// is copied whole, as GetSumdata returns it.
struct TPlain {
    std::vector<TIxItemIDRec> Ix;
    std::vector<TgdbData> Records;
};

const TPlain& PlainOf(int N) {
    static std::map<int, TPlain> plains;
    TPlain& p = plains[N];
    if (p.Records.empty()) {
        TGeoDB& db = OursOf(N);
        for (int k = 1; k <= N; ++k) {
            p.Records.push_back(db.GetSumdata(k));
            p.Ix.push_back({p.Records.back().ItemID, k - 1});
        }
        std::sort(p.Ix.begin(), p.Ix.end(), [](auto& a, auto& b) { return a.ItemID < b.ItemID; });
    }
    return p;
}

// Copies the record at the 0-based position PositionOf(identifier) gives (-1: none) for each identifier.
template <class F> void PlainLoop(benchmark::State& State, F PositionOf) {
    const int n = static_cast<int>(State.range(0));
    const TPlain& p = PlainOf(n);
    const auto ids = RandomIDs(n);
    for (auto _ : State) {
        int64_t sum = 0;
        for (int id : ids) {
            const int r = PositionOf(p, id);
            if (r < 0) continue;
            TgdbData d = p.Records[static_cast<size_t>(r)];
            benchmark::DoNotOptimize(d);
            sum += d.IntAttrib1;
        }
        benchmark::DoNotOptimize(sum);
    }
    State.SetItemsProcessed(State.iterations() * Lookups);
}

void BM_Plain_SortedVectorLookup(benchmark::State& State) {
    PlainLoop(State, [](const TPlain& P, int Id) {
        const auto it = std::lower_bound(P.Ix.begin(), P.Ix.end(), Id,
                                         [](const TIxItemIDRec& e, int v) { return e.ItemID < v; });
        return it == P.Ix.end() || it->ItemID != Id ? -1 : it->RecNo;
    });
}

// The copy of the record alone: item number = identifier, no search.
void BM_Plain_RecordAtRandom(benchmark::State& State) {
    PlainLoop(State, [](const TPlain&, int Id) { return Id - 1; });
}

// The index search alone: the record numbers of the identifiers, without reading the records.
void BM_Ours_SearchIDsOnly(benchmark::State& State) {
    const int n = static_cast<int>(State.range(0));
    TGeoDB& db = OursOf(n);
    const auto ids = RandomIDs(n);
    for (auto _ : State) {
        int64_t sum = 0;
        for (int id : ids) sum += db.SearchForItemID(id);
        benchmark::DoNotOptimize(sum);
    }
    State.SetItemsProcessed(State.iterations() * Lookups);
}

void BM_SQLite_LookupIDs(benchmark::State& State) {
    const int n = static_cast<int>(State.range(0));
    sqlite3* db = SQLiteOf(n);
    const auto ids = RandomIDs(n);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT intattrib1 FROM items WHERE id = ?", -1, &st, nullptr);
    Exec(db, "BEGIN");
    for (auto _ : State) {
        int64_t sum = 0;
        for (int id : ids) {
            sqlite3_bind_int(st, 1, id);
            if (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_int(st, 0);
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(sum);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(st);
    State.SetItemsProcessed(State.iterations() * Lookups);
}

constexpr int Bands = 1000;

std::vector<float> BandStarts() {
    std::mt19937 g(9);
    std::uniform_real_distribution<float> lat(-60, 74);
    std::vector<float> s(Bands);
    for (float& v : s) v = lat(g);
    return s;
}

void BM_Ours_SouthEdgeRange(benchmark::State& State) {
    TGeoDB& db = OursOf(static_cast<int>(State.range(0)));
    const auto starts = BandStarts();
    std::vector<int> found;
    int64_t total = 0;
    for (auto _ : State) {
        for (float s : starts) {
            found.clear();
            const int n = db.GetNumEntries();
            for (int p = db.GetClosestLatLowIx(s); p <= n; ++p) {
                const TIxLLRec e = db.GetIxLatLow(p);
                if (e.Value > s + 1) break;
                found.push_back(e.RecNo);
            }
            total += static_cast<int64_t>(found.size());
        }
    }
    State.counters["found_per_band"] =
        static_cast<double>(total) / static_cast<double>(State.iterations() * Bands);
    State.SetItemsProcessed(State.iterations() * Bands);
}

void BM_SQLite_SouthEdgeRange(benchmark::State& State) {
    sqlite3* db = SQLiteOf(static_cast<int>(State.range(0)));
    const auto starts = BandStarts();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM items WHERE latlow >= ? AND latlow <= ?", -1, &st, nullptr);
    Exec(db, "BEGIN");
    std::vector<int> found;
    int64_t total = 0;
    for (auto _ : State) {
        for (float s : starts) {
            found.clear();
            sqlite3_bind_double(st, 1, s);
            sqlite3_bind_double(st, 2, double{s} + 1);
            while (sqlite3_step(st) == SQLITE_ROW) found.push_back(sqlite3_column_int(st, 0));
            sqlite3_reset(st);
            total += static_cast<int64_t>(found.size());
        }
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(st);
    State.counters["found_per_band"] =
        static_cast<double>(total) / static_cast<double>(State.iterations() * Bands);
    State.SetItemsProcessed(State.iterations() * Bands);
}

} // namespace

BENCHMARK(BM_Ours_AddTowns)->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SQLite_AddTowns)->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SQLite_AddTowns)->Args({10000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_AddTowns)->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_SQLite_AddTowns)->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_SQLite_AddTowns)->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Ours_AddTowns)->Args({1000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_AddTowns)->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ours_ReplaceTowns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SQLite_ReplaceTowns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ours_LookupIDs)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_LookupIDsShuffled)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_SearchIDsOnly)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SQLite_LookupIDs)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain_SortedVectorLookup)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain_RecordAtRandom)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_SouthEdgeRange)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SQLite_SouthEdgeRange)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
