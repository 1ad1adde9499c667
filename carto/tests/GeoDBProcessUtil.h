// Helpers of the geo database tests that run work in child processes: a seeded sequence of
// operations with a model of the expected items, children that report every operation that returned
// through a pipe, and a hook that ends a child just before a chosen file change (optionally with the
// change half made).
#pragma once

#include "GeoDBTestUtil.h"

#include "../src/geodb_io.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace qyx::test {

/// An item as the operations made it; ItemID -1 for an addition whose identifier is not known yet.
struct TModelItem {
    int32_t ItemID = 0;
    TgdbItem Kind = gitTown;
    std::string Name;
    int IntAttrib1 = 0;
    float Lat = 0, Long = 0;
    TgdbPolygon Points;
    std::vector<uint8_t> Blob;
};
using TModel = std::vector<TModelItem>; // in item-number order

enum class TOpKind { Add, Replace, Delete, Update, Collect };
struct TOp {
    TOpKind Kind = TOpKind::Add;
    int RecNo = 0;
    TModelItem Item;
};

/// Operation Index of the sequence Seed on a database of NumEntries items. Big: polygons of up to 3000
/// points and BLOBs of up to 150 KB now and then.
inline TOp MakeOp(uint32_t Seed, int Index, int NumEntries, bool Big) {
    std::mt19937 g(Seed * 7919u + static_cast<uint32_t>(Index));
    const int r = static_cast<int>(g() % 100);
    TOp op;
    const int addShare = NumEntries > 120 ? 30 : 45;
    if (NumEntries == 0 || r < addShare) op.Kind = TOpKind::Add;
    else if (r < 60) op.Kind = TOpKind::Replace;
    else if (r < 80) op.Kind = TOpKind::Delete;
    else if (r < 94) op.Kind = TOpKind::Update;
    else op.Kind = TOpKind::Collect;
    op.RecNo = NumEntries > 0 ? 1 + static_cast<int>(g() % static_cast<uint32_t>(NumEntries)) : 0;
    TModelItem& it = op.Item;
    it.Name = "i" + std::to_string(Index);
    it.IntAttrib1 = Index;
    switch (g() % 4) {
    case 0:
        it.Kind = gitTown;
        it.Lat = float(g() % 180) - 90;
        it.Long = float(g() % 360) - 180;
        break;
    case 1:
    case 2: {
        it.Kind = g() % 2 ? gitLake : gitRiver;
        const uint32_t most = Big && g() % 8 == 0 ? 3000 : 60;
        it.Points.resize(g() % most);
        for (auto& p : it.Points) p = {float(g() % 1800) / 10 - 90, float(g() % 3600) / 10 - 180};
        break;
    }
    default: {
        it.Kind = gitBLOB;
        const uint32_t most = Big && g() % 8 == 0 ? 150000 : 3000;
        it.Blob.resize(g() % most);
        for (auto& b : it.Blob) b = static_cast<uint8_t>(g());
    }
    }
    return op;
}

/// Carries the operation out; the identifier of an added item, else 0.
inline int32_t ApplyOp(TGeoDB& Db, const TOp& Op) {
    const TModelItem& it = Op.Item;
    const TMetaInfo meta{};
    const bool add = Op.Kind == TOpKind::Add;
    switch (Op.Kind) {
    case TOpKind::Add:
    case TOpKind::Replace:
        switch (it.Kind) {
        case gitTown:
            if (add)
                Db.AddTown(it.Name, 0, it.IntAttrib1, {it.Lat, it.Long}, 0, 0);
            else
                Db.ReplaceTown(Op.RecNo, it.Name, 0, it.IntAttrib1, {it.Lat, it.Long}, 0, 0);
            break;
        case gitLake:
            if (add)
                Db.AddLake(it.Name, it.Points, 0, it.IntAttrib1, 0, 0, 0, 0, 0, 0);
            else
                Db.ReplaceLake(Op.RecNo, it.Name, it.Points, 0, it.IntAttrib1, 0, 0, 0, 0, 0, 0);
            break;
        case gitRiver:
            if (add)
                Db.AddRiver(it.Name, it.Points, 0, it.IntAttrib1, 0, 0, 0, 0, 0, 0);
            else
                Db.ReplaceRiver(Op.RecNo, it.Name, it.Points, 0, it.IntAttrib1, 0, 0, 0, 0, 0, 0);
            break;
        default:
            if (add)
                Db.AddBLOB(it.Name, 0, it.IntAttrib1, 1, 2, 3, 4, 0, 0, meta, it.Blob.data(),
                           static_cast<int>(it.Blob.size()));
            else
                Db.ReplaceBLOB(Op.RecNo, it.Name, 0, it.IntAttrib1, 1, 2, 3, 4, 0, 0, meta, it.Blob.data(),
                               static_cast<int>(it.Blob.size()));
        }
        return add ? Db.GetLastItemID() : 0;
    case TOpKind::Delete: Db.DeleteData(Op.RecNo); return 0;
    case TOpKind::Update: {
        TgdbData d = Db.GetSumdata(Op.RecNo);
        d.Name = it.Name;
        d.IntAttrib1 = it.IntAttrib1;
        Db.UpdateBasicData(Op.RecNo, d);
        return 0;
    }
    case TOpKind::Collect: Db.GarbageCollection(); return 0;
    }
    return 0;
}

/// The same operation on the model; NewID is the identifier of an addition.
inline void ApplyToModel(TModel& M, const TOp& Op, int32_t NewID) {
    const size_t k = static_cast<size_t>(Op.RecNo - 1);
    switch (Op.Kind) {
    case TOpKind::Add:
        M.push_back(Op.Item);
        M.back().ItemID = NewID;
        break;
    case TOpKind::Replace: {
        const int32_t id = M[k].ItemID;
        M[k] = Op.Item;
        M[k].ItemID = id;
        break;
    }
    case TOpKind::Delete:
        M[k] = M.back();
        M.pop_back();
        break;
    case TOpKind::Update:
        M[k].Name = Op.Item.Name;
        M[k].IntAttrib1 = Op.Item.IntAttrib1;
        break;
    case TOpKind::Collect: break;
    }
}

/// True when the open database holds exactly the model's items in order, with their blocks.
inline ::testing::AssertionResult MatchesModel(TGeoDB& Db, const TModel& M) {
    if (Db.GetNumEntries() != static_cast<int>(M.size()))
        return ::testing::AssertionFailure() << Db.GetNumEntries() << " items, expected " << M.size();
    for (size_t k = 0; k < M.size(); ++k) {
        const int rec = static_cast<int>(k) + 1;
        const TModelItem& it = M[k];
        const TgdbData d = Db.GetSumdata(rec);
        auto fail = [&](const char* What) {
            return ::testing::AssertionFailure() << "item " << rec << " (" << it.Name << "): " << What;
        };
        if (it.ItemID >= 0 && d.ItemID != it.ItemID) return fail("identifier");
        if (d.Name.Str() != it.Name || d.ItemType != it.Kind || d.IntAttrib1 != it.IntAttrib1)
            return fail("record");
        if (it.Kind == gitTown && (d.LatLow != it.Lat || d.LongLow != it.Long)) return fail("location");
        if (it.Kind == gitLake || it.Kind == gitRiver) {
            TgdbPolygon p;
            if (!Db.RetrievePolygon(rec, p) || p != it.Points) return fail("points");
        }
        if (it.Kind == gitBLOB) {
            std::vector<uint8_t> b(it.Blob.size() + 1);
            TMetaInfo m;
            if (!Db.RetrieveBLOB(rec, m, b.data(), static_cast<int>(b.size())) || d.DataSize != int(it.Blob.size()) ||
                !std::equal(it.Blob.begin(), it.Blob.end(), b.begin()))
                return fail("BLOB");
        }
    }
    return ::testing::AssertionSuccess();
}

/// Ends the calling process just before its KillAt-th file change (counted from 1); with Tear, a write
/// is first made for half of its bytes.
inline void KillAtChange(int KillAt, bool Tear) {
    auto count = std::make_shared<int>(0);
    geodb::SetWriteHook([count, KillAt, Tear](const geodb::TFileEvent& E) {
        if (++*count != KillAt) return;
        if (Tear && E.Kind == geodb::TFileChange::fcWrite && E.Count > 1) {
            const int h = ::open(E.File.c_str(), O_WRONLY);
            if (h >= 0) {
                [[maybe_unused]] const ssize_t n =
                    ::pwrite(h, E.Data, static_cast<size_t>(E.Count / 2), E.Offset);
                ::close(h);
            }
        }
        ::raise(SIGKILL);
    });
}

/// A child process running Work, which reports 32-bit values through Report.
class TChild {
public:
    explicit TChild(const std::function<void(const std::function<void(int32_t)>& Report)>& Work) {
        int fds[2];
        if (::pipe(fds) != 0) ADD_FAILURE() << "pipe";
        FPid = ::fork();
        if (FPid == 0) {
            ::close(fds[0]);
            int code = 0;
            try {
                Work([&](int32_t V) {
                    if (::write(fds[1], &V, sizeof V) != sizeof V) ::_exit(4);
                });
            } catch (...) {
                code = 3;
            }
            ::_exit(code);
        }
        ::close(fds[1]);
        FRead = fds[0];
    }
    ~TChild() {
        if (FPid > 0 && !FDone) {
            ::kill(FPid, SIGKILL);
            Wait();
        }
        if (FRead >= 0) ::close(FRead);
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    void Kill() { ::kill(FPid, SIGKILL); }
    /// Waits for the end; the reports are then in Reports. Returns the wait status.
    int Wait() {
        int32_t v;
        while (::read(FRead, &v, sizeof v) == sizeof v) Reports.push_back(v);
        int st = 0;
        ::waitpid(FPid, &st, 0);
        FDone = true;
        return st;
    }
    static bool Killed(int Status) { return WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL; }
    static bool Clean(int Status) { return WIFEXITED(Status) && WEXITSTATUS(Status) == 0; }
    std::vector<int32_t> Reports;

private:
    pid_t FPid = -1;
    int FRead = -1;
    bool FDone = false;
};

/// Copies the database files B.* (the seven, the journal, the marker, new files of a collection); the
/// copy starts without a lock file.
inline void CopyDatabase(const std::string& From, const std::string& To) {
    for (const char* ext : {".qyxgds", ".qyxgdd", ".qyxgi0", ".qyxgi1", ".qyxgi2", ".qyxgi3", ".qyxgi4", ".qyxgdj",
                            ".qyxgdm", ".qyxgds.tmp", ".qyxgdd.tmp"}) {
        std::filesystem::remove(To + ext);
        if (std::filesystem::exists(From + ext)) std::filesystem::copy_file(From + ext, To + ext);
    }
    std::filesystem::remove(To + ".qyxgdl"); // the lock file of the copy is its own
}

} // namespace qyx::test
