// The gallery window: a page per library, each component live in a QyxControlHost with its title,
// description and what to try, the tiles in a grid that reflows with the window's width.
#include "Gallery.h"

#ifdef QYX_GALLERY_HAVE_QT

#include "GalleryWindow.h"

#include <qyx/platform/QtWindows.h>
#include <qyx/platform/VectorOutput.h>

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace qyxgallery {

// ---- Flow layout ----------------------------------------------------------------------------------

TFlowLayout::TFlowLayout(QWidget* Parent, int Spacing) : QLayout(Parent), FSpacing(Spacing) {}

// The layout owns its items: those given to addItem are deleted here, while takeAt removes an item
// from FItems and hands it back to its caller.
TFlowLayout::~TFlowLayout() {
    for (QLayoutItem* i : FItems) delete i;
}

void TFlowLayout::addItem(QLayoutItem* Item) {
    FItems.push_back(Item);
}

int TFlowLayout::count() const {
    return static_cast<int>(FItems.size());
}

// Returns nullptr outside 0 to count() - 1, which ends QLayout's walks over the items.
QLayoutItem* TFlowLayout::itemAt(int Index) const {
    return Index >= 0 && Index < count() ? FItems[static_cast<size_t>(Index)] : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int Index) {
    if (Index < 0 || Index >= count()) return nullptr;
    QLayoutItem* i = FItems[static_cast<size_t>(Index)];
    FItems.erase(FItems.begin() + Index);
    return i;
}

// Only measures: Arrange with Apply false places nothing, and the rectangle's zero height is
// unused because rows grow down from its top.
int TFlowLayout::heightForWidth(int Width) const {
    return Arrange(QRect(0, 0, Width, 0), false);
}

QSize TFlowLayout::sizeHint() const {
    return minimumSize();
}

// One column's worth, not a sum: the widest item's width and the tallest item's height, plus
// margins. Items of 400 x 200 and 300 x 500 with margins of 12 give 424 x 524.
QSize TFlowLayout::minimumSize() const {
    QSize s;
    for (const QLayoutItem* i : FItems) s = s.expandedTo(i->sizeHint());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The base class stores the rectangle, then every item is placed inside it.
void TFlowLayout::setGeometry(const QRect& Rect) {
    QLayout::setGeometry(Rect);
    Arrange(Rect, true);
}

// Items go at their size hints with FSpacing between them and between rows, and each row is as
// tall as its tallest item. Example: Rect width 924, margins 12, spacing 14, three items 400 wide.
// The area spans x 12 to 911. The first item goes at 12 and the second at 426, because 826 still
// fits. The third would need 840 + 400 > 912, so it starts a new row.
int TFlowLayout::Arrange(const QRect& Rect, bool Apply) const {
    const QRect area = Rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* i : FItems) {
        const QSize s = i->sizeHint();
        // A new row when the item does not fit beside the previous one (an item wider than the
        // area gets a row of its own and sticks out: the page scrolls sideways then).
        if (x > area.x() && x + s.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + FSpacing;
            rowHeight = 0;
        }
        if (Apply) i->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + FSpacing;
        rowHeight = std::max(rowHeight, s.height());
    }
    const QMargins m = contentsMargins();
    // The height counts from Rect's top: y already includes the top margin, so adding the last
    // row's height and the bottom margin gives the whole height.
    return y + rowHeight - Rect.y() + m.bottom();
}

// ---- Pages ----------------------------------------------------------------------------------------

namespace {

/// The scrolled content of a page: as wide as the view (at least its widest tile), as high as its
/// tiles need at that width.
class TPageContent : public QWidget {
public:
    // Tiles are spaced 14 apart, with margins of 12 round the page.
    TPageContent() {
        FLayout = new TFlowLayout(this, 14);
        FLayout->setContentsMargins(12, 12, 12, 12);
    }
    TFlowLayout* Flow() const { return FLayout; }

protected:
    // Runs after each width change. The minimum height becomes what the flow needs at the new
    // width, so the resizable scroll area scrolls vertically instead of squeezing rows. The
    // minimum width keeps the widest tile whole and scrolls sideways. Setting the minimum only
    // when it differs avoids an extra resize.
    void resizeEvent(QResizeEvent* Event) override {
        QWidget::resizeEvent(Event);
        // An explicit minimum replaces the layout's, so it carries the widest tile's width too.
        const QSize least(FLayout->minimumSize().width(), FLayout->heightForWidth(width()));
        if (minimumSize() != least) setMinimumSize(least);
    }

private:
    TFlowLayout* FLayout;
};

// Each byte becomes one character by Latin-1. HTML escaping then keeps characters such as < and &
// in names and descriptions from being read as markup by the rich-text labels.
QString Escaped(const std::string& Cp1252) {
    return QString::fromLatin1(Cp1252.c_str()).toHtmlEscaped();
}

/// A tile: the title line (name and what it shows), the control at its own size, what to try.
TTileView MakeTile(TTile Tile, std::unique_ptr<qyx::TControl> Control) {
    // The fixed-size constraint makes the frame exactly as large as its contents, and the flow
    // layout places it by that size hint. The release hands the control from the unique_ptr to the
    // new host.
    TTileView v;
    v.Frame = new QFrame;
    v.Frame->setFrameShape(QFrame::StyledPanel);
    v.Frame->setObjectName(QString::fromStdString(Tile.Name));
    auto* column = new QVBoxLayout(v.Frame);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    v.Host = new qyx::QyxControlHost(Control.release());
    // Texts are as wide as the host but at least 320, so a host hinting 250 gets 320-wide labels.
    // Each label's height is fixed to its wrapped height at that width, so it cannot change later.
    const int width = std::max(v.Host->sizeHint().width(), 320);
    const auto addText = [&](const QString& Html) {
        auto* l = new QLabel(Html);
        l->setWordWrap(true);
        l->setTextFormat(Qt::RichText);
        l->setFixedWidth(width);
        l->setFixedHeight(l->heightForWidth(width));
        column->addWidget(l);
    };
    addText(QStringLiteral("<b>%1</b> &mdash; %2").arg(Escaped(Tile.Name), Escaped(Tile.Description)));
    column->addWidget(v.Host, 0, Qt::AlignLeft);
    // The hint line is left out when the tile has none.
    if (!Tile.Hint.empty()) addText(QStringLiteral("<i>Try: %1</i>").arg(Escaped(Tile.Hint)));
    // Tile is moved into the view last because the labels above still read it.
    v.Tile = std::move(Tile);
    return v;
}

} // namespace

// A tab starts at the first tile and wherever the library differs from the current page's first
// tile. Prepared comes in Tiles() order, so each library's tiles are adjacent and share one page.
// FPages.back().front() exists because every new page receives its tile in the same pass.
TGalleryWindow::TGalleryWindow(TPreparedTiles Prepared) {
    setWindowTitle("Qyx gallery");
    TPageContent* content = nullptr;
    for (auto& [tile, control] : Prepared) {
        if (content == nullptr || FPages.back().front().Tile.Library != tile.Library) {
            auto* scroll = new QScrollArea;
            content = new TPageContent;
            scroll->setWidget(content);
            scroll->setWidgetResizable(true);
            addTab(scroll, QString::fromStdString(tile.Library));
            FPages.emplace_back();
        }
        TTileView v = MakeTile(std::move(tile), std::move(control));
        content->Flow()->addWidget(v.Frame);
        // The view is copied into FPages; its Frame and Host are raw pointers to widgets that now
        // sit in the page's layout.
        FPages.back().push_back(v);
    }
    // Saving the page shown, beside the tabs.
    auto* save = new QToolButton;
    save->setText(tr("Save page"));
    save->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(save);
    // Passing this as the context object disconnects the lambdas when the window is destroyed.
    menu->addAction(tr("As PDF..."), this, [this] { SaveCurrentPage(false); });
    menu->addAction(tr("As SVG..."), this, [this] { SaveCurrentPage(true); });
    save->setMenu(menu);
    setCornerWidget(save, Qt::TopRightCorner);
}

// Every tab is a QScrollArea made in the constructor, which is what the static_cast relies on.
QScrollArea* TGalleryWindow::PageScroll(int Index) const {
    return static_cast<QScrollArea*>(widget(Index));
}

// Tab texts are library names. The first matching tab is returned, or -1 when none matches.
int TGalleryWindow::PageIndex(const std::string& Library) const {
    for (int i = 0; i < count(); ++i)
        if (tabText(i).toStdString() == Library) return i;
    return -1;
}

// The page uses the content widget's full size, not the visible viewport, so tiles scrolled out of
// view are saved too. Paintings are added in drawing order. First comes the background. Then, for
// each tile, come its frame, its direct child widgets except the host, and last the host's control
// through AddControl, at the host's position mapped into content coordinates. Hidden children are
// skipped.
void TGalleryWindow::SavePage(int Index, const std::string& FileName) const {
    const QWidget* content = PageScroll(Index)->widget();
    qyx::TVectorPage page(content->width(), content->height());
    // The page's background, then per tile its frame, its texts and its control's picture.
    page.AddPainting([content](QPainter& P) {
        // render is non-const, hence the cast. With only DrawWindowBackground, child widgets are
        // not painted here.
        const_cast<QWidget*>(content)->render(&P, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    });
    for (const TTileView& t : FPages.at(static_cast<size_t>(Index))) {
        const QPoint at = t.Frame->pos();
        // Empty render flags draw the frame alone, without its background or children; at is the
        // frame's position within the content.
        page.AddPainting([frame = t.Frame, at](QPainter& P) { frame->render(&P, at, QRegion(), {}); });
        for (QWidget* part : t.Frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (part == t.Host || part->isHidden()) continue;
            // part->pos() is relative to the frame, so the frame's position is added.
            page.AddPainting([part, at](QPainter& P) { part->render(&P, at + part->pos(), QRegion(), {}); });
        }
        const QPoint host = t.Host->mapTo(content, QPoint(0, 0));
        page.AddControl(t.Host->control(), host.x(), host.y());
    }
    // The extension test ignores case, so "page.SVG" is saved as SVG. Any other name, including
    // one with no extension, is saved as PDF.
    if (QString::fromStdString(FileName).endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        page.SaveAsSvg(FileName);
    else
        page.SaveAsPdf(FileName);
}

// The suggested name is the tab's text with the chosen format's extension. An empty result means
// the dialog was cancelled. A save error is shown in a warning box rather than leaving the slot as
// an exception.
void TGalleryWindow::SaveCurrentPage(bool Svg) {
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Save page"), tabText(currentIndex()) + (Svg ? ".svg" : ".pdf"),
        Svg ? tr("SVG images (*.svg)") : tr("PDF documents (*.pdf)"));
    if (file.isEmpty()) return;
    try {
        SavePage(currentIndex(), file.toLocal8Bit().toStdString());
    } catch (const std::exception& e) {
        QMessageBox::warning(this, tr("Save page"), QString::fromLocal8Bit(e.what()));
    }
}

bool HaveWindow() {
    return true;
}

// The tiles are prepared before QApplication and InstallQtBackend because each script runs on its
// own test driver, which must not meet an installed Qt backend. The window lives in an inner block
// so it is destroyed before UninstallQtBackend.
int RunWindow(int& Argc, char** Argv, const TWindowScript& Script) {
    // The scripts run first, on their own stepped clock; then Qt takes over.
    auto prepared = PrepareAll();
    QApplication app(Argc, Argv);
    qyx::InstallQtBackend();
    int code = 0;
    {
        TGalleryWindow window(std::move(prepared));
        window.resize(1100, 760);
        window.show();
        // Without a snapshot prefix or a page to save, the window stays until the user closes it.
        if (!Script.SnapshotPrefix.empty() || !Script.SavePage.empty()) {
            // Pictures of the live pages, one per library, or one page saved; then quit.
            QTimer::singleShot(300, [&window, &Script, &code] {
                // show switches the tab and runs the event loop five rounds, so the page is laid
                // out and painted before it is grabbed or saved. The timer fires 300 ms after the
                // loop starts.
                const auto show = [&window](int Index) {
                    window.setCurrentIndex(Index);
                    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
                };
                // One PNG per tab, named prefix + tab text + ".png"; with the prefix "out/", the
                // qyxcarto page becomes out/qyxcarto.png.
                for (int i = 0; i < window.count() && !Script.SnapshotPrefix.empty(); ++i) {
                    show(i);
                    const QString name = QString::fromStdString(Script.SnapshotPrefix) + window.tabText(i) + ".png";
                    std::printf("%s\n", name.toLocal8Bit().constData());
                    // grab captures the window as shown, so only the visible part of a long page.
                    window.grab().save(name);
                }
                if (!Script.SavePage.empty()) {
                    // An unknown page name or a failing save sets exit code 1; snapshots already
                    // written stay on disk.
                    const int page = window.PageIndex(Script.SavePage);
                    try {
                        if (page < 0) throw std::runtime_error("no page " + Script.SavePage);
                        show(page);
                        window.SavePage(page, Script.SaveFile);
                        std::printf("%s\n", Script.SaveFile.c_str());
                    } catch (const std::exception& e) {
                        std::fprintf(stderr, "cannot save the page: %s\n", e.what());
                        code = 1;
                    }
                }
                // exit makes exec below return code, which is then assigned back to code.
                QApplication::exit(code);
            });
        }
        code = QApplication::exec();
    }
    qyx::UninstallQtBackend();
    return code;
}

} // namespace qyxgallery

#else

namespace qyxgallery {

bool HaveWindow() {
    return false;
}

// Built without Qt: there is no window, and the exit code is 2.
int RunWindow(int&, char**, const TWindowScript&) {
    return 2;
}

} // namespace qyxgallery

#endif
