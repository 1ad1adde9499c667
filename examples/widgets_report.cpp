// A report list: the time-zone cities of the system's zone1970.tab with their coordinates.
//
// - Create the view, give it columns (names, alignment, a check-box column) and rows, and fill the
//   cells with SetElem; data rows and columns count from 1.
// - Sort by a column (a click on its header does the same); a selected row stays with its record.
// - The table (GetData) copies a range to the clipboard as text.
//
// The program runs headless, prints the southernmost cities and writes widgets_report.png with
// SaveControlPicture.
#include <qyx/QYX_replist.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/ControlPicture.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

/// An ISO 6709 coordinate part ("+4229" or "-0345303") in degrees with two decimals: Deg digits of
/// degrees, then minutes and optional seconds.
std::string Degrees(const std::string& S, int Deg) {
    if (S.size() < static_cast<size_t>(Deg) + 3) return "";
    const double d = std::stoi(S.substr(1, static_cast<size_t>(Deg)));
    const double m = std::stoi(S.substr(static_cast<size_t>(Deg) + 1, 2));
    const double s =
        S.size() >= static_cast<size_t>(Deg) + 5 ? std::stoi(S.substr(static_cast<size_t>(Deg) + 3, 2)) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%+07.2f", (S[0] == '-' ? -1 : 1) * (d + m / 60 + s / 3600));
    return buf;
}

} // namespace

int main() {
    using namespace qyx;
    TReportListView view(nullptr);
    view.SetBounds(0, 0, 520, 300);
    view.SetNrCols(5);
    view.SetNrRows(0); // a new view has four empty rows
    const char* names[] = {"City", "Zone", "Latitude", "Longitude", "Southern"};
    for (int c = 1; c <= 5; ++c) view.SetColName(c, names[c - 1]);
    view.SetColWidths(1, 140);
    view.SetColWidths(2, 170);
    view.SetColAlignment(3, taRightJustify);
    view.SetColAlignment(4, taRightJustify);
    view.SetCheckedCol(5, true);

    // zone1970.tab: country codes, coordinates (+DDMM+DDDMM or with seconds), zone, comment.
    std::ifstream in("/usr/share/zoneinfo/zone1970.tab");
    std::string line;
    view.SetSuppressPaint(true);
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1), t3 = line.find('\t', t2 + 1);
        if (t2 == std::string::npos) continue;
        const std::string coord = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string zone =
            line.substr(t2 + 1, t3 == std::string::npos ? std::string::npos : t3 - t2 - 1);
        const size_t split = coord.find_first_of("+-", 1);
        const int r = view.AddRow();
        view.SetElem(1, r, zone.substr(zone.rfind('/') + 1));
        view.SetElem(2, r, zone);
        view.SetElem(3, r, Degrees(coord.substr(0, split), 2));
        view.SetElem(4, r, Degrees(coord.substr(split), 3));
        view.SetElemChecked(5, r, coord[0] == '-');
    }
    view.SetSuppressPaint(false);
    std::printf("%d cities, %d in the southern hemisphere\n", view.GetNrRows(),
                view.CountCheckedElemsInCol(5));

    // Sorted by latitude; "+" sorts before "-", so descending puts the far south first.
    view.SetRowSelect(1, true);
    const std::string first = view.GetElem(1, 1);
    view.Sort(3, false);
    std::printf("'%s' is still selected, now in row %d\n", first.c_str(), view.FirstSelectedRow());
    view.GetData()->CopyToClipBoard(1, 1, 3, 5, true, true);
    std::printf("southernmost:\n%s", Clipboard()->GetAsText().c_str());

    const std::string path = (std::filesystem::current_path() / "widgets_report.png").string();
    SaveControlPicture(&view, path);
    std::printf("%s\n", path.c_str());
    return 0;
}
