// What the page asks of a running program besides its picture: the screen
// as the window's Print Screen saves it, and whether it is a text screen.
// The page calls these directly, like web_text_screen_utf8.
#include "frontend/screen/picture.h"
#include "pc/machine.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace {

// The screen as the page hands it out: size, then its pixels.
struct ScreenPicture {
    int32_t w_px = 0;
    int32_t h_px = 0;
    const uint8_t* rgb = nullptr;  // w_px x h_px pixels, red, green, blue
};

}  // namespace

// The screen without the pointer and with the cursor shown, as the window's
// Print Screen saves it; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const ScreenPicture* web_screen_picture() {
    static Frame frame;
    static std::vector<uint8_t> rgb;
    static ScreenPicture picture;
    render_frame(pc::machine().video, FrameOptions{}, frame);
    rgb.resize(frame.pixels.size() * 3);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const uint32_t p = frame.pixels[i];
        rgb[3 * i] = static_cast<uint8_t>(p >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(p);
    }
    picture = {frame.w_px, frame.h_px, rgb.data()};
    return &picture;
}

// 1 while the adapter is in a text mode: the page then offers the screen as text.
extern "C" EMSCRIPTEN_KEEPALIVE int web_screen_is_text() { return pc::machine().video.info.graphics ? 0 : 1; }
