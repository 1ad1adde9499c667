// Popup menus as Qt menus: the layer's item tree becomes a QMenu shown with its own nested loop.
#include "QtInternal.h"

#include <qyx/platform/Controls.h>
#include <qyx/platform/Menus.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

namespace qyx {

namespace {

/// The item's picture as an icon (the bitmap's transparent colour left out), or a null icon.
QIcon IconFor(const TBitmap& Bitmap) {
    if (Bitmap.GetEmpty()) return {};
    QImage image = BitmapToQImage(Bitmap);
    if (Bitmap.GetTransparent()) {
        const TColor t = ColorToRGB(Bitmap.GetTransparentColor());
        const QRgb key = qRgb(t & 0xFF, (t >> 8) & 0xFF, (t >> 16) & 0xFF);
        QImage masked = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < masked.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
            for (int x = 0; x < masked.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
        }
        image = masked;
    }
    return QIcon(QPixmap::fromImage(image));
}

/// Adds Parent's visible sub-items to Menu: "-" captions as separators, items with sub-items as
/// sub-menus, every other item as an action carrying its command number.
void AddItems(QMenu* Menu, const TMenuItem* Parent) {
    for (int i = 0; i < Parent->GetCount(); ++i) {
        const TMenuItem* item = Parent->GetItems(i);
        if (!item->GetVisible()) continue;
        if (item->GetCaption() == "-") {
            Menu->addSeparator();
            continue;
        }
        const QString caption = Cp1252ToQString(item->GetCaption());
        const QIcon icon = IconFor(*item->GetBitmap());
        if (item->GetCount() > 0) {
            QMenu* sub = Menu->addMenu(icon, caption);
            sub->setEnabled(item->GetEnabled());
            AddItems(sub, item);
            continue;
        }
        QAction* action = Menu->addAction(icon, caption);
        action->setEnabled(item->GetEnabled());
        if (item->GetChecked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setData(item->GetCommand());
    }
}

class TQtPopupMenus : public TPopupMenuService {
public:
    TMenuItem* TrackPopupMenu(TPopupMenu* Menu, int X, int Y) override {
        TPopupMenuTracking tracking(Menu);
        if (!tracking.IsOpen()) return nullptr; // one menu at a time
        QMenu menu;
        AddItems(&menu, Menu->GetItems());
        if (menu.actions().isEmpty()) return nullptr;
        QPointer<QMenu> shown(&menu);
        tracking.OnMenuDestroyed = [shown] {
            if (shown) shown->close();
        };
        QAction* chosen = menu.exec(QtScreenPointFor(dynamic_cast<TControl*>(Menu->GetPopupComponent()), X, Y));
        if (chosen == nullptr || !chosen->data().isValid()) return nullptr;
        // The items as they are now: one disabled or deleted while the menu was open is not chosen.
        return tracking.Choosable(chosen->data().toInt());
    }
};

} // namespace

void InstallQtPopupMenus() {
    SetPopupMenuService(std::make_unique<TQtPopupMenus>());
}

} // namespace qyx
