// qyxwidgets tiles: the edit-based numeric input with the laboratory instrument's settings of the
// self-drawn tile typed into it key by key, and colour selectors with the four palettes.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_Colsel.h>
#include <qyx/QYX_NumIO.h>

#include <string>
#include <utility>
#include <vector>

namespace qyxgallery {

using namespace qyx;

namespace {

/// Six edit-based inputs with a caption each; the script types into them.
class TNumIOEditSheet : public TSheet {
public:
    // Six inputs in two columns, 60 pixels apart in height, each with its own range. Only the
    // register gets a value in code; the script types into the rest.
    TNumIOEditSheet() : TSheet(560, 250) {
        Flow = Input(12, 40, "Flow (l/min)", itFloat, 0, 100, "itFloat 0 ... 100, typed 12.5");
        SetPoint = Input(12, 100, "Temp (\xB0"
                                  "C)",
                         itFixPoint, -20, 150, "itFixPoint, typed 37 and 5: rewritten 37.50");
        Decay = Input(12, 160, "Decay (1/s)", itExp, -1000, 1000, "itExp, typed -1.5e-9");
        Pressure = Input(290, 40, "p (bar)", itFloat, 0, 10,
                         "range 0 ... 10, typed 12.8: the 2 is refused");
        Register = Input(290, 100, "Reg (hex)", itHex, 0, 65535, "itHex, status register 3FA0 set in code");
        Register->SetLabValue(0x3FA0);
        Address = Input(290, 160, "Addr", itDynamic, 0, 65535, "itDynamic, typed $1F40");
    }

    /// Clicks an input and types Text into it key by key.
    void Type(TTestDriver& D, TNumIO* N, const std::string& Text) {
        // The click lands 4 pixels inside the right edge, at mid-height, to focus the input. End
        // then moves the caret after any text, so the typed keys append.
        D.Click(N, N->GetWidth() - 4, N->GetHeight() / 2);
        D.PressKey(VK_END);
        D.TypeText(Text);
    }

    // Public so the script can type into each input.
    TNumIO *Flow, *SetPoint, *Decay, *Pressure, *Register, *Address;

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TNumIO: the instrument settings typed into edit-based inputs", 10, clNavy, true);
        for (const auto& p : FCaptions) {
            // Input placed each control 88 pixels right of its X, so GetLeft() − 88 is X again.
            // The label and caption start there, 3 and 26 pixels below the input's top.
            Text(C, p.first->GetLeft() - 88, p.first->GetTop() + 3, p.second.first, 9);
            Text(C, p.first->GetLeft() - 88, p.first->GetTop() + 26, p.second.second, 8, clDkGray);
        }
    }

private:
    // Places the input at X + 88, leaving the 88-pixel strip at X for the label that Draw writes.
    // The label and caption pair is kept for Draw.
    TNumIO* Input(int X, int Y, const std::string& Label, TInFormat F, double Low, double High,
                  const std::string& Caption) {
        auto* n = new TNumIO(this);
        n->SetParent(this);
        n->SetBounds(X + 88, Y, 150, 21);
        n->SetInputFormat(F);
        n->SetRangeHigh(High);
        n->SetRangeLow(Low);
        FCaptions.emplace_back(n, std::make_pair(Label, Caption));
        return n;
    }
    // One entry per input, in creation order: the input, its label and its caption.
    std::vector<std::pair<TNumIO*, std::pair<std::string, std::string>>> FCaptions;
};

const TRegistration editInputs{
    {"qyxwidgets", "widgets_numio_edit",
     "TNumIO: flow, temperature set point rewritten with two decimals, decay constant in exponent "
     "form, a pressure whose out-of-range digit was taken back, a status register in hexadecimal and "
     "an address typed with the hexadecimal prefix, all typed in by the script",
     [] { return static_cast<TControl*>(new TNumIOEditSheet()); },
     [](TControl* C, TTestDriver& D) {
         // Each Type call clicks its input first, so focus moves from input to input in this
         // order.
         auto* s = static_cast<TNumIOEditSheet*>(C);
         s->Type(D, s->Flow, "12.5");
         s->Type(D, s->SetPoint, "37"); // 3.00, then 37.00
         // Right moves the caret one place before the 5 is typed.
         D.PressKey(VK_RIGHT);
         D.TypeText("5"); // 37.500, rounded to 37.50
         s->Type(D, s->Decay, "-1.5e-9");
         s->Type(D, s->Pressure, "12.8");
         s->Type(D, s->Address, "$1F40");
     },
     "type into an input: a key that does not fit the format or the range is taken back"}};

/// One colour selector per palette, each with a colour chosen.
class TColSelSheet : public TSheet {
public:
    // Four selectors in a 2-by-2 grid, one per palette loader, each with its chosen colour.
    TColSelSheet() : TSheet(560, 170) {
        Add(12, 40, "LoadBasicVGAPalette: 16 colours, clTeal chosen", &TColSel::LoadBasicVGAPalette, clTeal);
        Add(290, 40, "LoadExtendedPalette: 20 colours, clSkyBlue chosen", &TColSel::LoadExtendedPalette,
            clSkyBlue);
        Add(12, 105, "LoadStandardPalette: 47 colours, clInfoBk chosen", &TColSel::LoadStandardPalette, clInfoBk);
        Add(290, 105, "LoadWindowsSystemPalette: clActiveCaption chosen", &TColSel::LoadWindowsSystemPalette,
            clActiveCaption);
        // FSelectors[0] is the first Add, the basic palette selector. Item 1 of its array is made
        // editable.
        FSelectors[0]->SetArrayAllowEdit(1, true);
    }
    std::vector<TColSel*> FSelectors;

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TColSel: colour selectors with the four palettes", 10, clNavy, true);
        // Each caption is drawn 16 pixels above its selector.
        for (const auto& p : FCaptions) Text(C, p.first->GetLeft(), p.first->GetTop() - 16, p.second, 8, clDkGray);
    }

private:
    // Load points to one of TColSel's palette loaders. It is called before SetSelColor, so the
    // chosen colour is set against the loaded palette.
    void Add(int X, int Y, const std::string& Caption, void (TColSel::*Load)(), TColor Chosen) {
        auto* c = new TColSel(this);
        c->SetParent(this);
        // Left, top and width are given; the height passed is 0.
        c->SetBounds(X, Y, 240, 0);
        (c->*Load)();
        c->SetSelColor(Chosen);
        // FSelectors keeps the selectors in Add order for the constructor and the script.
        // FCaptions pairs each selector with its caption for Draw.
        FSelectors.push_back(c);
        FCaptions.emplace_back(c, Caption);
    }
    std::vector<std::pair<TColSel*, std::string>> FCaptions;
};

const TRegistration colourSelectors{
    {"qyxwidgets", "widgets_colsel",
     "TColSel: the basic, extended, standard and system palettes, each with a colour chosen by the "
     "script with the keyboard and by colour",
     [] { return static_cast<TControl*>(new TColSelSheet()); },
     [](TControl* C, TTestDriver& D) {
         // The first selector's teal chosen with the keyboard: from clOlive two items down.
         auto* s = static_cast<TColSelSheet*>(C);
         // The start colour is set in code. Focus goes to the selector so the Down presses that
         // follow reach it.
         s->FSelectors[0]->SetSelColor(clOlive);
         s->FSelectors[0]->SetFocus();
         D.PressKey(VK_DOWN);
         D.PressKey(VK_DOWN);
         D.PressKey(VK_DOWN);
     },
     "open a list and choose; the first entry of the basic palette is editable: point at its swatch "
     "and click to pick a colour"}};

} // namespace

} // namespace qyxgallery
