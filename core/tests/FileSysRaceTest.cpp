// The tree routines while a subdirectory of the source or the destination is swapped for a link to a
// canary directory, by another thread over many rounds and by the routines' own feedback at the
// worst moment: the canary never changes and none of its files is copied or reported.
#include <qyx/QYX_filesys.h>

#include "FileSysTempDir.h"

#include <qyx/platform/CodePage.h>
#include <qyx/platform/StringList.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace qyx;
using namespace qyx::test;
namespace fs = std::filesystem;

namespace {

// Swaps Path for a link to Target and back, over and over, until destroyed; Path is left as it was.
class TSwapper {
public:
    TSwapper(std::string Path, std::string Target)
        : FPath(std::move(Path)), FAside(FPath + ".aside"), FTarget(std::move(Target)), FThread([this] { Run(); }) {}
    ~TSwapper() {
        FStop = true;
        FThread.join();
    }
    int Swaps() const { return FSwaps; }

private:
    void Run() {
        while (!FStop) {
            if (::rename(FPath.c_str(), FAside.c_str()) != 0) {
                std::this_thread::yield();
                continue;
            }
            if (::symlink(FTarget.c_str(), FPath.c_str()) == 0) ++FSwaps;
            std::this_thread::yield();
            struct stat st;
            if (::lstat(FPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(FPath.c_str());
            ::rename(FAside.c_str(), FPath.c_str());
        }
    }
    std::string FPath, FAside, FTarget;
    std::atomic<bool> FStop{false};
    std::atomic<int> FSwaps{0};
    std::thread FThread;
};

// A small tree below Dir: files at the top, in "sub" and in "sub/deeper".
void BuildTree(const TTempDir& Tmp, const std::string& Rel) {
    for (int i = 0; i < 4; ++i) {
        Tmp.File(Rel + "/a" + std::to_string(i) + ".txt", "tree");
        Tmp.File(Rel + "/sub/b" + std::to_string(i) + ".txt", "tree");
        Tmp.File(Rel + "/sub/deeper/c" + std::to_string(i) + ".txt", "tree");
    }
}

class FileSysRace : public ::testing::Test {
protected:
    void SetUp() override {
        FTmp.File("canary/keep.txt", "SECRET keep");
        FTmp.File("canary/UPPER.TXT", "SECRET upper");
        FTmp.File("canary/sub/inner.txt", "SECRET inner");
        FTmp.File("canary/sub/b0.txt", "SECRET b0");
        FBefore = CanaryState(FTmp("canary"));
    }
    // Runs Round (on a fresh tree each time) while Swapped is swapped for a link to the canary.
    void Race(const std::string& Swapped, const std::function<void()>& Build, const std::function<void()>& Round) {
        constexpr int Rounds = 40;
        int swaps = 0;
        for (int i = 0; i < Rounds; ++i) {
            Build();
            {
                TSwapper swapper(FTmp(Swapped), FTmp("canary"));
                // The routine starts once the other thread is swapping.
                for (int wait = 0; wait < 1000 && swapper.Swaps() == 0; ++wait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Round();
                swaps += swapper.Swaps();
            }
            ASSERT_EQ(CanaryState(FTmp("canary")), FBefore) << "round " << i;
            for (const char* dir : {"tree", "src", "dst"}) {
                if (Exists(FTmp(dir))) {
                    ASSERT_EQ(DelDirTree(FTmp(dir)), "");
                }
            }
        }
        EXPECT_GT(swaps, 0) << "the other thread never got to swap";
    }
    TTempDir FTmp;
    std::map<std::string, std::string> FBefore;
};

} // namespace

TEST_F(FileSysRace, CopyFileTreeWithTheSourceSwapped) {
    Race("src/sub", [&] { BuildTree(FTmp, "src"); },
         [&] {
             CopyFileTree(FTmp("src"), FTmp("dst"), false);
             EXPECT_FALSE(HoldsSecret(FTmp("dst")));
         });
}

TEST_F(FileSysRace, CopyFileTreeWithTheDestinationSwapped) {
    Race("dst/sub",
         [&] {
             BuildTree(FTmp, "src");
             FTmp.Dir("dst/sub/deeper");
         },
         [&] { CopyFileTree(FTmp("src"), FTmp("dst"), false); });
}

TEST_F(FileSysRace, FileCopyFeedBkWithTheTargetSwapped) {
    Race("tree/target.txt",
         [&] {
             FTmp.File("tree/source.txt", std::string(30000, 'n'));
             FTmp.File("tree/target.txt", "old");
         },
         [&] {
             for (int i = 0; i < 5; ++i) FileCopyFeedBk(FTmp("tree/source.txt"), FTmp("tree/target.txt"), false);
         });
}

TEST_F(FileSysRace, DelDirTreeWithASubdirectorySwapped) {
    Race("tree/sub", [&] { BuildTree(FTmp, "tree"); }, [&] { DelDirTree(FTmp("tree")); });
}

TEST_F(FileSysRace, SearchesWithASubdirectorySwapped) {
    Race("tree/sub", [&] { BuildTree(FTmp, "tree"); },
         [&] {
             TStringList list;
             ScanFilesToStrList(FTmp("tree/*"), true, &list);
             for (int i = 0; i < list.GetCount(); ++i)
                 EXPECT_EQ(list.GetStrings(i).find("INNER"), std::string::npos) << list.GetStrings(i);
             EXPECT_EQ(FileDetect(FTmp("tree/inner.txt")), "");
             SetAllFilenameCase(FTmp("tree/*"), false);
         });
}

TEST_F(FileSysRace, FeedbackSwapsAtTheWorstMoment) {
    // The destination's subdirectory becomes a link while its first file is being copied; the
    // source's file becomes a link to a secret between the listing and the copy.
    BuildTree(FTmp, "src");
    FTmp.Dir("dst/sub");
    bool swapped = false;
    CopyFileTree(FTmp("src"), FTmp("dst"), false,
                 [&](int64_t Done, int64_t, const std::string& Target, int) {
                     if (swapped || Done != 0 || Target.find("b0.txt") == std::string::npos) return;
                     swapped = true;
                     fs::rename(FTmp("dst/sub"), FTmp("dst/moved"));
                     FTmp.Link(FTmp("canary"), "dst/sub");
                     fs::remove(FTmp("src/sub/b1.txt"));
                     FTmp.Link(FTmp("canary/keep.txt"), "src/sub/b1.txt");
                 });
    EXPECT_TRUE(swapped);
    EXPECT_EQ(CanaryState(FTmp("canary")), FBefore);
    EXPECT_FALSE(HoldsSecret(FTmp("dst")));
    EXPECT_EQ(ReadAll(FTmp("dst/moved/b0.txt")), "tree") << "the file in progress went where it was opened";

    // A directory of the scan swapped from the feedback before it is entered.
    TStringList list;
    ScanFilesToStrList(FTmp("src/*"), true, &list, [&](const std::string& Dir, int) {
        if (Dir == AnsiUpperCase(FTmp("src/"))) {
            fs::rename(FTmp("src/sub"), FTmp("src/moved"));
            FTmp.Link(FTmp("canary"), "src/sub");
        }
    });
    for (int i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetStrings(i).find("INNER"), std::string::npos);
    EXPECT_EQ(CanaryState(FTmp("canary")), FBefore);
}
