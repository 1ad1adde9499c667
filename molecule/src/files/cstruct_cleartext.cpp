// The clear-text structure formats "/CONTAB" and "/CTABG": reader, body reader and writer; and the
// MolConnX input deck.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <qyx/QYX_CData.h>
#include <qyx/platform/TextFile.h>

#include "files/cstruct_io.h"

namespace qyx {

namespace {

// Blank-separated words that may span lines.
class TWordReader {
public:
    // The reader shares Src with its caller, so after each word Src.LinesRead() is the number of
    // the line that word came from, and the problems recorded there point at that line.
    explicit TWordReader(TLineSource& Src) : FSrc(Src) {}
    /// The next word; false at the end of the input.
    bool Next(std::string& W) {
        // Skips blanks and tabs in the current line. When the line holds no further word, or no
        // line has been fetched yet, the next line is fetched, so blank lines are passed over and
        // a record may span lines.
        for (;;) {
            if (FHave) {
                while (FPos < FLine.size() && (FLine[FPos] == ' ' || FLine[FPos] == '\t')) ++FPos;
                const size_t b = FPos;
                while (FPos < FLine.size() && FLine[FPos] != ' ' && FLine[FPos] != '\t') ++FPos;
                if (FPos > b) {
                    W = FLine.substr(b, FPos - b);
                    return true;
                }
            }
            if (!FSrc.NextLine(FLine)) {
                FHave = false;
                return false;
            }
            FPos = 0;
            FHave = true;
        }
    }
    /// The next word as a number; Ok becomes false at the end of the input.
    double Real(bool& Ok) {
        std::string w;
        if (!Next(w)) {
            Ok = false;
            return 0.0;
        }
        // Ok is only ever set to false, never back to true, so one flag can follow a whole record
        // and be checked once. A word that is no number still leaves Ok true and reads as 0.
        return FieldReal(w);
    }
    int Int(bool& Ok) {
        std::string w;
        if (!Next(w)) {
            Ok = false;
            return 0;
        }
        // FieldInt also accepts a real and keeps its whole part, so "3.0" reads as 3.
        return FieldInt(w);
    }

private:
    TLineSource& FSrc;
    std::string FLine;
    size_t FPos = 0;
    bool FHave = false;
};

// Reads lines until one holds "/" followed by a word (up to and including a blank, at most eight
// characters kept) that contains Marker; true when found. The rest of that line is skipped.
bool FindMarker(TLineSource& Src, const std::string& Marker) {
    std::string line;
    while (Src.NextLine(line)) {
        size_t pos = 0;
        while ((pos = line.find('/', pos)) != std::string::npos) {
            ++pos;
            const size_t b = pos;
            while (pos < line.size() && line[pos] != ' ') ++pos;
            // Keeps the word plus its closing blank when there is one, cut to eight characters.
            // For "/CONTAB x", "CONTAB " is kept and matches. For "/ABCCONTAB", only "ABCCONTA" is
            // kept and does not match.
            const size_t len = std::min<size_t>(pos - b + (pos < line.size() ? 1 : 0), 8);
            // The matching line is consumed, so the next line read is the counts line.
            if (line.substr(b, len).find(Marker) != std::string::npos) return true;
        }
    }
    return false;
}

// Reads "L N" from the next line; false (with the problem recorded) when there is none or L is not
// positive.
bool ReadCounts(TCTab& T, TLineSource& Src, int& L, int& N) {
    std::string line;
    if (!Src.NextLine(line)) {
        TCTabIO::Problem(T, Src.LinesRead() + 1, "counts line missing");
        return false;
    }
    size_t pos = 0;
    auto word = [&]() {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        const size_t b = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
        return line.substr(b, pos - b);
    };
    // A missing word is empty text and reads as 0, so a counts line without L fails.
    L = FieldInt(word());
    N = FieldInt(word());
    if (L <= 0) TCTabIO::Problem(T, Src.LinesRead(), "line count " + std::to_string(L) + " is not positive");
    if (N < 0) TCTabIO::Problem(T, Src.LinesRead(), "atom count " + std::to_string(N) + " is negative");
    // A negative N is recorded but does not fail here; the callers turn it into a false result
    // through n >= 0.
    return L > 0;
}

// Appends NameLines lines to Name, each without its first character.
void ReadNameLines(TLineSource& Src, int64_t NameLines, std::string& Name) {
    std::string line;
    for (int64_t i = 0; i < NameLines && Src.NextLine(line); ++i)
        if (!line.empty()) Name += line.substr(1);
}

// Stores partner P with bond type Type in slot K of atom record R when P is an atom number
// 1 .. Count; otherwise records the problem for line LineNo and answers false.
bool PutPartner(TCTab& T, int LineNo, int R, CTElem& E, int K, int P, int Type, int Count) {
    // Partner 0 marks an empty slot and is accepted without a problem.
    if (P == 0) return true;
    if (P < 1 || P > Count || K > MaxCTConn) {
        TCTabIO::Problem(T, LineNo,
                         "atom " + std::to_string(R) + " names partner " + std::to_string(P) + " of " +
                             std::to_string(Count));
        return false;
    }
    E.ConnTo[K] = static_cast<uint8_t>(P);
    E.TypConn[K] = static_cast<uint8_t>(Type);
    return true;
}

// Adds atom record R to T; false (with the problem recorded) when the table is full.
bool AddRecord(TCTab& T, int LineNo, int R, const CTElem& E) {
    // Reading goes on after a failed add, so the later records are still read and checked.
    if (T.AddAtom(E)) return true;
    TCTabIO::Problem(T, LineNo, "atom " + std::to_string(R) + " does not fit (63 atoms at most)");
    return false;
}

// Records that the atom records ended at record R of N.
void RecordsEnded(TCTab& T, const TLineSource& Src, int R, int N) {
    TCTabIO::Problem(T, Src.LinesRead() + 1,
                     "input ends in atom record " + std::to_string(R) + " of " + std::to_string(N));
}

} // namespace

bool TCTab::ReadFromClearTextFile(TextFile& F) {
    // Problem keeps only the first problem of a read, so the previous read's problem must be
    // cleared first.
    TCTabIO::BeginRead(*this);
    TFileLineSource src(F);
    if (!FindMarker(src, "CONTAB")) {
        TCTabIO::Problem(*this, src.LinesRead() + 1, "no /CONTAB marker");
        return false;
    }
    return TCTabIO::ReadConnTabBody(*this, src);
}

// No marker is searched for: F must stand at the counts line. Line numbers in problems count from
// F's current position.
bool TCTab::ReadConnTabBody(TextFile& F) {
    TCTabIO::BeginRead(*this);
    TFileLineSource src(F);
    return TCTabIO::ReadConnTabBody(*this, src);
}

bool TCTabIO::ReadConnTabBody(TCTab& T, TLineSource& Src) {
    int l = 0, n = 0;
    if (!ReadCounts(T, Src, l, n)) return false;
    // Clearing only after the counts line has been read leaves the table untouched when that line
    // fails.
    T.Clear();
    bool result = n >= 0;
    n = std::max(n, 0);
    // L counts the lines after the counts line: the name lines plus two per atom. For example, L =
    // 5 with n = 2 leaves one name line. The 64-bit sum cannot overflow for any int n.
    ReadNameLines(Src, static_cast<int64_t>(l) - 2 * static_cast<int64_t>(n), T.FStrucName);
    // Partners may name only atoms that the table can hold.
    const int count = std::min(n, MaxCTAtoms);
    TWordReader rd(Src);
    bool ok = true;
    for (int r = 1; r <= n && ok; ++r) {
        CTElem e;
        // The sequence number is read and thrown away; it is not compared with r.
        rd.Int(ok); // sequence number
        e.AtNum = static_cast<uint8_t>(rd.Int(ok));
        e.AtWeight = static_cast<uint8_t>(rd.Int(ok));
        e.Attrib = static_cast<uint8_t>(rd.Int(ok));
        e.Charge = static_cast<int8_t>(rd.Int(ok));
        for (int ax = 1; ax <= 3; ++ax) e.Coords[ax] = static_cast<float>(rd.Real(ok));
        int np = rd.Int(ok);
        // Testing ok first means that a record cut short reports the end of input, not a bad
        // partner count.
        if (ok && (np < 0 || np > MaxCTConn)) {
            Problem(T, Src.LinesRead(),
                    "atom " + std::to_string(r) + " has " + std::to_string(np) + " partners (10 at most)");
            result = false;
        }
        np = std::max(np, 0);
        std::vector<int> partners;
        // A negative count reads as zero partners. A count above MaxCTConn still reads every
        // listed partner and type, so the next record stays aligned, while PutPartner rejects the
        // slots beyond MaxCTConn. All partners come before all types: "2 3 5 1 2" gives partner 3
        // with type 1 and partner 5 with type 2.
        for (int k = 0; k < np && ok; ++k) partners.push_back(rd.Int(ok));
        for (int k = 0; k < np && ok; ++k) {
            const int t = rd.Int(ok);
            if (ok && !PutPartner(T, Src.LinesRead(), r, e, k + 1, partners[k], t, count)) result = false;
        }
        // A record cut short by the end of input is not added.
        if (!ok) {
            RecordsEnded(T, Src, r, n);
            break;
        }
        if (!AddRecord(T, Src.LinesRead(), r, e)) result = false;
    }
    if (!ok) result = false;
    // Changed is called even after a failed read, for the atoms that were added.
    T.Changed();
    return result;
}

bool TCTab::ReadFromClearTextFileCTABG(TextFile& F) {
    TCTabIO::BeginRead(*this);
    TFileLineSource src(F);
    if (!FindMarker(src, "CTABG")) {
        TCTabIO::Problem(*this, src.LinesRead() + 1, "no /CTABG marker");
        return false;
    }
    int l = 0, n = 0;
    if (!ReadCounts(*this, src, l, n)) return false;
    Clear();
    bool result = n >= 0;
    n = std::max(n, 0);
    // This format has one line per atom, so L - n name lines precede the records.
    ReadNameLines(src, static_cast<int64_t>(l) - n, FStrucName);
    const int count = std::min(n, MaxCTAtoms);
    TWordReader rd(src);
    bool ok = true;
    for (int r = 1; r <= n && ok; ++r) {
        CTElem e;
        e.AtNum = static_cast<uint8_t>(rd.Int(ok));
        e.AtWeight = static_cast<uint8_t>(rd.Int(ok));
        e.Attrib = static_cast<uint8_t>(rd.Int(ok));
        e.Charge = static_cast<int8_t>(rd.Int(ok));
        e.Coords[1] = static_cast<float>(rd.Real(ok));
        e.Coords[2] = static_cast<float>(rd.Real(ok));
        int partners[8];
        // Exactly eight partner words, then eight type words; a partner of 0 leaves its slot
        // empty.
        for (int& p : partners) p = rd.Int(ok);
        for (int k = 0; k < 8; ++k) {
            const int t = rd.Int(ok);
            if (ok && !PutPartner(*this, src.LinesRead(), r, e, k + 1, partners[k], t, count)) result = false;
        }
        if (!ok) {
            RecordsEnded(*this, src, r, n);
            break;
        }
        if (!AddRecord(*this, src.LinesRead(), r, e)) result = false;
    }
    if (!ok) result = false;
    Changed();
    return result;
}

// Writes the format that ReadFromClearTextFile reads back. Control characters become blanks so
// that the name cannot break lines. For example, a 150-character name gives three name lines and
// the counts line "3 + 2n n".
void TCTab::WriteToClearTextFile(TextFile& F) const {
    // The name in lines of at most 70 characters, each after one blank; at least one line.
    std::vector<std::string> names;
    std::string name = FStrucName;
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    for (size_t i = 0; i < name.size(); i += 70) names.push_back(" " + name.substr(i, 70));
    if (names.empty()) names.emplace_back(" ");
    Writeln(F, "/CONTAB");
    Writeln(F,
            std::to_string(names.size() + 2 * static_cast<size_t>(FNAtoms)) + " " + std::to_string(FNAtoms));
    for (const std::string& s : names) Writeln(F, s);
    char buf[64];
    for (int i = 1; i <= FNAtoms; ++i) {
        const CTElem& e = FAtoms[i];
        std::string l1 = std::to_string(i) + " " + std::to_string(e.AtNum) + " " +
                         std::to_string(e.AtWeight) + " " + std::to_string(e.Attrib) + " " +
                         std::to_string(e.Charge);
        for (int ax = 1; ax <= 3; ++ax) {
            // Non-finite coordinates are written as 0. Nine significant digits are enough to read
            // a float back to the same value.
            const float v = std::isfinite(e.Coords[ax]) ? e.Coords[ax] : 0.0f;
            std::snprintf(buf, sizeof buf, " %.9g", static_cast<double>(v));
            l1 += buf;
        }
        Writeln(F, l1);
        std::string ps, ts;
        int n = 0;
        // Only filled slots are written, packed together: the count, then all partners, then all
        // types, the order the body reader expects. Reading them back places them in slots 1 .. n.
        for (int k = 1; k <= MaxCTConn; ++k)
            if (e.ConnTo[k] != 0) {
                ++n;
                ps += " " + std::to_string(e.ConnTo[k]);
                ts += " " + std::to_string(e.TypConn[k]);
            }
        const std::string l2 = std::to_string(n) + ps + ts;
        Writeln(F, l2);
    }
}

// Writes the title (or "untitled"), the option and the atom count, then one line per atom: its
// number, its element symbol ("?" when there is none), the partner count, the partners in columns
// of width 4 and the bond types in columns of width 2. A blank line ends the output.
void TCTab::WriteToMolConnXFile(int Option, TextFile& F) const {
    std::string title = FStrucName;
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    Writeln(F, title.empty() ? std::string("untitled") : title);
    Writeln(F, std::to_string(Option));
    Writeln(F, std::to_string(FNAtoms));
    char buf[32];
    for (int i = 1; i <= FNAtoms; ++i) {
        const CTElem& e = FAtoms[i];
        std::string sym = CElemSymb(e.AtNum);
        if (sym.empty()) sym = "?";
        std::string ps, ts;
        int n = 0;
        for (int k = 1; k <= MaxCTConn; ++k)
            if (e.ConnTo[k] != 0) {
                ++n;
                std::snprintf(buf, sizeof buf, "%4d", e.ConnTo[k]);
                ps += buf;
                std::snprintf(buf, sizeof buf, "%2d", e.TypConn[k]);
                ts += buf;
            }
        std::snprintf(buf, sizeof buf, "%3d %-2s %2d", i, sym.c_str(), n);
        Writeln(F, buf + ps + ts);
    }
    Writeln(F, "");
}

} // namespace qyx
