// When proofs pay: the renderer tries to prove a block while proofs of
// blocks of its size succeed often enough to save more sampling than they
// cost (an enclosure run costs some samples' worth, found from the
// relation's steps; a proof spares the block's pixels). Each size keeps its
// recent attempts and successes, and an allowance earned by the blocks
// sampled without a proof, so that a size that stopped paying is tried
// again now and then. Where proofs keep failing the blocks are sampled;
// the plot then costs little more than sampling every pixel, whatever the
// relation.
//
//   ProofRecord record = proof_record_for(relation_code);   // once per plot
//   if (proof_pays(record, pixels)) note_proof(record, pixels, proven);
//   else note_sampled(record, pixels);
#pragma once

#include "expr/relation_code.h"

#include <cstdint>

// One record per size class: the bit width of the pixel count.
inline constexpr int PROOF_SIZE_CLASSES = 17;

struct ProofSize {
    int32_t attempts = 0;
    int32_t successes = 0;
    int32_t allowance = 0;  // pixels sampled towards a proof tried on trust
};

struct ProofRecord {
    int32_t run_samples = 8;  // what one enclosure run costs in batched samples
    ProofSize sizes[PROOF_SIZE_CLASSES] = {};
};

// What one enclosure run of the code costs in batched samples, about: the
// batch evaluator takes its arithmetic many points at a time and its
// library functions one point at a time, an enclosure takes every step
// several times over. Between 4 and 64.
int32_t enclosure_run_samples(const RelationCode& code);

// A fresh record for plotting the code.
ProofRecord proof_record_for(const RelationCode& code);

// Whether a block of `pixels` pixels is worth a proof now: its size's
// successes promise more than a run costs, or its allowance pays for one.
bool proof_pays(const ProofRecord& record, int pixels);

// A proof of a block of `pixels` was tried (after proof_pays); proven or not.
void note_proof(ProofRecord& record, int pixels, bool proven);

// A block of `pixels` was sampled without a proof.
void note_sampled(ProofRecord& record, int pixels);
