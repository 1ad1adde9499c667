// Sorted insertion by bisection, the closest-position searches, identifier lookup (checked against a
// scan of the records after every kind of change, for dense, far-apart and repeated identifiers) and a
// random sequence of edits checked against the records after every step.
#include "GeoDBTestUtil.h"

#include "../src/geodb_io.h"

#include <climits>
#include <functional>
#include <random>

namespace qyx::test {
namespace {

// Four equal keys land at positions 0, 0, 0, 1, because each insert goes in front of the entry
// where bisection stops. Equal keys therefore keep neither insertion order nor its reverse.
TEST(GeoDBIndex, EqualKeysGoInFrontOfTheEntryWhereBisectionStops) {
    TIxLLRecArray ix;
    const int expected[4] = {0, 0, 0, 1}; // 0-based positions of insertions 1..4
    for (int k = 0; k < 4; ++k) {
        // The caller first appends an empty slot; SortIxInto fills the array by shifting entries
        // into that last slot.
        ix.emplace_back();
        TGeoDB::SortIxInto(ix, {5.0f, k});
        int pos = -1;
        for (size_t j = 0; j < ix.size(); ++j)
            if (ix[j].RecNo == k) pos = static_cast<int>(j);
        EXPECT_EQ(pos, expected[k]) << "insertion " << k + 1;
    }
    TIxLLRecArray none;
    TGeoDB::SortIxInto(none, {1, 1}); // no free slot: nothing happens
    EXPECT_TRUE(none.empty());
}

TEST(GeoDBIndex, SortedInsertionKeepsOrder) {
    std::mt19937 gen(7);
    // Values in -50..50, and quarter steps of them, make duplicate keys frequent among the 300
    // inserts.
    std::uniform_int_distribution<int> d(-50, 50);
    TIxItemIDRecArray ids;
    TIxLLRecArray vals;
    for (int k = 0; k < 300; ++k) {
        ids.emplace_back();
        TGeoDB::SortIxItemIDInto(ids, {d(gen), k});
        vals.emplace_back();
        TGeoDB::SortIxInto(vals, {d(gen) * 0.25f, k});
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [](auto& a, auto& b) { return a.ItemID < b.ItemID; }));
    EXPECT_TRUE(std::is_sorted(vals.begin(), vals.end(), [](auto& a, auto& b) { return a.Value < b.Value; }));
}

// Each test starts with the database "ix" opened and empty.
class GeoDBSearch : public ::testing::Test {
protected:
    TGeoTempDir Dir;
    TGeoDB Db{nullptr};
    void SetUp() override { Db.SetDBName(Dir("ix")); }
};

TEST_F(GeoDBSearch, ItemIDSearchAgreesWithAScanForEverySize) {
    // Sizes around powers of two, identifiers inside, between and outside those present.
    for (int n = 1; n <= 37; ++n) {
        Db.AddTown("t", 0, 0, {1, 1}, 0, 0);
        const int last = Db.GetSumdata(n).ItemID;
        // The range runs from -1 to two past the last identifier, so absent identifiers below,
        // between and above are covered too. The scan keeps the last matching record, or 0 when
        // none matches.
        for (int id = -1; id <= last + 2; ++id) {
            int expected = 0;
            for (int r = 1; r <= n; ++r)
                if (Db.GetSumdata(r).ItemID == id) expected = r;
            ASSERT_EQ(Db.SearchForItemID(id), expected) << "size " << n << " id " << id;
        }
    }
}

// Every identifier from below the smallest to beyond the last given, and the extremes: the item number
// SearchForItemID gives must hold that identifier (0 exactly when no record holds it), be the first
// entry of the identifier index for it, and GetSumdata must give that record's bytes.
::testing::AssertionResult LookupsMatchScan(const TGeoDB& Db) {
    const int n = Db.GetNumEntries();
    std::vector<TgdbData> recs;
    // The range starts at 0 and LastItemID and is widened by every record's identifier.
    int lo = 0, hi = Db.GetLastItemID();
    for (int r = 1; r <= n; ++r) {
        recs.push_back(Db.GetSumdata(r));
        lo = std::min(lo, recs.back().ItemID);
        hi = std::max(hi, recs.back().ItemID);
    }
    // The loop counts in int64_t so that hi + 2 cannot overflow near INT_MAX. The 5000 cap keeps
    // identifiers like ±2000000000 from making it huge, and adding every stored identifier
    // afterwards makes sure each present one is still probed.
    std::vector<int> ids = {INT_MIN, INT_MAX};
    for (int64_t id = int64_t{lo} - 2; id <= int64_t{hi} + 2 && id - lo < 5000; ++id)
        ids.push_back(static_cast<int>(id));
    for (const TgdbData& d : recs) ids.push_back(d.ItemID);
    for (int id : ids) {
        int first = 0;
        // Scanning downward leaves first at the lowest item number that holds id.
        for (int r = n; r >= 1; --r)
            if (recs[static_cast<size_t>(r - 1)].ItemID == id) first = r;
        const int got = Db.SearchForItemID(id);
        // Only presence is compared with the scan; with repeated identifiers, got may be any item
        // holding id.
        if ((got == 0) != (first == 0) || got < 0 || got > n)
            return ::testing::AssertionFailure()
                   << "identifier " << id << ": " << got << ", a scan finds " << first;
        if (got == 0) continue;
        if (recs[static_cast<size_t>(got - 1)].ItemID != id)
            return ::testing::AssertionFailure() << "identifier " << id << " gave item " << got;
        TIxItemIDRec e{};
        // Scanning downward leaves e as the lowest index position for id. SearchForItemID must
        // return that entry's item, which is what pins its choice among duplicates.
        for (int p = n; p >= 1; --p)
            if (Db.GetIxItemID(p).ItemID == id) e = Db.GetIxItemID(p);
        if (e.RecNo != got)
            return ::testing::AssertionFailure() << "identifier " << id << " gave item " << got
                                                 << ", not the first index entry " << e.RecNo;
        uint8_t a[GDB_RECORDSIZE], b[GDB_RECORDSIZE];
        GdbDataToBytes(Db.GetSumdata(got), a);
        GdbDataToBytes(recs[static_cast<size_t>(got - 1)], b);
        if (std::memcmp(a, b, GDB_RECORDSIZE) != 0)
            return ::testing::AssertionFailure() << "record of identifier " << id;
    }
    return ::testing::AssertionSuccess();
}

// The cases run in order on one database. Item numbers such as 3, 5, 6 and 7 refer to towns added
// by the earlier cases, so reordering or shrinking them changes what is edited.
TEST_F(GeoDBSearch, LookupsAgreeWithAScanAfterEveryKindOfChange) {
    std::mt19937 gen(5);
    auto town = [&](TGeoDB& D) {
        D.AddTown("t", 0, static_cast<int>(gen() % 1000), {float(gen() % 90), float(gen() % 180)}, 0, 0);
    };
    // ReadOnly is set while closed and takes effect at the following open.
    auto reopen = [&](bool ReadOnly) {
        Db.SetDBName("");
        Db.SetReadOnly(ReadOnly);
        Db.SetDBName(Dir("ix"));
    };
    // An in-place change whose record write fails after its journal was written, then reopening.
    auto interrupted = [&](const std::function<void()>& Change) {
        geodb::SetWriteHook([&](const geodb::TFileEvent& E) {
            if (E.Kind == geodb::TFileChange::fcWrite && E.File == Dir("ix.qyxgds"))
                throw EInOutError("Disk write error", 101);
        });
        EXPECT_ANY_THROW(Change());
        geodb::SetWriteHook(nullptr);
        reopen(false);
    };
    struct Case {
        const char* What;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"adding",
         [&] {
             for (int k = 0; k < 40; ++k) town(Db);
         }},
        {"adding lazily, searched before the indexes are written",
         [&] {
             Db.SetLazyWrite(true);
             for (int k = 0; k < 30; ++k) town(Db);
             EXPECT_TRUE(LookupsMatchScan(Db));
             for (int k = 0; k < 5; ++k) town(Db);
         }},
        {"leaving lazy writing", [&] { Db.SetLazyWrite(false); }},
        {"replacing inside and at the end",
         [&] {
             Db.ReplaceRiver(3, "r", {{1, 2}, {3, 4}}, 0, 0, 0, 0, 0, 0, 0, 0);
             Db.ReplaceTown(Db.GetNumEntries(), "x", 0, 0, {5, 5}, 0, 0);
         }},
        {"updating basic data",
         [&] {
             TgdbData d = Db.GetSumdata(7);
             d.Name = "renamed";
             d.ItemID = 999999; // the identifier is kept whatever the caller passes
             Db.UpdateBasicData(7, d);
         }},
        {"deleting inside",
         [&] {
             Db.DeleteData(5);
             Db.DeleteData(1);
         }},
        {"deleting the last", [&] { Db.DeleteData(Db.GetNumEntries()); }},
        {"deleting and adding while lazy",
         [&] {
             Db.SetLazyWrite(true);
             for (int k = 0; k < 5; ++k) town(Db);
             Db.DeleteData(2);
             for (int k = 0; k < 3; ++k) town(Db);
             Db.SetLazyWrite(false);
         }},
        {"collecting garbage", [&] { Db.GarbageCollection(); }},
        {"rebuilding the indexes", [&] { Db.RecalcIndexes(); }},
        {"reopening", [&] { reopen(false); }},
        {"reopening read-only", [&] { reopen(true); }},
        {"reopening for writing", [&] { reopen(false); }},
        {"deletion cut short after its journal", [&] { interrupted([&] { Db.DeleteData(4); }); }},
        {"replacement cut short after its journal",
         [&] { interrupted([&] {
                   Db.ReplaceTown(6, "j", 0, 0, {7, 7}, 0, 0);
               }); }},
        {"deleting all but one, then adding",
         [&] {
             while (Db.GetNumEntries() > 1) Db.DeleteData(1);
             for (int k = 0; k < 3; ++k) town(Db);
         }},
        {"a sliding window of identifiers",
         [&] {
             // Identifiers climb far beyond the few items kept, so the map is fitted to them again.
             for (int k = 0; k < 300; ++k) {
                 town(Db);
                 // Deleting one of the first ten keeps the count at ten while identifiers keep
                 // rising.
                 if (Db.GetNumEntries() > 10) Db.DeleteData(static_cast<int>(gen() % 10) + 1);
                 ASSERT_TRUE(LookupsMatchScan(Db)) << "step " << k;
             }
         }},
        {"deleting everything",
         [&] {
             while (Db.GetNumEntries() > 0) Db.DeleteData(Db.GetNumEntries());
         }},
        {"adding to the emptied database", [&] { town(Db); }},
    };
    geodb::SetSyncToDisk(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Change();
        ASSERT_TRUE(LookupsMatchScan(Db));
        ASSERT_TRUE(IndexesMatch(Db));
    }
    geodb::SetSyncToDisk(true);
    // After deleting everything, the last case adds one town.
    EXPECT_EQ(Db.GetNumEntries(), 1);
}

// Item files written elsewhere may hold identifiers far apart or the same identifier twice; the
// lookups then search the index, and edits move between both ways.
TEST_F(GeoDBSearch, FarApartAndRepeatedIdentifiersFromAnItemFile) {
    struct Case {
        const char* What;
        std::vector<int32_t> IDs;
    };
    const Case cases[] = {
        {"far apart", {5, 100000, 7, -3, 8}},
        {"repeated", {1, 2, 2, 3, 4}},
        {"repeated and far apart", {2000000000, 9, -2000000000, 9, 0}},
        {"dense, in another order", {4, 2, 5, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Db.SetDBName("");
        // The case index (0 to 3) gives each case its own database name.
        const std::string base = Dir(std::string("x") + std::to_string(&c - cases));
        {
            TGeoDB w(nullptr);
            w.SetDBName(base);
            for (size_t k = 0; k < c.IDs.size(); ++k) w.AddTown("t", 0, int(k), {float(k), 0}, 0, 0);
        }
        auto items = ReadBytes(base + ".qyxgds");
        for (size_t k = 0; k < c.IDs.size(); ++k)
            std::memcpy(items.data() + k * GDB_RECORDSIZE, &c.IDs[k], 4);
        WriteBytes(base + ".qyxgds", items);
        std::filesystem::remove(base + ".qyxgi0"); // rebuilt on opening
        Db.SetDBName(base);
        ASSERT_TRUE(LookupsMatchScan(Db));
        Db.DeleteData(2);
        ASSERT_TRUE(LookupsMatchScan(Db));
        Db.AddTown("a", 0, 0, {1, 1}, 0, 0);
        Db.ReplaceTown(1, "b", 0, 0, {2, 2}, 0, 0);
        ASSERT_TRUE(LookupsMatchScan(Db));
        Db.SetDBName("");
        Db.SetDBName(base);
        ASSERT_TRUE(LookupsMatchScan(Db));
    }
}

// On an empty database, the closest position is 1, identifier lookups give 0, and the entry at
// position 1 is empty.
TEST_F(GeoDBSearch, ClosestPositions) {
    EXPECT_EQ(Db.GetClosestLatLowIx(0), 1);
    EXPECT_EQ(Db.GetClosestItemIDIx(5), 1);
    EXPECT_EQ(Db.SearchForItemID(1), 0);
    EXPECT_EQ(Db.GetIxLatLow(1).RecNo, 0);
    const float lats[] = {10, 20, 30, 40};
    for (float lat : lats) Db.AddTown("t", 0, 0, {lat, -lat}, 0, 0);
    struct Case {
        double Key;
        int Pos;
    };
    // Four towns sit at latitudes 10 to 40. The closest position is the first whose key is not
    // below the search key, or n + 1 past the end: 15 gives 2, 40.01 gives 5.
    const Case cases[] = {{-1, 1}, {10, 1}, {15, 2}, {20, 2}, {39.99, 4}, {40, 4}, {40.01, 5}, {1e9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(Db.GetClosestLatLowIx(c.Key), c.Pos);
        EXPECT_EQ(Db.GetClosestLatHighIx(c.Key), c.Pos);
        // The longitudes are -10 to -40, so -key finds the mirrored position. E.g. key 20: LatLow
        // gives 2, LongHigh(-20) gives 3, 2 + 3 - 6 = -1 on an exact hit; key 15: 2 + 4 - 6 = 0.
        EXPECT_EQ(Db.GetClosestLongHighIx(-c.Key) + Db.GetClosestLatLowIx(c.Key) - 6,
                  Db.GetIxLatLow(c.Pos).Value == c.Key ? -1 : 0); // the mirror image
    }
    // A Single edge compared with a Double key: 0.1f is not 0.1.
    Db.AddTown("f", 0, 0, {0.1f, 0}, 0, 0);
    // A float widened to double keeps its exact value, so the stored 0.1f matches the key.
    EXPECT_EQ(Db.GetIxLatLow(Db.GetClosestLatLowIx(0.1f)).Value, 0.1f);
    EXPECT_EQ(Db.GetClosestItemIDIx(3), 3);
    EXPECT_EQ(Db.GetClosestItemIDIx(6), 6);
    // Positions are clamped; entries carry 1-based item numbers.
    EXPECT_EQ(Db.GetIxItemID(0).ItemID, 1);
    EXPECT_EQ(Db.GetIxItemID(99).ItemID, 5);
    EXPECT_EQ(Db.GetIxItemID(99).RecNo, 5);
    EXPECT_EQ(Db.GetIxLongHigh(1).Value, -40.0f);
    EXPECT_EQ(Db.GetIxLongHigh(1).RecNo, 4);
}

// 60% adds, 20% deletions and 20% replacements with two-point rivers, with indexes checked after
// every step.
TEST_F(GeoDBSearch, RandomEditsKeepIndexesInStep) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> lat(-90, 90), lon(-180, 180);
    std::vector<int> ids; // identifier per item number
    for (int step = 0; step < 400; ++step) {
        const int op = static_cast<int>(gen() % 10);
        const int n = Db.GetNumEntries();
        if (op < 6 || n == 0) {
            // Coarse coordinates so that equal keys are common.
            Db.AddTown("t", 0, 0, {std::round(lat(gen) / 10) * 10, std::round(lon(gen) / 30) * 30}, 0, 0);
            ids.push_back(Db.GetLastItemID());
        } else if (op < 8) {
            const int r = static_cast<int>(gen() % n) + 1;
            Db.DeleteData(r);
            // The mirror assumes a deletion moves the last item into the freed number. The lookups
            // checked at the end confirm it.
            ids[static_cast<size_t>(r - 1)] = ids.back();
            ids.pop_back();
        } else {
            const int r = static_cast<int>(gen() % n) + 1;
            Db.ReplaceRiver(r, "r", {{lat(gen), lon(gen)}, {lat(gen), lon(gen)}}, 0, 0, 0, 0, 0, 0, 0, 0);
        }
        // LazyWrite switches on at steps 0, 100, 200 and 300, and off at the steps 50 after each.
        if (step % 50 == 0) Db.SetLazyWrite(step % 100 == 0);
        ASSERT_TRUE(IndexesMatch(Db)) << "step " << step;
    }
    for (size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(Db.SearchForItemID(ids[k]), static_cast<int>(k) + 1);
    Db.SetLazyWrite(false);
    // The index order is recorded before closing, and the indexes read back must give the same
    // item order.
    std::vector<int> latLow, itemID;
    for (int p = 1; p <= Db.GetNumEntries(); ++p) {
        latLow.push_back(Db.GetIxLatLow(p).RecNo);
        itemID.push_back(Db.GetIxItemID(p).RecNo);
    }
    Db.SetDBName("");
    TGeoDB fresh(nullptr);
    fresh.SetDBName(Dir("ix"));
    EXPECT_TRUE(IndexesMatch(fresh));
    ASSERT_EQ(fresh.GetNumEntries(), static_cast<int>(latLow.size()));
    for (int p = 1; p <= fresh.GetNumEntries(); ++p) {
        EXPECT_EQ(fresh.GetIxLatLow(p).RecNo, latLow[static_cast<size_t>(p - 1)]);
        EXPECT_EQ(fresh.GetIxItemID(p).RecNo, itemID[static_cast<size_t>(p - 1)]);
    }
}

// One component adds lazily and the other one by one, with the same towns and one shared deletion.
// Their indexes must give the same values and item order, the same closest-position results, and,
// after the flush, index files of equal size and identical record files.
TEST_F(GeoDBSearch, LazyAdditionsGiveTheSameIndexesAsOneByOne) {
    TGeoDB eager(nullptr);
    eager.SetDBName(Dir("eager"));
    Db.SetLazyWrite(true);
    std::mt19937 gen(3);
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 150; ++k) {
            // A grid of 20 × 40 values makes equal keys common.
            const TSCoords c{float(gen() % 20) - 10, float(gen() % 40) - 20};
            Db.AddTown("t", 0, k, c, 0, 0);
            eager.AddTown("t", 0, k, c, 0, 0);
        }
        if (round == 1) Db.DeleteData(7); // uses the indexes in the middle of a lazy run
        if (round == 1) eager.DeleteData(7);
        SCOPED_TRACE(round);
        ASSERT_TRUE(IndexesMatch(Db));
        for (int p = 1; p <= Db.GetNumEntries(); ++p) {
            EXPECT_EQ(Db.GetIxLatLow(p).Value, eager.GetIxLatLow(p).Value);
            EXPECT_EQ(Db.GetIxLongHigh(p).Value, eager.GetIxLongHigh(p).Value);
            EXPECT_EQ(Db.GetIxItemID(p).RecNo, eager.GetIxItemID(p).RecNo);
        }
        for (double key : {-10.0, -3.0, 0.5, 9.0})
            EXPECT_EQ(Db.GetIxLatLow(Db.GetClosestLatLowIx(key)).Value,
                      eager.GetIxLatLow(eager.GetClosestLatLowIx(key)).Value);
    }
    Db.SetLazyWrite(false);
    for (int i = 2; i < 7; ++i) {
        const auto a = ReadBytes(Dir("ix") + GeoExts[i]);
        EXPECT_EQ(a.size(), ReadBytes(Dir("eager") + GeoExts[i]).size());
    }
    EXPECT_EQ(ReadBytes(Dir("ix.qyxgds")), ReadBytes(Dir("eager.qyxgds")));
}

} // namespace
} // namespace qyx::test
