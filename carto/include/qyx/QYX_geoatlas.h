// QYX_geoatlas: the atlas control TGeoAtlas, a set of calibrated maps of different areas and scales
// shown one at a time in an embedded TGeoMap.
//
// The application registers maps by their calibration files. A command panel on top offers a
// pointer tool (the map pans), a zoom tool and a drop-down list of the registered maps. With the
// zoom tool a left click switches to the next more detailed map that covers the clicked position,
// any other click to the next coarser one, and the clicked position is centred. The outlines of the
// other registered maps are drawn over the shown one.
//
// The library's resources used here: the cursors "CURZOOM" (a magnifier, registered as cursor 1000)
// and "CURHAND" (a hand, cursor 1001), and the button glyph strips "POINTR" (an arrow), "ZOOMIN" (a
// magnifier with a plus) and "ZOOM11" (a magnifier showing 1:1), each 40 x 20 pixels with 8 bits per
// pixel: a normal and a disabled 20 x 20 glyph side by side.
#pragma once

#include <string>

#include <qyx/QYX_geomap.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/FixedArray.h>

namespace qyx {

class TPanel;
class TSpeedButton;
class TComboBox;

/// One registered map of an atlas.
struct TMapDefinition {
    std::string MapFileName; ///< the calibration file's name, in lower case
    std::string Caption;     ///< the calibration's caption, letter case kept
    double Resolution = 0;   ///< metres per map pixel
    TCoords Corners{};       ///< geographic positions of the map's four corners
};

/// Cursor numbers the atlas registers with Screen()->SetCursors.
constexpr TCursor crAtlasZoom = 1000;
constexpr TCursor crAtlasHand = 1001;

/// The atlas control: registered maps, a command panel (pointer tool, zoom tool, list of maps) and
/// the embedded map control filling the rest.
class QYX_CARTO_API TGeoAtlas : public TCustomControl {
public:
    /// The room of the map registry.
    static constexpr int MaxMaps = 200;

    /// Builds the panel with its buttons and list and the embedded map; the pointer tool is active.
    /// Placed at (100, 50); registers cursors 1000 ("CURZOOM") and 1001 ("CURHAND").
    explicit TGeoAtlas(TComponent* AOwner);
    ~TGeoAtlas() override;

    /// Adds a map from its calibration file, or refreshes the entry of the same (lower-case) name.
    /// False, with nothing changed, when the file cannot be read as a calibration or the registry
    /// is full. The list is refilled without a selection; the shown map does not change.
    bool RegisterMap(const std::string& FileName);
    /// Removes map Index (1 ... NumMaps). When its line was selected, the map that takes its number
    /// is shown.
    void UnregisterMap(int Index);
    /// Shows map Index and selects its line (without the list's change event). False, with nothing
    /// changed, when Index is out of range or its calibration file cannot be read.
    bool SelectMap(int Index);
    /// A copy of registry entry Index (1 ... 200, also beyond NumMaps); an empty entry otherwise.
    TMapDefinition GetMapDef(int Index) const;
    /// Shows the least detailed map containing (Lat, Long) that is at least MinResDiff percent finer
    /// than Res (metres per pixel) and centres the position; false, changing nothing, when none.
    bool ZoomIn(double Lat, double Long, double Res);
    /// Shows the most detailed map containing (Lat, Long) that is coarser than Res and centres the
    /// position; false, changing nothing, when none.
    bool ZoomOut(double Lat, double Long, double Res);

    int GetNumMaps() const { return FNumMaps; }
    /// The number of the map selected last (0: none yet).
    int GetCurrentMap() const { return FCurrentMap; }
    TGeoMap* GetGeoMap() const { return FGeoMap; }

    /// The command panel and its controls.
    TPanel* GetCmdPanel() const { return FCmdPanel; }
    TSpeedButton* GetPointerBut() const { return FPointerBut; }
    TSpeedButton* GetZoomBut() const { return FZoomBut; }
    TComboBox* GetCBoxMaps() const { return FCBoxMaps; }

    bool GetCmdPanelVisible() const;
    void SetCmdPanelVisible(bool Value);
    /// Pen colour of the other maps' outlines (default $FF0000, blue); repaints the map.
    TColor GetMapOutlineColor() const { return FMapOutlineColor; }
    void SetMapOutlineColor(TColor Value);
    /// Whether the other maps' outlines are drawn; repaints the map.
    bool GetMapOutlineVisible() const { return FMapOutlineVisible; }
    void SetMapOutlineVisible(bool Value);
    /// Percentage by which a map must be finer to be a zoom-in target (default 10).
    double GetMinResDiff() const { return FMinResDiff; }
    void SetMinResDiff(double Value) { FMinResDiff = Value; }

    TNotifyEvent OnPointerButClick;
    TNotifyEvent OnZoomButClick;
    TNotifyEvent OnCBoxMapsChange;

protected:
    /// After the window exists, the embedded map's empty message becomes "TGeoAtlas: Empty".
    void CreateWnd() override;

private:
    void FillMapList();
    void ToolButClick(TObject* Sender);
    void MapListChange(TObject* Sender);
    void MapImageRequest(std::string& FileName) const;
    void DrawOutlines(TCanvas* Canvas);
    void MapMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    /// Shows map Index (when not 0) and centres (Lat, Long); the zoom operations' common end.
    bool SwitchAndCentre(int Index, double Lat, double Long);

    TFixedArray<TMapDefinition, 1, MaxMaps> FMaps{};
    int FNumMaps = 0;
    int FCurrentMap = 0;
    TGeoMap* FGeoMap = nullptr;
    TPanel* FCmdPanel = nullptr;
    TSpeedButton* FPointerBut = nullptr;
    TSpeedButton* FZoomBut = nullptr;
    TComboBox* FCBoxMaps = nullptr;
    bool FMapOutlineVisible = true;
    TColor FMapOutlineColor = 0xFF0000;
    double FMinResDiff = 10.0;
};

} // namespace qyx
