// Shared helpers of the geo database sources.
#pragma once

#include <cstdint>
#include <string>

#include <qyx/QYX_GeoDB.h>

namespace qyx::geodb {

/// True for the kinds whose block is a polygon.
inline bool IsPolygonKind(TgdbItem T) {
    return T <= gitRoute && T != gitTown;
}

/// Bytes of the block a record points to (points or meta information plus content); -1 when its
/// size is negative, or not 0 for a kind without a block.
inline int64_t BlockBytes(const TgdbData& D) {
    if (D.DataSize < 0) return -1;
    if (IsPolygonKind(D.ItemType)) return int64_t{D.DataSize} * 8;
    if (D.ItemType == gitBLOB) return 1024 + int64_t{D.DataSize};
    return D.DataSize == 0 ? 0 : -1;
}

/// One item to add or replace: its record (name, type, attributes, date, bounding box and Closed;
/// ItemID, DataOffset and DataSize are given when it is stored) and its block: the polygon for the
/// polygon kinds; for a BLOB the meta information with either Data (SizeOfData bytes) or, with
/// FromFile, the content of SourceFile.
struct TItemToStore {
    TgdbData Record;
    const TgdbPolygon* Polygon = nullptr;
    const TMetaInfo* MetaInfo = nullptr;
    const void* Data = nullptr;
    int SizeOfData = 0;
    bool FromFile = false;
    std::string SourceFile{};
};

/// The record fields the adding and replacing calls take, in their order.
inline TgdbData ItemRecord(const TgdbName& Name, TgdbItem ItemType, bool Closed, TDateTime Date,
                           int IntAttrib1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                           uint8_t ByteAttrib, int IntAttrib2) {
    TgdbData r;
    r.Name = Name;
    r.ItemType = ItemType;
    r.Closed = Closed;
    r.Date = Date;
    r.IntAttrib1 = IntAttrib1;
    r.LatLow = LatLow;
    r.LatHigh = LatHigh;
    r.LongLow = LongLow;
    r.LongHigh = LongHigh;
    r.ByteAttrib = ByteAttrib;
    r.IntAttrib2 = IntAttrib2;
    return r;
}

/// The header as its 260 bytes.
void HeaderToBytes(int LastItemID, int FormatCode, const std::string& Description, int Revision,
                   uint8_t* Dest);

/// The text of the marker of a GarbageCollection switch: it names the new data and item files by
/// their endings after the base name, so that a copied or renamed database still recovers; only this
/// exact text counts as a whole marker.
std::string MarkerText();

} // namespace qyx::geodb
