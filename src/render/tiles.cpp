// Tiles on plain threads that live as long as the process. Starting a
// thread and setting up its machine costs more than a whole tile (over
// 0.1 ms each on a virtual machine), so the workers are started once and
// wait between renders; each keeps its machine. A render hands them a job:
// a number of seats (its thread count), the renderer's job and one atomic
// tile counter. The calling thread takes tiles too; a worker that takes a
// seat copies the renderer's job (its own variables to sample with), takes
// tiles off the counter until none are left and reports back. Progress is
// reported about every PROGRESS_INTERVAL. A tile's blocks are rendered as
// plot_relation renders rows (render_blocks: batches of points, runs of
// pixels at 1 x 1), without its polls.

#include "render/tiles.h"

#include "display/display.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "plot/render_job.h"
#include "settings/relation_settings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(100);
constexpr size_t CACHE_LINE_BYTES = 64;
// A worker that has nothing to do keeps looking for work this long before it
// sleeps, and the calling thread looks this long for the last tiles before
// it sleeps: waking a sleeping thread took 0.05 to 0.1 ms on a virtual
// machine, a good part of a render of a few milliseconds, and renders come
// close together (the program starts its workers just before it loads the
// relation and the font).
constexpr auto SPIN_BEFORE_SLEEP = std::chrono::milliseconds(2);

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until done() holds or SPIN_BEFORE_SLEEP has passed; true if it held.
// Yields now and then, so that on a machine with fewer cores than threads
// the thread spinning gives way to those at work.
template <typename Done>
bool spin_until(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + SPIN_BEFORE_SLEEP;
    for (int round = 1;; ++round) {
        if (done()) return true;
        spin_pause();
        if (round % 64 == 0) {
            if (std::chrono::steady_clock::now() >= give_up) return false;
            std::this_thread::yield();
        }
    }
}

// What every worker starts from, set up by the calling thread before it
// opens the seats.
struct TileJob {
    TileGrid grid{};
    pc::VideoAdapter* picture = nullptr;  // the whole surface, every tile's bytes
    std::shared_ptr<const DisplaySettings> display{};
    RenderJob render{};  // copied by each thread: sampling writes its variables
    // Written for every tile: a cache line of their own, away from what the
    // workers read.
    alignas(CACHE_LINE_BYTES) std::atomic<int> next_tile{0};
    std::atomic<int> tiles_done{0};
};

// The workers and the one job they share. A worker late from an earlier job
// can only take a seat of the current one, and then works on the current
// job: the seats are opened (a release) after the job is written. Once
// every tile is done the seats close, so a worker woken late never delays
// the render: the caller waits only for the workers that took a seat.
struct WorkerPool {
    TileJob job;
    alignas(CACHE_LINE_BYTES) std::atomic<int> seats{0};  // > 0: that many workers still wanted
    std::atomic<int> workers_done{0};                     // seated workers that finished the job
    // What idle workers spin on: a line of its own, written once a job.
    alignas(CACHE_LINE_BYTES) std::atomic<uint32_t> wake{0};  // bumped for every job and at the end
    std::atomic<bool> stopping{false};
    alignas(CACHE_LINE_BYTES) std::mutex done_mutex;
    std::condition_variable done;      // a job's last tile, or a worker, finished
    std::vector<std::thread> threads;
    std::unique_ptr<pc::Machine> caller_machine;  // the calling thread's tiles

    ~WorkerPool() {
        stopping = true;
        ++wake;
        wake.notify_all();
        for (std::thread& thread : threads) thread.join();
    }
};

void notify_done(WorkerPool& p) {
    const std::lock_guard<std::mutex> lock(p.done_mutex);
    p.done.notify_all();
}

WorkerPool& pool() {
    static WorkerPool instance;
    return instance;
}

// Tiles are handed out down each column of tiles in turn: tiles side by side
// share the cache lines of every row they cover, tiles one above the other
// share none, so threads working at the same time keep out of each other's
// way when they copy their tiles back.
pc::PixelRect tile_rect(const TileJob& job, int index) {
    const TileGrid& g = job.grid;
    const int left = index / g.rows * g.tile_width_px;
    const int top = index % g.rows * g.tile_height_px;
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

// Takes tiles until none are left. `between_tiles` runs after each tile.
template <typename BetweenTiles>
void render_job_tiles(WorkerPool& p, pc::Machine& tile_machine, BetweenTiles between_tiles) {
    TileJob& job = p.job;
    RenderJob render = job.render;
    bool display_ready = false;
    const int width_px = job.picture->info.pixels_across;
    const int height_px = job.picture->info.pixels_down;
    for (int index = job.next_tile++; index < job.grid.count(); index = job.next_tile++) {
        const pc::PixelRect r = tile_rect(job, index);
        pc::video_set_memory_surface(tile_machine.video, width_px, height_px, r);
        if (!display_ready) {
            restore_display_settings(*job.display);
            display_ready = true;
        }
        copy_tile(*job.picture, tile_machine.video, r, Copy::INTO_TILE);
        render_blocks(render, int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom));
        copy_tile(*job.picture, tile_machine.video, r, Copy::INTO_PICTURE);
        if (++job.tiles_done == job.grid.count()) notify_done(p);
        between_tiles();
    }
}

void run_worker(WorkerPool& p) {
    auto tile_machine = std::make_unique<pc::Machine>();
    pc::bind_thread_machine(tile_machine.get());
    uint32_t seen = 0;
    for (;;) {
        if (!spin_until([&] { return p.wake.load() != seen; })) p.wake.wait(seen);
        seen = p.wake.load();
        if (p.stopping) break;
        if (p.seats.fetch_sub(1) <= 0) continue;
        render_job_tiles(p, *tile_machine, [] {});
        ++p.workers_done;
        notify_done(p);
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

namespace {

// The calling thread's share of the tiles, on a machine of its own; its
// display settings are put back afterwards, so the render leaves them as
// they were.
void render_on_calling_thread(WorkerPool& p, const TileProgress& progress) {
    if (!p.caller_machine) p.caller_machine = std::make_unique<pc::Machine>();
    pc::Machine* const own = pc::bound_thread_machine();
    pc::bind_thread_machine(p.caller_machine.get());
    auto last_report = std::chrono::steady_clock::now();
    render_job_tiles(p, *p.caller_machine, [&] {
        if (!progress || std::chrono::steady_clock::now() - last_report < PROGRESS_INTERVAL) return;
        last_report = std::chrono::steady_clock::now();
        progress(p.job.tiles_done, p.job.grid.count());
    });
    pc::bind_thread_machine(own);
    restore_display_settings(*p.job.display);
}

}  // namespace

void start_tile_workers(int threads) {
    WorkerPool& p = pool();
    try {
        while (int(p.threads.size()) < threads) p.threads.emplace_back(run_worker, std::ref(p));
    } catch (const std::system_error&) {
        // The system gives no more threads: the render goes on with those it
        // has, the calling thread taking whatever tiles no worker takes.
    }
}

void render_tiles(int threads, const TileProgress& progress) {
    if (settings.horizontal_resolution == 0) settings.horizontal_resolution = 1;
    if (settings.vertical_resolution == 0) settings.vertical_resolution = 1;
    render_tiles(render_job_of(settings, relation_code), threads, progress);
}

void render_tiles(const RenderJob& render, int threads, const TileProgress& progress) {
    pc::VideoAdapter& picture = pc::machine().video;
    WorkerPool& p = pool();
    TileJob& job = p.job;
    job.grid = plan_tiles(picture.info.pixels_across, picture.info.pixels_down, render.block_width_px,
                          render.block_height_px);
    job.picture = &picture;
    job.display = save_display_settings();
    job.render = render;
    job.next_tile = 0;
    job.tiles_done = 0;

    // The calling thread is one of the threads: it starts on the tiles at
    // once while the workers wake.
    const int count = std::clamp(threads, 1, std::max(job.grid.count(), 1));
    start_tile_workers(count - 1);
    p.workers_done = 0;
    if (count > 1) {
        p.seats = count - 1;
        ++p.wake;
        p.wake.notify_all();
    }
    render_on_calling_thread(p, progress);
    spin_until([&] { return job.tiles_done == job.grid.count(); });
    {
        std::unique_lock<std::mutex> lock(p.done_mutex);
        while (!p.done.wait_for(lock, PROGRESS_INTERVAL, [&] { return job.tiles_done == job.grid.count(); })) {
            if (progress) progress(job.tiles_done, job.grid.count());
        }
        const int seated = count - 1 - std::max(p.seats.exchange(0), 0);
        p.done.wait(lock, [&] { return p.workers_done == seated; });
    }
    // Which point was sampled last depends on the threads, so the settings'
    // axis variables are left as they were.
    picture.changed = true;
}
