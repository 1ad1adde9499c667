// TGridAxis: the sizes of a grid's columns or rows with their prefix sums in a Fenwick tree.
#include <qyx/platform/Grids.h>

#include <algorithm>
#include <bit>

namespace qyx {

void TGridAxis::SetCount(int Count, int Default) {
    FSizes.resize(static_cast<size_t>(std::max(Count, 0)), std::max(Default, 0));
    Rebuild();
}

void TGridAxis::Fill(int Size) {
    std::fill(FSizes.begin(), FSizes.end(), std::max(Size, 0));
    Rebuild();
}

void TGridAxis::Rebuild() {
    // Linear construction: each node passes its sum on to its parent.
    const size_t n = FSizes.size();
    FTree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        FTree[i] += FSizes[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n) FTree[parent] += FTree[i];
    }
}

void TGridAxis::SetSize(int I, int Size) {
    Size = std::max(Size, 0);
    const int64_t delta = int64_t{Size} - FSizes[static_cast<size_t>(I)];
    FSizes[static_cast<size_t>(I)] = Size;
    for (size_t i = static_cast<size_t>(I) + 1; i < FTree.size(); i += i & (~i + 1)) FTree[i] += delta;
}

int64_t TGridAxis::Offset(int I, int Extra) const {
    I = std::clamp(I, 0, Count());
    int64_t sum = int64_t{I} * Extra;
    for (size_t i = static_cast<size_t>(I); i > 0; i -= i & (~i + 1)) sum += FTree[i];
    return sum;
}

int TGridAxis::Find(int64_t Pos, int Extra) const {
    if (Pos < 0) return -1;
    // Fenwick descent: the longest prefix whose extent (sizes plus Extra each) stays <= Pos.
    const size_t n = FSizes.size();
    size_t pos = 0;
    int64_t acc = 0;
    for (size_t step = n == 0 ? 0 : std::bit_floor(n); step > 0; step >>= 1) {
        const size_t next = pos + step;
        if (next <= n && acc + FTree[next] + int64_t(step) * Extra <= Pos) {
            pos = next;
            acc += FTree[next] + int64_t(step) * Extra;
        }
    }
    return static_cast<int>(pos);
}

} // namespace qyx
