// qyxwidgets tile: self-drawn numeric inputs of a laboratory instrument's settings in several input
// formats, filled in by typing; one pressure lies above its range and shows the warning colours.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_NumIO.h>

#include <string>
#include <utility>
#include <vector>

namespace qyxgallery {

using namespace qyx;

namespace {

/// Eight inputs in two columns, each with a caption below. Typing is done by the script.
class TNumIOSheet : public TSheet {
public:
    TNumIOSheet() : TSheet(560, 300) {
        Flow = Input(12, 40, "Flow", "l/min", itFloat, "itFloat, typed 12.5");
        SetPoint = Input(12, 100, "Temp",
                         "\xB0"
                         "C",
                         itFixPoint, "itFixPoint with 2 places, value 37.50");
        SetPoint->SetValue(37.5);
        Decay = Input(12, 160, "Decay", "1/s", itExp, "itExp, typed -1.5E-9");
        Pressure = Input(12, 220, "p", "bar", itFloat, "range 0 ... 10 bar, typed 12.8: warning colours");
        Pressure->SetRangeLow(0);
        Pressure->SetRangeHigh(10);
        Register = Input(290, 40, "Reg", "hex", itHex, "itHex, the status register 3FA0");
        Register->SetValue(0x3FA0);
        Mask = Input(290, 100, "Mask", "", itBin, "itBin, channel mask 1011 in 32 digits");
        Mask->SetWidth(270);
        Mask->SetLeftSpace(40);
        Mask->SetTextBoxWidth(225);
        Mask->SetValue(11);
        Address = Input(290, 160, "Addr", "", itDynamic, "itDynamic, typed $1F40 (reads 8000)");
        Gain = Input(290, 220, "Gain", "dB", itInt, "itInt, disabled, raised frame, left-justified");
        Gain->SetValue(-12);
        Gain->SetFrameStyle(fsRaised);
        Gain->SetAlignment(taLeftJustify);
        Gain->SetEnabled(false);
    }

    /// Clicks an input and types Text into it key by key.
    void Type(TTestDriver& D, TNumIO2* N, const std::string& Text) {
        D.Click(N, N->GetLeftSpace() + 10, N->GetHeight() / 2);
        D.TypeText(Text);
    }

    TNumIO2 *Flow, *SetPoint, *Decay, *Pressure, *Register, *Mask, *Address, *Gain;

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TNumIO2: instrument settings in eight input formats", 10, clNavy, true);
        for (const auto& p : FCaptions)
            Text(C, p.first->GetLeft() + 4, p.first->GetTop() + 30, p.second, 8, clDkGray);
    }

private:
    TNumIO2* Input(int X, int Y, const std::string& Left, const std::string& Right, TInFormat F,
                   const std::string& Caption) {
        auto* n = new TNumIO2(this);
        n->SetParent(this);
        n->SetBounds(X, Y, 200, 28);
        n->SetLeftSpace(45);
        n->SetTextBoxWidth(110);
        n->SetLeftText(Left);
        n->SetRightText(Right);
        n->SetColorOutBG(RGB(250, 250, 247));
        n->SetInputFormat(F);
        n->SetNioText("");
        FCaptions.emplace_back(n, Caption);
        return n;
    }
    std::vector<std::pair<TNumIO2*, std::string>> FCaptions;
};

const TRegistration numericInputs{
    {"qyxwidgets", "widgets_numio",
     "TNumIO2: flow, temperature set point, decay constant in exponent form, a pressure above its "
     "range in warning colours, a status register in hexadecimal, a channel mask in binary, an "
     "address typed with the hexadecimal prefix and a disabled gain, all typed in by the script",
     [] { return static_cast<TControl*>(new TNumIOSheet()); },
     [](TControl* C, TTestDriver& D) {
         auto* s = static_cast<TNumIOSheet*>(C);
         s->Type(D, s->Flow, "12.5");
         s->Type(D, s->Decay, "-1.5E-9");
         s->Type(D, s->Pressure, "12.8");
         s->Type(D, s->Address, "$1F40");
         s->Type(D, s->Flow, "");
         // One blink period later only the focused input shows its caret.
         D.AdvanceTime(1000);
     },
     "click an input and type; Ctrl+C, Ctrl+V and Ctrl+X use the clipboard"}};

} // namespace

} // namespace qyxgallery
