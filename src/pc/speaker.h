// The PC speaker: timer channel 2 gated onto the speaker.
#pragma once

#include <cstdint>

namespace pc {

struct Machine;

inline constexpr uint32_t PIT_CLOCK_HZ = 1193180;

struct Speaker {
    uint32_t divisor = 0;  // 0: silent
};

// A square wave at PIT_CLOCK_HZ / divisor.
void speaker_tone(Machine& m, uint32_t divisor);
void speaker_off(Machine& m);

}  // namespace pc
