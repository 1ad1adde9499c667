// The tile registry and the headless rendering of every tile into PNG files.
#include "Gallery.h"

#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/Controls.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

namespace qyxgallery {

namespace {

// A function-local static is built on first call, so a TRegistration constructed while any other
// file's statics are initialised can push into it, whatever order the files are initialised in.
std::vector<TTile>& Registry() {
    static std::vector<TTile> tiles;
    return tiles;
}

// A library's page rank is its position in LibraryOrder, or the list's size for a library not
// listed, so all unlisted libraries tie after the listed ones: "qyxcarto" ranks 6 and any unlisted
// topic ranks 8.
int PageIndex(const std::string& Library) {
    const auto& order = LibraryOrder();
    const auto it = std::find(order.begin(), order.end(), Library);
    return it != order.end() ? static_cast<int>(it - order.begin()) : static_cast<int>(order.size());
}

} // namespace

TRegistration::TRegistration(TTile Tile) {
    Registry().push_back(std::move(Tile));
}

const std::vector<std::string>& LibraryOrder() {
    static const std::vector<std::string> order = {"qyxgfx",     "qyxui",       "Standard controls",
                                                   "qyxcore",    "qyxnumerics", "qyxwidgets",
                                                   "qyxcarto",   "qyxmolecule"};
    return order;
}

std::vector<TTile> Tiles() {
    // Sorting a copy leaves the registry in registration order. Tiles of two unlisted libraries
    // tie on rank, so they fall back to the library name, which still keeps each library's tiles
    // adjacent.
    std::vector<TTile> tiles = Registry();
    // Registration order across files is not fixed: order by page, then by name.
    std::stable_sort(tiles.begin(), tiles.end(), [](const TTile& A, const TTile& B) {
        const int a = PageIndex(A.Library), b = PageIndex(B.Library);
        if (a != b) return a < b;
        if (A.Library != B.Library) return A.Library < B.Library;
        return A.Name < B.Name;
    });
    return tiles;
}

// Paints twice: once after showing the control (and creating its handle when it is windowed), so
// Script meets a drawn control, and again after Script, so the returned control shows the state
// Script left. The driver is local and ends with this call.
std::unique_ptr<qyx::TControl> PrepareTile(const TTile& Tile) {
    using namespace qyx;
    TTestDriver driver; // stepped clock, scripted services
    std::unique_ptr<TControl> control(Tile.Create());
    control->SetVisible(true);
    if (auto* w = dynamic_cast<TWinControl*>(control.get())) w->HandleNeeded();
    control->Invalidate();
    driver.ProcessMessages();
    if (Tile.Script) Tile.Script(control.get(), driver);
    control->Invalidate();
    driver.ProcessMessages();
    return control;
}

TPreparedTiles PrepareAll(int* Failures) {
    TPreparedTiles out;
    for (const TTile& t : Tiles()) {
        try {
            out.emplace_back(t, PrepareTile(t));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", t.Name.c_str(), e.what());
            if (Failures != nullptr) ++*Failures;
        }
    }
    return out;
}

int RenderAll(const std::string& Dir) {
    using namespace qyx;
    std::error_code ec;
    std::filesystem::create_directories(Dir, ec);
    // When the folder cannot be made, nothing is rendered and 1 is returned as one failure.
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", Dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    std::string page;
    for (const auto& [t, control] : PrepareAll(&failures)) {
        // A header is printed whenever the library changes, which gives one header per page
        // because Tiles() keeps each library's tiles adjacent.
        if (t.Library != page) {
            page = t.Library;
            std::printf("== %s\n", page.c_str());
        }
        const std::string path = (std::filesystem::absolute(Dir) / (t.Name + ".png")).string();
        try {
            SaveControlPicture(control.get(), path);
            std::printf("%s\n    %s\n", path.c_str(), t.Description.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", t.Name.c_str(), e.what());
            ++failures;
        }
    }
    return failures;
}

} // namespace qyxgallery
