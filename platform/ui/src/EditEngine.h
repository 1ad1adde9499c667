// The text model behind the edit, the memo and the combo box's edit field: lines, caret and
// selection, one level of undo, and the editing keys. It knows nothing about pixels; the controls
// around it measure, scroll and paint.
#pragma once

#include <qyx/platform/Messages.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace qyx {

/// A position between characters: line (0-based) and column (0 .. line length).
struct TTextPos {
    int Line = 0;
    int Col = 0;
    friend bool operator==(const TTextPos&, const TTextPos&) = default;
    friend auto operator<=>(const TTextPos& A, const TTextPos& B) {
        return A.Line != B.Line ? A.Line <=> B.Line : A.Col <=> B.Col;
    }
};

enum TEditCase : uint8_t { ecaseNormal, ecaseUpper, ecaseLower };

class TEditEngine {
public:
    TEditEngine() : FLines(1) {}

    // ---- Settings --------------------------------------------------------------------------------
    bool MultiLine = false;
    bool ReadOnly = false;
    /// Most characters of Text (line breaks count two); 0: no limit.
    int MaxLength = 0;
    TEditCase Case = ecaseNormal;
    /// Copying and cutting are refused while the text is masked.
    bool Masked = false;
    /// Lines moved by Page Up/Down.
    int PageLines = 1;

    // ---- Content ---------------------------------------------------------------------------------
    const std::vector<std::string>& Lines() const { return FLines; }
    int LineCount() const { return static_cast<int>(FLines.size()); }
    const std::string& Line(int I) const { return FLines[static_cast<size_t>(I)]; }
    /// The length of Text (line breaks count two).
    int Length() const { return FLength; }
    /// The lines joined by CR LF.
    std::string Text() const;
    /// Replaces everything (CharCase applies; MaxLength does not cut text set in code); the caret
    /// goes to the start, the undo step is forgotten.
    void SetText(const std::string& Value);
    /// Changes line I (or inserts a line before I, deletes line I) without undo; for line lists.
    void PutLine(int I, const std::string& S);
    void InsertLine(int I, const std::string& S);
    void DeleteLine(int I);

    // ---- Caret and selection ---------------------------------------------------------------------
    TTextPos Caret() const { return FCaret; }
    TTextPos Anchor() const { return FAnchor; }
    TTextPos SelBegin() const { return std::min(FCaret, FAnchor); }
    TTextPos SelEnd() const { return std::max(FCaret, FAnchor); }
    bool HasSelection() const { return FCaret != FAnchor; }
    /// Moves the caret; Extend keeps the anchor (a selection from it), otherwise both move.
    void MoveTo(TTextPos P, bool Extend);
    void Select(TTextPos From, TTextPos To);
    void SelectAll() { Select({0, 0}, EndPos()); }
    /// The word (or run of blanks or of other characters) around P.
    void SelectWord(TTextPos P);
    std::string SelectedText() const { return TextBetween(SelBegin(), SelEnd()); }
    TTextPos EndPos() const;
    TTextPos Clamp(TTextPos P) const;
    /// Offsets in Text (line breaks count two) and back.
    int ToOffset(TTextPos P) const;
    TTextPos FromOffset(int Offset) const;
    std::string TextBetween(TTextPos A, TTextPos B) const;

    // ---- Editing ---------------------------------------------------------------------------------
    /// Replaces the selection with S (CharCase; a single line keeps S up to its first line break;
    /// MaxLength cuts S). Returns whether the text changed. Typing merges into one undo step.
    bool ReplaceSelection(const std::string& S, bool Typing = false);
    /// A typed character: BS deletes, CR breaks a line (multi-line), TAB and characters from 32 up
    /// insert; other control characters do nothing. Returns whether the text changed.
    bool TypeChar(char Ch, bool WantTab);
    /// An editing or moving key (arrows, Home, End, Page keys, Delete, Insert, Ctrl+C/X/V/Z/A).
    /// Handled tells whether the key means something here; returns whether the text changed.
    bool Key(uint16_t Key, TShiftState Shift, bool& Handled);
    bool CanUndo() const { return FUndo.Valid; }
    /// Takes the last change back; a second Undo redoes it.
    bool Undo();
    void ClearUndo() { FUndo.Valid = false; }
    bool Copy() const;
    bool Cut();
    bool Paste();

    /// The first line changed by the last edit, and whether lines were added or removed by it (then
    /// every line from there on moved). Reset by the control after it has repainted.
    int DirtyFrom = -1;
    bool LinesMoved = false;
    void ResetDirty() { DirtyFrom = -1, LinesMoved = false; }

private:
    struct TUndoStep {
        bool Valid = false;
        bool Typing = false;
        TTextPos Start, End; ///< the inserted text
        std::string Removed;
    };

    /// Replaces [A, B) with S as given (no filtering); returns the end of the inserted text.
    TTextPos RawReplace(TTextPos A, TTextPos B, const std::string& S);
    std::string Filter(const std::string& S, int Removed) const;
    TTextPos WordLeft(TTextPos P) const;
    TTextPos WordRight(TTextPos P) const;
    void Recount();

    std::vector<std::string> FLines;
    int FLength = 0;
    TTextPos FCaret, FAnchor;
    TUndoStep FUndo;
};

} // namespace qyx
