// Every seed and every finding of the exact fuzz target's corpus, replayed
// through the target's own entry under the sanitizers.

#include "exact_fuzz_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(ExactCorpusReplay, EveryInputKeepsTheEnclosuresPromise) {
    size_t count = 0;
    for (const auto& item : std::filesystem::directory_iterator(VELMORA_FUZZ_CORPUS_DIR "/exact")) {
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(fuzz_exact_input(bytes.data(), bytes.size()), 0) << item.path();
        ++count;
    }
    EXPECT_GE(count, 10u);
}

}  // namespace
