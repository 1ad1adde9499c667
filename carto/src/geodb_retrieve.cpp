// TGeoDB: reading records, polygons, BLOBs and meta information; updating records and meta
// information; searching by name.
#include <algorithm>
#include <vector>

#include "geodb_internal.h"
#include "geodb_io.h"
#include <qyx/QYX_stringl.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Streams.h>

namespace qyx {

using geodb::TGdbFile;

namespace {
// Reads a record's data block from the data file, which holds polygons as 8-byte points and BLOBs
// as a 1024-byte meta header followed by the payload. It can also rewrite a BLOB's header or a
// record's descriptive fields in place, and it searches records by name. Every retrieval first
// checks the record with CheckBlock against the data file's current size. Any refusal goes through
// ReadFailure, so FLastReadError holds the record number, offset and reason of the last failed
// call. Each retrieval clears FLastReadError on entry. BLOB payloads are copied in chunks of
// BlockSize bytes, and Progress is reported after each chunk.
constexpr int BlockSize = 16384;
} // namespace

// The size is -1 when the data file cannot be opened, which CheckBlock reports as an unopenable
// file.
int64_t TGeoDB::DataFileSize() const {
    TGdbFile f;
    if (!f.Open(FDataFile, true)) return -1;
    return f.Size();
}

// A record's block must lie after the header and within the data file; garbage offsets and sizes
// make the retrieval fail instead of reading elsewhere.
bool TGeoDB::BlockValid(const TgdbData& D, int64_t Size) const {
    const int64_t bytes = geodb::BlockBytes(D);
    return bytes >= 0 && D.DataOffset >= GDB_HEADERSIZE && int64_t{D.DataOffset} + bytes <= Size;
}

// Stores the failure and returns false, so callers can write return ReadFailure(...) or call it
// for its side effect alone.
bool TGeoDB::ReadFailure(int RecNo, int64_t Offset, const std::string& Reason) {
    FLastReadError = {RecNo, Offset, Reason};
    return false;
}

// BlockValid with the reason recorded; a data file that cannot be opened gives Size -1.
bool TGeoDB::CheckBlock(int RecNo, const TgdbData& D, int64_t Size) {
    if (Size < 0) return ReadFailure(RecNo, -1, "data file \"" + FDataFile + "\" cannot be opened");
    if (BlockValid(D, Size)) return true;
    const int64_t bytes = geodb::BlockBytes(D);
    if (bytes < 0) return ReadFailure(RecNo, D.DataOffset, "invalid block size " + std::to_string(D.DataSize));
    return ReadFailure(RecNo, D.DataOffset,
                       "block of " + std::to_string(bytes) + " bytes at offset " + std::to_string(D.DataOffset) +
                           " lies outside the data file of " + std::to_string(Size) + " bytes");
}

namespace {
// ItemType indexes GDB_ITEMNAMES directly, so it must be a valid item kind.
std::string WrongKind(const TgdbData& D, const char* Wanted) {
    return std::string("item is a ") + GDB_ITEMNAMES[D.ItemType] + ", not " + Wanted;
}
// Gives -1 if the open fails; otherwise the file stays open in F for the caller's reads.
int64_t OpenSize(TGdbFile& F, const std::string& Name, bool ReadOnly) {
    return F.Open(Name, ReadOnly) ? F.Size() : -1;
}
} // namespace

// Maps a 1-based record number to a vector index, sending 0 and negative numbers to the first
// record; RecNo 0 reads record 1, while RecNo 11 with 10 entries gives index 10 and fails the i >=
// FNumEntries test.
int TGeoDB::ItemIndex(int RecNo) const {
    return std::max(RecNo - 1, 0);
}

// Out-of-range numbers are clamped instead of refused: with 10 entries, RecNo 0 gives record 1 and
// RecNo 99 gives record 10; with no entries a cleared record comes back.
TgdbData TGeoDB::GetSumdata(int RecNo) const {
    if (FNumEntries <= 0) {
        TgdbData d;
        ClearGdbData(d);
        return d;
    }
    return FRecords[static_cast<size_t>(std::clamp(RecNo, 1, FNumEntries) - 1)];
}

bool TGeoDB::RetrievePolygon(int RecNo, TgdbPolygon& Polygon) {
    FLastReadError = {};
    if (!IsOpen()) return ReadFailure(RecNo, -1, "no database is open");
    Progress(0);
    bool ok = false;
    const int i = ItemIndex(RecNo);
    if (i >= FNumEntries)
        ReadFailure(i + 1, -1, "no such item");
    else if (!geodb::IsPolygonKind(FRecords[static_cast<size_t>(i)].ItemType))
        ReadFailure(i + 1, -1, WrongKind(FRecords[static_cast<size_t>(i)], "a polygon"));
    else {
        const TgdbData& d = FRecords[static_cast<size_t>(i)];
        TGdbFile f;
        if (CheckBlock(i + 1, d, OpenSize(f, FDataFile, true))) {
            // DataSize counts points, not bytes, so the read below takes DataSize * 8 bytes.
            TgdbPolygon pts(static_cast<size_t>(d.DataSize));
            f.ReadAt(d.DataOffset, pts.data(), int64_t{d.DataSize} * 8);
            Polygon = std::move(pts);
            if (OnPercentDone && FReportProgress) {
                // Progress is reported after the read in about 100 steps: for DataSize 250 the
                // step is 3, giving reports at 3, 6, ... 249, and the final Progress(100) closes
                // it.
                const int step = d.DataSize / 100 + 1;
                for (int k = step; k <= d.DataSize; k += step) Progress(k * 100.0 / d.DataSize);
            }
            ok = true;
        }
    }
    // Runs on success and on failure alike, so a listener always sees the progress end after the
    // opening Progress(0).
    Progress(100);
    return ok;
}

bool TGeoDB::GetMetaInfo(int RecNo, TMetaInfo& MetaInfo) {
    // The meta info is cleared before any check, so a failed call leaves it empty, not stale.
    ClearMetaInfo(MetaInfo);
    FLastReadError = {};
    if (!IsOpen()) return ReadFailure(RecNo, -1, "no database is open");
    // Unlike ItemIndex, this checks the range strictly: RecNo 0 is refused here.
    if (RecNo < 1 || RecNo > FNumEntries) return ReadFailure(RecNo, -1, "no such item");
    const TgdbData& d = FRecords[static_cast<size_t>(RecNo - 1)];
    if (d.ItemType != gitBLOB) return ReadFailure(RecNo, -1, WrongKind(d, "a BLOB"));
    TGdbFile f;
    if (!CheckBlock(RecNo, d, OpenSize(f, FDataFile, true))) return false;
    uint8_t b[1024];
    // The first 1024 bytes of a BLOB block are its meta header; the payload follows it.
    f.ReadAt(d.DataOffset, b, 1024);
    MetaInfo = MetaInfoFromBytes(b);
    return true;
}

bool TGeoDB::UpdateMetaInfo(int RecNo, const TMetaInfo& MetaInfo) {
    FLastReadError = {};
    if (!IsOpen()) return ReadFailure(RecNo, -1, "no database is open");
    if (RecNo < 1 || RecNo > FNumEntries) return ReadFailure(RecNo, -1, "no such item");
    const TgdbData& d = FRecords[static_cast<size_t>(RecNo - 1)];
    if (d.ItemType != gitBLOB) return ReadFailure(RecNo, -1, WrongKind(d, "a BLOB"));
    // FDirty is set before the block is checked, so a failing check still leaves the database
    // marked as changed.
    CheckWritable("UpdateMetaInfo");
    FDirty = true;
    TGdbFile f;
    f.OpenOrRaise(FDataFile, false);
    if (!CheckBlock(RecNo, d, f.Size())) return false;
    uint8_t b[1024];
    MetaInfoToBytes(MetaInfo, b);
    // Only the 1024-byte header is rewritten; the payload after it is left untouched.
    f.WriteAt(d.DataOffset, b, 1024);
    return true;
}

bool TGeoDB::RetrieveBLOB(int RecNo, const std::string& FileName, TMetaInfo& MetaInfo) {
    FLastReadError = {};
    if (!IsOpen()) return ReadFailure(RecNo, -1, "no database is open");
    const int i = ItemIndex(RecNo);
    if (i >= FNumEntries) return ReadFailure(i + 1, -1, "no such item");
    const TgdbData& d = FRecords[static_cast<size_t>(i)];
    if (d.ItemType != gitBLOB) return ReadFailure(i + 1, -1, WrongKind(d, "a BLOB"));
    TGdbFile src;
    if (!CheckBlock(i + 1, d, OpenSize(src, FDataFile, true))) return false;
    uint8_t meta[1024];
    src.ReadAt(d.DataOffset, meta, 1024);
    MetaInfo = MetaInfoFromBytes(meta);

    std::string target = FileName;
    // An empty name or a name ending in a path separator is treated as a directory, and the
    // record's name reduced to 8.3-compliant characters is appended.
    if (target.empty() || target.back() == '\\' || target.back() == '/')
        target += ReduceStringToFN83CompliantChars(d.Name.Str());
    if (target.empty()) RaiseComponentError<EQYXGeoDBError>(this, "RetrieveBLOB: invalid filename.");

    Progress(0);
    TGdbFile dst;
    dst.Create(target);
    std::vector<uint8_t> buf(BlockSize);
    const int64_t size = d.DataSize;
    for (int64_t done = 0; done < size;) {
        const int n = static_cast<int>(std::min<int64_t>(BlockSize, size - done));
        // The payload starts 1024 bytes into the block. For a DataSize of 40000, chunks of 16384,
        // 16384 and 7232 bytes are read, with progress at 40.96, 81.92 and 100.
        src.ReadAt(d.DataOffset + 1024 + done, buf.data(), n);
        dst.WriteAt(done, buf.data(), n);
        done += n;
        Progress(done * 100.0 / size);
    }
    Progress(100);
    return true;
}

bool TGeoDB::RetrieveBLOB(int RecNo, TMetaInfo& MetaInfo, void* Buffer, int SizeOfBlobData) {
    FLastReadError = {};
    if (!IsOpen()) return ReadFailure(RecNo, -1, "no database is open");
    Progress(0);
    bool ok = false;
    const int i = ItemIndex(RecNo);
    if (i >= FNumEntries)
        ReadFailure(i + 1, -1, "no such item");
    else if (FRecords[static_cast<size_t>(i)].ItemType != gitBLOB)
        ReadFailure(i + 1, -1, WrongKind(FRecords[static_cast<size_t>(i)], "a BLOB"));
    else {
        const TgdbData& d = FRecords[static_cast<size_t>(i)];
        TGdbFile src;
        if (CheckBlock(i + 1, d, OpenSize(src, FDataFile, true))) {
            uint8_t meta[1024];
            src.ReadAt(d.DataOffset, meta, 1024);
            MetaInfo = MetaInfoFromBytes(meta);
            // The check runs after MetaInfo has been filled, so the caller's meta info is updated
            // even when the buffer is refused.
            if (SizeOfBlobData < d.DataSize || (Buffer == nullptr && d.DataSize > 0))
                RaiseComponentError<EQYXGeoDBError>(
                    this, "RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
            auto* p = static_cast<uint8_t*>(Buffer);
            // Bytes are read straight into the caller's buffer at offset done, so Buffer must hold
            // at least DataSize bytes; the check above compares against SizeOfBlobData for that.
            for (int done = 0; done < d.DataSize;) {
                const int n = std::min(BlockSize, d.DataSize - done);
                src.ReadAt(d.DataOffset + 1024 + done, p + done, n);
                done += n;
                Progress(done * 100.0 / d.DataSize);
            }
            ok = true;
        }
    }
    Progress(100);
    return ok;
}

bool TGeoDB::RetrieveBLOB(int RecNo, TMetaInfo& MetaInfo, TMemoryStream* Stream) {
    FLastReadError = {};
    if (!IsOpen()) return ReadFailure(RecNo, -1, "no database is open");
    if (Stream == nullptr) return ReadFailure(RecNo, -1, "no stream");
    Progress(0);
    bool ok = false;
    const int i = ItemIndex(RecNo);
    if (i >= FNumEntries) ReadFailure(i + 1, -1, "no such item");
    if (i < FNumEntries) {
        const TgdbData& d = FRecords[static_cast<size_t>(i)];
        TGdbFile src;
        const bool valid = CheckBlock(i + 1, d, OpenSize(src, FDataFile, true));
        // The stream takes the record's size first, whatever the kind; a size that does not
        // match the data file is not trusted.
        Stream->SetSize(valid ? std::max(d.DataSize, 0) : 0);
        Stream->SetPosition(0);
        if (valid && d.ItemType != gitBLOB) ReadFailure(i + 1, -1, WrongKind(d, "a BLOB"));
        if (valid && d.ItemType == gitBLOB) {
            uint8_t meta[1024];
            src.ReadAt(d.DataOffset, meta, 1024);
            MetaInfo = MetaInfoFromBytes(meta);
            // The stream was sized to DataSize above, so its memory takes the whole payload
            // without growing.
            auto* p = static_cast<uint8_t*>(Stream->Memory());
            for (int done = 0; done < d.DataSize;) {
                const int n = std::min(BlockSize, d.DataSize - done);
                src.ReadAt(d.DataOffset + 1024 + done, p + done, n);
                done += n;
                Progress(done * 100.0 / d.DataSize);
            }
            ok = true;
        }
    }
    // This call ends with progress 0, not 100 as the other retrievals do.
    Progress(0);
    return ok;
}

bool TGeoDB::UpdateBasicData(int RecNo, const TgdbData& Data) {
    // Refusals here are silent: FLastReadError is neither cleared nor set.
    if (!IsOpen() || RecNo < 1 || RecNo > FNumEntries) return false;
    CheckWritable("UpdateBasicData");
    FDirty = true;
    // Starts from the stored record, so its type, offset and size are kept and only the fields
    // copied below change.
    TgdbData rec = FRecords[static_cast<size_t>(RecNo - 1)];
    rec.Name = Data.Name;
    rec.ByteAttrib = Data.ByteAttrib;
    rec.IntAttrib1 = Data.IntAttrib1;
    rec.IntAttrib2 = Data.IntAttrib2;
    rec.Date = Data.Date;
    // Polygon records keep their stored bounding box; only other kinds take the new box from Data.
    if (!geodb::IsPolygonKind(rec.ItemType)) {
        rec.LatLow = Data.LatLow;
        rec.LatHigh = Data.LatHigh;
        rec.LongLow = Data.LongLow;
        rec.LongHigh = Data.LongHigh;
    }
    if (rec.ItemType == gitBorder || rec.ItemType == gitCity) rec.Closed = Data.Closed;
    // The file, the in-memory copy and the indexes are updated in that order; the record's index
    // entries are removed and reinserted because the name may have changed.
    WriteRecordInPlace(RecNo, rec, false);
    FRecords[static_cast<size_t>(RecNo - 1)] = rec;
    RemoveIndexEntries(RecNo);
    InsertIntoIndex(RecNo, rec);
    SaveIndexesUnlessLazy();
    return true;
}

// Searches all kinds, from the first record, for an exact case-insensitive match.
int TGeoDB::SearchData(TgdbName& Name) {
    return SearchData(Name, gitUndefined, 1, 0);
}

// Both sides are upper-cased, so case is ignored. MatchMode 1 tests for a prefix, 2 for a
// substring, and any other value for equality; with key "BER" and mode 1, "Berlin" matches. An
// empty key matches the first candidate in modes 1 and 2. The result is the 1-based record number,
// or 0 when nothing matches.
int TGeoDB::SearchData(TgdbName& Name, TgdbItem ItemType, int StartRecNo, uint8_t MatchMode) {
    const std::string key = AnsiUpperCase(Name.Str());
    // A StartRecNo below 1 starts at the first record; resuming after a hit requires passing the
    // returned number + 1.
    for (int k = std::max(StartRecNo, 1); k <= FNumEntries; ++k) {
        const TgdbData& d = FRecords[static_cast<size_t>(k - 1)];
        if (ItemType != gitUndefined && d.ItemType != ItemType) continue;
        const std::string name = AnsiUpperCase(d.Name.Str());
        const bool hit = MatchMode == 1   ? name.compare(0, key.size(), key) == 0
                         : MatchMode == 2 ? name.find(key) != std::string::npos
                                          : name == key;
        if (hit) {
            // The stored name is written back, so the caller gets its exact spelling and case.
            Name = d.Name;
            return k;
        }
    }
    return 0;
}

} // namespace qyx
