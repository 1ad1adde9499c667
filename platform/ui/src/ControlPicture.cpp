// Pictures of controls: paints a control's tree afresh and composes it into a bitmap.
#include "UiInternal.h"

#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/Exceptions.h>

namespace qyx {

namespace {

/// Paints W's whole client area and then its windowed descendants' (graphic children are painted
/// by their windowed parent). WM_PAINT is sent directly, so it works also while W is not showing.
void PaintWindowTree(TWinControl* W) {
    TRect all{0, 0, W->GetClientWidth(), W->GetClientHeight()};
    if (!all.IsEmpty()) W->Perform(WM_PAINT, 0, reinterpret_cast<intptr_t>(&all));
    for (int i = 0; i < W->GetControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(W->GetControls(i));
            child != nullptr && child->GetVisible())
            PaintWindowTree(child);
}

} // namespace

void TUiInternal::CopyControlPicture(TControl* Control, TBitmap* Dest) {
    Dest->SetPixelFormat(pf32bit);
    Dest->SetSize(Control->GetClientWidth(), Control->GetClientHeight());
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        w->PaintTo(Dest->GetCanvas(), 0, 0);
        return;
    }
    TPoint off;
    TControl* holder = HolderOf(Control, off);
    EnsureSurface(holder);
    TCanvas* c = Dest->GetCanvas();
    const TCopyMode mode = c->GetCopyMode();
    c->SetCopyMode(cmSrcCopy);
    c->CopyRect({0, 0, Dest->GetWidth(), Dest->GetHeight()}, Surface(holder)->GetCanvas(),
                {off.x, off.y, off.x + Dest->GetWidth(), off.y + Dest->GetHeight()});
    c->SetCopyMode(mode);
}

void PaintControlTo(TControl* Control, TBitmap* Dest) {
    if (Control == nullptr || Dest == nullptr) return;
    if (Control->GetClientWidth() <= 0 || Control->GetClientHeight() <= 0) {
        Dest->SetPixelFormat(pf32bit);
        Dest->SetSize(Control->GetClientWidth(), Control->GetClientHeight());
        return;
    }
    // Paint afresh first: a windowed control with its windowed descendants; a graphic control on
    // its holder (its windowed parent, or its own surface when it has no parent).
    TPoint off;
    TControl* holder = dynamic_cast<TWinControl*>(Control) ? Control : TUiInternal::HolderOf(Control, off);
    if (auto* w = dynamic_cast<TWinControl*>(holder)) {
        PaintWindowTree(w);
    } else {
        TUiInternal::EnsureSurface(holder);
        TUiInternal::PaintGraphic(holder);
    }
    TUiInternal::CopyControlPicture(Control, Dest);
}

void SaveControlPicture(TControl* Control, const std::string& FileName) {
    if (Control == nullptr) throw EInvalidArgument("SaveControlPicture: no control");
    TBitmap picture;
    PaintControlTo(Control, &picture);
    picture.SaveToFile(FileName);
}

} // namespace qyx
