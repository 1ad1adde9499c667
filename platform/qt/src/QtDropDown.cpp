// Drop-down windows in Qt pop-up windows: shown without activation, their mouse input posted to the
// drop-down, keys posted to the opener's window, and a press outside closing them.
#include "QtInternal.h"

#include <qyx/platform/DropDown.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace qyx {

namespace {

// A Qt pop-up, which takes mouse and keyboard while it is open, without becoming the active
// window.
class TQtDropDownWindow : public QWidget {
public:
    TQtDropDownWindow(TWinControl* DropDown, TWinControl* Opener)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), FDropDown(DropDown), FOpener(Opener) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setMouseTracking(true);
    }
    // After Detach every input event is ignored and paint fills white until the window is deleted.
    void Detach() { FDropDown = nullptr, FOpener = nullptr; }
    /// Set while the layer itself hides the window (then no close is fed back).
    bool FOwnHide = false;

protected:
    void paintEvent(QPaintEvent* E) override {
        QPainter p(this);
        if (FDropDown == nullptr) {
            p.fillRect(E->rect(), Qt::white);
            return;
        }
        PresentWindow(FDropDown, FBuffer, p, E->rect());
    }
    void mousePressEvent(QMouseEvent* E) override {
        if (FDropDown == nullptr) return;
        // While a pop-up is open, Qt delivers presses outside it to it; such a press closes the
        // drop-down and is not posted.
        if (!rect().contains(E->position().toPoint())) {
            CloseLater();
            return;
        }
        PostQtMouse(FDropDown, E, ikMouseDown, false);
    }
    // A double click is handled like a press, so a double click outside closes too.
    void mouseDoubleClickEvent(QMouseEvent* E) override { mousePressEvent(E); }
    void mouseReleaseEvent(QMouseEvent* E) override {
        if (FDropDown != nullptr) PostQtMouse(FDropDown, E, ikMouseUp, false);
    }
    void mouseMoveEvent(QMouseEvent* E) override {
        if (FDropDown != nullptr) PostQtMouse(FDropDown, E, ikMouseMove, false);
    }
    void wheelEvent(QWheelEvent* E) override {
        if (FDropDown != nullptr) PostQtWheel(FDropDown, E);
    }
    void leaveEvent(QEvent*) override {
        if (FDropDown != nullptr) PostQtLeave(FDropDown);
    }
    // The pop-up holds the keyboard while open; its keys belong to the opener's window.
    void keyPressEvent(QKeyEvent* E) override {
        // The drop-down never has the focus, so keys go to the top-level window of the opener,
        // whose focused control handles them.
        if (FOpener != nullptr) PostQtKey(FOpener->GetTopLevel(), E, true);
    }
    void keyReleaseEvent(QKeyEvent* E) override {
        if (FOpener != nullptr) PostQtKey(FOpener->GetTopLevel(), E, false);
    }
    // Qt closes pop-ups on its own too (another application activated): the drop-down follows.
    void hideEvent(QHideEvent*) override {
        // FOwnHide separates hides the layer asked for from Qt's own closing of the pop-up.
        if (!FOwnHide) CloseLater();
    }

private:
    // Runs CloseUp at a safe point, outside the Qt handler. The window may have been detached or
    // deleted in between, so both are checked again. Drop-downs that are not TDropDownWindow are
    // not closed.
    void CloseLater() {
        QPointer<TQtDropDownWindow> self(this);
        if (TQtBackend* b = TQtBackend::Instance())
            b->Defer([self] {
                if (!self || self->FDropDown == nullptr) return;
                if (auto* d = dynamic_cast<TDropDownWindow*>(self->FDropDown)) d->CloseUp();
            });
    }

    TWinControl* FDropDown;
    TWinControl* FOpener;
    TBitmap FBuffer;
};

class TQtDropDownHost : public TWindowHost {
public:
    // The pop-up window has no Qt parent; this host alone deletes it.
    TQtDropDownHost(TWinControl* DropDown, TWinControl* Opener)
        : FDropDown(DropDown), FOpener(Opener), FWindow(new TQtDropDownWindow(DropDown, Opener)) {}
    // The window is detached and marked as hidden by the layer, so the hide neither posts nor
    // feeds a close back. deleteLater leaves the deletion to Qt's event loop.
    ~TQtDropDownHost() override {
        if (!FWindow) return;
        FWindow->Detach();
        FWindow->FOwnHide = true;
        FWindow->hide();
        FWindow->deleteLater();
    }
    void Show() override {
        // Size and position are set before the first show, so the pop-up appears in place.
        BoundsChanged();
        if (!FWindow->isVisible()) FWindow->show();
    }
    void Hide() override {
        if (!FWindow->isVisible()) return;
        // Set only around the hide, so a close by Qt afterwards is still fed back.
        FWindow->FOwnHide = true;
        FWindow->hide();
        FWindow->FOwnHide = false;
    }
    void SurfaceChanged(const TRect& R) override { FWindow->update(QRect(R.Left, R.Top, R.Width(), R.Height())); }
    void BoundsChanged() override {
        // The Qt window gets the drop-down's client size, at least 1 by 1.
        FWindow->setFixedSize(std::max(1, FDropDown->GetClientWidth()), std::max(1, FDropDown->GetClientHeight()));
        // The drop-down's Left and Top are layer screen coordinates; they are mapped through where
        // the opener's form window really shows its client area.
        FWindow->move(QtScreenPointFor(FOpener, FDropDown->GetLeft(), FDropDown->GetTop()));
    }
    void CursorChanged(TCursor Cursor) override { FWindow->setCursor(QtCursorFor(Cursor)); }

private:
    TWinControl* FDropDown;
    TWinControl* FOpener;
    QPointer<TQtDropDownWindow> FWindow;
};

} // namespace

std::unique_ptr<TWindowHost> TQtBackend::CreateDropDownHost(TWinControl* Window, TWinControl* Opener) {
    return std::make_unique<TQtDropDownHost>(Window, Opener);
}

} // namespace qyx
