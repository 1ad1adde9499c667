// TCustomForm: frame metrics, showing and hiding, activation, modal showing and closing.
#include "UiInternal.h"

#include <algorithm>

namespace qyx {

namespace {

// Checks whether F is still in the screen's form list. Forms join that list in their constructor
// and leave it in their destructor, so this detects forms destroyed while a modal loop ran.
bool IsLiveForm(const TCustomForm* F) {
    const TScreen* s = Screen();
    for (int i = 0; i < s->GetFormCount(); ++i)
        if (s->GetForms(i) == F) return true;
    return false;
}

/// The window to activate when Leaving hides: the main form, else the last visible form.
TWinControl* NextWindow(const TCustomForm* Leaving) {
    TCustomForm* main = Application()->GetMainForm();
    // The main form wins when it is not the one leaving and can take activation.
    if (main != nullptr && main != Leaving && main->GetVisible() && main->GetEnabled()) return main;
    const TScreen* s = Screen();
    // Otherwise the forms are scanned from the highest index down.
    for (int i = s->GetFormCount() - 1; i >= 0; --i) {
        TCustomForm* f = s->GetForms(i);
        if (f != Leaving && f->GetVisible() && f->GetEnabled()) return f;
    }
    return nullptr;
}

// Focus goes to the window's focused control if it can still take focus. Otherwise it goes to the
// first control FindNextControl yields, and failing that to the window itself. HandleNeeded runs
// first so the target has a handle to focus.
void FocusWindow(TWinControl* Window) {
    TWinControl* f = Window->GetFocusedControl();
    if (f != nullptr && !f->CanFocus()) f = nullptr;
    if (f == nullptr) f = Window->FindNextControl(nullptr, true, true);
    TWinControl* target = f != nullptr ? f : Window;
    target->HandleNeeded();
    TUiInternal::SetFocusTo(target);
}

} // namespace

// Forms start hidden and are registered with the screen here, which makes IsLiveForm true for
// them.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    FVisible = false;
    FColor = clBtnFace;
    FParentColor = false;
    FParentFont = false;
    FControlStyle.Include(csAcceptsControls);
    FWidth = 400;
    FHeight = 300;
    TUiInternal::AddForm(this);
}

TCustomForm::~TCustomForm() {
    // Marked as destroying before hiding, so hide processing can tell the form is going away.
    // Leaving the form list makes IsLiveForm false, and a dangling main-form pointer is cleared.
    SetDestroying();
    if (GetVisible() && GetWindowHost() != nullptr) GetWindowHost()->Hide();
    TUiInternal::RemoveForm(this);
    if (Application()->GetMainForm() == this) Application()->SetMainForm(nullptr);
}

// Border is the frame thickness on each side and Caption the title bar height, in pixels.
// bsSizeable gives 4 and 19, so GetClientOffset is (4, 23).
void TCustomForm::FrameMetrics(int& Border, int& Caption) const {
    switch (FBorderStyle) {
    case bsNone: Border = 0, Caption = 0; break;
    case bsSingle:
    case bsDialog: Border = 3, Caption = 19; break;
    case bsSizeable: Border = 4, Caption = 19; break;
    case bsToolWindow: Border = 3, Caption = 15; break;
    case bsSizeToolWin: Border = 4, Caption = 15; break;
    }
}

TPoint TCustomForm::GetClientOffset() const {
    int b = 0, c = 0;
    FrameMetrics(b, c);
    return {b, b + c};
}

// Example: a 400x300 bsSingle outer size gives 400-6 by 300-6-19, that is 394x275.
void TCustomForm::OuterToClient(int& Width, int& Height) const {
    int b = 0, c = 0;
    FrameMetrics(b, c);
    Width -= 2 * b;
    Height -= 2 * b + c;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Invalidate();
    // The client area moves with the frame, so children are realigned and the host is told the
    // bounds changed.
    Realign();
    if (GetWindowHost() != nullptr) GetWindowHost()->BoundsChanged();
}

TWinControl* TCustomForm::GetActiveControl() const {
    return GetFocusedControl();
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    // Passing the form itself means no active control. The form must contain Control, or
    // EInvalidOperation is thrown.
    if (Control == this) Control = nullptr;
    if (Control != nullptr && !ContainsControl(Control)) throw EInvalidOperation("Invalid control");
    // While active and visible, focus moves at once; nullptr moves focus onto the form itself.
    // Otherwise the choice is only recorded and takes effect when the form is next activated.
    if (GetActive() && GetVisible()) {
        if (Control != nullptr) {
            Control->SetFocus();
        } else if (GetFocusedControl() != nullptr) {
            HandleNeeded();
            TUiInternal::SetFocusTo(this);
        }
        return;
    }
    TUiInternal::SetFocusedControl(this, Control);
}

void TCustomForm::SelectFirst() {
    if (TWinControl* c = FindNextControl(nullptr, true, true)) c->SetFocus();
}

bool TCustomForm::GetActive() const {
    return Application()->GetActiveWindow() == this;
}

void TCustomForm::Show() {
    // Showing a visible form only re-activates it.
    if (GetVisible()) {
        if (GetEnabled() && !GetActive()) FocusWindow(this);
        return;
    }
    SetVisible(true);
}

void TCustomForm::Hide() {
    SetVisible(false);
}

void TCustomForm::VisibleChanged() {
    if (GetVisible()) {
        // Placement happens only on the first show. The host window comes from the backend lazily;
        // without a backend the form has no host and the host calls are skipped.
        if (!FPlaced) PlaceOnFirstShow();
        FPlaced = true;
        HandleNeeded();
        if (GetWindowHost() == nullptr && Application()->GetBackend() != nullptr)
            SetWindowHost(Application()->GetBackend()->CreateHost(this));
        TWinControl::VisibleChanged();
        if (GetWindowHost() != nullptr) GetWindowHost()->Show();
        DoShow();
        // Visibility is rechecked because an OnShow handler may have hidden the form.
        if (GetVisible() && GetEnabled()) FocusWindow(this);
        return;
    }
    // Read before hiding, because hiding may move activation away.
    const bool wasActive = GetActive();
    DoHide();
    TWinControl::VisibleChanged();
    if (GetWindowHost() != nullptr) GetWindowHost()->Hide();
    // Activation is handed on only when this form held it. A modal form returns to the window
    // active before ShowModal if that window is still live, visible and enabled; other forms use
    // NextWindow.
    if (!wasActive) return;
    TWinControl* next = nullptr;
    if (FModal && FPrevActive != nullptr) {
        auto* prev = dynamic_cast<TCustomForm*>(FPrevActive);
        if (prev != nullptr && IsLiveForm(prev) && prev->GetVisible() && prev->GetEnabled()) next = prev;
    } else {
        next = NextWindow(this);
    }
    // Focus moves only if nothing else became active in the meantime.
    if (next != nullptr && Application()->GetActiveWindow() == nullptr) FocusWindow(next);
}

void TCustomForm::PlaceOnFirstShow() {
    TRect area{0, 0, Screen()->GetWidth(), Screen()->GetHeight()};
    const TCustomForm* centre = nullptr;
    // Screen and desktop centre use the whole screen. Main- or owner-form centre uses that form's
    // bounds when it is visible and not this form, and falls back to the screen otherwise. Any
    // other position keeps the bounds. Example: a 400x300 form on a 1024x768 screen goes to (312,
    // 234).
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter: break;
    case poMainFormCenter: centre = Application()->GetMainForm(); break;
    case poOwnerFormCenter: centre = dynamic_cast<const TCustomForm*>(GetOwner()); break;
    default: return;
    }
    if (centre != nullptr && centre != this && centre->GetVisible()) area = centre->GetBoundsRect();
    SetBounds(area.Left + (area.Width() - GetWidth()) / 2, area.Top + (area.Height() - GetHeight()) / 2, GetWidth(),
              GetHeight());
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::TextChanged() {
    if (GetWindowHost() != nullptr) GetWindowHost()->CaptionChanged();
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    // OnCloseQuery may veto by setting canClose to false.
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    // A modal form only sets a result here. The loop in ShowModal then runs CloseQuery and
    // OnClose.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    // Closing the main form terminates the application, whatever caHide or caFree then does.
    if (Application()->GetMainForm() == this) Application()->Terminate();
    if (action == caHide) Hide();
    if (action == caFree) Release();
}

void TCustomForm::Release() {
    // Deletion is posted rather than done at once, so the form outlives the handlers that are
    // still running on the stack.
    PostMessage(GetHandle(), CM_RELEASE, 0, 0);
}

void TCustomForm::DefaultHandler(TMessage& Message) {
    if (Message.Msg == CM_RELEASE) {
        // Nothing may touch members after this delete.
        delete this;
        return;
    }
    TWinControl::DefaultHandler(Message);
}

TModalResult TCustomForm::ShowModal() {
    // Throws if the form is already visible or modal. Mouse capture is cleared, and the window
    // active before is kept for VisibleChanged.
    if (GetVisible() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
    Application()->SetCaptureControl(nullptr);
    FModal = true;
    FModalResult = mrNone;
    FPrevActive = Application()->GetActiveWindow();
    std::vector<TCustomForm*> disabled;
    const TScreen* s = Screen();
    // Forms are collected first and disabled afterwards, so only forms that were enabled are
    // re-enabled later.
    for (int i = 0; i < s->GetFormCount(); ++i) {
        TCustomForm* f = s->GetForms(i);
        if (f != this && f->GetVisible() && f->GetEnabled()) disabled.push_back(f);
    }
    for (TCustomForm* f : disabled) f->SetEnabled(false);

    // However the loop ends: the other forms come back, the form hides, focus returns.
    struct TRestore {
        TCustomForm& Form;
        std::vector<TCustomForm*>& Disabled;
        // Runs on normal return and on exceptions. Forms destroyed during the loop are skipped by
        // the IsLiveForm check.
        ~TRestore() {
            for (TCustomForm* f : Disabled)
                if (IsLiveForm(f)) f->SetEnabled(true);
            if (Form.GetVisible()) Form.Hide();
            Form.FModal = false;
            Form.FPrevActive = nullptr;
        }
    } restore{*this, disabled};

    Show();
    Application()->RunUntil([this] {
        // The predicate runs on each loop check. It stops the loop only once a result is set and
        // neither CloseQuery nor OnClose (caNone) vetoes. A veto clears the result, so the form
        // stays up.
        if (FModalResult == mrNone) return false;
        bool ok = CloseQuery();
        if (ok) {
            TCloseAction action = caHide;
            if (OnClose) OnClose(this, action);
            ok = action != caNone;
        }
        if (!ok) FModalResult = mrNone;
        return ok;
    });
    if (FModalResult == mrNone) FModalResult = mrCancel; // the application terminated
    return FModalResult;
}

TCustomForm* GetParentForm(const TControl* Control) {
    // Returns nullptr for a null control or when the top-level control is not a form.
    return Control != nullptr ? dynamic_cast<TCustomForm*>(Control->GetTopLevel()) : nullptr;
}

} // namespace qyx
