// The hooks of the fake front end.

#include "fake_front_end.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A test that leaves the program waiting with no input left would hang.
constexpr int IDLE_WAIT_LIMIT = 100000;

// The cast is valid only because install_fake_front_end stores a FakeFrontEnd pointer as the
// host's context.
FakeFrontEnd& of(void* context) {
    return *static_cast<FakeFrontEnd*>(context);
}

void deliver(pc::Machine& m, const InputEvent& e) {
    switch (e.kind) {
        case EventKind::KEY:
            // Set before the push so that the key is read with its own modifiers. It stays set
            // until the next KEY event, so a click queued after a Ctrl key still sees Ctrl held.
            m.keyboard.shift_state = e.shift_state;
            pc::keyboard_push(m.keyboard, e.key_word);
            break;
        case EventKind::PRESS: pc::mouse_button(m.mouse, e.button, true); break;
        case EventKind::RELEASE: pc::mouse_button(m.mouse, e.button, false); break;
        case EventKind::MOVE: pc::mouse_move(m.mouse, e.x, e.y); break;
    }
}

WaitView view_of(const pc::Machine& m) {
    WaitView v;
    v.cursor_row = m.video.cursor_row;
    v.cursor_col = m.video.cursor_col;
    v.cursor_start = m.video.cursor_start;
    v.cursor_end = m.video.cursor_end;
    v.cursor_visible = m.video.cursor_visible;
    v.pointer_visible = pc::mouse_pointer_visible(m.mouse);
    return v;
}

void on_poll(pc::Machine&, void* context) {
    FakeFrontEnd& fe = of(context);
    ++fe.polls;
    ++fe.now_ms;
}

// Delivers what is due but leaves the clock alone: time passes only in on_poll and on_delay, so a
// pending event comes due only if the program polls or delays between waits.
void on_waiting(pc::Machine& m, void* context) {
    FakeFrontEnd& fe = of(context);
    ++fe.waits;
    if (fe.events.empty()) {
        // Counts only waits with an empty queue; a wait for an event that is not yet due resets
        // the count.
        if (++fe.idle_waits > IDLE_WAIT_LIMIT) {
            std::fprintf(stderr, "the program waits with no input left\n");
            std::abort();
        }
        return;
    }
    fe.idle_waits = 0;
    bool delivered = false;
    // Each delivery restarts the interval at the current time, so events with after_ms 0 arrive in
    // the same wait as the one before them, and a late delivery pushes back all that follow.
    while (!fe.events.empty() && fe.now_ms >= fe.last_delivery_ms + fe.events.front().after_ms) {
        // Taken before the first event changes the machine, and once per wait however many events
        // it delivers.
        if (!delivered) fe.views.push_back(view_of(m));
        deliver(m, fe.events.front());
        fe.events.pop_front();
        fe.last_delivery_ms = fe.now_ms;
        delivered = true;
    }
}

uint32_t on_now_ms(pc::Machine&, void* context) {
    return of(context).now_ms;
}

uint32_t on_time_of_day_cs(pc::Machine&, void* context) {
    const FakeFrontEnd& fe = of(context);
    // Milliseconds become hundredths and wrap at midnight: a start of 8639998 reads 0 once now_ms
    // reaches 20.
    return (fe.time_of_day_start_cs + fe.now_ms / 10) % CENTISECONDS_PER_DAY;
}

void on_delay(pc::Machine&, void* context, uint32_t ms) {
    of(context).now_ms += ms;
}

void on_speaker(pc::Machine&, void* context, uint32_t divisor) {
    of(context).speaker_divisors.push_back(divisor);
}

uint8_t shift_state_for(KeyCode code) {
    uint8_t state = 0;
    if (code & KC_SHIFT) state |= pc::SHIFT_LEFT;
    if (code & KC_CTRL) state |= pc::SHIFT_CTRL;
    if (code & KC_ALT) state |= pc::SHIFT_ALT;
    return state;
}

}  // namespace

InputEvent key_press(KeyCode code, uint32_t after_ms) {
    if (code < 0x100) return key_word(code, 0, after_ms);
    // The scan code moves from the low byte to the high byte and the modifier bits become the
    // shift state: 0x81E (Alt+A) gives word 0x1E00 with SHIFT_ALT.
    return key_word(static_cast<uint16_t>((code & 0xFF) << 8), shift_state_for(code), after_ms);
}

InputEvent key_word(uint16_t word, uint8_t shift_state, uint32_t after_ms) {
    InputEvent e;
    e.kind = EventKind::KEY;
    e.key_word = word;
    e.shift_state = shift_state;
    e.after_ms = after_ms;
    return e;
}

InputEvent button_down(uint16_t button, uint32_t after_ms) {
    InputEvent e;
    e.kind = EventKind::PRESS;
    e.button = button;
    e.after_ms = after_ms;
    return e;
}

InputEvent button_up(uint16_t button, uint32_t after_ms) {
    InputEvent e = button_down(button, after_ms);
    e.kind = EventKind::RELEASE;
    return e;
}

InputEvent move_pointer(int16_t x, int16_t y, uint32_t after_ms) {
    InputEvent e;
    e.kind = EventKind::MOVE;
    e.x = x;
    e.y = y;
    e.after_ms = after_ms;
    return e;
}

// Row and col count from 1: cell (1, 1) gives (4, 4) and cell (25, 80) gives (636, 196).
std::vector<InputEvent> click_cell(int16_t row, int16_t col) {
    // One text cell of the 80 x 25 screen is 8 x 8 units of the 640 x 200
    // virtual screen; aim at its middle.
    const auto x = static_cast<int16_t>((col - 1) * 8 + 4);
    const auto y = static_cast<int16_t>((row - 1) * 8 + 4);
    return {move_pointer(x, y, 50), button_down(pc::BUTTON_LEFT, 0),
            button_up(pc::BUTTON_LEFT, 20)};
}

std::vector<InputEvent> typed(const char* text) {
    std::vector<InputEvent> events;
    // Without the cast to uint8_t, a signed char above 0x7F would turn negative and no longer pass
    // as a plain character code.
    for (const char* c = text; *c; ++c) events.push_back(key_press(static_cast<uint8_t>(*c)));
    return events;
}

// The host keeps a pointer to fe, so fe must outlive every use of these hooks.
void install_fake_front_end(FakeFrontEnd& fe) {
    pc::Host& host = pc::machine().host;
    host.context = &fe;
    host.poll = on_poll;
    host.waiting = on_waiting;
    host.now_ms = on_now_ms;
    host.time_of_day_cs = on_time_of_day_cs;
    host.delay = on_delay;
    host.speaker_changed = on_speaker;
}

void append(FakeFrontEnd& fe, const std::vector<InputEvent>& events) {
    fe.events.insert(fe.events.end(), events.begin(), events.end());
}
