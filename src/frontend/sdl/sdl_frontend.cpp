// The machine's host hooks for a person at a window: input is pumped on
// polls, waits sleep on SDL's event queue, delays keep the window alive.
#include "frontend/sdl/sdl_frontend.h"

#include "frontend/sdl/display_loss.h"
#include "frontend/sdl/window.h"
#include "pc/machine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

// A poll must return at once; pumping SDL's queue on every one would cost the
// plot its speed, so events are fetched at most this often.
constexpr uint32_t PUMP_INTERVAL_MS = 4;
// How long one round of a waiting loop sleeps: briefly while the user is
// active, longer once nothing has happened for a while. An event ends the
// sleep at once either way, so only the program's own deadlines (the button
// windows, the cursor blink) can come late, and only while idle.
constexpr int WAIT_SLICE_MS = 2;
constexpr int IDLE_WAIT_SLICE_MS = 10;
constexpr uint32_t IDLE_AFTER_MS = 100;
constexpr uint32_t DELAY_SLICE_MS = 5;
// A fine plot polls before every pixel, nanoseconds apart, and reading the
// clock on each poll would cost more than the pixel. While polls come within
// one millisecond of each other the clock is read on every second, fourth,
// ... poll, up to every MAX_POLLS_PER_CLOCK_READ-th; a slow poll brings it
// back to every poll. So the queue is still pumped every PUMP_INTERVAL_MS,
// give or take a millisecond.
constexpr uint16_t MAX_POLLS_PER_CLOCK_READ = 64;

struct PollThrottle {
    uint16_t polls_per_read = 1;
    uint16_t polls_to_read = 1;
    uint32_t last_read_ms = 0;
};

uint32_t start_ticks = 0;
PollThrottle poll_throttle;

// Sleeps until an event comes or the time is up, then handles what came.
// SDL has read everything the window system had before the sleep, so the
// sleep ends as soon as anything new arrives.
void wait_for_event(SdlWindow& w, pc::Machine& m, int timeout_ms) {
    if (window_press_unread(w, m)) {
        SDL_Delay(static_cast<uint32_t>(timeout_ms));
        return;
    }
    SDL_PumpEvents();
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        SDL_Event event;
        if (!display_wait(timeout_ms) && SDL_WaitEventTimeout(&event, timeout_ms)) {
            window_handle_event(w, m, event);
            // A press stays down until the program has polled it (see window_drain).
            if (event.type == SDL_MOUSEBUTTONDOWN) return;
        }
    }
    window_pump(w, m);
}

void host_poll(pc::Machine& m, void*) {
    PollThrottle& t = poll_throttle;
    if (--t.polls_to_read > 0) return;
    const uint32_t now_ms = SDL_GetTicks();
    t.polls_per_read = now_ms == t.last_read_ms
                           ? std::min<uint16_t>(uint16_t(t.polls_per_read * 2), MAX_POLLS_PER_CLOCK_READ)
                           : uint16_t{1};
    t.polls_to_read = t.polls_per_read;
    t.last_read_ms = now_ms;
    SdlWindow& w = sdl_window();
    if (now_ms - w.last_pump_ms >= PUMP_INTERVAL_MS) window_pump(w, m);
    window_present_if_due(w, m, false);
}

void host_waiting(pc::Machine& m, void*) {
    SdlWindow& w = sdl_window();
    window_note_wait(w);
    window_present_if_due(w, m, false);
    const bool idle = SDL_GetTicks() - w.last_activity_ms >= IDLE_AFTER_MS;
    wait_for_event(w, m, idle ? IDLE_WAIT_SLICE_MS : WAIT_SLICE_MS);
    window_present_if_due(w, m, false);
}

uint32_t host_now_ms(pc::Machine&, void*) { return SDL_GetTicks() - start_ticks; }

uint32_t host_time_of_day_cs(pc::Machine&, void*) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return static_cast<uint32_t>(local.tm_hour * 360000 + local.tm_min * 6000 + local.tm_sec * 100 +
                                 now.tv_nsec / 10000000);
}

void host_delay(pc::Machine& m, void*, uint32_t ms) {
    SdlWindow& w = sdl_window();
    const uint32_t end = SDL_GetTicks() + ms;
    window_present_if_due(w, m, false);
    for (uint32_t now = SDL_GetTicks(); static_cast<int32_t>(end - now) > 0; now = SDL_GetTicks()) {
        wait_for_event(w, m, static_cast<int>(std::min(end - now, DELAY_SLICE_MS)));
        window_present_if_due(w, m, false);
    }
}

void host_speaker_changed(pc::Machine&, void*, uint32_t divisor) {
    speaker_audio_set(sdl_window().audio, divisor);
}

void host_before_child(pc::Machine& m, void*) {
    SdlWindow& w = sdl_window();
    window_pump(w, m);
    speaker_audio_set(w.audio, 0);
    SDL_HideWindow(w.window);
    SDL_PumpEvents();
}

// The window is hidden and nothing else reads the connection meanwhile, so
// the socket itself says whether the server is still there.
void host_child_running(pc::Machine&, void*, int child_pid) {
    set_running_child(child_pid);
    if (display_lost()) leave_for_lost_display();
}

void host_after_child(pc::Machine& m, void*) {
    set_running_child(0);
    SdlWindow& w = sdl_window();
    SDL_ShowWindow(w.window);
    SDL_RaiseWindow(w.window);
    w.needs_present = true;
    window_pump(w, m);
    window_present_if_due(w, m, true);
}

void close_window_at_exit() { window_close(sdl_window()); }

}  // namespace

bool start_sdl(const std::string& program_name) {
    SdlWindow& w = sdl_window();
    if (!window_open(w, program_name)) return false;
    start_ticks = SDL_GetTicks();
    std::atexit(close_window_at_exit);

    pc::Machine& m = pc::machine();
    pc::Host host;
    host.poll = host_poll;
    host.waiting = host_waiting;
    host.now_ms = host_now_ms;
    host.time_of_day_cs = host_time_of_day_cs;
    host.delay = host_delay;
    host.speaker_changed = host_speaker_changed;
    host.before_child = host_before_child;
    host.after_child = host_after_child;
    host.child_running = host_child_running;
    m.host = host;
    // The start-up picture shows at once, before the program draws anything.
    window_present_if_due(w, m, true);
    return true;
}
