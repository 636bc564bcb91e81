// A small program for looking at the window by hand (it needs a display):
// a text screen that shows each key's BIOS word and the mouse, 'g' cycles
// through the graphics modes with a test pattern, 'b' beeps, 'c' turns the
// cursor off and on, 't' back to text, Esc ends it.
//
//   DISPLAY=:99 ./bin/sdl_manual
#include "frontend/sdl/sdl_frontend.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ctime>

namespace {

void put_text(pc::VideoAdapter& v, int row, int col, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) < pc::TEXT_COLUMNS; ++i) {
        v.text[static_cast<size_t>(row * pc::TEXT_COLUMNS + col) + i] = {
            static_cast<uint8_t>(text[i]), attribute};
    }
    v.changed = true;
}

void text_screen(pc::Machine& m) {
    pc::video_set_mode(m.video, 3);
    for (int a = 0; a < 16; ++a) put_text(m.video, 1, 2 + a * 4, " Ab ", static_cast<uint8_t>(a << 4 | (15 - a)));
    put_text(m.video, 3, 2, "Keys show their BIOS words; g graphics, b beep, Esc ends.", 0x0F);
    std::string all;
    for (int c = 128; c < 256; ++c) all += static_cast<char>(c);
    put_text(m.video, 5, 2, all.substr(0, 64), 0x07);
    put_text(m.video, 6, 2, all.substr(64), 0x07);
    m.video.cursor_row = 10;
    m.video.cursor_col = 2;
    pc::mouse_reset(m);
    pc::mouse_show(m);
}

void pattern(pc::Machine& m, int mode) {
    pc::video_set_mode(m.video, mode);
    const int w = m.video.info.pixels_across, h = m.video.info.pixels_down;
    const int colours = m.video.info.colours;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const int band = x * colours / w;
            // A circle on a 4:3 screen: x distances count in units of w / 4, y in h / 3.
            const double dx = (x - w / 2) * 4.0 / w, dy = (y - h / 2) * 3.0 / h;
            const bool circle = dx * dx + dy * dy < 1.0 && dx * dx + dy * dy > 0.9;
            pc::video_set_pixel(m.video, x, y, static_cast<uint8_t>(border || circle ? colours - 1 : band % colours));
        }
    }
    pc::mouse_reset(m);
    pc::mouse_show(m);
}

}  // namespace

int main() {
    if (!start_sdl("sdl_manual")) return 1;
    // For measuring the time to the first frame: start_sdl has presented it.
    if (std::getenv("SDL_MANUAL_TIMING")) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("first frame at %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fflush(stdout);
    }
    pc::Machine& m = pc::machine();
    text_screen(m);
    constexpr std::array<int, 11> MODES = {4, 6, 8, 13, 14, 15, 16, 17, 18, 19, 5};
    size_t next_mode = 0;
    int line = 10;
    int last_state = -1;
    for (;;) {
        uint16_t word = 0;
        if (!pc::bios_key_waiting(m, &word)) {
            int16_t x = 0, y = 0;
            const uint16_t buttons = pc::mouse_state(m, &x, &y);
            const int state = x << 20 | y << 8 | buttons << 4 | pc::bios_shift_state(m);
            if (!m.video.info.graphics && state != last_state) {
                last_state = state;
                char status[64];
                std::snprintf(status, sizeof status, "mouse %4d %4d buttons %d shift %02X ", x, y,
                              buttons, pc::bios_shift_state(m));
                put_text(m.video, 24, 2, status, 0x70);
            }
            pc::note_waiting(m);
            continue;
        }
        word = pc::bios_read_key(m);
        const uint8_t ch = word & 0xFF;
        if (ch == 27) std::exit(0);
        if (ch == 'g') {
            pattern(m, MODES[next_mode++ % MODES.size()]);
            continue;
        }
        if (ch == 't') {
            text_screen(m);
            line = 10;
            last_state = -1;
            continue;
        }
        if (ch == 'c') {
            m.video.cursor_visible = !m.video.cursor_visible;
            m.video.changed = true;
            continue;
        }
        if (ch == 'b') {
            pc::speaker_tone(m, 745);
            pc::clock_delay_ms(m, 100);
            pc::speaker_off(m);
        }
        if (m.video.info.graphics) continue;
        char shown[48];
        std::snprintf(shown, sizeof shown, "word %04X  char %c  ", word, ch >= 32 ? ch : '.');
        put_text(m.video, line, 2, shown, 0x0E);
        line = line >= 22 ? 10 : line + 1;
        m.video.cursor_row = static_cast<uint8_t>(line);
    }
}
