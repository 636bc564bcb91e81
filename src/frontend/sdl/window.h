// The window itself: SDL objects, event handling and presentation. Used by
// the hooks in sdl_frontend.cpp only; nothing outside this folder sees it.
//
//   SdlWindow& w = sdl_window();
//   window_open(w, "velmora");
//   window_pump(w, m);                 // events -> keyboard and mouse driver
//   window_present_if_due(w, m, false);
#pragma once

#include "frontend/sdl/key_input.h"
#include "frontend/screen/picture.h"
#include "frontend/screen/presenter.h"
#include "frontend/sdl/speaker_audio.h"
#include "pc/machine.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_w_px = 0;
    int texture_h_px = 0;
    std::string program_name;
    Frame frame;
    KeyInput keys;
    std::vector<uint16_t> words;  // scratch for key translation
    SpeakerAudio audio;
    uint32_t last_pump_ms = 0;    // SDL ticks
    uint32_t last_activity_ms = 0;  // the last event or change of the picture
    bool needs_present = true;    // the window was exposed, resized or shown
    Presenter presenter;
    bool system_cursor_shown = true;
    // A button press the program has not read yet: no event is handled
    // until it has (or has gone round two waits without reading the mouse),
    // so that a quick click's release cannot undo it unseen however late the
    // program comes to look.
    bool press_unread = false;
    uint8_t last_key_shift_state = 0;  // BIOS shift byte at the last key down
    uint32_t button_reads_at_press = 0;
    int waits_since_press = 0;
};

SdlWindow& sdl_window();

// Opens the window and its renderer; false with a message on stderr.
bool window_open(SdlWindow& w, const std::string& program_name);
void window_close(SdlWindow& w);

// Handles one event; closing the window ends the process with status 0.
void window_handle_event(SdlWindow& w, pc::Machine& m, const SDL_Event& event);
// Fetches events from the window system, then drains them as window_drain.
void window_pump(SdlWindow& w, pc::Machine& m);
// Handles the events already queued (without asking the window system for
// more) and delivers the keys they gave. Stops after a button press, and
// handles nothing while the press is unread, so that the program can poll the
// button down before its release is handled.
void window_drain(SdlWindow& w, pc::Machine& m);
// Is a press still waiting for the program to read the buttons? Counts
// note_wait for the rounds of a wait loop.
bool window_press_unread(SdlWindow& w, const pc::Machine& m);
void window_note_wait(SdlWindow& w);
// Presents the picture when it changed and a frame is due (at most ~60 a
// second), or at once when force is set and anything changed.
void window_present_if_due(SdlWindow& w, pc::Machine& m, bool force);
