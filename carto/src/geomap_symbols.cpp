// TSymbolRepository: the list of predefined landmark appearances and its document (root "lmsymbols").
#include <qyx/QYX_math1.h>
#include <qyx/QYX_streams.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/TextFile.h>

#include "geomap_internal.h"

namespace qyx {

using namespace geomap;

namespace {

const std::string RootTag = "lmsymbols";
// This is the capacity step by which the entry list grows while reading.
constexpr size_t RoomStep = 1000;

std::string SymbolLine(const TSymbol& S) {
    // Element values above lmUserDef are written as lmCross.
    const int e = S.Element <= lmUserDef ? S.Element : lmCross;
    // Each symbol becomes one self-closing line: the name is XML-escaped and the colours are
    // written as 8 hex digits.
    return "<symbol element=\"" + LMTypeNames[e] + "\" name=\"" + XMLEscape(S.Name.Str()) + "\" category=\"" +
           IntToStr(S.Category) + "\" colorfg=\"" + Hex(S.ColorFg, 8) + "\" colorbg=\"" + Hex(S.ColorBg, 8) +
           "\" size=\"" + IntToStr(S.Size) + "\" transp=\"" + (S.Transp ? "TRUE" : "FALSE") + "\" dir=\"" +
           IntToStr(S.Dir) + "\" leng=\"" + IntToStr(S.Leng) + "\" />";
}

TSymbol SymbolFromAttributes(const std::string& A) {
    // Any field not read below keeps the default record's value.
    TSymbol S = DefaultSymbolRecord();
    S.Category = ReadInt(ScanForXMLAttrib(A, "category"));
    S.Name = XMLUnescape(ScanForXMLAttrib(A, "name")); // the short string keeps the first 40 characters
    S.ColorFg = ReadHex(ScanForXMLAttrib(A, "colorfg"));
    S.ColorBg = ReadHex(ScanForXMLAttrib(A, "colorbg"));
    S.Size = ReadInt(ScanForXMLAttrib(A, "size"));
    // Any letter case matches, so the "TRUE" that SymbolLine writes reads back as true.
    S.Transp = LowerCase(ScanForXMLAttrib(A, "transp")).find("true") != std::string::npos;
    S.Dir = ReadInt(ScanForXMLAttrib(A, "dir"));
    S.Leng = ReadInt(ScanForXMLAttrib(A, "leng"));
    S.Element = ReadElement(ScanForXMLAttrib(A, "element"));
    return S;
}

} // namespace

TSymbolRepository::TSymbolRepository(TComponent* AOwner) : TComponent(AOwner) {
    FEntries.reserve(RoomStep);
    FBackup.reserve(RoomStep);
}

TSymbolRepository::~TSymbolRepository() = default;

void TSymbolRepository::SetNEntries(int Value) {
    // Negative counts are ignored; a smaller count drops entries from the end.
    if (Value < 0) return;
    FEntries.resize(static_cast<size_t>(Value)); // new entries are all-zero records
}

TSymbol TSymbolRepository::GetValues(int Index) const {
    // Indices run from 1 to the count. Outside that range, reads give the default record and
    // SetValues does nothing.
    if (Index < 1 || Index > GetNumEntries()) return DefaultSymbolRecord();
    return FEntries[static_cast<size_t>(Index - 1)];
}

void TSymbolRepository::SetValues(int Index, const TSymbol& Value) {
    if (Index < 1 || Index > GetNumEntries()) return;
    FEntries[static_cast<size_t>(Index - 1)] = Value;
}

void TSymbolRepository::Clear() {
    // The count stays the same; each entry is reset.
    for (TSymbol& S : FEntries) S = DefaultSymbolRecord();
}

void TSymbolRepository::Backup() {
    // The snapshot holds the whole list, so Restore also brings back the count at the time of
    // Backup.
    FBackup = FEntries;
}

void TSymbolRepository::Restore() {
    FEntries = FBackup;
}

void TSymbolRepository::Assign(const TPersistent* Source) {
    if (const auto* R = dynamic_cast<const TSymbolRepository*>(Source)) {
        // Self-assignment is skipped; both the entries and the backup are copied.
        if (R == this) return;
        FEntries = R->FEntries;
        FBackup = R->FBackup;
        return;
    }
    TComponent::Assign(Source);
}

void TSymbolRepository::AssignTo(TPersistent* Dest) const {
    if (auto* R = dynamic_cast<TSymbolRepository*>(Dest)) {
        R->Assign(this);
        return;
    }
    TComponent::AssignTo(Dest);
}

void TSymbolRepository::StoreOnFile(const std::string& FileName, const std::string& DataID) const {
    SaveXMLFile(FileName, [&](TextFile& F) {
        WriteXMLEnvelopeHead(F, true, RootTag, "TGeoMap Landmark Repository", DataID);
        for (const TSymbol& S : FEntries) Writeln(F, SymbolLine(S));
        WriteXMLEnvelopeTail(F, RootTag);
    });
}

bool TSymbolRepository::ReadFromOpenXMLFile(TextFile& F, const std::string& DataID) {
    TTagSource Src = TextFileSource(F);
    std::string line;
    // When the root is not found, the current entries are kept; otherwise they are replaced by
    // what is read.
    if (!Src.FindRoot(RootTag, DataID, line)) return false;
    FEntries.clear();
    FEntries.reserve(RoomStep);
    std::string attr, content;
    for (;;) {
        const int tag = Src.NextTag(attr, content);
        // Reading stops at the closing tag, at an invalid tag or at any negative result; tags
        // other than symbols are skipped.
        if (tag == tgSymbolsEnd || tag == tgInvalid || tag < 0) break;
        if (tag != tgSymbol) continue;
        // Capacity grows in steps of RoomStep rather than by the vector's own growth rule.
        if (FEntries.size() == FEntries.capacity()) FEntries.reserve(FEntries.size() + RoomStep);
        FEntries.push_back(SymbolFromAttributes(attr));
    }
    return true;
}

bool TSymbolRepository::LoadFromFile(const std::string& FileName, const std::string& DataID) {
    return LoadXMLFile(FileName, [&](TextFile& F) { return ReadFromOpenXMLFile(F, DataID); });
}

} // namespace qyx
