// The identifier map of the geo database: for every identifier its 0-based record number, in one
// array indexed by the identifier's distance from the smallest one. The database gives identifiers
// out one after another and deletions leave only holes, so the array stays about as long as the
// index, and a lookup is one read instead of a search through the index. While every identifier from
// the smallest on is present and item k holds the k-th (a database only added to), the record number
// is the identifier's distance from the smallest one and the lookup reads nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <qyx/QYX_GeoDB.h>

namespace qyx::geodb {

class TIdMap {
public:
    /// Answers of Find besides record numbers.
    static constexpr int32_t Absent = -1;
    static constexpr int32_t Unusable = -2;

    /// The 0-based record number of ItemID, Absent, or Unusable when the map does not stand for the
    /// index (identifiers that repeat or lie too far apart); the index is then searched instead. A
    /// map marked stale is rebuilt from the index Ix of N entries first.
    int32_t Find(int32_t ItemID, const TIxItemIDRec* Ix, std::size_t N) {
        if (FState == sStale) Build(Ix, N);
        if (FState != sDense) return Unusable;
        const uint64_t off = static_cast<uint64_t>(int64_t{ItemID} - FBase);
        if (off >= FSlots.size()) return Absent;
        return FIdentity ? static_cast<int32_t>(off) : FSlots[static_cast<std::size_t>(off)];
    }

    /// Rebuilt from the index at the next Find.
    void Invalidate() { FState = sStale; }
    /// The index gained the entry (ItemID, RecNo0).
    void Insert(int32_t ItemID, int32_t RecNo0);
    /// The index lost the entry (ItemID, RecNo0).
    void Erase(int32_t ItemID, int32_t RecNo0);
    /// The index entry of ItemID now names record RecNo0.
    void Renumber(int32_t ItemID, int32_t RecNo0);

private:
    void Build(const TIxItemIDRec* Ix, std::size_t N);
    /// Whether identifiers spanning Range values are dense enough for Count entries.
    static bool DenseEnough(int64_t Range, std::size_t Count) { return Range <= 2 * int64_t(Count) + 64; }
    int32_t* Slot(int32_t ItemID);
    /// Slot Off holds a record number other than Off.
    bool Moved(std::size_t Off) const {
        return FSlots[Off] != Absent && FSlots[Off] != static_cast<int64_t>(Off);
    }
    void CountMoved();
    void Changed() { FIdentity = FMoved == 0 && FCount == FSlots.size(); }

    enum TState : uint8_t { sStale, sDense, sSparse };
    TState FState = sStale;
    int64_t FBase = 0;      // identifier of slot 0
    std::size_t FCount = 0; // identifiers present
    std::size_t FMoved = 0; // present identifiers whose slot holds another record number than the slot's
    bool FIdentity = false; // FMoved == 0 and no slot free
    std::vector<int32_t, TLargeAllocator<int32_t>> FSlots;
};

} // namespace qyx::geodb
