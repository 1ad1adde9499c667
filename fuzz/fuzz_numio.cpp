// Fuzz target for the numeric input formats: arbitrary text through every reader, validator and
// writer, then typed key by key into a TNumIO2 and into a TNumIO. The first byte picks the format,
// the separator mode and the decimals. Besides not crashing: a value written by the control is a
// valid text of its format, and after every key the box holds a text the format accepts, with caret
// and selection inside it; the edit-based field holds an empty text or one that converts and lies in
// its range (or is 0).
#include <qyx/QYX_NumIO.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/TestDriver.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace qyx;

namespace {

void Check(bool Ok) {
    if (!Ok) __builtin_trap();
}

// Keys the control knows, and a few it refuses.
constexpr uint16_t KeyTable[] = {'0',        '1',      '2',       '5',     '7',
                                 '9',        'A',      'C',       'E',     'F',
                                 'X',        'V',      187,       188,     189,
                                 190,        VK_BACK,  VK_DELETE, VK_HOME, VK_END,
                                 VK_LEFT,    VK_RIGHT, VK_UP,     VK_DOWN, VK_NUMPAD0 + 3,
                                 VK_DECIMAL, 'Z',      VK_TAB};

void ReadEverything(const std::string& S, TInFormat F, TNumSepMode M, int Places) {
    for (int start = 0; start <= static_cast<int>(S.size()) + 1; start += 3) {
        int pos = start;
        for (bool exp : {false, true}) {
            pos = start;
            const TDecimalRead r = ReadDecimalNumber(S, pos, exp, M);
            Check(r.Value >= -1.7e308 && r.Value <= 1.7e308);
            Check(pos >= 1 && pos <= static_cast<int>(S.size()) + 1);
        }
        bool overflow = false;
        pos = start;
        ReadIntegerNumber(S, pos, overflow);
        for (int base : {2, 8, 16}) {
            pos = start;
            ReadBaseNumber(S, pos, base);
        }
    }
    const bool valid = IsValidNumText(S, F, M, Places);
    Check(!valid || IsAcceptableTypedText(S, F, M, Places));
    double v = 0;
    ConvertNumText(S, F, M, v);
    std::string t = S;
    AcceptEditText(t, F, M, -100, 100, Places);
    EditValueText(v, F, Places, M);
    const double x = NumText2Value(S, F);
    const std::string w = Num2ValueText(x, F, Places, M);
    Check(IsValidNumText(w, F, M, Places));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    const auto format = static_cast<TInFormat>(Data[0] % 8);
    const auto mode = static_cast<TNumSepMode>((Data[0] >> 3) % 3);
    const int places = 1 + (Data[0] >> 5);
    const std::string s(reinterpret_cast<const char*>(Data + 1), Size - 1);
    ReadEverything(s, format, mode, places);

    static TTestDriver driver;
    static TNumIO2* nio = [] {
        auto* n = new TNumIO2(nullptr);
        n->SetFocus();
        return n;
    }();
    nio->SetInputFormat(format);
    nio->SetDecPlaceSep(mode == nsDot ? dsDot : mode == nsComma ? dsComma : dsBoth);
    nio->SetFixPointDecPlaces(places);
    nio->SetNioText("");
    Clipboard()->SetAsText(s.substr(0, 12));
    for (size_t i = 0; i < s.size() && i < 64; ++i) {
        const auto b = static_cast<uint8_t>(s[i]);
        const uint16_t key = KeyTable[b % std::size(KeyTable)];
        TShiftState shift;
        if (b & 0x40) shift += TShiftState{ssShift};
        if ((b & 0xA0) == 0xA0) shift += TShiftState{ssCtrl};
        if (b == 0xFF)
            nio->SetSelEnd(static_cast<int>(nio->GetText().size())); // select to the end now and then
        driver.PressKey(key, shift);
        const std::string& t = nio->GetText();
        const int len = static_cast<int>(t.size());
        Check(IsAcceptableTypedText(t, format, ValidationSepMode(nio->GetDecPlaceSep()), places));
        Check(nio->GetCaretPos() >= 0 && nio->GetCaretPos() <= len);
        Check(nio->GetSelBegin() >= 0 && nio->GetSelBegin() <= nio->GetSelEnd() && nio->GetSelEnd() <= len);
    }
    nio->GetValue();

    static TNumIO* edit = [] {
        auto* e = new TNumIO(nullptr);
        e->SetFocus();
        return e;
    }();
    edit->SetInputFormat(format);
    edit->SetDecPlaceSep(mode == nsDot ? dsDot : mode == nsComma ? dsComma : dsBoth);
    edit->SetFixPointDecPlaces(places);
    edit->SetRangeHigh(1000);
    edit->SetRangeLow(-1000);
    edit->SetText("");
    for (size_t i = 0; i < s.size() && i < 64; ++i) {
        const auto b = static_cast<uint8_t>(s[i]);
        TShiftState shift;
        if (b & 0x40) shift += TShiftState{ssShift};
        if ((b & 0xA0) == 0xA0) shift += TShiftState{ssCtrl};
        driver.PressKey(KeyTable[b % std::size(KeyTable)], shift);
        const std::string& t = edit->GetText();
        double v = 0;
        Check(t.empty() ||
              (ConvertNumText(t, format, mode, v) && ((v >= -1000 && v <= 1000) || v == 0)));
        Check(edit->GetSelStart() >= 0 && edit->GetSelStart() <= static_cast<int>(t.size()));
    }
    edit->GetLabValue();
    return 0;
}
