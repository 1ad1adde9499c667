// The combo box: TCustomComboBox and TComboBox - a closed control showing the current choice (or an
// edit field) with a drop-down button, and a drop-down list in a window of its own (DropDown.h).
//
// Styles: csDropDown (an edit field: any text, the list proposes), csDropDownList (choices from the
// list only), csOwnerDrawFixed (a drop-down list whose items DrawItem paints, all ItemHeight high);
// csSimple behaves as csDropDown and csOwnerDrawVariable as csOwnerDrawFixed. Items keep the order
// they are added in unless Sorted.
//
// Notifications (fixed rules):
// - A choice by the user (a click in the list, Enter on a highlighted item, Up/Down on the closed
//   control, type-ahead) that changes ItemIndex sets ItemIndex and Text first, then fires Click
//   (OnClick), then Change (OnChange), once each. Choosing the item already chosen fires nothing.
// - Assigning ItemIndex in code sets Text and fires nothing. Assigning Text in code fires Change once,
//   synchronously (and in the list styles selects the matching item, or none).
// - Typing in the edit field fires Change per change; ItemIndex follows the text (the item equal to
//   it, ignoring case, or -1).
// - Opening the list calls DropDown (OnDropDown) first, then shows the list; closing it fires
//   OnCloseUp.
//
// Keys: F4 and Alt+Down open or close the list; on a closed control Up/Down choose the previous/next
// item; while the list is open Up/Down/Page Up/Page Down/Home/End move its highlight, Enter chooses
// the highlighted item and closes, Escape closes without choosing (Enter and Escape are kept from
// the dialog only while the list is open). In the list styles typing a character chooses the next item
// starting with the characters typed within one second (type-ahead). OnKeyPress sees characters first.
//
// Mouse: a press on the button (anywhere on a list style) opens the list; pressing, dragging into the
// list and releasing over an item chooses it. Moves over the closed control reach MouseMove and
// OnMouseMove as on any control. A press outside the open list closes it.
//
// Look: sunken frame, a raised button 16 pixels wide with a black arrow (pressed while the list is
// open), the choice in the text area (highlighted while a list style has the focus); the list has a
// black one-pixel border, items ItemHeight high, the highlighted one in clHighlight. DrawItem paints
// one item on the combo's canvas, which is bound to the surface being painted (the closed control or
// the list) for the call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <qyx/platform/Application.h>
#include <qyx/platform/DropDown.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/StringList.h>

namespace qyx {

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };


class TCustomComboBox;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

/// The combo box (see above); TComboBox is the class to place on forms.
class QYX_UI_API TCustomComboBox : public TCustomControl {
public:
    /// An empty csDropDown combo box, 145 wide, DropDownCount 8, white, tab stop.
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    /// The list (the same object for the combo's life). Changing it keeps ItemIndex on the same
    /// position where it still exists (else -1) and repaints.
    TStrings* GetItems() const;
    void SetItems(const TStrings* Value);
    /// The chosen item, -1 for none; out-of-range values give -1. Fires nothing.
    int GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    /// The text shown: the edit field's text, or the chosen item's (empty for none). In csDropDown
    /// the edit field is the tab stop and takes the focus for the combo; the combo's OnEnter, OnExit,
    /// OnKeyDown and OnKeyPress fire for it.
    const std::string& GetText() const { return TControl::GetText(); }
    void SetText(const std::string& Value);
    int GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = std::max(1, Value); }
    int GetItemHeight() const;
    void SetItemHeight(int Value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    /// Whether the list is open; setting it opens (through DropDown) or closes it.
    bool GetDroppedDown() const;
    void SetDroppedDown(bool Value);
    /// The list window (for tests and for hosts); it exists for the combo's life.
    TDropDownWindow* GetListWindow() const;
    /// The item highlighted in the open list, and the first item shown there.
    int GetHighlighted() const { return FHot; }
    int GetTopIndex() const { return FTopIndex; }
    /// The edit field of csDropDown (nullptr for the list styles).
    TCustomEdit* GetEdit() const;
    /// SelStart, SelLength and SelText of the edit field (0 / "" for the list styles).
    int GetSelStart() const;
    void SetSelStart(int Value);
    int GetSelLength() const;
    void SetSelLength(int Value);
    std::string GetSelText() const;
    void SelectAll();

    void SetFocus() override;
    /// The height is always ItemHeight + 6 (the closed control fits one item and its frame).
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    /// True when the combo or its edit field has the focus.
    bool GetHasFocus() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;

    /// Paints item Index in Rect with the combo's canvas (owner-drawn style): fills with the
    /// highlight or the combo's colour and writes the item; OnDrawItem replaces that. Override it to
    /// draw items yourself.
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);

protected:
    /// The change notification: fires OnChange.
    virtual void Change();
    /// Called before the list opens: fires OnDropDown.
    virtual void DropDown();
    /// Called after the list closed: fires OnCloseUp.
    virtual void CloseUp();

    void Paint() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMGetDlgCode(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    void FontChanged() override;
    void EnabledChanged() override;
    void BoundsChanged(const TRect& OldBounds) override;
    void TextChanged() override;

private:
    class TComboEdit;
    class TComboList;
    class TComboItems;
    friend class TComboEdit;
    friend class TComboList;
    friend class TComboItems;

    bool IsListStyle() const { return FStyle != csDropDown && FStyle != csSimple; }
    bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    TRect ButtonRect() const;
    TRect TextRect() const;
    void UpdateLayout();
    void ItemsChanged();
    /// A choice by the user: ItemIndex and Text, then Click and Change (nothing when unchanged).
    void Choose(int Index);
    void SetTextQuietly(const std::string& Value);
    /// Keys of the combo proper; true when used (also for the edit field's keys).
    bool ComboKey(uint16_t Key, TShiftState Shift);
    void MoveHot(int Index);
    void PaintList();
    void PaintItem(TCanvasTarget* Target, int Index, TRect Rect, TOwnerDrawState State);
    void ListMouse(TInputKind Kind, int X, int Y);
    int ItemAtListPoint(int X, int Y) const;
    void ListClosed();

    TComboBoxStyle FStyle = csDropDown;
    std::unique_ptr<TComboItems> FItems;
    TComboList* FList = nullptr;
    TComboEdit* FEdit = nullptr;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    int FItemHeight = 0;
    bool FSorted = false;
    int FHot = -1;
    int FTopIndex = 0;
    bool FTracking = false;
    bool FQuiet = false;
    std::string FTypeAhead;
    uint64_t FTypeAheadTime = 0;
};

class QYX_UI_API TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};

} // namespace qyx
