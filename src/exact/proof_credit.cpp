// The record of the proofs, per block size.

#include "exact/proof_credit.h"

#include <algorithm>

namespace {

// The record halves once it holds this many attempts, so that it tells
// what proofs do where the plot is now.
constexpr int32_t REMEMBERED_ATTEMPTS = 256;
// A block sampled without a proof earns its pixels towards a proof tried
// on trust, which costs ALLOWANCE_PIXELS_PER_SAMPLE pixels for each sample's
// worth of the run: about the most the plot spends on such proofs, over
// sampling every pixel, is one part in that many.
constexpr int32_t ALLOWANCE_PIXELS_PER_SAMPLE = 128;
constexpr int32_t TRIAL_PIXELS = ALLOWANCE_PIXELS_PER_SAMPLE * ENCLOSURE_RUN_SAMPLES;

// The bit width of the pixel count.
int size_class(int pixels) {
    int width = 0;
    for (unsigned n = static_cast<unsigned>(std::max(pixels, 1)); n != 0; n >>= 1) ++width;
    return std::min(width, PROOF_SIZE_CLASSES - 1);
}

// The expected pixels spared, (successes + 1) / (attempts + 2) of the block
// (an untried size counts as even odds), against the cost of the run.
bool successes_pay(const ProofSize& size, int pixels) {
    return int64_t(size.successes + 1) * pixels >= int64_t(size.attempts + 2) * ENCLOSURE_RUN_SAMPLES;
}

}  // namespace

bool proof_pays(const ProofRecord& record, int pixels) {
    const ProofSize& size = record.sizes[size_class(pixels)];
    return successes_pay(size, pixels) || size.allowance >= TRIAL_PIXELS;
}

void note_proof(ProofRecord& record, int pixels, bool proven) {
    ProofSize& size = record.sizes[size_class(pixels)];
    if (!successes_pay(size, pixels)) size.allowance -= TRIAL_PIXELS;
    ++size.attempts;
    if (proven) ++size.successes;
    if (size.attempts >= REMEMBERED_ATTEMPTS) {
        size.attempts /= 2;
        size.successes /= 2;
    }
}

void note_sampled(ProofRecord& record, int pixels) {
    ProofSize& size = record.sizes[size_class(pixels)];
    size.allowance = std::min(size.allowance + pixels, TRIAL_PIXELS);
}
