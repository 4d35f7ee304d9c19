// byte_pieces.h: a 16-byte piece of memory written in part, for text rows and short spans.
#pragma once

#include <emmintrin.h>

#include <cstdint>

// 0xFF in the first n bytes of the 16 at FIRST_BYTES + 16 - n.
alignas(16) inline constexpr uint8_t FIRST_BYTES[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Stores the first n (0 to 16) bytes of v at p, the other bytes of the 16 at p kept as they
// are: one load and one store whatever n, where a branch on n would often guess wrong. All 16
// bytes at p must be addressable.
inline void store_first_bytes(uint8_t* p, __m128i v, int n) {
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FIRST_BYTES + 16 - n));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, old)));
}
