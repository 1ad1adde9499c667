// Locking: one writer at a time, readers only without a writer, refusals with a clear error or a
// wait within the caller's time-out; processes working on one database at once lose no addition.
// Also read-only opening and the reasons the reading operations give for false.
#include "GeoDBProcessUtil.h"

#include <chrono>
#include <map>
#include <set>

namespace qyx::test {
namespace {

// Each test gets its own temporary directory, and the database files are the base path "l" in it
// plus each extension.
class GeoDBLock : public ::testing::Test {
protected:
    TGeoTempDir Dir;
    std::string Base = Dir("l");
};

// Builds the exact refusal text. The tests look for it as a substring of what(), so other text
// around it does not matter.
std::string InUse(const std::string& Base) {
    return "SetGDBName: database \"" + Base + "\" is in use by another process.";
}

// Opening with the given mode while another component holds the database: refused (message) or not.
TEST_F(GeoDBLock, ConflictingOpeningsAreRefused) {
    // HolderReadOnly is the mode of the component that opens first, ReadOnly is the mode of the
    // second, and Refused is the expected outcome.
    struct Case {
        bool HolderReadOnly, ReadOnly, Refused;
    };
    // Only the last case, two readers, may share the database. Any pairing that involves a writer
    // is refused.
    const Case cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
    {
        // Creates the database with one town, so every opening below, read-only ones included,
        // finds existing files with one entry.
        TGeoDB db(nullptr);
        db.SetDBName(Base);
        db.AddTown("a", 0, 0, {1, 2}, 0, 0);
    }
    for (const Case& c : cases) {
        // Labels each case by its two modes, e.g. "01" for a writing holder and a reading second
        // component.
        SCOPED_TRACE(std::to_string(c.HolderReadOnly) + std::to_string(c.ReadOnly));
        TGeoDB holder(nullptr);
        holder.SetReadOnly(c.HolderReadOnly);
        holder.SetDBName(Base);
        TGeoDB other(nullptr);
        other.SetReadOnly(c.ReadOnly);
        // Two readers: the second opening succeeds and sees the town, and the loop goes on with
        // the next case.
        if (!c.Refused) {
            other.SetDBName(Base);
            EXPECT_EQ(other.GetNumEntries(), 1);
            continue;
        }
        try {
            other.SetDBName(Base);
            ADD_FAILURE() << "not refused";
        } catch (const EQYXGeoDBError& e) {
            EXPECT_NE(std::string(e.what()).find(InUse(Base)), std::string::npos) << e.what();
        }
        // A refused opening leaves the object with no database open.
        EXPECT_EQ(other.GetDBName(), "");
        // With a time-out the opening waits for the holder.
        other.SetLockTimeout(150);
        // With a 150 ms time-out, the opening retries until the time is up and then throws. The 10
        // ms slack allows for clock and sleep granularity.
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_THROW(other.SetDBName(Base), EQYXGeoDBError);
        EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(140));
        // Once the holder closes, the same object opens without a time-out problem and sees the
        // one entry.
        holder.SetDBName("");
        other.SetDBName(Base);
        EXPECT_EQ(other.GetNumEntries(), 1);
    }
}

TEST_F(GeoDBLock, ReadOnlyOpeningChangesNothing) {
    {
        TGeoDB db(nullptr);
        db.SetDBName(Base);
        db.AddTown("a", 0, 0, {1, 2}, 0, 0);
        db.AddRiver("r", {{1, 1}, {2, 2}}, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    // A torn last record and stale index files: a reader works around them without writing.
    auto items = ReadBytes(Base + ".qyxgds");
    // Appends 50 bytes of value 7. With 120-byte records this is a partial record after the two
    // whole ones.
    items.resize(items.size() + 50, 7);
    WriteBytes(Base + ".qyxgds", items);
    // An empty index file stands for a stale one that no longer matches the item file.
    WriteBytes(Base + ".qyxgi3", {});
    // Taken after the damage, so the comparison below shows the reader neither cut the torn tail
    // nor rewrote anything.
    const auto before = ReadBytes(Base + ".qyxgds");
    TGeoDB db(nullptr);
    db.SetReadOnly(true);
    db.SetDBName(Base);
    // Two entries: the torn 50 bytes are not counted as an item.
    EXPECT_EQ(db.GetNumEntries(), 2);
    // The indexes in memory agree with the items even though the index file on disk stays empty,
    // as checked after closing.
    EXPECT_TRUE(IndexesMatch(db));
    TgdbPolygon p;
    EXPECT_TRUE(db.RetrievePolygon(2, p));
    // Expects Fn to throw EQYXGeoDBError naming Routine. The routine in the message is the shared
    // one, so AddTown reports "AddData" and ReplaceTown reports "ReplaceData".
    auto expectReadOnly = [](const std::function<void()>& Fn, const std::string& Routine) {
        try {
            Fn();
            ADD_FAILURE() << Routine << " not refused";
        } catch (const EQYXGeoDBError& e) {
            EXPECT_NE(std::string(e.what()).find(Routine + ": database is open read-only."), std::string::npos);
        }
    };
    expectReadOnly([&] { db.AddTown("b", 0, 0, {0, 0}, 0, 0); }, "AddData");
    expectReadOnly([&] { db.ReplaceTown(1, "b", 0, 0, {0, 0}, 0, 0); }, "ReplaceData");
    expectReadOnly([&] { db.DeleteData(1); }, "DeleteData");
    // Writing back the record's own unchanged data is still refused. The refusal depends on the
    // mode, not on the content.
    expectReadOnly([&] { db.UpdateBasicData(1, db.GetSumdata(1)); }, "UpdateBasicData");
    expectReadOnly([&] { db.SetDescription("x"); }, "SetDescription");
    expectReadOnly([&] { db.GarbageCollection(); }, "GarbageCollection");
    expectReadOnly([&] { db.RecalcIndexes(); }, "RecalcIndexes");
    // Closes before the files are compared.
    db.SetDBName("");
    EXPECT_EQ(ReadBytes(Base + ".qyxgds"), before);
    EXPECT_TRUE(ReadBytes(Base + ".qyxgi3").empty());
    // A reader does not create a database.
    try {
        db.SetDBName(Dir("missing"));
        ADD_FAILURE() << "opened";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(Dir("missing.qyxgds")), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(Dir("missing.qyxgdd")));
}

TEST_F(GeoDBLock, ReadingOperationsTellWhyTheyFail) {
    TGeoDB db(nullptr);
    TgdbPolygon p;
    // With no database open, a read returns false, and GetLastReadError gives the reason.
    EXPECT_FALSE(db.RetrievePolygon(1, p));
    EXPECT_EQ(db.GetLastReadError().Reason, "no database is open");
    db.SetDBName(Base);
    db.AddTown("t", 0, 0, {1, 2}, 0, 0);
    db.AddRiver("r", {{1, 1}, {2, 2}, {3, 3}}, 0, 0, 0, 0, 0, 0, 0, 0);
    TMetaInfo m;
    char buf[8];
    // Item 1 is the town, so asking for it as a BLOB fails, and the error names record 1 and the
    // actual kind.
    EXPECT_FALSE(db.RetrieveBLOB(1, m, buf, 8));
    EXPECT_EQ(db.GetLastReadError().RecNo, 1);
    EXPECT_EQ(db.GetLastReadError().Reason, "item is a Town, not a BLOB");
    // Only two items exist, so record 3 is out of range.
    EXPECT_FALSE(db.RetrievePolygon(3, p));
    EXPECT_EQ(db.GetLastReadError().Reason, "no such item");
    EXPECT_TRUE(db.RetrievePolygon(2, p));
    // A successful read clears the reason left by the failed one before it.
    EXPECT_EQ(db.GetLastReadError().Reason, "");
    // A block cut off the data file.
    db.SetDBName("");
    // The file is edited while closed. Cutting 8 bytes takes the last 8 bytes of the river's
    // block.
    auto d = ReadBytes(Base + ".qyxgdd");
    d.resize(d.size() - 8);
    WriteBytes(Base + ".qyxgdd", d);
    db.SetDBName(Base);
    // The town has no block, so the river's three points (24 bytes) follow the 260-byte header at
    // offset 260. They end at 284, but the file now has 284 - 8 = 276 bytes.
    EXPECT_FALSE(db.RetrievePolygon(2, p));
    EXPECT_EQ(db.GetLastReadError().RecNo, 2);
    EXPECT_EQ(db.GetLastReadError().Offset, 260);
    EXPECT_EQ(db.GetLastReadError().Reason,
              "block of 24 bytes at offset 260 lies outside the data file of 276 bytes");
    // Missing files are named.
    try {
        // Adding a BLOB from a file path that does not exist throws EInOutError, whose text is
        // exactly "File not found" and the quoted path.
        db.AddBLOB(Dir("absent.bin"), 0, 0, 0, 0, 0, 0, 0, 0, m);
        ADD_FAILURE() << "added";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "File not found: \"" + Dir("absent.bin") + "\"");
    }
}

// Every name "<process>-<n>" reported as added is in the database exactly once, with its data.
void ExpectEveryAddition(const std::string& Base, const std::vector<std::pair<char, std::vector<int32_t>>>& Added) {
    // Opens as a writer, so the caller must have ended every child that writes.
    TGeoDB db(nullptr);
    db.SetDBName(Base);
    EXPECT_TRUE(IndexesMatch(db));
    std::map<std::string, int> found;
    for (int k = 1; k <= db.GetNumEntries(); ++k) ++found[db.GetSumdata(k).Name.Str()];
    size_t total = 0;
    for (const auto& [who, numbers] : Added)
        for (int32_t n : numbers) {
            const std::string name = std::string(1, who) + "-" + std::to_string(n);
            EXPECT_EQ(found[name], 1) << name;
            TgdbName key = name;
            // Looks the name up through the name index. ASSERT_GT returns from this helper at the
            // first name it cannot find.
            const int rec = db.SearchData(key);
            ASSERT_GT(rec, 0) << name;
            // IntAttrib1 is n, and LatLow is n % 90, as WriterSessions stores them. For n = 95,
            // LatLow is 5.
            EXPECT_EQ(db.GetSumdata(rec).IntAttrib1, n);
            EXPECT_EQ(db.GetSumdata(rec).LatLow, float(n % 90));
            ++total;
        }
    // Every entry is one of the reported additions, so there are no extra or doubled items.
    EXPECT_EQ(static_cast<size_t>(db.GetNumEntries()), total);
    std::set<int32_t> ids;
    // Item identifiers are distinct across all records.
    for (int k = 1; k <= db.GetNumEntries(); ++k) EXPECT_TRUE(ids.insert(db.GetSumdata(k).ItemID).second);
}

// A writer child: sessions of additions (open, add, close); refusals are counted and retried.
void WriterSessions(const std::string& Base, char Who, int Sessions, int PerSession, bool Lazy, int Timeout,
                    const std::function<void(int32_t)>& Report) {
    // n runs on across sessions, so each process's names stay unique and the numbers continue in
    // the next session.
    int n = 0;
    // s advances only after a completed session. A refused opening retries without using up a
    // session.
    for (int s = 0; s < Sessions;) {
        TGeoDB db(nullptr);
        db.SetLockTimeout(Timeout);
        try {
            db.SetDBName(Base);
        } catch (const EQYXGeoDBError&) {
            // -1 marks a refusal. Additions drops it, and the reader test skips it.
            Report(-1); // refused
            ::usleep(1000);
            continue;
        }
        // The lazy mode is set after each opening, so it applies to every session.
        db.SetLazyWrite(Lazy);
        for (int k = 0; k < PerSession; ++k, ++n) {
            db.AddTown(std::string(1, Who) + "-" + std::to_string(n), 0, n, {float(n % 90), 1}, 0, 0);
            // Reported only after AddTown returned. Every reported n must therefore survive, even
            // if the child dies later.
            Report(n);
        }
        // Closing ends the session and lets the other writer in.
        db.SetDBName("");
        ++s;
    }
}

// Keeps only non-negative reports, which are the numbers of completed additions in order.
std::vector<int32_t> Additions(const std::vector<int32_t>& Reports) {
    std::vector<int32_t> r;
    for (int32_t v : Reports)
        if (v >= 0) r.push_back(v);
    return r;
}

TEST_F(GeoDBLock, TwoWritersLoseNothing) {
    for (const bool lazy : {false, true}) {
        SCOPED_TRACE(lazy);
        // Removes every file, so each lazy mode starts from an empty database.
        for (const char* ext : GeoExts) std::filesystem::remove(Base + ext);
        // a is started with time-out 0 and b with 2000 ms. In both, a refused opening is reported
        // and retried after a 1 ms sleep.
        TChild a([&](const auto& Report) { WriterSessions(Base, 'a', 15, 6, lazy, 0, Report); });
        TChild b([&](const auto& Report) { WriterSessions(Base, 'b', 15, 6, lazy, 2000, Report); });
        // Clean needs exit status 0. Work ending in an exception gives 3, and a failed report
        // write gives 4.
        ASSERT_TRUE(TChild::Clean(a.Wait()));
        ASSERT_TRUE(TChild::Clean(b.Wait()));
        ExpectEveryAddition(Base, {{'a', Additions(a.Reports)}, {'b', Additions(b.Reports)}});
        // 15 sessions of 6 additions is 90. Refusals do not use up sessions, so the total is
        // fixed.
        EXPECT_EQ(Additions(a.Reports).size(), 90u);
    }
}

TEST_F(GeoDBLock, ReaderLoopsBesideAWriter) {
    // The writer adds lazily, 25 sessions of 8 towns, waiting up to 2 s for each opening.
    TChild writer([&](const auto& Report) { WriterSessions(Base, 'w', 25, 8, true, 2000, Report); });
    // The reader opens and searches until the writer is done; every database it sees is whole.
    TChild reader([&](const auto& Report) {
        // The reader makes 400 rounds. Each round opens read-only with a 5 ms time-out and reports
        // -1 when refused.
        for (int round = 0; round < 400; ++round) {
            TGeoDB db(nullptr);
            db.SetReadOnly(true);
            db.SetLockTimeout(5);
            try {
                db.SetDBName(Base);
            } catch (const Exception&) {
                Report(-1);
                continue;
            }
            if (!IndexesMatch(db)) ::_exit(5);
            for (int k = 1; k <= db.GetNumEntries(); ++k) {
                const TgdbData d = db.GetSumdata(k);
                // Each record must be found by its identifier at its own position. Its LatLow must
                // match IntAttrib1 % 90, as WriterSessions writes them.
                if (db.SearchForItemID(d.ItemID) != k || d.LatLow != float(d.IntAttrib1 % 90)) ::_exit(6);
            }
            // The count can be 0 but never -1, so it cannot be mistaken for a refusal.
            Report(db.GetNumEntries());
        }
    });
    ASSERT_TRUE(TChild::Clean(writer.Wait()));
    ASSERT_TRUE(TChild::Clean(reader.Wait()));
    ExpectEveryAddition(Base, {{'w', Additions(writer.Reports)}});
    // What the reader saw only grew.
    int last = 0;
    // The writer only adds, so each count the reader saw must be at least the one before it.
    for (int32_t v : reader.Reports)
        if (v >= 0) {
            EXPECT_GE(v, last);
            last = v;
        }
}

TEST_F(GeoDBLock, CollectionWaitsForTheOtherProcess) {
    {
        TGeoDB db(nullptr);
        db.SetDBName(Base);
        // The ten towns c-0 to c-9 carry n as IntAttrib1 and n % 90 as latitude, matching what
        // ExpectEveryAddition checks.
        for (int n = 0; n < 10; ++n) db.AddTown("c-" + std::to_string(n), 0, n, {float(n % 90), 1}, 0, 0);
        // The lake becomes item 11, is replaced once and then deleted, so only the ten towns
        // remain when collection runs.
        db.AddLake("lake", {{1, 1}, {2, 2}}, 0, 0, 0, 0, 0, 0, 0, 0);
        db.ReplaceLake(11, "lake", {{3, 3}, {4, 4}}, 0, 0, 0, 0, 0, 0, 0, 0);
        db.DeleteData(11);
    }
    // The pipe makes the parent wait until the holder has opened. The collector's first opening
    // then surely meets a held database.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The holder adds lazily while the collector tries to collect.
    TChild holder([&](const auto& Report) {
        TGeoDB db(nullptr);
        db.SetDBName(Base);
        db.SetLazyWrite(true);
        const char go = 1;
        // The holder signals only after opening. If it cannot write the byte, it exits with code
        // 7.
        if (::write(ready[1], &go, 1) != 1) ::_exit(7);
        // Thirty additions numbered 10 to 39, 5 ms apart, keep the database held for at least 150
        // ms.
        for (int n = 10; n < 40; ++n) {
            db.AddTown("c-" + std::to_string(n), 0, n, {float(n % 90), 1}, 0, 0);
            Report(n);
            ::usleep(5000);
        }
        db.SetDBName("");
    });
    char go = 0;
    // Blocks until the holder has opened.
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    TChild collector([&](const auto& Report) {
        TGeoDB db(nullptr);
        try {
            // The first opening uses the default, with no time-out set. It must be refused, and if
            // it succeeds the child exits with code 8.
            db.SetDBName(Base);
            ::_exit(8); // a second writer must be refused
        } catch (const EQYXGeoDBError&) {
            Report(-1);
        }
        // With 10 s allowed, the collector waits for the holder to close and then collects.
        db.SetLockTimeout(10000);
        db.SetDBName(Base);
        db.GarbageCollection();
        Report(db.GetNumEntries());
    });
    ASSERT_TRUE(TChild::Clean(holder.Wait()));
    ASSERT_TRUE(TChild::Clean(collector.Wait()));
    // There are exactly two reports: the refusal's -1, then the count after collection.
    ASSERT_EQ(collector.Reports.size(), 2u);
    // The count is 10 initial towns plus 30 from the holder, so collection lost nothing.
    EXPECT_EQ(collector.Reports[1], 40);
    std::vector<int32_t> all(40);
    for (int n = 0; n < 40; ++n) all[static_cast<size_t>(n)] = n;
    ExpectEveryAddition(Base, {{'c', all}});
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
} // namespace qyx::test
