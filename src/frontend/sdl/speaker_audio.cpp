/*
 * Plays timer tones as a square wave through an SDL audio device. speaker_audio_set opens the
 * device at the first tone and stores the frequency; SDL's audio thread then calls fill_audio,
 * which has square_wave_fill produce the samples. The two threads share the SquareWave, so changes
 * to it on an open device need the device lock.
 */
#include "frontend/sdl/speaker_audio.h"

#include "pc/speaker.h"

#include <SDL.h>

#include <cmath>

namespace {

constexpr int SAMPLE_RATE_HZ = 44100;
constexpr Uint16 BUFFER_SAMPLES = 512;
// Loud enough to hear, gentle on headphones.
constexpr int16_t AMPLITUDE = 4000;

// Runs on the audio thread. SDL gives the length in bytes, so 1024 bytes are 512 samples.
void fill_audio(void* userdata, Uint8* stream, int length_bytes) {
    auto* wave = static_cast<SquareWave*>(userdata);
    square_wave_fill(*wave, reinterpret_cast<int16_t*>(stream),
                     length_bytes / static_cast<int>(sizeof(int16_t)));
}

bool open_device(SpeakerAudio& audio) {
    audio.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE_HZ;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_SAMPLES;
    want.callback = fill_audio;
    // The callback keeps this address, so the SpeakerAudio must not move or be destroyed while the
    // device is open.
    want.userdata = &audio.wave;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio.device = id;
    // Needs no lock: SDL opens devices paused, so the callback does not use the wave yet.
    audio.wave.sample_rate_hz = have.freq;
    return true;
}

}  // namespace

void square_wave_fill(SquareWave& wave, int16_t* samples, int count) {
    // At 44100 Hz, tones from 22050 Hz upwards are silent.
    const bool audible = wave.frequency_hz > 0.0 && wave.sample_rate_hz > 0 &&
                         wave.frequency_hz < wave.sample_rate_hz / 2.0;
    if (!audible) {
        for (int i = 0; i < count; ++i) samples[i] = 0;
        return;
    }
    const double step = wave.frequency_hz / wave.sample_rate_hz;
    for (int i = 0; i < count; ++i) {
        samples[i] = wave.phase < 0.5 ? AMPLITUDE : static_cast<int16_t>(-AMPLITUDE);
        // The phase carries over between calls, so the wave continues smoothly across buffers. At
        // 441 Hz and 44100 samples per second the step is 0.01, about 50 samples high and 50 low.
        wave.phase += step;
        if (wave.phase >= 1.0) wave.phase -= std::floor(wave.phase);
    }
}

void speaker_audio_set(SpeakerAudio& audio, uint32_t divisor) {
    if (audio.device == 0) {
        // Silence never opens a device. Because tried stays set, a tone after a failed opening or
        // after speaker_audio_close returns here too.
        if (divisor == 0 || audio.tried || !open_device(audio)) return;
    }
    SDL_LockAudioDevice(audio.device);
    audio.wave.frequency_hz = divisor == 0 ? 0.0 : static_cast<double>(pc::PIT_CLOCK_HZ) / divisor;
    SDL_UnlockAudioDevice(audio.device);
    // A paused device costs the audio thread nothing while the speaker is quiet.
    SDL_PauseAudioDevice(audio.device, divisor == 0 ? 1 : 0);
}

void speaker_audio_close(SpeakerAudio& audio) {
    // Makes a second close harmless, and keeps SDL_QuitSubSystem paired with the successful init
    // in open_device.
    if (audio.device == 0) return;
    SDL_CloseAudioDevice(audio.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.device = 0;
}
