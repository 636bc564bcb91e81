// The error beep and the delay under it.

#include "console/input.h"

#include "pc/machine.h"

void beep(uint16_t duration_ms, uint16_t frequency_hz) {
    pc::Machine& m = pc::machine();
    if (frequency_hz != 0) pc::speaker_tone(m, pc::PIT_CLOCK_HZ / frequency_hz);
    delay_ms(duration_ms);
    if (frequency_hz != 0) pc::speaker_off(m);
}

void delay_ms(uint16_t ms) {
    pc::clock_delay_ms(pc::machine(), ms);
}
