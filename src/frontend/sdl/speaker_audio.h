// The PC speaker through the sound card: a square wave at the frequency timer
// channel 2 was programmed for. The device opens at the first tone; when
// there is none the speaker stays silent and nothing fails.
//
//   SpeakerAudio audio;
//   speaker_audio_set(audio, 745);   // 1601 Hz
//   speaker_audio_set(audio, 0);     // silence
//   speaker_audio_close(audio);
#pragma once

#include <cstdint>

struct SquareWave {
    double frequency_hz = 0.0;  // 0: silent
    double phase = 0.0;         // 0..1 within one period
    int sample_rate_hz = 0;
};

struct SpeakerAudio {
    uint32_t device = 0;    // 0: none open
    bool tried = false;     // opening was attempted (and is not retried)
    SquareWave wave;        // shared with the audio thread under the device lock
};

// The tone for a timer divisor (PIT_CLOCK_HZ / divisor), or silence for 0.
void speaker_audio_set(SpeakerAudio& audio, uint32_t divisor);
void speaker_audio_close(SpeakerAudio& audio);

// Fills count signed 16-bit mono samples and advances the wave. A frequency
// the sample rate cannot carry plays as silence.
void square_wave_fill(SquareWave& wave, int16_t* samples, int count);
