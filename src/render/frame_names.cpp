// Frame patterns: read by hand, one conversion at most, numbers put in here.

#include "render/frame_names.h"

#include <cstddef>

namespace {

constexpr size_t MAX_WIDTH_DIGITS = 2;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

FramePatternRead read_frame_pattern(std::string_view name, FramePattern* pattern) {
    FramePattern found;
    // Points at the half being filled: before until the conversion is read, after from then on.
    std::string* text = &found.before;
    bool converted = false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            *text += name[i];
            continue;
        }
        // Tested ahead of the converted check, so "%%" is still allowed after the number.
        if (i + 1 < name.size() && name[i + 1] == '%') {
            *text += '%';
            ++i;
            continue;
        }
        if (converted) return FramePatternRead::BAD;
        size_t at = i + 1;
        // One '0' is the flag and later ones count as width digits: "%003d" gives width 3, but
        // "%0003d" has three digits left and is BAD.
        if (at < name.size() && name[at] == '0') {
            found.zero_padded = true;
            ++at;
        }
        const size_t digits_start = at;
        while (at < name.size() && is_digit(name[at])) ++at;
        // Refusing long widths before the sum keeps width at 99 or less, so it cannot overflow.
        if (at - digits_start > MAX_WIDTH_DIGITS) return FramePatternRead::BAD;
        for (size_t d = digits_start; d < at; ++d) found.width = found.width * 10 + (name[d] - '0');
        if (at >= name.size() || (name[at] != 'd' && name[at] != 'i')) return FramePatternRead::BAD;
        converted = true;
        text = &found.after;
        // Leaves i on the 'd' or 'i', and the loop's own ++i steps past it.
        i = at;
    }
    if (!converted) return FramePatternRead::NONE;
    *pattern = found;
    return FramePatternRead::ONE;
}

std::string frame_name(const FramePattern& pattern, int frame) {
    std::string number = std::to_string(frame);
    // The width is a minimum: with width 3 and zero padding, 7 becomes "007" while 1234 stays
    // whole.
    if (number.size() < size_t(pattern.width))
        number.insert(0, size_t(pattern.width) - number.size(), pattern.zero_padded ? '0' : ' ');
    return pattern.before + number + pattern.after;
}
