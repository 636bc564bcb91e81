// The speaker's square wave.
#include "frontend/sdl/speaker_audio.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int16_t> fill(double frequency_hz, int sample_rate_hz, int count) {
    SquareWave wave;
    wave.frequency_hz = frequency_hz;
    wave.sample_rate_hz = sample_rate_hz;
    std::vector<int16_t> samples(static_cast<size_t>(count), 1);
    square_wave_fill(wave, samples.data(), count);
    return samples;
}

TEST(SquareWave, HalfHighHalfLowEachPeriod) {
    // Given 1000 Hz at 8000 samples a second: 8 samples a period
    const std::vector<int16_t> s = fill(1000.0, 8000, 16);
    // Then four high samples and four low ones, repeating
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i] > 0, (i % 8) < 4) << "sample " << i;
        EXPECT_NE(s[i], 0) << "sample " << i;
    }
}

TEST(SquareWave, SilentWhenOffOrTooHighToCarry) {
    for (const double frequency_hz : {0.0, 4000.0, 1193180.0}) {
        for (const int16_t sample : fill(frequency_hz, 8000, 32)) {
            EXPECT_EQ(sample, 0) << frequency_hz << " Hz";
        }
    }
}

}  // namespace
