// Tiles on plain threads. Each worker sets up its state once (machine,
// display settings, a copy of `settings`) and then takes tiles off one atomic
// counter until none are left: the whole scheduling a render needs, and no
// pool thread ever runs a tile without the state it was set up with.

#include "render/tiles.h"

#include "display/display.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "settings/relation_settings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(100);

// What every worker starts from, set up by the calling thread.
struct RenderJob {
    TileGrid grid{};
    pc::VideoAdapter* picture = nullptr;  // the whole surface, every tile's bytes
    std::shared_ptr<const DisplaySettings> display{};
    RelationSettings relation{};
    std::atomic<int> next_tile{0};
    std::atomic<int> tiles_done{0};
};

pc::PixelRect tile_rect(const RenderJob& job, int index) {
    const TileGrid& g = job.grid;
    const int left = index % g.columns * g.tile_width_px;
    const int top = index / g.columns * g.tile_height_px;
    return pc::PixelRect{left, top, std::min(left + g.tile_width_px, int(job.picture->info.pixels_across)) - 1,
                         std::min(top + g.tile_height_px, int(job.picture->info.pixels_down)) - 1};
}

// Copies the tile's bytes between the whole picture and a surface holding
// only the tile.
enum class Copy : uint8_t { INTO_TILE, INTO_PICTURE };
void copy_tile(pc::VideoAdapter& picture, pc::VideoAdapter& tile, const pc::PixelRect& r, Copy direction) {
    const size_t bytes = size_t(tile.bytes_per_row);
    for (int y = r.top; y <= r.bottom; ++y) {
        uint8_t* whole = pc::video_stored_row(picture, y) + tile.stored_left_byte;
        uint8_t* part = pc::video_stored_row(tile, y);
        if (direction == Copy::INTO_TILE)
            std::memcpy(part, whole, bytes);
        else
            std::memcpy(whole, part, bytes);
    }
}

// The blocks of one tile, row by row, as plot_relation visits them.
void render_tile_blocks(const TileGrid& g, const pc::PixelRect& r) {
    for (int row = r.top; row <= r.bottom; row += g.block_height_px) {
        for (int col = r.left; col <= r.right; col += g.block_width_px) {
            render_block(int16_t(col), int16_t(row), int16_t(col + g.block_width_px - 1),
                         int16_t(row + g.block_height_px - 1), CORNER_NONE, POINT_FALSE);
        }
    }
}

void run_worker(RenderJob& job) {
    auto tile_machine = std::make_unique<pc::Machine>();
    pc::bind_thread_machine(tile_machine.get());
    settings = job.relation;
    bool display_ready = false;
    const int width_px = job.picture->info.pixels_across;
    const int height_px = job.picture->info.pixels_down;
    for (int index = job.next_tile++; index < job.grid.count(); index = job.next_tile++) {
        const pc::PixelRect r = tile_rect(job, index);
        pc::video_set_memory_surface(tile_machine->video, width_px, height_px, r);
        if (!display_ready) {
            restore_display_settings(*job.display);
            display_ready = true;
        }
        copy_tile(*job.picture, tile_machine->video, r, Copy::INTO_TILE);
        render_tile_blocks(job.grid, r);
        copy_tile(*job.picture, tile_machine->video, r, Copy::INTO_PICTURE);
        ++job.tiles_done;
    }
    pc::bind_thread_machine(nullptr);
}

}  // namespace

TileGrid plan_tiles(int width_px, int height_px, int block_width_px, int block_height_px) {
    TileGrid g;
    g.block_width_px = std::max(block_width_px, 1);
    g.block_height_px = std::max(block_height_px, 1);
    // Whole blocks whose width is a multiple of 8, so tiles start on a byte.
    const int blocks_per_byte_step = 8 / std::gcd(g.block_width_px, 8);
    int across = std::max(1, (TILE_TARGET_PX + g.block_width_px / 2) / g.block_width_px);
    across = (across + blocks_per_byte_step - 1) / blocks_per_byte_step * blocks_per_byte_step;
    const int down = std::max(1, TILE_TARGET_PX / g.block_height_px);
    g.tile_width_px = across * g.block_width_px;
    g.tile_height_px = down * g.block_height_px;
    g.columns = (width_px + g.tile_width_px - 1) / g.tile_width_px;
    g.rows = (height_px + g.tile_height_px - 1) / g.tile_height_px;
    return g;
}

void render_tiles(int threads, const TileProgress& progress) {
    if (settings.horizontal_resolution == 0) settings.horizontal_resolution = 1;
    if (settings.vertical_resolution == 0) settings.vertical_resolution = 1;
    pc::VideoAdapter& picture = pc::machine().video;
    RenderJob job;
    job.grid = plan_tiles(picture.info.pixels_across, picture.info.pixels_down, settings.horizontal_resolution,
                          settings.vertical_resolution);
    job.picture = &picture;
    job.display = save_display_settings();
    job.relation = settings;

    std::vector<std::thread> workers;
    const int count = std::clamp(threads, 1, std::max(job.grid.count(), 1));
    for (int i = 0; i < count; ++i) workers.emplace_back(run_worker, std::ref(job));
    if (progress) {
        while (job.tiles_done < job.grid.count()) {
            std::this_thread::sleep_for(PROGRESS_INTERVAL);
            progress(job.tiles_done, job.grid.count());
        }
    }
    for (std::thread& worker : workers) worker.join();
    // The axis variables hold the last point sampled, as after a plot; which
    // point that is depends on the threads, so the copies are left alone.
    picture.changed = true;
}
