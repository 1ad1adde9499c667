// Memory of the geo database's large in-memory arrays, and the identifier map.
#include <algorithm>
#include <new>
#include <sys/mman.h>

#include "geodb_idmap.h"

namespace qyx::geodb {

namespace {
constexpr std::size_t HugePage = std::size_t{2} << 20;

std::size_t MappedBytes(std::size_t Bytes) {
    return (Bytes + HugePage - 1) / HugePage * HugePage;
}
} // namespace

// A large block is mapped with one huge page to spare, cut to a huge-page boundary at both ends and
// marked before it is first touched, so that the kernel can back it with huge pages from the start.
void* AllocateLarge(std::size_t Bytes) {
    if (Bytes < HugePage) return ::operator new(Bytes);
    const std::size_t size = MappedBytes(Bytes);
    void* p = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto* raw = static_cast<char*>(p);
    const auto addr = reinterpret_cast<uintptr_t>(raw);
    char* start = raw + (HugePage - addr % HugePage) % HugePage;
    if (start != raw) ::munmap(raw, static_cast<std::size_t>(start - raw));
    if (char* end = start + size; end != raw + size + HugePage)
        ::munmap(end, static_cast<std::size_t>(raw + size + HugePage - end));
#ifdef MADV_HUGEPAGE
    ::madvise(start, size, MADV_HUGEPAGE); // a hint: without huge pages the block works all the same
#endif
    return start;
}

void FreeLarge(void* P, std::size_t Bytes) noexcept {
    if (P == nullptr) return;
    if (Bytes < HugePage)
        ::operator delete(P);
    else
        ::munmap(P, MappedBytes(Bytes));
}

void TIdMap::CountMoved() {
    FMoved = 0;
    for (std::size_t k = 0; k < FSlots.size(); ++k) FMoved += Moved(k);
    Changed();
}

void TIdMap::Build(const TIxItemIDRec* Ix, std::size_t N) {
    FCount = 0;
    FBase = 0;
    FSlots.clear();
    FState = sDense;
    if (N == 0) return CountMoved();
    int64_t lo = Ix[0].ItemID, hi = lo;
    for (std::size_t k = 1; k < N; ++k) {
        lo = std::min<int64_t>(lo, Ix[k].ItemID);
        hi = std::max<int64_t>(hi, Ix[k].ItemID);
    }
    bool dense = DenseEnough(hi - lo + 1, N);
    if (dense) {
        FSlots.assign(static_cast<std::size_t>(hi - lo + 1), Absent);
        FBase = lo;
        for (std::size_t k = 0; k < N && dense; ++k) {
            int32_t& s = FSlots[static_cast<std::size_t>(Ix[k].ItemID - lo)];
            dense = s == Absent; // an identifier that repeats is left to the search of the index
            s = Ix[k].RecNo;
        }
    }
    if (!dense) {
        decltype(FSlots)().swap(FSlots);
        FState = sSparse;
        return;
    }
    FCount = N;
    CountMoved();
}

int32_t* TIdMap::Slot(int32_t ItemID) {
    const uint64_t off = static_cast<uint64_t>(int64_t{ItemID} - FBase);
    return off < FSlots.size() ? &FSlots[static_cast<std::size_t>(off)] : nullptr;
}

void TIdMap::Insert(int32_t ItemID, int32_t RecNo0) {
    if (FState != sDense) return;
    if (FSlots.empty()) FBase = ItemID;
    const int64_t size = static_cast<int64_t>(FSlots.size());
    const int64_t lo = std::min<int64_t>(FBase, ItemID), hi = std::max<int64_t>(FBase + size - 1, ItemID);
    if (!DenseEnough(hi - lo + 1, FCount + 1)) {
        FState = sStale; // the rebuild fits the range to the identifiers present or leaves the map
        return;
    }
    if (ItemID < FBase) {
        FSlots.insert(FSlots.begin(), static_cast<std::size_t>(FBase - ItemID), Absent);
        FBase = ItemID;
        CountMoved(); // every slot moved by the insertion
    } else if (ItemID - FBase >= size) {
        FSlots.resize(static_cast<std::size_t>(ItemID - FBase + 1), Absent);
    }
    int32_t* s = Slot(ItemID);
    if (*s != Absent) {
        FState = sStale; // a repeated identifier: the rebuild hands the lookups to the index search
        return;
    }
    *s = RecNo0;
    ++FCount;
    FMoved += Moved(static_cast<std::size_t>(s - FSlots.data()));
    Changed();
}

void TIdMap::Erase(int32_t ItemID, int32_t RecNo0) {
    if (FState != sDense) return;
    int32_t* s = Slot(ItemID);
    if (s == nullptr || *s != RecNo0) {
        FState = sStale;
        return;
    }
    FMoved -= Moved(static_cast<std::size_t>(s - FSlots.data()));
    *s = Absent;
    --FCount;
    // Free slots at the end go, so that removing the newest item keeps an identity map one.
    while (!FSlots.empty() && FSlots.back() == Absent) FSlots.pop_back();
    Changed();
}

void TIdMap::Renumber(int32_t ItemID, int32_t RecNo0) {
    if (FState != sDense) return;
    int32_t* s = Slot(ItemID);
    if (s == nullptr || *s == Absent) {
        FState = sStale;
        return;
    }
    const auto off = static_cast<std::size_t>(s - FSlots.data());
    FMoved -= Moved(off);
    *s = RecNo0;
    FMoved += Moved(off);
    Changed();
}

} // namespace qyx::geodb
