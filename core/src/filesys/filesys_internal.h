// Shared inside the file-system routines of QYX_filesys: separators, directory parts, raw sorted
// directory listings, the input/output error codes of failed operating-system calls, and the
// descriptor-relative resolution and tree walk that keep the tree routines inside their tree.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace qyx::filesys {

/// True for "\" and "/".
inline bool IsSep(char C) {
    return C == '\\' || C == '/';
}
/// Dir with a trailing separator: unchanged when it ends in one (or is empty), otherwise with "\"
/// added when it contains a backslash and "/" when not.
std::string IncludeSep(const std::string& Dir);
/// The separator IncludeSep adds to Dir.
char SepFor(const std::string& Dir);
/// Everything up to and including the last "\", "/" or ":" ("" when there is none).
std::string DirPart(const std::string& Path);
/// A system path without trailing "/" (except for the root itself).
std::string StripSysSep(std::string SysPath);

/// One entry of a directory as it is on disk, with its code page 1252 name and sort key.
struct TRawEntry {
    std::string SysName; ///< the name on disk (UTF-8 or any bytes)
    std::string Name;    ///< code page 1252
    std::string Key;     ///< upper-case code page 1252: the sort key
};
/// Sorts entries as FindFirst delivers them: by the upper-case name byte by byte, ties by the name
/// on disk.
void SortEntries(std::vector<TRawEntry>& Entries);
/// The entries of the open directory DirFd ("." and ".." left out), sorted; DirFd stays open and its
/// position is rewound. False when it cannot be read.
bool ListDirFd(int DirFd, std::vector<TRawEntry>& Entries);

/// True for a regular file without the owner's write permission (the read-only attribute).
inline bool IsMarkedReadOnly(const struct stat& St) {
    return S_ISREG(St.st_mode) && (St.st_mode & S_IWUSR) == 0;
}

/// The input/output error code of a failed call with errno Err: 2 file not found, 3 path not found,
/// 4 too many open files, 5 access denied, otherwise 1000 + Err.
int InOutCode(int Err);
/// Raises EInOutError for errno Err.
[[noreturn]] void RaiseInOut(int Err);

// ---- Descriptors, caller paths and tree walks -----------------------------------------------------
//
// A name read from the disk is one component: it is used with the descriptor of its directory and
// never joined into a path that is parsed again. Caller paths ("\" and "/" separate components) are
// opened one component at a time; a component that does not exist under its spelling is matched
// without regard to case, but only to an entry of the kind needed (a real directory, never a link),
// and not at all when two spellings fit.

/// An open descriptor, closed when it goes out of scope (also when a feedback routine raises).
class TFd {
public:
    TFd() = default;
    explicit TFd(int Fd) : FFd(Fd) {}
    TFd(TFd&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
    TFd& operator=(TFd&& Other) noexcept {
        Reset(std::exchange(Other.FFd, -1));
        return *this;
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() { Reset(); }
    int Get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }
    void Reset(int Fd = -1);
    /// Hands the descriptor over to the caller.
    int Release() { return std::exchange(FFd, -1); }

private:
    int FFd = -1;
};

/// Flags for opening a directory of a tree: never through a link, never waiting.
constexpr int DirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

inline bool SameEntry(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

/// Splits a caller's path after its last "\" or "/": Dir keeps the separator, Name is the rest.
void SplitPath(const std::string& Path, std::string& Dir, std::string& Name);

/// The kind of entry a name is matched to without regard to case.
enum TNameFit { nfDirectory, nfFile };
/// Finds the component Name (code page 1252) in the open directory DirFd. Result 2: it exists under
/// its own spelling (of any kind); 1: it does not, and exactly one entry equals it without regard to
/// case and is a real directory (nfDirectory) or a regular file (nfFile), never a link; 0: none fits
/// (SysName is the name as given); -1: several fit. SysName receives the name on disk.
int FindNameAt(int DirFd, const std::string& Name, TNameFit Fit, std::string& SysName);

/// Opens the directory a caller's path names (relative to the current directory; "" is the current
/// directory itself), one component at a time. Components spelled as on disk are taken as the system
/// takes them, links included, except a link as the last component when FollowLast is false; others
/// are matched by FindNameAt. With Create, missing components are made (mode 0777 less the umask).
/// A descriptor, or -1 with errno set (ENOENT also when two spellings fit).
int OpenDirPath(const std::string& Path, bool FollowLast = true, bool Create = false);

/// A walk through a directory tree that holds one directory open at a time, so that trees of any
/// depth are walked with constant descriptors and each step costs the same at any depth. It enters
/// a subdirectory only when it is still the real directory that was listed, and goes back up through
/// "..", checking that it arrives at the directory it came from.
class TDirWalk {
public:
    /// Starts at the open directory Fd (taken over); Valid() tells whether that is one.
    explicit TDirWalk(int Fd);
    bool Valid() const { return !FPath.empty(); }
    /// The directory the walk is in.
    int Fd() const { return FFd.Get(); }
    /// The directory the walk started at.
    const struct stat& Root() const { return FRoot; }
    /// Enters the subdirectory SysName of the current directory, provided it is the directory Listed
    /// (as fstatat without following links gave it) and not one the walk is already inside (a loop
    /// of bind mounts). False otherwise, the walk staying where it was.
    bool Enter(const std::string& SysName, const struct stat& Listed);
    /// Goes back to the parent; false when that is no longer the directory the walk came from (or
    /// the walk is at its start), after which the walk cannot go on.
    bool Leave();
    /// True when St is the directory the walk started at or one it is inside now.
    bool OnPath(const struct stat& St) const { return FOnPath.count({St.st_dev, St.st_ino}) != 0; }

private:
    TFd FFd;
    struct stat FRoot {};
    std::vector<std::pair<dev_t, ino_t>> FPath;
    std::set<std::pair<dev_t, ino_t>> FOnPath;
};

/// What a tree walk's handler did with one entry.
enum TWalkStep { wsNext, wsEntered, wsStop };
/// How a tree walk ended: at its end, stopped by the handler, or unable to go back up.
enum TWalkEnd { weDone, weStopped, weLost };

/// Walks the tree below the start of Walk depth first, taking the entries of each directory in the
/// order ListDirFd gives. The handler is called with
///   Begin(Entries) after a directory has been entered (or at the start) and listed; it may filter
///     or reorder the entries; false stops the walk;
///   Step(Entry) for each entry; it returns wsEntered after entering a subdirectory with Walk.Enter;
///   End(Entry) back in the parent after a subdirectory's walk; false stops the walk.
template <class THandler>
TWalkEnd WalkTree(TDirWalk& Walk, THandler& Handler) {
    struct TFrame {
        std::vector<TRawEntry> Entries;
        size_t Next = 0;
    };
    std::vector<TFrame> frames(1);
    ListDirFd(Walk.Fd(), frames[0].Entries); // an unreadable directory has no entries to handle
    if (!Handler.Begin(frames[0].Entries)) return weStopped;
    for (;;) {
        TFrame& f = frames.back();
        if (f.Next == f.Entries.size()) {
            if (frames.size() == 1) return weDone;
            if (!Walk.Leave()) return weLost;
            frames.pop_back();
            const TFrame& parent = frames.back();
            if (!Handler.End(parent.Entries[parent.Next - 1])) return weStopped;
            continue;
        }
        const TWalkStep step = Handler.Step(f.Entries[f.Next++]);
        if (step == wsStop) return weStopped;
        if (step == wsEntered) {
            frames.emplace_back();
            ListDirFd(Walk.Fd(), frames.back().Entries);
            if (!Handler.Begin(frames.back().Entries)) return weStopped;
        }
    }
}

} // namespace qyx::filesys
