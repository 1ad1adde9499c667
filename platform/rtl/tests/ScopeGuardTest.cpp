// Scope guards: the undo step runs on every way out (TScopeExit) or only on an exception (TScopeFail).
#include <qyx/platform/ScopeGuard.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qyx;

namespace {

// Runs Body inside a scope holding both guards; returns how often each undo ran.
template <class F> std::pair<int, int> Undos(F Body) {
    int exits = 0, fails = 0;
    try {
        const TScopeExit exit([&] { ++exits; });
        const TScopeFail fail([&] { ++fails; });
        Body();
    } catch (const std::runtime_error&) {
    }
    return {exits, fails};
}

} // namespace

TEST(ScopeGuard, ExitAlwaysRunsFailOnlyOnException) {
    EXPECT_EQ(Undos([] {}), std::make_pair(1, 0));
    EXPECT_EQ(Undos([] { throw std::runtime_error("x"); }), std::make_pair(1, 1));
}

TEST(ScopeGuard, FailIgnoresAnExceptionAlreadyInFlight) {
    // A guard made while another exception unwinds (in a destructor) counts only exceptions after it.
    int fails = -1;
    struct TProbe {
        int* Out;
        ~TProbe() {
            *Out = Undos([] {}).second;
        }
    };
    try {
        TProbe probe{&fails};
        throw std::runtime_error("outer");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fails, 0);
}
