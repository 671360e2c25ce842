#include "archive/SipHash.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

using namespace tarnvik;

namespace {

// The reference's key, 00 01 ... 0F; the expected values are OpenSSL's
// SIPHASH MAC with c-rounds 1 and d-rounds 3 of the same bytes.
constexpr SipKey ReferenceKey = {0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};

TEST(SipHash13, MatchesOpenSslOnTheReferenceKey) {
    const struct Row {
        const char* bytes;
        std::uint64_t first;
        std::string rest;
        std::uint64_t hash;
    } rows[] = {
        {"00 .. 07", 0x0706050403020100ull, "", 0x369095118d299a8eull},
        {"00 .. 0E", 0x0706050403020100ull, "\x08\x09\x0a\x0b\x0c\x0d\x0e", 0xd320d86d2a519956ull},
        {"00 .. 0F", 0x0706050403020100ull, "\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f",
         0xcc4fdd1a7d908b66ull},
        {"folder 7, f00000", 7, "f00000", 0x6b274dd68bbb492full},
        {"folder FFFFFFFF, a Windows-1252 name", 0xffffffffull,
         "\xdcn\xef"
         "c\xf6"
         "d\xe9 name.txt",
         0x7bb7cc5698542af8ull},
    };
    for (const Row& row : rows)
        EXPECT_EQ(sipHash13(ReferenceKey, row.first, row.rest), row.hash) << row.bytes;
}

TEST(SipHash13, KeysDifferFromOneDrawToTheNext) {
    EXPECT_NE(randomSipKey(), randomSipKey());
}

// Names chosen so that std::hash sends them all to one bucket of a set are
// spread by the keyed hash over the set's buckets as any names are.
TEST(KeyedNameHash, SpreadsNamesThatCrowdOneBucketOfAFixedHash) {
    constexpr std::size_t Count = 2000;
    std::unordered_set<std::string, KeyedNameHash> names;
    names.reserve(Count);
    const std::size_t buckets = names.bucket_count();
    for (std::uint64_t i = 0; names.size() < Count; ++i) {
        std::string name = "n";
        name += std::to_string(i);
        if (std::hash<std::string_view>()(name) % buckets == 0)
            names.insert(std::move(name));
    }
    ASSERT_EQ(names.bucket_count(), buckets);
    std::size_t largest = 0;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket)
        largest = std::max(largest, names.bucket_size(bucket));
    // About 5 for a random hash at one name a bucket.
    EXPECT_LE(largest, 16u);
}

} // namespace
