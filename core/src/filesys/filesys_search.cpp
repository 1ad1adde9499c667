// File searches and bulk operations on masks of QYX_filesys: FileDetect, ScanFilesToStrList,
// DeleteFiles and SetAllFilenameCase.
//
// The directory of the mask is opened once; from there every step works on directory descriptors
// (TDirWalk), with the names found on the disk as single components. A linked directory is never
// entered, so a link that points elsewhere or back up the tree cannot lead the routines out of it or
// make them run forever, and the cost of a walk grows with the number of directories, not with
// their depth.
#include <qyx/QYX_filesys.h>

#include "filesys/filesys_internal.h"

#include <qyx/platform/CodePage.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/StringList.h>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace qyx {

using namespace filesys;

namespace {

// A name that a path of this library can hold: "\" separates components in every path a caller
// passes, so a path holding a name with "\" would name something else.
bool Nameable(const TRawEntry& E) {
    return E.Name.find('\\') == std::string::npos;
}

bool IsHidden(const TRawEntry& E) {
    return !E.Name.empty() && E.Name[0] == '.';
}

// The entry's kind as the attributes see it (a link counts as what it points to; a dangling link as
// a file); false when it is gone.
bool StatEntry(int DirFd, const TRawEntry& E, struct stat& St) {
    return ::fstatat(DirFd, E.SysName.c_str(), &St, 0) == 0 ||
           ::fstatat(DirFd, E.SysName.c_str(), &St, AT_SYMLINK_NOFOLLOW) == 0;
}

// Keeps the real subdirectories (never links) of a listing that Keep accepts.
template <class TKeep>
void KeepSubdirs(int DirFd, std::vector<TRawEntry>& Entries, TKeep Keep) {
    std::vector<TRawEntry> subdirs;
    for (TRawEntry& e : Entries) {
        struct stat st;
        if (Keep(e) && ::fstatat(DirFd, e.SysName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            subdirs.push_back(std::move(e));
    }
    Entries = std::move(subdirs);
}

// The search paths of FileDetect and ScanFilesToStrList: the upper-cased directory path, extended by
// the upper-cased name of each directory entered.
struct TSearchPath {
    TDirWalk& Walk;
    std::string Prefix;
    char Sep;
    std::vector<size_t> Lengths;

    TWalkStep Step(const TRawEntry& E) {
        struct stat st;
        if (::fstatat(Walk.Fd(), E.SysName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !Walk.Enter(E.SysName, st))
            return wsNext;
        Lengths.push_back(Prefix.size());
        Prefix += AnsiUpperCase(E.Name);
        Prefix += Sep;
        return wsEntered;
    }
    bool End(const TRawEntry&) {
        Prefix.resize(Lengths.back());
        Lengths.pop_back();
        return true;
    }
};

struct TDetectHandler : TSearchPath {
    std::string Name;
    std::string Found;

    bool Begin(std::vector<TRawEntry>& Entries) {
        for (const TRawEntry& e : Entries) {
            struct stat st;
            if (Nameable(e) && MatchesMask(e.Name, Name) && StatEntry(Walk.Fd(), e, st) && !S_ISDIR(st.st_mode)) {
                Found = Prefix + e.Name;
                return false;
            }
        }
        // Subdirectories whose attributes are exactly "directory": not hidden.
        KeepSubdirs(Walk.Fd(), Entries, [](const TRawEntry& E) { return Nameable(E) && !IsHidden(E); });
        return true;
    }
};

struct TScanHandler : TSearchPath {
    std::string Mask;
    bool Recursive;
    TStrings* List;
    const TScanFeedBackProc& Feedback;
    int Count = 0;

    bool Begin(std::vector<TRawEntry>& Entries) {
        if (Feedback) Feedback(Prefix, Count);
        for (const TRawEntry& e : Entries) {
            struct stat st;
            if (Nameable(e) && MatchesMask(e.Name, Mask) && StatEntry(Walk.Fd(), e, st) && !S_ISDIR(st.st_mode)) {
                List->Add(Prefix + e.Name);
                ++Count;
            }
        }
        if (Recursive)
            KeepSubdirs(Walk.Fd(), Entries, Nameable);
        else
            Entries.clear();
        return true;
    }
};

// Renames the entries that match the mask and walks on into the subdirectories among them.
struct TCaseHandler {
    TDirWalk& Walk;
    std::string Mask;
    bool Upper;

    bool Begin(std::vector<TRawEntry>& Entries) {
        std::vector<TRawEntry> matching;
        for (TRawEntry& e : Entries)
            if (MatchesMask(e.Name, Mask)) matching.push_back(std::move(e));
        Entries = std::move(matching);
        return true;
    }

    TWalkStep Step(const TRawEntry& E) {
        const int fd = Walk.Fd();
        struct stat st;
        if (::fstatat(fd, E.SysName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) return wsNext; // gone meanwhile: nothing to rename
            RaiseInOut(errno);
        }
        std::string sys = E.SysName;
        // A name that is no text of this code page keeps its spelling: case cannot be changed in it
        // without losing its characters.
        if (Cp1252ToUtf8(E.Name) == E.SysName) {
            const std::string newSys = Cp1252ToUtf8(Upper ? AnsiUpperCase(E.Name) : AnsiLowerCase(E.Name));
            if (newSys != sys) {
                struct stat ns;
                if (::fstatat(fd, newSys.c_str(), &ns, AT_SYMLINK_NOFOLLOW) == 0 && !SameEntry(ns, st))
                    RaiseInOut(EEXIST);
                if (::renameat(fd, sys.c_str(), fd, newSys.c_str()) != 0) {
                    if (errno == ENOENT) return wsNext;
                    RaiseInOut(errno);
                }
                sys = newSys;
            }
        }
        // Subdirectories whose attributes are exactly "directory": not hidden, not links.
        if (!S_ISDIR(st.st_mode) || IsHidden(E)) return wsNext;
        return Walk.Enter(sys, st) ? wsEntered : wsNext;
    }
    bool End(const TRawEntry&) { return true; }
};

} // namespace

std::string FileDetect(const std::string& FileName) {
    std::string dir, name;
    SplitPath(FileName, dir, name);
    if (name.empty()) return "";
    TDirWalk walk(OpenDirPath(dir));
    if (!walk.Valid()) return "";
    TDetectHandler handler{{walk, AnsiUpperCase(dir), SepFor(dir), {}}, AnsiUpperCase(name), {}};
    WalkTree(walk, handler);
    return handler.Found;
}

void ScanFilesToStrList(const std::string& Mask, bool Recursive, TStrings* List,
                        const TScanFeedBackProc& Feedback) {
    if (!List) return;
    std::string dir, name;
    SplitPath(Mask, dir, name);
    TDirWalk walk(OpenDirPath(dir));
    TScanHandler handler{{walk, AnsiUpperCase(dir), SepFor(dir), {}}, AnsiUpperCase(name), Recursive, List, Feedback};
    if (walk.Valid())
        WalkTree(walk, handler);
    else if (Feedback)
        Feedback(handler.Prefix, 0);
}

int DeleteFiles(const std::string& Mask) {
    std::string dir, name;
    SplitPath(Mask, dir, name);
    const TFd fd(OpenDirPath(dir));
    std::vector<TRawEntry> entries;
    if (!fd || !ListDirFd(fd.Get(), entries)) return 0;
    int deleted = 0;
    for (const TRawEntry& e : entries) {
        struct stat st, ls;
        if (IsHidden(e) || !MatchesMask(e.Name, name) || !StatEntry(fd.Get(), e, st) || S_ISDIR(st.st_mode) ||
            ::fstatat(fd.Get(), e.SysName.c_str(), &ls, AT_SYMLINK_NOFOLLOW) != 0 || IsMarkedReadOnly(ls))
            continue;
        // unlinkat without AT_REMOVEDIR never removes a directory put there meanwhile.
        if (::unlinkat(fd.Get(), e.SysName.c_str(), 0) == 0) ++deleted;
    }
    return deleted;
}

void SetAllFilenameCase(const std::string& Mask, bool Upper) {
    std::string dir, name;
    SplitPath(Mask, dir, name);
    TDirWalk walk(OpenDirPath(dir));
    if (!walk.Valid()) return;
    TCaseHandler handler{walk, name, Upper};
    WalkTree(walk, handler);
}

} // namespace qyx
