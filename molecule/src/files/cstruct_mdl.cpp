// MDL connection tables, molfiles and SD files: readers and writers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <qyx/QYX_CData.h>
#include <qyx/platform/TextFile.h>

#include "files/cstruct_io.h"

namespace qyx {

namespace {

// Enters bond A-B of type T read from a file into A's list. Atom numbers outside 1 .. Count and
// bonds of an atom to itself are dropped; types outside 1 .. 4 are entered as single. False when the
// bond was damaged in either way, and the problem is recorded for line LineNo.
bool EnterFileBond(TCTab& T, int Count, int A, int B, int Type, int LineNo) {
    // An atom number outside 1 .. Count drops the bond. The message names the first bad end: with
    // Count 5, A 2 and B 9 it reads "bond names atom 9 of 5".
    if (A < 1 || A > Count || B < 1 || B > Count) {
        TCTabIO::Problem(T, LineNo,
                         "bond names atom " + std::to_string(A < 1 || A > Count ? A : B) + " of " +
                             std::to_string(Count));
        return false;
    }
    if (A == B) {
        TCTabIO::Problem(T, LineNo, "bond joins atom " + std::to_string(A) + " to itself");
        return false;
    }
    // A type outside 1 .. 4 still enters the bond, as single. So a false result here does not mean
    // the bond is missing. Only the range and self cases enter nothing.
    const bool ok = Type >= 1 && Type <= 4;
    if (!ok) TCTabIO::Problem(T, LineNo, "bond type " + std::to_string(Type) + " is not 1 to 4");
    T.EnterConn(A, B, ok ? Type : 1);
    return ok;
}

// Records that the input ended inside a block, at line LineNo, after Got of Want entries.
void EndedEarly(TCTab& T, int LineNo, int Got, int Want, const char* What) {
    TCTabIO::Problem(T, LineNo,
                     "input ends after " + std::to_string(Got) + " of " + std::to_string(Want) + " " + What);
}

// The problem of a counts line that declares A atoms and B bonds; empty when it is acceptable.
std::string CountsProblem(int A, int B) {
    // The atom count is tested first, so a counts line with both counts bad reports only the atom
    // count. No atoms, or 64 or more, are refused.
    if (A <= 0 || A >= 64) return "atom count " + std::to_string(A) + " is not 1 to 63";
    if (B < 0) return "bond count " + std::to_string(B) + " is negative";
    return {};
}

// The next run of characters other than blanks and tabs from Pos on; Pos is left after it.
std::string NextToken(const std::string& S, size_t& Pos) {
    // Clamping keeps substr inside the string when Pos already lies past the end. The token is
    // then empty, as it is when only blanks remain.
    Pos = std::min(Pos, S.size());
    while (Pos < S.size() && (S[Pos] == ' ' || S[Pos] == '\t')) ++Pos;
    const size_t b = Pos;
    while (Pos < S.size() && S[Pos] != ' ' && S[Pos] != '\t') ++Pos;
    return S.substr(b, Pos - b);
}

// S without leading and trailing blanks and tabs, as a view into S.
std::string_view TrimmedView(std::string_view S) {
    // The result points into the caller's text, which must outlive it.
    size_t b = 0, e = S.size();
    while (b < e && (S[b] == ' ' || S[b] == '\t')) ++b;
    while (e > b && (S[e - 1] == ' ' || S[e - 1] == '\t')) --e;
    return S.substr(b, e - b);
}

// A line fit for a single-line field: control characters become blanks.
std::string OneLine(const std::string& S) {
    std::string r = S;
    // The cast keeps bytes of 128 and above, which are negative as plain char on many platforms,
    // from being turned into blanks.
    for (char& c : r)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return r;
}

// A coordinate in ten columns, with as many of four decimals as fit.
std::string Coord10(double V) {
    // NaN and infinities are written as 0.
    if (!std::isfinite(V)) V = 0.0;
    // The bounds are the widest values whose whole part fills ten columns with no decimals. So at
    // the latest at d = 0 the loop below ends with a text that fits.
    V = std::clamp(V, -999999999.0, 9999999999.0);
    char buf[64];
    // Decimals drop until the text fits. 12.5 gives "   12.5000" with four decimals. 123456.789
    // needs eleven characters with four, so it is written with three as "123456.789".
    for (int d = 4; d >= 0; --d) {
        std::snprintf(buf, sizeof buf, "%10.*f", d, V);
        if (std::string(buf).size() <= 10) break;
    }
    return buf;
}

// These are the data-header codes the SD reader accepts in "> <code>" lines. A value is stored
// only for a header that names one of these twenty.
const char* const PropCodes[20] = {"MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA",
                                   "WAALB", "WSOLU", "DHF0",  "DFF0",  "LOGKF", "ENTR0", "LOGHY",
                                   "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

} // namespace

// ---- Connection table and molfile ------------------------------------------------------------------

// Applies an "M  CHG" (charges) or "M  ISO" (mass numbers) line of the property block: a count in
// columns 7-9, then pairs of atom number and value, four columns each. The first charge line
// replaces all charges of the atom block, as the format prescribes.
void TCTabIO::ApplyChargeOrIsotopeLine(TCTab& T, const std::string& Line, int LineNo, bool& ChargesReset) {
    // Callers pass only lines that begin with "M  CHG" or "M  ISO", so the line has the six
    // characters this compare reads.
    const bool charge = Line.compare(3, 3, "CHG") == 0;
    // ChargesReset belongs to the caller and lasts over the whole block, so only the first charge
    // line zeroes the charges. Later charge lines only set the atoms they name. Isotope lines
    // never reset masses.
    if (charge && !ChargesReset) {
        for (int a = 1; a <= T.GetNAtoms(); ++a) Atom(T, a).Charge = 0;
        ChargesReset = true;
    }
    // At most eight pairs fit on one line. A stated count of 12 reads eight pairs, and a negative
    // count reads none.
    const int n = std::clamp(FieldInt(Columns(Line, 7, 3)), 0, 8);
    for (int k = 0; k < n; ++k) {
        // Pair k starts at column 10 + 8k. The first pair uses columns 10-13 and 14-17, the second
        // 18-21 and 22-25.
        const int a = FieldInt(Columns(Line, 10 + 8 * k, 4));
        const int v = FieldInt(Columns(Line, 14 + 8 * k, 4));
        // A bad atom number skips only that pair; the rest of the line is still applied.
        if (a < 1 || a > T.GetNAtoms()) {
            Problem(T, LineNo,
                    std::string(charge ? "charge" : "isotope") + " line names atom " + std::to_string(a) +
                        " of " + std::to_string(T.GetNAtoms()));
            continue;
        }
        // A mass number of 0 or above 255 is reported, and the atom keeps the mass that the atom
        // block gave it.
        CTElem& e = Atom(T, a);
        // Charges beyond the int8_t range are clamped, so 300 becomes 127.
        if (charge)
            e.Charge = static_cast<int8_t>(std::clamp(v, -128, 127));
        else if (v >= 1 && v <= 255)
            e.AtWeight = static_cast<uint8_t>(v);
        else
            Problem(T, LineNo, "mass number " + std::to_string(v) + " is not 1 to 255");
    }
}

// Reads the property block up to and including "M  END". An "A  " or "G  " line takes the text
// line after it along. "S  SKP n" skips the next n lines. Other "M  " and "V  " lines are passed
// over. The first line of any other kind ends the block; it has already been consumed, so the
// caller never sees it. The end of input also ends the block.
void TCTabIO::ReadMDLProperties(TCTab& T, TLineSource& Src) {
    bool chargesReset = false;
    std::string line;
    while (Src.NextLine(line)) {
        const std::string head = line.substr(0, 3);
        if (line.rfind("M  END", 0) == 0) return;
        if (line.rfind("M  CHG", 0) == 0 || line.rfind("M  ISO", 0) == 0) {
            ApplyChargeOrIsotopeLine(T, line, Src.LinesRead(), chargesReset);
        } else if (head == "A  " || head == "G  ") { // an alias or group text follows on its own line
            Src.NextLine(line);
        } else if (line.rfind("S  SKP", 0) == 0) {
            const int n = FieldInt(Columns(line, 7, 3));
            for (int i = 0; i < n && Src.NextLine(line); ++i) {
            }
        } else if (head != "M  " && head != "V  ") {
            return;
        }
    }
}

// Reads the counts line, the atom block, the bond block and the property block, in that order.
// Coordinates are held back until all bonds are in.
bool TCTabIO::ReadMDLCTab(TCTab& T, TLineSource& Src) {
    std::string line;
    if (!Src.NextLine(line)) {
        Problem(T, Src.LinesRead() + 1, "counts line missing");
        return false;
    }
    // Kept so that a refused counts line is reported at its own line, not at a later one.
    const int countsLine = Src.LinesRead();
    const int a = FieldInt(Columns(line, 1, 3));
    int b = FieldInt(Columns(line, 4, 3));
    const std::string refused = CountsProblem(a, b);
    // This returns before Start, so T keeps whatever BeginRead left in it.
    if (a <= 0 || a >= 64) {
        Problem(T, countsLine, refused);
        return false;
    }
    Start(T, a);
    bool result = true;
    // A negative bond count still lets the atoms be read. It is treated as no bonds and makes the
    // result false.
    if (b < 0) {
        Problem(T, countsLine, refused);
        result = false;
        b = 0;
    }
    std::vector<double> x(a, 0.0), y(a, 0.0), z(a, 0.0);
    int atoms = 0;
    for (int i = 1; i <= a && Src.NextLine(line); ++i) {
        ++atoms;
        // Atom line columns: x is 1-10, y 11-20, z 21-30, symbol 32-34, mass difference 35-36 and
        // charge code 37-39.
        x[i - 1] = FieldReal(Columns(line, 1, 10));
        y[i - 1] = FieldReal(Columns(line, 11, 10));
        z[i - 1] = FieldReal(Columns(line, 21, 10));
        CTElem& e = Atom(T, i);
        e.AtNum = static_cast<uint8_t>(AtomicNumber(TrimBlanks(Columns(line, 32, 3))));
        SetMDLIsotopeCharge(e, FieldInt(Columns(line, 35, 2)), FieldInt(Columns(line, 37, 3)));
    }
    // The problem is placed at the line after the last one read, where the missing atom line
    // should have been.
    if (atoms < a) EndedEarly(T, Src.LinesRead() + 1, atoms, a, "atoms");
    int read = 0;
    while (read < b && Src.NextLine(line)) {
        ++read;
        if (!EnterFileBond(T, a, FieldInt(Columns(line, 1, 3)), FieldInt(Columns(line, 4, 3)),
                           FieldInt(Columns(line, 7, 3)), Src.LinesRead()))
            result = false;
    }
    // Symmetric connections, coordinates and the property block come only once the bond block is
    // complete. When the bonds run short after a complete atom block, the shortfall is reported.
    // When the atoms were already short, only that earlier report stands.
    if (read == b) {
        T.MakeSymmetricConnections();
        ConvertCoords(T, x, y, z);
        ReadMDLProperties(T, Src);
    } else if (atoms == a) {
        EndedEarly(T, Src.LinesRead() + 1, read, b, "bonds");
    }
    return result;
}

// The first header line is the structure name; lines two and three are read and dropped. A missing
// header is reported, but the connection table is still read from where the input stands.
bool TCTabIO::ReadMDLMol(TCTab& T, TLineSource& Src) {
    std::string name, skip;
    if (!(Src.NextLine(name) && Src.NextLine(skip) && Src.NextLine(skip)))
        Problem(T, Src.LinesRead() + 1, "header of three lines missing");
    const bool result = ReadMDLCTab(T, Src);
    // The name is set only after the table has been read, that is, after Start.
    T.SetStrucName(name);
    return result;
}

// Reads a bare connection table with no header. Changed is called when the read succeeded or the
// atom count is above zero. The molfile readers below call it in every case.
bool TCTab::ReadFromMDLCTabFile(TextFile& F) {
    TCTabIO::BeginRead(*this);
    TFileLineSource src(F);
    const bool r = TCTabIO::ReadMDLCTab(*this, src);
    if (r || FNAtoms > 0) Changed();
    return r;
}

bool TCTab::ReadFromMDLCTabStream(TStream* Stream) {
    TCTabIO::BeginRead(*this);
    TStreamLineSource src(Stream);
    const bool r = TCTabIO::ReadMDLCTab(*this, src);
    if (r || FNAtoms > 0) Changed();
    return r;
}

bool TCTab::ReadFromMDLMolFile(TextFile& F) {
    TCTabIO::BeginRead(*this);
    TFileLineSource src(F);
    const bool r = TCTabIO::ReadMDLMol(*this, src);
    Changed();
    return r;
}

bool TCTab::ReadFromMDLMolStream(TStream* Stream) {
    TCTabIO::BeginRead(*this);
    TStreamLineSource src(Stream);
    const bool r = TCTabIO::ReadMDLMol(*this, src);
    Changed();
    return r;
}

// Bond lines are built before anything is written, because the counts line that opens the table
// needs their number.
void TCTabIO::WriteMDLCTab(const TCTab& T, TLineSink& Dst) {
    const int n = T.GetNAtoms();
    // Each bond once: from its lower-numbered atom, or from the atom that alone lists it.
    std::vector<std::string> bonds;
    char buf[128];
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= T.GetNBonds(i); ++k) {
            const int p = T.GetConnTo(i, k);
            // A bond 2-5 listed by both atoms is written as "2 5" from atom 2. It is skipped at
            // atom 5, since CheckConnect(2, 5) finds it. If only atom 5 lists it, it is written
            // there as "5 2". Partners outside 1 .. n and links from an atom to itself are never
            // written.
            if (p < 1 || p > n || p == i || (p < i && T.CheckConnect(p, i) != 0)) continue;
            const int t = T.GetTypConn(i, k);
            // Types outside 1 .. 4 are written as single, the same rule the reader applies.
            std::snprintf(buf, sizeof buf, "%3d%3d%3d  0  0  0  0", i, p, t >= 1 && t <= 4 ? t : 1);
            bonds.emplace_back(buf);
        }
    std::snprintf(buf, sizeof buf, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", n,
                  static_cast<int>(bonds.size()));
    Dst.PutLine(buf);
    // Charges outside -3 .. +3 and mass differences outside -9 .. 99 have no atom-block code; they
    // go to "M  CHG" and "M  ISO" lines, which then list every charged or isotope atom, since
    // readers let those lines replace the atom block's values.
    bool chargeLines = false, isotopeLines = false;
    // Indexed by atom number from 1, with slot 0 unused, so the atom loop and the ISO listing can
    // share it.
    std::vector<int> diffs(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const int z = T.GetAtNum(i);
        // This is the difference of the stored mass from the element's integer weight. Elements
        // outside 1 .. 103 count as having no difference.
        diffs[i] = z >= 1 && z <= 103 ? T.GetAtWeight(i) - IntAtWeight(z) : 0;
        chargeLines = chargeLines || T.GetCharge(i) < -3 || T.GetCharge(i) > 3;
        // A stored mass of 0 gives a large negative difference, but it does not call for ISO
        // lines.
        isotopeLines = isotopeLines || (diffs[i] < -9 && T.GetAtWeight(i) != 0) || diffs[i] > 99;
    }
    for (int i = 1; i <= n; ++i) {
        std::string sym = CElemSymb(T.GetAtNum(i));
        if (sym.empty()) sym = "*";
        // A difference with no atom-block code is written as 0 here and carried by the ISO lines
        // instead.
        const int diff = diffs[i] >= -9 && diffs[i] <= 99 ? diffs[i] : 0;
        const int q = T.GetCharge(i);
        // The charge code is 4 - q: +3 gives 1, +1 gives 3, -1 gives 5 and -3 gives 7. Zero and
        // charges outside -3 .. +3 give 0.
        const int code = q >= -3 && q <= 3 && q != 0 ? 4 - q : 0;
        std::snprintf(buf, sizeof buf, " %-3s%2d%3d  0  0  0  0  0  0  0  0  0  0", sym.c_str(), diff, code);
        Dst.PutLine(Coord10(T.GetCoords(i, 1)) + Coord10(T.GetCoords(i, 2)) + Coord10(T.GetCoords(i, 3)) +
                    buf);
    }
    for (const std::string& b : bonds) Dst.PutLine(b);
    // Property lines of up to eight (atom, value) pairs each.
    auto propertyLines = [&](const char* Tag, auto Value, auto Listed) {
        std::vector<int> atoms;
        for (int i = 1; i <= n; ++i)
            if (Listed(i)) atoms.push_back(i);
        // Listed atoms are split into lines of eight, so 19 atoms give lines of 8, 8 and 3 pairs.
        for (size_t k = 0; k < atoms.size(); k += 8) {
            const size_t m = std::min<size_t>(8, atoms.size() - k);
            std::snprintf(buf, sizeof buf, "M  %s%3d", Tag, static_cast<int>(m));
            std::string l = buf;
            for (size_t j = k; j < k + m; ++j) {
                std::snprintf(buf, sizeof buf, "%4d%4d", atoms[j], Value(atoms[j]));
                l += buf;
            }
            Dst.PutLine(l);
        }
    };
    // Every nonzero charge is listed, not only those outside -3 .. +3, because the reader's first
    // charge line zeroes all atom-block charges.
    if (chargeLines)
        propertyLines(
            "CHG", [&](int a) { return static_cast<int>(T.GetCharge(a)); },
            [&](int a) { return T.GetCharge(a) != 0; });
    if (isotopeLines)
        propertyLines(
            "ISO", [&](int a) { return static_cast<int>(T.GetAtWeight(a)); },
            [&](int a) { return diffs[a] != 0 && T.GetAtWeight(a) != 0; });
    // This ends the property block; ReadMDLProperties stops at it.
    Dst.PutLine("M  END");
}

// Writes the three header lines (name, program line and comment) and then the connection table.
// Initials is upper-cased and stored back into the caller's string.
void TCTabIO::WriteMDLMol(const TCTab& T, TLineSink& Dst, TShortString<2>& Initials,
                          const std::string& ProgName, int RegNo, const std::string& Comment) {
    std::string ini = OneLine(std::string(Initials));
    for (char& c : ini) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Initials = ini;
    bool threeD = false;
    // Any atom with a nonzero z coordinate marks the structure as 3D.
    for (int i = 1; i <= T.GetNAtoms(); ++i) threeD = threeD || T.GetCoords(i, 3) != 0.0f;
    char line2[128];
    // Header line two holds the initials in columns 1-2 and the program name in 3-10, each cut or
    // padded, then ten blanks, then "2D" or "3D" in columns 21-22.
    std::snprintf(line2, sizeof line2, "%-2.2s%-8.8s%10s%s", ini.c_str(), OneLine(ProgName).c_str(), "",
                  threeD ? "3D" : "2D");
    std::string l2 = line2;
    if (RegNo > 0 && RegNo <= 999999) {
        char reg[16];
        std::snprintf(reg, sizeof reg, "%6d", RegNo);
        // l2 is 22 characters long here, so 24 blanks put the six-digit number in columns 47-52.
        // Numbers outside 1 .. 999999 are left out.
        l2 += std::string(46 - l2.size(), ' ') + reg;
    }
    // Control characters in the name and the comment become blanks, so that each stays on its own
    // header line.
    Dst.PutLine(OneLine(T.GetStrucName()));
    Dst.PutLine(l2);
    Dst.PutLine(OneLine(Comment));
    WriteMDLCTab(T, Dst);
}

// Each of the four writers wraps its target in a line sink and hands it to the same shared writer.
void TCTab::WriteToMDLCTabFile(TextFile& F) const {
    TFileLineSink dst(F);
    TCTabIO::WriteMDLCTab(*this, dst);
}

void TCTab::WriteToMDLCTabStream(TStream* Stream) const {
    TStreamLineSink dst(Stream);
    TCTabIO::WriteMDLCTab(*this, dst);
}

void TCTab::WriteToMDLMolFile(TextFile& F, TShortString<2>& Initials, const std::string& ProgName, int RegNo,
                              const std::string& Comment) const {
    TFileLineSink dst(F);
    TCTabIO::WriteMDLMol(*this, dst, Initials, ProgName, RegNo, Comment);
}

void TCTab::WriteToMDLMolStream(TStream* Stream, TShortString<2>& Initials, const std::string& ProgName,
                                int RegNo, const std::string& Comment) const {
    TStreamLineSink dst(Stream);
    TCTabIO::WriteMDLMol(*this, dst, Initials, ProgName, RegNo, Comment);
}

// ---- SD file ---------------------------------------------------------------------------------------

bool TCTab::ReadFromMDLSDFile(TextFile& F, TPropRec& Props) {
    TCTabIO::BeginRead(*this);
    TFileLineSource src(F);
    bool ended = false; // the record's "$$$$" line has been read
    // next yields only lines of this record. It returns false at the end of input and at a "$$$$"
    // line, with blanks around it allowed. It keeps returning false after that, so no read passes
    // into the next record.
    auto next = [&](std::string& s) {
        if (ended || !src.NextLine(s)) return false;
        ended = TrimmedView(s) == "$$$$";
        return !ended;
    };
    bool result = false, accepted = false;
    std::string name, line;
    // Reads the name, two dropped header lines and the counts line; the record must reach at least
    // the counts line.
    if (!(next(name) && next(line) && next(line) && next(line))) {
        // When a "$$$$" line cut the record short, that line is the one reported. Otherwise the
        // missing line after the last one read is reported.
        TCTabIO::Problem(*this, src.LinesRead() + (ended ? 0 : 1), "record ends before its counts line");
    } else {
        const int a = FieldInt(Columns(line, 1, 3));
        const int b = FieldInt(Columns(line, 4, 3));
        const std::string refused = CountsProblem(a, b);
        if (!refused.empty()) TCTabIO::Problem(*this, src.LinesRead(), refused);
        // A refused counts line does not end reading: the data items below are still collected,
        // and result stays false.
        if (a > 0 && a < 64) {
            accepted = true;
            result = b >= 0;
            TCTabIO::Start(*this, a);
            FStrucName = name;
            std::vector<double> x(a, 0.0), y(a, 0.0), z(a, 0.0);
            int atoms = 0;
            // Atom lines are read as blank-separated fields rather than fixed columns.
            for (int i = 1; i <= a && next(line); ++i) {
                ++atoms;
                size_t pos = 0;
                x[i - 1] = FieldReal(NextToken(line, pos));
                y[i - 1] = FieldReal(NextToken(line, pos));
                z[i - 1] = FieldReal(NextToken(line, pos));
                // The symbol is the three characters right after the z field, starting at the
                // blank that ends it. For "0.0 0.0 0.0 Cl  0  3" this gives " Cl", trimmed to
                // "Cl". pos then lands on the blank after it, and the next fields give mass
                // difference 0 and charge code 3.
                const std::string sym = pos < line.size() ? line.substr(pos, 3) : std::string();
                pos += 3;
                const int md = FieldInt(NextToken(line, pos));
                const int cc = FieldInt(NextToken(line, pos));
                // FAtoms is indexed from 1, matching i.
                CTElem& e = FAtoms[i];
                e.AtNum = static_cast<uint8_t>(AtomicNumber(TrimBlanks(sym)));
                TCTabIO::SetMDLIsotopeCharge(e, md, cc);
            }
            if (atoms < a) EndedEarly(*this, src.LinesRead() + (ended ? 0 : 1), atoms, a, "atoms");
            int bonds = 0;
            for (int j = 1; j <= b && next(line); ++j) {
                ++bonds;
                size_t pos = 0;
                const int p = FieldInt(NextToken(line, pos));
                const int q = FieldInt(NextToken(line, pos));
                const int t = FieldInt(NextToken(line, pos));
                if (!EnterFileBond(*this, a, p, q, t, src.LinesRead())) result = false;
            }
            // As in ReadMDLCTab, a short bond block is reported only when the atom block was
            // complete.
            if (atoms == a && bonds < b)
                EndedEarly(*this, src.LinesRead() + (ended ? 0 : 1), bonds, b, "bonds");
            // Connections are made symmetric and coordinates converted only when the record goes
            // on after the bond block. Neither happens when the bond block is followed by the
            // "$$$$" line or by the end of input.
            if (!ended && !src.AtEnd()) {
                MakeSymmetricConnections();
                TCTabIO::ConvertCoords(*this, x, y, z);
            }
        }
    }
    // Every slot's name is cleared first. Found values then fill the empty slots in order, and
    // values beyond the last slot are dropped.
    for (TPropEntry& p : Props) p.Name = "";
    // The flag is fresh for each record, so this record's first charge line zeroes the atom-block
    // charges.
    bool chargesReset = false;
    while (next(line)) {
        // Charge and isotope lines are applied only when atoms were set up. After a refused counts
        // line they are ignored.
        if (accepted && (line.rfind("M  CHG", 0) == 0 || line.rfind("M  ISO", 0) == 0)) {
            TCTabIO::ApplyChargeOrIsotopeLine(*this, line, src.LinesRead(), chargesReset);
            continue;
        }
        const std::string_view head = TrimmedView(line);
        if (head == "> <CAS_RN>" || head == "> <CASREGNR>") {
            // The line after a CAS header is passed exactly as read, blanks included. If that line
            // is "$$$$", next returns false and nothing is set.
            if (next(line)) SetCASNr(line);
            continue;
        }
        // A data header "> <code>" of one of the property codes.
        if (head.size() < 5 || head.substr(0, 3) != "> <" || head.back() != '>') continue;
        // Takes the text between "> <" and the closing ">", so "> <MELTP>" gives "MELTP".
        const std::string_view named = head.substr(3, head.size() - 4);
        for (const char* code : PropCodes) {
            if (named != code) continue;
            if (next(line)) {
                size_t pos = 0;
                // Only the first field of the value line is read; any text after it is ignored.
                const double v = FieldReal(NextToken(line, pos));
                for (TPropEntry& p : Props)
                    if (p.Name.Length() == 0) {
                        p.Name = code;
                        p.Value = v;
                        break;
                    }
            }
            // A header matches at most one code, so the search stops here whether or not a value
            // was stored.
            break;
        }
    }
    // Called for every record, whatever was read.
    Changed();
    return result;
}

std::string TCTab::LastReadErrorText() const {
    if (FReadError.Reason.empty()) return {};
    return "line " + std::to_string(FReadError.Line) + ": " + FReadError.Reason;
}

} // namespace qyx
