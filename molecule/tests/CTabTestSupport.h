// Helpers for the structure tests: connection tables built in one line.
#pragma once

#include <qyx/QYX_CData.h>
#include <qyx/QYX_cstruct.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <tuple>

namespace qyx::test {

/// A table from element numbers (with their integer atomic weights) and bonds (a, b, type), both
/// directions entered.
inline std::unique_ptr<TCTab> Mol(std::initializer_list<int> Elements,
                                  std::initializer_list<std::tuple<int, int, int>> Bonds) {
    auto t = std::make_unique<TCTab>(nullptr);
    for (int z : Elements) {
        CTElem e;
        e.AtNum = static_cast<uint8_t>(z);
        e.AtWeight = static_cast<uint8_t>(IntAtWeight(z));
        t->AddAtom(e);
    }
    for (auto [a, b, ty] : Bonds) t->MakeConnection(a, b, static_cast<uint8_t>(ty));
    return t;
}

} // namespace qyx::test
