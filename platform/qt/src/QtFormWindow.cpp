// Forms in Qt windows: the window host the backend creates for every shown form.
#include "QtInternal.h"

#include <qyx/platform/Forms.h>
#include <qyx/platform/ScopeGuard.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace qyx {

namespace {

/// The top-level Qt window of a form: presents its picture and posts its input.
class TQtFormWindow : public QWidget {
public:
    // No Qt parent, so the widget is a top-level window.
    explicit TQtFormWindow(TWinControl* Form) : FForm(Form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    /// The form went away: the window only waits to be deleted.
    void Detach() { FForm = nullptr; }
    // Lets QtFormClientOrigin find the window that belongs to a form.
    TWinControl* Form() const { return FForm; }
    /// Set while the window follows the form's bounds (so Qt's move and resize are not fed back).
    bool FSyncing = false;

protected:
    bool event(QEvent* E) override {
        if (E->type() == QEvent::WindowActivate && FForm != nullptr) {
            QPointer<TQtFormWindow> self(this);
            // When Qt activates the window, a visible, enabled form that is not active gets Show
            // at the next safe point.
            Defer([self] {
                if (!self || self->FForm == nullptr) return;
                auto* f = dynamic_cast<TCustomForm*>(self->FForm);
                if (f != nullptr && f->GetVisible() && f->GetEnabled() && !f->GetActive()) f->Show();
            });
        }
        // Tab and Shift+Tab belong to the form's own navigation.
        if (E->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(E);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                // Handled before QWidget::event, so Qt's focus chain never sees Tab.
                keyPressEvent(k);
                return true;
            }
        }
        return QWidget::event(E);
    }
    // Qt never moves the focus on its own; focus moves only inside the form.
    bool focusNextPrevChild(bool) override { return false; }
    void paintEvent(QPaintEvent* E) override {
        QPainter p(this);
        if (FForm == nullptr) {
            p.fillRect(E->rect(), Qt::white);
            return;
        }
        PresentWindow(FForm, FBuffer, p, E->rect());
    }
    void resizeEvent(QResizeEvent*) override { FollowWindow(); }
    void moveEvent(QMoveEvent*) override { FollowWindow(); }
    void closeEvent(QCloseEvent* E) override {
        // The window stays open. A form decides through Close, which may refuse; any other control
        // is hidden.
        E->ignore();
        QPointer<TQtFormWindow> self(this);
        Defer([self] {
            if (!self || self->FForm == nullptr) return;
            if (auto* f = dynamic_cast<TCustomForm*>(self->FForm))
                f->Close();
            else
                self->FForm->Hide();
        });
    }
    void mousePressEvent(QMouseEvent* E) override { PostQtMouse(FForm, E, ikMouseDown, false); }
    void mouseReleaseEvent(QMouseEvent* E) override { PostQtMouse(FForm, E, ikMouseUp, false); }
    void mouseDoubleClickEvent(QMouseEvent* E) override { PostQtMouse(FForm, E, ikMouseDown, true); }
    void mouseMoveEvent(QMouseEvent* E) override { PostQtMouse(FForm, E, ikMouseMove, false); }
    void leaveEvent(QEvent*) override { PostQtLeave(FForm); }
    void wheelEvent(QWheelEvent* E) override { PostQtWheel(FForm, E); }
    void keyPressEvent(QKeyEvent* E) override { PostQtKey(FForm, E, true); }
    void keyReleaseEvent(QKeyEvent* E) override { PostQtKey(FForm, E, false); }

private:
    // Drops the action when no backend is installed.
    static void Defer(std::function<void()> Action) {
        if (TQtBackend* b = TQtBackend::Instance()) b->Defer(std::move(Action));
    }
    /// The user (or the window manager) moved or resized the window: the form follows.
    void FollowWindow() {
        // Moves and resizes caused by BoundsChanged, and those of a hidden window, are not fed
        // back.
        if (FSyncing || FForm == nullptr || !isVisible()) return;
        QPointer<TQtFormWindow> self(this);
        Defer([self] {
            if (!self || self->FForm == nullptr) return;
            TWinControl* f = self->FForm;
            // frameGeometry gives the outer position, which BoundsChanged sets through move; the
            // widget's own size is the client area.
            const QRect frame = self->frameGeometry();
            const int cw = self->width(), ch = self->height();
            // ow and oh are the form's border sizes. Example: a 400 by 300 form with a 392 by 270
            // client area gives 8 and 30; a window resized to 500 by 400 becomes SetBounds with
            // 508 by 430.
            const int ow = f->GetWidth() - f->GetClientWidth(), oh = f->GetHeight() - f->GetClientHeight();
            if (f->GetLeft() == frame.x() && f->GetTop() == frame.y() && f->GetClientWidth() == cw &&
                f->GetClientHeight() == ch)
                return;
            // The SetBounds below calls BoundsChanged, which then returns at once instead of
            // moving the window back. TScopeExit clears the flag even when SetBounds throws.
            self->FSyncing = true;
            const TScopeExit synced([self] { self->FSyncing = false; });
            f->SetBounds(frame.x(), frame.y(), cw + ow, ch + oh);
        });
    }

    TWinControl* FForm;
    TBitmap FBuffer;
};

class TQtWindowHost : public TWindowHost {
public:
    explicit TQtWindowHost(TWinControl* Form) : FForm(Form), FWindow(new TQtFormWindow(Form)) {
        // Title and geometry are set before the first show.
        CaptionChanged();
        BoundsChanged();
    }
    ~TQtWindowHost() override {
        if (!FWindow) return;
        // Detached first: paint then fills white and input is posted with a null form, which
        // PostQt* drop.
        FWindow->Detach();
        FWindow->hide();
        FWindow->deleteLater();
    }
    void Show() override {
        BoundsChanged();
        FWindow->show();
        FWindow->raise();
        FWindow->activateWindow();
    }
    void Hide() override { FWindow->hide(); }
    void SurfaceChanged(const TRect& R) override {
        FWindow->update(QRect(R.Left, R.Top, R.Width(), R.Height()));
    }
    void BoundsChanged() override {
        // Re-entrant calls return at once; the flag also keeps FollowWindow from feeding this
        // method's own moves and resizes back.
        if (FWindow->FSyncing) return;
        FWindow->FSyncing = true;
        const auto* f = dynamic_cast<const TCustomForm*>(FForm);
        // A window that is not a TCustomForm counts as bsNone and gets a frameless window.
        const TFormBorderStyle style = f != nullptr ? f->GetBorderStyle() : bsNone;
        Qt::WindowFlags flags = Qt::Window;
        if (style == bsNone) flags |= Qt::FramelessWindowHint;
        // Dialog and tool styles replace the flags outright, so only bsNone is frameless.
        if (style == bsDialog) flags = Qt::Dialog;
        if (style == bsToolWindow || style == bsSizeToolWin) flags = Qt::Tool;
        // FFlags starts as Qt::Window, which a parentless widget already has, so the flags are set
        // only when the style calls for another kind.
        if (flags != FFlags) {
            // Changing the flags re-creates the native window, hidden.
            FFlags = flags;
            const bool shown = FWindow->isVisible();
            FWindow->setWindowFlags(flags);
            if (shown) FWindow->show();
        }
        // The Qt window holds the client area; the form's border is left to the window manager.
        const int w = std::max(1, FForm->GetClientWidth()), h = std::max(1, FForm->GetClientHeight());
        // Only sizeable styles can be resized by the user; the rest are fixed at the client size.
        if (style == bsSizeable || style == bsSizeToolWin) {
            FWindow->setMinimumSize(1, 1);
            FWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            FWindow->resize(w, h);
        } else {
            FWindow->setFixedSize(w, h);
        }
        FWindow->move(FForm->GetLeft(), FForm->GetTop());
        FWindow->FSyncing = false;
    }
    // The caption is held as code page 1252 text.
    void CaptionChanged() override { FWindow->setWindowTitle(Cp1252ToQString(FForm->GetCaption())); }
    void Activate() override {
        // A hidden or already active window is left alone.
        if (!FWindow->isVisible() || FWindow->isActiveWindow()) return;
        FWindow->raise();
        FWindow->activateWindow();
    }
    void CursorChanged(TCursor Cursor) override { FWindow->setCursor(QtCursorFor(Cursor)); }

private:
    TWinControl* FForm;
    QPointer<TQtFormWindow> FWindow;
    Qt::WindowFlags FFlags = Qt::Window;
};

} // namespace

// Scans every top-level widget for the visible window of Form; its widget origin is the client
// area's screen position, which may differ from the frame position because of the window manager's
// frame.
bool QtFormClientOrigin(TWinControl* Form, QPoint& Origin) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<TQtFormWindow*>(w);
        if (window == nullptr || window->Form() != Form || !window->isVisible()) continue;
        Origin = window->mapToGlobal(QPoint(0, 0));
        return true;
    }
    return false;
}

QPoint QtScreenPointFor(TControl* Control, int X, int Y) {
    TWinControl* top = Control != nullptr ? Control->GetTopLevel() : nullptr;
    QPoint origin;
    // With no top-level or no visible window the point is returned as it is.
    if (top == nullptr || !QtFormClientOrigin(top, origin)) return {X, Y};
    const TPoint layer = top->GetClientOrigin();
    // Example: layer client origin (100, 130), Qt client origin (102, 150): point (120, 140)
    // becomes (122, 160).
    return {X - layer.x + origin.x(), Y - layer.y + origin.y()};
}

std::unique_ptr<TWindowHost> TQtBackend::CreateHost(TWinControl* Window) {
    return std::make_unique<TQtWindowHost>(Window);
}

} // namespace qyx
