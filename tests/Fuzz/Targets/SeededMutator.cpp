/*
 * Each call to next copies one corpus entry, applies one to eight random edits to the copy and
 * returns it. The corpus stays as the constructor left it, so edits never build up from one call
 * to the next. Every choice draws from the one generator, so adding, dropping or reordering a draw
 * changes all later inputs of a seed.
 */
#include "Targets/SeededMutator.h"

#include <algorithm>
#include <array>

namespace tessaroy::fuzz {

namespace {

constexpr std::size_t largestInput = 1 << 16;
constexpr std::array<std::uint8_t, 12> interesting {
    0x00, 0x01, 0x7f, 0x80, 0xff, '0', '9', '"', '\\', '%', ' ', '-'};

} // namespace

SeededMutator::SeededMutator(std::vector<std::vector<std::uint8_t>> corpus, std::uint64_t seed)
    : corpus_(std::move(corpus))
    , random_(seed)
{
    // One empty entry keeps the index below(corpus_.size()) valid, since below(0) is also 0.
    if (corpus_.empty())
        corpus_.emplace_back();
}

std::size_t SeededMutator::below(std::size_t bound)
{
    // The standard fixes the output of mt19937_64 but not that of its distributions, hence the
    // plain remainder.
    return bound == 0 ? 0 : std::size_t(random_() % bound);
}

std::vector<std::uint8_t> SeededMutator::next()
{
    std::vector<std::uint8_t> bytes = corpus_[below(corpus_.size())];
    const std::size_t rounds = 1 + below(8);
    for (std::size_t i = 0; i < rounds; ++i)
        mutateOnce(bytes);
    // The cap comes after all the rounds, so an input may outgrow it in between.
    if (bytes.size() > largestInput)
        bytes.resize(largestInput);
    return bytes;
}

void SeededMutator::mutateOnce(std::vector<std::uint8_t>& bytes)
{
    // An empty input can only grow: the cases from 2 on need a byte to index.
    switch (below(bytes.empty() ? 2 : 7)) {
    case 0: { // insert a few random or interesting bytes
        const std::size_t at = below(bytes.size() + 1);
        const std::size_t count = 1 + below(8);
        for (std::size_t i = 0; i < count; ++i)
            bytes.insert(bytes.begin() + std::ptrdiff_t(at),
                below(2) ? std::uint8_t(random_()) : interesting[below(interesting.size())]);
        break;
    }
    case 1: { // splice in a piece of another corpus entry
        const auto& other = corpus_[below(corpus_.size())];
        const std::size_t from = below(other.size() + 1);
        const std::size_t length = below(other.size() - from + 1);
        bytes.insert(bytes.begin() + std::ptrdiff_t(below(bytes.size() + 1)),
            other.begin() + std::ptrdiff_t(from), other.begin() + std::ptrdiff_t(from + length));
        break;
    }
    case 2: // flip a bit
        bytes[below(bytes.size())] ^= std::uint8_t(1u << below(8));
        break;
    case 3: // set a byte
        bytes[below(bytes.size())] = interesting[below(interesting.size())];
        break;
    case 4: { // remove a chunk
        const std::size_t at = below(bytes.size());
        // With 20 bytes and at 17, three remain, so the length is 1 to 3 and the range stays
        // inside.
        const std::size_t length = 1 + below(std::min<std::size_t>(bytes.size() - at, 16));
        bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
        break;
    }
    case 5: { // repeat a chunk
        const std::size_t at = below(bytes.size());
        const std::size_t length = 1 + below(std::min<std::size_t>(bytes.size() - at, 16));
        // The copy is needed because a vector's insert must not read from the vector itself.
        const std::vector<std::uint8_t> chunk(
            bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
        bytes.insert(bytes.begin() + std::ptrdiff_t(at), chunk.begin(), chunk.end());
        break;
    }
    case 6: // cut the end
        bytes.resize(below(bytes.size()));
        break;
    }
}

} // namespace tessaroy::fuzz
