// byte_pieces_test.cpp: the 16-byte primitives, in the plain version and the one a build picks,
// against the bytes they must give, at every offset and length that matters and at a page's end.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "byte_pieces.h"

using Bytes = std::array<uint8_t, 16>;

// One version of the primitives, as a type for the typed tests (outside the unnamed namespace,
// where the tests' names would show it).
#define BYTES_VERSION(NAME, NS)                                         \
    struct NAME {                                                       \
        using V = NS::bytes16;                                          \
        static constexpr auto load = &NS::bytes16_load;                 \
        static constexpr auto load_aligned = &NS::bytes16_load_aligned; \
        static constexpr auto store = &NS::bytes16_store;               \
        static constexpr auto splat = &NS::bytes16_splat;               \
        static constexpr auto zero = &NS::bytes16_zero;                 \
        static constexpr auto eq = &NS::bytes16_eq;                     \
        static constexpr auto and_ = &NS::bytes16_and;                  \
        static constexpr auto or_ = &NS::bytes16_or;                    \
        static constexpr auto andnot = &NS::bytes16_andnot;             \
        static constexpr auto mask = &NS::bytes16_mask;                 \
        static constexpr auto eq_mask = &NS::bytes16_eq_mask;           \
        static constexpr auto low64 = &NS::bytes16_low64;               \
        static constexpr auto high64 = &NS::bytes16_high64;             \
        static constexpr auto store_first = &NS::store_first_bytes;     \
        static constexpr auto ctz = &NS::count_trailing_zeros;          \
        static constexpr auto max = &NS::bytes16_max;                   \
        static constexpr auto pack_nibbles = &NS::bytes16_pack_nibbles; \
        static Bytes out(V v) {                                         \
            Bytes b;                                                    \
            store(b.data(), v);                                         \
            return b;                                                   \
        }                                                               \
        static V in(const Bytes& b) { return load(b.data()); }          \
    }
BYTES_VERSION(PlainBytes, bytes_scalar);
BYTES_VERSION(ChosenBytes, bytes_chosen);

namespace {

// Bytes unlike their neighbours, with the top bit set in some and clear in others.
uint8_t pattern(size_t i) { return static_cast<uint8_t>(i * 37 + 11); }

// Two pages, the second unreadable: data placed at the end of the first shows any read past it.
class PageEnd {
public:
    PageEnd() {
        size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        base = static_cast<uint8_t*>(p);
        if (mprotect(base + size, size, PROT_NONE) != 0) return;
        std::memset(base, 0x5A, size);
        ok = true;
    }
    ~PageEnd() {
        if (base) munmap(base, 2 * size);
    }
    uint8_t* end() const { return base + size; }
    bool ok = false;

private:
    uint8_t* base = nullptr;
    size_t size = 0;
};

template <class T>
class BytePieces : public ::testing::Test {};
using Versions = ::testing::Types<PlainBytes, ChosenBytes>;
TYPED_TEST_SUITE(BytePieces, Versions);

TYPED_TEST(BytePieces, LoadsAndStoresEveryOffset) {
    alignas(16) uint8_t from[64], to[64];
    for (size_t i = 0; i < sizeof from; i++) from[i] = pattern(i);
    for (size_t at = 0; at <= 33; at++) {
        std::memset(to, 0xEE, sizeof to);
        const auto v = TypeParam::load(from + at);
        TypeParam::store(to + at, v);
        for (size_t i = 0; i < sizeof to; i++) ASSERT_EQ(to[i], i >= at && i < at + 16 ? from[i] : 0xEE) << at << " " << i;
        uint64_t lo, hi;
        std::memcpy(&lo, from + at, 8);
        std::memcpy(&hi, from + at + 8, 8);
        EXPECT_EQ(TypeParam::low64(v), lo) << at;
        EXPECT_EQ(TypeParam::high64(v), hi) << at;
        if (at % 16 == 0) {
            EXPECT_EQ(TypeParam::out(TypeParam::load_aligned(from + at)), TypeParam::out(v)) << at;
        }
    }
}

TYPED_TEST(BytePieces, SplatAndBitwise) {
    for (int c : {0, 1, 0x7F, 0x80, 0xFF}) {
        Bytes want;
        want.fill(static_cast<uint8_t>(c));
        EXPECT_EQ(TypeParam::out(TypeParam::splat(static_cast<uint8_t>(c))), want) << c;
    }
    Bytes zero{};
    EXPECT_EQ(TypeParam::out(TypeParam::zero()), zero);
    Bytes a, b, and_, or_, andnot;
    for (size_t i = 0; i < 16; i++) {
        a[i] = pattern(i);
        b[i] = pattern(i * 5 + 3);
        and_[i] = a[i] & b[i];
        or_[i] = a[i] | b[i];
        andnot[i] = static_cast<uint8_t>(~a[i] & b[i]);
    }
    const auto va = TypeParam::in(a), vb = TypeParam::in(b);
    EXPECT_EQ(TypeParam::out(TypeParam::and_(va, vb)), and_);
    EXPECT_EQ(TypeParam::out(TypeParam::or_(va, vb)), or_);
    EXPECT_EQ(TypeParam::out(TypeParam::andnot(va, vb)), andnot);
}

// Compares and their masks, with the match at every position of two pieces (0 to 33: past them
// is no match), the way a scan of 32 bytes for a newline finds the first.
TYPED_TEST(BytePieces, CompareMasksFindTheFirstMatch) {
    for (size_t k = 0; k <= 33; k++) {
        uint8_t text[34];
        for (size_t i = 0; i < sizeof text; i++) text[i] = static_cast<uint8_t>(pattern(i) | 1);
        text[k] = '\n';
        if (k + 3 < sizeof text) text[k + 3] = '\n';   // a later match does not hide the first
        const auto nl = TypeParam::splat('\n');
        const auto a = TypeParam::load(text), b = TypeParam::load(text + 16);
        const unsigned hits = TypeParam::eq_mask(a, nl) | TypeParam::eq_mask(b, nl) << 16;
        if (k >= 32) {
            EXPECT_EQ(hits, 0u) << k;
            continue;
        }
        ASSERT_NE(hits, 0u) << k;
        EXPECT_EQ(TypeParam::ctz(hits), static_cast<int>(k));
        Bytes want;
        for (size_t i = 0; i < 16; i++) want[i] = text[i] == '\n' ? 0xFF : 0;
        EXPECT_EQ(TypeParam::out(TypeParam::eq(a, nl)), want) << k;
    }
    // The mask is each byte's top bit, whatever the other bits.
    Bytes v;
    unsigned want = 0;
    for (unsigned i = 0; i < 16; i++) {
        v[i] = pattern(i);
        want |= static_cast<unsigned>(v[i] >> 7) << i;
    }
    EXPECT_EQ(TypeParam::mask(TypeParam::in(v)), want);
    EXPECT_EQ(TypeParam::mask(TypeParam::splat(0xFF)), 0xFFFFu);
    EXPECT_EQ(TypeParam::mask(TypeParam::splat(0x7F)), 0u);
}

TYPED_TEST(BytePieces, StoreFirstBytesKeepsTheRest) {
    alignas(16) uint8_t row[48];
    Bytes v;
    for (size_t i = 0; i < 16; i++) v[i] = pattern(i + 100);
    for (size_t at = 0; at <= 17; at++)
        for (int n = 0; n <= 16; n++) {
            for (size_t i = 0; i < sizeof row; i++) row[i] = pattern(i);
            TypeParam::store_first(row + at, TypeParam::in(v), n);
            for (size_t i = 0; i < sizeof row; i++) {
                const bool stored = i >= at && i < at + static_cast<size_t>(n);
                ASSERT_EQ(row[i], stored ? v[i - at] : pattern(i)) << at << " " << n << " " << i;
            }
        }
}

// The larger byte as unsigned (the top bit set in one or both), and the halves of a byte put
// together in the order a 4-bit PNG row holds them.
TYPED_TEST(BytePieces, MaxAndNibbles) {
    for (size_t k = 0; k < 64; k++) {
        Bytes a, b, want;
        for (size_t i = 0; i < 16; i++) {
            a[i] = pattern(i + k), b[i] = pattern(3 * i + 7 * k);
            want[i] = std::max(a[i], b[i]);
        }
        EXPECT_EQ(TypeParam::out(TypeParam::max(TypeParam::in(a), TypeParam::in(b))), want) << k;
        Bytes low;
        uint64_t packed = 0;
        for (size_t i = 0; i < 16; i++) low[i] = pattern(i + 5 * k) & 15;
        for (size_t i = 0; i < 8; i++) packed |= uint64_t{static_cast<uint8_t>(low[2 * i] << 4 | low[2 * i + 1])} << (8 * i);
        EXPECT_EQ(TypeParam::pack_nibbles(TypeParam::in(low)), packed) << k;
    }
}

TYPED_TEST(BytePieces, CountTrailingZeros) {
    for (int bit = 0; bit < 32; bit++) {
        EXPECT_EQ(TypeParam::ctz(1u << bit), bit);
        EXPECT_EQ(TypeParam::ctz(~0u << bit), bit);
    }
}

// At the very end of readable memory: the last 16 bytes loaded and partly stored, and aligned
// pieces read past the end of texts of every length that ends there.
TYPED_TEST(BytePieces, StayInsideThePage) {
    PageEnd page;
    ASSERT_TRUE(page.ok);
    uint8_t* last = page.end() - 16;
    for (size_t i = 0; i < 16; i++) last[i] = pattern(i);
    Bytes want;
    std::memcpy(want.data(), last, 16);
    EXPECT_EQ(TypeParam::out(TypeParam::load(last)), want);
    EXPECT_EQ(TypeParam::out(TypeParam::load_aligned(last)), want);
    EXPECT_EQ(TypeParam::eq_mask(TypeParam::load(last), TypeParam::splat(pattern(15))), 1u << 15);
    for (int n = 0; n <= 16; n++) {
        TypeParam::store_first(last, TypeParam::zero(), n);
        for (int i = 0; i < 16; i++) ASSERT_EQ(last[i], i < n ? 0 : pattern(static_cast<size_t>(i))) << n;
        std::memcpy(last, want.data(), 16);
    }
    for (size_t length = 0; length <= 33; length++) {
        uint8_t* text = page.end() - 1 - length;
        std::memset(text, 'a', length);
        text[length] = '\0';
        // The piece holding the text's start, shifted past the bytes before it, then the next
        // ones: none goes past the page.
        const uintptr_t start = reinterpret_cast<uintptr_t>(text);
        const uint8_t* piece = reinterpret_cast<const uint8_t*>(start & ~uintptr_t{15});
        const unsigned skip = start & 15;
        unsigned zeros = TypeParam::eq_mask(TypeParam::load_aligned(piece), TypeParam::zero()) >> skip;
        size_t found = 0;
        while (!zeros) {
            found += 16 - (piece == text - skip ? skip : 0);
            piece += 16;
            zeros = TypeParam::eq_mask(TypeParam::load_aligned(piece), TypeParam::zero());
        }
        found += static_cast<size_t>(TypeParam::ctz(zeros));
        EXPECT_EQ(found, length);
    }
}

}  // namespace
