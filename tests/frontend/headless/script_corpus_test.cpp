// Every seed and every finding of fuzz_script's corpus, replayed through the
// target's own entry under the sanitizers.
#include "script_fuzz_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(ScriptCorpus, GivenScriptCorpusWhenEveryFileIsReadThenNothingBreaks) {
    size_t replayed = 0;
    for (const auto& item : std::filesystem::directory_iterator(VELMORA_FUZZ_CORPUS_DIR "/script")) {
        if (!item.is_regular_file()) continue;
        SCOPED_TRACE(item.path().string());
        std::ifstream in(item.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(fuzz_script_input(bytes.data(), bytes.size()), 0);
        ++replayed;
    }
    EXPECT_GT(replayed, 5u) << "the corpus was not found";
}

}  // namespace
