/*
 * Gives objects a run-time class name, a copy protocol and an ownership tree. TPersistent::Assign
 * hands the copy to the source's AssignTo, whose base version raises an error naming both classes.
 * A TComponent owns the components inserted into it, deletes them when it is destroyed, keeps
 * their non-empty names distinct among siblings and passes removal notices down to its own
 * components. Free-notification links are stored in both components' lists, so whichever one is
 * destroyed first tells the other and unlinks itself.
 */
#include <qyx/platform/Object.h>
#include <qyx/platform/CodePage.h>

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace qyx {

std::string TObject::ClassName() const {
    // Demangles the dynamic type's name, falling back to the mangled form when demangling fails.
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Keep the class's own name: drop namespaces and template arguments' qualifiers.
    const auto angle = name.find('<');
    // Searches for the last '::' before any '<', so 'qyx::TButton' gives 'TButton', while
    // 'qyx::TList<qyx::TItem>' gives 'TList<qyx::TItem>'.
    const auto colon = name.rfind("::", angle);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void TPersistent::Assign(const TPersistent* Source) {
    if (Source != nullptr) {
        // The source decides how to copy; a class that cannot copy to this destination falls
        // through to the base AssignTo and its error.
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

// Passing this as the source makes the message read 'Cannot assign a <source class> to a
// <destination class>'.
void TPersistent::AssignTo(TPersistent* Dest) const { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const {
    const std::string source = Source ? Source->ClassName() : std::string("nil");
    throw EConvertError("Cannot assign a " + source + " to a " + ClassName());
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    FDestroying = true;
    // Tell everyone who holds a reference to us; they may unsubscribe while we iterate.
    while (!FFreeNotifies.empty()) {
        // Each pass removes the link on both sides before notifying, so the loop ends even if the
        // handler calls RemoveFreeNotification.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        auto& theirs = other->FFreeNotifies;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, opRemove);
    }
    // Children are destroyed before this component leaves its owner, while their FOwner still
    // points here.
    DestroyComponents();
    if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

TComponent* TComponent::GetComponents(int Index) const {
    // Index must be in 0..count-1; any other index raises EListError naming it.
    if (Index < 0 || Index >= GetComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::GetComponentIndex() const {
    if (FOwner == nullptr) return -1;
    const auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    // An empty name never matches, so unnamed components do not clash.
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

// A valid name starts with an ASCII letter or underscore and continues with those characters or
// digits.
static bool IsValidIdent(const std::string& s) {
    if (s.empty()) return false;
    auto alpha = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

void TComponent::ValidateRename(const std::string& NewName) const {
    // An empty name is always allowed.
    if (NewName.empty()) return;
    if (!IsValidIdent(NewName)) throw EComponentError("'" + NewName + "' is not a valid component name");
    if (FOwner != nullptr) {
        TComponent* other = FOwner->FindComponent(NewName);
        // The component itself does not count as a clash.
        if (other != nullptr && other != this)
            throw EComponentError("A component named " + NewName + " already exists");
    }
}

void TComponent::SetName(const std::string& NewName) {
    if (NewName == FName) return;
    ValidateRename(NewName);
    FName = NewName;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent->FOwner == this) return;
    // Checks the name before anything changes. The component is then detached from its old owner,
    // which is notified, before the duplicate check against this owner's components.
    AComponent->ValidateRename(AComponent->FName);
    if (AComponent->FOwner != nullptr) AComponent->FOwner->RemoveComponent(AComponent);
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName) != nullptr)
        throw EComponentError("A component named " + AComponent->FName + " already exists");
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    // The new owner is notified only after the list and FOwner are updated.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent->FOwner != this) return;
    // Notifies while the component is still listed and owned.
    Notification(AComponent, opRemove);
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        // Each delete shrinks the list through RemoveComponent, so the loop ends once every child
        // is gone.
        TComponent* c = FComponents.back();
        // The child's destructor removes it from this list.
        delete c;
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent == this) return;
    // Each link is stored once on both sides, so the component destroyed first can find and notify
    // the other.
    auto add = [](std::vector<TComponent*>& v, TComponent* c) {
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    };
    add(FFreeNotifies, AComponent);
    add(AComponent->FFreeNotifies, this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr) return;
    auto drop = [](std::vector<TComponent*>& v, TComponent* c) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); };
    drop(FFreeNotifies, AComponent);
    drop(AComponent->FFreeNotifies, this);
}

// Iterates over a copy because a handler may insert or remove components; the component being
// removed is skipped.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // Pass removals on to owned components so that references held by them are cleared too.
    if (Operation == opRemove && AComponent != nullptr)
        for (TComponent* c : std::vector<TComponent*>(FComponents))
            if (c != AComponent) c->Notification(AComponent, Operation);
}

// Recurses into owned components only when SetChildren is true.
void TComponent::SetDesigning(bool Value, bool SetChildren) {
    FDesigning = Value;
    if (SetChildren)
        for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

// Sets the flag on the whole tree, the parent before its children.
void TComponent::BeginLoading() {
    FLoading = true;
    for (TComponent* c : FComponents) c->BeginLoading();
}

void TComponent::EndLoading() {
    // Children finish first, then this component. Loaded runs only if loading was begun, so a
    // second EndLoading does nothing. The copy guards against Loaded changing the list.
    for (TComponent* c : std::vector<TComponent*>(FComponents)) c->EndLoading();
    if (FLoading) {
        FLoading = false;
        Loaded();
    }
}

} // namespace qyx
