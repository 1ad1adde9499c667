// Scope guards: an undo step that runs when a scope is left, so a flag, mode or handle is put back on
// every way out, exceptions included.
//
//   FBusy = true;
//   const TScopeExit done([this] { FBusy = false; });
//   Work(); // FBusy is false again after this scope, whether Work returns or throws
#pragma once

#include <exception>
#include <utility>

namespace qyx {

/// Runs Undo when the guard goes out of scope, however the scope is left. Undo must not throw.
template <class F>
class [[nodiscard]] TScopeExit {
public:
    explicit TScopeExit(F Undo) : FUndo(std::move(Undo)) {}
    ~TScopeExit() { FUndo(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F FUndo;
};

/// Runs Undo only when the scope is left by an exception: what was made is given up again when the
/// rest fails, and kept when it succeeds. Undo must not throw.
template <class F>
class [[nodiscard]] TScopeFail {
public:
    explicit TScopeFail(F Undo) : FUndo(std::move(Undo)), FExceptions(std::uncaught_exceptions()) {}
    ~TScopeFail() {
        if (std::uncaught_exceptions() > FExceptions) FUndo();
    }
    TScopeFail(const TScopeFail&) = delete;
    TScopeFail& operator=(const TScopeFail&) = delete;

private:
    F FUndo;
    int FExceptions;
};

} // namespace qyx
