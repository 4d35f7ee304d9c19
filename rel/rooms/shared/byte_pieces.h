// byte_pieces.h: 16-byte loads, stores, compares and bit tricks, in SSE2, NEON or plain C++.
//
// Every wide memory trick of the program is here, so the rest of it builds on any machine.
// Each primitive comes twice: in bytes_scalar, plain C++ that says what it does, and in
// bytes_vector, the machine's own instructions (SSE2 on x86-64, NEON on arm64, both always
// present there). The plain names (bytes16_load, ...) pick bytes_vector where there is one
// and ZYP_SCALAR is not defined, else bytes_scalar. Both versions give the same results for
// every input (tests/byte_pieces_test.cpp), so a build with either draws the same pictures.
//
// The vector ones are always inlined: a caller marked [[gnu::no_sanitize_address]] (reading a
// whole piece past the end of a text, inside its page) then covers their loads too, whatever
// the optimisation level, and any other caller has them checked. The plain ones are never
// checked themselves: GCC 12, inlining their local pieces into such a caller under ASan and
// UBSan, leaves those locals' stack marked out of scope (a false error in a later frame) or
// fails to compile. The bytes are little-endian: byte 0 of a piece is the low byte of
// bytes16_low64, and bit 0 of a mask.
#pragma once

#include <cstdint>

#if defined(__SSE2__) && !defined(ZYP_SCALAR)
#include <emmintrin.h>
#define ZYP_BYTES_SSE2 1
#elif defined(__ARM_NEON) && defined(__aarch64__) && !defined(ZYP_SCALAR)
#include <arm_neon.h>
#define ZYP_BYTES_NEON 1
#endif

#define ZYP_BYTES_INLINE [[gnu::always_inline]] inline
#define ZYP_BYTES_PLAIN [[gnu::no_sanitize_address]] inline

// 0xFF in the first n bytes of the 16 at FIRST_BYTES + 16 - n.
alignas(16) inline constexpr uint8_t FIRST_BYTES[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

namespace bytes_scalar {

// Sixteen bytes as a value. may_alias: it is loaded from and stored over bytes of any type.
struct [[gnu::may_alias]] bytes16 {
    uint8_t b[16];
};

// Sixteen bytes at p, which need not be aligned.
ZYP_BYTES_PLAIN bytes16 bytes16_load(const void* p) { return *static_cast<const bytes16*>(p); }

// Sixteen bytes at a 16-byte aligned p. Such a piece never crosses a page, so it may be read
// past the end of a text whose bytes are all inside one.
ZYP_BYTES_PLAIN bytes16 bytes16_load_aligned(const void* p) { return *static_cast<const bytes16*>(p); }

ZYP_BYTES_PLAIN void bytes16_store(void* p, bytes16 v) { *static_cast<bytes16*>(p) = v; }

ZYP_BYTES_PLAIN bytes16 bytes16_splat(uint8_t c) {
    bytes16 v;
    for (int i = 0; i < 16; i++) v.b[i] = c;
    return v;
}

ZYP_BYTES_PLAIN bytes16 bytes16_zero() { return bytes16_splat(0); }

// 0xFF in each byte where a and b are equal, 0 elsewhere.
ZYP_BYTES_PLAIN bytes16 bytes16_eq(bytes16 a, bytes16 b) {
    bytes16 v;
    for (int i = 0; i < 16; i++) v.b[i] = a.b[i] == b.b[i] ? 0xFF : 0;
    return v;
}

ZYP_BYTES_PLAIN bytes16 bytes16_and(bytes16 a, bytes16 b) {
    for (int i = 0; i < 16; i++) a.b[i] &= b.b[i];
    return a;
}

ZYP_BYTES_PLAIN bytes16 bytes16_or(bytes16 a, bytes16 b) {
    for (int i = 0; i < 16; i++) a.b[i] |= b.b[i];
    return a;
}

// b with the bits of a cleared (~a & b): the bytes a does not select.
ZYP_BYTES_PLAIN bytes16 bytes16_andnot(bytes16 a, bytes16 b) {
    for (int i = 0; i < 16; i++) b.b[i] &= static_cast<uint8_t>(~a.b[i]);
    return b;
}

// The top bit of each byte, byte i as bit i: which bytes a compare found, to test all at once
// and to find the first with count_trailing_zeros.
ZYP_BYTES_PLAIN unsigned bytes16_mask(bytes16 v) {
    unsigned m = 0;
    for (int i = 0; i < 16; i++) m |= static_cast<unsigned>(v.b[i] >> 7) << i;
    return m;
}

// Bit i set where byte i of a equals byte i of b.
ZYP_BYTES_PLAIN unsigned bytes16_eq_mask(bytes16 a, bytes16 b) { return bytes16_mask(bytes16_eq(a, b)); }

// Bytes 0 to 7 and 8 to 15 as words, to be stored in smaller pieces.
ZYP_BYTES_PLAIN uint64_t bytes16_low64(bytes16 v) {
    uint64_t w = 0;
    for (int i = 7; i >= 0; i--) w = w << 8 | v.b[i];
    return w;
}

ZYP_BYTES_PLAIN uint64_t bytes16_high64(bytes16 v) {
    uint64_t w = 0;
    for (int i = 15; i >= 8; i--) w = w << 8 | v.b[i];
    return w;
}

// Stores the first n (0 to 16) bytes of v at p, the other bytes of the 16 at p kept as they
// are. All 16 bytes at p must be addressable.
ZYP_BYTES_PLAIN void store_first_bytes(uint8_t* p, bytes16 v, int n) {
    for (int i = 0; i < n; i++) p[i] = v.b[i];
}

// The larger of each pair of bytes, as unsigned numbers.
ZYP_BYTES_PLAIN bytes16 bytes16_max(bytes16 a, bytes16 b) {
    for (int i = 0; i < 16; i++) a.b[i] = a.b[i] > b.b[i] ? a.b[i] : b.b[i];
    return a;
}

// Sixteen bytes below 16 as eight: byte i of the result is byte 2i shifted up by four, with
// byte 2i + 1 in its low bits.
ZYP_BYTES_PLAIN uint64_t bytes16_pack_nibbles(bytes16 v) {
    uint64_t out = 0;
    for (int i = 0; i < 8; i++) out |= static_cast<uint64_t>(v.b[2 * i] << 4 | v.b[2 * i + 1]) << (8 * i);
    return out;
}

// The number of the lowest set bit of x, which is not 0.
ZYP_BYTES_PLAIN int count_trailing_zeros(unsigned x) {
    int n = 0;
    while (!(x & 1)) x >>= 1, n++;
    return n;
}

}  // namespace bytes_scalar

#if defined(ZYP_BYTES_SSE2) || defined(ZYP_BYTES_NEON)
namespace bytes_vector {

#if defined(ZYP_BYTES_SSE2)
using bytes16 = __m128i;

ZYP_BYTES_INLINE bytes16 bytes16_load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
ZYP_BYTES_INLINE bytes16 bytes16_load_aligned(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }
ZYP_BYTES_INLINE void bytes16_store(void* p, bytes16 v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
ZYP_BYTES_INLINE bytes16 bytes16_splat(uint8_t c) { return _mm_set1_epi8(static_cast<char>(c)); }
ZYP_BYTES_INLINE bytes16 bytes16_zero() { return _mm_setzero_si128(); }
ZYP_BYTES_INLINE bytes16 bytes16_eq(bytes16 a, bytes16 b) { return _mm_cmpeq_epi8(a, b); }
ZYP_BYTES_INLINE bytes16 bytes16_and(bytes16 a, bytes16 b) { return _mm_and_si128(a, b); }
ZYP_BYTES_INLINE bytes16 bytes16_or(bytes16 a, bytes16 b) { return _mm_or_si128(a, b); }
ZYP_BYTES_INLINE bytes16 bytes16_andnot(bytes16 a, bytes16 b) { return _mm_andnot_si128(a, b); }
ZYP_BYTES_INLINE unsigned bytes16_mask(bytes16 v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
ZYP_BYTES_INLINE uint64_t bytes16_low64(bytes16 v) { return static_cast<uint64_t>(_mm_cvtsi128_si64(v)); }
ZYP_BYTES_INLINE uint64_t bytes16_high64(bytes16 v) {
    return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
}
ZYP_BYTES_INLINE bytes16 bytes16_max(bytes16 a, bytes16 b) { return _mm_max_epu8(a, b); }
// Each 16-bit lane's low byte shifted up, its high byte (below 16) under it, packed to bytes.
ZYP_BYTES_INLINE uint64_t bytes16_pack_nibbles(bytes16 v) {
    const __m128i low = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
    const __m128i lanes = _mm_or_si128(_mm_slli_epi16(low, 4), _mm_srli_epi16(v, 8));
    return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(lanes, lanes)));
}
#else
using bytes16 = uint8x16_t;

// vld1q/vst1q take any alignment; an aligned address only spares the hardware a split.
ZYP_BYTES_INLINE bytes16 bytes16_load(const void* p) { return vld1q_u8(static_cast<const uint8_t*>(p)); }
ZYP_BYTES_INLINE bytes16 bytes16_load_aligned(const void* p) { return vld1q_u8(static_cast<const uint8_t*>(p)); }
ZYP_BYTES_INLINE void bytes16_store(void* p, bytes16 v) { vst1q_u8(static_cast<uint8_t*>(p), v); }
ZYP_BYTES_INLINE bytes16 bytes16_splat(uint8_t c) { return vdupq_n_u8(c); }
ZYP_BYTES_INLINE bytes16 bytes16_zero() { return vdupq_n_u8(0); }
ZYP_BYTES_INLINE bytes16 bytes16_eq(bytes16 a, bytes16 b) { return vceqq_u8(a, b); }
ZYP_BYTES_INLINE bytes16 bytes16_and(bytes16 a, bytes16 b) { return vandq_u8(a, b); }
ZYP_BYTES_INLINE bytes16 bytes16_or(bytes16 a, bytes16 b) { return vorrq_u8(a, b); }
ZYP_BYTES_INLINE bytes16 bytes16_andnot(bytes16 a, bytes16 b) { return vbicq_u8(b, a); }
// NEON has no byte mask move: each top bit is shifted to its place in its half, and each half
// summed across.
alignas(16) inline constexpr int8_t MASK_PLACES[16] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7};
ZYP_BYTES_INLINE unsigned bytes16_mask(bytes16 v) {
    const uint8x16_t bits = vshlq_u8(vshrq_n_u8(v, 7), vld1q_s8(MASK_PLACES));
    return static_cast<unsigned>(vaddv_u8(vget_low_u8(bits))) |
           static_cast<unsigned>(vaddv_u8(vget_high_u8(bits))) << 8;
}
ZYP_BYTES_INLINE uint64_t bytes16_low64(bytes16 v) { return vgetq_lane_u64(vreinterpretq_u64_u8(v), 0); }
ZYP_BYTES_INLINE uint64_t bytes16_high64(bytes16 v) { return vgetq_lane_u64(vreinterpretq_u64_u8(v), 1); }
ZYP_BYTES_INLINE bytes16 bytes16_max(bytes16 a, bytes16 b) { return vmaxq_u8(a, b); }
// The even bytes shifted up, the odd ones into their low bits.
ZYP_BYTES_INLINE uint64_t bytes16_pack_nibbles(bytes16 v) {
    const uint8x16_t packed = vorrq_u8(vshlq_n_u8(vuzp1q_u8(v, v), 4), vuzp2q_u8(v, v));
    return vgetq_lane_u64(vreinterpretq_u64_u8(packed), 0);
}
#endif

ZYP_BYTES_INLINE unsigned bytes16_eq_mask(bytes16 a, bytes16 b) { return bytes16_mask(bytes16_eq(a, b)); }

// One load and one store whatever n, where a branch on n would often guess wrong.
ZYP_BYTES_INLINE void store_first_bytes(uint8_t* p, bytes16 v, int n) {
    const bytes16 keep = bytes16_load(FIRST_BYTES + 16 - n);
    const bytes16 old = bytes16_load(p);
    bytes16_store(p, bytes16_or(bytes16_and(keep, v), bytes16_andnot(keep, old)));
}

ZYP_BYTES_INLINE int count_trailing_zeros(unsigned x) { return __builtin_ctz(x); }

}  // namespace bytes_vector
namespace bytes_chosen = bytes_vector;
#else
namespace bytes_chosen = bytes_scalar;
#endif

using bytes_chosen::bytes16;
using bytes_chosen::bytes16_and;
using bytes_chosen::bytes16_andnot;
using bytes_chosen::bytes16_eq;
using bytes_chosen::bytes16_eq_mask;
using bytes_chosen::bytes16_high64;
using bytes_chosen::bytes16_load;
using bytes_chosen::bytes16_load_aligned;
using bytes_chosen::bytes16_low64;
using bytes_chosen::bytes16_mask;
using bytes_chosen::bytes16_max;
using bytes_chosen::bytes16_or;
using bytes_chosen::bytes16_pack_nibbles;
using bytes_chosen::bytes16_splat;
using bytes_chosen::bytes16_store;
using bytes_chosen::bytes16_zero;
using bytes_chosen::count_trailing_zeros;
using bytes_chosen::store_first_bytes;
