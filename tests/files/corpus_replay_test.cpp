// Every seed and every finding of the fuzz targets' corpora, replayed through
// the targets' own entries under the sanitizers.

#include "fuzz_entries.h"

#include "files_fixture.h"
#include "plot/plot.h"

#include <filesystem>

namespace {

size_t replay(const std::filesystem::path& corpus, int (*entry)(const uint8_t*, size_t)) {
    size_t count = 0;
    for (const auto& item : std::filesystem::directory_iterator(corpus)) {
        if (!item.is_regular_file()) continue;
        const std::vector<uint8_t> bytes = read_file_bytes(item.path().string());
        SCOPED_TRACE(item.path().string());
        EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
        ++count;
    }
    return count;
}

class CorpusReplayTest : public FilesTest {};

TEST_F(CorpusReplayTest, GivenPcxCorpusWhenEveryFileIsLoadedThenNothingBreaks) {
    EXPECT_GT(replay(VELMORA_FUZZ_CORPUS_DIR "/pcx", fuzz_pcx_input), 10u);
}

TEST_F(CorpusReplayTest, GivenRelationFileCorpusWhenEveryFileIsRetrievedAndPlottedThenNothingBreaks) {
    const uint64_t samples_before = sample_point_calls;
    EXPECT_GT(replay(VELMORA_FUZZ_CORPUS_DIR "/relation_file", fuzz_relation_file_input), 5u);
    // The records that compile were plotted, not only decoded.
    EXPECT_GT(sample_point_calls, samples_before);
}

}  // namespace
