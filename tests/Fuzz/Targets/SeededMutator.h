// Makes inputs for a fuzz target from its corpus without coverage feedback: byte flips, runs of
// interesting values, inserted and removed chunks and splices of two corpus entries, all drawn
// from one seed, so a run is the same on every machine and a failure comes back with its seed.
// Owned by its runner; one thread.
#pragma once

#include "Targets/FuzzTargets.h"

#include <random>

namespace tessaroy::fuzz {

class SeededMutator {
public:
    SeededMutator(std::vector<std::vector<std::uint8_t>> corpus, std::uint64_t seed);

    std::vector<std::uint8_t> next();

private:
    void mutateOnce(std::vector<std::uint8_t>& bytes);
    std::size_t below(std::size_t bound);

    std::vector<std::vector<std::uint8_t>> corpus_;
    std::mt19937_64 random_;
};

} // namespace tessaroy::fuzz
