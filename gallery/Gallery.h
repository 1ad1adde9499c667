// The gallery's registry: every visual component adds itself with one tile registration.
//
// A tile is a live control made by Create. PrepareTile sizes and shows it and lets Script drive it
// into a telling state through the test driver; headless, the gallery writes what it then shows to
// <Name>.png, and the window puts the same prepared control on its library's page, so the live page
// starts as the picture shows it and then answers real input.
//
// Adding a component: in a new gallery/Tiles<Component>.cpp (every .cpp here is built in), write
//
//     const TRegistration myTile{{"qyxwidgets", "widgets_editor",
//                                 "What the picture shows, in one or two true sentences",
//                                 [] { return static_cast<TControl*>(new TMySheet()); },
//                                 [](TControl* C, TTestDriver& D) { /* clicks, keys, time */ },
//                                 "what to try in the window"}};
//
// A page is made for every library named by a tile; a library not in LibraryOrder gets its page
// after the listed ones, so a new library needs nothing more (add it to LibraryOrder to place its
// page). Pages lay their tiles out as a grid that reflows with the window's width, each tile its
// title, the control at its own size and the hint; nothing is positioned by hand.
//
// What a tile shows: derive from TSheet (Sheet.h) to compose several controls with a title line
// and captions, or wrap a single control with TTitledSheet. Every picture starts with a title line,
// every caption says what is drawn, and the data are real (files of Debian packages where they
// exist), never invented numbers.
#pragma once

#include <qyx/platform/TestDriver.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qyxgallery {

struct TTile {
    std::string Library;     ///< the page it appears on: a library ("qyxcore", ...) or a topic
    std::string Name;        ///< file stem of its picture, unique
    std::string Description; ///< what the picture and the live control show
    /// Makes the control (no owner: the gallery owns it), sized as it wants to be shown.
    std::function<qyx::TControl*()> Create;
    /// Optional: drives the control into the state its picture shows (headless, stepped clock).
    std::function<void(qyx::TControl*, qyx::TTestDriver&)> Script;
    /// Optional: what to try in the window ("click a frame", ...).
    std::string Hint;
};

/// The registered tiles in registration order, grouped by library in page order.
std::vector<TTile> Tiles();

/// Registers a tile at start-up: `static const TRegistration reg{{...}};` in the tile's file.
struct TRegistration {
    explicit TRegistration(TTile Tile);
};

/// Page order of the libraries (pages of libraries not listed come last, alphabetically).
const std::vector<std::string>& LibraryOrder();

/// Makes the tile's control, shows and paints it, and runs its Script on a test driver of its own
/// (no other driver may exist, and a window backend's clock is replaced while it runs: prepare
/// before installing one). Raises what Create or Script raise.
std::unique_ptr<qyx::TControl> PrepareTile(const TTile& Tile);

/// A tile with its prepared control.
using TPreparedTiles = std::vector<std::pair<TTile, std::unique_ptr<qyx::TControl>>>;
/// Prepares every tile in Tiles() order, one after the other. The controls stay alive together, so
/// a timer of one keeps running while later scripts move the clock: the pictures and the window use
/// this same sequence and therefore start in the same state. A tile that fails is left out with a
/// message on standard error and counted in Failures.
TPreparedTiles PrepareAll(int* Failures = nullptr);

/// Writes every tile's picture into Dir; prints one line per file. Returns the number of failures.
int RenderAll(const std::string& Dir);
/// What the window does by itself, for scripts: with either set it does it and quits.
struct TWindowScript {
    std::string SnapshotPrefix; ///< a picture of every page as <prefix><library>.png
    std::string SavePage;       ///< the page (its library's name) saved as SaveFile
    std::string SaveFile;       ///< .svg for SVG, PDF otherwise
};
/// Opens the gallery window (Qt); returns the program's exit code.
int RunWindow(int& Argc, char** Argv, const TWindowScript& Script = {});
/// Whether the gallery was built with its Qt window.
bool HaveWindow();

} // namespace qyxgallery
