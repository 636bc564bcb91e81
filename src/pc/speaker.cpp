// The speaker: remembers the tone and tells the front end.
#include "pc/speaker.h"

#include "pc/machine.h"

namespace pc {

void speaker_tone(Machine& m, uint32_t divisor) {
    m.speaker.divisor = divisor;
    if (m.host.speaker_changed != nullptr) m.host.speaker_changed(m, m.host.context, divisor);
}

void speaker_off(Machine& m) { speaker_tone(m, 0); }

}  // namespace pc
