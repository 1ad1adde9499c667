// Every tree and mask routine on hostile trees (names with "\", "..", line feeds, 255 bytes or bytes
// that are no UTF-8; case twins with links; link loops; pipes; devices; hard links; 10,000 levels),
// each beside a canary directory that must never change and whose secrets must never be copied or
// reported. Also the decisions for links and overlaps given as the directories themselves.
#include <qyx/QYX_filesys.h>

#include "FileSysTempDir.h"

#include <qyx/platform/CodePage.h>
#include <qyx/platform/StringList.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace qyx;
using namespace qyx::test;
namespace fs = std::filesystem;

namespace {

// A chain of Depth directories "D" below Dir made with mkdirat (the whole path is far longer than
// any path the system accepts), with a file and a link to Target at the bottom. The names are upper
// case already, so that upper-casing walks the chain without renaming it.
void MakeChain(const std::string& Dir, int Depth, const std::string& Target) {
    int fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < Depth; ++i) {
        ::mkdirat(fd, "D", 0700);
        const int sub = ::openat(fd, "D", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(sub, 0);
        fd = sub;
    }
    const int file = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0600);
    ::close(file);
    ::symlinkat(Target.c_str(), fd, "up");
    ::close(fd);
}

// A tree: T is the tree's directory with a trailing "/", C the canary's.
using TBuild = std::function<void(const TTempDir& Tmp, const std::string& T, const std::string& C)>;

struct THostileCase {
    const char* Name;
    TBuild Build;
};

void File(const std::string& Path, const std::string& Content = "tree") {
    std::ofstream(Path, std::ios::binary) << Content;
}

const THostileCase HostileCases[] = {
    {"backslash names",
     [](const TTempDir&, const std::string& T, const std::string&) {
         fs::create_directories(T + "x");
         File(T + "x\\..\\..\\canary\\keep.txt");
         File(T + "..\\canary\\keep.txt");
         fs::create_directories(T + "..\\canary"); // a directory that names the canary's path
         fs::create_directories(T + "sub\\..\\..\\canary\\sub");
     }},
    {"dot names",
     [](const TTempDir&, const std::string& T, const std::string&) {
         File(T + "...");
         File(T + ".. ");
         fs::create_directories(T + "..x/...");
         File(T + "..x/.../keep.txt");
         fs::create_symlink("../../canary", T + "..x/..y");
     }},
    {"line feed and long names",
     [](const TTempDir&, const std::string& T, const std::string& C) {
         const std::string longName(255, 'L');
         File(T + "line\nfeed.txt");
         fs::create_directories(T + "dir\n/" + longName);
         File(T + "dir\n/" + longName + "/" + longName);
         fs::create_symlink(C, T + longName);
     }},
    {"names that are no UTF-8",
     [](const TTempDir&, const std::string& T, const std::string&) {
         File(T + "bad\xFF\xFE.txt");
         File(T + "caf\xE9.txt");
         File(T + "\xE6\x97\xA5\xE6\x9C\xAC.txt"); // valid UTF-8 the code page lacks
         fs::create_directories(T + "\xC3\x28" + "dir");
         File(T + "\xC3\x28" + "dir/keep.txt");
         fs::create_symlink("../../canary", T + "\xC3\x28" + "dir/\xFF");
     }},
    {"case twins with links",
     [](const TTempDir&, const std::string& T, const std::string& C) {
         fs::create_directories(T + "sub");
         File(T + "sub/a.txt");
         fs::create_symlink(C, T + "SUb");
         fs::create_symlink(C + "keep.txt", T + "Keep.txt");
         File(T + "keep.TXT");
         fs::create_directories(T + "twin");
         fs::create_symlink(C + "sub", T + "TWIN");
     }},
    {"link loops",
     [](const TTempDir&, const std::string& T, const std::string& C) {
         fs::create_directories(T + "a/b");
         fs::create_symlink(".", T + "loop");
         fs::create_symlink("..", T + "up");
         fs::create_symlink("../..", T + "a/b/top");
         fs::create_symlink("self", T + "self");
         fs::create_symlink(C, T + "sub");
         fs::create_symlink(C + "keep.txt", T + "keep.txt");
     }},
    {"pipes",
     [](const TTempDir&, const std::string& T, const std::string&) {
         fs::create_directories(T + "sub");
         ::mkfifo((T + "fifo").c_str(), 0600);
         ::mkfifo((T + "keep.txt").c_str(), 0600);
         ::mkfifo((T + "sub/keep.txt").c_str(), 0600);
     }},
    {"devices",
     [](const TTempDir&, const std::string& T, const std::string&) {
         fs::create_directories(T + "sub");
         if (::geteuid() != 0) return; // device nodes need root
         ::mknod((T + "keep.txt").c_str(), S_IFCHR | 0666, ::makedev(1, 3)); // null
         ::mknod((T + "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5));
         ::mknod((T + "sub/keep.txt").c_str(), S_IFCHR | 0666, ::makedev(1, 7)); // full
     }},
    {"hard links",
     [](const TTempDir&, const std::string& T, const std::string& C) {
         fs::create_directories(T + "sub");
         fs::create_hard_link(C + "hard.txt", T + "keep.txt");
         fs::create_hard_link(C + "hard.txt", T + "sub/keep.txt");
     }},
    {"10,000 levels",
     [](const TTempDir&, const std::string& T, const std::string& C) {
         fs::create_directories(T + "sub");
         MakeChain(T + "sub", 10000, C);
     }},
};

std::set<std::string> NamesOf(const std::string& Dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir)) names.insert(e.path().filename().string());
    return names;
}

// Removes the tree whatever it holds (also beyond the longest path).
void Clear(const std::string& Dir) {
    if (Exists(Dir)) {
        ASSERT_EQ(DelDirTree(Dir), "");
    }
}

// The routines, each run on a fresh tree; T is the tree (no trailing separator).
struct TRoutine {
    const char* Name;
    std::function<void(const TTempDir& Tmp, const std::string& T)> Run;
};

// The paths a search reported: inside the tree, with no "\" after it, nothing of the canary.
void CheckReported(const TStrings& List, const std::string& Prefix) {
    for (int i = 0; i < List.GetCount(); ++i) {
        const std::string p = List.GetStrings(i);
        SCOPED_TRACE(p);
        ASSERT_EQ(p.compare(0, Prefix.size(), Prefix), 0);
        EXPECT_EQ(p.find('\\', Prefix.size()), std::string::npos);
        EXPECT_EQ(AnsiUpperCase(p).find("INNER.TXT"), std::string::npos);
    }
}

const TRoutine Routines[] = {
    {"ScanFilesToStrList",
     [](const TTempDir&, const std::string& T) {
         for (const std::string& mask : {T + "/*", T + "/SUB/*.txt"}) {
             TStringList list;
             ScanFilesToStrList(mask, true, &list);
             CheckReported(list, AnsiUpperCase(T));
         }
     }},
    {"FileDetect",
     [](const TTempDir&, const std::string& T) {
         EXPECT_EQ(FileDetect(T + "/inner.txt"), "");
         TStringList list;
         for (const char* name : {"/keep.txt", "/Sub/keep.txt", "/*"})
             if (const std::string found = FileDetect(T + name); !found.empty()) list.Add(found);
         CheckReported(list, AnsiUpperCase(T));
     }},
    {"DeleteFiles",
     [](const TTempDir&, const std::string& T) {
         DeleteFiles(T + "/*");
         DeleteFiles(T + "/Sub/*.txt");
         DeleteFiles(T + "/Twin/*");
     }},
    {"MoveToRecycleBin",
     [](const TTempDir& Tmp, const std::string& T) {
         TEnvVar xdg("XDG_DATA_HOME", Tmp("xdg").c_str());
         MoveToRecycleBin(T + "/*");
         MoveToRecycleBin(T + "/Sub/*");
     }},
    {"SetAllFilenameCase",
     [](const TTempDir&, const std::string& T) {
         try { // case twins make a rename fail
             SetAllFilenameCase(T + "/*", true);
         } catch (const EInOutError&) {
         }
     }},
    {"CopyFileTree from the tree",
     [](const TTempDir& Tmp, const std::string& T) {
         CopyFileTree(T, Tmp("out"), true);
         EXPECT_FALSE(HoldsSecret(Tmp("out")));
         Clear(Tmp("out"));
     }},
    {"CopyFileTree into the tree",
     [](const TTempDir& Tmp, const std::string& T) {
         for (const char* f : {"keep.txt", "fifo", "zero", "sub/keep.txt", "SUb/keep.txt", "twin/x", "loop/x",
                               "up/x", "self/x", "x/y.txt"})
             Tmp.File(std::string("in/") + f, "copied");
         TStringList skipped;
         CopyFileTree(Tmp("in"), T, false, nullptr, &skipped);
         Clear(Tmp("in"));
     }},
    {"FileCopyFeedBk on each entry",
     [](const TTempDir& Tmp, const std::string& T) {
         Tmp.File("one.txt", "copied");
         std::vector<std::string> names;
         for (const auto& e : fs::directory_iterator(T)) names.push_back(e.path().filename().string());
         for (const std::string& n : names) {
             const std::string name = Utf8ToCp1252(n);
             if (Cp1252ToUtf8(name) != n || name.find('\\') != std::string::npos) continue;
             try { // a link given as the source is the caller's choice and is followed
                 FileCopyFeedBk(T + "/" + name, Tmp("copy.txt"), false);
             } catch (const EInOutError&) {
             }
             FileCopyFeedBk(Tmp("one.txt"), T + "/" + name, false);
         }
     }},
    {"DelDirTree",
     [](const TTempDir&, const std::string& T) {
         DelDirTree(T + "/sub");
         DelDirTree(T + "/Sub");
         EXPECT_EQ(DelDirTree(T), "");
     }},
};

} // namespace

TEST(FileSysHostileTree, EveryRoutineLeavesTheCanaryAlone) {
    // Deep trees are made and removed many times: in memory when the system offers a tmpfs there,
    // since removing directories from a disk may wait for the device on each one.
    std::error_code ec;
    TEnvVar tmpdir("TMPDIR", fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                 ? "/dev/shm"
                                 : std::getenv("TMPDIR"));
    TTempDir tmp;
    tmp.File("canary/keep.txt", "SECRET keep");
    tmp.File("canary/sub/inner.txt", "SECRET inner");
    tmp.File("canary/hard.txt", "hard");
    const std::string canary = tmp("canary/"), tree = tmp("tree");
    const auto before = CanaryState(canary);
    for (const THostileCase& c : HostileCases) {
        for (const TRoutine& r : Routines) {
            SCOPED_TRACE(std::string(c.Name) + ": " + r.Name);
            fs::create_directories(tree);
            c.Build(tmp, tree + "/", canary);
            r.Run(tmp, tree);
            ASSERT_EQ(CanaryState(canary), before);
            Clear(tree);
            ASSERT_FALSE(Exists(tree));
        }
    }
}

TEST(FileSysHostileTree, BackslashNamesAreSingleComponents) {
    TTempDir tmp;
    tmp.File("canary/keep.txt", "SECRET");
    const std::string hostile = "x\\..\\..\\canary\\keep.txt";
    auto build = [&] {
        tmp.Dir("tree/x");
        tmp.File("tree/" + hostile, "hostile");
    };
    build();
    EXPECT_EQ(DeleteFiles(tmp("tree/*")), 1);
    EXPECT_FALSE(Exists(tmp("tree/" + hostile)));
    build();
    SetAllFilenameCase(tmp("tree/*"), true);
    EXPECT_EQ(ReadAll(tmp("tree/X\\..\\..\\CANARY\\KEEP.TXT")), "hostile");
    EXPECT_TRUE(Exists(tmp("tree/X")));
    EXPECT_EQ(ReadAll(tmp("canary/keep.txt")), "SECRET");
    // A copy keeps the name as it is.
    TStringList skipped;
    CopyFileTree(tmp("tree"), tmp("out"), false, nullptr, &skipped);
    EXPECT_EQ(ReadAll(tmp("out/X\\..\\..\\CANARY\\KEEP.TXT")), "hostile");
    EXPECT_EQ(skipped.GetCount(), 0);
}

TEST(FileSysHostileTree, CaseResolutionNeverPicksALinkOrATwin) {
    TTempDir tmp;
    tmp.File("canary/a.txt", "SECRET");
    tmp.File("tree/sub/a.txt", "tree");
    tmp.Link(tmp("canary"), "tree/SUb");
    // "Sub" is on disk only as the directory "sub" and the link "SUb": the directory is meant.
    EXPECT_EQ(DeleteFiles(tmp("tree/Sub/*.txt")), 1);
    EXPECT_EQ(ReadAll(tmp("canary/a.txt")), "SECRET");
    EXPECT_FALSE(Exists(tmp("tree/sub/a.txt")));

    // Two real directories that differ only in case: neither is chosen.
    tmp.File("twins/dir/a.txt", "lower");
    tmp.File("twins/DIR/a.txt", "upper");
    EXPECT_EQ(DeleteFiles(tmp("twins/Dir/*")), 0);
    TStringList list;
    ScanFilesToStrList(tmp("twins/Dir/*"), true, &list);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(FileDetect(tmp("twins/Dir/a.txt")), "");
    EXPECT_EQ(DelDirTree(tmp("twins/Dir")), tmp("twins/Dir/"));
    EXPECT_EQ(ReadAll(tmp("twins/dir/a.txt")), "lower");
    EXPECT_EQ(ReadAll(tmp("twins/DIR/a.txt")), "upper");
    // Exact spellings are still found, and so is one fitting spelling.
    EXPECT_EQ(FileDetect(tmp("twins/dir/A.TXT")), AnsiUpperCase(tmp("twins/dir/")) + "a.txt");
    tmp.File("files/Copy.txt", "old");
    tmp.File("files/COPY.TXT", "old too");
    tmp.File("files/src.txt", "new");
    EXPECT_EQ(FileCopyFeedBk(tmp("files/src.txt"), tmp("files/copy.txt"), false), -2) << "two files fit";
    EXPECT_EQ(FileCopyFeedBk(tmp("files/src.txt"), tmp("files/Copy.txt"), false), 0);
    EXPECT_EQ(ReadAll(tmp("files/Copy.txt")), "new");
    EXPECT_EQ(ReadAll(tmp("files/COPY.TXT")), "old too");
}

TEST(FileSysHostileTree, PipesDevicesAndHardLinksAtTargets) {
    TTempDir tmp;
    tmp.File("src.txt", "new");
    tmp.File("other/name.txt", "kept");
    tmp.Dir("t");
    ASSERT_EQ(::mkfifo(tmp("t/fifo").c_str(), 0600), 0);
    fs::create_hard_link(tmp("other/name.txt"), tmp("t/hard.txt"));
    // Neither call may wait for a writer or reader of the pipe.
    EXPECT_EQ(FileCopyFeedBk(tmp("src.txt"), tmp("t/fifo"), false), -2);
    EXPECT_EQ(FileCopyFeedBk(tmp("t/fifo"), tmp("out.txt"), false), -1);
    EXPECT_TRUE(fs::is_fifo(tmp("t/fifo")));
    EXPECT_FALSE(Exists(tmp("out.txt")));
    EXPECT_EQ(FileCopyFeedBk(tmp("src.txt"), tmp("t/hard.txt"), false), 0);
    EXPECT_EQ(ReadAll(tmp("t/hard.txt")), "new");
    EXPECT_EQ(ReadAll(tmp("other/name.txt")), "kept") << "the other name keeps its file";
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod(tmp("t/zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)), 0);
        EXPECT_EQ(FileCopyFeedBk(tmp("t/zero"), tmp("out.txt"), false), -1) << "a device is not read";
        EXPECT_EQ(FileCopyFeedBk(tmp("src.txt"), tmp("t/zero"), false), -2) << "nor written";
        EXPECT_TRUE(fs::is_character_file(tmp("t/zero")));
    }
    // A tree copy skips them and reports them.
    tmp.File("in/fifo", "x");
    tmp.File("in/hard.txt", "copied");
    tmp.File("in/ok.txt", "ok");
    TStringList skipped;
    CopyFileTree(tmp("in"), tmp("t"), false, nullptr, &skipped);
    CopyFileTree(tmp("t"), tmp("copy"), false, nullptr, &skipped);
    std::vector<std::string> expected = {tmp("in/fifo"), tmp("t/fifo")};
    if (::geteuid() == 0) expected.push_back(tmp("t/zero"));
    std::vector<std::string> got;
    for (int i = 0; i < skipped.GetCount(); ++i) got.push_back(skipped.GetStrings(i));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(ReadAll(tmp("other/name.txt")), "kept");
    EXPECT_EQ(ReadAll(tmp("copy/ok.txt")), "ok");
}

TEST(FileSysHostileTree, LinksAndOverlapsGivenAsTheDirectories) {
    TTempDir tmp;
    tmp.File("canary/keep.txt", "SECRET");
    tmp.Link(tmp("canary"), "link");
    tmp.File("src/a.txt", "a");
    // DestDir itself a link: nothing is copied; through "<link>/." it is meant.
    CopyFileTree(tmp("src"), tmp("link"), false);
    EXPECT_EQ(NamesOf(tmp("canary")), std::set<std::string>{"keep.txt"});
    CopyFileTree(tmp("src"), tmp("link/."), false);
    EXPECT_EQ(ReadAll(tmp("canary/a.txt")), "a");
    fs::remove(tmp("canary/a.txt"));
    // A link to a directory as the target of a single copy is neither followed nor replaced.
    EXPECT_EQ(FileCopyFeedBk(tmp("src/a.txt"), tmp("link"), false), -2);
    EXPECT_TRUE(IsLinkAt(tmp("link")));
    EXPECT_EQ(FileCopyFeedBk(tmp("src/a.txt"), tmp("link/."), false), 0);
    EXPECT_EQ(ReadAll(tmp("canary/a.txt")), "a");
    fs::remove(tmp("canary/a.txt"));
    // "<link>/." and ".." are no directories to delete.
    EXPECT_EQ(DelDirTree(tmp("link/.")), tmp("link/./"));
    EXPECT_EQ(DelDirTree(tmp("src/..")), tmp("src/../"));
    EXPECT_EQ(ReadAll(tmp("canary/keep.txt")), "SECRET");
    EXPECT_EQ(ReadAll(tmp("src/a.txt")), "a");
    // The source inside the destination: D/S copied to D with a D/S/S.
    tmp.File("D/S/f.txt", "outer");
    tmp.File("D/S/S/f.txt", "inner");
    TStringList skipped;
    CopyFileTree(tmp("D/S"), tmp("D"), false, nullptr, &skipped);
    EXPECT_EQ(ReadAll(tmp("D/S/f.txt")), "outer");
    EXPECT_EQ(ReadAll(tmp("D/S/S/f.txt")), "inner");
    EXPECT_EQ(ReadAll(tmp("D/f.txt")), "outer");
    ASSERT_EQ(skipped.GetCount(), 1);
    EXPECT_EQ(skipped.GetStrings(0), tmp("D/S/S"));
}
