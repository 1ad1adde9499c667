// TNumIO2: keyboard editing - caret moves, deletion, typed characters and the clipboard, each change
// checked against the input format and taken back when it does not fit.
#include <qyx/QYX_NumIO.h>

#include <algorithm>

#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Sound.h>

namespace qyx {

namespace {

// The character a key types into the box, or 0. Shift turns 4, 5 and 6 into the prefixes of
// itDynamic; the numeric keypad types its digits, "+", "-" and ".".
char KeyChar(uint16_t Key, bool Shift) {
    if (Key >= '0' && Key <= '9') {
        if (Shift && Key == '4') return '$';
        if (Shift && Key == '5') return '%';
        if (Shift && Key == '6') return '&';
        return static_cast<char>(Key);
    }
    if (Key >= 'A' && Key <= 'F') return static_cast<char>(Key);
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<char>('0' + (Key - VK_NUMPAD0));
    switch (Key) {
    case 187:
    case VK_ADD: return '+';
    case 188: return ',';
    case 189:
    case VK_SUBTRACT: return '-';
    case 190:
    case VK_DECIMAL: return '.';
    default: return 0;
    }
}

// Keys that belong to dialog navigation: passed on without a beep.
bool IsNavigationKey(uint16_t Key) {
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
}

} // namespace

void TNumIO2::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS;
}

void TNumIO2::CNKeyUp(TWMKey& Message) {
    if (Message.CharCode == VK_SHIFT) FShiftDown = false;
    if (Message.CharCode == VK_CONTROL) FCtrlDown = false;
    TCustomControl::CNKeyUp(Message);
}

void TNumIO2::CNKeyDown(TWMKey& Message) {
    const uint16_t key = Message.CharCode;
    const TShiftState held = KeyDataToShiftState(Message.KeyData);
    if (key == VK_SHIFT) {
        FShiftDown = true;
    } else if (key == VK_CONTROL) {
        FCtrlDown = true;
    } else {
        bool handled = true;
        EditKey(key, FShiftDown || held.Contains(ssShift), FCtrlDown || held.Contains(ssCtrl), handled);
        if (handled) return; // Result 0: the key events still follow
    }
    TCustomControl::CNKeyDown(Message);
}

void TNumIO2::DeleteSelection(std::string& Text) {
    const int len = static_cast<int>(Text.size());
    const int b = std::clamp(FSelBegin, 0, len), e = std::clamp(FSelEnd, b, len);
    Text.erase(static_cast<size_t>(b), static_cast<size_t>(e - b));
    FCaretPos = FSelBegin = FSelEnd = b;
}

// One key without the modifiers themselves. Handled is false for keys left to dialog navigation.
bool TNumIO2::EditKey(uint16_t Key, bool Shift, bool Ctrl, bool& Handled) {
    Handled = true;
    const bool copyKey = Ctrl && Key == 'C';
    if (FReadOnly && !copyKey) {
        Handled = !IsNavigationKey(Key);
        return false;
    }
    const std::string before = GetText();
    const int caretBefore = FCaretPos;
    std::string t = before;
    FCaretPos = std::clamp(FCaretPos, 0, static_cast<int>(t.size()));
    const bool hasSel = FSelBegin < FSelEnd && FSelBegin < static_cast<int>(t.size());
    const auto selected = [&] {
        const int b = std::clamp(FSelBegin, 0, static_cast<int>(t.size()));
        return t.substr(static_cast<size_t>(b),
                        static_cast<size_t>(std::clamp(FSelEnd, b, static_cast<int>(t.size())) - b));
    };
    // Deleting a selection that leaves nothing writes the value 0 into the box.
    const auto deleteSelectionOrZero = [&] {
        DeleteSelection(t);
        if (t.empty()) t = Num2ValueText(0, FInputFormat, FFixPointDecPlaces, SepMode());
    };
    bool changed = false;
    if (Ctrl) {
        if (copyKey) {
            if (hasSel) Clipboard()->SetAsText(selected());
        } else if (Key == 'V') {
            if (Clipboard()->HasFormat(CF_TEXT)) {
                const std::string s = Clipboard()->GetAsText();
                t.insert(static_cast<size_t>(FCaretPos), s);
                FCaretPos += static_cast<int>(s.size());
                changed = true;
            }
        } else if (Key == 'X') {
            if (hasSel) {
                Clipboard()->SetAsText(selected());
                deleteSelectionOrZero();
                changed = true;
            }
        } else if (FBeep) {
            Beep();
        }
    } else {
        const char ch = KeyChar(Key, Shift);
        switch (Key) {
        case VK_BACK:
            if (hasSel) {
                deleteSelectionOrZero();
                changed = true;
            } else if (FCaretPos > 0) {
                t.erase(static_cast<size_t>(--FCaretPos), 1);
                changed = true;
            }
            break;
        case VK_DELETE:
            if (hasSel) {
                deleteSelectionOrZero();
                changed = true;
            } else if (FCaretPos < static_cast<int>(t.size())) {
                t.erase(static_cast<size_t>(FCaretPos), 1);
                changed = true;
            }
            break;
        case VK_END: FCaretPos = static_cast<int>(t.size()); break;
        case VK_HOME: FCaretPos = 0; break;
        case VK_LEFT:
        case VK_UP:
            if (FCaretPos > 0) --FCaretPos;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            if (FCaretPos < static_cast<int>(t.size())) ++FCaretPos;
            break;
        default:
            if (ch != 0) {
                // A typed character replaces the selection; when that was the whole text, the
                // character stands alone rather than in front of a written 0.
                if (hasSel) DeleteSelection(t);
                t.insert(static_cast<size_t>(FCaretPos), 1, ch);
                ++FCaretPos;
                changed = true;
            } else if (IsNavigationKey(Key)) {
                Handled = false;
                return false;
            } else if (FBeep) {
                Beep();
            }
            break;
        }
    }
    if (changed && !IsAcceptableTypedText(t, FInputFormat, SepMode(), FFixPointDecPlaces)) {
        t = before;
        FCaretPos = caretBefore;
        changed = false;
        if (FBeep) Beep();
    }
    if (t != GetText()) PutText(t);
    const int len = static_cast<int>(t.size());
    FCaretPos = std::clamp(FCaretPos, 0, len);
    // In itFixPoint the digit after a caret among the decimals is selected, so typing overwrites it.
    if (FInputFormat == itFixPoint && FCaretPos > len - FFixPointDecPlaces - 1 && FCaretPos < len) {
        FSelBegin = FCaretPos;
        FSelEnd = FCaretPos + 1;
    } else {
        FSelEnd = std::clamp(FSelEnd, 0, len);
        FSelBegin = FSelEnd;
    }
    if (!FReadOnly) FCaretVisible = true;
    if (changed) Changed();
    Repaint();
    return changed;
}

} // namespace qyx
