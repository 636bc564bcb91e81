// The one machine, its power-on state, the clocks and the environment
// settings that stand in for lesser hardware.
#include "pc/machine.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <thread>

namespace pc {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The static is set on the first call and handed out by reference so that reset_machine can move
// it. One start time serves the whole process: resetting one machine also restarts clock_ms for
// others without a now_ms hook.
SteadyClock::time_point& start_time() {
    static SteadyClock::time_point start = SteadyClock::now();
    return start;
}

constexpr uint32_t CS_PER_SECOND = 100;

uint32_t real_time_of_day_cs() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
    const auto cs = std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10;
    // At 13:45:30.987 the whole seconds give 4953000 and the 987 ms, cut to hundredths, add 98.
    return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * CS_PER_SECOND) +
           static_cast<uint32_t>(cs);
}

// "17,6" -> only those modes (and text mode 3). Unknown numbers are ignored.
void limit_video_modes(VideoAdapter& v, std::string_view list) {
    v.mode_allowed.fill(false);
    v.mode_allowed[START_MODE] = true;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        int mode = 0;
        bool digits = !item.empty();
        for (char c : item) {
            // Testing mode before the next digit goes in keeps it from overflowing: it can reach
            // 1009 at most, and a further digit rejects the item. A blank rejects it too, so "17,
            // 6" allows 17 but not 6.
            if (c < '0' || c > '9' || mode > 100) {
                digits = false;
                break;
            }
            mode = mode * 10 + (c - '0');
        }
        if (digits && video_mode_info(mode) != nullptr) v.mode_allowed[static_cast<size_t>(mode)] = true;
        // Must come before remove_prefix: for the last item comma is npos, and npos + 1 wraps to
        // 0, which would remove nothing and loop for ever.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

constinit thread_local Machine* thread_machine = nullptr;

Machine& bind_process_machine() {
    // The static's initialiser runs once even if several threads arrive together; they then share
    // this instance, while thread_machine is set for each thread separately.
    static Machine instance = [] {
        Machine m;
        reset_machine(m);
        return m;
    }();
    thread_machine = &instance;
    return instance;
}

void bind_thread_machine(Machine* m) {
    if (m == nullptr) {
        bind_process_machine();
        return;
    }
    thread_machine = m;
}

Machine* bound_thread_machine() { return thread_machine; }

void reset_machine(Machine& m) {
    video_power_on(m.video);
    m.keyboard = Keyboard{};
    m.mouse = MouseDriver{};
    m.speaker = Speaker{};
    // A negative limit switches off the write limit that safe_write_bytes applies. The other
    // fields of dos keep their values.
    m.dos.fail_writes_after = -1;
    m.host = Host{};
    start_time() = SteadyClock::now();
}

// Call it after reset_machine, which marks the mouse driver as installed again.
void configure_from_environment(Machine& m) {
    const char* modes = std::getenv("PC_VIDEO_MODES");
    if (modes != nullptr && *modes != '\0') limit_video_modes(m.video, modes);
    const char* mouse = std::getenv("PC_MOUSE");
    if (mouse != nullptr && std::string_view(mouse) == "none") m.mouse.installed = false;
}

uint32_t clock_ms(Machine& m) {
    if (m.host.now_ms != nullptr) return m.host.now_ms(m, m.host.context);
    const auto elapsed = SteadyClock::now() - start_time();
    // The 32-bit count wraps to 0 after about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

uint32_t clock_time_of_day_cs(Machine& m) {
    if (m.host.time_of_day_cs != nullptr) return m.host.time_of_day_cs(m, m.host.context);
    return real_time_of_day_cs();
}

void clock_delay_ms(Machine& m, uint32_t ms) {
    if (m.host.delay != nullptr) {
        m.host.delay(m, m.host.context, ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void note_waiting(Machine& m) {
    if (m.host.waiting != nullptr) m.host.waiting(m, m.host.context);
}

}  // namespace pc
