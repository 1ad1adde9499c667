// Runs a fuzz target's LLVMFuzzerTestOneInput on every file of the folders (or the single files)
// named on the command line, so that the ordinary build replays each corpus. A target signals a
// fault by trapping or aborting, which fails the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

std::vector<std::filesystem::path> InputFiles(const std::filesystem::path& Arg) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(Arg)) {
        for (const auto& e : std::filesystem::directory_iterator(Arg))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(Arg);
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int a = 1; a < argc; ++a) {
        for (const auto& path : InputFiles(argv[a])) {
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            std::fprintf(stderr, "%s\n", path.c_str()); // names the input if the target crashes on it
            // A zero-size input still gets a valid pointer, as libFuzzer gives one.
            static const uint8_t none = 0;
            LLVMFuzzerTestOneInput(bytes.empty() ? &none : reinterpret_cast<const uint8_t*>(bytes.data()),
                                   bytes.size());
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return count > 0 ? 0 : 1;
}
