// Menu items, popup menus and the headless popup service.
#include "UiInternal.h"

#include <qyx/platform/Menus.h>

#include <algorithm>

namespace qyx {

namespace {

int NextCommand() {
    // Command numbers count up from 1 across every item created, so a new item never gets 0.
    static int next = 0;
    return ++next;
}

/// The tracking of the popup menu that is open now.
TPopupMenuTracking* OpenMenu = nullptr;

class THeadlessPopup : public TPopupMenuService {
public:
    TMenuItem* TrackPopupMenu(TPopupMenu* Menu, int, int) override {
        // The tracking object registers as the open menu for the length of this call and
        // unregisters in its destructor.
        TPopupMenuTracking open(Menu);
        if (!open.IsOpen()) return nullptr; // one menu at a time
        bool closed = false;
        TMenuItem* chosen = nullptr;
        // Destroying the menu while it is open ends the loop, and the result is then null because
        // ~TPopupMenu clears the tracking's menu.
        open.OnMenuDestroyed = [&closed] { closed = true; };
        auto& s = TUiInternal::State();
        // Every input event is swallowed while the menu is open: a menu command picks an item
        // (none for command 0) and closes, while Escape or any mouse press closes with nothing
        // chosen.
        s.InputFilter = [&](const TInputEvent& E) {
            switch (E.Kind) {
            case ikMenuCommand:
                if (E.Command != 0) chosen = open.Choosable(E.Command);
                closed = true;
                break;
            case ikKeyDown:
                if (E.Key == VK_ESCAPE) closed = true;
                break;
            case ikMouseDown: closed = true; break;
            default: break;
            }
            return true; // the open menu takes all input
        };
        // The filter captures locals by reference, so this guard clears it on every exit from the
        // function, including an exception from the loop.
        struct TClose {
            ~TClose() { TUiInternal::State().InputFilter = nullptr; }
        } close;
        // A nested message loop runs until one of the close conditions sets closed.
        Application()->RunUntil([&closed] { return closed; });
        return open.GetMenu() != nullptr ? chosen : nullptr;
    }
};

struct TMenuServices {
    THeadlessPopup Headless;
    std::unique_ptr<TPopupMenuService> Installed;
};

TMenuServices& Services() {
    // The services are allocated on first use and not destroyed at exit.
    static TMenuServices* s = new TMenuServices;
    return *s;
}

} // namespace

TPopupMenuService* PopupMenuService() {
    auto& s = Services();
    // An installed service replaces the headless one; installing null brings the headless one
    // back.
    return s.Installed ? s.Installed.get() : &s.Headless;
}

void SetPopupMenuService(std::unique_ptr<TPopupMenuService> Service) {
    Services().Installed = std::move(Service);
}

TPopupMenu* GetOpenPopupMenu() {
    return OpenMenu != nullptr ? OpenMenu->GetMenu() : nullptr;
}

TPopupMenuTracking::TPopupMenuTracking(TPopupMenu* Menu) : FMenu(Menu) {
    // Only one tracking can be open: a second one, or one for a null menu, stays closed and leaves
    // OpenMenu alone.
    if (OpenMenu != nullptr || Menu == nullptr) return;
    FOpen = true;
    OpenMenu = this;
}

TPopupMenuTracking::~TPopupMenuTracking() {
    if (FOpen) OpenMenu = nullptr;
}

TMenuItem* TPopupMenuTracking::Choosable(int Command) const {
    if (!FOpen || FMenu == nullptr) return nullptr;
    TMenuItem* item = FMenu->GetItems()->FindCommand(Command);
    // Only leaf items can be chosen: the root item and items with children are refused, and so is
    // any item with a disabled or hidden item on its path up to the root.
    if (item == nullptr || item == FMenu->GetItems() || item->GetCount() > 0) return nullptr;
    for (TMenuItem* i = item; i != nullptr; i = i->GetParent())
        if (!i->GetEnabled() || !i->GetVisible()) return nullptr;
    return item;
}

// ---- TMenuItem ------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner), FBitmap(std::make_unique<TBitmap>()), FCommand(NextCommand()) {}

TMenuItem::~TMenuItem() {
    // An item unlinks itself from its parent and orphans its children without deleting them.
    if (FParent != nullptr) FParent->Remove(this);
    for (TMenuItem* i : FItems) i->FParent = nullptr;
}

TMenuItem* TMenuItem::GetItems(int Index) const {
    if (Index < 0 || Index >= GetCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(GetCount(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (Item == nullptr) return;
    // Walking up from this item refuses to insert an item into itself or into one of its own
    // descendants, which would form a cycle.
    for (const TMenuItem* p = this; p != nullptr; p = p->FParent)
        if (p == Item) throw EInvalidOperation("A menu item cannot contain itself");
    // An item already in a menu is moved rather than shared, and the index is clamped, so
    // out-of-range values prepend or append.
    if (Item->FParent != nullptr) Item->FParent->Remove(Item);
    Index = std::clamp(Index, 0, GetCount());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
    // Removing an item that is not a direct child does nothing.
    if (Item == nullptr || Item->FParent != this) return;
    std::erase(FItems, Item);
    Item->FParent = nullptr;
}

void TMenuItem::Delete(int Index) {
    Remove(GetItems(Index));
}

void TMenuItem::Clear() {
    while (!FItems.empty()) Remove(FItems.back());
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::FindCommand(int Command) {
    // The search is depth-first: the item itself, then each child's subtree in order.
    if (FCommand == Command) return this;
    for (TMenuItem* i : FItems)
        if (TMenuItem* found = i->FindCommand(Command)) return found;
    return nullptr;
}

void TMenuItem::Click() {
    if (FEnabled && OnClick) OnClick(this);
}

// ---- TPopupMenu -----------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {
    FWindow = AllocateHWnd([this](TMessage& M) { WndProc(M); });
}

TPopupMenu::~TPopupMenu() {
    // If this menu is open, the tracking loses its menu and its close callback ends the loop.
    if (OpenMenu != nullptr && OpenMenu->FMenu == this) {
        OpenMenu->FMenu = nullptr;
        if (OpenMenu->OnMenuDestroyed) OpenMenu->OnMenuDestroyed();
    }
    DeallocateHWnd(FWindow);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (FPopupComponent == Value) return;
    if (FPopupComponent != nullptr) RemoveFreeNotification(FPopupComponent);
    FPopupComponent = Value;
    if (Value != nullptr) FreeNotification(Value);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
    FPopupPoint = {X, Y};
    if (OnPopup) OnPopup(this);
    // The chosen command is posted rather than clicked at once, so OnClick runs after the tracking
    // call has returned.
    if (TMenuItem* chosen = PopupMenuService()->TrackPopupMenu(this, X, Y))
        PostMessage(FWindow, CM_MENUCLICK, static_cast<uintptr_t>(chosen->GetCommand()), 0);
}

void TPopupMenu::WndProc(TMessage& Message) {
    if (Message.Msg != CM_MENUCLICK) return;
    // The command is looked up again when the message arrives, so an item removed in between is
    // not clicked; the root item is never clicked.
    if (TMenuItem* item = FItems->FindCommand(static_cast<int>(Message.WParam));
        item != nullptr && item != FItems)
        item->Click();
}

} // namespace qyx
