// qyxcore tiles: frames, the 48 marks, text labels and colours, each as a live control.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_qyxbase.h>
#include <qyx/QYX_qyxcolors.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace qyxgallery {

using namespace qyx;

namespace {

// ---- Frames ---------------------------------------------------------------------------------------

/// The six frame styles at rest on button-face boxes, and beside them a raised frame pressed (its
/// light and dark colours swapped, as a button shows it held down). A click presses a box.
class TFrameSampler : public TSheet {
public:
    // The sheet only draws and reacts to clicks; FPressed holds all of its state.
    TFrameSampler() : TSheet(680, 200) {}

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "DrawFrame: the six frame styles at rest, and a raised frame pressed", 10, clNavy,
             true);
        // The style enum is stepped as ints from fsNone to fsEngraved, and each value indexes both
        // Box and FPressed.
        for (int s = fsNone; s <= fsEngraved; ++s) Frame(C, Box(s), static_cast<TFrameStyle>(s), FPressed[s]);
        // The pressed example, apart from the six.
        C->GetPen()->SetColor(clSilver);
        // The separator at x = 500 lies right of the grid, whose last column ends at 12 + 320 +
        // 148 = 480.
        C->MoveTo(500, 36), C->LineTo(500, 186);
        const TRect pressed{516, 76, 664, 146};
        Frame(C, pressed, fsRaised, true);
        Text(C, 590, 54, "fsRaised, pressed", 9, clMaroon, true, true);
        Text(C, 590, 152, "light and dark swapped", 8, clDkGray, false, true);
    }
    // Only a left click toggles; the boxes do not overlap, so one click flips at most one box
    // before the repaint.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TSheet::MouseDown(Button, Shift, X, Y);
        for (int s = fsNone; s <= fsEngraved; ++s)
            if (Button == mbLeft && Box(s).Contains({X, Y})) {
                FPressed[s] = !FPressed[s];
                Invalidate();
            }
    }

private:
    // Fills R with button face, then draws the frame up to the last pixel inside R; Down swaps
    // white with black and silver with gray, while the fifth colour stays navy. The caption is
    // centred 26 pixels down, bold maroon when pressed.
    static void Frame(TCanvas* C, const TRect& R, TFrameStyle Style, bool Down) {
        C->GetBrush()->SetColor(clBtnFace);
        C->FillRect(R);
        DrawFrame(C, Style, R.Left, R.Top, R.Right - 1, R.Bottom - 1, Down ? clBlack : clWhite,
                  Down ? clGray : clSilver, Down ? clSilver : clGray, Down ? clWhite : clBlack, clNavy);
        Text(C, (R.Left + R.Right) / 2, R.Top + 26, xmlFrameStyle[Style], 9, Down ? clMaroon : clBlack, Down,
             true);
    }
    // Three boxes per row at a 160 x 80 pitch: S = 4 gives x = 172, y = 116 and a 148 x 70 box.
    static TRect Box(int S) {
        const int x = 12 + 160 * (S % 3), y = 36 + 80 * (S / 3);
        return {x, y, x + 148, y + 70};
    }
    // One flag per style, all false at start.
    bool FPressed[fsEngraved + 1] = {};
};

// ---- Marks ----------------------------------------------------------------------------------------

/// The 48 marks at actual size; the mark under the pointer (or chosen with the arrow keys) is shown
/// magnified. A click changes the mark colour, the wheel the magnification.
class TMarkBrowser : public TSheet {
public:
    // A tab stop lets the control take focus, which the arrow keys need.
    TMarkBrowser() : TSheet(700, 230) { SetTabStop(true); }
    // Ignores indices outside 0..47 and the mark already chosen, so moving inside one cell or
    // stepping past the grid edge causes no repaint.
    void Select(int Mark) {
        if (Mark < 0 || Mark > 47 || Mark == FSelected) return;
        FSelected = Mark;
        Invalidate();
    }

protected:
    void Draw(TCanvas* C) override {
        // Each click advances FColour; modulo 5 cycles the ink through these five colours.
        static const TColor colours[] = {clMaroon, clNavy, clGreen, clBlack, clPurple};
        const TColor ink = colours[FColour % 5];
        Text(C, 12, 8, "DrawMarkOnCanvas: marks 0 ... 47 (point at one; click: colour; wheel: zoom)", 10,
             clNavy, true);
        for (int m = 0; m <= 47; ++m) {
            const TRect r = Cell(m);
            C->GetBrush()->SetColor(m == FSelected ? RGB(255, 240, 190) : clWhite);
            C->GetPen()->SetColor(m == FSelected ? clMaroon : clSilver);
            C->Rectangle(r);
            Text(C, r.Left + 3, r.Top + 1, std::to_string(m), 7, clGray);
            C->GetPen()->SetColor(ink);
            DrawMarkOnCanvas(C, static_cast<uint8_t>(m), r.Left + 22, r.Top + 26);
        }
        // The selected mark as a bitmap, magnified.
        auto bmp = CreateMarkAsBitmap(static_cast<uint8_t>(FSelected), ink, RGB(255, 250, 225), 2);
        // The magnified square's side is the bitmap width times FZoom, centred at (610, 120).
        const int side = bmp->GetWidth() * FZoom;
        const int cx = 610, cy = 120;
        C->StretchDraw({cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side}, bmp.get());
        Text(C, cx, 40, "mark " + std::to_string(FSelected), 11, clBlack, true, true);
        Text(C, cx, 200, "x" + std::to_string(FZoom), 9, clGray, false, true);
    }
    void MouseMove(TShiftState Shift, int X, int Y) override {
        TSheet::MouseMove(Shift, X, Y);
        // The pointer in the gaps between cells matches no cell and leaves the selection as it is.
        for (int m = 0; m <= 47; ++m)
            if (Cell(m).Contains({X, Y})) Select(m);
    }
    // Taking focus on click is what routes the later arrow keys here.
    void Click() override {
        TSheet::Click();
        SetFocus();
        ++FColour;
        Invalidate();
    }
    // Each wheel event steps the zoom by one whatever the size of WheelDelta, kept within 2..10;
    // returning true reports the wheel as handled.
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override {
        FZoom = std::clamp(FZoom + (WheelDelta > 0 ? 1 : -1), 2, 10);
        Invalidate();
        TSheet::DoMouseWheel(Shift, WheelDelta, MousePos);
        return true;
    }
    // Up and down move 12, one grid row; Select drops moves that leave 0..47, so Up on mark 5
    // (giving -7) does nothing, while Left on 12 goes to 11 at the end of the row above.
    void KeyDown(uint16_t& Key, TShiftState Shift) override {
        TSheet::KeyDown(Key, Shift);
        if (Key == VK_LEFT) Select(FSelected - 1);
        if (Key == VK_RIGHT) Select(FSelected + 1);
        if (Key == VK_UP) Select(FSelected - 12);
        if (Key == VK_DOWN) Select(FSelected + 12);
    }
    // Asks Windows dialog handling to pass arrow keys to the control instead of using them to move
    // focus.
    void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTARROWS; }

private:
    // Twelve cells per row at a 44 x 46 pitch: M = 17 gives x = 232, y = 82 and a 42 x 44 cell.
    static TRect Cell(int M) {
        const int x = 12 + 44 * (M % 12), y = 36 + 46 * (M / 12);
        return {x, y, x + 42, y + 44};
    }
    int FSelected = 0;
    int FColour = 0;
    int FZoom = 6;
};

// ---- Text labels ----------------------------------------------------------------------------------

/// Four text labels in their display modes. Click a label to select it, type to extend its caption
/// (Backspace removes), Enter to step its mode.
class TLabelSampler : public TSheet {
public:
    // The labels are positioned in two columns and two rows; i = 3 lands at (294, 112).
    TLabelSampler() : TSheet(560, 170) {
        SetTabStop(true);
        const TTxtLblMode modes[] = {tlsimple, tlBox, tlUnderline, tlShadow};
        const char* captions[] = {"plain text", "boxed", "underlined", "with a shadow"};
        const TColor bkg[] = {clWhite, RGB(255, 240, 200), clWhite, RGB(210, 230, 255)};
        for (int i = 0; i < 4; ++i) {
            auto& l = FLabels[i];
            l = std::make_unique<TCustomTextLabel>();
            l->SetMode(modes[i]);
            l->SetCaption(captions[i]);
            l->SetColorBkg(bkg[i]);
            l->SetColorBrd(clNavy);
            l->SetShadowDx(4);
            l->SetShadowDy(4);
            TFont font;
            font.SetName(i == 2 ? "Times New Roman" : "Arial");
            font.SetSize(12);
            font.SetStyle(i == 1 || i == 3 ? TFontStyles{fsBold} : TFontStyles{});
            l->SetFont(&font);
            l->SetAlignment(taLeftJustify);
            l->SetVertAlignment(vaTop);
            l->SetPosX(24 + 270 * (i % 2));
            l->SetPosY(56 + 56 * (i / 2));
        }
    }
    void SelectLabel(int Index) {
        FSelected = Index;
        Invalidate();
    }

protected:
    // The boxes are saved on every paint, so MouseDown hit-tests against the layout of the last
    // paint.
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TCustomTextLabel in its modes (click one, type, Enter: next mode)", 10, clNavy, true);
        for (int i = 0; i < 4; ++i) {
            const TRect box = PaintLabel(C, *FLabels[i]);
            FBoxes[i] = box;
            if (i == FSelected) {
                C->GetPen()->SetColor(clMaroon);
                DrawRectangle(C, box.Left - 3, box.Top - 3, box.Right + 3, box.Bottom + 3);
            }
        }
        // The names are indexed by mode value, tlOff first, the same numbering the Enter step in
        // KeyPress relies on.
        static const char* names[] = {"tlOff", "tlsimple", "tlBox", "tlUnderline", "tlShadow"};
        for (int i = 0; i < 4; ++i)
            Text(C, static_cast<int>(FLabels[i]->GetPosX()), static_cast<int>(FLabels[i]->GetPosY()) - 18,
                 names[FLabels[i]->GetMode()], 7, clGray);
    }
    // Focus is taken on any click so typing reaches KeyPress; a click outside every box keeps the
    // current selection.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TSheet::MouseDown(Button, Shift, X, Y);
        SetFocus();
        for (int i = 0; i < 4; ++i)
            if (FBoxes[i].Contains({X, Y})) SelectLabel(i);
    }
    // Nothing happens until a label is selected. Enter steps the mode through 1..4: tlShadow (4)
    // gives 4 % 4 + 1 = 1, tlsimple, so tlOff is never reached. The unsigned cast lets bytes from
    // 128 up be typed too.
    void KeyPress(char& Key) override {
        TSheet::KeyPress(Key);
        if (FSelected < 0) return;
        auto& l = *FLabels[FSelected];
        const auto k = static_cast<unsigned char>(Key);
        if (Key == '\r') {
            l.SetMode(static_cast<TTxtLblMode>(l.GetMode() % 4 + 1));
        } else if (Key == '\b') {
            std::string s = l.GetCaption();
            // Backspace on an empty caption leaves it empty.
            if (!s.empty()) s.pop_back();
            l.SetCaption(s);
        } else if (k >= 32) {
            l.SetCaption(l.GetCaption() + Key);
        }
        Invalidate();
    }

private:
    /// Draws a label as a control that owns one would; returns its box.
    static TRect PaintLabel(TCanvas* C, const TCustomTextLabel& L) {
        C->SetFont(L.GetFont());
        // An empty caption is measured as a space, so its box keeps a size and stays clickable.
        const std::string text = L.GetCaption().empty() ? " " : L.GetCaption();
        const int w = C->TextWidth(text), h = C->TextHeight(text);
        const int x = static_cast<int>(L.GetPosX()), y = static_cast<int>(L.GetPosY());
        const TRect box{x - 5, y - 2, x + w + 5, y + h + 2};
        // A hidden or tlOff label draws nothing but still returns its box for hit testing.
        if (!L.GetVisible() || L.GetMode() == tlOff) return box;
        // The shadow is filled first and offset by ShadowDx and ShadowDy, so the framed box drawn
        // next covers all but its offset edges.
        if (L.GetMode() == tlShadow) {
            C->GetBrush()->SetColor(L.GetColorShadow());
            C->FillRect({box.Left + L.GetShadowDx(), box.Top + L.GetShadowDy(), box.Right + L.GetShadowDx(),
                         box.Bottom + L.GetShadowDy()});
        }
        if (L.GetMode() == tlBox || L.GetMode() == tlShadow) {
            C->GetPen()->SetColor(L.GetColorBrd());
            C->GetBrush()->SetColor(L.GetColorBkg());
            C->Rectangle(box);
        }
        // A clear brush keeps TextOut from painting over the box fill; solid is restored for later
        // fills.
        C->GetBrush()->SetStyle(bsClear);
        C->TextOut(x, y, text);
        C->GetBrush()->SetStyle(bsSolid);
        if (L.GetMode() == tlUnderline) {
            C->GetPen()->SetColor(L.GetColorBrd());
            // The underline runs along the bottom of the measured text, one text width long.
            C->MoveTo(x, y + h);
            C->LineTo(x + w, y + h);
        }
        return box;
    }
    std::unique_ptr<TCustomTextLabel> FLabels[4];
    TRect FBoxes[4];
    // -1 means no label is selected, and KeyPress then ignores keys.
    int FSelected = -1;
};

// ---- Colours --------------------------------------------------------------------------------------

/// The hue band, a three-colour ramp and the 47 predefined colours, each swatch with its name and
/// RGB value; pointing at a band names the colour there.
class TColourSheet : public TSheet {
public:
    TColourSheet() : TSheet(664, 420) {}

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "Colours: HSItoRGB hue band, Interpolate3Colors ramp and the 47 PredefinedColors", 10,
             clNavy, true);
        // Hue runs over 520 columns: x = 260 gives 180 degrees. The ramp divides by 519 so the
        // last column reaches t = 1 exactly.
        for (int x = 0; x < 520; ++x) {
            int r = 0, g = 0, b = 0;
            HSItoRGB(x * 360.0 / 520, 1, 1, r, g, b);
            C->GetPen()->SetColor(
                RGB(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)));
            C->MoveTo(20 + x, 34), C->LineTo(20 + x, 60);
            C->GetPen()->SetColor(Interpolate3Colors(clNavy, clWhite, clMaroon, x / 519.0));
            C->MoveTo(20 + x, 64), C->LineTo(20 + x, 90);
        }
        Text(C, 548, 40, "hue 0 ... 360\xB0", 8, clDkGray);
        Text(C, 548, 70, "navy-white-maroon", 8, clDkGray);
        // The value under the pointer on the bands.
        if (FPointer.x >= 20 && FPointer.x < 540 && FPointer.y >= 34 && FPointer.y < 90) {
            // The colour is read back from the painted canvas, so the readout shows whatever pixel
            // lies under the pointer, band or gap.
            const TColor c = C->GetPixels(FPointer.x, FPointer.y);
            C->GetPen()->SetColor(clBlack);
            C->MoveTo(FPointer.x, 30), C->LineTo(FPointer.x, 95);
            Text(C, 20, 96, "at the pointer: " + Value(c), 8, clBlack, true);
        }
        for (int i = 1; i <= 47; ++i) {
            const TRect r = Swatch(i);
            const TColor c = PredefinedColors[i];
            C->GetPen()->SetColor(clBlack);
            // clNone has no colour to fill, so its swatch is white and crossed by a diagonal.
            C->GetBrush()->SetColor(c == clNone ? clWhite : c);
            C->Rectangle(r);
            if (c == clNone) C->MoveTo(r.Left, r.Top), C->LineTo(r.Right, r.Bottom);
            std::string name;
            // Colours without an identifier are shown by their string form.
            if (!ColorToIdent(c, name)) name = ColorToString(c);
            Text(C, r.Right + 5, r.Top - 1, std::to_string(i) + " " + name, 7, clBlack);
            Text(C, r.Right + 5, r.Top + 9, c == clNone || c == clDefault ? "(no colour)" : Value(c), 7,
                 clDkGray);
        }
    }
    // Every pointer move repaints so the readout follows the pointer.
    void MouseMove(TShiftState Shift, int X, int Y) override {
        TSheet::MouseMove(Shift, X, Y);
        FPointer = {X, Y};
        Invalidate();
    }

private:
    static std::string Value(TColor C) {
        const TColor rgb = ColorToRGB(C);
        char buf[40];
        // Red is the low byte, then green and blue, in the order printed.
        std::snprintf(buf, sizeof buf, "RGB %d, %d, %d", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        return buf;
    }
    static TRect Swatch(int I) {
        // Four swatches per row at a 160 x 25 pitch: I = 47 gives column 2, row 11, so x = 340, y
        // = 393.
        const int x = 20 + ((I - 1) % 4) * 160, y = 118 + ((I - 1) / 4) * 25;
        return {x, y, x + 26, y + 20};
    }
    TPoint FPointer{-1, -1};
};

const TRegistration frames{
    {"qyxcore", "core_frames",
     "The six frame styles of DrawFrame at rest on button-face boxes, and a raised frame pressed "
     "(light and dark colours swapped)",
     [] { return new TFrameSampler; }, nullptr, "click a box to press it"}};

// The driver point (252, 102) falls inside cell 17, which spans 232..274 by 82..126.
const TRegistration marks{
    {"qyxcore", "core_marks",
     "The 48 marks of DrawMarkOnCanvas at actual size in a 12 x 4 grid; mark 17 is under the "
     "pointer and shown magnified as CreateMarkAsBitmap makes it",
     [] { return new TMarkBrowser; },
     [](TControl* C, TTestDriver& D) { D.MouseMove(C, 12 + 44 * 5 + 20, 36 + 46 + 20); },
     "point at a mark, click for another colour, wheel to zoom, arrows to step"}};

const TRegistration labels{
    {"qyxcore", "core_textlabels",
     "Four TCustomTextLabel captions in the modes tlsimple, tlBox, tlUnderline and tlShadow; "
     "the boxed one was selected and typed into",
     [] { return new TLabelSampler; },
     [](TControl* C, TTestDriver& D) {
         // Selecting directly does not depend on FBoxes, which hold nothing until the first paint;
         // the click at (300, 60) then hits label 1, placed at (294, 56), and the typed text is
         // appended to it.
         static_cast<TLabelSampler*>(C)->SelectLabel(1);
         C->Invalidate();
         D.Click(C, 300, 60);
         D.TypeText(" and typed");
     },
     "click a label and type; Enter changes its mode"}};

// x = 193 gives hue 173 * 360 / 520, about 120 degrees, and y = 46 lies inside the hue band
// (34..60).
const TRegistration colours{
    {"qyxcore", "core_colors",
     "A hue band from HSItoRGB, a navy-white-maroon ramp from Interpolate3Colors and the 47 "
     "predefined colours, each with its name and RGB value; the pointer rests on the hue band at "
     "green, whose value is named",
     [] { return new TColourSheet; }, [](TControl* C, TTestDriver& D) { D.MouseMove(C, 20 + 520 / 3, 46); },
     "point at the bands to read a colour"}};

} // namespace

} // namespace qyxgallery
