// Every seed and every finding of fuzz_font's corpus, replayed through the
// target's own entry under the sanitizers.
#include "display_fixture.h"
#include "font_fuzz_entry.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using FontCorpusTest = DisplayTest;

TEST_F(FontCorpusTest, GivenFontCorpusWhenEveryFileIsRegisteredAndDrawnThenNothingBreaks) {
    size_t replayed = 0;
    for (const auto& item : std::filesystem::directory_iterator(VELMORA_FUZZ_CORPUS_DIR "/font")) {
        if (!item.is_regular_file()) continue;
        SCOPED_TRACE(item.path().string());
        std::ifstream in(item.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(fuzz_font_input(bytes.data(), bytes.size()), 0);
        ++replayed;
    }
    EXPECT_GT(replayed, 5u) << "the corpus was not found";
}

}  // namespace
