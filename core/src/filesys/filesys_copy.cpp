// Copying files and directory trees with progress feedback and the global abort switch.
//
// Every copy reads a regular file that stays open from the check to the last block, and writes a new
// regular file beside the target that is renamed over it only when complete: a link, a hard link or
// a device at the target is replaced (or refused), never written through, and a failed copy leaves
// the old target as it was. Nothing is opened in a way that could wait (pipes, devices).
//
// A tree copy walks the source and the destination with directory descriptors (TDirWalk), so links
// are recreated as links, a directory swapped for a link while the copy runs is not entered on
// either side, and a source entry is copied only while it is still the entry that was listed.
// Whatever is not copied is reported.
#include <qyx/QYX_filesys.h>

#include "filesys/filesys_internal.h"

#include <qyx/platform/CodePage.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/StringList.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <vector>

#include <unistd.h>

namespace qyx {

using namespace filesys;

namespace {

constexpr int BlockSize = 8192;

// The global copy state shared by FileCopyFeedBk, CopyFileTree and AbortAnyFileCopying.
struct TCopyState {
    std::atomic<bool> Abort{false};
    TTreeCopyFeedBackProc Feedback;
    std::string TargetName;
    int FileCount = 0;
    int64_t Done = 0;
    int64_t Total = 0;
};

TCopyState& CopyState() {
    static TCopyState state;
    return state;
}

// Reads until Count bytes, the end of the file or an error (-1).
int ReadBlock(int Fd, char* Buffer, int Count) {
    int got = 0;
    while (got < Count) {
        const ssize_t n = ::read(Fd, Buffer + got, static_cast<size_t>(Count - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<int>(n);
    }
    return got;
}

bool WriteBlock(int Fd, const char* Buffer, int Count) {
    while (Count > 0) {
        const ssize_t n = ::write(Fd, Buffer, static_cast<size_t>(Count));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        Buffer += n;
        Count -= static_cast<int>(n);
    }
    return true;
}

// Opens the regular file SysName of DirFd for reading, provided it is (still) the entry Expected.
// Without Follow a link there is not opened. -1 when it cannot be opened (errno set) or is no longer
// the same regular file.
int OpenSource(int DirFd, const std::string& SysName, const struct stat& Expected, bool Follow) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (Follow ? 0 : O_NOFOLLOW);
    TFd fd(S_ISREG(Expected.st_mode) ? ::openat(DirFd, SysName.c_str(), flags) : -1);
    struct stat st;
    if (fd && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || !SameEntry(st, Expected))) {
        errno = ESTALE;
        fd.Reset();
    }
    return fd ? fd.Release() : -1;
}

// The new file written beside a copy's target: created under a name of its own in the target's
// directory, renamed over the target by Commit, removed when it is not committed.
class TNewTarget {
public:
    // Checks the target SysName of DirFd and creates the new file. What may be replaced: nothing, a
    // link, or a regular file that is neither the source nor marked read-only; anything else (a
    // directory, pipe, device or socket) is refused.
    bool Create(int DirFd, const std::string& SysName, const struct stat& Source) {
        if (DirFd < 0 || SysName.empty()) return false;
        struct stat old;
        const bool exists = ::fstatat(DirFd, SysName.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && errno != ENOENT) return false;
        if (exists && !S_ISLNK(old.st_mode) &&
            (!S_ISREG(old.st_mode) || SameEntry(old, Source) || IsMarkedReadOnly(old)))
            return false;
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100 && FFd.Get() < 0; ++attempt) {
            timespec now;
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            FName = ".qyxcopy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(now.tv_nsec);
            FFd.Reset(::openat(DirFd, FName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (FFd.Get() < 0 && errno != EEXIST) return false;
        }
        if (!FFd) return false;
        FDir = DirFd;
        FTarget = SysName;
        // A replaced file keeps its owner and permissions, as when it was overwritten in place.
        if (exists && S_ISREG(old.st_mode)) {
            if (::fchown(FFd.Get(), old.st_uid, old.st_gid) != 0) {
                // not permitted: the new file stays the process's own
            }
            ::fchmod(FFd.Get(), old.st_mode & 0777);
        }
        return true;
    }
    int Fd() const { return FFd.Get(); }
    bool Commit() {
        if (::renameat(FDir, FName.c_str(), FDir, FTarget.c_str()) != 0) return false;
        FDir = -1;
        return true;
    }
    ~TNewTarget() {
        struct stat own, named;
        if (FDir >= 0 && ::fstat(FFd.Get(), &own) == 0 &&
            ::fstatat(FDir, FName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(own, named))
            ::unlinkat(FDir, FName.c_str(), 0);
    }

private:
    TFd FFd;
    int FDir = -1;
    std::string FName, FTarget;
};

// The block loop, time and attribute steps of FileCopyFeedBk from the open source Src (-1 when it
// could not be opened) with the status SrcSt into the target SysName of DstDir.
int CopyOpened(int Src, const struct stat& SrcSt, int DstDir, const std::string& SysName, bool CopyAttribs,
               const TFileCopyFeedBackProc& Feedback) {
    TCopyState& state = CopyState();
    const int64_t size = SrcSt.st_size;
    const auto report = [&](int64_t Done) {
        if (Feedback) Feedback(Done, size);
    };
    TNewTarget target;
    int result = Src < 0 ? -1 : target.Create(DstDir, SysName, SrcSt) ? 0 : -2;
    report(0);
    int64_t copied = 0;
    int got = 0;
    std::vector<char> buffer(BlockSize);
    while (result == 0) {
        got = ReadBlock(Src, buffer.data(), BlockSize);
        if (got < 0) {
            result = -4;
            break;
        }
        report(copied);
        if (!WriteBlock(target.Fd(), buffer.data(), got)) {
            result = -3;
            break;
        }
        copied += got;
        if (got < BlockSize || state.Abort) break;
    }
    // Stopped by the abort switch before the end of the source: not a copy.
    if (result == 0 && got == BlockSize && copied < size) result = -5;
    if (result == 0) {
        const timespec times[2] = {{0, UTIME_OMIT}, SrcSt.st_mtim};
        ::futimens(target.Fd(), times);
        if (CopyAttribs) ::fchmod(target.Fd(), (SrcSt.st_mode & 0777) | S_IWUSR);
        if (!target.Commit()) result = -2;
    }
    report(copied);
    return result;
}

// Makes SysName of DirFd a real directory: an existing one is kept, a link in the way is replaced.
// False when something else is in the way or the directory cannot be made.
bool MakeRealDir(int DirFd, const std::string& SysName) {
    struct stat st;
    if (::fstatat(DirFd, SysName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        if (!S_ISLNK(st.st_mode) || ::unlinkat(DirFd, SysName.c_str(), 0) != 0) return false;
    }
    return ::mkdirat(DirFd, SysName.c_str(), 0777) == 0;
}

// Recreates the link SysName of SrcDir in DstDir with the same target text.
bool CopyLink(int SrcDir, int DstDir, const std::string& SysName) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(SrcDir, SysName.c_str(), target.data(), target.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    struct stat st;
    if (::fstatat(DstDir, SysName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISDIR(st.st_mode) || IsMarkedReadOnly(st) || ::unlinkat(DstDir, SysName.c_str(), 0) != 0))
        return false;
    return ::symlinkat(target.c_str(), DstDir, SysName.c_str()) == 0;
}

// Copies the entries below the source walk's start into the destination walk's directory.
struct TTreeCopyHandler {
    TDirWalk& Src;
    TDirWalk& Dst;
    bool CopyAttribs;
    TStrings* Skipped;
    char SrcSep, DstSep;
    std::vector<std::string> SrcPrefixes, DstPrefixes; ///< the paths of the directories entered

    bool Begin(std::vector<TRawEntry>&) { return true; }

    void Skip(const TRawEntry& E) {
        if (Skipped) Skipped->Add(SrcPrefixes.back() + E.Name);
    }

    TWalkStep Step(const TRawEntry& E) {
        TCopyState& state = CopyState();
        if (state.Abort) return wsStop;
        const char* name = E.SysName.c_str();
        struct stat st;
        if (::fstatat(Src.Fd(), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            Skip(E);
        } else if (S_ISDIR(st.st_mode)) {
            // The destination inside the source is not copied into itself.
            if (SameEntry(st, Dst.Root())) return wsNext;
            return EnterBoth(E, st);
        } else if (S_ISLNK(st.st_mode)) {
            if (!CopyLink(Src.Fd(), Dst.Fd(), E.SysName)) Skip(E);
        } else if (S_ISREG(st.st_mode)) {
            ++state.FileCount;
            state.TargetName = DstPrefixes.back() + E.Name;
            const TFd src(OpenSource(Src.Fd(), E.SysName, st, false));
            const int result =
                CopyOpened(src.Get(), st, Dst.Fd(), E.SysName, CopyAttribs, [&state](int64_t Done, int64_t Total) {
                    state.Done = Done;
                    state.Total = Total;
                    if (state.Feedback) state.Feedback(Done, Total, state.TargetName, state.FileCount);
                });
            if (state.Feedback) state.Feedback(state.Done, state.Total, state.TargetName, state.FileCount);
            if (result != 0 && result != -5) Skip(E);
        } else {
            Skip(E); // pipes, sockets and devices are not copied
        }
        return wsNext;
    }

    // Enters the subdirectory E (listed as St) on both sides; a target that is the source itself or
    // one of the directories being copied (the source inside the destination) is not written.
    TWalkStep EnterBoth(const TRawEntry& E, const struct stat& St) {
        struct stat ts;
        if (!MakeRealDir(Dst.Fd(), E.SysName) ||
            ::fstatat(Dst.Fd(), E.SysName.c_str(), &ts, AT_SYMLINK_NOFOLLOW) != 0 || Src.OnPath(ts) ||
            !Dst.Enter(E.SysName, ts)) {
            Skip(E);
            return wsNext;
        }
        if (!Src.Enter(E.SysName, St)) {
            Skip(E);
            return LeaveDst() ? wsNext : wsStop;
        }
        SrcPrefixes.push_back(SrcPrefixes.back() + E.Name + SrcSep);
        DstPrefixes.push_back(DstPrefixes.back() + E.Name + DstSep);
        return wsEntered;
    }

    bool End(const TRawEntry&) {
        SrcPrefixes.pop_back();
        DstPrefixes.pop_back();
        return LeaveDst();
    }

    // Back up in the destination; when that is no longer where the copy came from, the rest of the
    // current source directory is not copied and is reported as a whole.
    bool LeaveDst() {
        if (Dst.Leave()) return true;
        if (Skipped) Skipped->Add(SrcPrefixes.back());
        return false;
    }
};

} // namespace

int FileCopyFeedBk(const std::string& Source, const std::string& Dest, bool CopyAttribs,
                   const TFileCopyFeedBackProc& Feedback) {
    CopyState().Abort = false;
    // The target: Dest, or Dest + the name of Source when Dest is a directory. A name that is not
    // on disk under its spelling is matched to one regular file (never a link); -2 when two fit.
    // A link at Dest that leads to a directory is neither followed nor replaced: -2.
    TFd dstDir;
    std::string dstSys;
    bool dstKnown = true;
    if (!Dest.empty()) {
        dstDir.Reset(OpenDirPath(Dest, false));
        if (dstDir) {
            dstSys = Cp1252ToUtf8(StripPath(Source));
        } else {
            std::string dir, name;
            SplitPath(Dest, dir, name);
            dstDir.Reset(OpenDirPath(dir));
            struct stat ds;
            dstKnown = dstDir && FindNameAt(dstDir.Get(), name, nfFile, dstSys) >= 0 &&
                       !(::fstatat(dstDir.Get(), dstSys.c_str(), &ds, 0) == 0 && S_ISDIR(ds.st_mode));
        }
    }
    // The source; the input/output error passes when it cannot be opened at all.
    if (Source.empty()) RaiseInOut(ENOENT);
    std::string dir, name, srcSys;
    SplitPath(Source, dir, name);
    const TFd srcDir(OpenDirPath(dir));
    if (!srcDir) RaiseInOut(errno);
    if (name.empty()) name = ".";
    if (FindNameAt(srcDir.Get(), name, nfFile, srcSys) < 0) RaiseInOut(ENOENT);
    struct stat st;
    if (::fstatat(srcDir.Get(), srcSys.c_str(), &st, 0) != 0) RaiseInOut(errno);
    if (S_ISDIR(st.st_mode)) RaiseInOut(EISDIR);
    // Pipes, sockets and devices are not opened at all (that could wait or have effects): -1.
    const TFd src(S_ISREG(st.st_mode) ? OpenSource(srcDir.Get(), srcSys, st, true) : -1);
    if (!src && S_ISREG(st.st_mode) && errno != ESTALE) RaiseInOut(errno);
    return CopyOpened(src.Get(), st, dstKnown ? dstDir.Get() : -1, dstSys, CopyAttribs, Feedback);
}

void CopyFileTree(const std::string& SourceDir, const std::string& DestDir, bool CopyAttribs,
                  const TTreeCopyFeedBackProc& Feedback, TStrings* Skipped) {
    TCopyState& state = CopyState();
    state.Abort = false;
    state.Feedback = Feedback;
    state.TargetName.clear();
    state.FileCount = 0;
    state.Done = state.Total = 0;
    struct TForget {
        TCopyState& State;
        ~TForget() { State.Feedback = nullptr; }
    } forget{state};
    if (SourceDir.empty() || DestDir.empty()) return;
    const std::string src = IncludeSep(SourceDir), dst = IncludeSep(DestDir);
    if (AnsiSameText(src, dst)) return;
    // DestDir is made with its missing parents; when DestDir itself is a link nothing is copied.
    TDirWalk dstWalk(OpenDirPath(DestDir, false, true));
    TDirWalk srcWalk(OpenDirPath(SourceDir));
    if (!dstWalk.Valid() || !srcWalk.Valid() || SameEntry(srcWalk.Root(), dstWalk.Root())) return;
    TTreeCopyHandler handler{srcWalk, dstWalk, CopyAttribs, Skipped, SepFor(src), SepFor(dst), {src}, {dst}};
    // Lost on the way back up in the source: the rest of the parent directory is not copied.
    if (WalkTree(srcWalk, handler) == weLost && Skipped)
        Skipped->Add(handler.SrcPrefixes[handler.SrcPrefixes.size() - 2]);
}

void AbortAnyFileCopying() {
    CopyState().Abort = true;
}

} // namespace qyx
