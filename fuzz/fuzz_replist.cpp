// TRLData's report-list readers on arbitrary text: LoadFromXMLFile on a file holding the input and
// ReadFromXMLStream on the same bytes. A failed read leaves the table as it was; a table that was read
// passes the validity test, is written and read back the same, copies exactly, sorts, exports to the
// clipboard text and gives every column's default values. The input also goes through the column
// format parser. Inputs with numbers of more than three digits are skipped, so that a document cannot
// ask for a table of millions of cells (the size limits themselves are covered by the unit tests).
#include <qyx/QYX_replist.h>
#include <qyx/platform/Streams.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>

using namespace qyx;

namespace {

std::string Snapshot(const TRLData& D) {
    std::string s = std::to_string(D.GetNrOfColumns()) + "x" + std::to_string(D.GetNrOfRows()) + "|" +
                    D.GetCommonHeader() + "|" + D.Comment + "|" + D.DataID + "|";
    for (int c = 1; c <= D.GetNrOfColumns(); ++c)
        s += D.GetColName(c) + "/" + D.GetColumnFormat(c) + "/" + (D.GetCheckedCol(c) ? "cb" : "-") + "|";
    const TStringArray* a = D.GetStringArray();
    for (int r = 1; r <= D.GetNrOfRows(); ++r)
        for (int c = 0; c <= D.GetNrOfColumns(); ++c) s += a->GetString(c, r) + "|";
    return s;
}

bool HasLongNumber(const std::string& S) {
    int run = 0;
    for (const char c : S) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run > 3) return true;
    }
    return false;
}

void Exercise(TRLData& D) {
    TMemoryStream m;
    D.WriteToXMLStream(&m, true, D.DataID);
    m.SetPosition(0);
    if (!CheckIfValidReplist(&m, D.DataID)) __builtin_trap();
    m.SetPosition(0);
    TRLData again(nullptr);
    if (!again.ReadFromXMLStream(&m, D.DataID) || Snapshot(again) != Snapshot(D)) __builtin_trap();

    TRLData copy(nullptr);
    copy.Assign(&D);
    if (Snapshot(copy) != Snapshot(D)) __builtin_trap();
    copy.Sort(1, false);
    copy.UnSort();
    if (Snapshot(copy) != Snapshot(D)) __builtin_trap();

    (void)D.ClipboardText(1, 1, D.GetNrOfColumns(), D.GetNrOfRows(), true, true, "");
    (void)D.ClipboardText(1, 1, D.GetNrOfColumns(), D.GetNrOfRows(), true, false, ";");
    for (int c = 1; c <= D.GetNrOfColumns(); ++c) {
        (void)D.GetCellDefaultValue(c, 1);
        (void)D.GetCellDefaultValue(c, -7);
        (void)D.CountCheckedElemsInCol(c);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    // The first byte picks the identifier searched for.
    static const char* const ids[] = {"", "a", "T1", "x y"};
    const std::string id = ids[Data[0] % 4];
    const std::string text(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    if (HasLongNumber(text)) return 0;

    const TColFormat f = ParseColumnFormat(text.substr(0, 80));
    (void)ColumnFormatDefault(f, 12345);
    (void)ColumnFormatItems(f.Rest);

    static const std::string path = "/tmp/qyx_fuzz_replist_" + std::to_string(getpid()) + ".xml";
    {
        TMemoryStream m;
        m.WriteBuffer(text.data(), static_cast<int>(text.size()));
        m.SaveToFile(path);
    }
    TRLData fromFile(nullptr), fromStream(nullptr);
    for (TRLData* d : {&fromFile, &fromStream}) {
        d->SetNrRows(1);
        d->SetElem(1, 1, "before");
    }
    const std::string before = Snapshot(fromFile);
    TStringStream s(text);
    const bool ok[2] = {fromFile.LoadFromXMLFile(path, id), fromStream.ReadFromXMLStream(&s, id)};
    TRLData* tables[2] = {&fromFile, &fromStream};
    for (int i = 0; i < 2; ++i) {
        if (!ok[i]) {
            if (Snapshot(*tables[i]) != before) __builtin_trap();
            continue;
        }
        Exercise(*tables[i]);
    }
    TStringStream again(text);
    if (ok[1] && !CheckIfValidReplist(&again, id)) __builtin_trap();
    return 0;
}
