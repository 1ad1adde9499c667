// QYX_replist: TRLData — construction, sizes, column metadata, cells and check states, sorting,
// filling, clearing and copying.
#include <qyx/QYX_replist.h>

#include <qyx/platform/CodePage.h>
#include <qyx/platform/Convert.h>

#include <algorithm>
#include <new>

namespace qyx {

const TXmlNameTable<xmlInvalid> RepListXmlTagNames = {
    "numcols",      "numrows", "colname", "checkedcolumn", "commonheader",
    "columnformat", "cell",    "comment", "/replist",      "invalidtag"};

namespace {

// Column 3, for example, gets "C-3".
std::string DefaultColName(int Col) {
    return "C-" + IntToStr(Col);
}

// The handler TRLData attaches to its string array, recognisable so that a sort without an
// application handler can take the array's fast path.
struct TSortHook {
    // The array that holds this hook is owned by Owner, so the pointer stays valid as long as the
    // hook stays on that array.
    TRLData* Owner;
    void operator()(TObject* Sender, const std::string& InString, std::string& OutString) const {
        Owner->BeforeSortExchange(Sender, InString, OutString);
    }
};

// Detaches an event of the string array for the lifetime of the guard.
template <class Event> class TDetached {
public:
    // The constructor moves the handler into FSaved and clears the original, so nothing fires
    // while the guard lives. The destructor moves the handler back, also when an exception leaves
    // the scope.
    explicit TDetached(Event& E) : FEvent(E), FSaved(std::move(E)) { FEvent = nullptr; }
    ~TDetached() { FEvent = std::move(FSaved); }
    TDetached(const TDetached&) = delete;
    TDetached& operator=(const TDetached&) = delete;

private:
    Event& FEvent;
    Event FSaved;
};

} // namespace

// ---- Construction ---------------------------------------------------------------------------------

TRLData::TRLData(TComponent* AOwner) : TComponent(AOwner) {
    try {
        FData = std::make_unique<TStringArray>(nullptr);
        FData->SetAllocRowsBy(10);
        // The array is sized to at least one row even when FNrRows is 0. A false result from
        // Resize is turned into std::bad_alloc, so the one catch below handles both kinds of
        // allocation failure.
        if (!FData->Resize(FNrCols, std::max(FNrRows, 1))) throw std::bad_alloc();
        FData->Clear();
        // The per-column vectors are indexed by column number minus one, so column 1 sits at index
        // 0.
        FColNames.assign(static_cast<size_t>(FNrCols), TNameStrType(DefaultColName(1)));
        FColFormats.assign(static_cast<size_t>(FNrCols), TColFmtString());
        FCheckedCols.assign(static_cast<size_t>(FNrCols), false);
    } catch (const std::bad_alloc&) {
        RaiseComponentError<EQYXRLDataError>(this, "failed to initialize (out of memory)");
    } catch (const EQYXDStructError&) {
        RaiseComponentError<EQYXRLDataError>(this, "failed to initialize (out of memory)");
    }
    // The hook is attached only after every allocation has succeeded. Sort recognises it by its
    // type, through target<TSortHook>().
    FData->OnBeforeSortExchange = TSortHook{this};
}

TRLData::~TRLData() = default;

void TRLData::RaiseHeapError() const {
    RaiseComponentError<EQYXRLDataError>(this, "not enough memory on heap");
}

void TRLData::PercentDone(int Percent) {
    if (OnPercentDone) OnPercentDone(this, Percent);
}

// ---- Sizes ----------------------------------------------------------------------------------------

void TRLData::SetNrRows(int Value) {
    // Negative counts clamp to 0. The array itself always keeps at least one row.
    const int n = std::max(Value, 0);
    if (!FData->Resize(FNrCols, std::max(n, 1))) RaiseHeapError();
    FNrRows = n;
    if (n == 0) {
        // The array keeps one row; it must not hold texts of a row that no longer exists.
        {
            // OnChange is detached while the cells are cleared, so listeners get the single
            // Changed call below instead of one call per cell. The loop starts at column 0, which
            // the array has in addition to columns 1..FNrCols.
            TDetached<TNotifyEvent> quiet(FData->OnChange);
            for (int c = 0; c <= FNrCols; ++c) FData->SetString(c, 1, std::string());
            FData->SetRowAttrib(1, 0);
        }
        FData->Changed();
    }
}

void TRLData::SetNrCols(int Value) {
    const int n = std::max(Value, 1);
    // Column 0 is counted as well. For example, 9 columns and 20 rows give 10 × 20 = 200 cells,
    // checked against MaxCells before anything is allocated.
    if (static_cast<int64_t>(n + int64_t(1)) * std::max(FNrRows, 1) > TStringArray::MaxCells)
        RaiseHeapError();
    // The per-column arrays are prepared first, so that a failure leaves everything as it was.
    std::vector<TNameStrType> names;
    std::vector<TColFmtString> formats;
    std::vector<bool> checked;
    // The copies are made on the side. An allocation failure here leaves the member vectors
    // untouched.
    try {
        names = FColNames;
        formats = FColFormats;
        checked = FCheckedCols;
        names.resize(static_cast<size_t>(n));
        formats.resize(static_cast<size_t>(n));
        checked.resize(static_cast<size_t>(n), false);
    } catch (const std::bad_alloc&) {
        RaiseHeapError();
    }
    // Only added columns get default names. Growing from 3 to 5 columns names columns 4 and 5
    // "C-4" and "C-5". When shrinking, the loop does not run and resize cuts the extra entries.
    for (int c = FNrCols + 1; c <= n; ++c) names[static_cast<size_t>(c - 1)] = DefaultColName(c);
    // The array is resized before anything is committed. The swaps that follow cannot throw, so a
    // failed Resize leaves the old state whole.
    if (!FData->Resize(n, std::max(FNrRows, 1))) RaiseHeapError();
    FNrCols = n;
    FColNames.swap(names);
    FColFormats.swap(formats);
    FCheckedCols.swap(checked);
}

void TRLData::SetCommonHeader(const std::string& Value) {
    if (Value != FCommonHeader) FCommonHeader = Value;
}

// ---- Column metadata ------------------------------------------------------------------------------

int TRLData::ColumnIndex(const std::string& Name, bool Partial) const {
    // Names are compared after AnsiLowerCase on both sides. The search runs from the last column
    // down, so among duplicate names the highest column wins. With Partial set, a substring is
    // enough: "wid" finds "Width". An empty Name with Partial set matches the last column. The
    // result is -1 when nothing matches.
    const std::string wanted = AnsiLowerCase(Name);
    for (int c = FNrCols; c >= 1; --c) {
        const std::string name = AnsiLowerCase(FColNames[static_cast<size_t>(c - 1)].View());
        if (Partial ? name.find(wanted) != std::string::npos : name == wanted) return c;
    }
    return -1;
}

std::string TRLData::GetColName(int Col) const {
    // A column out of range yields an empty text instead of an error.
    return InCols(Col) ? FColNames[static_cast<size_t>(Col - 1)].Str() : std::string();
}

void TRLData::SetColName(int Col, const std::string& Name) {
    if (InCols(Col)) FColNames[static_cast<size_t>(Col - 1)] = Name;
}

std::string TRLData::GetColumnFormat(int Col) const {
    return InCols(Col) ? FColFormats[static_cast<size_t>(Col - 1)].Str() : std::string();
}

void TRLData::SetColumnFormat(int Col, const std::string& Format) {
    if (InCols(Col)) FColFormats[static_cast<size_t>(Col - 1)] = Format;
}

// The stored text is parsed again on every call.
TColFormat TRLData::GetParsedColumnFormat(int Col) const {
    return ParseColumnFormat(GetColumnFormat(Col));
}

bool TRLData::GetCheckedCol(int Col) const {
    return InCols(Col) && FCheckedCols[static_cast<size_t>(Col - 1)];
}

void TRLData::SetCheckedCol(int Col, bool Flag) {
    // Returning when nothing changes matters. Setting the flag twice would otherwise add or remove
    // a state character twice. A checked column stores one state character in front of every
    // non-empty cell. Turning the flag on prepends a blank (unchecked), and turning it off drops
    // the first character: "abc" becomes " abc", then "abc" again. Empty cells stay empty.
    if (!InCols(Col) || FCheckedCols[static_cast<size_t>(Col - 1)] == Flag) return;
    TDetached<TNotifyEvent> quiet(FData->OnChange);
    FCheckedCols[static_cast<size_t>(Col - 1)] = Flag;
    for (int r = 1; r <= FNrRows; ++r) {
        const std::string s = FData->GetString(Col, r);
        if (!s.empty()) FData->SetString(Col, r, Flag ? " " + s : s.substr(1));
    }
}

// ---- Cells ----------------------------------------------------------------------------------------

std::string TRLData::GetElem(int Col, int Row) const {
    if (!InCols(Col) || !InRows(Row)) return {};
    std::string s = FData->GetString(Col, Row);
    // The state character is hidden from callers: a stored "Xabc" reads as "abc".
    if (FCheckedCols[static_cast<size_t>(Col - 1)] && !s.empty()) s.erase(0, 1);
    return s;
}

void TRLData::SetElem(int Col, int Row, const std::string& Text) {
    if (!InCols(Col) || !InRows(Row)) return;
    if (!FCheckedCols[static_cast<size_t>(Col - 1)]) {
        FData->SetString(Col, Row, Text);
        return;
    }
    const std::string s = FData->GetString(Col, Row);
    // The existing state character is kept. An empty cell gets a blank, so SetElem with "7" stores
    // " 7".
    FData->SetString(Col, Row, (s.empty() ? ' ' : s[0]) + Text);
}

bool TRLData::GetElemChecked(int Col, int Row) const {
    if (!GetCheckedCol(Col) || !InRows(Row)) return false;
    const std::string s = FData->GetString(Col, Row);
    // A cell counts as checked when its first character is not a blank. SetElemChecked writes 'X'
    // for checked.
    return !s.empty() && s[0] != ' ';
}

void TRLData::SetElemChecked(int Col, int Row, bool Flag) {
    if (!GetCheckedCol(Col) || !InRows(Row)) return;
    std::string s = FData->GetString(Col, Row);
    const char state = Flag ? 'X' : ' ';
    // An empty cell becomes just the state character, which GetElem then reads as an empty text.
    if (s.empty())
        s.assign(1, state);
    else
        s[0] = state;
    FData->SetString(Col, Row, s);
}

int TRLData::CountCheckedElemsInCol(int Col) const {
    if (!GetCheckedCol(Col)) return 0;
    int n = 0;
    // Each row goes through GetElemChecked, which checks the range again.
    for (int r = 1; r <= FNrRows; ++r) n += GetElemChecked(Col, r) ? 1 : 0;
    return n;
}

int TRLData::CountCheckedElemsInRow(int Row) const {
    int n = 0;
    // Columns that are not checkable add nothing, because GetElemChecked returns false for them.
    for (int c = 1; c <= FNrCols; ++c) n += GetElemChecked(c, Row) ? 1 : 0;
    return n;
}

double TRLData::GetAsNumber(int Col, int Row) const {
    // A cell out of range reads as 0.0.
    return InCols(Col) && InRows(Row) ? FData->GetAsNumber(Col, Row) : 0.0;
}

std::string TRLData::GetCellDefaultValue(int Col, int Row) const {
    // The default comes from the parsed column format. Row is passed on, so the default may depend
    // on the row.
    return InCols(Col) ? ColumnFormatDefault(GetParsedColumnFormat(Col), Row) : std::string();
}

// ---- Sorting, filling, clearing -------------------------------------------------------------------

void TRLData::Sort(int Col, bool Ascending) {
    if (!InCols(Col)) return;
    // The sort column and direction are recorded before the array is sorted.
    SortColumn = Col;
    SortOrder = Ascending;
    // Without an application handler the own hook would only slow the sort down.
    if (!OnBeforeSortExchange && FData->OnBeforeSortExchange.target<TSortHook>()) {
        TDetached<TBeforeSortExchgEvent> fast(FData->OnBeforeSortExchange);
        FData->Sort(Col, Ascending);
    } else {
        FData->Sort(Col, Ascending);
    }
}

void TRLData::UnSort() {
    // -1 marks "no sort column", the same value ColumnIndex uses for "not found".
    SortColumn = -1;
    FData->UnSort();
}

void TRLData::Fill(const std::string& Text) {
    {
        // SetElem goes through each cell, so state characters in checked columns are kept. One
        // Changed call follows once the loop is done.
        TDetached<TNotifyEvent> quiet(FData->OnChange);
        for (int c = 1; c <= FNrCols; ++c)
            for (int r = 1; r <= FNrRows; ++r) SetElem(c, r, Text);
    }
    FData->Changed();
}

void TRLData::Clear() {
    // Only contents and column metadata are reset. FNrCols and FNrRows keep their values.
    FData->Clear();
    for (int c = 1; c <= FNrCols; ++c) {
        FColNames[static_cast<size_t>(c - 1)] = DefaultColName(c);
        FColFormats[static_cast<size_t>(c - 1)] = "";
        FCheckedCols[static_cast<size_t>(c - 1)] = false;
    }
}

// ---- Events ---------------------------------------------------------------------------------------

void TRLData::BeforeSortExchange(TObject*, const std::string& InString, std::string& OutString) {
    // The array is replaced by this object as the sender seen by the application handler.
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, InString, OutString);
}

void TRLData::BeforeHTMLExport(std::string& Text, int Col, int Row) {
    if (OnBeforeHTMLExport) OnBeforeHTMLExport(this, Text, Col, Row);
}

// ---- Copying --------------------------------------------------------------------------------------

void TRLData::ReplaceStringArray(std::unique_ptr<TStringArray> NewArray) {
    // Whoever listens to the old array (the owner's view, the own sort hook) keeps listening.
    NewArray->OnChange = std::move(FData->OnChange);
    // The handlers are moved off the old array before the assignment below destroys it.
    NewArray->OnPercentDone = std::move(FData->OnPercentDone);
    NewArray->OnBeforeSortExchange = std::move(FData->OnBeforeSortExchange);
    FData = std::move(NewArray);
}

void TRLData::CopyFrom(const TRLData& Source) {
    const TStringArray& src = *Source.FData;
    // The whole new array is built first. Members are replaced only after every allocation has
    // succeeded, so a failure leaves this object unchanged.
    auto a = std::make_unique<TStringArray>(nullptr);
    a->SetAllocRowsBy(src.GetAllocRowsBy());
    const int rows = src.GetNrOfRows();
    if (!a->Resize(src.GetNrOfColumns(), rows)) RaiseHeapError();
    // Cells and row attributes go to the same physical rows, then the row order is copied.
    for (int r = 1; r <= rows; ++r) {
        // Source row r is written to physical row p = GetSortOrder(r), before the order table is
        // copied. For example, if row 1 is shown from physical row 3, its cells land in row 3, and
        // copying the order then maps 1 to 3 again.
        const int p = src.GetSortOrder(r);
        for (int c = 0; c <= src.GetNrOfColumns(); ++c) a->SetString(c, p, src.GetString(c, r));
        a->SetRowAttrib(p, src.GetRowAttrib(r));
    }
    // Column attributes are copied for columns 1..N only.
    for (int c = 1; c <= src.GetNrOfColumns(); ++c) a->SetColAttrib(c, src.GetColAttrib(c));
    for (int r = 1; r <= rows; ++r) a->SetSortOrder(r, src.GetSortOrder(r));

    std::vector<TNameStrType> names;
    std::vector<TColFmtString> formats;
    std::vector<bool> checked;
    try {
        names = Source.FColNames;
        formats = Source.FColFormats;
        checked = Source.FCheckedCols;
    } catch (const std::bad_alloc&) {
        RaiseHeapError();
    }
    // The scalar members are set only after the vectors have been copied. The application's
    // OnBeforeSortExchange is copied, but the array's hook is not: ReplaceStringArray keeps this
    // object's own handlers.
    FNrCols = Source.FNrCols;
    FNrRows = Source.FNrRows;
    SortColumn = Source.SortColumn;
    SortOrder = Source.SortOrder;
    HeaderClickAscending = Source.HeaderClickAscending;
    Comment = Source.Comment;
    FCommonHeader = Source.FCommonHeader;
    OnBeforeSortExchange = Source.OnBeforeSortExchange;
    DataID = Source.DataID;
    FColNames.swap(names);
    FColFormats.swap(formats);
    FCheckedCols.swap(checked);
    ReplaceStringArray(std::move(a));
    // Listeners get one change notification, after the new array is in place.
    FData->Changed();
}

void TRLData::Assign(const TPersistent* Source) {
    if (const auto* src = dynamic_cast<const TRLData*>(Source)) {
        // Copying onto itself is skipped. Sources of other types go to TComponent.
        if (src != this) CopyFrom(*src);
        return;
    }
    TComponent::Assign(Source);
}

void TRLData::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TRLData*>(Dest)) {
        // Handing data to itself is skipped. Destinations of other types go to TComponent.
        if (dest != this) dest->CopyFrom(*this);
        return;
    }
    TComponent::AssignTo(Dest);
}

} // namespace qyx
