// Frame patterns of a sweep's output name: what is read as a frame number,
// what is refused, and the names that come out.

#include "render/frame_names.h"

#include <gtest/gtest.h>

// Table-driven checks that feed patterns to read_frame_pattern and pass those it reports as ONE to
// frame_name, while the rest must come back as NONE or BAD.
TEST(FrameNames, OnePatternGivesTheNamesPrintfWould) {
    struct NameCase {
        const char* pattern;
        int frame;
        const char* name;
    };
    // The width is a minimum: %03d turns 7 into 007 but keeps all of 1234, and %4i pads 42 with
    // two spaces. Each %% comes out as a single percent sign.
    const NameCase cases[] = {
        {"frame-%03d.png", 7, "frame-007.png"},
        {"frame-%03d.png", 1234, "frame-1234.png"},
        {"%d.png", 0, "0.png"},
        {"f%4i.pcx", 42, "f  42.pcx"},
        {"100%%-%02d%%.png", 5, "100%-05%.png"},
        {"dir/%d/x.png", 3, "dir/3/x.png"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        FramePattern pattern;
        // A failed read ends the test here, so frame_name never gets a pattern that was not filled
        // in.
        ASSERT_EQ(read_frame_pattern(c.pattern, &pattern), FramePatternRead::ONE);
        EXPECT_EQ(frame_name(pattern, c.frame), c.name);
    }
}

TEST(FrameNames, AnythingButOneIntegerConversionIsNoPattern) {
    struct ReadCase {
        const char* name;
        FramePatternRead read;
    };
    // NONE is for names without a conversion, where %% does not count as one.
    const ReadCase cases[] = {
        {"plain.png", FramePatternRead::NONE}, {"100%%.png", FramePatternRead::NONE},
        {"f%s.png", FramePatternRead::BAD},    {"f%n.png", FramePatternRead::BAD},
        {"f%d%d.png", FramePatternRead::BAD},  {"f%x.png", FramePatternRead::BAD},
        {"f%-3d.png", FramePatternRead::BAD},  {"f%123d.png", FramePatternRead::BAD},
        {"f%.png", FramePatternRead::BAD},     {"f%", FramePatternRead::BAD},
        {"f%ld.png", FramePatternRead::BAD},   {"f%*d.png", FramePatternRead::BAD},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        FramePattern pattern;
        // A marker value shows that a NONE or BAD result leaves the caller's prefix alone.
        pattern.before = "untouched";
        EXPECT_EQ(read_frame_pattern(c.name, &pattern), c.read);
        EXPECT_EQ(pattern.before, "untouched");
    }
}
