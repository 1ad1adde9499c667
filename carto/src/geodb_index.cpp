// TGeoDB: the five sorted indexes, insertion by bisection, removal, and the index searches.
#include <algorithm>

#include "geodb_idmap.h"
#include "geodb_internal.h"

namespace qyx {

namespace {

// Bisection over a[0..h]: the position where Key stands or would be inserted (0 when h < 0).
template <class Arr, class KeyOf, class K> int Bisect(const Arr& a, int h, const K& Key, KeyOf keyOf) {
    // Finds where Key stands in the sorted a[0..h], or where it would be inserted. For example,
    // with keys 10, 20, 30, h 2 and Key 25, the probes are 20 (lo becomes 2) and then 30 (hi
    // becomes 1), and the result is 2. Key 35 gives 3.
    if (h < 0) return 0;
    int lo = 0, hi = h;
    int mid = (lo + hi) / 2;
    bool found = false;
    // The search stops at the first equal key it probes, which need not be the first of a run of
    // equal keys.
    while (hi >= lo && !found) {
        mid = (lo + hi) / 2;
        const auto v = keyOf(a[static_cast<size_t>(mid)]);
        if (v < Key)
            lo = mid + 1;
        else if (v == Key)
            found = true;
        else
            hi = mid - 1;
    }
    // mid is the last probe. When its key is still below Key, the position is the one after it.
    return keyOf(a[static_cast<size_t>(mid)]) < Key ? mid + 1 : mid;
}

// Edge values are compared as double, so the float fields of the records and the double search
// keys are ordered alike.
double EdgeKey(const TIxLLRec& r) {
    return static_cast<double>(r.Value);
}
int IDKey(const TIxItemIDRec& r) {
    return r.ItemID;
}

// The last element must already be a free slot added by the caller, and p may be at most size-1.
// The entries from p onward move right by one, over that slot.
template <class Arr> void InsertAt(Arr& Ix, int p, const typename Arr::value_type& Rec) {
    const auto last = Ix.end() - 1; // the free slot
    std::move_backward(Ix.begin() + p, last, Ix.end());
    Ix[static_cast<size_t>(p)] = Rec;
}

} // namespace

void TGeoDB::SortIxInto(TIxLLRecArray& Ix, const TIxLLRec& Rec) {
    if (Ix.empty()) return;
    // The last element is the free slot, so only the size-1 filled entries (0..size-2) are
    // searched. An empty array has no slot to fill.
    const int h = static_cast<int>(Ix.size()) - 2;
    InsertAt(Ix, Bisect(Ix, h, static_cast<double>(Rec.Value), EdgeKey), Rec);
}

void TGeoDB::SortIxItemIDInto(TIxItemIDRecArray& Ix, const TIxItemIDRec& Rec) {
    if (Ix.empty()) return;
    const int h = static_cast<int>(Ix.size()) - 2;
    InsertAt(Ix, Bisect(Ix, h, Rec.ItemID, IDKey), Rec);
}

void TGeoDB::InsertIntoIndex(int RecNo, const TgdbData& Data) {
    FlushPending();
    if (!FIxItemID.empty()) {
        // RecNo is 1-based and the indexes hold 0-based record numbers. The identifier map gets
        // the same entry, so Find keeps answering as the index would.
        SortIxItemIDInto(FIxItemID, {Data.ItemID, RecNo - 1});
        FIdMap->Insert(Data.ItemID, RecNo - 1);
    }
    // FIxEdge holds LatLow, LatHigh, LongLow and LongHigh, in that order. The getters and searches
    // below depend on this order.
    SortIxInto(FIxEdge[0], {Data.LatLow, RecNo - 1});
    SortIxInto(FIxEdge[1], {Data.LatHigh, RecNo - 1});
    SortIxInto(FIxEdge[2], {Data.LongLow, RecNo - 1});
    SortIxInto(FIxEdge[3], {Data.LongHigh, RecNo - 1});
}

namespace {
// Removes the first entry of record RecNo0 and gives it back ({} with RecNo -1 when there is none).
template <class Arr> typename Arr::value_type RemoveEntry(Arr& Ix, int NumEntries, int RecNo0) {
    // Only the first NumEntries entries are searched, and a negative NumEntries searches none. The
    // search is linear because these indexes are sorted by value, not by record.
    const size_t n = std::min(Ix.size(), static_cast<size_t>(std::max(NumEntries, 0)));
    for (size_t k = 0; k < n; ++k) {
        if (Ix[k].RecNo == RecNo0) {
            const auto removed = Ix[k];
            // The later entries move left by one within the first n. The array keeps its size, and
            // its n-th entry keeps its old value.
            std::move(Ix.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                      Ix.begin() + static_cast<std::ptrdiff_t>(n),
                      Ix.begin() + static_cast<std::ptrdiff_t>(k));
            return removed;
        }
    }
    typename Arr::value_type none{};
    none.RecNo = -1;
    return none;
}
} // namespace

void TGeoDB::RemoveIndexEntries(int RecNo) {
    FlushPending();
    // The map is told only when an entry was really removed, and it is told that entry's own
    // identifier.
    if (const TIxItemIDRec e = RemoveEntry(FIxItemID, FNumEntries, RecNo - 1); e.RecNo >= 0)
        FIdMap->Erase(e.ItemID, e.RecNo);
    for (auto& ix : FIxEdge) RemoveEntry(ix, FNumEntries, RecNo - 1);
}

namespace {
template <class Arr> typename Arr::value_type EntryAt(const Arr& Ix, int NumEntries, int Position) {
    const int n = std::min(NumEntries, static_cast<int>(Ix.size()));
    if (n <= 0) return {};
    // Position is 1-based and clamped to 1..n, so with n 5, Position 0 reads entry 1 and Position
    // 99 reads entry 5.
    auto r = Ix[static_cast<size_t>(std::clamp(Position, 1, n) - 1)];
    // Record numbers are handed out 1-based, as callers number records.
    r.RecNo += 1;
    return r;
}
} // namespace

TIxItemIDRec TGeoDB::GetIxItemID(int Position) const {
    FlushPending();
    return EntryAt(FIxItemID, FNumEntries, Position);
}
TIxLLRec TGeoDB::GetIxLatLow(int Position) const {
    FlushPending();
    return EntryAt(FIxEdge[0], FNumEntries, Position);
}
TIxLLRec TGeoDB::GetIxLatHigh(int Position) const {
    FlushPending();
    return EntryAt(FIxEdge[1], FNumEntries, Position);
}
TIxLLRec TGeoDB::GetIxLongLow(int Position) const {
    FlushPending();
    return EntryAt(FIxEdge[2], FNumEntries, Position);
}
TIxLLRec TGeoDB::GetIxLongHigh(int Position) const {
    FlushPending();
    return EntryAt(FIxEdge[3], FNumEntries, Position);
}

int TGeoDB::GetClosestLatLowIx(double Value) const {
    FlushPending();
    // Searches every entry of the array and gives a 1-based position. For LatLow values 1.0, 2.0,
    // 3.0 and Value 2.5, Bisect gives 2 and the result is 3.
    return Bisect(FIxEdge[0], static_cast<int>(FIxEdge[0].size()) - 1, Value, EdgeKey) + 1;
}
int TGeoDB::GetClosestLatHighIx(double Value) const {
    FlushPending();
    return Bisect(FIxEdge[1], static_cast<int>(FIxEdge[1].size()) - 1, Value, EdgeKey) + 1;
}
int TGeoDB::GetClosestLongLowIx(double Value) const {
    FlushPending();
    return Bisect(FIxEdge[2], static_cast<int>(FIxEdge[2].size()) - 1, Value, EdgeKey) + 1;
}
int TGeoDB::GetClosestLongHighIx(double Value) const {
    FlushPending();
    return Bisect(FIxEdge[3], static_cast<int>(FIxEdge[3].size()) - 1, Value, EdgeKey) + 1;
}
int TGeoDB::GetClosestItemIDIx(int ItemID) const {
    FlushPending();
    return Bisect(FIxItemID, static_cast<int>(FIxItemID.size()) - 1, ItemID, IDKey) + 1;
}

int TGeoDB::SearchForItemID(int ItemID) const {
    FlushPending();
    // Find gives a 0-based record number or Absent (-1), so adding 1 yields the 1-based record or
    // 0 for not found.
    if (const int32_t r = FIdMap->Find(ItemID, FIxItemID.data(), FIxItemID.size());
        r != geodb::TIdMap::Unusable)
        return r + 1;
    // Identifiers that repeat or lie far apart: the first entry not below ItemID, found by halving
    // without branches and with both possible next probes fetched ahead, so that a large index costs
    // few waits on memory.
    const TIxItemIDRec* first = FIxItemID.data();
    size_t len = FIxItemID.size();
    if (len == 0) return 0;
    // first always points at the last probe below ItemID, or at the start. For IDs 3, 5, 8, 9 and
    // ItemID 8, half 2 keeps first, then half 1 moves it to 5.
    while (len > 1) {
        const size_t half = len / 2;
        __builtin_prefetch(first + half / 2);
        __builtin_prefetch(first + half + half / 2);
        first = first[half].ItemID < ItemID ? first + half : first;
        len -= half;
    }
    // A probe below ItemID means the wanted entry is the next one. Past the end, there is none.
    if (first->ItemID < ItemID && ++first == FIxItemID.data() + FIxItemID.size()) return 0;
    return first->ItemID == ItemID ? first->RecNo + 1 : 0;
}

} // namespace qyx
