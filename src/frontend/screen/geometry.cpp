/*
 * Places a picture in a window and converts positions between the window, the mouse's virtual
 * screen and the picture. base_size fixes the 4:3 shape that both the first window scale and the
 * picture rectangle build on. The rectangle from picture_rect is then what window_to_virtual needs
 * to undo the scaling and centring. No state is kept, and empty sizes give empty results or a
 * scale of 1.
 */
#include "frontend/screen/geometry.h"

#include <algorithm>

namespace {

// The inner max keeps the bounds in order for a size of 0, where the result is 0.
int clamp_to(int v, int size) { return std::clamp(v, 0, std::max(size - 1, 0)); }

// A 4:3 rectangle of the given width or height, whichever is binding.
PictureRect fit_four_three(int output_w_px, int output_h_px) {
    PictureRect r;
    // For a 500 x 300 output the height binds: the width is min(500, 400) = 400, and the height
    // then follows as 300.
    r.w_px = std::min(output_w_px, output_h_px * 4 / 3);
    r.h_px = std::min(output_h_px, r.w_px * 3 / 4);
    return r;
}

}  // namespace

BaseSize base_size(int source_w_px, int source_h_px) {
    if (source_w_px <= 0 || source_h_px <= 0) return {};
    return {source_w_px, source_w_px * 3 / 4};
}

PictureRect picture_rect(int output_w_px, int output_h_px, int source_w_px, int source_h_px) {
    const BaseSize base = base_size(source_w_px, source_h_px);
    if (output_w_px <= 0 || output_h_px <= 0 || base.w_px <= 0) return {};
    PictureRect r;
    // A 320 x 200 source has a 320 x 240 base; in 1920 x 1080 that gives min(6, 4) = 4, so 1280 x
    // 960 at (320, 60).
    r.scale = std::min(output_w_px / base.w_px, output_h_px / base.h_px);
    if (r.scale >= 1) {
        r.w_px = base.w_px * r.scale;
        r.h_px = base.h_px * r.scale;
    } else {
        r = fit_four_three(output_w_px, output_h_px);
    }
    r.x_px = (output_w_px - r.w_px) / 2;
    r.y_px = (output_h_px - r.h_px) / 2;
    return r;
}

int initial_scale(int desktop_w_px, int desktop_h_px, int source_w_px, int source_h_px) {
    const BaseSize base = base_size(source_w_px, source_h_px);
    if (base.w_px <= 0) return 1;
    // Leave room for panels and the title bar.
    const int usable_w = desktop_w_px * 9 / 10;
    const int usable_h = desktop_h_px * 9 / 10;
    return std::max(1, std::min(usable_w / base.w_px, usable_h / base.h_px));
}

VirtualPoint window_to_virtual(const PictureRect& r, int x_px, int y_px, int virtual_w,
                               int virtual_h) {
    if (r.w_px <= 0 || r.h_px <= 0) return {};
    // Floor division, so a point left of or above the picture stays negative.
    const auto scale_axis = [](int offset, int extent, int virtual_size) {
        const long long scaled = static_cast<long long>(offset) * virtual_size;
        // Plain division would round -640 / 1280 up to 0; this form gives -1.
        const long long q = scaled >= 0 ? scaled / extent : -((-scaled + extent - 1) / extent);
        // Clamped while still 64-bit, so a far-off point cannot overflow the int.
        return clamp_to(static_cast<int>(std::clamp<long long>(q, -1, virtual_size)),
                        virtual_size);
    };
    return {scale_axis(x_px - r.x_px, r.w_px, virtual_w),
            scale_axis(y_px - r.y_px, r.h_px, virtual_h)};
}

VirtualPoint virtual_to_picture(int x, int y, int virtual_w, int virtual_h, int size_w,
                                int size_h) {
    if (virtual_w <= 0 || virtual_h <= 0) return {};
    return {clamp_to(static_cast<int>(static_cast<long long>(x) * size_w / virtual_w), size_w),
            clamp_to(static_cast<int>(static_cast<long long>(y) * size_h / virtual_h), size_h)};
}
