/*
 * Hashes a name under a 128-bit key by mixing it, eight bytes at a time, into four words of state.
 * sipHash13 seeds the state from the key, feeds it words through compress and folds it into one
 * value; KeyedNameHash calls it with the process's key and a leading word of 0.
 */
#include "SipHash.h"

#include <bit>
#include <random>

namespace tarnvik {

namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }

    void compress(std::uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

// Takes at most eight bytes, since a larger shift would be undefined; no bytes give 0.
std::uint64_t littleEndianWord(const char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return word;
}

} // namespace

SipKey randomSipKey() {
    std::random_device source;
    const auto draw = [&] { return std::uint64_t{source()} << 32 | source(); };
    return {draw(), draw()};
}

std::uint64_t sipHash13(const SipKey& key, std::uint64_t first, std::string_view rest) {
    SipState state{key[0] ^ 0x736f6d6570736575ull, key[1] ^ 0x646f72616e646f6dull,
                   key[0] ^ 0x6c7967656e657261ull, key[1] ^ 0x7465646279746573ull};
    state.compress(first);
    const std::size_t whole = rest.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8)
        state.compress(littleEndianWord(rest.data() + at, 8));
    const std::uint64_t length = 8 + rest.size();
    // At most 7 bytes are left, so the top byte is free for the length's low byte: a `rest` of 11
    // bytes leaves 3, and 8 + 11 = 19 goes on top.
    state.compress(littleEndianWord(rest.data() + whole, rest.size() - whole) | length << 56);
    state.v2 ^= 0xff;
    state.round();
    state.round();
    state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::size_t KeyedNameHash::operator()(std::string_view name) const noexcept {
    // One key for all calls: a container finds a name again only under the hash it was stored
    // with.
    static const SipKey key = randomSipKey();
    return static_cast<std::size_t>(sipHash13(key, 0, name));
}

} // namespace tarnvik
