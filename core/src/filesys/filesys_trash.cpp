// MoveToRecycleBin: files go to the freedesktop.org trash, never to plain deletion.
//
// A trash directory holds files/<name> (the file itself) and info/<name>.trashinfo ("[Trash Info]",
// Path= the original location percent-encoded, DeletionDate= local time). The info file is created
// first and exclusively, which reserves <name>; then the file is renamed into files/. The home trash
// ($XDG_DATA_HOME/Trash, or ~/.local/share/Trash) takes files of its own file system with absolute
// paths; a file on another file system goes to <mount point>/.Trash-<uid> with a path relative to
// the mount point. When neither can be used the file stays where it is.
#include <qyx/QYX_filesys.h>

#include "filesys/filesys_internal.h"

#include <qyx/platform/FileSystem.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace qyx {

using namespace filesys;

namespace {

// The home trash: the location is defined by XDG_DATA_HOME (used when it is an absolute path) or
// else HOME, which is why these two variables are read. "" when neither is usable.
std::string HomeTrash() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return StripSysSep(xdg) + "/Trash";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return StripSysSep(home) + "/.local/share/Trash";
    return "";
}

// Creates Dir and its missing parents (mode 0700 for what is created); true when it is a real
// directory afterwards.
bool MakeDirs(const std::string& Dir) {
    struct stat st;
    if (::lstat(Dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = Dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirs(Dir.substr(0, slash))) return false;
    return (::mkdir(Dir.c_str(), 0700) == 0 || errno == EEXIST) && ::lstat(Dir.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

// The file system of Path, or of its nearest existing ancestor.
dev_t DeviceOf(std::string Path) {
    struct stat st;
    while (::stat(Path.c_str(), &st) != 0) {
        const size_t slash = Path.find_last_of('/');
        if (slash == std::string::npos || Path == "/") return static_cast<dev_t>(-1);
        Path = slash == 0 ? "/" : Path.substr(0, slash);
    }
    return st.st_dev;
}

// A usable trash directory: files/ and info/ exist (created when missing) as real directories.
bool PrepareTrash(const std::string& Trash) {
    return MakeDirs(Trash + "/files") && MakeDirs(Trash + "/info");
}

// The mount point of the file system that holds the directory Dir (an absolute, resolved path).
std::string MountPointOf(std::string Dir, dev_t Dev) {
    while (Dir != "/") {
        const size_t slash = Dir.find_last_of('/');
        const std::string parent = slash == 0 ? "/" : Dir.substr(0, slash);
        struct stat st;
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != Dev) break;
        Dir = parent;
    }
    return Dir;
}

std::string PercentEncode(const std::string& Path) {
    static constexpr char Keep[] = "-_.!~*'()/";
    std::string out;
    for (const char ch : Path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            (c != 0 && std::string_view(Keep).find(ch) != std::string_view::npos)) {
            out += ch;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string DeletionDate() {
    const time_t now = ::time(nullptr);
    struct tm tm;
    ::localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

// The k-th candidate name in the trash: the file's own name, then "stem.k.ext".
std::string Candidate(const std::string& Name, int K) {
    if (K == 1) return Name;
    const size_t dot = Name.find_last_of('.');
    const std::string n = "." + std::to_string(K);
    return dot == std::string::npos || dot == 0 ? Name + n : Name.substr(0, dot) + n + Name.substr(dot);
}

bool WriteAll(int Fd, const std::string& S) {
    size_t done = 0;
    while (done < S.size()) {
        const ssize_t n = ::write(Fd, S.data() + done, S.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Moves the entry SysName of the open directory DirFd into Trash, recording OriginalPath; false
// when it stays.
bool MoveIntoTrash(const std::string& Trash, int DirFd, const std::string& SysName,
                   const std::string& OriginalPath) {
    const std::string info =
        "[Trash Info]\nPath=" + PercentEncode(OriginalPath) + "\nDeletionDate=" + DeletionDate() + "\n";
    for (int k = 1; k < 10000; ++k) {
        const std::string name = Candidate(SysName, k);
        std::string infoPath = Trash + "/info/";
        infoPath += name;
        infoPath += ".trashinfo";
        std::string target = Trash + "/files/";
        target += name;
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0) { // taken by a file without info: try the next name
            ::close(fd);
            ::unlink(infoPath.c_str());
            continue;
        }
        const bool written = WriteAll(fd, info);
        const bool closed = ::close(fd) == 0;
        if (written && closed && ::renameat(DirFd, SysName.c_str(), AT_FDCWD, target.c_str()) == 0) return true;
        ::unlink(infoPath.c_str());
        return false;
    }
    return false;
}

// The absolute path of the open directory DirFd (DirPath is how the caller named it).
std::string AbsoluteDir(int DirFd, const std::string& DirPath) {
    char resolved[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(DirFd);
    const ssize_t n = ::readlink(proc.c_str(), resolved, sizeof resolved - 1);
    if (n > 0 && resolved[0] == '/') return std::string(resolved, static_cast<size_t>(n));
    const std::string sys = DirPath.empty() ? "." : ToSysPath(DirPath);
    return ::realpath(sys.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Moves the entry SysName of the directory DirFd (whose absolute path is AbsDir) into the trash.
bool TrashFile(int DirFd, const std::string& AbsDir, const std::string& SysName) {
    struct stat st;
    if (AbsDir.empty() || ::fstatat(DirFd, SysName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
        return false;
    const std::string absPath = (AbsDir == "/" ? "/" : AbsDir + "/") + SysName;

    // A file on the home trash's file system goes there or nowhere.
    const std::string home = HomeTrash();
    if (!home.empty() && DeviceOf(home) == st.st_dev)
        return PrepareTrash(home) && MoveIntoTrash(home, DirFd, SysName, absPath);

    const std::string top = MountPointOf(AbsDir, st.st_dev);
    const std::string trash = (top == "/" ? "" : top) + "/.Trash-" + std::to_string(::getuid());
    if (!PrepareTrash(trash)) return false;
    const std::string relative = absPath.substr(top == "/" ? 1 : top.size() + 1);
    return MoveIntoTrash(trash, DirFd, SysName, relative);
}

} // namespace

int MoveToRecycleBin(const std::string& Mask) {
    std::string dir, name;
    SplitPath(Mask, dir, name);
    const TFd fd(OpenDirPath(dir));
    std::vector<TRawEntry> entries;
    if (!fd || !ListDirFd(fd.Get(), entries)) return 0;
    const std::string absDir = AbsoluteDir(fd.Get(), dir);
    int moved = 0;
    for (const TRawEntry& e : entries) {
        struct stat st;
        if (e.Name[0] == '.' || !MatchesMask(e.Name, name)) continue;
        // A link counts as what it points to: a link to a directory stays, like the directory.
        if (::fstatat(fd.Get(), e.SysName.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode)) continue;
        if (TrashFile(fd.Get(), absDir, e.SysName)) ++moved;
    }
    return moved;
}

} // namespace qyx
