// Gallery pages and the map as vector documents: a page saved as PDF holds its tiles' texts and looks
// like the page on screen (saved from the menu with real input, and from the command line); the map
// saved as PDF and SVG has its picture as an image and its graticule, symbols and texts as vectors.
#include "GalleryTestSupport.h"
#include "GalleryWindow.h"
#include "QtTestSupport.h"

#include <qyx/QYX_geomap.h>
#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/QtWindows.h>
#include <qyx/platform/Timers.h>
#include <qyx/platform/VectorOutput.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#ifdef QYX_QT_SVG
#include <QSvgRenderer>
#endif
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

using namespace qyx;
using namespace qyxgallery;
using namespace qyxtest;

namespace {

/// Share of pixels whose colour differs by more than a quarter of the range in some channel.
double Difference(const QImage& A, const QImage& B) {
    if (A.size() != B.size()) return 1.0;
    const QImage a = A.convertToFormat(QImage::Format_RGB32), b = B.convertToFormat(QImage::Format_RGB32);
    long differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differ += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))}) > 64;
        }
    return static_cast<double>(differ) / (a.width() * a.height());
}

/// The plain-ASCII texts of four or more characters a control paints.
std::set<std::string> TextsOf(TControl* Control) {
    TBitmap b;
    TCanvasRecorder rec;
    PaintControlTo(Control, &b);
    std::set<std::string> texts;
    for (const TCanvasCommand& c : rec.GetRecording().Commands) {
        if (c.Kind != TCanvasCommandKind::TextOut && c.Kind != TCanvasCommandKind::TextRect) continue;
        if (c.Text.size() < 4 || c.Font->GetOrientation() != 0) continue;
        if (std::all_of(c.Text.begin(), c.Text.end(), [](char ch) { return ch > ' ' && ch < 127; }))
            texts.insert(c.Text);
    }
    return texts;
}


/// A fresh directory for a test's files, removed afterwards.
struct TTempDir {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("qyx_gallery_vector_" + std::to_string(getpid()));
    TTempDir() { std::filesystem::create_directories(Path); }
    ~TTempDir() { std::filesystem::remove_all(Path); }
    std::string operator/(const std::string& Name) const { return (Path / Name).string(); }
};

bool HavePoppler() {
    return !RunCommand("command -v pdftotext pdftoppm").empty();
}

/// The gallery window with every tile, on a frozen clock, shown and exposed.
class TGalleryVectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QYX_REQUIRE_DISPLAY();
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
        UninstallQtBackend();
        auto prepared = PrepareAll();
        InstallQtBackend();
        Application()->SetClock(std::make_unique<TFrozenClock>());
        Window = std::make_unique<TGalleryWindow>(std::move(prepared));
        Window->resize(1280, 1000);
        Window->show();
        ASSERT_TRUE(WaitExposed(Window.get()));
    }
    void TearDown() override {
        Window.reset();
        if (HaveDisplay()) {
            UninstallQtBackend();
            InstallQtBackend();
        }
    }
    /// Shows the page of Library and lets it settle; its index.
    int Show(const std::string& Library) {
        const int page = Window->PageIndex(Library);
        EXPECT_GE(page, 0) << Library;
        Window->setCurrentIndex(page);
        RunQtLoopUntil([] { return false; }, 150);
        return page;
    }

    std::unique_ptr<TGalleryWindow> Window;
    TTempDir Dir;
};

TEST_F(TGalleryVectorTest, PageAsPdfHoldsItsTilesTextsAndLooksLikeThePage) {
    const int page = Show("qyxwidgets");
    ASSERT_GE(page, 0);
    const std::string pdf = Dir / "page.pdf";
    Window->SavePage(page, pdf);
    const std::string text = RunCommand("pdftotext '" + pdf + "' -");
    // Every tile's title (a Qt label) and the texts the tiles' controls draw.
    int tilesWithText = 0;
    size_t found = 0, all = 0;
    for (const TTileView& t : Window->PageTiles(page)) {
        SCOPED_TRACE(t.Tile.Name);
        EXPECT_NE(text.find(t.Tile.Name), std::string::npos);
        size_t here = 0;
        const std::set<std::string> texts = TextsOf(t.Host->control());
        for (const std::string& s : texts) here += text.find(s) != std::string::npos;
        found += here;
        all += texts.size();
        tilesWithText += here > 0;
    }
    EXPECT_GE(tilesWithText, 5);
    EXPECT_GE(found * 10, all * 8) << found << " of " << all << " texts found";

    // Rasterised at 96 dpi, the page is the page on screen (the whole page, scrolled parts too).
    QWidget* content = Window->PageScroll(page)->widget();
    const QImage screen = content->grab().toImage();
    RunCommand("pdftoppm -r 96 -png -singlefile '" + pdf + "' '" + (Dir / "page") + "'");
    const QImage printed(QString::fromStdString(Dir / "page.png"));
    ASSERT_FALSE(printed.isNull());
    ASSERT_GE(printed.width(), screen.width());
    ASSERT_GE(printed.height(), screen.height());
    EXPECT_LT(Difference(printed.copy(0, 0, screen.width(), screen.height()), screen), 0.04);
}

#ifdef QYX_QT_SVG
TEST_F(TGalleryVectorTest, PageIsSavedFromTheWindowsMenu) {
    const int page = Show("qyxcarto");
    ASSERT_GE(page, 0);
    auto* button = qobject_cast<QToolButton*>(Window->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(button, nullptr);
    // The dialog proposes the page's name; it is answered (modal, on its own loop) from a timer
    // once it shows, in the test's directory.
    const std::string svg = Dir / "qyxcarto.svg";
    bool dialogAnswered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        dialog->setDirectory(QString::fromStdString(Dir.Path.string()));
        EXPECT_EQ(dialog->selectedFiles().value(0).toStdString(), svg);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept is not public
        dialogAnswered = true;
        answer.stop();
    });
    answer.start(50);
    TMenuAnswer menu(2, [](QMenu* M) {
        for (QAction* a : M->actions())
            if (a->text().contains("SVG")) ClickEntry(M, a);
    });
    const QPoint at = button->mapTo(Window.get(), button->rect().center());
    ASSERT_TRUE(XDoTool("mousemove --window " + WindowId(Window.get()) + " " + std::to_string(at.x()) + " " +
                        std::to_string(at.y()) + " click 1"));
    EXPECT_TRUE(RunQtLoopUntil([&] { return std::filesystem::exists(svg); }, 20000));
    EXPECT_TRUE(menu.Answered);
    EXPECT_TRUE(dialogAnswered);
    const TSvgContents s = ReadSvg(svg);
    EXPECT_TRUE(s.Valid);
    for (const TTileView& t : Window->PageTiles(page)) EXPECT_NE(s.Text.find(t.Tile.Name), std::string::npos);
}

TEST(GalleryVectorScriptTest, SavePageOptionWritesThePageAndQuits) {
    QYX_REQUIRE_DISPLAY();
    TTempDir dir;
    const std::string svg = dir / "carto.svg";
    int code = -1;
    const std::string out = RunCommand("'" QYX_GALLERY_EXE "' --save-page qyxcarto '" + svg + "' 2>&1", &code);
    EXPECT_EQ(code, 0) << out;
    const TSvgContents s = ReadSvg(svg);
    EXPECT_TRUE(s.Valid);
    EXPECT_NE(s.Text.find("carto_geomap"), std::string::npos);
    EXPECT_GT(s.Count("text"), 10);
    // A page that does not exist is an error.
    RunCommand("'" QYX_GALLERY_EXE "' --save-page nosuchlib '" + (dir / "x.svg") + "' 2>&1", &code);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.svg"));
}
#endif

/// The map tile alone: its picture is the world image with the time-zone table's places.
class TMapVectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QYX_REQUIRE_DISPLAY();
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
        if (!std::filesystem::exists("/usr/share/xplanet/images/earth.jpg"))
            GTEST_SKIP() << "xplanet-images is not installed";
        for (const TTile& t : Tiles())
            if (t.Name == "carto_geomap") {
                UninstallQtBackend();
                Sheet = PrepareTile(t);
                InstallQtBackend();
            }
        ASSERT_NE(Sheet, nullptr);
        auto* sheet = dynamic_cast<TWinControl*>(Sheet.get());
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->GetControlCount(); ++i)
            if (auto* m = dynamic_cast<TGeoMap*>(sheet->GetControls(i))) Map = m;
        ASSERT_NE(Map, nullptr);
        PaintControlTo(Sheet.get(), &Picture);
    }

    /// The sheet's own picture as a Qt image (a view of its pixels).
    QImage PictureImage() const {
        return QImage(Picture.GetScanLine(0), Picture.GetWidth(), Picture.GetHeight(), Picture.GetStride(),
                      QImage::Format_RGB32);
    }

    std::unique_ptr<TControl> Sheet;
    TGeoMap* Map = nullptr;
    TBitmap Picture;
    TTempDir Dir;
};

#ifdef QYX_QT_SVG
TEST_F(TMapVectorTest, SvgHasTheMapAsImageAndItsLinesSymbolsAndTextsAsVectors) {
    const std::string file = Dir / "map.svg";
    SaveControlAsSvg(Sheet.get(), file);
    const TSvgContents s = ReadSvg(file);
    ASSERT_TRUE(s.Valid);
    // The world picture: images no larger than the map, together covering most of it (the
    // generator places them in moved groups, so only their sizes are compared).
    ASSERT_FALSE(s.Images.empty());
    long imaged = 0;
    for (const QRect& r : s.Images) {
        EXPECT_LE(r.width(), Map->GetWidth()) << r.width() << "x" << r.height();
        EXPECT_LE(r.height(), Map->GetHeight()) << r.width() << "x" << r.height();
        imaged += static_cast<long>(r.width()) * r.height();
    }
    EXPECT_GT(imaged, static_cast<long>(Map->GetWidth()) * Map->GetHeight() * 9 / 10);
    // The graticule in its colour and the places' symbols in their regions' colours, as shapes.
    EXPECT_TRUE(s.Strokes.count("#96aad2")) << "graticule lines";
    EXPECT_TRUE(s.Fills.count("#78e678")) << "Asia's circles";
    EXPECT_TRUE(s.Fills.count("#ffaa3c")) << "Africa's spades";
    EXPECT_GT(s.Shapes(), Map->GetNumLandMarks());
    for (const char* region : {"Europe", "America", "Asia", "Antarctica"})
        EXPECT_NE(s.Text.find(region), std::string::npos) << region;

    QSvgRenderer svg(QString::fromStdString(file));
    ASSERT_TRUE(svg.isValid());
    QImage drawn(Picture.GetWidth(), Picture.GetHeight(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    svg.render(&p, QRectF(drawn.rect()));
    p.end();
    EXPECT_LT(Difference(drawn, PictureImage()), 0.05);
}
#endif

TEST_F(TMapVectorTest, PdfTextsAreExtractableAndThePageLooksLikeTheMap) {
    const std::string file = Dir / "map.pdf";
    SaveControlAsPdf(Sheet.get(), file);
    const std::string text = RunCommand("pdftotext '" + file + "' -");
    for (const char* t : {"Europe", "America", "Australia", "Antarctica", "zone1970.tab", "magnification"})
        EXPECT_NE(text.find(t), std::string::npos) << t;
    RunCommand("pdftoppm -r 96 -png -singlefile '" + file + "' '" + (Dir / "map") + "'");
    const QImage page(QString::fromStdString(Dir / "map.png"));
    ASSERT_FALSE(page.isNull());
    const QImage picture = PictureImage();
    EXPECT_LT(Difference(page.copy(0, 0, picture.width(), picture.height()), picture), 0.05);
    // One picture for the map, not one for the whole sheet, and not a copy per landmark.
    const std::string images = RunCommand("pdfimages -list '" + file + "' | tail -n +3 | wc -l");
    EXPECT_GE(std::stoi(images), 1);
    EXPECT_LE(std::stoi(images), 8);
}

} // namespace
