// QyxControlHost: one control of the layer inside a Qt widget hierarchy.
#include "QtInternal.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace qyx {

namespace {

/// Tells the host when its control is destroyed.
class TControlWatch : public TComponent {
public:
    // The watch has no owner; it exists only to receive the hosted control's free notification and
    // run FGone.
    explicit TControlWatch(std::function<void()> Gone) : TComponent(nullptr), FGone(std::move(Gone)) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // The watch is registered only on the hosted control, so any opRemove here means that
        // control is going. FGone runs without checking which component was passed.
        if (Operation == opRemove && FGone) FGone();
    }

private:
    std::function<void()> FGone;
};

/// The window host of the hosted top-level control: forwards repaints and cursor changes.
class TEmbedHost : public TWindowHost {
public:
    explicit TEmbedHost(QWidget* Widget) : FWidget(Widget) {}
    // Visibility follows the Qt widget and its parents, so showing and hiding from the layer do
    // nothing here.
    void Show() override {}
    void Hide() override {}
    void SurfaceChanged(const TRect& R) override {
        // Only schedules a Qt repaint of the dirty rectangle; paintEvent then presents it from the
        // layer's surface.
        if (FWidget) FWidget->update(QRect(R.Left, R.Top, R.Width(), R.Height()));
    }
    void Activate() override {
        // A graphic control's host has ClickFocus, which is not NoFocus, so activation can focus
        // it too.
        if (FWidget && !FWidget->hasFocus() && FWidget->focusPolicy() != Qt::NoFocus) FWidget->setFocus();
    }
    void CursorChanged(TCursor Cursor) override {
        if (FWidget) FWidget->setCursor(QtCursorFor(Cursor));
    }

private:
    QPointer<QWidget> FWidget;
};

} // namespace

// Shared state of the host widget. Top is what gets the window host and all input; Control may
// differ from Top only when Container exists.
struct QyxControlHost::TImpl {
    TControl* Control = nullptr;
    TWinControl* Top = nullptr;             ///< the control itself, or the container
    std::unique_ptr<TWinControl> Container; ///< for a graphic control
    std::unique_ptr<TControl> OwnedControl; ///< the control, when it has no owner
    std::unique_ptr<TControlWatch> Watch;
    // The control's size at construction, at least 1 by 1; stays invalid (default QSize) when the
    // host was built without a control.
    QSize Hint;
    // Composition bitmap kept between paints and handed to PresentWindow each time.
    TBitmap Buffer;
    bool Syncing = false;

    // Runs from the watch while the control is being destroyed elsewhere. Ownership is given up
    // without deleting, Control is cleared, and Top is cleared only when it was the control
    // itself; a container stays usable.
    void Forget() {
        if (OwnedControl) (void)OwnedControl.release(); // being destroyed by someone else
        Control = nullptr;
        if (!Container) Top = nullptr;
    }
};

QyxControlHost::QyxControlHost(TControl* Control, QWidget* Parent)
    : QWidget(Parent), F(std::make_unique<TImpl>()) {
    // Every paint covers its whole rectangle, either by presenting or by filling with the palette.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Fixed in both directions by default, so layouts keep the widget at its size hint.
    setStretch({});
    // A host without a control stays empty: Top is null, paint fills the background and all input
    // is dropped.
    if (Control == nullptr) return;
    F->Control = Control;
    // Example: a control 0 wide and 20 high gives a hint of 1 by 20.
    F->Hint = QSize(std::max(1, Control->GetWidth()), std::max(1, Control->GetHeight()));
    // An unowned control would otherwise have no one to delete it, so the host takes it.
    if (Control->GetOwner() == nullptr) F->OwnedControl.reset(Control);
    // The watch lives in F, so it cannot outlive the host whose F it clears.
    F->Watch = std::make_unique<TControlWatch>([this] { F->Forget(); });
    Control->FreeNotification(F->Watch.get());
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        // Detached so it becomes a parentless top-level whose Left and Top SyncBounds can set as
        // screen coordinates.
        if (w->GetParent() != nullptr) w->SetParent(nullptr);
        F->Top = w;
        setFocusPolicy(Qt::StrongFocus);
    } else {
        // A graphic control cannot carry a window host itself, so an unowned windowed container
        // does it.
        F->Container = std::make_unique<TWinControl>(nullptr);
        F->Container->SetBounds(0, 0, F->Hint.width(), F->Hint.height());
        F->Top = F->Container.get();
        Control->SetParent(F->Top);
        setFocusPolicy(Qt::ClickFocus);
    }
    // The window host goes in before SetVisible and HandleNeeded, so the repaints and cursor
    // changes they cause already reach this widget.
    F->Top->SetWindowHost(std::make_unique<TEmbedHost>(this));
    F->Top->SetVisible(true);
    F->Top->HandleNeeded();
    setCursor(QtCursorFor(Control->GetCursor()));
    // The resize event from this pushes the size into the layer through SyncBounds(true).
    resize(F->Hint);
}

QyxControlHost::~QyxControlHost() {
    // Detached first so nothing calls back into a widget that is being destroyed.
    if (F->Top != nullptr) F->Top->SetWindowHost(nullptr);
    if (F->Control != nullptr) {
        // Unregistered so that deleting the owned control below does not run Forget on the host's
        // own state.
        if (F->Watch) F->Control->RemoveFreeNotification(F->Watch.get());
        // A control someone else owns is taken out of the container before the container is
        // destroyed below.
        if (F->Container && F->Control->GetParent() == F->Container.get() && !F->OwnedControl)
            F->Control->SetParent(nullptr);
    }
    // The owned control goes before its container.
    F->OwnedControl.reset();
    F->Container.reset();
}

TControl* QyxControlHost::control() const {
    return F->Control;
}

QSize QyxControlHost::sizeHint() const {
    // Falls back to 100 by 30 only when there was no control, the one case where Hint stays
    // invalid.
    return F->Hint.isValid() ? F->Hint : QSize(100, 30);
}

// With Fixed policies this keeps layouts from shrinking the widget below its control's size.
QSize QyxControlHost::minimumSizeHint() const {
    return sizeHint();
}

void QyxControlHost::setStretch(Qt::Orientations Directions) {
    setSizePolicy(Directions.testFlag(Qt::Horizontal) ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  Directions.testFlag(Qt::Vertical) ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

Qt::Orientations QyxControlHost::stretch() const {
    Qt::Orientations o;
    // GrowFlag is part of Expanding but also of other policies such as Preferred, so a policy set
    // directly on the widget can also report a direction here.
    if (sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag) o |= Qt::Horizontal;
    if (sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag) o |= Qt::Vertical;
    return o;
}

bool QyxControlHost::event(QEvent* Event) {
    // Tab stays with a control that asks for it; otherwise Qt moves the focus on.
    if (Event->type() == QEvent::KeyPress && F->Top != nullptr) {
        auto* k = static_cast<QKeyEvent*>(Event);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            TWinControl* target =
                F->Top->GetFocusedControl() != nullptr ? F->Top->GetFocusedControl() : F->Top;
            // Asks the control that has the focus inside Top, or Top itself, whether it handles
            // Tab.
            const intptr_t code = target->Perform(WM_GETDLGCODE);
            if ((code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0) {
                // Sent straight to keyPressEvent and consumed, so QWidget::event never moves the
                // focus to the next widget.
                keyPressEvent(k);
                return true;
            }
        }
    }
    return QWidget::event(Event);
}

void QyxControlHost::paintEvent(QPaintEvent* Event) {
    QPainter p(this);
    if (F->Top == nullptr) {
        p.fillRect(Event->rect(), palette().window());
        return;
    }
    PresentWindow(F->Top, F->Buffer, p, Event->rect());
}

void QyxControlHost::SyncBounds(bool Resized) {
    if (F->Top == nullptr) return;
    // A parentless control's Left and Top are screen coordinates (menus open there).
    const QPoint g = mapToGlobal(QPoint(0, 0));
    // A pure move is skipped when the screen position is unchanged, for instance when the widget
    // and its parent moved by opposite amounts.
    if (!Resized && g.x() == F->Top->GetLeft() && g.y() == F->Top->GetTop()) return;
    try {
        // Layer code may throw here; the exception must not cross Qt, so it is reported later.
        F->Top->SetBounds(g.x(), g.y(), width(), height());
        // Only a resize stretches the graphic control over the whole container.
        if (Resized && F->Container && F->Control != nullptr) F->Control->SetBounds(0, 0, width(), height());
    } catch (...) {
        TQtBackend::ReportLater();
    }
    // The layer's loop must run to process the bounds change.
    if (TQtBackend* b = TQtBackend::Instance()) b->WorkPosted();
}

void QyxControlHost::resizeEvent(QResizeEvent*) {
    SyncBounds(true);
}

void QyxControlHost::moveEvent(QMoveEvent*) {
    // Qt reports only moves relative to the parent widget; a move of the whole window reaches the
    // layer through the SyncBounds call on each mouse press.
    SyncBounds(false);
}

void QyxControlHost::mousePressEvent(QMouseEvent* Event) {
    // Brings the screen position up to date before a press that may open something at the
    // control's coordinates.
    SyncBounds(false);
    PostQtMouse(F->Top, Event, ikMouseDown, false);
}

void QyxControlHost::mouseReleaseEvent(QMouseEvent* Event) {
    PostQtMouse(F->Top, Event, ikMouseUp, false);
}

void QyxControlHost::mouseDoubleClickEvent(QMouseEvent* Event) {
    PostQtMouse(F->Top, Event, ikMouseDown, true);
}

void QyxControlHost::mouseMoveEvent(QMouseEvent* Event) {
    PostQtMouse(F->Top, Event, ikMouseMove, false);
}

void QyxControlHost::leaveEvent(QEvent*) {
    PostQtLeave(F->Top);
}

void QyxControlHost::wheelEvent(QWheelEvent* Event) {
    PostQtWheel(F->Top, Event);
}

void QyxControlHost::keyPressEvent(QKeyEvent* Event) {
    PostQtKey(F->Top, Event, true);
}

void QyxControlHost::keyReleaseEvent(QKeyEvent* Event) {
    PostQtKey(F->Top, Event, false);
}

void QyxControlHost::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    // QPointer because the deferred action may run after this widget is deleted.
    QPointer<QyxControlHost> self(this);
    if (TQtBackend* b = TQtBackend::Instance())
        b->Defer([self] {
            if (!self || self->F->Top == nullptr) return;
            TWinControl* top = self->F->Top;
            // Nothing to do when the layer already counts Top as active or Top cannot take the
            // focus.
            if (Application()->GetActiveWindow() == top || !top->CanFocus()) return;
            // The focus returns to the control inside Top that last had it, falling back to Top.
            TWinControl* target = top->GetFocusedControl();
            (target != nullptr && target->CanFocus() ? target : top)->SetFocus();
        });
}

} // namespace qyx
