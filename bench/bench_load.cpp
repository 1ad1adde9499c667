// Loading the libraries: dlopen of qyxmolecule, qyxwidgets and qyxcarto (with everything they pull
// in: qyxrtl, qyxgfx, qyxui, qyxcore, qyxnumerics) with RTLD_NOW, so every symbol is bound at load
// as a program linked with -z now would. Beside it, the same dlopen of SQLite 3 and of libxml2, two
// widely used shared libraries of comparable size.
//
// Each iteration forks a child that does the dlopen and reports the processor time it took (user and
// system, so that other work on a busy machine does not count) and its wall time: a library once
// loaded cannot be reliably unloaded within one process, so every measurement starts cold in a fresh
// copy of the benchmark process (the C++ run-time is already loaded there, as in any C++ program).
// The reported time is the processor time; "wall_us" is the wall time. Medians over repetitions.
// QYX_LIB_DIR overrides the directory the Qyx libraries are loaded from, so that two builds can be
// compared with the same program.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::string QyxLibDir() {
    const char* Dir = std::getenv("QYX_LIB_DIR");
    return Dir && *Dir ? Dir : QYX_LIB_DIR;
}

struct TLoadTime {
    double Cpu = -1, Wall = -1; ///< seconds; negative when a library failed to load
};

double CpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

/// The time a fresh child process takes to dlopen Libs with RTLD_NOW.
TLoadTime TimeLoadInChild(const std::vector<std::string>& Libs) {
    TLoadTime Result;
    int Pipe[2];
    if (pipe(Pipe) != 0) return Result;
    pid_t Pid = fork();
    if (Pid == 0) {
        close(Pipe[0]);
        auto Start = std::chrono::steady_clock::now();
        double CpuStart = CpuSeconds();
        TLoadTime Child;
        bool Loaded = true;
        for (const auto& Lib : Libs)
            if (!dlopen(Lib.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                std::fprintf(stderr, "%s\n", dlerror());
                Loaded = false;
                break;
            }
        if (Loaded) {
            Child.Cpu = CpuSeconds() - CpuStart;
            Child.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        }
        ssize_t Written = write(Pipe[1], &Child, sizeof Child);
        _exit(Written == sizeof Child ? 0 : 1);
    }
    close(Pipe[1]);
    if (Pid < 0 || read(Pipe[0], &Result, sizeof Result) != sizeof Result) Result = {};
    close(Pipe[0]);
    if (Pid > 0) waitpid(Pid, nullptr, 0);
    return Result;
}

void RunLoad(benchmark::State& State, const std::vector<std::string>& Libs) {
    double Wall = 0;
    for (auto _ : State) {
        TLoadTime T = TimeLoadInChild(Libs);
        if (T.Cpu < 0) {
            State.SkipWithError("dlopen failed");
            break;
        }
        State.SetIterationTime(T.Cpu);
        Wall += T.Wall;
    }
    State.counters["wall_us"] = benchmark::Counter(Wall * 1e6, benchmark::Counter::kAvgIterations);
}

void BM_LoadQyx(benchmark::State& State) {
    std::string Dir = QyxLibDir();
    RunLoad(State, {Dir + "/libqyxmolecule.so", Dir + "/libqyxwidgets.so", Dir + "/libqyxcarto.so"});
}

void BM_LoadSqlite(benchmark::State& State) {
    RunLoad(State, {"libsqlite3.so.0"});
}
void BM_LoadLibxml2(benchmark::State& State) {
    RunLoad(State, {"libxml2.so.2"});
}

} // namespace

// 15 repetitions of 20 loads each; the median is the figure to read.
#define QYX_LOAD_BENCH(Fn)                                                                                   \
    BENCHMARK(Fn)                                                                                            \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMicrosecond)                                                                      \
        ->Iterations(20)                                                                                     \
        ->Repetitions(15)                                                                                    \
        ->ReportAggregatesOnly()
QYX_LOAD_BENCH(BM_LoadQyx);
QYX_LOAD_BENCH(BM_LoadSqlite);
QYX_LOAD_BENCH(BM_LoadLibxml2);

BENCHMARK_MAIN();
