// The printer object: document and page state, page bitmaps, driver hand-off.
#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/Printer.h>
#include <qyx/platform/ScopeGuard.h>

namespace qyx {

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

// Gives a view only while a job runs and a page bitmap exists. The view is the whole page from
// origin 0,0, clipped to its own size.
bool TPrinter::TPageTarget::GetCanvasView(TCanvasView& View) {
    if (!FPrinter.FPrinting || !FPrinter.FPage) return false;
    View.Surface = FPrinter.FPage->GetSurface();
    View.Origin = {0, 0};
    View.Clip = {0, 0, View.Surface.Width, View.Surface.Height};
    return true;
}

// Outside a job the size follows the orientation, with landscape swapping width and height. During
// a job it is the size fixed by BeginDoc.
int TPrinter::GetPageWidth() const {
    if (FPrinting) return FJobWidth;
    return FOrientation == poLandscape ? FHeight : FWidth;
}

int TPrinter::GetPageHeight() const {
    if (FPrinting) return FJobHeight;
    return FOrientation == poLandscape ? FWidth : FHeight;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
    if (FPrinting) throw EPrinter("Printing in progress");
    FOrientation = Value;
}

void TPrinter::SetPageSize(int Width, int Height, int PixelsPerInch) {
    if (FPrinting) throw EPrinter("Printing in progress");
    // Sizes and resolution are kept at least 1, so a zero or negative argument still yields a
    // usable page.
    FWidth = std::max(Width, 1);
    FHeight = std::max(Height, 1);
    FPixelsPerInch = std::max(PixelsPerInch, 1);
}

void TPrinter::SetDriver(std::unique_ptr<TPrinterDriver> Driver) {
    if (FPrinting) throw EPrinter("Printing in progress");
    FDriver = std::move(Driver);
}

void TPrinter::CheckPrinting() const {
    if (!FPrinting) throw EPrinter("Printer is not currently printing");
}

// Each page is a new 32-bit bitmap of the job size, and the canvas pen returns to the origin.
void TPrinter::StartPage() {
    FPage = std::make_unique<TBitmap>(FJobWidth, FJobHeight, pf32bit);
    FCanvas.MoveTo(0, 0);
    // A fresh page is blank: its recording shares one blank picture instead of copying each page.
    if (FRecorder) FRecorder->AddLayer(FPage->GetSurface(), FBlank);
}

// With a driver, the finished bitmap goes to the driver and is freed on return, so no pages are
// kept. Without one, this page's recording is taken and the layer of its surface is looked up.
void TPrinter::FinishPage() {
    std::unique_ptr<TBitmap> page = std::move(FPage);
    if (FDriver) {
        FDriver->EndPage(*page);
        return;
    }
    if (FRecorder) {
        auto rec = std::make_shared<TCanvasRecording>(FRecorder->TakeRecording());
        const int layer = rec->FindLayer(page->GetSurface());
        FJobRecordings.push_back({std::move(rec), layer});
    } else {
        // An empty entry keeps FJobRecordings index-aligned with FJobPages when there is no
        // recorder.
        FJobRecordings.push_back({});
    }
    FJobPages.push_back(std::move(page));
}

void TPrinter::BeginDoc() {
    if (FPrinting) throw EPrinter("Printing in progress");
    if (!FInstalled) throw EPrinter("There is no default printer currently selected");
    // The driver receives the orientation-adjusted size before the job fields are clamped and set.
    int w = GetPageWidth(), h = GetPageHeight(), dpi = FPixelsPerInch;
    if (FDriver) FDriver->BeginDoc(FTitle, w, h, dpi);
    FJobWidth = std::max(w, 1);
    FJobHeight = std::max(h, 1);
    FPixelsPerInch = std::max(dpi, 1);
    FJobPages.clear();
    FJobRecordings.clear();
    FAborted = false;
    FPageNumber = 1;
    FPrinting = true;
    const TScopeFail notPrinting([this] {
        FPrinting = false;
        FRecorder.reset();
    });
    // Only driver-less jobs record drawing. FBlank is the one shared blank page that StartPage
    // registers for each new layer.
    if (!FDriver) {
        // The virtual printer keeps each page's drawing as well, for vector output.
        FBlank = std::make_shared<const TBitmap>(FJobWidth, FJobHeight, pf32bit);
        FRecorder = std::make_unique<TCanvasRecorder>();
    }
    StartPage();
}

void TPrinter::NewPage() {
    CheckPrinting();
    FinishPage();
    ++FPageNumber;
    StartPage();
}

// FinishPage runs while FRecorder still exists. Only driver-less jobs replace FPages and
// FRecordings, discarding the previous job's pages.
void TPrinter::EndDoc() {
    CheckPrinting();
    FinishPage();
    FPrinting = false;
    FRecorder.reset();
    FBlank.reset();
    if (FDriver) {
        FDriver->EndDoc();
    } else {
        FPages = std::move(FJobPages);
        FRecordings = std::move(FJobRecordings);
    }
    FJobPages.clear();
    FJobRecordings.clear();
}

// Drops the current page, every collected page and the recorder, then tells the driver.
void TPrinter::Abort() {
    CheckPrinting();
    FPrinting = false;
    FAborted = true;
    FPage.reset();
    FJobPages.clear();
    FJobRecordings.clear();
    FRecorder.reset();
    FBlank.reset();
    if (FDriver) FDriver->Abort();
}

const TBitmap* TPrinter::GetPage(int Index) const {
    if (Index < 0 || Index >= GetPageCount()) return nullptr;
    return FPages[static_cast<size_t>(Index)].get();
}

const TCanvasRecording* TPrinter::GetPageRecording(int Index, int& Layer) const {
    Layer = -1;
    // Layer stays -1 when the index has no recording.
    if (Index < 0 || Index >= GetPageCount() || static_cast<size_t>(Index) >= FRecordings.size()) return nullptr;
    const TPageRecording& r = FRecordings[static_cast<size_t>(Index)];
    Layer = r.Layer;
    return r.Recording.get();
}

void TPrinter::ClearPages() {
    FPages.clear();
    FRecordings.clear();
}

void TPrinter::SavePageToFile(int Index, const std::string& FileName) const {
    const TBitmap* page = GetPage(Index);
    if (page == nullptr) throw EPrinter("Page index out of range");
    page->SaveToFile(FileName);
}

// One printer per process, created on the first call.
TPrinter* Printer() {
    static TPrinter printer;
    return &printer;
}

} // namespace qyx
