// One fuzz target's seed corpus (fuzz/corpus/<name>), replayed through the target's own entry
// point, built with the usual compiler: a crash, a thrown exception or a broken promise there
// (which traps) fails the test. The build names the target and its folder.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

TEST(SALON_FUZZ_SUITE, EverySeedRunsThroughTheFuzzTarget) {
    const fs::path corpus(SALON_FUZZ_CORPUS_DIR);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
        ++files;
    }
    EXPECT_GT(files, 0u) << "the corpus is where the build says";
}

}  // namespace
