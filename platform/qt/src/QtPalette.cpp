// The system colour table taken from the Qt application's palette, on request.
#include "QtInternal.h"

#include <qyx/platform/Forms.h>
#include <qyx/platform/Screen.h>

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>

namespace qyx {

namespace {

// Splits the Qt colour into its 0–255 red, green and blue channels and packs them with RGB; alpha
// is dropped.
TColor FromQColor(const QColor& C) {
    return RGB(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()),
               static_cast<uint8_t>(C.blue()));
}

void ApplyPalette(const QPalette& P) {
    // Only the low byte of each cl* constant goes to SetSysColor as the table index, with the
    // colour taken from the given group and role of P.
    const auto set = [&](TColor SysColor, QPalette::ColorGroup Group, QPalette::ColorRole Role) {
        SetSysColor(SysColor & 0xFF, FromQColor(P.color(Group, Role)));
    };
    constexpr auto A = QPalette::Active;
    set(clWindow, A, QPalette::Base);
    set(clWindowText, A, QPalette::Text);
    set(clBtnFace, A, QPalette::Button);
    set(clBtnText, A, QPalette::ButtonText);
    set(clBtnHighlight, A, QPalette::Light);
    set(cl3DLight, A, QPalette::Midlight);
    set(clBtnShadow, A, QPalette::Dark);
    set(cl3DDkShadow, A, QPalette::Shadow);
    set(clHighlight, A, QPalette::Highlight);
    set(clHighlightText, A, QPalette::HighlightedText);
    set(clGrayText, QPalette::Disabled, QPalette::Text);
    set(clMenu, A, QPalette::Window);
    set(clMenuText, A, QPalette::WindowText);
    set(clInfoBk, A, QPalette::ToolTipBase);
    set(clInfoText, A, QPalette::ToolTipText);
}

// Invalidates W and, recursively, only its windowed children; controls that are not TWinControl
// are left to their parent's repaint.
void InvalidateTree(TWinControl* W) {
    W->Invalidate();
    for (int i = 0; i < W->GetControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(W->GetControls(i))) InvalidateTree(c);
}

/// Everything on screen shows the new colours: shown forms and the controls of every host.
void RepaintAll() {
    for (int i = 0; i < Screen()->GetFormCount(); ++i)
        if (TCustomForm* f = Screen()->GetForms(i)) InvalidateTree(f);
    // Without a Qt application there are no widgets to walk, so only the forms are repainted.
    if (qApp != nullptr)
        for (QWidget* w : QApplication::allWidgets())
            if (auto* host = dynamic_cast<QyxControlHost*>(w);
                host != nullptr && host->control() != nullptr) {
                // Climbs from the hosted control to its topmost parent so that the whole tree it
                // belongs to repaints, then asks the Qt widget itself to update.
                TControl* root = host->control();
                while (root->GetParent() != nullptr) root = root->GetParent();
                if (auto* rw = dynamic_cast<TWinControl*>(root)) InvalidateTree(rw);
                host->update();
            }
    if (TQtBackend* b = TQtBackend::Instance()) b->WorkPosted();
}

/// Follows palette changes of the application while the mapping is on.
class TPaletteWatch : public QObject {
public:
    // Returning false lets the palette change and every other event go on to their usual handlers.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == qApp && Event->type() == QEvent::ApplicationPaletteChange) {
            ApplyPalette(QApplication::palette());
            RepaintAll();
        }
        return false;
    }
};

bool GUseQtPalette = false;
// QPointer turns null once the watch is deleted, whether here or by qApp as its parent, so the
// next switch-on creates a new one.
QPointer<TPaletteWatch> GWatch;

} // namespace

void SetUseQtPalette(bool Use) {
    // Setting the current value again does nothing, not even a repaint.
    if (Use == GUseQtPalette) return;
    GUseQtPalette = Use;
    if (Use) {
        ApplyPalette(QApplication::palette());
        // The palette is applied even without a Qt application, but changes are only followed when
        // qApp exists; the filter is installed once.
        if (qApp != nullptr && GWatch == nullptr) {
            GWatch = new TPaletteWatch;
            GWatch->setParent(qApp);
            qApp->installEventFilter(GWatch);
        }
    } else {
        // Deleting a null pointer is a no-op; a deleted QObject is dropped from qApp's filter list
        // by Qt, after which the default colours come back.
        delete GWatch.data();
        ResetSysColors();
    }
    // Both switching on and off repaint, so the new colours show at once.
    RepaintAll();
}

bool GetUseQtPalette() {
    return GUseQtPalette;
}

} // namespace qyx
