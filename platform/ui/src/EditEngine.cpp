// The text model of the edit controls: content, caret and selection, undo, editing keys.
#include "EditEngine.h"

#include <qyx/platform/Clipboard.h>
#include <qyx/platform/CodePage.h>

namespace qyx {

namespace {

/// Splits text at CR LF, LF or CR.
std::vector<std::string> SplitLines(const std::string& S) {
    // Starts with one empty line, so empty text gives one line and a trailing break an empty last
    // line: "a\r\nb\n" gives "a", "b", "".
    std::vector<std::string> out(1);
    for (size_t i = 0; i < S.size(); ++i) {
        const char c = S[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break.
            if (c == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

/// Letters and digits of code page 1252 (everything from 0x80 up counts as a letter).
bool IsWordChar(char C) {
    const auto u = static_cast<unsigned char>(C);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}

/// 0 blank, 1 word character, 2 anything else.
int CharClass(char C) {
    return C == ' ' || C == '\t' ? 0 : IsWordChar(C) ? 1 : 2;
}

} // namespace

std::string TEditEngine::Text() const {
    std::string out;
    // FLength counts each break as two characters, the exact size of the joined result.
    out.reserve(static_cast<size_t>(FLength));
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += FLines[i];
    }
    return out;
}

void TEditEngine::Recount() {
    // Example: lines "ab" and "c" give 2 + 3 = 5, the length of "ab\r\nc".
    FLength = 2 * (LineCount() - 1);
    for (const auto& l : FLines) FLength += static_cast<int>(l.size());
}

void TEditEngine::SetText(const std::string& Value) {
    std::string v = Value;
    if (Case == ecaseUpper) v = AnsiUpperCase(v);
    if (Case == ecaseLower) v = AnsiLowerCase(v);
    if (MultiLine) {
        FLines = SplitLines(v);
    } else {
        // A single line keeps only the text before its first CR or LF.
        FLines.assign(1, v.substr(0, v.find_first_of("\r\n")));
    }
    Recount();
    // Caret and selection go to the start, the undo step is dropped and every line is marked for
    // repainting.
    FCaret = FAnchor = {0, 0};
    FUndo.Valid = false;
    DirtyFrom = 0;
    LinesMoved = true;
}

void TEditEngine::PutLine(int I, const std::string& S) {
    FLines[static_cast<size_t>(I)] = S;
    Recount();
    // Clamped because the new line may be shorter than where caret or anchor stood.
    FCaret = Clamp(FCaret), FAnchor = Clamp(FAnchor);
    // Stored undo positions may no longer match the text.
    FUndo.Valid = false;
    DirtyFrom = DirtyFrom < 0 ? I : std::min(DirtyFrom, I);
}

void TEditEngine::InsertLine(int I, const std::string& S) {
    FLines.insert(FLines.begin() + I, S);
    Recount();
    FUndo.Valid = false;
    DirtyFrom = DirtyFrom < 0 ? I : std::min(DirtyFrom, I);
    LinesMoved = true;
}

void TEditEngine::DeleteLine(int I) {
    // The last remaining line is emptied instead of removed, so there is always at least one line.
    if (LineCount() == 1) {
        FLines[0].clear();
    } else {
        FLines.erase(FLines.begin() + I);
    }
    Recount();
    FCaret = Clamp(FCaret), FAnchor = Clamp(FAnchor);
    FUndo.Valid = false;
    DirtyFrom = DirtyFrom < 0 ? I : std::min(DirtyFrom, I);
    LinesMoved = true;
}

TTextPos TEditEngine::EndPos() const {
    return {LineCount() - 1, static_cast<int>(FLines.back().size())};
}

TTextPos TEditEngine::Clamp(TTextPos P) const {
    P.Line = std::clamp(P.Line, 0, LineCount() - 1);
    P.Col = std::clamp(P.Col, 0, static_cast<int>(Line(P.Line).size()));
    return P;
}

int TEditEngine::ToOffset(TTextPos P) const {
    P = Clamp(P);
    int off = P.Col;
    for (int i = 0; i < P.Line; ++i) off += static_cast<int>(Line(i).size()) + 2;
    return off;
}

TTextPos TEditEngine::FromOffset(int Offset) const {
    Offset = std::max(Offset, 0);
    for (int i = 0; i < LineCount(); ++i) {
        const int len = static_cast<int>(Line(i).size());
        // The last line takes any remaining offset, clamped to its length, so an offset past the
        // end lands at EndPos.
        if (Offset <= len || i == LineCount() - 1) return {i, std::min(Offset, len)};
        // An offset inside a line break lands after it.
        Offset -= len + 2;
        if (Offset < 0) return {i + 1, 0};
    }
    return EndPos();
}

std::string TEditEngine::TextBetween(TTextPos A, TTextPos B) const {
    A = Clamp(A), B = Clamp(B);
    // The order of the two positions does not matter; breaks come out as CR LF.
    if (B < A) std::swap(A, B);
    if (A.Line == B.Line) return Line(A.Line).substr(static_cast<size_t>(A.Col), static_cast<size_t>(B.Col - A.Col));
    std::string out = Line(A.Line).substr(static_cast<size_t>(A.Col));
    for (int i = A.Line + 1; i < B.Line; ++i) out += "\r\n" + Line(i);
    out += "\r\n" + Line(B.Line).substr(0, static_cast<size_t>(B.Col));
    return out;
}

void TEditEngine::MoveTo(TTextPos P, bool Extend) {
    FCaret = Clamp(P);
    if (!Extend) FAnchor = FCaret;
}

void TEditEngine::Select(TTextPos From, TTextPos To) {
    FAnchor = Clamp(From);
    FCaret = Clamp(To);
}

void TEditEngine::SelectWord(TTextPos P) {
    P = Clamp(P);
    const std::string& l = Line(P.Line);
    const int len = static_cast<int>(l.size());
    if (len == 0) {
        Select(P, P);
        return;
    }
    // The character under the position: the one after it, or the last one at the line's end.
    const int at = std::min(P.Col, len - 1);
    const int cls = CharClass(l[static_cast<size_t>(at)]);
    // Widens both ways over characters of the same class: in "foo  bar", column 1 gives columns 0
    // to 3, then the two blanks, so "foo  " is selected.
    int b = at, e = at + 1;
    while (b > 0 && CharClass(l[static_cast<size_t>(b - 1)]) == cls) --b;
    while (e < len && CharClass(l[static_cast<size_t>(e)]) == cls) ++e;
    // A word takes the blanks after it, as in the usual edit controls.
    if (cls == 1)
        while (e < len && CharClass(l[static_cast<size_t>(e)]) == 0) ++e;
    Select({P.Line, b}, {P.Line, e});
}

TTextPos TEditEngine::WordLeft(TTextPos P) const {
    // At a line's start it goes to the end of the previous line, or stays at the very start.
    if (P.Col == 0) return P.Line > 0 ? TTextPos{P.Line - 1, static_cast<int>(Line(P.Line - 1).size())} : P;
    const std::string& l = Line(P.Line);
    int c = P.Col;
    while (c > 0 && CharClass(l[static_cast<size_t>(c - 1)]) == 0) --c;
    if (c > 0) {
        const int cls = CharClass(l[static_cast<size_t>(c - 1)]);
        while (c > 0 && CharClass(l[static_cast<size_t>(c - 1)]) == cls) --c;
    }
    return {P.Line, c};
}

TTextPos TEditEngine::WordRight(TTextPos P) const {
    const std::string& l = Line(P.Line);
    const int len = static_cast<int>(l.size());
    // At a line's end it goes to the next line's start, or stays at the very end.
    if (P.Col >= len) return P.Line + 1 < LineCount() ? TTextPos{P.Line + 1, 0} : P;
    int c = P.Col;
    const int cls = CharClass(l[static_cast<size_t>(c)]);
    while (c < len && CharClass(l[static_cast<size_t>(c)]) == cls) ++c;
    while (c < len && CharClass(l[static_cast<size_t>(c)]) == 0) ++c;
    return {P.Line, c};
}

std::string TEditEngine::Filter(const std::string& S, int Removed) const {
    // Single-line inserts are cut at their first break, as SetText does.
    std::string s = MultiLine ? S : S.substr(0, S.find_first_of("\r\n"));
    if (Case == ecaseUpper) s = AnsiUpperCase(s);
    if (Case == ecaseLower) s = AnsiLowerCase(s);
    if (MaxLength > 0) {
        // Line breaks count two characters; a bare CR or LF becomes CR LF when inserted.
        const int room = std::max(0, MaxLength - (FLength - Removed));
        int used = 0;
        size_t i = 0;
        for (; i < s.size(); ++i) {
            const bool brk = s[i] == '\r' || s[i] == '\n';
            const int w = brk ? 2 : 1;
            if (used + w > room) break;
            used += w;
            // A CR LF pair is kept whole and counted once.
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        }
        s.resize(i);
    }
    return s;
}

TTextPos TEditEngine::RawReplace(TTextPos A, TTextPos B, const std::string& S) {
    A = Clamp(A), B = Clamp(B);
    if (B < A) std::swap(A, B);
    const std::vector<std::string> parts = SplitLines(S);
    const std::string head = Line(A.Line).substr(0, static_cast<size_t>(A.Col));
    const std::string tail = Line(B.Line).substr(static_cast<size_t>(B.Col));
    // Removed and inserted lengths count breaks as two, so FLength is updated without a Recount.
    int removed = B.Col - A.Col;
    if (A.Line != B.Line) {
        removed = static_cast<int>(Line(A.Line).size()) - A.Col + B.Col;
        for (int i = A.Line + 1; i < B.Line; ++i) removed += static_cast<int>(Line(i).size());
        removed += 2 * (B.Line - A.Line);
    }
    int inserted = 2 * (static_cast<int>(parts.size()) - 1);
    for (const auto& p : parts) inserted += static_cast<int>(p.size());
    if (A.Line != B.Line) FLines.erase(FLines.begin() + A.Line + 1, FLines.begin() + B.Line + 1);
    if (parts.size() > 1) FLines.insert(FLines.begin() + A.Line + 1, parts.size() - 1, std::string());
    for (size_t i = 0; i < parts.size(); ++i) FLines[static_cast<size_t>(A.Line) + i] = parts[i];
    // The first part gets head, the text before A, and the last part gets tail: lines "hello" and
    // "world", A at 0,2, B at 1,3 and S "X\nY" remove 8 ("llo\r\nwor"), insert 4, and leave "heX"
    // and "Yld" with end at 1,1.
    FLines[static_cast<size_t>(A.Line)].insert(0, head);
    TTextPos end{A.Line + static_cast<int>(parts.size()) - 1, static_cast<int>(FLines[static_cast<size_t>(A.Line) + parts.size() - 1].size())};
    FLines[static_cast<size_t>(end.Line)] += tail;
    FLength += inserted - removed;
    DirtyFrom = DirtyFrom < 0 ? A.Line : std::min(DirtyFrom, A.Line);
    if (A.Line != B.Line || parts.size() > 1) LinesMoved = true;
    return end;
}

bool TEditEngine::ReplaceSelection(const std::string& S, bool Typing) {
    if (ReadOnly) return false;
    const TTextPos a = SelBegin(), b = SelEnd();
    const std::string removed = TextBetween(a, b);
    // removed.size() counts breaks as CR LF, as FLength does, so Filter computes the room left
    // correctly.
    const std::string s = Filter(S, static_cast<int>(removed.size()));
    // Nothing removed and nothing left after filtering is no change; an empty filtered insert over
    // a selection still deletes it.
    if (s.empty() && removed.empty()) return false;
    const TTextPos end = RawReplace(a, b, s);
    // Typed characters that follow on each other, without replacing a selection, grow one undo
    // step: typing "ab" keeps Start and moves End past the b.
    if (Typing && removed.empty() && FUndo.Valid && FUndo.Typing && FUndo.End == a) {
        FUndo.End = end;
    } else {
        // Otherwise a new step records where the new text lies and what it replaced; only one step
        // is kept.
        FUndo = {true, Typing && removed.empty(), a, end, removed};
    }
    FCaret = FAnchor = end;
    return true;
}

bool TEditEngine::Undo() {
    if (!FUndo.Valid || ReadOnly) return false;
    const TUndoStep step = FUndo;
    const std::string inserted = TextBetween(step.Start, step.End);
    const TTextPos end = RawReplace(step.Start, step.End, step.Removed);
    // The step is swapped, so the next Undo puts the text back again; Typing false keeps new
    // typing from joining it.
    FUndo = {true, false, step.Start, end, inserted};
    Select(step.Start, end);
    return true;
}

bool TEditEngine::TypeChar(char Ch, bool WantTab) {
    const auto u = static_cast<unsigned char>(Ch);
    if (ReadOnly) return false;
    if (u == 8) {
        if (!HasSelection()) {
            if (FCaret == TTextPos{0, 0}) return false;
            // Backspace without a selection removes the character before the caret, or at column 0
            // the break, joining the previous line.
            FAnchor = FCaret.Col > 0 ? TTextPos{FCaret.Line, FCaret.Col - 1}
                                      : TTextPos{FCaret.Line - 1, static_cast<int>(Line(FCaret.Line - 1).size())};
        }
        return ReplaceSelection("");
    }
    // Enter inserts a break only in a multi-line edit, and Tab only when WantTab is set.
    if (u == 13) return MultiLine && ReplaceSelection("\r\n", true);
    if (u == 9) return WantTab && ReplaceSelection("\t", true);
    // Other control characters and DEL are not typed.
    if (u < 32 || u == 127) return false;
    return ReplaceSelection(std::string(1, Ch), true);
}

bool TEditEngine::Copy() const {
    if (!HasSelection() || Masked) return false;
    Clipboard()->SetAsText(SelectedText());
    return true;
}

bool TEditEngine::Cut() {
    if (ReadOnly || !HasSelection() || Masked) return false;
    Copy();
    return ReplaceSelection("");
}

bool TEditEngine::Paste() {
    if (ReadOnly || !Clipboard()->HasFormat(CF_TEXT)) return false;
    // Pasted text goes through Filter like typed text.
    return ReplaceSelection(Clipboard()->GetAsText());
}

bool TEditEngine::Key(uint16_t Key, TShiftState Shift, bool& Handled) {
    // The return value tells whether the text changed; Handled becomes false for keys left to the
    // caller.
    Handled = true;
    const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
    const TTextPos c = FCaret;
    const auto lineLen = [this](int L) { return static_cast<int>(Line(L).size()); };
    // Arrows without Shift collapse a selection to its side.
    const auto collapse = [&](bool ToEnd) {
        if (HasSelection() && !shift) {
            MoveTo(ToEnd ? SelEnd() : SelBegin(), false);
            return true;
        }
        return false;
    };
    switch (Key) {
    case VK_LEFT:
        // Plain Left steps back one character or to the end of the previous line; Ctrl moves by
        // words; Shift extends the selection.
        if (!collapse(false)) MoveTo(ctrl ? WordLeft(c) : c.Col > 0 ? TTextPos{c.Line, c.Col - 1} : c.Line > 0 ? TTextPos{c.Line - 1, lineLen(c.Line - 1)} : c, shift);
        return false;
    case VK_RIGHT:
        if (!collapse(true)) MoveTo(ctrl ? WordRight(c) : c.Col < lineLen(c.Line) ? TTextPos{c.Line, c.Col + 1} : c.Line + 1 < LineCount() ? TTextPos{c.Line + 1, 0} : c, shift);
        return false;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!MultiLine) {
            // A single line moves along the text, as the left and right arrows do.
            if (Key == VK_PRIOR || Key == VK_NEXT) return Handled = false;
            bool h = true;
            return this->Key(Key == VK_UP ? VK_LEFT : VK_RIGHT, Shift, h);
        }
        const int step = Key == VK_UP || Key == VK_DOWN ? 1 : std::max(1, PageLines);
        const int line = Key == VK_UP || Key == VK_PRIOR ? c.Line - step : c.Line + step;
        MoveTo({std::clamp(line, 0, LineCount() - 1), c.Col}, shift);
        return false;
    }
    case VK_HOME: MoveTo(ctrl ? TTextPos{0, 0} : TTextPos{c.Line, 0}, shift); return false;
    case VK_END: MoveTo(ctrl ? EndPos() : TTextPos{c.Line, lineLen(c.Line)}, shift); return false;
    case VK_DELETE:
        // Shift+Delete is Cut, Ctrl+Insert Copy and Shift+Insert Paste.
        if (shift) return Cut();
        if (ReadOnly) return false;
        if (!HasSelection()) {
            if (c == EndPos()) return false;
            // Delete without a selection removes the next character, or at a line's end the break,
            // joining the next line.
            FAnchor = c.Col < lineLen(c.Line) ? TTextPos{c.Line, c.Col + 1} : TTextPos{c.Line + 1, 0};
        }
        return ReplaceSelection("");
    case VK_INSERT:
        // Copy changes no text, so false is returned.
        if (ctrl) return Copy(), false;
        if (shift) return Paste();
        return Handled = false;
    default: break;
    }
    // Ctrl shortcuts apply only without Shift or Alt, tested on the letter's key code.
    if (ctrl && !shift && !Shift.Contains(ssAlt)) {
        switch (Key) {
        case 'C': return Copy(), false;
        case 'X': return Cut();
        case 'V': return Paste();
        case 'Z': return Undo();
        case 'A': SelectAll(); return false;
        default: break;
        }
    }
    return Handled = false;
}

} // namespace qyx
