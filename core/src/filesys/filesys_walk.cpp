// Descriptor-relative resolution of caller paths and the one-descriptor tree walk shared by the tree
// and mask routines of QYX_filesys.
#include "filesys/filesys_internal.h"

#include <qyx/platform/CodePage.h>

#include <cerrno>

#include <unistd.h>

namespace qyx::filesys {

void TFd::Reset(int Fd) {
    // A negative descriptor means none, so only a real one is closed before the new one is taken.
    if (FFd >= 0) ::close(FFd);
    FFd = Fd;
}

void SplitPath(const std::string& Path, std::string& Dir, std::string& Name) {
    // Unlike DirPart, ':' is no separator here: "C:\x\a.txt" splits into "C:\x\" and "a.txt", and
    // a path without a separator has an empty Dir.
    const size_t p = Path.find_last_of("\\/");
    Dir = p == std::string::npos ? std::string() : Path.substr(0, p + 1);
    Name = p == std::string::npos ? Path : Path.substr(p + 1);
}

// Returns 2 when the caller's own spelling exists, 1 for a single case-blind match of the right
// kind, -1 for several, and 0 for none. SysName receives the name to use.
int FindNameAt(int DirFd, const std::string& Name, TNameFit Fit, std::string& SysName) {
    SysName = Cp1252ToUtf8(Name);
    if (Name.empty()) return 0;
    struct stat st;
    // Any error but ENOENT also counts as found, so the caller's spelling is used and the later
    // open reports the error.
    if (::fstatat(DirFd, SysName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return 2;
    std::vector<TRawEntry> entries;
    if (!ListDirFd(DirFd, entries)) return 0;
    const std::string key = AnsiUpperCase(Name);
    int found = 0;
    for (const TRawEntry& e : entries) {
        if (e.Key != key || ::fstatat(DirFd, e.SysName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // With AT_SYMLINK_NOFOLLOW a link is neither a directory nor a regular file, so a
        // case-blind search never goes through one.
        if (Fit == nfDirectory ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) continue;
        // "Data" and "DATA" both fitting a search for "data" give -1, since neither can be chosen.
        if (found) return -1;
        SysName = e.SysName;
        found = 1;
    }
    if (!found) SysName = Cp1252ToUtf8(Name);
    return found;
}

namespace {

// Opens the component Comp of a caller's path below the open directory Fd.
int OpenComponent(int Fd, const std::string& Comp, bool Follow, bool Create) {
    if (Comp == "." || Comp == "..") return ::openat(Fd, Comp.c_str(), DirFlags);
    std::string sys;
    const int found = FindNameAt(Fd, Comp, nfDirectory, sys);
    // Ambiguity is reported as if nothing were there.
    if (found < 0) {
        errno = ENOENT;
        return -1;
    }
    // A component is created in the caller's spelling; EEXIST is tolerated for one made meanwhile,
    // and the open below then checks it.
    if (found == 0 && Create && ::mkdirat(Fd, sys.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    // Only a spelling the caller gave may lead through a link.
    const int flags = found == 2 && Follow ? DirFlags & ~O_NOFOLLOW : DirFlags;
    return ::openat(Fd, sys.c_str(), flags);
}

} // namespace

int OpenDirPath(const std::string& Path, bool FollowLast, bool Create) {
    std::vector<std::string> parts;
    std::string cur;
    // Empty components drop out, so "a//b/" opens "a" and then "b".
    for (const char c : Path) {
        if (IsSep(c)) {
            if (!cur.empty()) parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(std::move(cur));
    // A leading separator starts at the root; any other path, the empty one too, starts at the
    // current directory.
    TFd fd(::open(!Path.empty() && IsSep(Path[0]) ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (size_t i = 0; i < parts.size() && fd; ++i)
        fd = TFd(OpenComponent(fd.Get(), parts[i], FollowLast || i + 1 < parts.size(), Create));
    return fd ? fd.Release() : -1;
}

TDirWalk::TDirWalk(int Fd) : FFd(Fd) {
    // Only a descriptor of a directory starts the path; otherwise the path stays empty.
    if (Fd >= 0 && ::fstat(Fd, &FRoot) == 0 && S_ISDIR(FRoot.st_mode)) {
        FPath.emplace_back(FRoot.st_dev, FRoot.st_ino);
        FOnPath.insert(FPath.back());
    }
}

bool TDirWalk::Enter(const std::string& SysName, const struct stat& Listed) {
    // A directory already on the path is refused, so a walk cannot loop.
    if (!Valid() || !S_ISDIR(Listed.st_mode) || OnPath(Listed)) return false;
    TFd sub(::openat(Fd(), SysName.c_str(), DirFlags));
    struct stat st;
    // The opened directory must be the one that was listed, which refuses an entry replaced
    // between listing and opening.
    if (!sub || ::fstat(sub.Get(), &st) != 0 || !SameEntry(st, Listed)) return false;
    FFd = std::move(sub);
    FPath.emplace_back(st.st_dev, st.st_ino);
    FOnPath.insert(FPath.back());
    return true;
}

bool TDirWalk::Leave() {
    if (FPath.size() < 2) return false;
    // ".." must be the recorded parent, by device and inode, so a directory moved during the walk
    // is not climbed out of into the wrong place.
    TFd parent(::openat(Fd(), "..", DirFlags));
    struct stat st;
    const auto& up = FPath[FPath.size() - 2];
    if (!parent || ::fstat(parent.Get(), &st) != 0 || st.st_dev != up.first || st.st_ino != up.second) {
        FPath.clear(); // the walk cannot go on
        FOnPath.clear();
        return false;
    }
    FFd = std::move(parent);
    FOnPath.erase(FPath.back());
    FPath.pop_back();
    return true;
}

} // namespace qyx::filesys
