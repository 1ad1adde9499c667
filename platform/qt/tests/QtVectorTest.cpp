// Vector pictures of controls: a meter saved as SVG and PDF keeps its labels as text and its lines as
// paths, and both files, rasterised again, look like the control's own picture.
#include "QtTestSupport.h"

#include <qyx/QYX_ChemGrph.h>
#include <qyx/QYX_Meter.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/Exceptions.h>
#include <qyx/platform/TextFile.h>
#include <qyx/platform/VectorOutput.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#ifdef QYX_QT_SVG
#include <QSvgRenderer>
#endif
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

    static std::string Run(const std::string& Command) {
        std::string out;
        if (FILE* f = popen(Command.c_str(), "r")) {
            char buf[4096];
            size_t n = 0;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
            pclose(f);
        }
        return out;
    }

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

        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        int paths = 0, shapes = 0, texts = 0;
        std::string allText;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("path")) ++paths;
            for (const char* shape : {"path", "polyline", "polygon", "rect", "ellipse", "line"})
                if (xml.name() == QLatin1String(shape)) ++shapes;
            if (xml.name() == QLatin1String("text")) {
                ++texts;
                allText += xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString() + "\n";
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        allPaths += paths;
        EXPECT_GT(shapes, 10);
        EXPECT_GE(texts, 3);
        for (const std::string& t : TextsOf(control)) EXPECT_NE(allText.find(t), std::string::npos) << t;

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
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int images = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("image")) {
            ++images;
            EXPECT_EQ(xml.attributes().value("width").toDouble(), 20);
            EXPECT_EQ(xml.attributes().value("height").toDouble(), 10);
        }
    EXPECT_EQ(images, 1);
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

TEST_F(TVectorTest, ErrorsAreRaised) {
    EXPECT_THROW(SaveControlAsSvg(nullptr, (Dir / "x.svg").string()), EInvalidArgument);
    EXPECT_THROW(SaveControlAsPdf(nullptr, (Dir / "x.pdf").string()), EInvalidArgument);
#ifdef QYX_QT_SVG
    EXPECT_THROW(SaveControlAsSvg(&Meter, "/nonexistent-dir/x.svg"), EFCreateError);
#endif
    EXPECT_THROW(SaveControlAsPdf(&Meter, "/nonexistent-dir/x.pdf"), EFCreateError);
}

} // namespace
