// Formula text in Hill order.
#include <qyx/QYX_cform.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <qyx/QYX_CData.h>

namespace qyx {

std::string HillFormula(const TFormulaRec& Rec) {
    // Counts per symbol: the elements by atomic number, and deuterium (hydrogen of mass 2) on its
    // own as "D". A formula of up to 20 entries of up to 255 each stays far below int's range.
    constexpr int Carbon = 6, Hydrogen = 1, Deuterium = 0;
    std::array<int, 104> count{};
    const int n = std::clamp(Rec.NumAtoms, 0, MaxFormulaEntries);
    for (int i = 1; i <= n; ++i) {
        const int z = Rec.AtNum[i];
        if (z >= 1 && z <= 103) count[z == Hydrogen && Rec.AtWgt[i] == 2 ? Deuterium : z] += Rec.AtCnt[i];
    }
    const auto symbol = [](int Z) { return Z == Deuterium ? std::string("D") : CElemSymb(Z); };
    std::vector<int> order;
    for (int z = 0; z <= 103; ++z)
        if (count[z] > 0) order.push_back(z);
    const bool organic = count[Carbon] > 0;
    std::sort(order.begin(), order.end(), [&](int A, int B) {
        if (organic) {
            // C, then H, then the rest by symbol.
            const auto rank = [](int Z) { return Z == Carbon ? 0 : Z == Hydrogen ? 1 : 2; };
            if (rank(A) != rank(B)) return rank(A) < rank(B);
        }
        return symbol(A) < symbol(B);
    });
    std::string s;
    for (const int z : order) {
        s += symbol(z);
        if (count[z] > 1) s += std::to_string(count[z]);
    }
    return s;
}

std::string TMolFormula::AsHillString() const {
    return HillFormula(FFormula);
}

} // namespace qyx
