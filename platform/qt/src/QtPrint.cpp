// Printing the printer object's pages through Qt: a QPrinter (PDF file or system printer) as a
// printer driver, and kept pages written to a PDF file; both draw the pages' recorded drawing, so
// lines stay lines and text stays text.
#include "QtInternal.h"

#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/VectorOutput.h>

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace qyx {

namespace {

class TQtPrinterDriver : public TPrinterDriver {
public:
    explicit TQtPrinterDriver(std::string PdfFileName) : FPdf(std::move(PdfFileName)) {}

    void BeginDoc(const std::string& Title, int& PageWidth, int& PageHeight, int& PixelsPerInch) override {
        if (FPdf.empty() && QPrinterInfo::defaultPrinter().isNull())
            throw EPrinter("There is no default printer currently selected");
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!FPdf.empty()) {
            FPrinter->setOutputFormat(QPrinter::PdfFormat);
            FPrinter->setOutputFileName(QString::fromLocal8Bit(FPdf.c_str()));
        }
        FPrinter->setDocName(Cp1252ToQString(Title));
        FPrinter->setFullPage(true);
        FPrinter->setResolution(PixelsPerInch > 0 ? PixelsPerInch : 300);
        // The page keeps the requested size in pixels at the printer's resolution.
        const int dpi = FPrinter->resolution();
        const QSizeF mm(PageWidth * 25.4 / dpi, PageHeight * 25.4 / dpi);
        FPrinter->setPageSize(QPageSize(mm, QPageSize::Millimeter));
        FPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        PixelsPerInch = dpi;
        if (!FPainter.begin(FPrinter.get())) {
            FPrinter.reset();
            throw EPrinter("Printing failed: the output cannot be opened");
        }
        FPages = 0;
        // The page's drawing is recorded so that pages go out as vectors.
        FRecorder = std::make_unique<TCanvasRecorder>();
    }

    void EndPage(const TBitmap& Page) override {
        if (!FPrinter) return;
        if (FPages > 0) FPrinter->newPage();
        const int layer = FRecorder ? FRecorder->GetRecording().FindLayer(Page.GetSurface()) : -1;
        if (layer >= 0 && Page.GetWidth() > 0 && Page.GetHeight() > 0) {
            FPainter.save();
            FPainter.scale(static_cast<double>(FPrinter->width()) / Page.GetWidth(),
                           static_cast<double>(FPrinter->height()) / Page.GetHeight());
            PaintRecording(FRecorder->GetRecording(), layer, FPainter);
            FPainter.restore();
            FRecorder->TakeRecording(); // the next page starts afresh
        } else {
            FPainter.drawImage(QRect(0, 0, FPrinter->width(), FPrinter->height()), BitmapToQImage(Page));
        }
        ++FPages;
    }

    void EndDoc() override {
        FRecorder.reset();
        if (!FPrinter) return;
        FPainter.end();
        FPrinter.reset();
        if (!FPdf.empty()) TagPdfFontSubsets(QString::fromLocal8Bit(FPdf.c_str()));
    }

    void Abort() override {
        FRecorder.reset();
        if (!FPrinter) return;
        FPrinter->abort();
        if (FPainter.isActive()) FPainter.end();
        FPrinter.reset();
        if (!FPdf.empty()) QFile::remove(QString::fromLocal8Bit(FPdf.c_str()));
    }

private:
    std::string FPdf;
    std::unique_ptr<QPrinter> FPrinter;
    QPainter FPainter;
    int FPages = 0;
    std::unique_ptr<TCanvasRecorder> FRecorder;
};

} // namespace

std::unique_ptr<TPrinterDriver> CreateQtPrinterDriver(const std::string& PdfFileName) {
    return std::make_unique<TQtPrinterDriver>(PdfFileName);
}

bool SavePrinterPagesAsPdf(const std::string& FileName) {
    TPrinter* p = Printer();
    if (p->GetPageCount() == 0) return false;
    QPdfWriter pdf(QString::fromLocal8Bit(FileName.c_str()));
    const int dpi = p->GetPixelsPerInch() > 0 ? p->GetPixelsPerInch() : 300;
    pdf.setResolution(dpi);
    pdf.setTitle(Cp1252ToQString(p->GetTitle()));
    const TBitmap* first = p->GetPage(0);
    const auto pageSize = [dpi](const TBitmap* b) {
        return QPageSize(QSizeF(b->GetWidth() * 25.4 / dpi, b->GetHeight() * 25.4 / dpi),
                         QPageSize::Millimeter);
    };
    pdf.setPageSize(pageSize(first));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    for (int i = 0; i < p->GetPageCount(); ++i) {
        const TBitmap* page = p->GetPage(i);
        if (i > 0) {
            pdf.setPageSize(pageSize(page));
            pdf.newPage();
        }
        // A page goes out as its recorded drawing (one page pixel as one unit at the page's
        // resolution); a page without a recording as its picture.
        int layer = -1;
        const TCanvasRecording* rec = p->GetPageRecording(i, layer);
        if (rec != nullptr && layer >= 0)
            PaintRecording(*rec, layer, painter);
        else
            painter.drawImage(QRect(0, 0, page->GetWidth(), page->GetHeight()), BitmapToQImage(*page));
    }
    return painter.end() && TagPdfFontSubsets(QString::fromLocal8Bit(FileName.c_str()));
}

} // namespace qyx
