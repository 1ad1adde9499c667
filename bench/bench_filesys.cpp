// Recursive walks on deep trees: ScanFilesToStrList and FileDetect on a chain of 2,000 and 10,000
// directories (one file at the bottom), beside fts(3) walking the same tree without following links
// (the system's own tree walker, as find and rm use it) and collecting the same names; and
// SetAllFilenameCase beside the same renames done directly by descriptors.
#include <qyx/QYX_filesys.h>
#include <qyx/platform/StringList.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

#include <fcntl.h>
#include <fts.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A chain of Depth directories "d" under a new temporary directory with "bottom.txt" at the end; made
// with mkdirat because the whole path is longer than any path the system accepts. Made once
// per depth and removed at exit.
const std::string& Chain(int Depth) {
    static std::map<int, std::string> made;
    auto it = made.find(Depth);
    if (it != made.end()) return it->second;
    // In memory where the system offers a tmpfs: on a disk, removing 10,000 directories may wait
    // for the device on each one and would dominate the run.
    std::string root = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/qyxbench-XXXXXX" : "/tmp/qyxbench-XXXXXX";
    if (!::mkdtemp(root.data())) std::abort();
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < Depth; ++i) {
        ::mkdirat(fd, "d", 0700);
        const int sub = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = sub;
    }
    ::close(::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0600));
    ::close(fd);
    static struct TCleanup {
        std::map<int, std::string>& Made;
        ~TCleanup() {
            for (const auto& [depth, dir] : Made) qyx::DelDirTree(dir);
        }
    } cleanup{made};
    return made.emplace(Depth, root).first->second;
}

void BM_ScanFilesToStrList(benchmark::State& State) {
    const std::string& root = Chain(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        qyx::TStringList list;
        qyx::ScanFilesToStrList(root + "/*.txt", true, &list);
        benchmark::DoNotOptimize(list.GetCount());
    }
}

void BM_FileDetect(benchmark::State& State) {
    const std::string& root = Chain(static_cast<int>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(qyx::FileDetect(root + "/bottom.txt"));
}

// True while the chain's directories are spelled "d" (each case benchmark turns them over).
bool ChainIsLower(const std::string& Root) {
    return ::access((Root + "/d").c_str(), F_OK) == 0;
}

void BM_SetAllFilenameCase(benchmark::State& State) {
    const std::string& root = Chain(static_cast<int>(State.range(0)));
    for (auto _ : State) qyx::SetAllFilenameCase(root + "/*", ChainIsLower(root));
}

// Baseline for SetAllFilenameCase: the same renames done directly, down the chain by descriptors.
void BM_RenameWalk(benchmark::State& State) {
    const std::string& root = Chain(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        const bool upper = ChainIsLower(root);
        const char* from = upper ? "d" : "D";
        const char* to = upper ? "D" : "d";
        int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
        while (fd >= 0 && ::renameat(fd, from, fd, to) == 0) {
            const int sub = ::openat(fd, to, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            ::close(fd);
            fd = sub;
        }
        if (fd >= 0) ::close(fd);
    }
}

// Baseline: fts without following links, collecting the path of every file.
void BM_FtsWalk(benchmark::State& State) {
    const std::string& root = Chain(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        char* paths[] = {const_cast<char*>(root.c_str()), nullptr};
        FTS* fts = ::fts_open(paths, FTS_PHYSICAL | FTS_NOSTAT, nullptr);
        qyx::TStringList list;
        while (FTSENT* e = ::fts_read(fts))
            if (e->fts_info == FTS_F || e->fts_info == FTS_NSOK) list.Add(std::string(e->fts_path, e->fts_pathlen));
        ::fts_close(fts);
        benchmark::DoNotOptimize(list.GetCount());
    }
}

} // namespace

BENCHMARK(BM_ScanFilesToStrList)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileDetect)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetAllFilenameCase)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtsWalk)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameWalk)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
