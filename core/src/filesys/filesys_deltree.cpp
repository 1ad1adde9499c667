// DelDirTree: deletes a directory tree without ever following a symbolic link.
//
// The walk works on directory descriptors (TDirWalk: openat/unlinkat, O_NOFOLLOW), so a link in the
// tree is removed as a link and a directory replaced by a link while the walk runs is not entered.
// Only one descriptor is open at a time, so trees of any depth (also beyond the longest path the
// system accepts) are deleted.
#include <qyx/QYX_filesys.h>

#include "filesys/filesys_internal.h"

#include <cerrno>

#include <unistd.h>

namespace qyx {

using namespace filesys;

namespace {

// Deletes the entries below the walk's start; Failed receives the path of the first entry that
// could not be deleted.
struct TDeleteHandler {
    TDirWalk& Walk;
    char Sep;
    std::vector<std::string> Prefixes; ///< the path of each directory entered, with a separator
    std::string Failed;

    bool Begin(std::vector<TRawEntry>&) { return true; }

    TWalkStep Step(const TRawEntry& E) {
        const std::string& prefix = Prefixes.back();
        struct stat es;
        if (::fstatat(Walk.Fd(), E.SysName.c_str(), &es, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) return wsNext; // gone meanwhile: nothing to delete
            Failed = prefix + E.Name;
            return wsStop;
        }
        if (S_ISDIR(es.st_mode)) {
            std::string sub = prefix + E.Name + Sep;
            if (!Walk.Enter(E.SysName, es)) {
                Failed = std::move(sub);
                return wsStop;
            }
            Prefixes.push_back(std::move(sub));
            return wsEntered;
        }
        if (IsMarkedReadOnly(es) || (::unlinkat(Walk.Fd(), E.SysName.c_str(), 0) != 0 && errno != ENOENT)) {
            Failed = prefix + E.Name;
            return wsStop;
        }
        return wsNext;
    }

    bool End(const TRawEntry& E) {
        if (::unlinkat(Walk.Fd(), E.SysName.c_str(), AT_REMOVEDIR) != 0) {
            Failed = Prefixes.back();
            return false;
        }
        Prefixes.pop_back();
        return true;
    }
};

} // namespace

std::string DelDirTree(const std::string& Dir) {
    if (Dir.empty()) return "";
    const std::string dir = IncludeSep(Dir);
    std::string parentPath, name;
    SplitPath(dir.substr(0, dir.find_last_not_of("\\/") + 1), parentPath, name);
    // "." and ".." do not name a directory that could be removed as a whole (and "<link>/." would
    // lead into a link); the root of the file system is never deleted (as "rm" preserves it).
    if (name.empty() || name == "." || name == "..") return dir;
    const TFd parent(OpenDirPath(parentPath));
    std::string sys;
    if (!parent || FindNameAt(parent.Get(), name, nfDirectory, sys) <= 0) return dir;
    struct stat st, root;
    if (::fstatat(parent.Get(), sys.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return dir;
    if (::stat("/", &root) == 0 && SameEntry(st, root)) return dir;
    if (S_ISLNK(st.st_mode)) return ::unlinkat(parent.Get(), sys.c_str(), 0) == 0 ? "" : dir;
    TDirWalk walk(::openat(parent.Get(), sys.c_str(), DirFlags));
    if (!walk.Valid() || !SameEntry(walk.Root(), st)) return dir;
    TDeleteHandler handler{walk, SepFor(dir), {dir}, {}};
    if (WalkTree(walk, handler) == weLost) handler.Failed = handler.Prefixes.back();
    if (!handler.Failed.empty()) return handler.Failed;
    return ::unlinkat(parent.Get(), sys.c_str(), AT_REMOVEDIR) == 0 ? "" : dir;
}

} // namespace qyx
