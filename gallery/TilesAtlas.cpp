// qyxcarto tile: the atlas control with three real maps at three scales, cut from the satellite
// picture of the earth as the example carto_atlas does it.
#include "Gallery.h"
#include "Sheet.h"

#define QYX_CARTO_ATLAS_NO_MAIN
#include "carto_atlas.cpp"

#include <qyx/platform/Buttons.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace qyxgallery {

using namespace qyx;

namespace {

/// The atlas files, written once per process into a folder of its own and removed at exit.
const std::vector<std::string>& AtlasFiles() {
    struct TAtlasFolder {
        std::filesystem::path Dir =
            std::filesystem::temp_directory_path() / ("qyx_gallery_atlas_" + std::to_string(getpid()));
        std::vector<std::string> Files = atlasdemo::WriteAtlas(Dir.string());
        ~TAtlasFolder() {
            std::error_code ec;
            std::filesystem::remove_all(Dir, ec);
        }
    };
    static const TAtlasFolder folder;
    return folder.Files;
}

/// The atlas under a title line with the source of its maps below.
class TAtlasTile : public TSheet {
public:
    static constexpr int AtlasX = 12, AtlasY = 34, AtlasW = 720, AtlasH = 453;

    TAtlasTile() : TSheet(AtlasW + 24, AtlasH + 70) {
        Atlas = new TGeoAtlas(this);
        Atlas->SetParent(this);
        Atlas->SetBounds(AtlasX, AtlasY, AtlasW, AtlasH);
        Atlas->SetMapOutlineColor(clYellow); // blue would vanish in the oceans
        for (const std::string& f : AtlasFiles()) Atlas->RegisterMap(f);
        Atlas->SelectMap(1);
    }
    TGeoAtlas* Atlas;

    /// Clicks the map where it shows a place.
    void ClickPlace(TTestDriver& D, double Lat, double Long, TMouseButton Button) {
        TGeoMap* map = Atlas->GetGeoMap();
        int x = 0, y = 0;
        if (!map->CalcPixelCoords(Lat, Long, x, y)) return;
        const TPoint p = map->MapImageToControl({x, y});
        D.Click(map, p.x, p.y, Button);
    }

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TGeoAtlas: three maps at three scales, switched by the zoom tool", 10, clNavy, true);
        if (Atlas->GetNumMaps() == 0) {
            Text(C, 12, AtlasY + AtlasH + 8, std::string("map picture not found: ") + atlasdemo::EarthPicture, 8,
                 clRed);
            return;
        }
        Text(C, 12, AtlasY + AtlasH + 8,
             "The world, Europe and central Europe cut from NASA's Blue Marble picture (xplanet-images), "
             "calibrated by their corners.",
             8, clDkGray);
        Text(C, 12, AtlasY + AtlasH + 24,
             "Zoom tool, a left click on Paris in the world map: Europe is shown centred on Paris, with the "
             "more detailed map's outline in yellow.",
             8, clDkGray);
    }
};

const TRegistration atlas{
    {"qyxcarto", "carto_atlas",
     "TGeoAtlas: maps of the world, Europe and central Europe cut from NASA's Blue Marble picture and "
     "calibrated by their corners; the zoom tool clicked on Paris in the world map switched to the "
     "map of Europe, where the outline of the central European map is drawn",
     [] { return static_cast<TControl*>(new TAtlasTile()); },
     [](TControl* C, TTestDriver& D) {
         auto* tile = static_cast<TAtlasTile*>(C);
         if (tile->Atlas->GetNumMaps() == 0) return;
         D.Click(tile->Atlas->GetZoomBut(), 13, 13);
         tile->ClickPlace(D, 48.86, 2.35, mbLeft); // Paris
     },
     "with the zoom tool, left click for a more detailed map, right click for a coarser one; pick a "
     "map in the list; the arrow tool pans"}};

} // namespace

} // namespace qyxgallery
