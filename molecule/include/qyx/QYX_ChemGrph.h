// TChemGraph: a structure drawn as a line formula from its connection table, with the atom nearest
// the pointer reported, ring and chain pick-up and a random search for a better 2-D layout.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <qyx/QYX_cstruct.h>
#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

class TCanvas;

/// What is labelled: dmSkeleton only charged and lone atoms, dmHeteroOnly every atom but uncharged
/// bonded carbons, dmAllAtoms every atom, dmNumbers the atom numbers.
enum TCGDispMode : uint8_t { dmSkeleton, dmHeteroOnly, dmAllAtoms, dmNumbers };

/// Sides of the clip rectangle of TChemGraph (distinct from the shared TDirection).
namespace chemgraph {
enum TDirection : uint8_t { diLeft, diTop, diRight, diBottom };
}
using chemgraph::diBottom;
using chemgraph::diLeft;
using chemgraph::diRight;
using chemgraph::diTop;

/// The pointer moved: the nearest atom (0 for an empty structure), its distance and the pointer in
/// structure coordinates.
using TMoveOverStructEvent = std::function<void(TObject* Sender, int ClosestAtom, double Dist,
                                                TShiftState Shift, double rMousePosX, double rMousePosY)>;

/// The structure control. Its Structure is drawn scaled and centred (or as is, coordinates as
/// pixels) in a bevelled frame; each change of the table repaints at once. 300 x 200 after
/// construction.
class QYX_MOLECULE_API TChemGraph : public TGraphicControl {
public:
    explicit TChemGraph(TComponent* AOwner);
    ~TChemGraph() override;

    /// The displayed table; callers fill and edit it directly.
    TCTab* GetStructure() const { return FStructure.get(); }

    /// Background (button face) and structure colour (maroon); setters paint when the value changes.
    TColor GetColorBkg() const { return FColorBkg; }
    void SetColorBakG(TColor Value);
    void SetColorBkg(TColor Value) { SetColorBakG(Value); }
    TColor GetColorStructure() const { return FColorStructure; }
    void SetMolColor(TColor Value);
    void SetColorStructure(TColor Value) { SetMolColor(Value); }
    /// csBWG: grey and white frame edges; csSystem: the button shadow and highlight colours.
    TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);
    TCGDispMode GetDisplayMode() const { return FDisplayMode; }
    void SetDispMode(TCGDispMode Value);
    void SetDisplayMode(TCGDispMode Value) { SetDispMode(Value); }
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    /// Upper limit of the drawn mean bond length in pixels (30); 0 or less: no limit.
    int GetMaxBondLeng() const { return FMaxBondLeng; }
    void SetMaxbondleng(int Value);
    void SetMaxBondLeng(int Value) { SetMaxbondleng(Value); }
    /// No painting while set; clearing it paints.
    bool GetSuppressPaint() const { return FSuppressPaint; }
    void SetSuppressPaint(bool Value);
    /// Draws the coordinates as pixels, without fitting.
    bool GetDrawAsIs() const { return FDrawAsIs; }
    void SetDrawAsIs(bool Value);

    /// Individual label colour of atom a (bits 0-25 of its DrawAttr; 0 when it has none or a is
    /// not an atom). Setting it paints.
    TColor GetAtColor(int a) const;
    void SetAtColor(int a, TColor Value);
    /// Label look of atom a: 1 bold, 2 inverse, 4 italic, combined (0 ... 7; higher bits of Value
    /// are ignored). Setting it paints.
    uint8_t GetVisAttrib(int a) const;
    void SetVisAttrib(int a, uint8_t Value);
    /// Clip rectangle of drawings with the clip flag (0, 0, 800, 600).
    int GetClipBoundary(chemgraph::TDirection D) const { return FClip[D]; }
    void SetClipBoundary(chemgraph::TDirection D, int Value) { FClip[D] = Value; }

    /// Scale and offsets of the most recent drawing: screen x = X scale + offset X.
    double GetScale() const { return FScale; }
    double GetOffsetX() const { return FOffX; }
    double GetOffsetY() const { return FOffY; }

    void Paint() override;
    /// Draws the structure on Canvas with screen x = X Scale + OffX, y = Y Scale + OffY: all bonds,
    /// then the labels the mode asks for. The canvas's pen, brush and font colours, brush style and
    /// pen mode are restored afterwards.
    void DrawMolRaw(TCGDispMode Mode, double Scale, double OffX, double OffY, bool Clip, TCanvas* Canvas);
    /// The bonds of atom a (with Once only those to higher-numbered partners), shortened to leave
    /// room for the labels of the mode.
    void DrawConnections(int a, bool Once, TCGDispMode Mode, double Scale, double OffX, double OffY,
                         bool Clip, TCanvas* Canvas);
    /// The label of atom a in its colour and style, centred on its position.
    void DispElemSymb(int a, TCGDispMode Mode, double Scale, double OffX, double OffY, bool Clip,
                      TCanvas* Canvas);
    /// The label of atom a (symbol with implicit hydrogens and charge: "NH2", "N+", "O-") and its
    /// length.
    int ConstructElemSymb(int a, std::string& Text) const;
    /// Fits the structure into the rectangle (no margin, mean bond at most MaxBondLen when above 0)
    /// and draws it there in Courier New; no background, frame or empty-structure text.
    void ShowMoleculeInABox(TCanvas* Canvas, TCGDispMode Mode, int Left, int Top, int Right, int Bottom,
                            int MaxBondLen);
    /// The ring nearest to the structure point (X, Y); an empty ring when the nearest atoms lie on
    /// none.
    void FindRingNextToCursor(float X, float Y, RingType& Ring);
    /// The unbranched chain nearest to (X, Y), from the end with the smaller X; returns its length.
    int FindChainNexttoCursor(float X, float Y, AtListType& List) const;
    /// Random search for a 2-D layout with bond length L that keeps non-bonded atoms apart.
    void OptimizeMolShape(int L);
    /// Fires OnMoveOverStruct.
    void MoveOverStruct(int ClosestAtom, double Dist, TShiftState Shift, double X, double Y);
    /// The table's change handler: paints.
    void StructureHasChanged(TObject* Sender);

    TMoveOverStructEvent OnMoveOverStruct;

protected:
    void WMMouseMove(TWMMouse& Message) override;

private:
    void PaintFrame(TCanvas* C, int W, int H);
    /// Fits the structure into the rectangle less Margin and draws it (Courier: in Courier New).
    void FitAndDraw(TCanvas* C, TCGDispMode Mode, int Left, int Top, int Right, int Bottom, int Margin,
                    int MaxBond, bool Courier);
    double LayoutScore(int L) const;

    std::unique_ptr<TCTab> FStructure;
    TColor FColorBkg = clBtnFace;
    TColor FColorStructure = 0x000080;
    TColor FColorDark = 0x000000;
    TColor FColorShadow = 0x808080;
    TColor FColorHighlight = 0xFFFFFF;
    TColorScheme FColorScheme = csBWG;
    double FScale = 1.0;
    double FOffX = 0.0;
    double FOffY = 0.0;
    int FMaxBondLeng = 30;
    TFrameStyle FFrameStyle = fsRaised;
    TFixedArray<int, 0, 3> FClip{0, 0, 800, 600};
    TCGDispMode FDisplayMode = dmSkeleton;
    bool FSuppressPaint = true;
    bool FDrawAsIs = false;
};

} // namespace qyx
