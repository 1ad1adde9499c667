// TGeoDB: adding, replacing and deleting items.
#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

#include "geodb_idmap.h"
#include "geodb_internal.h"
#include "geodb_io.h"
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/Streams.h>

namespace qyx {

using geodb::ItemRecord;
using geodb::TGdbFile;
using geodb::TItemToStore;

namespace {
// Chunk size for copying BLOB content into the data file; progress is reported per chunk.
constexpr int BlockSize = 16384;
// Empty meta information, written for a BLOB whose item carries no MetaInfo pointer.
const TMetaInfo NoMeta{};
const TgdbPolygon NoPolygon{};

// Keeps what follows the last backslash, slash or colon, or the whole path if there is none:
// "C:\maps\a.png" and "C:a.png" both give "a.png".
std::string FileNamePart(const std::string& Path) {
    const size_t p = Path.find_last_of("\\/:");
    return p == std::string::npos ? Path : Path.substr(p + 1);
}
} // namespace

// Turns Data into GDB_RECORDSIZE bytes and writes them to slot RecNo (counted from 1) of the file
// WritableFile gives for false, the one DeleteData cuts in whole records. The offset is computed
// in 64 bits, so record 3 lands at 2 * GDB_RECORDSIZE with no int overflow.
void TGeoDB::WriteRecord(int RecNo, const TgdbData& Data) {
    uint8_t b[GDB_RECORDSIZE];
    GdbDataToBytes(Data, b);
    TGdbFile local;
    WritableFile(false, local).WriteAt(int64_t{RecNo - 1} * GDB_RECORDSIZE, b, GDB_RECORDSIZE);
}

// In lazy-write mode the indexes are not saved after each change.
void TGeoDB::SaveIndexesUnlessLazy() {
    if (!FLazyWrite) SaveAllIndexes();
}

// The general form of adding. For polygon kinds the box given here is replaced by one computed
// from the points; FromFile reads a BLOB's content from MetaInfo.FilePath.
void TGeoDB::AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed, TgdbItem ItemType,
                     uint8_t ByteAttrib, TDateTime Date, int IntAttrib1, float LatLow, float LatHigh,
                     float LongLow, float LongHigh, int IntAttrib2, const TMetaInfo& MetaInfo,
                     const void* Data, int SizeOfData, bool FromFile) {
    StoreItem(0, {ItemRecord(Name, ItemType, Closed, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  &Polygon, &MetaInfo, Data, SizeOfData, FromFile, MetaInfo.FilePath.Str()});
}

// Like AddData, but for an existing record; a RecNo below 1 does nothing.
void TGeoDB::ReplaceData(int RecNo, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                         TgdbItem ItemType, uint8_t ByteAttrib, TDateTime Date, int IntAttrib1, float LatLow,
                         float LatHigh, float LongLow, float LongHigh, int IntAttrib2,
                         const TMetaInfo& MetaInfo, const void* Data, int SizeOfData, bool FromFile) {
    ReplaceItem(RecNo, {ItemRecord(Name, ItemType, Closed, Date, IntAttrib1, LatLow, LatHigh, LongLow,
                                   LongHigh, ByteAttrib, IntAttrib2),
                        &Polygon, &MetaInfo, Data, SizeOfData, FromFile, MetaInfo.FilePath.Str()});
}

// StoreItem treats 0 as "add", so numbers below 1 are dropped here rather than turning a
// replacement into an addition.
void TGeoDB::ReplaceItem(int RecNo, const TItemToStore& Item) {
    if (RecNo >= 1) StoreItem(RecNo, Item);
}

// Appends the item's block to the data file when its kind has one (polygon points, or a BLOB's meta
// information and content) and sets the record's offset and size, for a polygon also its bounding box
// and Closed; false for a kind without a block. Operation names the call in the "data file full" error.
bool TGeoDB::StoreBlock(TgdbData& Rec, const TItemToStore& Item, const char* Operation) {
    const TgdbItem ItemType = Rec.ItemType;
    const bool polygon = geodb::IsPolygonKind(ItemType);
    if (!polygon && ItemType != gitBLOB) return false;
    // Without a polygon or meta pointer, empty ones are used, so a polygon item without points
    // stores a block of zero points.
    const TgdbPolygon& Polygon = Item.Polygon ? *Item.Polygon : NoPolygon;
    const TMetaInfo& MetaInfo = Item.MetaInfo ? *Item.MetaInfo : NoMeta;
    TGdbFile local;
    TGdbFile& data = WritableFile(true, local);
    // Every block is appended at the current end of the data file. Offsets are 32-bit in the
    // record, so reserve raises before anything would end past INT32_MAX: at offset 2,147,000,000,
    // a 500,000-byte BLOB plus its 1,024 meta bytes would reach 2,147,501,024 and is refused.
    int64_t offset = data.Size();
    auto reserve = [&](int64_t Bytes) {
        if (offset + Bytes > INT32_MAX)
            RaiseComponentError<EQYXGeoDBError>(this, std::string(Operation) + ": data file full.");
    };
    if (polygon) {
        // Each point takes 8 bytes, so the count is capped at INT32_MAX / 8 to keep count * 8
        // within 32 bits.
        const int count = static_cast<int>(std::min<size_t>(Polygon.size(), INT32_MAX / 8));
        reserve(int64_t{count} * 8);
        Rec.Closed = Item.Record.Closed;
        // The box starts inverted so that the first point sets all four bounds; with no points it
        // stays inverted (LatLow 90 above LatHigh -90).
        Rec.LatLow = 90;
        Rec.LatHigh = -90;
        Rec.LongLow = 180;
        Rec.LongHigh = -180;
        for (int i = 0; i < count; ++i) {
            const TSCoords& c = Polygon[static_cast<size_t>(i)];
            if (c.Lat < Rec.LatLow) Rec.LatLow = c.Lat;
            if (c.Lat > Rec.LatHigh) Rec.LatHigh = c.Lat;
            if (c.Long < Rec.LongLow) Rec.LongLow = c.Long;
            if (c.Long > Rec.LongHigh) Rec.LongHigh = c.Long;
        }
        // For polygons DataSize counts points, not bytes; for BLOBs it counts content bytes, not
        // including the meta block.
        Rec.DataOffset = static_cast<int32_t>(offset);
        Rec.DataSize = count;
        data.WriteAt(offset, Polygon.data(), int64_t{count} * 8);
        // Progress is reported only after the whole write, once per point, and only when a handler
        // is set and FReportProgress is on.
        if (OnPercentDone && FReportProgress)
            for (int i = 0; i < count; ++i) Progress(i * 100.0 / count);
    } else if (Item.FromFile) {
        int64_t size = 0;
        const std::string& source = Item.SourceFile;
        if (FileExists(source)) {
            TDateTime age;
            // The record's date becomes the source file's date whenever that can be read.
            if (FileAge(source, age)) Rec.Date = age;
            // A negative size is taken as 0; if the source does not exist, size stays 0, so no
            // content is copied and DataSize keeps the 0 set by StoreItem.
            size = std::max<int64_t>(GetFileSizeOf(source), 0);
            reserve(1024 + size);
            Rec.DataSize = static_cast<int32_t>(size);
        }
        Rec.DataOffset = static_cast<int32_t>(offset);
        // Each BLOB block starts with 1,024 bytes of meta information, and the content follows at
        // offset + 1024.
        uint8_t meta[1024];
        MetaInfoToBytes(MetaInfo, meta);
        data.WriteAt(offset, meta, 1024);
        TGdbFile src;
        src.OpenOrRaise(source, true);
        std::vector<uint8_t> buf(BlockSize);
        // The file is copied in chunks of BlockSize bytes: 40,000 bytes go as 16,384, 16,384 and
        // 7,232, reporting 40.96, 81.92 and 100 percent.
        for (int64_t done = 0; done < size;) {
            const int n = static_cast<int>(std::min<int64_t>(BlockSize, size - done));
            src.ReadAt(done, buf.data(), n);
            data.WriteAt(offset + 1024 + done, buf.data(), n);
            done += n;
            Progress(done * 100.0 / size);
        }
    } else {
        // A null Data pointer means no content, and a negative SizeOfData is taken as 0.
        const int size = Item.Data ? std::max(Item.SizeOfData, 0) : 0;
        reserve(1024 + int64_t{size});
        Rec.DataSize = size;
        Rec.DataOffset = static_cast<int32_t>(offset);
        uint8_t meta[1024];
        MetaInfoToBytes(MetaInfo, meta);
        data.WriteAt(offset, meta, 1024);
        const auto* p = static_cast<const uint8_t*>(Item.Data);
        for (int done = 0; done < size;) {
            const int n = std::min(BlockSize, size - done);
            data.WriteAt(offset + 1024 + done, p + done, n);
            done += n;
            // Only full chunks report progress: for 40,000 bytes that gives 40.96 and 81.92, and
            // the final 100 comes from StoreItem.
            if (n == BlockSize) Progress(done * 100.0 / size);
        }
    }
    // True tells StoreItem that a block was written and the offset in Rec points to it.
    return true;
}

// Adds (ReplaceRecNo 0) or replaces an item: header (additions), block, record, indexes. A BLOB from a
// file is read from Item.SourceFile, which may be longer than the 127 characters FilePath keeps.
void TGeoDB::StoreItem(int ReplaceRecNo, const TItemToStore& Item) {
    // Without an open database the call does nothing.
    if (!IsOpen()) return;
    const bool adding = ReplaceRecNo == 0;
    // Replacing a number beyond the last record is ignored.
    if (!adding && ReplaceRecNo > FNumEntries) return;
    CheckWritable(adding ? "AddData" : "ReplaceData");
    // Identifiers are 32-bit and never reused: a file whose last one is the largest takes no more.
    if (adding && FLastItemID == std::numeric_limits<int32_t>::max())
        RaiseComponentError<EQYXGeoDBError>(this, "AddData: no item identifiers left.");
    // The database is marked changed before anything is written.
    FDirty = true;
    Progress(0);

    // The block gives the offset, the size and (for polygons) the box and Closed.
    TgdbData rec = Item.Record;
    // Kinds without a block (towns) keep offset -1 and size 0; Closed stays false unless
    // StoreBlock copies it for a polygon.
    rec.DataOffset = -1;
    rec.DataSize = 0;
    rec.Closed = false;
    if (adding) {
        // The identifier is taken and the header written before the block and the record, so an
        // identifier stays used even if a later step raises.
        ++FLastItemID;
        WriteHeader("AddData");
        rec.ItemID = FLastItemID;
    } else {
        // A replacement keeps the item's identifier.
        rec.ItemID = FRecords[static_cast<size_t>(ReplaceRecNo - 1)].ItemID;
    }
    const bool block = StoreBlock(rec, Item, adding ? "AddData" : "ReplaceData");

    if (adding) {
        // The new record goes to the slot after the last one, before the count grows.
        WriteRecord(FNumEntries + 1, rec);
        ++FNumEntries;
        FRecords.push_back(rec);
        // In lazy mode only the record number is queued, and the indexes are brought up to date
        // later by FlushPending.
        if (FLazyWrite) {
            FPending.push_back(FNumEntries);
        } else {
            // Records queued by earlier lazy additions are indexed first; then every index grows
            // by one entry and the new record is inserted.
            FlushPending();
            FIxItemID.emplace_back();
            for (auto& ix : FIxEdge) ix.emplace_back();
            InsertIntoIndex(FNumEntries, rec);
        }
    } else {
        // The record is rewritten in its slot, with block saying whether a new block was appended.
        WriteRecordInPlace(ReplaceRecNo, rec, block);
        FRecords[static_cast<size_t>(ReplaceRecNo - 1)] = rec;
        // Old index entries are removed and new ones inserted, since the name, box or kind may
        // have changed.
        RemoveIndexEntries(ReplaceRecNo);
        InsertIntoIndex(ReplaceRecNo, rec);
    }
    // Progress(100) is reported after the indexes are saved (or skipped in lazy mode).
    SaveIndexesUnlessLazy();
    Progress(100);
}

void TGeoDB::DeleteData(int RecNo) {
    // Without an item file, or with a number outside 1..FNumEntries, nothing happens.
    if (FItemFile.empty() || RecNo < 1 || RecNo > FNumEntries) return;
    CheckWritable("DeleteData");
    FDirty = true;
    // Lazily added records are indexed before renumbering, so the moved record's entries can be
    // found.
    FlushPending();
    // n is the record count before the deletion.
    const int n = FNumEntries;
    // The last record moves into the hole (through the journal), then the file loses its last
    // record; opening drops a last record that stands twice, should the cut not have happened.
    if (RecNo != n) WriteRecordInPlace(RecNo, FRecords[static_cast<size_t>(n - 1)], false);
    {
        TGdbFile local;
        // The file loses its last slot: with n = 5 it is cut to 4 * GDB_RECORDSIZE bytes.
        WritableFile(false, local).Truncate(int64_t{n - 1} * GDB_RECORDSIZE);
    }
    // The copy in memory follows the file: the last record fills the hole and the last slot is
    // dropped; when RecNo is n, the record is copied onto itself first.
    FRecords[static_cast<size_t>(RecNo - 1)] = FRecords[static_cast<size_t>(n - 1)];
    FRecords.pop_back();

    // The deleted record's own entries go before any entry is renumbered.
    RemoveIndexEntries(RecNo);
    // Index entries hold record numbers counted from 0. This finds the first entry among the first
    // n that points to the former last record and gives it the hole's number: with n = 5 and RecNo
    // 2, the entry holding 4 gets 1. It returns that entry, or null if none matches.
    auto renumber = [&](auto& Ix) {
        const size_t m = std::min(Ix.size(), static_cast<size_t>(n));
        for (size_t k = 0; k < m; ++k)
            if (Ix[k].RecNo == n - 1) {
                Ix[k].RecNo = RecNo - 1;
                return &Ix[k];
            }
        return static_cast<decltype(&Ix[0])>(nullptr);
    };
    // Deleting the last record renumbers nothing (the entry found would be the stale copy at the end).
    if (const TIxItemIDRec* e = RecNo != n ? renumber(FIxItemID) : nullptr)
        FIdMap->Renumber(e->ItemID, e->RecNo);
    // Edge indexes are renumbered the same way, and their result is not needed.
    for (auto& ix : FIxEdge) renumber(ix);

    // Each index is cut to the new count, which drops its last entry.
    FNumEntries = n - 1;
    FIxItemID.resize(static_cast<size_t>(FNumEntries));
    for (auto& ix : FIxEdge) ix.resize(static_cast<size_t>(FNumEntries));
    SaveIndexesUnlessLazy();
}

// ---- The adding and replacing forms -------------------------------------------------------------

void TGeoDB::AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed, TDateTime Date,
                       int IntAttrib1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                       uint8_t ByteAttrib, int IntAttrib2) {
    // Closed is kept as given, while the box is recomputed from the points.
    StoreItem(0, {ItemRecord(Name, gitBorder, Closed, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  &Polygon});
}
void TGeoDB::AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed, TDateTime Date,
                     int IntAttrib1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                     uint8_t ByteAttrib, int IntAttrib2) {
    StoreItem(0, {ItemRecord(Name, gitCity, Closed, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  &Polygon});
}
void TGeoDB::AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int IntAttrib1,
                     float LatLow, float LatHigh, float LongLow, float LongHigh, uint8_t ByteAttrib,
                     int IntAttrib2) {
    // A lake is always stored as closed.
    StoreItem(0, {ItemRecord(Name, gitLake, true, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  &Polygon});
}
void TGeoDB::AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int IntAttrib1,
                      float LatLow, float LatHigh, float LongLow, float LongHigh, uint8_t ByteAttrib,
                      int IntAttrib2) {
    // Rivers, roads and routes below are always stored as open.
    StoreItem(0, {ItemRecord(Name, gitRiver, false, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  &Polygon});
}
void TGeoDB::AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int IntAttrib1,
                     float LatLow, float LatHigh, float LongLow, float LongHigh, uint8_t ByteAttrib,
                     int IntAttrib2) {
    StoreItem(0, {ItemRecord(Name, gitRoad, false, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  &Polygon});
}
void TGeoDB::AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int IntAttrib1,
                      float LatLow, float LatHigh, float LongLow, float LongHigh, uint8_t ByteAttrib,
                      int IntAttrib2) {
    StoreItem(0, {ItemRecord(Name, gitRoute, false, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  &Polygon});
}
// A town stores no block; its box shrinks to the single location.
void TGeoDB::AddTown(const TgdbName& Name, TDateTime Date, int IntAttrib1, const TSCoords& Location,
                     uint8_t ByteAttrib, int IntAttrib2) {
    StoreItem(0, {ItemRecord(Name, gitTown, false, Date, IntAttrib1, Location.Lat, Location.Lat,
                             Location.Long, Location.Long, ByteAttrib, IntAttrib2)});
}

// FilePath is set to FileName, and the stored name is the file-name part of NameFile. ReplaceRecNo
// 0 adds; the value goes straight to StoreItem, so callers must keep it at 0 or above.
void TGeoDB::AddBLOBFromFile(const std::string& FileName, const std::string& NameFile, TDateTime Date,
                             int IntAttrib1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                             uint8_t ByteAttrib, int IntAttrib2, const TMetaInfo& MetaInfo,
                             int ReplaceRecNo) {
    TMetaInfo meta = MetaInfo;
    meta.FilePath = FileName;
    StoreItem(ReplaceRecNo, {ItemRecord(TgdbName(FileNamePart(NameFile)), gitBLOB, false, Date, IntAttrib1,
                                        LatLow, LatHigh, LongLow, LongHigh, ByteAttrib, IntAttrib2),
                             nullptr, &meta, nullptr, 0, true, FileName});
}

void TGeoDB::AddBLOB(const std::string& FileName, TDateTime Date, int IntAttrib1, float LatLow, float LatHigh,
                     float LongLow, float LongHigh, uint8_t ByteAttrib, int IntAttrib2,
                     const TMetaInfo& MetaInfo) {
    // The stored name comes from the same file that is read.
    AddBLOBFromFile(FileName, FileName, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh, ByteAttrib,
                    IntAttrib2, MetaInfo, 0);
}
void TGeoDB::AddBLOB(const std::string& FileName, const std::string& NameFile, TDateTime Date, int IntAttrib1,
                     float LatLow, float LatHigh, float LongLow, float LongHigh, uint8_t ByteAttrib,
                     int IntAttrib2, const TMetaInfo& MetaInfo) {
    AddBLOBFromFile(FileName, NameFile, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh, ByteAttrib,
                    IntAttrib2, MetaInfo, 0);
}
// The item is added, and then the FilePath of the record just added (now the last) is changed to
// StoredPath.
void TGeoDB::AddBLOB(const std::string& FileName, const std::string& NameFile, const std::string& StoredPath,
                     TDateTime Date, int IntAttrib1, float LatLow, float LatHigh, float LongLow,
                     float LongHigh, uint8_t ByteAttrib, int IntAttrib2, const TMetaInfo& MetaInfo) {
    // Without this check, the meta update below could reach a record that this call did not add.
    if (!IsOpen()) return;
    AddBLOBFromFile(FileName, NameFile, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh, ByteAttrib,
                    IntAttrib2, MetaInfo, 0);
    TMetaInfo meta;
    if (GetMetaInfo(FNumEntries, meta)) {
        meta.FilePath = StoredPath;
        UpdateMetaInfo(FNumEntries, meta);
    }
}
void TGeoDB::AddBLOB(const TgdbName& Name, TDateTime Date, int IntAttrib1, float LatLow, float LatHigh,
                     float LongLow, float LongHigh, uint8_t ByteAttrib, int IntAttrib2,
                     const TMetaInfo& MetaInfo, const void* Data, int SizeOfData) {
    StoreItem(0, {ItemRecord(Name, gitBLOB, false, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  nullptr, &MetaInfo, Data, SizeOfData});
}
void TGeoDB::AddBLOB(const TgdbName& Name, TDateTime Date, int IntAttrib1, float LatLow, float LatHigh,
                     float LongLow, float LongHigh, uint8_t ByteAttrib, int IntAttrib2,
                     const TMetaInfo& MetaInfo, TMemoryStream* Stream) {
    // The stream's size is capped at INT32_MAX; a null stream stores only the meta block, with no
    // content.
    const int size = Stream ? static_cast<int>(std::min<int64_t>(Stream->GetSize(), INT32_MAX)) : 0;
    StoreItem(0, {ItemRecord(Name, gitBLOB, false, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                             ByteAttrib, IntAttrib2),
                  nullptr, &MetaInfo, Stream ? Stream->Memory() : nullptr, size});
}

void TGeoDB::ReplaceBorder(int RecNo, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                           TDateTime Date, int IntAttrib1, float LatLow, float LatHigh, float LongLow,
                           float LongHigh, uint8_t ByteAttrib, int IntAttrib2) {
    ReplaceItem(RecNo, {ItemRecord(Name, gitBorder, Closed, Date, IntAttrib1, LatLow, LatHigh, LongLow,
                                   LongHigh, ByteAttrib, IntAttrib2),
                        &Polygon});
}
void TGeoDB::ReplaceCity(int RecNo, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                         TDateTime Date, int IntAttrib1, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, uint8_t ByteAttrib, int IntAttrib2) {
    ReplaceItem(RecNo, {ItemRecord(Name, gitCity, Closed, Date, IntAttrib1, LatLow, LatHigh, LongLow,
                                   LongHigh, ByteAttrib, IntAttrib2),
                        &Polygon});
}
void TGeoDB::ReplaceLake(int RecNo, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                         int IntAttrib1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                         uint8_t ByteAttrib, int IntAttrib2) {
    ReplaceItem(RecNo, {ItemRecord(Name, gitLake, true, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                                   ByteAttrib, IntAttrib2),
                        &Polygon});
}
void TGeoDB::ReplaceRiver(int RecNo, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                          int IntAttrib1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                          uint8_t ByteAttrib, int IntAttrib2) {
    ReplaceItem(RecNo, {ItemRecord(Name, gitRiver, false, Date, IntAttrib1, LatLow, LatHigh, LongLow,
                                   LongHigh, ByteAttrib, IntAttrib2),
                        &Polygon});
}
void TGeoDB::ReplaceRoad(int RecNo, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                         int IntAttrib1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                         uint8_t ByteAttrib, int IntAttrib2) {
    ReplaceItem(RecNo, {ItemRecord(Name, gitRoad, false, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                                   ByteAttrib, IntAttrib2),
                        &Polygon});
}
void TGeoDB::ReplaceRoute(int RecNo, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                          int IntAttrib1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                          uint8_t ByteAttrib, int IntAttrib2) {
    ReplaceItem(RecNo, {ItemRecord(Name, gitRoute, false, Date, IntAttrib1, LatLow, LatHigh, LongLow,
                                   LongHigh, ByteAttrib, IntAttrib2),
                        &Polygon});
}
void TGeoDB::ReplaceTown(int RecNo, const TgdbName& Name, TDateTime Date, int IntAttrib1,
                         const TSCoords& Location, uint8_t ByteAttrib, int IntAttrib2) {
    ReplaceItem(RecNo, {ItemRecord(Name, gitTown, false, Date, IntAttrib1, Location.Lat, Location.Lat,
                                   Location.Long, Location.Long, ByteAttrib, IntAttrib2)});
}
// Without this check, RecNo 0 would pass through AddBLOBFromFile to StoreItem and add a new item.
void TGeoDB::ReplaceBLOB(int RecNo, const std::string& FileName, TDateTime Date, int IntAttrib1, float LatLow,
                         float LatHigh, float LongLow, float LongHigh, uint8_t ByteAttrib, int IntAttrib2,
                         const TMetaInfo& MetaInfo) {
    if (RecNo < 1) return;
    AddBLOBFromFile(FileName, FileName, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh, ByteAttrib,
                    IntAttrib2, MetaInfo, RecNo);
}
void TGeoDB::ReplaceBLOB(int RecNo, const TgdbName& Name, TDateTime Date, int IntAttrib1, float LatLow,
                         float LatHigh, float LongLow, float LongHigh, uint8_t ByteAttrib, int IntAttrib2,
                         const TMetaInfo& MetaInfo, const void* Data, int SizeOfData) {
    // Same as ReplaceData for a BLOB held in memory; a null Data pointer stores only the meta
    // information.
    ReplaceItem(RecNo, {ItemRecord(Name, gitBLOB, false, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                                   ByteAttrib, IntAttrib2),
                        nullptr, &MetaInfo, Data, SizeOfData});
}
void TGeoDB::ReplaceBLOB(int RecNo, const TgdbName& Name, TDateTime Date, int IntAttrib1, float LatLow,
                         float LatHigh, float LongLow, float LongHigh, uint8_t ByteAttrib, int IntAttrib2,
                         const TMetaInfo& MetaInfo, TMemoryStream* Stream) {
    // As in the adding form, the size is capped at INT32_MAX and a null stream gives no content.
    const int size = Stream ? static_cast<int>(std::min<int64_t>(Stream->GetSize(), INT32_MAX)) : 0;
    ReplaceItem(RecNo, {ItemRecord(Name, gitBLOB, false, Date, IntAttrib1, LatLow, LatHigh, LongLow, LongHigh,
                                   ByteAttrib, IntAttrib2),
                        nullptr, &MetaInfo, Stream ? Stream->Memory() : nullptr, size});
}

} // namespace qyx
