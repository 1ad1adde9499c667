// The gallery window (Qt): a tab per library, each page a scrolling grid of tiles that reflows with
// the window's width. Only built with qyxqt.
#pragma once

#include "Gallery.h"

#include <QLayout>
#include <QTabWidget>

#include <memory>
#include <vector>

class QFrame;
class QScrollArea;

namespace qyx {
class QyxControlHost;
}

namespace qyxgallery {

/// Lays fixed-size items out left to right in rows, wrapping to a new row where the width ends; its
/// height follows from the width given (height for width), its minimum width is the widest item's.
class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* Parent, int Spacing);
    ~TFlowLayout() override;
    void addItem(QLayoutItem* Item) override;
    int count() const override;
    QLayoutItem* itemAt(int Index) const override;
    QLayoutItem* takeAt(int Index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& Rect) override;

private:
    /// Places the items in Rect (or only measures when Apply is false); returns the height used.
    int Arrange(const QRect& Rect, bool Apply) const;
    std::vector<QLayoutItem*> FItems;
    int FSpacing;
};

/// One tile on a page: its frame (title, hosted control, hint) and the host.
struct TTileView {
    TTile Tile;
    QFrame* Frame = nullptr;
    qyx::QyxControlHost* Host = nullptr;
};

/// The window: prepared tiles, one page per library.
class TGalleryWindow : public QTabWidget {
public:
    /// Takes the tiles with their prepared controls (PrepareTile), in Tiles() order.
    TGalleryWindow(TPreparedTiles Prepared);
    /// The tiles of page Index.
    const std::vector<TTileView>& PageTiles(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    QScrollArea* PageScroll(int Index) const;
    /// The index of the page of Library, or -1.
    int PageIndex(const std::string& Library) const;
    /// Saves page Index whole (also what is scrolled out of view) as one vector page: the tiles'
    /// frames and texts as Qt draws them, each control's picture as lines, shapes and text. SVG for
    /// a name ending in .svg, PDF otherwise. Raises what the vector output raises.
    void SavePage(int Index, const std::string& FileName) const;

private:
    /// Asks for a file and saves the current page in the format Filter names.
    void SaveCurrentPage(bool Svg);

    std::vector<std::vector<TTileView>> FPages;
};

} // namespace qyxgallery
