// Forms: top-level windows with a frame, a caption, modal showing and closing.
//
// Size. Width and Height (and Left, Top) are the outer window including the frame; the client area
// (the form's surface, where its controls sit) is smaller by fixed frame metrics, the same on every
// machine: bsSizeable and bsSizeToolWin a 4-pixel frame, bsSingle, bsDialog and bsToolWindow a
// 3-pixel frame, each with a 19-pixel caption bar (bsToolWindow, bsSizeToolWin: 15); bsNone none.
// So a bsDialog form 300 x 200 has a 294 x 175 client area. A backend sizes its native window so
// that its client area is ClientWidth x ClientHeight.
//
// Showing. A form starts hidden. Show (Visible := true) creates the windows of the form and of all
// its windowed controls (CreateWnd, parents first), asks the backend for a window host, centres the
// form on the screen for poScreenCenter, fires OnShow, makes the form the active window and focuses
// ActiveControl (or the first tab stop). ShowModal also disables the other visible forms, runs a
// nested loop until ModalResult is non-zero (then OnCloseQuery and OnClose; caNone carries on), hides
// the form, enables the others again, reactivates the window that was active and returns the result.
// The application terminating ends a modal loop with mrCancel.
//
// Placing. Left and Top are screen coordinates. On its first showing a form with poScreenCenter or
// poDesktopCenter is centred on the screen, with poMainFormCenter on the visible main form and with
// poOwnerFormCenter on its visible owner form (each falling back to the screen).
//
// Dialogs. Keys reach the focused control first (see Controls.h); the form's dialog navigation then
// moves the focus with Tab and Shift+Tab through the tab stops in TabOrder (depth first, wrapping
// round) and the arrows among the focused control's siblings. Enter and Escape are offered only after
// the focused control's KeyPress (OnKeyPress) has seen them and left them unchanged: Enter then clicks
// the focused button, or the Default button when no button has the focus; Escape clicks the Cancel
// button. A button with a ModalResult sets the form's ModalResult when clicked, which ends ShowModal.
// Showing a form focuses its ActiveControl, or the first control in tab order that can take it.
// Controls created and freed at run time may come and go while the form is shown or modal, also from
// their own form's event handlers; iterate Components backwards when freeing them in a loop.
//
// Closing. Close on a modal form (also the close box of its window) sets ModalResult to mrCancel. Otherwise OnCloseQuery may refuse;
// OnClose's action (default caHide) hides the form, frees it later (caFree: Release) or does
// nothing; closing the main form terminates the application.
#pragma once

#include <cstdint>
#include <string>

#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// Frames of a form: none, a fixed frame, a sizeable frame, a dialogue frame, a tool window's small caption
/// (fixed or sizeable).
enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition : uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
/// What closing a form does: nothing, hide it, free it, or minimise it.
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

/// Fired when the form closes; the handler may change the action.
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
/// Asked before the form closes; set CanClose to false to keep it open.
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

/// A top-level window holding controls: caption, border, position, active control, closing with its
/// events, and modal showing through ShowModal.
class QYX_UI_API TCustomForm : public TWinControl {
public:
    /// A hidden form, 400 x 300 outer, bsSizeable, colour clBtnFace, its own default font.
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    /// Changes the frame; the outer size stays, so the client area changes.
    void SetBorderStyle(TFormBorderStyle Value);
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    /// The control that has (or gets, when the form is shown) the focus; nullptr for the form itself.
    TWinControl* GetActiveControl() const;
    /// Sets the control to focus; focuses it at once when the form is active. Raises
    /// EInvalidOperation "Invalid control" for a control that is not on this form.
    void SetActiveControl(TWinControl* Control);
    /// Focuses the first control in tab order that can take the focus.
    void SelectFirst();

    /// Makes the form visible and brings it to the front.
    void Show();
    /// Hides the form.
    void Hide();
    /// Shows the form modally (see above). Raises EInvalidOperation "Cannot make a visible window
    /// modal" when it is visible already.
    TModalResult ShowModal();
    /// The result of the modal run; setting one other than mrNone ends ShowModal.
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    /// Whether the form is being shown by ShowModal.
    [[nodiscard]] bool IsModal() const { return FModal; }
    /// Closes the form: asks CloseQuery, then OnClose decides (hide, by default).
    void Close();
    /// OnCloseQuery's answer (true when not assigned).
    virtual bool CloseQuery();
    /// Frees the form when the loop next runs (safe inside its own event handlers).
    void Release();
    /// Whether the form is the active window.
    [[nodiscard]] bool GetActive() const;

    /// Fired when the form is shown.
    TNotifyEvent OnShow;
    /// Fired when the form is hidden.
    TNotifyEvent OnHide;
    /// Fired when the form becomes the active window.
    TNotifyEvent OnActivate;
    /// Fired when the form stops being the active window.
    TNotifyEvent OnDeactivate;
    /// Fired when the form closes (see TCloseEvent).
    TCloseEvent OnClose;
    /// Asked whether the form may close (see TCloseQueryEvent).
    TCloseQueryEvent OnCloseQuery;

protected:
    TPoint GetClientOffset() const override;
    void OuterToClient(int& Width, int& Height) const override;
    bool GetPreviewKeys() const override { return FKeyPreview; }
    void VisibleChanged() override;
    void TextChanged() override;
    void DefaultHandler(TMessage& Message) override;
    virtual void DoShow();
    virtual void DoHide();

private:
    friend struct TUiInternal;
    void FrameMetrics(int& Border, int& Caption) const;
    void PlaceOnFirstShow();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    bool FKeyPreview = false;
    bool FModal = false;
    bool FPlaced = false;
    TModalResult FModalResult = mrNone;
    TWinControl* FPrevActive = nullptr;
};

/// A form to build windows and dialogues on; see TCustomForm. Typical use:
///
/// @code
/// TForm Form(nullptr);
/// Form.SetCaption("Settings");
/// Form.SetBounds(100, 100, 300, 160);
/// auto* Ok = new TButton(&Form);   // owned and freed by the form
/// Ok->SetParent(&Form);
/// Ok->SetCaption("OK");
/// Ok->SetModalResult(mrOk);
/// Ok->SetDefault(true);
/// if (Form.ShowModal() == mrOk) { /* ... */ }
/// @endcode
class QYX_UI_API TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

/// The form a control sits on (nullptr when its top-level window is not a form).
QYX_UI_API TCustomForm* GetParentForm(const TControl* Control);

} // namespace qyx
