// Built with plain g++ and the pkg-config files alone: the formula of water from its text.
#include <qyx/QYX_cform.h>

#include <cstdio>

int main() {
    qyx::TMolFormula water;
    water.SetMolFormula("H2O");
    std::printf("%s\n", water.AsString(0).c_str());
    return water.AsString(0).empty() ? 1 : 0;
}
