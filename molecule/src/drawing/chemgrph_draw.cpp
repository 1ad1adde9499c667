// TChemGraph: properties, painting, fitting, bonds and atom labels.
#include <qyx/QYX_ChemGrph.h>
#include <qyx/platform/Arith.h>
#include <qyx/qyxbase/FrameRings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <qyx/QYX_CData.h>
#include <qyx/platform/Bitmap.h>

namespace qyx {

namespace {

// Three-way sign of a screen-space difference, used to step a bond end away from a label toward
// the partner atom.
int Sign(long long V) {
    return V > 0 ? 1 : V < 0 ? -1 : 0;
}

// DrawAttr as read here: the top bit means the atom has no colour of its own, the low 26 bits hold
// its colour, and bits 28 to 30 hold three visual flags (bold, inverted and italic, as
// DispElemSymb reads them).
constexpr uint32_t NoColourBit = 0x80000000u;
constexpr uint32_t ColourBits = 0x03FFFFFFu;
constexpr uint32_t VisBits = 0x70000000u;

} // namespace

TChemGraph::TChemGraph(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(GetLeft(), GetTop(), 300, 200);
    GetCanvas()->GetFont()->SetName("Courier New");
    GetCanvas()->GetFont()->SetSize(14);
    GetCanvas()->GetFont()->SetStyle(TFontStyles{});
    // The structure's change notification repaints the control, so every edit of the table,
    // including SetAtColor and SetVisAttrib below, ends in Paint.
    FStructure = std::make_unique<TCTab>(nullptr);
    FStructure->OnChange = [this](TObject* Sender) { StructureHasChanged(Sender); };
    FSuppressPaint = false;
}

// Detaching the callback first means no notification from the structure can reach this control
// once its own destruction has begun; the structure itself is released after this body.
TChemGraph::~TChemGraph() {
    FStructure->OnChange = nullptr;
}

void TChemGraph::StructureHasChanged(TObject*) {
    Paint();
}

// ---- Properties ------------------------------------------------------------------------------------

void TChemGraph::SetColorBakG(TColor Value) {
    // Each setter returns early on an unchanged value, so assigning the current value never
    // repaints.
    if (Value == FColorBkg) return;
    FColorBkg = Value;
    Paint();
}

void TChemGraph::SetMolColor(TColor Value) {
    if (Value == FColorStructure) return;
    FColorStructure = Value;
    Paint();
}

void TChemGraph::SetColorScheme(TColorScheme Value) {
    if (Value == FColorScheme) return;
    FColorScheme = Value;
    // csSystem follows the system button colours; every other scheme uses fixed grey and white.
    FColorShadow = Value == csSystem ? clBtnShadow : TColor(0x808080);
    FColorHighlight = Value == csSystem ? clBtnHighlight : TColor(0xFFFFFF);
    Paint();
}

void TChemGraph::SetDispMode(TCGDispMode Value) {
    if (Value == FDisplayMode) return;
    FDisplayMode = Value;
    Paint();
}

void TChemGraph::SetFrameStyle(TFrameStyle Value) {
    if (Value == FFrameStyle) return;
    FFrameStyle = Value;
    Paint();
}

void TChemGraph::SetMaxbondleng(int Value) {
    if (Value == FMaxBondLeng) return;
    FMaxBondLeng = Value;
    Paint();
}

void TChemGraph::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint) return;
    FSuppressPaint = Value;
    // Switching suppression on paints nothing; switching it off repaints once, so edits made while
    // suppressed show up.
    if (!Value) Paint();
}

void TChemGraph::SetDrawAsIs(bool Value) {
    if (Value == FDrawAsIs) return;
    FDrawAsIs = Value;
    Paint();
}

TColor TChemGraph::GetAtColor(int a) const {
    // An atom number out of range yields 0, the same as an atom whose no-colour bit is set.
    if (a < 1 || a > FStructure->GetNAtoms()) return 0;
    const uint32_t attr = FStructure->GetAtomEntries(a).DrawAttr;
    return (attr & NoColourBit) != 0 ? 0 : static_cast<TColor>(attr & ColourBits);
}

void TChemGraph::SetAtColor(int a, TColor Value) {
    if (a < 1 || a > FStructure->GetNAtoms()) return;
    CTElem e = FStructure->GetAtomEntries(a);
    // Only the visual bits survive, so the no-colour bit is cleared and the atom draws in Value
    // from now on; Value's bits above the colour field are dropped.
    e.DrawAttr = (e.DrawAttr & VisBits) | (static_cast<uint32_t>(Value) & ColourBits);
    FStructure->SetAtomEntries(a, e); // its change notification paints
}

uint8_t TChemGraph::GetVisAttrib(int a) const {
    if (a < 1 || a > FStructure->GetNAtoms()) return 0;
    // Moves bits 28 to 30 down to a value from 0 to 7.
    return static_cast<uint8_t>((FStructure->GetAtomEntries(a).DrawAttr & VisBits) >> 28);
}

void TChemGraph::SetVisAttrib(int a, uint8_t Value) {
    if (a < 1 || a > FStructure->GetNAtoms()) return;
    CTElem e = FStructure->GetAtomEntries(a);
    // Value is cut to three bits (9 is stored as 1); the colour bits and the no-colour bit are
    // kept.
    e.DrawAttr = (e.DrawAttr & ~VisBits) | (static_cast<uint32_t>(Value & 7) << 28);
    FStructure->SetAtomEntries(a, e);
}

// ---- Painting --------------------------------------------------------------------------------------

void TChemGraph::PaintFrame(TCanvas* C, int W, int H) {
    // The brush is set to the background first, so either the plain rectangle or the FillRect of
    // the box fills with it.
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(FColorBkg);
    const TFrameRings rings =
        FrameRings(FFrameStyle, flBox, {FColorHighlight, FColorHighlight, FColorShadow, FColorDark});
    if (rings.Count == 0) {
        // With no bevel rings, fsSimple gets a shadow-coloured outline; any other style draws its
        // outline in the background colour, so it does not show.
        C->GetPen()->SetColor(FFrameStyle == fsSimple ? FColorShadow : FColorBkg);
        C->Rectangle(0, 0, W, H);
        return;
    }
    TRect box{0, 0, W, H};
    DrawBevelRings(C, box, rings.Rings());
    C->FillRect(box);
}

void TChemGraph::Paint() {
    // Nothing is drawn while painting is suppressed, while hidden outside design mode, or at zero
    // size.
    if (FSuppressPaint || (!GetVisible() && !IsDesigning())) return;
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0) return;
    GetCanvas()->SetFont(GetFont());
    // Everything is drawn into an off-screen bitmap and copied to the control with a single Draw
    // at the end.
    TBitmap b(w, h);
    TCanvas* c = b.GetCanvas();
    c->SetFont(GetFont());
    c->GetPen()->SetStyle(psSolid);
    c->GetPen()->SetMode(pmCopy);
    c->GetPen()->SetColor(FColorBkg);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(FColorBkg);
    c->Rectangle(0, 0, w, h);
    c->GetFont()->SetColor(FColorStructure);
    PaintFrame(c, w, h);
    if (FStructure->GetNAtoms() == 0) {
        const std::string text = "no structure loaded";
        // The empty-structure message is centred, with a two-pixel nudge to the right.
        c->TextOut((w - c->TextWidth(text)) / 2 + 2, (h - c->TextHeight(text)) / 2, text);
    } else if (FDrawAsIs) {
        // DrawAsIs uses the stored coordinates unscaled and unshifted; otherwise the molecule is
        // fitted with a 16-pixel margin and the bond-length cap.
        DrawMolRaw(FDisplayMode, 1.0, 0.0, 0.0, false, c);
    } else {
        FitAndDraw(c, FDisplayMode, 0, 0, w, h, 16, FMaxBondLeng, false);
    }
    GetCanvas()->Draw(0, 0, &b);
}

void TChemGraph::FitAndDraw(TCanvas* C, TCGDispMode Mode, int Left, int Top, int Right, int Bottom,
                            int Margin, int MaxBond, bool Courier) {
    double minX, minY, maxX, maxY, meanX, meanY;
    const double bond = FStructure->CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY);
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // The margin is taken off the whole span once, not per side. A flat axis (max equal to min)
    // uses the span itself as its scale, so it never limits s through a division by zero.
    const double spanW = Right - Left - Margin, spanH = Bottom - Top - Margin;
    const double sx = maxX == minX ? spanW : spanW / (maxX - minX);
    const double sy = maxY == minY ? spanH : spanH / (maxY - minY);
    // Example: 300×200 with margin 16 gives spans 284 and 184; extents 10 by 5 give sx 28.4 and sy
    // 36.8, so s is 28.4; MaxBond 30 with bond 1.5 gives t 20, so s becomes 20.
    double s = std::min(sx, sy);
    if (MaxBond > 0) {
        const double t = bond > 0 ? MaxBond / bond : MaxBond;
        if (t < s) s = t;
    }
    // (Left + Right) / 2 is integer division, so the centre may sit half a pixel left of the exact
    // middle.
    const double offX = (Left + Right) / 2 - s * cx, offY = (Top + Bottom) / 2 - s * cy;
    if (Courier) C->GetFont()->SetName("Courier New");
    // Font size follows the scaled bond value: with bond 1.5 and s 20 it is round(6) + 4 = 10,
    // always held between 8 and 20.
    C->GetFont()->SetSize(std::clamp(RoundI(bond / 5 * s) + 4, 8, 20));
    DrawMolRaw(Mode, s, offX, offY, false, C);
}

void TChemGraph::ShowMoleculeInABox(TCanvas* Canvas, TCGDispMode Mode, int Left, int Top, int Right,
                                    int Bottom, int MaxBondLen) {
    // A null canvas is ignored; this entry uses no margin and forces Courier New.
    if (Canvas == nullptr) return;
    FitAndDraw(Canvas, Mode, Left, Top, Right, Bottom, 0, MaxBondLen, true);
}

void TChemGraph::DrawMolRaw(TCGDispMode Mode, double Scale, double OffX, double OffY, bool Clip,
                            TCanvas* Canvas) {
    // The transform is stored before the null check, so it is recorded even when nothing is drawn.
    FScale = Scale;
    FOffX = OffX;
    FOffY = OffY;
    if (Canvas == nullptr) return;
    // Pen, brush and font state are saved here and restored at the end, so the caller's canvas
    // settings come back unchanged.
    const TBrushStyle brushStyle = Canvas->GetBrush()->GetStyle();
    const TColor penColor = Canvas->GetPen()->GetColor(), brushColor = Canvas->GetBrush()->GetColor();
    const TColor fontColor = Canvas->GetFont()->GetColor();
    const TPenMode penMode = Canvas->GetPen()->GetMode();
    Canvas->GetPen()->SetColor(FColorStructure);
    Canvas->GetPen()->SetMode(pmCopy);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->GetFont()->SetColor(FColorStructure);

    const TCTab& t = *FStructure;
    const int n = t.GetNAtoms();
    auto lone = [&](int a) { return t.GetNBonds(a) == 0 || t.GetCharge(a) != 0; };
    for (int a = 1; a <= n; ++a) {
        // All bonds are drawn before any label, so labels sit on top. In skeleton mode the bonds
        // of charged or unbonded atoms use hetero-mode shortening, which stops them at a charged
        // atom's label.
        const TCGDispMode m = Mode == dmSkeleton ? (lone(a) ? dmHeteroOnly : dmSkeleton) : Mode;
        DrawConnections(a, true, m, Scale, OffX, OffY, Clip, Canvas);
    }
    for (int a = 1; a <= n; ++a) {
        switch (Mode) {
        case dmSkeleton:
            // Labels are drawn with dmAllAtoms because DispElemSymb writes carbon text only in
            // that mode or in number mode, and a charged carbon must still show.
            if (lone(a)) DispElemSymb(a, dmAllAtoms, Scale, OffX, OffY, Clip, Canvas);
            break;
        case dmHeteroOnly:
            if (t.GetAtNum(a) != 6 || lone(a)) DispElemSymb(a, dmAllAtoms, Scale, OffX, OffY, Clip, Canvas);
            break;
        default: DispElemSymb(a, Mode, Scale, OffX, OffY, Clip, Canvas); break;
        }
    }

    Canvas->GetBrush()->SetStyle(brushStyle);
    Canvas->GetPen()->SetColor(penColor);
    Canvas->GetBrush()->SetColor(brushColor);
    Canvas->GetFont()->SetColor(fontColor);
    Canvas->GetPen()->SetMode(penMode);
}

void TChemGraph::DrawConnections(int a, bool Once, TCGDispMode Mode, double Scale, double OffX, double OffY,
                                 bool Clip, TCanvas* Canvas) {
    const TCTab& t = *FStructure;
    if (Canvas == nullptr || a < 1 || a > t.GetNAtoms()) return;
    // u serves both as the width of one label character and as the label's half-height when bond
    // ends are pulled back.
    const int u = Canvas->GetFont()->GetSize() / 2 + 1;
    auto labelLength = [&](int Atom) {
        std::string text;
        switch (Mode) {
        case dmSkeleton: return t.GetCharge(Atom) != 0 ? ConstructElemSymb(Atom, text) : 0;
        case dmHeteroOnly:
            return t.GetAtNum(Atom) == 6 && t.GetCharge(Atom) == 0 ? 0 : ConstructElemSymb(Atom, text);
        case dmAllAtoms: return ConstructElemSymb(Atom, text);
        // Number mode counts one character up to atom 9 and two above that.
        default: return Atom <= 9 ? 1 : 2;
        }
    };
    auto screen = [&](int Atom, int Axis, double Off) {
        return RoundI(t.GetCoords(Atom, Axis) * Scale + Off);
    };
    for (int k = 1; k <= MaxCTConn; ++k) {
        const int p = t.GetConnTo(a, k);
        // A partner number beyond the table (only from damaged input) has no position to draw to.
        if (p == 0 || p > t.GetNAtoms() || (Once && a >= p)) continue;
        const int len1 = labelLength(a), len2 = labelLength(p);
        int x1 = screen(a, 1, OffX), y1 = screen(a, 2, OffY), x2 = screen(p, 1, OffX),
            y2 = screen(p, 2, OffY);
        // Coincident ends are left as they are; the offsets below then use a zero length.
        if (x1 != x2 || y1 != y2) {
            const int w1 = u * len1, h1 = len1 > 0 ? u : 0, w2 = u * len2, h2 = len2 > 0 ? u : 0;
            if (x1 == x2) {
                const int dir = Sign(y2 - y1);
                y1 += dir * h1;
                y2 -= dir * h2;
            } else if (y1 == y2) {
                const int dir = Sign(x2 - x1);
                x1 += dir * w1;
                x2 -= dir * w2;
            } else {
                long long dX = x2 - x1, dY = y2 - y1;
                // The end leaves a box u·len wide and u tall around the label, through a vertical
                // side when |dX·h1| ≥ |dY·w1|. Example: w1 = h1 = 8, dX 30, dY 10 gives 240 ≥ 80,
                // so x1 moves 8 and y1 moves 8·10/30, about 3.
                if (std::llabs(dX * h1) >= std::llabs(dY * w1)) {
                    const int nx = x1 + Sign(dX) * w1;
                    y1 = RoundI(y1 + static_cast<double>(nx - x1) * dY / dX);
                    x1 = nx;
                } else {
                    const int ny = y1 + Sign(dY) * h1;
                    x1 = RoundI(x1 + static_cast<double>(ny - y1) * dX / dY);
                    y1 = ny;
                }
                // The far end is measured from the moved start, which may have made dX or dY zero,
                // hence the guards against dividing by it.
                dX = x2 - x1;
                dY = y2 - y1;
                if (std::llabs(dX * h2) >= std::llabs(dY * w2)) {
                    if (dX != 0) {
                        const int nx = x2 - Sign(dX) * w2;
                        y2 = RoundI(y2 + static_cast<double>(nx - x2) * dY / dX);
                        x2 = nx;
                    }
                } else if (dY != 0) {
                    const int ny = y2 - Sign(dY) * h2;
                    x2 = RoundI(x2 + static_cast<double>(ny - y2) * dX / dY);
                    y2 = ny;
                }
            }
        }
        if (Clip) {
            // With Clip, each coordinate is clamped separately to 4 pixels inside FClip.
            x1 = std::min(x1, FClip[diRight] - 4);
            x2 = std::min(x2, FClip[diRight] - 4);
            y1 = std::min(y1, FClip[diBottom] - 4);
            y2 = std::min(y2, FClip[diBottom] - 4);
            x1 = std::max(x1, FClip[diLeft] + 4);
            x2 = std::max(x2, FClip[diLeft] + 4);
            y1 = std::max(y1, FClip[diTop] + 4);
            y2 = std::max(y2, FClip[diTop] + 4);
        }
        const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
        const float l = std::sqrt(dx * dx + dy * dy);
        auto line = [&](int ox, int oy) {
            Canvas->MoveTo(x1 + ox, y1 + oy);
            Canvas->LineTo(x2 + ox, y2 + oy);
        };
        auto offset = [&](double f, int& ox, int& oy) {
            // The offset is the unit normal of the bond scaled by f, so double lines sit ±1.65
            // pixels apart and a triple bond adds ±3-pixel lines around the centre.
            ox = l == 0 ? 0 : RoundI(f * dy / l);
            oy = l == 0 ? 0 : RoundI(-f * dx / l);
        };
        int ox, oy;
        switch (t.GetTypConn(a, k)) {
        // Bond type 4 is drawn dashed; any other type outside 1 to 4 draws nothing.
        case 1: line(0, 0); break;
        case 2:
            offset(1.65, ox, oy);
            line(ox, oy);
            line(-ox, -oy);
            break;
        case 3:
            offset(3.0, ox, oy);
            line(0, 0);
            line(ox, oy);
            line(-ox, -oy);
            break;
        case 4:
            Canvas->GetPen()->SetWidth(1);
            Canvas->GetPen()->SetStyle(psDash);
            line(0, 0);
            Canvas->GetPen()->SetStyle(psSolid);
            Canvas->GetPen()->SetWidth(1);
            break;
        default: break;
        }
    }
}

int TChemGraph::ConstructElemSymb(int a, std::string& Text) const {
    const TCTab& t = *FStructure;
    const int z = t.GetAtNum(a), charge = t.GetCharge(a);
    // v is 10·charge plus the type of each occupied slot. A neutral N with one double bond has v 2
    // and shows NH; N+ with one single bond has v 11 and shows NH3+; O- with one single bond has v
    // −9 and shows O-.
    int v = 10 * charge;
    for (int k = 1; k <= MaxCTConn; ++k)
        if (t.GetConnTo(a, k) != 0) v += t.GetTypConn(a, k);
    const char* suffix = "";
    if (z == 7 || z == 15) {
        switch (v) {
        case 0: suffix = "H3"; break;
        case 1: suffix = "H2"; break;
        case 2: suffix = "H"; break;
        case 10: suffix = "H4+"; break;
        case 11: suffix = "H3+"; break;
        case 12: suffix = "H2+"; break;
        case 13: suffix = "H+"; break;
        case 14: suffix = "+"; break;
        case -9: suffix = "H-"; break;
        case -8:
        case -7: suffix = "-"; break;
        default: break;
        }
    } else if (z == 8 || z == 16) {
        switch (v) {
        case 1: suffix = "H"; break;
        case 11: suffix = "H2+"; break;
        case 12: suffix = "H+"; break;
        case -9:
        case -8: suffix = "-"; break;
        default: break;
        }
    } else if (charge == -1) {
        // Elements other than N, P, O and S show a sign only for charge ±1; other charges add no
        // suffix.
        suffix = "-";
    } else if (charge == 1) {
        suffix = "+";
    }
    Text = CElemSymb(z) + suffix;
    // The returned length is the label width in characters that DrawConnections uses to shorten
    // bonds.
    return static_cast<int>(Text.size());
}

void TChemGraph::DispElemSymb(int a, TCGDispMode Mode, double Scale, double OffX, double OffY, bool Clip,
                              TCanvas* Canvas) {
    const TCTab& t = *FStructure;
    if (Canvas == nullptr || a < 1 || a > t.GetNAtoms()) return;
    const int x = RoundI(t.GetCoords(a, 1) * Scale + OffX), y = RoundI(t.GetCoords(a, 2) * Scale + OffY);
    // With Clip, a label whose centre lies within 40 pixels of any clip edge is skipped entirely.
    if (Clip && !(FClip[diLeft] + 40 < x && x < FClip[diRight] - 40 && FClip[diTop] + 40 < y &&
                  y < FClip[diBottom] - 40))
        return;
    std::string text;
    if (Mode == dmNumbers)
        text = std::to_string(a);
    else
        ConstructElemSymb(a, text);
    const uint32_t attr = t.GetAtomEntries(a).DrawAttr;
    TFont* f = Canvas->GetFont();
    f->SetColor((attr & NoColourBit) != 0 ? FColorStructure : static_cast<TColor>(attr & ColourBits));
    TFontStyles style;
    if ((attr & 0x10000000u) != 0) style = style + TFontStyles{fsBold};
    if ((attr & 0x40000000u) != 0) style = style + TFontStyles{fsItalic};
    f->SetStyle(style);
    // The inverted flag draws the text in the background colour on a solid box filled with the
    // atom's colour.
    if ((attr & 0x20000000u) != 0) {
        Canvas->GetBrush()->SetColor(f->GetColor());
        f->SetColor(FColorBkg);
        Canvas->GetBrush()->SetStyle(bsSolid);
    } else {
        Canvas->GetBrush()->SetStyle(bsClear);
    }
    // Text is centred on the atom, and only for non-carbons in hetero mode or in the all-atoms and
    // number modes; in any other mode this call sets up the canvas and writes nothing.
    if ((Mode == dmHeteroOnly && t.GetAtNum(a) != 6) || Mode == dmAllAtoms || Mode == dmNumbers)
        Canvas->TextOut(x - Canvas->TextWidth(text) / 2, y - Canvas->TextHeight(text) / 2, text);
}

} // namespace qyx
