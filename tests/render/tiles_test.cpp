// velmora-render's tiles: every tile starts on a byte and holds whole
// blocks, and the tiles on any number of threads draw exactly what one
// plot_relation draws over the whole surface.

#include "display/display.h"
#include "expr/expr.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "render/render_picture.h"
#include "render/tiles.h"
#include "settings/relation_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sched.h>
#include <vector>

namespace {

// Checks the tile planner's arithmetic over several surface and block sizes, compares tiled
// drawing with undivided drawing byte for byte, and checks the core count under a narrowed
// affinity mask. The drawing comparison rebuilds the global settings, compiled relation and
// surface for each run, so two runs of a case differ only in the draw function and its thread
// count. Within a run the relation is compiled and the surface set before the axes are drawn, and
// the relation comes last.
struct GridCase {
    int width, height, block_width, block_height;
};

}  // namespace

TEST(Tiles, EveryTileStartsOnAByteAndHoldsWholeBlocks) {
    const GridCase cases[] = {{640, 480, 16, 12}, {3840, 2160, 96, 54}, {1500, 1001, 7, 5},
                              {100, 100, 1, 1},  {16384, 16384, 255, 255}, {9, 3, 3, 3}};
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const TileGrid g = plan_tiles(c.width, c.height, c.block_width, c.block_height);
        // With the next check, this makes the tile width a common multiple of 8 and the block
        // width: at least 56 for blocks of 7, 2040 for 255.
        EXPECT_EQ(g.tile_width_px % 8, 0);
        EXPECT_EQ(g.tile_width_px % c.block_width, 0);
        EXPECT_EQ(g.tile_height_px % c.block_height, 0);
        EXPECT_GE(g.columns * g.tile_width_px, c.width);
        // One column fewer must fall short, so the count is the width divided by the tile width,
        // rounded up. Tiles of 8 over 100 pixels would need 13: 104 covers them, 96 does not.
        EXPECT_LT((g.columns - 1) * g.tile_width_px, c.width);
        EXPECT_GE(g.rows * g.tile_height_px, c.height);
        EXPECT_LT((g.rows - 1) * g.tile_height_px, c.height);
    }
}

namespace {

struct PictureCase {
    const char* relation;
    int width, height;
    uint8_t block_width, block_height;
    uint16_t flags;
};

class TilesPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset_machine(pc::machine());
        reset_display_state();
        ASSERT_GT(register_fonts(VELMORA_DATA_DIR "/helvb.fon"), 0);
        ASSERT_EQ(set_font("t'helv'h12"), 0);
    }

    // The caption and axes of the case on a fresh surface, its relation
    // compiled, and the relation drawn by `draw`.
    std::vector<uint8_t> picture(const PictureCase& c, void (*draw)(int threads), int threads) {
        settings = RelationSettings{};
        reset_plot_area(settings);
        settings.horizontal_resolution = c.block_width;
        settings.vertical_resolution = c.block_height;
        settings.flags = c.flags;
        std::snprintf(settings.function_text, sizeof settings.function_text, "%s", c.relation);
        // A non-fatal check, because ASSERT_NE needs a function returning void.
        EXPECT_NE(parse_algebraic(settings.function_text, relation_code, settings.variables, settings.variable_count),
                  nullptr);
        repair_axis_variables(settings);
        EXPECT_NE(set_memory_surface(int16_t(c.width), int16_t(c.height)), 0);
        draw_axes();
        draw(threads);
        // Returned as a copy, so the reference picture survives later runs that redraw the same
        // memory.
        return pc::machine().video.memory;
    }
};

void whole_plot(int) { plot_relation(); }
void tiles(int threads) { render_tiles(threads, {}); }

}  // namespace

TEST_F(TilesPictureTest, TilesOnAnyThreadsDrawWhatOnePlotDraws) {
    const PictureCase cases[] = {
        {"sin(x*y) > cos(x)", 1000, 700, 13, 9, FLAG_SHOW_AXIS | FLAG_GRID},
        {"x^2 + y^2 < 16", 640, 480, 16, 12, FLAG_SHOW_AXIS},
        {"sqrt(x) > y", 333, 257, 1, 1, FLAG_SHOW_AXIS},
        {"j_0(sqrt(x^2 + y^2)) > y / 10", 2100, 90, 0, 0, 0},
        {"x^2 + y^2 < 16 or floor(x) = floor(y)", 700, 300, 24, 20, FLAG_SHOW_AXIS | FLAG_EXACT},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.relation);
        const std::vector<uint8_t> whole = picture(c, whole_plot, 1);
        // One thread still goes through the tiles, which tells a tiling difference from a
        // threading one.
        for (int threads : {1, 3, 8}) {
            SCOPED_TRACE(threads);
            EXPECT_TRUE(picture(c, tiles, threads) == whole);
        }
    }
}

TEST(EveryCore, CountsOnlyTheProcessorsTheThreadMayRunOn) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(every_core(), CPU_COUNT(&allowed));
    // Processor 0 may be outside the mask, so the first allowed one is searched for.
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int cores = every_core();
    // The full mask returns before the check, so later tests on this thread are not confined to
    // one processor.
    sched_setaffinity(0, sizeof allowed, &allowed);
    EXPECT_EQ(cores, 1);
}
