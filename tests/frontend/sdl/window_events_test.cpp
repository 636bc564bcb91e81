// The window's event batches, without a display: SDL's event queue works on
// its own, so presses and keys can be queued as the window system would.
#include "frontend/sdl/key_map.h"
#include "frontend/sdl/window.h"

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class WindowEventsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        pc::reset_machine(machine);
    }
    void TearDown() override { SDL_Quit(); }

    static void push_button(Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void push_key(SDL_Scancode code, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    pc::Machine machine;
    SdlWindow window;
};

TEST_F(WindowEventsTest, AQuickClickIsSeenDownBeforeItsRelease) {
    // Given a press and its release queued together (a quick tap)
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);

    // When the queue is drained once, the program can poll the button down
    window_drain(window, machine);
    int16_t x = 0, y = 0;
    EXPECT_EQ(pc::mouse_state(machine, &x, &y), pc::BUTTON_LEFT);

    // Then the next batch releases it, and the driver counted one press
    window_drain(window, machine);
    EXPECT_EQ(machine.mouse.buttons, 0);
    EXPECT_EQ(machine.mouse.presses[0].count, 1);
    EXPECT_EQ(machine.mouse.releases[0].count, 1);
}

TEST_F(WindowEventsTest, APressStaysDownUntilTheProgramHasReadTheButtons) {
    // Given a quick tap queued with a key after it, and the press handled
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    push_key(SDL_SCANCODE_UP);
    window_drain(window, machine);
    ASSERT_EQ(machine.mouse.buttons, pc::BUTTON_LEFT);

    // When the queue is drained again before the program looked (it came late)
    window_drain(window, machine);
    window_drain(window, machine);

    // Then the button is still down and the key still waits in the queue
    EXPECT_EQ(machine.mouse.buttons, pc::BUTTON_LEFT);
    EXPECT_EQ(pc::keyboard_count(machine.keyboard), 0);

    // and once the program has read the buttons, the next batch goes on
    int16_t x = 0, y = 0;
    EXPECT_EQ(pc::mouse_state(machine, &x, &y), pc::BUTTON_LEFT);
    window_drain(window, machine);
    EXPECT_EQ(machine.mouse.buttons, 0);
    EXPECT_EQ(pc::keyboard_count(machine.keyboard), 1);
}

TEST_F(WindowEventsTest, AProgramThatNeverReadsTheMouseGetsItsKeysAfterTwoWaits) {
    // Given a press handled and a key queued after its release
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    push_key(SDL_SCANCODE_UP);
    window_drain(window, machine);

    // When the program waits once, the key is still held back; after two it comes
    window_note_wait(window);
    window_drain(window, machine);
    EXPECT_EQ(pc::keyboard_count(machine.keyboard), 0);
    window_note_wait(window);
    window_drain(window, machine);
    EXPECT_EQ(pc::keyboard_count(machine.keyboard), 1);
    EXPECT_EQ(machine.mouse.buttons, 0);
}

TEST_F(WindowEventsTest, AKeysModifiersHoldUntilTheProgramHasReadIt) {
    // Given Shift+Tab handled, the keyboard's Shift already let go (SDL's
    // own modifier state, untouched by queued events, says none)
    push_key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    window_drain(window, machine);
    ASSERT_EQ(pc::keyboard_count(machine.keyboard), 1);

    // Then the program reads Shift with the key, and none once it took it
    EXPECT_EQ(pc::bios_shift_state(machine), bios_shift_state_from_sdl(KMOD_LSHIFT));
    pc::bios_read_key(machine);
    window_drain(window, machine);
    EXPECT_EQ(pc::bios_shift_state(machine), 0);
}

TEST_F(WindowEventsTest, KeysQueuedBeforeAPressArriveWithIt) {
    // Given an arrow key and a right press in one batch
    push_key(SDL_SCANCODE_UP);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);

    // When drained
    window_drain(window, machine);

    // Then the key is in the buffer and the button is down
    ASSERT_EQ(pc::keyboard_count(machine.keyboard), 1);
    EXPECT_EQ(pc::bios_read_key(machine), 0x48E0);
    EXPECT_EQ(machine.mouse.buttons, pc::BUTTON_RIGHT);
}

}  // namespace
