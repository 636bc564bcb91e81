// The record of the proofs, per block size.

#include "exact/proof_credit.h"

#include "expr/prepared_relation.h"

#include <algorithm>
#include <bit>

namespace {

// The record halves once it holds this many attempts, so that it tells
// what proofs do where the plot is now.
constexpr int32_t REMEMBERED_ATTEMPTS = 256;
// A block sampled without a proof earns its pixels towards a proof tried
// on trust, which costs ALLOWANCE_PIXELS_PER_SAMPLE pixels for each sample's
// worth of the run: about the most the plot spends on such proofs, over
// sampling every pixel, is one part in that many.
constexpr int32_t ALLOWANCE_PIXELS_PER_SAMPLE = 128;

// What a step costs, in tenths of a nanosecond as measured on one machine:
// the batch evaluator's per point, the enclosure's per run; each run and
// each point also costs some overhead (the box, the fill).
struct StepCost {
    int32_t sample = 0;
    int32_t enclosure = 0;
};
constexpr StepCost ARITHMETIC_STEP{5, 250};
constexpr StepCost LIBRARY_STEP{120, 800};
constexpr StepCost OVERHEAD{10, 200};
constexpr int32_t FEWEST_RUN_SAMPLES = 4;
constexpr int32_t MOST_RUN_SAMPLES = 64;

// The operators that call the platform's library (or loop, as the
// factorial does): one point at a time in the batch evaluator.
bool library_operator(uint8_t code) {
    switch (code) {
    case OPC_FACT: case OPC_POW: case OPC_MOD: case OPC_COMB: case OPC_PERM: case OPC_ATAN2:
    case OPC_LOGB: case OPC_JN: case OPC_YN:
        return true;
    default:
        return code >= OPC_SIN && code <= OPC_Y1;
    }
}

int32_t trial_pixels(const ProofRecord& record) { return ALLOWANCE_PIXELS_PER_SAMPLE * record.run_samples; }

int size_class(int pixels) {
    const int width = static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(pixels, 1))));
    return std::min(width, PROOF_SIZE_CLASSES - 1);
}

// The expected pixels spared, (successes + 1) / (attempts + 2) of the block
// (an untried size counts as even odds), against the cost of the run.
bool successes_pay(const ProofRecord& record, const ProofSize& size, int pixels) {
    return int64_t(size.successes + 1) * pixels >= int64_t(size.attempts + 2) * record.run_samples;
}

}  // namespace

int32_t enclosure_run_samples(const RelationCode& code) {
    StepCost total = OVERHEAD;
    for (const PreparedStep& step : code.prepared.steps) {
        if (!code.prepared.ready || step.op >= F_COUNT || step.op == F_END) break;
        const StepShape shape = STEP_SHAPES[step.op];
        const bool unary_or_binary = shape.kind == STEP_UNARY || shape.kind == STEP_BINARY;
        const StepCost cost = unary_or_binary && library_operator(shape.operator_code) ? LIBRARY_STEP : ARITHMETIC_STEP;
        total.sample += cost.sample;
        total.enclosure += cost.enclosure;
    }
    return std::clamp(total.enclosure / total.sample, FEWEST_RUN_SAMPLES, MOST_RUN_SAMPLES);
}

ProofRecord proof_record_for(const RelationCode& code) {
    ProofRecord record;
    record.run_samples = enclosure_run_samples(code);
    return record;
}

bool proof_pays(const ProofRecord& record, int pixels) {
    const ProofSize& size = record.sizes[size_class(pixels)];
    return successes_pay(record, size, pixels) || size.allowance >= trial_pixels(record);
}

void note_proof(ProofRecord& record, int pixels, bool proven) {
    ProofSize& size = record.sizes[size_class(pixels)];
    if (!successes_pay(record, size, pixels)) size.allowance -= trial_pixels(record);
    ++size.attempts;
    if (proven) ++size.successes;
    if (size.attempts >= REMEMBERED_ATTEMPTS) {
        size.attempts /= 2;
        size.successes /= 2;
    }
}

void note_sampled(ProofRecord& record, int pixels) {
    ProofSize& size = record.sizes[size_class(pixels)];
    size.allowance = std::min(size.allowance + pixels, trial_pixels(record));
}
