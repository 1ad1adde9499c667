// The printer object: canvas identity, document states, virtual pages and drivers.
#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/Printer.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace qyx {
namespace {

/// Small pages keep the tests light; the process-wide printer is restored afterwards.
class PrinterTest : public testing::Test {
protected:
    // Width 40 and height 60 at 30 pixels per inch; the installed printer lets BeginDoc succeed.
    void SetUp() override {
        Printer()->SetPageSize(40, 60, 30);
        Printer()->SetPrinterInstalled(true);
    }
    void TearDown() override {
        // Aborting comes first because SetPageSize raises while a document is open; the rest puts
        // back the defaults the shared printer had for later tests.
        if (Printer()->GetPrinting()) Printer()->Abort();
        Printer()->SetDriver(nullptr);
        Printer()->SetPrinterInstalled(true);
        Printer()->SetOrientation(poPortrait);
        Printer()->SetPageSize(2480, 3508, 300);
        Printer()->ClearPages();
    }
};

TEST_F(PrinterTest, CanvasKeepsItsIdentityAndDrawsNothingOutsideADocument) {
    TCanvas* c = Printer()->GetCanvas();
    EXPECT_EQ(c, Printer()->GetCanvas());
    Printer()->SetPrinterInstalled(false);
    c->Rectangle(0, 0, 10, 10); // no error, no effect
    // Outside a document the canvas reads clNone, and drawing on it changes nothing.
    EXPECT_EQ(c->GetPixels(0, 0), clNone);
    EXPECT_EQ(Printer()->GetCanvas(), c);
}

TEST_F(PrinterTest, StateErrors) {
    Printer()->SetPrinterInstalled(false);
    try {
        Printer()->BeginDoc();
        FAIL();
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "There is no default printer currently selected");
    }
    // A failed BeginDoc leaves the printer not printing.
    EXPECT_FALSE(Printer()->GetPrinting());
    Printer()->SetPrinterInstalled(true);
    // Pointers to member functions run the same check for all three calls that need an open
    // document.
    for (auto op : {&TPrinter::NewPage, &TPrinter::EndDoc, &TPrinter::Abort}) {
        try {
            (Printer()->*op)();
            FAIL();
        } catch (const EPrinter& e) {
            EXPECT_EQ(e.Message(), "Printer is not currently printing");
        }
    }
    Printer()->BeginDoc();
    EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
    // While printing, a second BeginDoc and a page size change are both refused.
    EXPECT_THROW(Printer()->SetPageSize(1, 1, 1), EPrinter);
}

TEST_F(PrinterTest, VirtualPagesAreKeptAndCanBeSaved) {
    TPrinter* p = Printer();
    p->SetOrientation(poLandscape);
    // Landscape swaps the 40 x 60 page, so the width reads 60.
    EXPECT_EQ(p->GetPageWidth(), 60);
    p->BeginDoc();
    EXPECT_EQ(p->GetPageNumber(), 1);
    TCanvas* c = p->GetCanvas();
    EXPECT_EQ(c->GetPixels(0, 0), clWhite);
    c->Rectangle(0, 0, 10, 10);
    p->NewPage();
    EXPECT_EQ(p->GetPageNumber(), 2);
    // The same canvas pointer now draws on the second page, which starts white again.
    EXPECT_EQ(c->GetPixels(0, 0), clWhite); // a fresh page
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 60, 40));
    p->EndDoc();
    EXPECT_FALSE(p->GetPrinting());
    ASSERT_EQ(p->GetPageCount(), 2);
    EXPECT_EQ(p->GetPage(0)->GetWidth(), 60);
    EXPECT_EQ(p->GetPage(0)->GetHeight(), 40);
    // The rectangle's outline at the corner pixel is black; const_cast is needed because GetPage
    // returns a const bitmap.
    EXPECT_EQ(const_cast<TBitmap*>(p->GetPage(0))->GetCanvas()->GetPixels(0, 0), clBlack);
    EXPECT_EQ(const_cast<TBitmap*>(p->GetPage(1))->GetCanvas()->GetPixels(5, 5), clRed);
    // An index past the page count gives null rather than raising.
    EXPECT_EQ(p->GetPage(2), nullptr);
    const auto file = std::filesystem::temp_directory_path() / "qyx_printer_page.png";
    p->SavePageToFile(1, file.string());
    TBitmap back;
    back.LoadFromFile(file.string());
    EXPECT_EQ(back.GetCanvas()->GetPixels(5, 5), clRed);
    std::filesystem::remove(file);
    // Saving a page index that does not exist raises EPrinter.
    EXPECT_THROW(p->SavePageToFile(5, file.string()), EPrinter);
}

TEST_F(PrinterTest, VirtualPagesKeepTheirRecordedDrawing) {
    TPrinter* p = Printer();
    p->BeginDoc();
    TCanvas* c = p->GetCanvas();
    c->TextOut(2, 2, "one");
    p->NewPage();
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 20, 20));
    c->Ellipse(5, 5, 30, 40);
    p->EndDoc();
    ASSERT_EQ(p->GetPageCount(), 2);
    const TCanvasRecording* first = nullptr;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The layer is an out-parameter, set to the page's layer in the recording.
        int layer = -1;
        const TCanvasRecording* r = p->GetPageRecording(i, layer);
        ASSERT_NE(r, nullptr);
        ASSERT_GE(layer, 0);
        // Each page's recording holds its own drawing only, and replays to the page's pixels.
        EXPECT_EQ(r->Commands.size(), i == 0 ? 1u : 2u);
        // Replay yields one bitmap per layer, indexed by the layer reported above.
        const auto replayed = r->Replay();
        const TBitmap* page = p->GetPage(i);
        for (int y = 0; y < page->GetHeight(); ++y)
            for (int x = 0; x < page->GetWidth(); ++x)
                ASSERT_EQ(replayed[static_cast<size_t>(layer)]->GetCanvas()->GetPixels(x, y),
                          const_cast<TBitmap*>(page)->GetCanvas()->GetPixels(x, y))
                    << x << "," << y;
        // The pages start from one shared blank picture, not a copy each.
        if (i == 0) first = r;
        else {
            int l0 = -1;
            p->GetPageRecording(0, l0);
            EXPECT_EQ(first->Layers[static_cast<size_t>(l0)].Initial, r->Layers[static_cast<size_t>(layer)].Initial);
        }
    }
    // Starting from 0 shows that a missing page resets the layer to -1.
    int layer = 0;
    EXPECT_EQ(p->GetPageRecording(2, layer), nullptr);
    EXPECT_EQ(layer, -1);
    // Cleared pages take their recordings along; the job's recorder lives as long as the job.
    p->ClearPages();
    EXPECT_EQ(p->GetPageRecording(0, layer), nullptr);
    EXPECT_EQ(TCanvasRecorder::Active(), nullptr) << "the job's recorder ends with the job";
    p->BeginDoc();
    // BeginDoc starts a recorder and Abort ends it, just as EndDoc does.
    EXPECT_NE(TCanvasRecorder::Active(), nullptr);
    p->Abort();
    EXPECT_EQ(TCanvasRecorder::Active(), nullptr);
}

TEST_F(PrinterTest, AbortDropsTheJob) {
    Printer()->BeginDoc();
    Printer()->NewPage();
    Printer()->Abort();
    EXPECT_TRUE(Printer()->GetAborted());
    // Abort raises the aborted flag and discards both pages instead of keeping them.
    EXPECT_EQ(Printer()->GetPageCount(), 0);
}

TEST_F(PrinterTest, DriverReceivesThePages) {
    struct TRecorder : TPrinterDriver {
        std::vector<std::string>* Log;
        explicit TRecorder(std::vector<std::string>* L) : Log(L) {}
        void BeginDoc(const std::string& Title, int& W, int& H, int& Dpi) override {
            Log->push_back("begin " + Title);
            // The driver overrides the page size and resolution through the references, replacing
            // the 40 x 60 page at 30 pixels per inch.
            W = 20, H = 30, Dpi = 72;
        }
        // Called once per finished page: NewPage ends the first, EndDoc the second, hence two page
        // entries before end.
        void EndPage(const TBitmap& Page) override {
            Log->push_back("page " + std::to_string(Page.GetWidth()) + "x" +
                           std::to_string(Page.GetHeight()));
        }
        void EndDoc() override { Log->push_back("end"); }
        void Abort() override { Log->push_back("abort"); }
    };
    std::vector<std::string> log;
    Printer()->SetDriver(std::make_unique<TRecorder>(&log));
    Printer()->SetTitle("Report");
    Printer()->BeginDoc();
    // The printer adopts the driver's 20 x 30 page at 72 pixels per inch.
    EXPECT_EQ(Printer()->GetPageWidth(), 20);
    EXPECT_EQ(Printer()->GetPixelsPerInch(), 72);
    Printer()->NewPage();
    Printer()->EndDoc();
    EXPECT_EQ(log, (std::vector<std::string>{"begin Report", "page 20x30", "page 20x30", "end"}));
    // With a driver the pages go to it, and the printer keeps none of its own.
    EXPECT_EQ(Printer()->GetPageCount(), 0);
}

} // namespace
} // namespace qyx
