// TGeoDB: construction, opening and creating the file set, closing, the header and the index files.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "geodb_idmap.h"
#include "geodb_internal.h"
#include "geodb_io.h"
#include <qyx/QYX_dstruct.h>
#include <qyx/QYX_filesys.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/ScopeGuard.h>

namespace qyx {

using geodb::TGdbFile;

namespace geodb {
// Recover compares a marker file with this text byte for byte, so a marker cut short by a crash
// does not match and the switch it names is discarded rather than finished.
std::string MarkerText() {
    return "QYX geo database switch\n.qyxgdd.tmp\n.qyxgds.tmp\nend\n";
}

// Lays out the header: LastItemID at byte 0, FormatCode at 4, the description's length in byte 8
// and up to 60 of its bytes from byte 9, Revision at 72. A 75-character description is stored as
// length 60 followed by its first 60 bytes. OpenDatabase and ReadSystemInformation read the same
// offsets back.
void HeaderToBytes(int LastItemID, int FormatCode, const std::string& Description, int Revision,
                   uint8_t* Dest) {
    // Zeroing first leaves the unused description bytes and the gap before offset 72 as zeros
    // instead of whatever the caller's buffer held.
    std::memset(Dest, 0, GDB_HEADERSIZE);
    std::memcpy(Dest, &LastItemID, 4);
    std::memcpy(Dest + 4, &FormatCode, 4);
    const size_t len = std::min<size_t>(Description.size(), 60);
    Dest[8] = static_cast<uint8_t>(len);
    std::memcpy(Dest + 9, Description.data(), len);
    std::memcpy(Dest + 72, &Revision, 4);
}
} // namespace geodb

// The identifier map exists from construction on, so CloseState, OpenDatabase and the index code
// call it without checking for null.
TGeoDB::TGeoDB(TComponent* AOwner) : TComponent(AOwner), FIdMap(std::make_unique<geodb::TIdMap>()) {}

// Returns the file to write through: the data file when Data is true, else the item file. Without
// lazy writing the file is opened into the caller's Local and closes with it. With lazy writing, a
// handle kept in the object is made and opened on first use and reused until ReleaseHandles.
// Raises EInOutError when the file cannot be opened for writing.
TGdbFile& TGeoDB::WritableFile(bool Data, TGdbFile& Local) {
    const std::string& name = Data ? FDataFile : FItemFile;
    if (!FLazyWrite) {
        Local.OpenOrRaise(name, false);
        return Local;
    }
    auto& h = Data ? FDataHandle : FItemHandle;
    if (!h) h = std::make_unique<TGdbFile>();
    if (!h->IsOpen()) h->OpenOrRaise(name, false);
    return *h;
}

// GarbageCollection calls this before it renames files over the data and item files, and
// SetLazyWrite calls it when lazy writing is switched off.
void TGeoDB::ReleaseHandles() {
    FItemHandle.reset();
    FDataHandle.reset();
}

// Moves the records added since the last merge (1-based numbers in FPending) into the identifier
// index and the four edge indexes. Each edge index gets the new entries sorted on their own and
// merged in, so n entries plus m additions cost about n + m log m instead of a full sort. Being
// const, it can only change members declared mutable.
void TGeoDB::MergePending() const {
    std::vector<int> pending;
    // Swapping empties FPending before the work starts, so a later call does not add the same
    // records again.
    pending.swap(FPending);
    // Identifiers of added items only grow, so they go to the end in the order of addition.
    for (int r : pending) {
        const int32_t id = FRecords[static_cast<size_t>(r - 1)].ItemID;
        FIxItemID.push_back({id, r - 1});
        FIdMap->Insert(id, r - 1);
    }
    // Appended identifiers are usually above all others, and the check passes. Otherwise (an index
    // holding 5, 9 that gets 7 appended) the stable sort restores the order and the identifier map
    // is invalidated.
    if (!std::is_sorted(FIxItemID.begin(), FIxItemID.end(),
                        [](const TIxItemIDRec& a, const TIxItemIDRec& b) { return a.ItemID < b.ItemID; })) {
        std::stable_sort(FIxItemID.begin(), FIxItemID.end(),
                         [](const TIxItemIDRec& a, const TIxItemIDRec& b) { return a.ItemID < b.ItemID; });
        FIdMap->Invalidate();
    }
    auto less = [](const TIxLLRec& a, const TIxLLRec& b) { return a.Value < b.Value; };
    TIxLLRecArray add(pending.size());
    // i picks the edge: 0 LatLow, 1 LatHigh, 2 LongLow, 3 LongHigh. This is the order of
    // FIndexFiles[1..4] and of RebuildIndexes.
    for (int i = 0; i < 4; ++i) {
        for (size_t k = 0; k < pending.size(); ++k) {
            const TgdbData& d = FRecords[static_cast<size_t>(pending[k] - 1)];
            add[k] = {i == 0   ? d.LatLow
                      : i == 1 ? d.LatHigh
                      : i == 2 ? d.LongLow
                               : d.LongHigh,
                      pending[k] - 1};
        }
        std::stable_sort(add.begin(), add.end(), less);
        auto& ix = FIxEdge[i];
        const auto mid = static_cast<std::ptrdiff_t>(ix.size());
        ix.insert(ix.end(), add.begin(), add.end());
        // inplace_merge keeps equal values from the old part ahead of the new ones, so ties stay
        // in the order of addition, as with the stable sorts.
        std::inplace_merge(ix.begin(), ix.begin() + mid, ix.end(), less);
    }
}

// With lazy writing the index changes live only in memory, so they are saved before the final
// flush.
TGeoDB::~TGeoDB() {
    try {
        if (FLazyWrite) SaveAllIndexes();
        Flush();
    } catch (...) {
        // A destructor cannot report; the indexes are rebuilt from the item file on the next open.
    }
}

std::string TGeoDB::GetGDBName() const {
    // The item file name ends in ".qyxgds", which is seven characters. Cutting them gives the base
    // name that OpenDatabase built; the result is empty when the database is closed.
    return FItemFile.empty() ? std::string() : FItemFile.substr(0, FItemFile.size() - 7);
}

// Saves and flushes an open database first. An empty Name then closes it and also switches lazy
// writing off; any other name opens that database.
void TGeoDB::SetGDBName(const std::string& Name) {
    if (IsOpen()) {
        if (FLazyWrite) SaveAllIndexes();
        Flush();
    }
    if (Name.empty()) {
        CloseState();
        FLazyWrite = false;
        return;
    }
    // A database that could not be read completely is not left half open.
    const TScopeFail close([this] { CloseState(); });
    OpenDatabase(Name);
}

void TGeoDB::ResetHeader() {
    FLastItemID = 0;
    FFormatCode = 3;
    FDescription.clear();
    FRevision = 0;
}

// Leaves the object closed. The kept handles are closed before FLock is reset, so the files are
// shut before the lock file's lock is given up to other processes.
void TGeoDB::CloseState() {
    FItemFile.clear();
    FDataFile.clear();
    FJournalFile.clear();
    FMarkerFile.clear();
    for (auto& f : FIndexFiles) f.clear();
    FRecords.clear();
    FNumEntries = 0;
    FIxItemID.clear();
    FIdMap->Invalidate();
    for (auto& ix : FIxEdge) ix.clear();
    FPending.clear();
    ReleaseHandles();
    ResetHeader();
    FLock.reset();
    FOpenReadOnly = false;
    FDirty = false;
}

namespace {
// Loads an index file by raw copy into an array of T. Whole is false when the size is not a
// multiple of sizeof(T): 20 bytes of 8-byte entries give 2 entries and Whole false. Whole is also
// false when the file is missing on a read-only open. A missing file on a writable open is created
// empty and counts as whole; IndexesAgree then rejects it if records exist.
template <class T>
void ReadIndexFile(const std::string& FileName, std::vector<T>& Ix, bool& Whole, bool ReadOnly) {
    std::vector<uint8_t> bytes;
    if (!geodb::ReadWholeFile(FileName, bytes)) {
        if (!ReadOnly) {
            TGdbFile f;
            f.Create(FileName);
        }
        bytes.clear();
        Whole = !ReadOnly;
        Ix.clear();
        return;
    }
    // A trailing partial entry is dropped by the integer division.
    Whole = bytes.size() % sizeof(T) == 0;
    Ix.resize(bytes.size() / sizeof(T));
    if (!Ix.empty()) std::memcpy(Ix.data(), bytes.data(), Ix.size() * sizeof(T));
}
} // namespace

namespace {
// An entry holds the magic at 0, the version at 4, the slot at 8, zeros at 12 to 15, the new
// record at 16, the old record at 16 + GDB_RECORDSIZE, and the CRC in the last four bytes.
constexpr int JournalSize = 260;
constexpr uint32_t JournalMagic = 0x4A585951; // "QYXJ"

// A journal entry: magic, version 1, the 0-based slot, the new and the old record, CRC-32 of all that.
bool JournalValid(const std::vector<uint8_t>& J) {
    // An entry torn by a crash fails the size or the CRC check. Recover then only empties the
    // journal and replays nothing.
    if (J.size() != JournalSize) return false;
    uint32_t magic, crc;
    std::memcpy(&magic, J.data(), 4);
    std::memcpy(&crc, J.data() + JournalSize - 4, 4);
    return magic == JournalMagic && CRC32ofBuffer(J, JournalSize - 4) == crc;
}
} // namespace

void TGeoDB::CheckWritable(const char* Routine) const {
    if (FOpenReadOnly)
        RaiseComponentError<EQYXGeoDBError>(this, std::string(Routine) + ": database is open read-only.");
}

// Any leftover of an interrupted compaction (the marker or either .tmp file) or a non-empty
// journal means Recover must run before the files are read.
bool TGeoDB::RecoveryNeeded() const {
    TGdbFile j;
    return FileExists(FMarkerFile) || FileExists(FDataFile + ".tmp") || FileExists(FItemFile + ".tmp") ||
           (j.Open(FJournalFile, true) && j.Size() > 0);
}

// Settles an interrupted GarbageCollection first, then redoes the one journalled record overwrite,
// then empties the journal. OpenDatabase runs it under the exclusive lock.
void TGeoDB::Recover() {
    const std::string newData = FDataFile + ".tmp", newItems = FItemFile + ".tmp";
    std::vector<uint8_t> marker;
    if (geodb::ReadWholeFile(FMarkerFile, marker)) {
        const std::string expect = geodb::MarkerText();
        // Each rename is guarded by an existence check, because a crash between the two renames
        // leaves one of them already done.
        if (std::string(marker.begin(), marker.end()) == expect) {
            // The new pair was complete before the marker was written: finish the switch.
            if (FileExists(newData)) geodb::RenameFile(newData, FDataFile);
            if (FileExists(newItems)) geodb::RenameFile(newItems, FItemFile);
        }
        geodb::SyncFolderOf(FDataFile);
    }
    // New files without a whole marker are a switch that never began.
    geodb::RemoveFile(newData);
    geodb::RemoveFile(newItems);
    geodb::RemoveFile(FMarkerFile);
    geodb::SyncFolderOf(FDataFile);

    std::vector<uint8_t> j;
    if (!geodb::ReadWholeFile(FJournalFile, j) || j.empty()) return;
    // The first four bytes of a record are its ItemID. Example: an entry for slot 3 with old and
    // new ID 17 is skipped when slot 3 now holds ID 40. It is also skipped when the slot already
    // holds the new bytes or lies beyond the end of the item file.
    if (JournalValid(j)) {
        // Redo the journalled overwrite unless the slot has since been given to another item
        // (identifiers are never reused, so its identifier tells).
        int32_t slot, newID, oldID;
        std::memcpy(&slot, j.data() + 8, 4);
        std::memcpy(&newID, j.data() + 16, 4);
        std::memcpy(&oldID, j.data() + 16 + GDB_RECORDSIZE, 4);
        TGdbFile items;
        if (items.Open(FItemFile, false) && slot >= 0 &&
            int64_t{slot + 1} * GDB_RECORDSIZE <= items.Size()) {
            uint8_t cur[GDB_RECORDSIZE];
            items.ReadAt(int64_t{slot} * GDB_RECORDSIZE, cur, GDB_RECORDSIZE);
            int32_t curID;
            std::memcpy(&curID, cur, 4);
            if ((curID == newID || curID == oldID) && std::memcmp(cur, j.data() + 16, GDB_RECORDSIZE) != 0) {
                items.WriteAt(int64_t{slot} * GDB_RECORDSIZE, j.data() + 16, GDB_RECORDSIZE);
                items.Sync();
            }
        }
    }
    TGdbFile jf;
    // The journal is emptied even when its entry was invalid or skipped. It exists at this point
    // because ReadWholeFile read it.
    jf.OpenOrRaise(FJournalFile, false);
    jf.Truncate(0);
    jf.Sync();
}

// Overwrites record RecNo (1-based) using the journal. The entry, holding the new record and the
// current in-memory one, is written and synced before WriteRecord touches the slot, so Recover can
// redo a write cut off by a crash. Only Flush and Recover empty the journal; each call rewrites
// the single entry at offset 0.
void TGeoDB::WriteRecordInPlace(int RecNo, const TgdbData& Data, bool Block) {
    std::vector<uint8_t> j(JournalSize, 0);
    std::memcpy(j.data(), &JournalMagic, 4);
    const uint32_t version = 1;
    const int32_t slot = RecNo - 1;
    std::memcpy(j.data() + 4, &version, 4);
    std::memcpy(j.data() + 8, &slot, 4);
    GdbDataToBytes(Data, j.data() + 16);
    GdbDataToBytes(FRecords[static_cast<size_t>(slot)], j.data() + 16 + GDB_RECORDSIZE);
    const uint32_t crc = CRC32ofBuffer(j, JournalSize - 4);
    std::memcpy(j.data() + JournalSize - 4, &crc, 4);
    // Without this sync the journalled record could reach the disk pointing at block bytes that
    // are still only in the cache.
    if (Block) {
        // The block the new record points to reaches the disk before the record can.
        TGdbFile local;
        WritableFile(true, local).Sync();
    }
    TGdbFile jf;
    const bool created = !jf.Open(FJournalFile, false);
    if (created) jf.Create(FJournalFile);
    jf.WriteAt(0, j.data(), JournalSize);
    jf.Sync();
    // Only a newly created journal needs its folder entry made durable; for an existing file the
    // file sync is enough.
    if (created) geodb::SyncFolderOf(FJournalFile);
    WriteRecord(RecNo, Data);
}

// Syncs the item, data and index files, using the kept handles when lazy writing has them open,
// then empties the journal, because every change it guarded is now on disk. Does nothing when the
// database is closed, read-only or unchanged since the last flush.
void TGeoDB::Flush() {
    if (!IsOpen() || FOpenReadOnly || !FDirty) return;
    auto sync = [](std::unique_ptr<TGdbFile>& Handle, const std::string& Name) {
        if (Handle && Handle->IsOpen())
            Handle->Sync();
        else
            geodb::SyncFile(Name);
    };
    sync(FItemHandle, FItemFile);
    sync(FDataHandle, FDataFile);
    for (const auto& f : FIndexFiles) geodb::SyncFile(f);
    // The journalled changes are on the disk now; the journal is emptied.
    TGdbFile j;
    if (j.Open(FJournalFile, false) && j.Size() > 0) {
        j.Truncate(0);
        j.Sync();
    }
    geodb::SyncFolderOf(FItemFile);
    FDirty = false;
}

// The order matters: lock first, recovery before any file is read, then the indexes, the item file
// and the data header, and last the check of the indexes against the records. A writer takes the
// lock exclusively and may create the lock file. A reader takes it shared and creates it only when
// the item file exists.
void TGeoDB::OpenDatabase(const std::string& Name) {
    CloseState();
    const std::string base = StripExtension(Name);
    FItemFile = base + ".qyxgds";
    FDataFile = base + ".qyxgdd";
    FJournalFile = base + ".qyxgdj";
    FMarkerFile = base + ".qyxgdm";
    // Index files end in .qyxgi0 to .qyxgi4: 0 is the identifier index, and 1 to 4 are the edge
    // indexes in FIxEdge order.
    for (int i = 0; i < 5; ++i) FIndexFiles[i] = base + ".qyxgi" + char('0' + i);
    FOpenReadOnly = FReadOnly;
    const bool ro = FOpenReadOnly;

    auto inUse = [&] {
        RaiseComponentError<EQYXGeoDBError>(this,
                                            "SetGDBName: database \"" + base + "\" is in use by another process.");
    };
    FLock = std::make_unique<geodb::TGdbLock>();
    if (!FLock->Acquire(base + ".qyxgdl", !ro, !ro || FileExists(FItemFile), FLockTimeout)) inUse();
    if (RecoveryNeeded()) {
        // Repairs need the exclusive lock; a reader takes it for their time.
        if (ro && !FLock->Change(true, FLockTimeout)) inUse();
        Recover();
        if (ro && !FLock->Change(false, FLockTimeout)) inUse();
    }

    bool whole = true, w;
    for (int i = 1; i <= 4; ++i) {
        ReadIndexFile(FIndexFiles[i], FIxEdge[i - 1], w, ro);
        whole = whole && w;
    }
    ReadIndexFile(FIndexFiles[0], FIxItemID, w, ro);
    FIdMap->Invalidate();
    whole = whole && w;

    // Item file: whole records only; a torn last record (an interrupted addition) is cut off, and so
    // are records of zeros at the end (space a power loss left unwritten; a written record never is
    // all zeros, its name being blank-filled).
    std::vector<uint8_t> bytes;
    // A missing item file starts an empty database on a writable open. On a read-only open it
    // raises error 2 (file not found).
    if (!geodb::ReadWholeFile(FItemFile, bytes)) {
        if (ro) geodb::RaiseInOut(2, FItemFile);
        TGdbFile f;
        f.Create(FItemFile);
        ResetHeader();
        FDirty = true;
    }
    FNumEntries = static_cast<int>(bytes.size() / GDB_RECORDSIZE);
    bool cut = bytes.size() % GDB_RECORDSIZE != 0;
    // Example: three records plus 50 bytes, with the third record all zeros, give FNumEntries 3
    // and then 2, with cut set; the file is then truncated to two records.
    while (FNumEntries > 0 &&
           std::all_of(bytes.begin() + int64_t{FNumEntries - 1} * GDB_RECORDSIZE,
                       bytes.begin() + int64_t{FNumEntries} * GDB_RECORDSIZE, [](uint8_t b) { return b == 0; })) {
        --FNumEntries;
        cut = true;
    }
    FRecords.resize(static_cast<size_t>(FNumEntries));
    for (int k = 0; k < FNumEntries; ++k)
        FRecords[static_cast<size_t>(k)] = GdbDataFromBytes(bytes.data() + int64_t{k} * GDB_RECORDSIZE);
    // A deletion interrupted between moving the last record and cutting it off leaves that record
    // twice; the copy at the end goes.
    if (FNumEntries >= 2) {
        const uint8_t* last = bytes.data() + int64_t{FNumEntries - 1} * GDB_RECORDSIZE;
        for (int k = 0; k < FNumEntries - 1; ++k)
            if (FRecords[static_cast<size_t>(k)].ItemID == FRecords.back().ItemID &&
                std::memcmp(bytes.data() + int64_t{k} * GDB_RECORDSIZE, last, GDB_RECORDSIZE) == 0) {
                --FNumEntries;
                FRecords.pop_back();
                cut = true;
                break;
            }
    }
    // On a read-only open the cut records are dropped in memory only.
    if (cut && !ro) {
        TGdbFile f;
        f.OpenOrRaise(FItemFile, false);
        f.Truncate(int64_t{FNumEntries} * GDB_RECORDSIZE);
        FDirty = true;
    }

    // Data file: the header, or a new file holding the default header.
    TGdbFile data;
    // The header is read through a read-only handle even on a writable open; header writes go
    // through WritableFile.
    if (data.Open(FDataFile, true)) {
        uint8_t h[GDB_HEADERSIZE];
        data.ReadAt(0, h, GDB_HEADERSIZE);
        std::memcpy(&FLastItemID, h, 4);
        std::memcpy(&FFormatCode, h + 4, 4);
        FDescription.assign(reinterpret_cast<const char*>(h + 9), std::min<size_t>(h[8], 60));
        std::memcpy(&FRevision, h + 72, 4);
    } else {
        if (ro) geodb::RaiseInOut(2, FDataFile);
        uint8_t h[GDB_HEADERSIZE];
        geodb::HeaderToBytes(FLastItemID, FFormatCode, FDescription, FRevision, h);
        FDirty = true;
        data.Create(FDataFile);
        data.WriteAt(0, h, GDB_HEADERSIZE);
    }
    data.Close();

    // Identifiers are never given twice, even when the header lags behind the item file.
    for (const auto& r : FRecords) FLastItemID = std::max(FLastItemID, r.ItemID);

    // SaveAllIndexes returns at once when read-only, so a reader rebuilds the indexes in memory
    // only.
    if (!whole || !IndexesAgree()) {
        RebuildIndexes();
        SaveAllIndexes();
    }
    // What opening repaired or created reaches the disk at once.
    Flush();
}

// Each index must have one entry per record, name every record exactly once, carry the record's
// own value and be in ascending order. Edge values are compared bit for bit, so a NaN edge matches
// its stored copy, which == would reject.
bool TGeoDB::IndexesAgree() const {
    const size_t n = FRecords.size();
    if (FIxItemID.size() != n) return false;
    for (const auto& ix : FIxEdge)
        if (ix.size() != n) return false;
    std::vector<uint8_t> seen(n);
    for (size_t k = 0; k < n; ++k) {
        const auto& e = FIxItemID[k];
        if (e.RecNo < 0 || static_cast<size_t>(e.RecNo) >= n || seen[static_cast<size_t>(e.RecNo)])
            return false;
        seen[static_cast<size_t>(e.RecNo)] = 1;
        if (FRecords[static_cast<size_t>(e.RecNo)].ItemID != e.ItemID) return false;
        if (k > 0 && FIxItemID[k - 1].ItemID > e.ItemID) return false;
    }
    for (int i = 0; i < 4; ++i) {
        std::fill(seen.begin(), seen.end(), 0);
        const auto& ix = FIxEdge[i];
        for (size_t k = 0; k < n; ++k) {
            const auto& e = ix[k];
            if (e.RecNo < 0 || static_cast<size_t>(e.RecNo) >= n || seen[static_cast<size_t>(e.RecNo)])
                return false;
            seen[static_cast<size_t>(e.RecNo)] = 1;
            const auto& r = FRecords[static_cast<size_t>(e.RecNo)];
            const float v = i == 0 ? r.LatLow : i == 1 ? r.LatHigh : i == 2 ? r.LongLow : r.LongHigh;
            if (std::memcmp(&v, &e.Value, sizeof v) != 0) return false;
            if (k > 0 && e.Value < ix[k - 1].Value) return false;
        }
    }
    return true;
}

// Rebuilds all five indexes from FRecords in memory, covering pending additions too. The stable
// sorts keep equal identifiers and equal edge values in record order.
void TGeoDB::RebuildIndexes() {
    FPending.clear();
    FIdMap->Invalidate();
    const size_t n = FRecords.size();
    FIxItemID.resize(n);
    for (size_t k = 0; k < n; ++k) FIxItemID[k] = {FRecords[k].ItemID, static_cast<int32_t>(k)};
    std::stable_sort(FIxItemID.begin(), FIxItemID.end(),
                     [](const TIxItemIDRec& a, const TIxItemIDRec& b) { return a.ItemID < b.ItemID; });
    for (int i = 0; i < 4; ++i) {
        auto& ix = FIxEdge[i];
        ix.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const auto& r = FRecords[k];
            ix[k] = {i == 0   ? r.LatLow
                     : i == 1 ? r.LatHigh
                     : i == 2 ? r.LongLow
                              : r.LongHigh,
                     static_cast<int32_t>(k)};
        }
        // NaN edges go last so that the others stay in order.
        std::stable_sort(ix.begin(), ix.end(), [](const TIxLLRec& a, const TIxLLRec& b) {
            // Example: edge values 3, NaN, 1 sort to 1, 3, NaN.
            if (std::isnan(a.Value) || std::isnan(b.Value))
                return !std::isnan(a.Value) && std::isnan(b.Value);
            return a.Value < b.Value;
        });
    }
}

void TGeoDB::RecalcIndexes() {
    if (!IsOpen()) return;
    CheckWritable("RecalcIndexes");
    RebuildIndexes();
    SaveAllIndexes();
}

void TGeoDB::SetLazyWrite(bool Value) {
    if (Value == FLazyWrite) return;
    FLazyWrite = Value;
    // Switching lazy writing off saves the in-memory indexes, flushes, and closes the kept
    // handles, so later writes open the file for each call.
    if (!Value) {
        SaveAllIndexes();
        Flush();
        ReleaseHandles();
    }
}

void TGeoDB::SaveAllIndexes() {
    if (FOpenReadOnly) return;
    for (int i = 0; i <= 4; ++i) SaveIndex(i);
}

// Merges pending additions, then writes index Which (0 for identifiers, 1 to 4 for edges) as a
// whole file. Each entry is 8 bytes, and at most FNumEntries entries are written. It does nothing
// when the database is closed or Which lies outside 0 to 4. Setting FDirty makes the next Flush
// sync the file.
void TGeoDB::SaveIndex(int Which) {
    if (FIndexFiles[0].empty() || Which < 0 || Which > 4) return;
    CheckWritable("SaveIndex");
    FlushPending();
    FDirty = true;
    const size_t n = static_cast<size_t>(FNumEntries);
    if (Which == 0)
        geodb::WriteWholeFile(FIndexFiles[0], FIxItemID.data(),
                              static_cast<int64_t>(std::min(n, FIxItemID.size()) * 8));
    else
        geodb::WriteWholeFile(FIndexFiles[Which], FIxEdge[Which - 1].data(),
                              static_cast<int64_t>(std::min(n, FIxEdge[Which - 1].size()) * 8));
}

std::string TGeoDB::GetDescription() const {
    return FDescription;
}

// Writes the header through the mapping when lazy writing is on, and with a positioned write
// otherwise. Any Exception from opening or writing becomes an EQYXGeoDBError naming Routine.
void TGeoDB::WriteHeader(const char* Routine) {
    CheckWritable(Routine);
    FDirty = true;
    uint8_t h[GDB_HEADERSIZE];
    geodb::HeaderToBytes(FLastItemID, FFormatCode, FDescription, FRevision, h);
    bool written = false;
    try {
        TGdbFile local;
        TGdbFile& f = WritableFile(true, local);
        if (FLazyWrite)
            f.WriteMapped(0, h, GDB_HEADERSIZE);
        else
            f.WriteAt(0, h, GDB_HEADERSIZE);
        written = true;
    } catch (const Exception&) {
    }
    if (!written) RaiseComponentError<EQYXGeoDBError>(this, std::string(Routine) + ": cannot open database.");
}

void TGeoDB::SetDescription(const std::string& Text) {
    if (!IsOpen()) return;
    CheckWritable("SetDescription");
    // Cutting to 60 characters here keeps the in-memory description equal to what the header
    // stores.
    FDescription = Text.substr(0, 60);
    WriteHeader("SetDescription");
}

void TGeoDB::SetRevision(int Value) {
    if (!IsOpen()) return;
    CheckWritable("SetRevision");
    FRevision = Value;
    WriteHeader("SetRevision");
}

void TGeoDB::Progress(int Percent) {
    if (OnPercentDone && FReportProgress) OnPercentDone(this, Percent);
}

void TGeoDB::Progress(double Percent) {
    // nearbyint rounds under the current rounding mode; under the default mode 50.5 reports 50 and
    // 50.6 reports 51.
    if (OnPercentDone && FReportProgress) OnPercentDone(this, static_cast<int>(std::nearbyint(Percent)));
}

} // namespace qyx
