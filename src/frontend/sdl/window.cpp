#include "frontend/sdl/window.h"

#include "frontend/sdl/display_choice.h"
#include "frontend/sdl/display_loss.h"
#include "frontend/screen/geometry.h"
#include "frontend/sdl/key_map.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/window_icon.h"
#include "pc/mouse_driver.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct ButtonMap {
    uint8_t sdl = 0;
    uint16_t driver = 0;
};
constexpr std::array<ButtonMap, 3> BUTTONS = {{
    {SDL_BUTTON_LEFT, pc::BUTTON_LEFT},
    {SDL_BUTTON_RIGHT, pc::BUTTON_RIGHT},
    {SDL_BUTTON_MIDDLE, pc::BUTTON_MIDDLE},
}};

// Window points to renderer output pixels (they differ on high-density screens).
void to_output_pixels(const SdlWindow& w, int* x, int* y) {
    int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
    SDL_GetWindowSize(w.window, &window_w, &window_h);
    SDL_GetRendererOutputSize(w.renderer, &output_w, &output_h);
    if (window_w > 0 && window_h > 0) {
        *x = static_cast<int>(static_cast<long long>(*x) * output_w / window_w);
        *y = static_cast<int>(static_cast<long long>(*y) * output_h / window_h);
    }
}

PictureRect current_picture_rect(const SdlWindow& w, const pc::Machine& m) {
    int output_w = 0, output_h = 0;
    SDL_GetRendererOutputSize(w.renderer, &output_w, &output_h);
    const FrameSize size = frame_size(m.video.info);
    return picture_rect(output_w, output_h, size.w_px, size.h_px);
}

// The pointer follows the host mouse; the system arrow hides over the picture.
void move_pointer(SdlWindow& w, pc::Machine& m, int window_x, int window_y) {
    int x = window_x, y = window_y;
    to_output_pixels(w, &x, &y);
    const PictureRect r = current_picture_rect(w, m);
    const bool over_picture =
        x >= r.x_px && y >= r.y_px && x < r.x_px + r.w_px && y < r.y_px + r.h_px;
    if (over_picture == w.system_cursor_shown) {
        SDL_ShowCursor(over_picture ? SDL_DISABLE : SDL_ENABLE);
        w.system_cursor_shown = !over_picture;
    }
    const pc::VirtualScreen screen = pc::mouse_virtual_screen(m.video.info.mode);
    const VirtualPoint p = window_to_virtual(r, x, y, screen.width, screen.height);
    if (p.x != m.mouse.x || p.y != m.mouse.y) pc::mouse_move(m.mouse, p.x, p.y);
}

void save_screen(SdlWindow& w, pc::Machine& m) {
    Frame picture;
    render_frame(m.video, FrameOptions{}, picture);  // no pointer in a capture
    std::string path;
    if (save_screenshot(pictures_directory(pictures_places()), w.program_name, picture, &path)) {
        std::fprintf(stderr, "%s: screen saved as %s\n", w.program_name.c_str(), path.c_str());
    } else {
        std::fprintf(stderr, "%s: could not save the screen\n", w.program_name.c_str());
    }
}

void toggle_full_screen(SdlWindow& w) {
    const bool full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    w.needs_present = true;
}

// Keys the window keeps for itself; true when the event was one.
bool window_key(SdlWindow& w, pc::Machine& m, const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    // Desktops keep Print Screen for themselves; F12, which the programs
    // never read, reaches the window everywhere.
    if (code == SDL_SCANCODE_PRINTSCREEN || code == SDL_SCANCODE_F12) {
        if (!key.repeat) save_screen(w, m);
        return true;
    }
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (enter && (key.keysym.mod & KMOD_ALT)) {
        if (!key.repeat) toggle_full_screen(w);
        return true;
    }
    return false;
}

void handle_window_event(SdlWindow& w, const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        std::exit(0);
    case SDL_WINDOWEVENT_LEAVE:
        w.system_cursor_shown = true;
        SDL_ShowCursor(SDL_ENABLE);
        break;
    default:
        // Exposed, resized, shown, restored: draw it all again.
        w.needs_present = true;
        break;
    }
}

// Is the renderer OpenGL drawn by the processor (no graphics card, a virtual
// or remote display)? Then SDL's own software renderer costs far less.
bool gl_is_emulated(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get_string ? reinterpret_cast<const char*>(get_string(GL_RENDERER_NAME)) : nullptr;
    if (!name) return false;
    constexpr std::array<const char*, 3> EMULATED = {"llvmpipe", "softpipe", "Software Rasterizer"};
    for (const char* word : EMULATED) {
        if (std::strstr(name, word)) return true;
    }
    return false;
}

SDL_Renderer* create_renderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    // A renderer the user chose is kept.
    if (!renderer || std::getenv("SDL_RENDER_DRIVER") || !gl_is_emulated(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

// The shift state the program reads: the modifiers of the last key while the
// program has keys still to read (a quick Shift+Tab may be let go before a
// busy program looks), the keyboard's own once it has read them all.
void update_shift_state(SdlWindow& w, pc::Machine& m) {
    const bool keys_unread = pc::keyboard_count(m.keyboard) > 0;
    m.keyboard.shift_state = keys_unread ? w.last_key_shift_state
                                         : bios_shift_state_from_sdl(static_cast<uint16_t>(SDL_GetModState()));
}

}  // namespace

SdlWindow& sdl_window() {
    static SdlWindow window;
    return window;
}

bool window_open(SdlWindow& w, const std::string& program_name) {
    w.program_name = program_name;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SIGTERM and SIGINT are the front end's (frontend/quit_signals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The OpenGL tried below may be drawn by the processor, and its shader
    // cache thread was seen still writing two seconds after the program
    // ended on a busy machine, keeping the process alive. A 2D renderer's few
    // shaders are not worth a cache; the user's own setting is kept.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    const DisplayChoice display = choose_display(display_environment());
    if (!display.problem.empty()) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program_name.c_str(), display.problem.c_str());
        return false;
    }
    if (!display.drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, display.drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: cannot open a window: %s%s\n", program_name.c_str(), SDL_GetError(),
                     display_names(display_environment()).c_str());
        SDL_Quit();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver_allowed(display, driver ? driver : "")) {
        std::fprintf(stderr, "%s: cannot open a window: no display for the video driver %s\n",
                     program_name.c_str(), driver ? driver : "(none)");
        SDL_Quit();
        return false;
    }
    const FrameSize text = frame_size(*pc::video_mode_info(pc::START_MODE));
    const BaseSize base = base_size(text.w_px, text.h_px);
    SDL_DisplayMode desktop{};
    int scale = 1;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        scale = initial_scale(desktop.w, desktop.h, text.w_px, text.h_px);
    }
    // Hidden until the renderer is chosen: trying OpenGL replaces the X
    // window with a new one, and only the one that stays is ever shown.
    w.window = SDL_CreateWindow(program_name.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, base.w_px * scale, base.h_px * scale,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (w.window) {
        watch_display(w.window, program_name);
        w.renderer = create_renderer(w.window);
    }
    if (!w.renderer) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program_name.c_str(), SDL_GetError());
        window_close(w);
        return false;
    }
    SDL_SetWindowMinimumSize(w.window, base.w_px / 2, base.h_px / 2);
    set_window_icon(w.window);
    SDL_ShowWindow(w.window);
    SDL_StartTextInput();
    return true;
}

void window_close(SdlWindow& w) {
    // SDL would wait for ever on a connection the server has closed.
    if (display_lost()) leave_for_lost_display();
    speaker_audio_close(w.audio);
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w.texture = nullptr;
    w.renderer = nullptr;
    w.window = nullptr;
    SDL_Quit();
}

void window_handle_event(SdlWindow& w, pc::Machine& m, const SDL_Event& event) {
    w.last_activity_ms = SDL_GetTicks();
    switch (event.type) {
    case SDL_QUIT:
        std::exit(0);
    case SDL_WINDOWEVENT:
        handle_window_event(w, event.window);
        break;
    case SDL_KEYDOWN:
        w.last_key_shift_state = bios_shift_state_from_sdl(event.key.keysym.mod);
        if (!window_key(w, m, event.key)) {
            key_input_down(w.keys, event.key.keysym.scancode, event.key.keysym.mod, w.words);
        }
        break;
    case SDL_TEXTINPUT:
        key_input_text(w.keys, event.text.text, w.words);
        break;
    case SDL_MOUSEMOTION:
        move_pointer(w, m, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            w.press_unread = true;
            w.button_reads_at_press = m.mouse.button_reads;
            w.waits_since_press = 0;
        }
        move_pointer(w, m, event.button.x, event.button.y);
        for (const ButtonMap& b : BUTTONS) {
            if (b.sdl == event.button.button) {
                pc::mouse_button(m.mouse, b.driver, event.type == SDL_MOUSEBUTTONDOWN);
            }
        }
        break;
    default:
        break;
    }
    update_shift_state(w, m);
    for (const uint16_t word : w.words) pc::keyboard_push(m.keyboard, word);
    w.words.clear();
}

void window_pump(SdlWindow& w, pc::Machine& m) {
    SDL_PumpEvents();
    window_drain(w, m);
}

bool window_press_unread(SdlWindow& w, const pc::Machine& m) {
    // A program that never reads the mouse must still get its keys.
    constexpr int WAITS_WITHOUT_READING = 2;
    if (w.press_unread && (m.mouse.button_reads != w.button_reads_at_press ||
                           w.waits_since_press >= WAITS_WITHOUT_READING)) {
        w.press_unread = false;
    }
    return w.press_unread;
}

void window_note_wait(SdlWindow& w) {
    if (w.press_unread) ++w.waits_since_press;
}

void window_drain(SdlWindow& w, pc::Machine& m) {
    if (window_press_unread(w, m)) return;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        window_handle_event(w, m, event);
        // The program sees a button only by polling its state: a release
        // handled in the same batch as its press would undo the click unseen.
        if (event.type == SDL_MOUSEBUTTONDOWN) break;
    }
    key_input_flush(w.keys, w.words);
    for (const uint16_t word : w.words) pc::keyboard_push(m.keyboard, word);
    w.words.clear();
    update_shift_state(w, m);
    w.last_pump_ms = SDL_GetTicks();
}

void window_present_if_due(SdlWindow& w, pc::Machine& m, bool force) {
    const uint32_t now = SDL_GetTicks();
    const pc::VideoAdapter& v = m.video;
    const PresentCheck check = check_present(w.presenter, m, now, force, w.needs_present);
    if (!check.due) return;

    if (v.changed || check.pointer_changed) w.last_activity_ms = now;
    const PresentedState& state = check.state;
    render_frame(v, {state.cursor_on, state.pointer_shown, state.pointer_x, state.pointer_y},
                 w.frame);
    m.video.changed = false;
    if (!w.texture || w.texture_w_px != w.frame.w_px || w.texture_h_px != w.frame.h_px) {
        if (w.texture) SDL_DestroyTexture(w.texture);
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, w.frame.w_px, w.frame.h_px);
        w.texture_w_px = w.frame.w_px;
        w.texture_h_px = w.frame.h_px;
    }
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    if (w.texture) {
        SDL_UpdateTexture(w.texture, nullptr, w.frame.pixels.data(),
                          w.frame.w_px * static_cast<int>(sizeof(uint32_t)));
        const PictureRect r = current_picture_rect(w, m);
        const SDL_Rect dest{r.x_px, r.y_px, r.w_px, r.h_px};
        SDL_RenderCopy(w.renderer, w.texture, nullptr, &dest);
    }
    SDL_RenderPresent(w.renderer);
    note_presented(w.presenter, state, now);
    w.needs_present = false;
}
