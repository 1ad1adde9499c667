// Killed processes lose nothing that returned: a child works through a seeded sequence of additions,
// replacements, deletions, updates and collections and reports each operation that returned; it is
// killed at random times and just before chosen file changes (some half made), including the repair
// its own opening performs. The parent opens a copy of the files as the kill left them and checks
// every item, block and index against the reports: the database holds the reported state, or that
// state with the operation in progress completed. QYX_GEODB_CRASH_POINTS sets the number of kills
// (a few dozen by default; scripts/geodb-crash runs thousands).
#include "GeoDBProcessUtil.h"

namespace qyx::test {
namespace {

class GeoDBCrash : public ::testing::Test {
protected:
    void SetUp() override { geodb::SetSyncToDisk(false); }
    void TearDown() override {
        geodb::SetSyncToDisk(true);
        geodb::SetWriteHook(nullptr);
    }
};

int CrashPoints(int Short) {
    const char* v = std::getenv("QYX_GEODB_CRASH_POINTS");
    return v ? std::max(1, std::atoi(v)) : Short;
}
bool BigItems() {
    return std::getenv("QYX_GEODB_CRASH_POINTS") != nullptr;
}

void CrashRun(uint32_t Seed, bool Lazy, int Points) {
    TGeoTempDir dir;
    const std::string base = dir("c"), check = dir("v");
    const bool big = BigItems();
    TModel model;
    int nextOp = 0;
    int32_t maxID = 0;
    std::mt19937 g(Seed);
    constexpr int OpsPerChild = 16;
    for (int point = 0; point < Points; ++point) {
        const int mode = point % 3; // 0 kill before a change, 1 the same with the change half made, 2 timed
        const int killAt = mode < 2 ? 1 + static_cast<int>(g() % 80) : 0;
        const int lastOp = nextOp + OpsPerChild;
        const int firstOp = nextOp;
        TChild child([&](const std::function<void(int32_t)>& Report) {
            if (killAt > 0) KillAtChange(killAt, mode == 1);
            TGeoDB db(nullptr);
            db.SetDBName(base);
            db.SetLazyWrite(Lazy);
            for (int i = firstOp; i < lastOp; ++i) {
                const int32_t id = ApplyOp(db, MakeOp(Seed, i, db.GetNumEntries(), big));
                Report(i);
                Report(id);
            }
            db.SetDBName("");
        });
        if (mode == 2) {
            ::usleep(static_cast<useconds_t>(g() % 20000));
            child.Kill();
        }
        const int status = child.Wait();
        ASSERT_TRUE(TChild::Killed(status) || TChild::Clean(status)) << "child status " << status;
        SCOPED_TRACE("kill point " + std::to_string(point) + " mode " + std::to_string(mode) + " change " +
                     std::to_string(killAt));
        for (size_t r = 0; r + 1 < child.Reports.size(); r += 2) {
            const int i = child.Reports[r];
            const int32_t id = child.Reports[r + 1];
            ASSERT_EQ(i, nextOp);
            const TOp op = MakeOp(Seed, i, static_cast<int>(model.size()), big);
            if (op.Kind == TOpKind::Add) {
                ASSERT_GT(id, maxID) << "an identifier given twice";
                maxID = id;
            }
            ApplyToModel(model, op, id);
            ++nextOp;
        }
        const bool inProgress = TChild::Killed(status) && nextOp < lastOp;
        TModel after = model;
        const TOp pending = MakeOp(Seed, nextOp, static_cast<int>(model.size()), big);
        if (inProgress) ApplyToModel(after, pending, -1);

        // The next child opens the files as they are; the check works on a copy.
        CopyDatabase(base, check);
        TGeoDB db(nullptr);
        db.SetDBName(check);
        ASSERT_TRUE(IndexesMatch(db));
        const bool isNew = inProgress && MatchesModel(db, after);
        if (isNew) {
            model = after;
            if (pending.Kind == TOpKind::Add) {
                ASSERT_GT(db.GetSumdata(db.GetNumEntries()).ItemID, maxID);
                model.back().ItemID = db.GetSumdata(db.GetNumEntries()).ItemID;
                maxID = model.back().ItemID;
            }
            ++nextOp;
        } else {
            ASSERT_TRUE(MatchesModel(db, model)) << (inProgress ? "neither before nor after the operation" : "");
        }
        ASSERT_GE(db.GetLastItemID(), maxID);
    }
}

TEST_F(GeoDBCrash, KilledWriterLosesNothingThatReturned) {
    CrashRun(11, false, CrashPoints(45));
}

TEST_F(GeoDBCrash, KilledLazyWriterLosesNothingThatReturned) {
    CrashRun(23, true, CrashPoints(45));
}

// A database with garbage blocks, collected by a child killed just before each of the collection's
// file changes, once as it is and once with the change half made: every item keeps its data.
TEST_F(GeoDBCrash, CollectionKilledAtEveryChange) {
    TGeoTempDir dir;
    const std::string prepared = dir("p");
    TModel model;
    {
        TGeoDB db(nullptr);
        db.SetDBName(prepared);
        for (int i = 0; i < 40; ++i) {
            const TOp op = MakeOp(5, i, db.GetNumEntries(), false);
            if (op.Kind == TOpKind::Collect) continue;
            ApplyToModel(model, op, ApplyOp(db, op));
        }
    }
    for (const bool lazy : {false, true}) {
        // The changes of opening and of the collection, counted in a run that is not killed.
        int opening = 0, total = 0;
        {
            const std::string counted = dir("n");
            CopyDatabase(prepared, counted);
            int n = 0;
            geodb::SetWriteHook([&](const geodb::TFileEvent&) { ++n; });
            TGeoDB db(nullptr);
            db.SetDBName(counted);
            db.SetLazyWrite(lazy);
            opening = n;
            EXPECT_GT(db.GarbageCollection(), 0);
            total = n;
            geodb::SetWriteHook(nullptr);
        }
        ASSERT_GT(total - opening, 5);
        for (int change = opening + 1; change <= total; ++change)
            for (const bool tear : {false, true}) {
                SCOPED_TRACE("lazy " + std::to_string(lazy) + " change " + std::to_string(change) + " torn " +
                             std::to_string(tear));
                const std::string work = dir("w");
                CopyDatabase(prepared, work);
                TChild child([&](const std::function<void(int32_t)>&) {
                    KillAtChange(change, tear);
                    TGeoDB db(nullptr);
                    db.SetDBName(work);
                    db.SetLazyWrite(lazy);
                    db.GarbageCollection();
                });
                ASSERT_TRUE(TChild::Killed(child.Wait()));
                TGeoDB db(nullptr);
                db.SetDBName(work);
                EXPECT_TRUE(MatchesModel(db, model));
                EXPECT_TRUE(IndexesMatch(db));
                EXPECT_FALSE(std::filesystem::exists(work + ".qyxgdm"));
                EXPECT_FALSE(std::filesystem::exists(work + ".qyxgdd.tmp"));
                // A later collection keeps every block too.
                db.GarbageCollection();
                EXPECT_TRUE(MatchesModel(db, model));
            }
    }
}

// An in-place record change cut part-way and then killed: reopening gives the old record or the new
// one, never a mixture, and the other items are untouched.
TEST_F(GeoDBCrash, TornRecordOverwriteGivesOldOrNew) {
    TGeoTempDir dir;
    const std::string prepared = dir("p");
    TModel model;
    {
        TGeoDB db(nullptr);
        db.SetDBName(prepared);
        for (int i = 0; i < 12; ++i) {
            TOp op = MakeOp(9, i, db.GetNumEntries(), false);
            op.Kind = TOpKind::Add;
            ApplyToModel(model, op, ApplyOp(db, op));
        }
    }
    struct Case {
        const char* What;
        TOp Op;
    };
    std::vector<Case> cases;
    for (int rec : {1, 5}) {
        TOp replace = MakeOp(9, 100 + rec, 12, false);
        replace.Kind = TOpKind::Replace;
        replace.RecNo = rec;
        cases.push_back({"replace", replace});
        TOp update = replace;
        update.Kind = TOpKind::Update;
        cases.push_back({"update", update});
        TOp del = replace;
        del.Kind = TOpKind::Delete;
        cases.push_back({"delete", del});
    }
    for (const Case& c : cases)
        for (const int cut : {1, 4, 60, 119}) {
            SCOPED_TRACE(std::string(c.What) + " item " + std::to_string(c.Op.RecNo) + " cut " + std::to_string(cut));
            const std::string work = dir("w");
            CopyDatabase(prepared, work);
            const std::string items = work + ".qyxgds";
            const int64_t recordAt = int64_t{c.Op.RecNo - 1} * GDB_RECORDSIZE;
            TChild child([&](const std::function<void(int32_t)>&) {
                geodb::SetWriteHook([&](const geodb::TFileEvent& E) {
                    if (E.Kind != geodb::TFileChange::fcWrite || E.File != items || E.Offset != recordAt) return;
                    const int h = ::open(E.File.c_str(), O_WRONLY);
                    [[maybe_unused]] const ssize_t n = ::pwrite(h, E.Data, static_cast<size_t>(cut), E.Offset);
                    ::raise(SIGKILL);
                });
                TGeoDB db(nullptr);
                db.SetDBName(work);
                ApplyOp(db, c.Op);
            });
            ASSERT_TRUE(TChild::Killed(child.Wait()));
            TModel after = model;
            ApplyToModel(after, c.Op, 0);
            TGeoDB db(nullptr);
            db.SetDBName(work);
            EXPECT_TRUE(MatchesModel(db, model) || MatchesModel(db, after));
            EXPECT_TRUE(IndexesMatch(db));
        }
}

} // namespace
} // namespace qyx::test
