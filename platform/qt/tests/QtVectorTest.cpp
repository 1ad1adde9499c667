// Vector pictures of controls: a meter saved as SVG and PDF keeps its labels as text (in embedded font
// subsets) and its lines as paths, and both files, rasterised again, look like the control's own
// picture; drawing with no vector form or written from read pixels goes in as images of its area;
// pages compose several controls; the printer's kept pages go out as vectors.
#include "QtTestSupport.h"

#include <qyx/QYX_ChemGrph.h>
#include <qyx/QYX_Meter.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/Exceptions.h>
#include <qyx/platform/Printer.h>
#include <qyx/platform/TextFile.h>
#include <qyx/platform/VectorOutput.h>

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#ifdef QYX_QT_SVG
#include <QSvgRenderer>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <set>
#include <unistd.h>

using namespace qyx;

namespace {

class TVectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QYX_REQUIRE_DISPLAY();
        Dir = std::filesystem::temp_directory_path() / ("qyxqt_vector_" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir);
        Meter.SetCaption("Volts");
        Meter.SetThresholdHigh(0.7);
        Meter.SetValue(0.85);
        // A structure with hetero atoms from the NCI sample file shipped with RDKit's data.
        const char* const nci = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
        if (std::filesystem::exists(nci)) {
            TextFile f;
            AssignFile(f, nci);
            Reset(f);
            TPropRec props;
            for (int guard = 0; guard < 200 && !Eof(f) && !Structure; ++guard) {
                TCTab t(nullptr);
                if (!t.ReadFromMDLSDFile(f, props) || t.GetNAtoms() < 12 || t.GetNAtoms() > 30) continue;
                bool hetero = false;
                for (int a = 1; a <= t.GetNAtoms(); ++a)
                    hetero = hetero || t.GetAtNum(a) == 8 || t.GetAtNum(a) == 7;
                if (!hetero) continue;
                Structure = std::make_unique<TChemGraph>(nullptr);
                Structure->SetBounds(0, 0, 260, 220);
                Structure->GetStructure()->CopyFrom(&t);
                Structure->SetDispMode(dmAllAtoms);
            }
            CloseFile(f);
        }
    }

    /// The controls saved: the meter, and the structure when the data file is there.
    std::vector<TControl*> Controls() {
        std::vector<TControl*> c{&Meter};
        if (Structure) c.push_back(Structure.get());
        return c;
    }
    void TearDown() override {
        if (!Dir.empty()) std::filesystem::remove_all(Dir);
    }

    /// The texts a control paints (from a recording of its painting).
    static std::set<std::string> TextsOf(TControl* Control) {
        TBitmap b;
        TCanvasRecorder rec;
        PaintControlTo(Control, &b);
        std::set<std::string> texts;
        for (const TCanvasCommand& c : rec.GetRecording().Commands)
            if ((c.Kind == TCanvasCommandKind::TextOut || c.Kind == TCanvasCommandKind::TextRect) &&
                !c.Text.empty())
                texts.insert(c.Text);
        return texts;
    }

    /// Share of pixels whose colour differs by more than a quarter of the range in some channel.
    static double Difference(const QImage& A, TBitmap& B) {
        EXPECT_EQ(A.width(), B.GetWidth());
        EXPECT_EQ(A.height(), B.GetHeight());
        int differ = 0;
        for (int y = 0; y < B.GetHeight(); ++y)
            for (int x = 0; x < B.GetWidth(); ++x) {
                const QRgb a = A.pixel(x, y);
                const TColor b = B.GetCanvas()->GetPixels(x, y);
                const int d = std::max({std::abs(qRed(a) - static_cast<int>(b & 0xFF)),
                                        std::abs(qGreen(a) - static_cast<int>((b >> 8) & 0xFF)),
                                        std::abs(qBlue(a) - static_cast<int>((b >> 16) & 0xFF))});
                differ += d > 64;
            }
        return static_cast<double>(differ) / (B.GetWidth() * B.GetHeight());
    }

    static std::string Run(const std::string& Command) { return qyxtest::RunCommand(Command); }

    std::filesystem::path Dir;
    TMeter Meter{nullptr};
    std::unique_ptr<TChemGraph> Structure;
};

#ifdef QYX_QT_SVG
TEST_F(TVectorTest, SvgHoldsTextAndPathsAndLooksLikeTheControl) {
    int n = 0, allPaths = 0;
    for (TControl* control : Controls()) {
        SCOPED_TRACE(control->ClassName());
        const std::string file = (Dir / ("control" + std::to_string(n++) + ".svg")).string();
        SaveControlAsSvg(control, file);

        const qyxtest::TSvgContents contents = qyxtest::ReadSvg(file);
        EXPECT_TRUE(contents.Valid);
        // No empty groups of mere painter state changes (they made most of a large file).
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QRegularExpression("<g\\b[^>]*>\\s*</g>")));
        allPaths += contents.Count("path");
        EXPECT_GT(contents.Shapes(), 10);
        EXPECT_GE(contents.Count("text"), 3);
        for (const std::string& t : TextsOf(control)) EXPECT_NE(contents.Text.find(t), std::string::npos) << t;

        QSvgRenderer svg(QString::fromStdString(file));
        ASSERT_TRUE(svg.isValid());
        TBitmap picture;
        PaintControlTo(control, &picture);
        EXPECT_EQ(svg.viewBox(), QRect(0, 0, picture.GetWidth(), picture.GetHeight()));
        QImage drawn(picture.GetWidth(), picture.GetHeight(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter p(&drawn);
        svg.render(&p, QRectF(drawn.rect()));
        p.end();
        EXPECT_LT(Difference(drawn, picture), 0.05);
    }
    EXPECT_GT(allPaths, 0) << "curves (the meter's scale arc) are paths";
}

#endif

TEST_F(TVectorTest, PdfTextIsExtractableAndThePageLooksLikeTheControl) {
    if (Run("command -v pdftotext pdftoppm").empty()) GTEST_SKIP() << "poppler-utils is not installed";
    int n = 0;
    for (TControl* control : Controls()) {
        SCOPED_TRACE(control->ClassName());
        const std::string file = (Dir / ("control" + std::to_string(n) + ".pdf")).string();
        const std::string png = (Dir / ("page" + std::to_string(n++))).string();
        SaveControlAsPdf(control, file);
        const std::string text = Run("pdftotext -layout '" + file + "' -");
        for (const std::string& t : TextsOf(control)) EXPECT_NE(text.find(t), std::string::npos) << t;

        // At 96 dpi one pixel of the page is one pixel of the control (the page may round up by one).
        Run("pdftoppm -r 96 -png -singlefile '" + file + "' '" + png + "'");
        QImage page((png + ".png").c_str());
        ASSERT_FALSE(page.isNull());
        TBitmap picture;
        PaintControlTo(control, &picture);
        ASSERT_GE(page.width(), picture.GetWidth());
        ASSERT_GE(page.height(), picture.GetHeight());
        EXPECT_LE(page.width(), picture.GetWidth() + 1);
        const QImage cropped =
            page.convertToFormat(QImage::Format_RGB32).copy(0, 0, picture.GetWidth(), picture.GetHeight());
        EXPECT_LT(Difference(cropped, picture), 0.05);
    }
}

TEST_F(TVectorTest, PrintedPdfPagesHoldText) {
    if (Run("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string file = (Dir / "printed.pdf").string();
    TPrinter* p = Printer();
    p->SetDriver(CreateQtPrinterDriver(file));
    p->SetPageSize(850, 1100, 100);
    p->BeginDoc();
    p->GetCanvas()->GetFont()->SetHeight(-40);
    p->GetCanvas()->TextOut(100, 100, "Sample 1 of 2");
    p->GetCanvas()->Rectangle(100, 200, 700, 900);
    p->NewPage();
    p->GetCanvas()->TextOut(100, 100, "Sample 2 of 2");
    p->EndDoc();
    p->SetDriver(nullptr);
    const std::string text = Run("pdftotext '" + file + "' -");
    const size_t one = text.find("Sample 1 of 2"), two = text.find("Sample 2 of 2");
    EXPECT_NE(one, std::string::npos);
    EXPECT_NE(two, std::string::npos);
    EXPECT_LT(one, two);
    EXPECT_NE(text.find('\f'), std::string::npos) << "two pages";
}

#ifdef QYX_QT_SVG
/// A control that draws a line as a vector and marks an area by inversion (no vector form).
class TMarked : public TGraphicControl {
public:
    explicit TMarked(TComponent* AOwner) : TGraphicControl(AOwner) {}
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(clWhite);
        GetCanvas()->FillRect({0, 0, GetWidth(), GetHeight()});
        GetCanvas()->GetPen()->SetColor(clNavy);
        GetCanvas()->MoveTo(0, 0);
        GetCanvas()->LineTo(GetWidth(), GetHeight());
        GetCanvas()->InvertRect({10, 10, 30, 20});
    }
};

TEST_F(TVectorTest, RasterOnlyDrawingBecomesAnImageOfItsArea) {
    TMarked marked(nullptr);
    marked.SetBounds(0, 0, 60, 40);
    const std::string file = (Dir / "marked.svg").string();
    SaveControlAsSvg(&marked, file);
    const qyxtest::TSvgContents contents = qyxtest::ReadSvg(file);
    ASSERT_EQ(contents.Images.size(), 1u);
    EXPECT_EQ(contents.Images[0].size(), QSize(20, 10));
    QSvgRenderer svg(QString::fromStdString(file));
    QImage drawn(60, 40, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    svg.render(&p, QRectF(drawn.rect()));
    p.end();
    TBitmap picture;
    PaintControlTo(&marked, &picture);
    EXPECT_LT(Difference(drawn, picture), 0.05);
    EXPECT_EQ(drawn.pixel(12, 18) & 0xFFFFFF, 0u); // the inverted white, away from the line
    EXPECT_EQ(picture.GetCanvas()->GetPixels(12, 18), clBlack);
}

#endif

TEST_F(TVectorTest, PdfFontsAreEmbeddedSubsetsAndTheFileIsSmall) {
    if (Run("command -v pdffonts").empty()) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string file = (Dir / "meter.pdf").string();
    SaveControlAsPdf(&Meter, file);
    // pdffonts: two heading lines, then one line per font: name, type, encoding, emb, sub, uni, id.
    const std::string list = Run("pdffonts '" + file + "'");
    std::istringstream lines(list);
    std::string line;
    int fonts = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2 || line.empty()) continue;
        SCOPED_TRACE(line);
        ++fonts;
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        ASSERT_GE(w.size(), 7u);
        // The name of a subset carries a six-letter tag: ABCDEF+Name.
        EXPECT_EQ(w[0].find('+'), 6u);
        EXPECT_NE(line.find("TrueType"), std::string::npos) << "outline fonts, not bitmaps";
        EXPECT_EQ(w[w.size() - 5], "yes") << "embedded";
        EXPECT_EQ(w[w.size() - 4], "yes") << "subset";
    }
    EXPECT_GE(fonts, 1) << list;
    // The names were tagged in place: the file reads without a repaired cross-reference table.
    EXPECT_EQ(Run("pdftotext '" + file + "' /dev/null 2>&1"), "");
    EXPECT_EQ(Run("pdfinfo '" + file + "' 2>&1 >/dev/null"), "");
    // The labels' glyphs only: a few kilobytes a font, not whole fonts (hundreds of kilobytes).
    const auto size = std::filesystem::file_size(file);
    EXPECT_LT(size, 60u * 1024u) << size << " bytes";
    std::printf("meter PDF: %ju bytes, %d font(s)\n", static_cast<uintmax_t>(size), fonts);
}

/// A control that draws a word, recolours its ink by reading the pixels back (drawing that depends
/// on what was read), and writes a second word normally.
class TRecoloured : public TGraphicControl {
public:
    explicit TRecoloured(TComponent* AOwner) : TGraphicControl(AOwner) {}
    static constexpr TRect Cell{4, 4, 84, 30};
    void Paint() override {
        TCanvas* c = GetCanvas();
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(clWhite);
        c->FillRect({0, 0, GetWidth(), GetHeight()});
        c->GetFont()->SetHeight(-18);
        c->GetBrush()->SetStyle(bsClear);
        c->TextOut(Cell.Left, Cell.Top, "Ink");
        for (int y = Cell.Top; y < Cell.Bottom; ++y)
            for (int x = Cell.Left; x < Cell.Right; ++x)
                if (ColorToRGB(c->GetPixels(x, y)) != 0xFFFFFF) c->SetPixels(x, y, clRed);
        c->TextOut(100, 4, "Plain");
    }
};

TEST_F(TVectorTest, DrawingFromReadPixelsBecomesAnImageOfTheAreaRead) {
    TRecoloured control(nullptr);
    control.SetBounds(0, 0, 160, 34);
    TBitmap picture;
    PaintControlTo(&control, &picture);
    // The read is kept: one marker for the scan between two writes, each covering what was scanned.
    {
        TBitmap b;
        TCanvasRecorder rec;
        PaintControlTo(&control, &b);
        int reads = 0, writes = 0;
        for (const TCanvasCommand& c : rec.GetRecording().Commands) {
            reads += c.Kind == TCanvasCommandKind::ReadPixels;
            writes += c.Kind == TCanvasCommandKind::SetPixel;
        }
        EXPECT_GT(writes, 20);
        EXPECT_GE(reads, 1);
        EXPECT_LE(reads, writes + 1);
    }
#ifdef QYX_QT_SVG
    const std::string file = (Dir / "recoloured.svg").string();
    SaveControlAsSvg(&control, file);
    const qyxtest::TSvgContents contents = qyxtest::ReadSvg(file);
    QRect imaged;
    for (const QRect& r : contents.Images) imaged |= r;
    // The recoloured word is an image of the scanned cell, not a cloud of one-pixel squares; the
    // other word stays text.
    const TRect cell = TRecoloured::Cell;
    EXPECT_EQ(imaged, QRect(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top));
    EXPECT_LT(contents.Shapes(), 10);
    EXPECT_NE(contents.Text.find("Plain"), std::string::npos);
    // What the cell shows is exactly the control's red word: no black of a vector word shows.
    QSvgRenderer svg(QString::fromStdString(file));
    QImage drawn(160, 34, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    svg.render(&p, QRectF(drawn.rect()));
    p.end();
    int redInk = 0;
    for (int y = TRecoloured::Cell.Top; y < TRecoloured::Cell.Bottom; ++y)
        for (int x = TRecoloured::Cell.Left; x < TRecoloured::Cell.Right; ++x) {
            const TColor want = picture.GetCanvas()->GetPixels(x, y);
            const auto v = static_cast<uint32_t>(ColorToRGB(want));
            const QRgb got = drawn.pixel(x, y);
            ASSERT_TRUE(qRed(got) == static_cast<int>(v & 0xFF) && qGreen(got) == static_cast<int>(v >> 8 & 0xFF) &&
                        qBlue(got) == static_cast<int>(v >> 16 & 0xFF))
                << x << "," << y;
            redInk += want == clRed;
        }
    EXPECT_GT(redInk, 20);
#endif
}

TEST_F(TVectorTest, PageComposesControlsAtTheirPlaces) {
    if (Run("command -v pdftotext pdftoppm").empty()) GTEST_SKIP() << "poppler-utils is not installed";
    // The meter twice, side by side below a heading painted through Qt.
    TBitmap meter;
    PaintControlTo(&Meter, &meter);
    const int w = meter.GetWidth(), h = meter.GetHeight();
    TVectorPage page(2 * w + 30, h + 40);
    page.AddPainting([](QPainter& P) {
        P.setFont(QFont("DejaVu Sans", 12));
        P.drawText(QPointF(10, 22), "Two meters");
    });
    page.AddControl(&Meter, 10, 30);
    page.AddControl(&Meter, w + 20, 30);
    EXPECT_THROW(page.AddControl(nullptr, 0, 0), EInvalidArgument);
    const std::string file = (Dir / "page.pdf").string(), png = (Dir / "page").string();
    page.SaveAsPdf(file);
    const std::string text = Run("pdftotext '" + file + "' -");
    EXPECT_NE(text.find("Two meters"), std::string::npos);
    size_t volts = 0;
    for (size_t at = text.find("Volts"); at != std::string::npos; at = text.find("Volts", at + 1)) ++volts;
    EXPECT_EQ(volts, 2u) << text;
    Run("pdftoppm -r 96 -png -singlefile '" + file + "' '" + png + "'");
    const QImage all = QImage((png + ".png").c_str()).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(all.isNull());
    for (const int x : {10, w + 20}) {
        SCOPED_TRACE(x);
        EXPECT_LT(Difference(all.copy(x, 30, w, h), meter), 0.05);
    }
    EXPECT_THROW(page.SaveAsPdf("/nonexistent-dir/x.pdf"), EFCreateError);
}

TEST_F(TVectorTest, KeptPrinterPagesAreWrittenAsVectors) {
    if (Run("command -v pdftotext pdfimages").empty()) GTEST_SKIP() << "poppler-utils is not installed";
    TPrinter* p = Printer();
    p->SetDriver(nullptr);
    p->SetPageSize(850, 1100, 100);
    p->BeginDoc();
    p->GetCanvas()->GetFont()->SetHeight(-40);
    p->GetCanvas()->TextOut(100, 100, "Kept 1 of 2");
    p->GetCanvas()->Rectangle(100, 200, 700, 900);
    p->NewPage();
    p->GetCanvas()->TextOut(100, 100, "Kept 2 of 2");
    p->GetCanvas()->InvertRect({100, 300, 200, 350}); // no vector form: an image of just this area
    p->EndDoc();
    ASSERT_EQ(p->GetPageCount(), 2);
    int layer = -1;
    ASSERT_NE(p->GetPageRecording(1, layer), nullptr);
    EXPECT_GE(layer, 0);
    EXPECT_EQ(p->GetPageRecording(2, layer), nullptr);
    const std::string file = (Dir / "kept.pdf").string();
    ASSERT_TRUE(SavePrinterPagesAsPdf(file));
    const std::string text = Run("pdftotext '" + file + "' -");
    const size_t one = text.find("Kept 1 of 2"), two = text.find("Kept 2 of 2");
    EXPECT_NE(one, std::string::npos) << text;
    EXPECT_NE(two, std::string::npos) << text;
    EXPECT_LT(one, two);
    // pdfimages -list: two heading lines, then one line per image (page, number, type, width, height).
    std::istringstream images(Run("pdfimages -list '" + file + "'"));
    std::string line;
    std::vector<std::string> rows;
    for (int n = 0; std::getline(images, line); ++n)
        if (n >= 2 && !line.empty()) rows.push_back(line);
    ASSERT_EQ(rows.size(), 1u) << "only the inverted area is a picture";
    std::istringstream row(rows[0]);
    int page = 0, num = 0, width = 0, height = 0;
    std::string type;
    row >> page >> num >> type >> width >> height;
    EXPECT_EQ(page, 2);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);
    p->ClearPages();
    EXPECT_EQ(p->GetPageRecording(0, layer), nullptr);
}

/// A control composing its picture off-screen: a label drawn on a bitmap which is then drawn whole;
/// a strip copied from a bitmap that was drawn before the recording; and a bitmap drawn on, then
/// changed through its memory, then drawn.
class TComposed : public TGraphicControl {
public:
    explicit TComposed(TComponent* AOwner) : TGraphicControl(AOwner) {
        Cached.GetCanvas()->GetBrush()->SetColor(clRed);
        Cached.GetCanvas()->FillRect({0, 0, 40, 10});
    }
    TBitmap Cached{40, 10};
    void Paint() override {
        TBitmap frame(GetWidth(), 30);
        frame.GetCanvas()->GetBrush()->SetColor(clWhite);
        frame.GetCanvas()->FillRect({0, 0, GetWidth(), 30});
        frame.GetCanvas()->GetFont()->SetHeight(-16);
        frame.GetCanvas()->TextOut(4, 4, "Composed");
        GetCanvas()->Draw(0, 0, &frame);
        GetCanvas()->GetBrush()->SetColor(clWhite);
        GetCanvas()->FillRect({0, 30, GetWidth(), 40});
        GetCanvas()->CopyRect({0, 30, 40, 40}, Cached.GetCanvas(), {0, 0, 40, 10});
        TBitmap poked(20, 10);
        poked.GetCanvas()->GetBrush()->SetColor(clWhite);
        poked.GetCanvas()->FillRect({0, 0, 20, 10});
        for (int y = 0; y < 10; ++y) std::memset(poked.GetScanLine(y), 0, 20 * 4); // black, unseen by the canvas
        GetCanvas()->Draw(50, 30, &poked);
    }
};

TEST_F(TVectorTest, PicturesComposedOffScreenStayVectorsWhereTheRecordingHoldsThem) {
    TComposed control(nullptr);
    control.SetBounds(0, 0, 120, 40);
    TBitmap picture;
    PaintControlTo(&control, &picture);
    ASSERT_EQ(picture.GetCanvas()->GetPixels(5, 35), clRed);
    ASSERT_EQ(picture.GetCanvas()->GetPixels(55, 35), clBlack);
#ifdef QYX_QT_SVG
    const std::string file = (Dir / "composed.svg").string();
    SaveControlAsSvg(&control, file);
    const qyxtest::TSvgContents contents = qyxtest::ReadSvg(file);
    // The label is text, not part of a picture of the frame; the cached strip and the poked bitmap
    // are pictures of their own size.
    EXPECT_NE(contents.Text.find("Composed"), std::string::npos);
    for (const QRect& r : contents.Images) EXPECT_LE(r.width(), 40) << r.width() << "x" << r.height();
    QSvgRenderer svg(QString::fromStdString(file));
    QImage drawn(120, 40, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    svg.render(&p, QRectF(drawn.rect()));
    p.end();
    EXPECT_EQ(drawn.pixel(5, 35) & 0xFFFFFF, 0xFF0000u) << "the strip drawn before the recording";
    EXPECT_EQ(drawn.pixel(55, 35) & 0xFFFFFF, 0u) << "the bitmap changed through its memory";
    EXPECT_EQ(drawn.pixel(45, 35) & 0xFFFFFF, 0xFFFFFFu);
#endif
}

TEST_F(TVectorTest, ErrorsAreRaised) {
    EXPECT_THROW(SaveControlAsSvg(nullptr, (Dir / "x.svg").string()), EInvalidArgument);
    EXPECT_THROW(SaveControlAsPdf(nullptr, (Dir / "x.pdf").string()), EInvalidArgument);
#ifdef QYX_QT_SVG
    EXPECT_THROW(SaveControlAsSvg(&Meter, "/nonexistent-dir/x.svg"), EFCreateError);
#endif
    EXPECT_THROW(SaveControlAsPdf(&Meter, "/nonexistent-dir/x.pdf"), EFCreateError);
}

} // namespace
