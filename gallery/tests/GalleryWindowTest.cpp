// The gallery window on a private X server: every page is opened at three window sizes and
// photographed; no two tiles overlap, a small window scrolls, and every live control starts in the
// state its headless picture shows (the scripts ran before the window opened).
#include "GalleryTestSupport.h"
#include "GalleryWindow.h"
#include "QtTestSupport.h"

#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/QtWindows.h>
#include <qyx/platform/Timers.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <map>
#include <string>

using namespace qyx;
using namespace qyxgallery;
using namespace qyxtest;

namespace {

/// The share of pixels in which the host shows something else than the picture.
double Difference(const QImage& Live, const TBitmap& Picture) {
    if (Live.width() != Picture.GetWidth() || Live.height() != Picture.GetHeight()) return 1.0;
    const QImage img = Live.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* live = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        const uint8_t* pic = Picture.GetScanLine(y);
        for (int x = 0; x < img.width(); ++x)
            if (qRed(live[x]) != pic[4 * x + 2] || qGreen(live[x]) != pic[4 * x + 1] ||
                qBlue(live[x]) != pic[4 * x])
                ++differing;
    }
    return static_cast<double>(differing) / (img.width() * img.height());
}

} // namespace

TEST(GalleryWindowTest, EveryPageShowsItsTilesApartAndInTheirScriptedState) {
    QYX_REQUIRE_DISPLAY();
    // The scripts run on a stepped clock of their own: the backend steps aside meanwhile, as the
    // gallery prepares its tiles before it installs the backend.
    UninstallQtBackend();
    // The headless pictures, made as the gallery makes its PNG files, then the tiles for the window.
    std::map<std::string, TBitmap> pictures;
    for (auto& [tile, control] : PrepareAll()) PaintControlTo(control.get(), &pictures[tile.Name]);
    auto prepared = PrepareAll();
    InstallQtBackend();
    ASSERT_EQ(prepared.size(), Tiles().size()) << "a tile failed to prepare";
    // Timers stand still from here, so that what the pages show can be compared with the pictures.
    Application()->SetClock(std::make_unique<TFrozenClock>());

    TGalleryWindow window(std::move(prepared));
    QDir().mkpath(QYX_GALLERY_TEST_OUT);
    window.resize(1280, 1000);
    window.show();
    ASSERT_TRUE(WaitExposed(&window));
    std::vector<std::string> pages;
    for (int i = 0; i < window.count(); ++i) pages.push_back(window.tabText(i).toStdString());
    for (const char* lib : {"qyxgfx", "qyxui", "qyxcore", "qyxwidgets", "qyxcarto", "qyxmolecule"})
        EXPECT_NE(std::find(pages.begin(), pages.end(), lib), pages.end()) << "no page " << lib;

    const QSize sizes[] = {{1280, 1000}, {760, 560}, {420, 360}};
    for (const QSize& size : sizes) {
        window.resize(size);
        for (int i = 0; i < window.count(); ++i) {
            SCOPED_TRACE(window.tabText(i).toStdString() + " at " + std::to_string(size.width()));
            window.setCurrentIndex(i);
            QScrollArea* scroll = window.PageScroll(i);
            RunQtLoopUntil([] { return false; }, 150); // layout and paints settle
            window.grab().save(
                QStringLiteral(QYX_GALLERY_TEST_OUT "/%1-%2.png").arg(window.tabText(i)).arg(size.width()));

            const auto& tiles = window.PageTiles(i);
            ASSERT_FALSE(tiles.empty());
            const QWidget* content = scroll->widget();
            int bottom = 0, right = 0;
            for (size_t a = 0; a < tiles.size(); ++a) {
                const QRect ra = tiles[a].Frame->geometry();
                EXPECT_TRUE(content->rect().contains(ra)) << tiles[a].Tile.Name << " lies outside its page";
                bottom = std::max(bottom, ra.bottom());
                right = std::max(right, ra.right());
                for (size_t b = a + 1; b < tiles.size(); ++b)
                    EXPECT_FALSE(ra.intersects(tiles[b].Frame->geometry()))
                        << tiles[a].Tile.Name << " overlaps " << tiles[b].Tile.Name;
                // The host inside its frame shows the control at its own size.
                const QRect host(tiles[a].Host->mapTo(content, QPoint(0, 0)), tiles[a].Host->size());
                EXPECT_TRUE(ra.contains(host)) << tiles[a].Tile.Name;
                EXPECT_EQ(tiles[a].Host->size(), tiles[a].Host->sizeHint()) << tiles[a].Tile.Name;
            }
            // What does not fit in the view is reached by scrolling.
            if (bottom >= scroll->viewport()->height()) {
                EXPECT_GE(scroll->verticalScrollBar()->maximum(), bottom + 1 - scroll->viewport()->height());
            }
            if (right >= scroll->viewport()->width()) {
                EXPECT_GE(scroll->horizontalScrollBar()->maximum(), right + 1 - scroll->viewport()->width());
            }

            if (size != sizes[0]) continue;
            for (const TTileView& t : tiles) {
                SCOPED_TRACE(t.Tile.Name);
                // Only a focus mark or a caret may differ (the window decides which control is active).
                const QImage live = t.Host->grab().toImage();
                const double d = Difference(live, pictures[t.Tile.Name]);
                EXPECT_LT(d, 0.005);
                if (d >= 0.005) { // both pictures kept beside the page snapshots, to look at
                    live.save(QStringLiteral(QYX_GALLERY_TEST_OUT "/%1-live.png")
                                  .arg(QString::fromStdString(t.Tile.Name)));
                    pictures[t.Tile.Name].SaveToFile(QYX_GALLERY_TEST_OUT "/" + t.Tile.Name +
                                                     "-expected.png");
                }
            }
        }
    }
    // Tiles on a narrow page stack in one column.
    int fullest = 0;
    for (int i = 1; i < window.count(); ++i)
        if (window.PageTiles(i).size() > window.PageTiles(fullest).size()) fullest = i;
    window.resize(420, 360);
    window.setCurrentIndex(fullest);
    RunQtLoopUntil([] { return false; }, 100);
    const auto& first = window.PageTiles(fullest);
    for (size_t a = 1; a < first.size(); ++a) EXPECT_GT(first[a].Frame->y(), first[a - 1].Frame->y());
    window.hide();
    UninstallQtBackend();
    InstallQtBackend();
}
