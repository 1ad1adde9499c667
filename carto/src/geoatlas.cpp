// TGeoAtlas: the registry of maps, the command panel and the embedded map control.
#include <qyx/QYX_geoatlas.h>

#include <qyx/QYX_filesys.h>
#include <qyx/platform/Buttons.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/ExtCtrls.h>
#include <qyx/platform/Resources.h>
#include <qyx/platform/Screen.h>

#include <memory>

namespace qyx {

namespace {

/// Gives a tool button the glyph strip of the library's bitmap resource Name (two images: normal
/// and disabled). A missing resource leaves the button without a glyph.
void LoadGlyph(TSpeedButton* Button, const char* Name) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!FindResource(Name, rkBitmap, data, size)) return;
    TBitmap glyph;
    glyph.LoadFromMemory(data, size);
    Button->SetGlyph(&glyph);
    Button->SetNumGlyphs(2);
}

TSpeedButton* MakeToolButton(TGeoAtlas* Atlas, TPanel* Panel, int Left, const char* Glyph) {
    auto* b = new TSpeedButton(Atlas);
    b->SetParent(Panel);
    b->SetBounds(Left, 3, 26, 26);
    b->SetFlat(true);
    b->SetGroupIndex(999);
    LoadGlyph(b, Glyph);
    return b;
}

/// Whether a calibration document for the empty identifier can be read from FileName.
bool CalibrationReadable(const std::string& FileName, TCalibData& CalData) {
    TCalibModel model = cmBiquadraticPn;
    return ParseCalibData(FileName, "", CalData, model);
}

} // namespace

TGeoAtlas::TGeoAtlas(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(100, 50, 500, 433);
    TControlStyle style = GetControlStyle();
    style.Include(csOpaque);
    style.Include(csFramed);
    style.Exclude(csAcceptsControls);
    style.Exclude(csSetCaption);
    SetControlStyle(style);

    FCmdPanel = new TPanel(this);
    FCmdPanel->SetParent(this);
    FCmdPanel->SetAlign(alTop);
    FCmdPanel->SetHeight(33);
    FCmdPanel->SetCaption("");
    // The tool cursors belong to the map; the panel keeps the arrow.
    FCmdPanel->SetCursor(crArrow);

    FPointerBut = MakeToolButton(this, FCmdPanel, 3, "POINTR");
    FZoomBut = MakeToolButton(this, FCmdPanel, 32, "ZOOMIN");
    FPointerBut->SetDown(true);
    FPointerBut->OnClick = [this](TObject* Sender) { ToolButClick(Sender); };
    FZoomBut->OnClick = [this](TObject* Sender) { ToolButClick(Sender); };

    FCBoxMaps = new TComboBox(this);
    FCBoxMaps->SetParent(FCmdPanel);
    FCBoxMaps->SetStyle(csDropDownList);
    FCBoxMaps->SetBounds(68, 5, 300, FCBoxMaps->GetHeight());
    FCBoxMaps->OnChange = [this](TObject* Sender) { MapListChange(Sender); };

    FGeoMap = new TGeoMap(this);
    FGeoMap->SetParent(this);
    FGeoMap->SetAlign(alClient);
    FGeoMap->SetCursor(crDefault); // the atlas's tool cursor shows over the map
    FGeoMap->SetAllowPan(true);
    FGeoMap->OnMapImageRequest = [this](TObject*, std::string& FileName) { MapImageRequest(FileName); };
    FGeoMap->OnDataRendered = [this](TObject*, TCanvas* Canvas) { DrawOutlines(Canvas); };
    FGeoMap->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
        MapMouseDown(Button, Shift, X, Y);
    };
    FGeoMap->OnMouseMove = [this](TObject*, TShiftState Shift, int X, int Y) {
        if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
    };
    FGeoMap->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
        if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    };
    FGeoMap->OnClick = [this](TObject*) {
        if (OnClick) OnClick(this);
    };
    FGeoMap->OnDblClick = [this](TObject*) {
        if (OnDblClick) OnDblClick(this);
    };
    SetCursor(crHandPoint);

    Screen()->SetCursors(crAtlasZoom, LoadCursor("CURZOOM"));
    Screen()->SetCursors(crAtlasHand, LoadCursor("CURHAND"));
}

// The panel, the buttons, the list and the map are owned by the atlas and go with it.
TGeoAtlas::~TGeoAtlas() = default;

void TGeoAtlas::CreateWnd() {
    TCustomControl::CreateWnd();
    FGeoMap->SetEmptyMsg("TGeoAtlas: Empty");
}

// ---- Registry ------------------------------------------------------------------------------------

bool TGeoAtlas::RegisterMap(const std::string& FileName) {
    const std::string name = AnsiLowerCase(FileName);
    auto cal = std::make_unique<TCalibData>();
    if (!CalibrationReadable(name, *cal)) return false;
    int index = 1;
    while (index <= FNumMaps && FMaps[index].MapFileName != name) ++index;
    if (index > FNumMaps) {
        if (FNumMaps == MaxMaps) return false; // full: the registry is never overrun
        index = ++FNumMaps;
    }
    TMapDefinition& def = FMaps[index];
    def.MapFileName = name;
    def.Caption = cal->Caption;
    def.Resolution = cal->Resolution;
    def.Corners = cal->Corners;
    FillMapList();
    return true;
}

void TGeoAtlas::UnregisterMap(int Index) {
    if (Index < 1 || Index > FNumMaps) return;
    const int selected = FCBoxMaps->GetItemIndex() + 1;
    for (int i = Index; i < FNumMaps; ++i) FMaps[i] = FMaps[i + 1];
    FMaps[FNumMaps] = TMapDefinition{};
    --FNumMaps;
    FillMapList();
    if (Index != selected || !SelectMap(Index)) FGeoMap->Repaint();
}

TMapDefinition TGeoAtlas::GetMapDef(int Index) const {
    if (!FMaps.InRange(Index)) return {};
    return FMaps[Index];
}

void TGeoAtlas::FillMapList() {
    TStrings* items = FCBoxMaps->GetItems();
    items->BeginUpdate();
    items->Clear();
    for (int i = 1; i <= FNumMaps; ++i)
        items->Add(FMaps[i].Caption.empty() ? FMaps[i].MapFileName : FMaps[i].Caption);
    items->EndUpdate();
    FCBoxMaps->SetItemIndex(-1);
}

// ---- Showing maps --------------------------------------------------------------------------------

bool TGeoAtlas::SelectMap(int Index) {
    if (Index < 1 || Index > FNumMaps) return false;
    // The map control's own result also reports whether a graticule could be fitted, which maps
    // calibrated by points alone never have; what counts here is that the document can be read.
    auto cal = std::make_unique<TCalibData>();
    if (!CalibrationReadable(FMaps[Index].MapFileName, *cal)) return false;
    FCurrentMap = Index;
    FGeoMap->LoadCalDataFromXML(FMaps[Index].MapFileName, "");
    FCBoxMaps->SetItemIndex(Index - 1);
    return true;
}

void TGeoAtlas::MapListChange(TObject*) {
    const int k = FCBoxMaps->GetItemIndex() + 1;
    if (k >= 1 && k <= FNumMaps) {
        FCurrentMap = k;
        FGeoMap->LoadCalDataFromXML(FMaps[k].MapFileName, "");
    }
    if (OnCBoxMapsChange) OnCBoxMapsChange(this);
}

void TGeoAtlas::MapImageRequest(std::string& FileName) const {
    if (FCurrentMap < 1 || FCurrentMap > FNumMaps) return; // no map chosen: read the name as given
    const std::string& cal = FMaps[FCurrentMap].MapFileName;
    FileName = cal.substr(0, cal.size() - StripPath(cal).size()) + StripPath(FileName);
}

// ---- Zooming between maps ------------------------------------------------------------------------

bool TGeoAtlas::ZoomIn(double Lat, double Long, double Res) {
    int chosen = 0;
    double best = 0;
    if (Res > 0)
        for (int i = 1; i <= FNumMaps; ++i) {
            const TMapDefinition& m = FMaps[i];
            if (PositionInMap(Lat, Long, m.Corners) && (Res - m.Resolution) / Res > FMinResDiff / 100 &&
                m.Resolution > best) {
                chosen = i;
                best = m.Resolution;
            }
        }
    return SwitchAndCentre(chosen, Lat, Long);
}

bool TGeoAtlas::ZoomOut(double Lat, double Long, double Res) {
    int chosen = 0;
    double best = 1e10;
    for (int i = 1; i <= FNumMaps; ++i) {
        const TMapDefinition& m = FMaps[i];
        if (PositionInMap(Lat, Long, m.Corners) && m.Resolution > Res && m.Resolution < best) {
            chosen = i;
            best = m.Resolution;
        }
    }
    return SwitchAndCentre(chosen, Lat, Long);
}

bool TGeoAtlas::SwitchAndCentre(int Index, double Lat, double Long) {
    // A chosen map whose file has gone is not shown, and the view stays as it was.
    if (Index == 0 || !SelectMap(Index)) return false;
    FGeoMap->BringLocationToCenter(Lat, Long);
    return true;
}

// ---- Tools and mouse -----------------------------------------------------------------------------

void TGeoAtlas::ToolButClick(TObject* Sender) {
    const bool zoom = FZoomBut->GetDown();
    SetCursor(zoom ? crAtlasZoom : crHandPoint);
    FGeoMap->SetAllowPan(!zoom);
    if (OnClick) OnClick(this);
    if (Sender == FZoomBut) {
        if (OnZoomButClick) OnZoomButClick(this);
    } else if (OnPointerButClick) {
        OnPointerButClick(this);
    }
}

void TGeoAtlas::MapMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    if (!FZoomBut->GetDown()) return;
    const double lat = FGeoMap->GetLastMClickLatitude(), lon = FGeoMap->GetLastMClickLongitude();
    const double res = FGeoMap->GetCalibData().Resolution;
    if (Button == mbLeft)
        ZoomIn(lat, lon, res);
    else
        ZoomOut(lat, lon, res);
}

// ---- Properties ----------------------------------------------------------------------------------

bool TGeoAtlas::GetCmdPanelVisible() const {
    return FCmdPanel->GetVisible();
}

void TGeoAtlas::SetCmdPanelVisible(bool Value) {
    FCmdPanel->SetVisible(Value);
}

void TGeoAtlas::SetMapOutlineColor(TColor Value) {
    FMapOutlineColor = Value;
    FGeoMap->Repaint();
}

void TGeoAtlas::SetMapOutlineVisible(bool Value) {
    FMapOutlineVisible = Value;
    FGeoMap->Repaint();
}

// ---- Outlines of the other maps ------------------------------------------------------------------

void TGeoAtlas::DrawOutlines(TCanvas* Canvas) {
    if (!FMapOutlineVisible) return;
    TPen* pen = Canvas->GetPen();
    pen->SetColor(FMapOutlineColor);
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    // Top-right, then round the map back to the top-right corner.
    static constexpr TCorners Ring[] = {gcoTopRight, gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight};
    const int shown = FCBoxMaps->GetItemIndex() + 1;
    for (int i = 1; i <= FNumMaps; ++i) {
        if (i == shown) continue;
        bool started = false;
        for (const TCorners c : Ring) {
            int px = 0, py = 0;
            if (!FGeoMap->CalcPixelCoords(FMaps[i].Corners[c][1], FMaps[i].Corners[c][2], px, py)) continue;
            // Map pixels to control pixels at the map's magnification and scroll position.
            const TPoint p = FGeoMap->MapImageToControl({px, py});
            if (started)
                Canvas->LineTo(p.x, p.y);
            else
                Canvas->MoveTo(p.x, p.y);
            started = true;
        }
    }
}

} // namespace qyx
