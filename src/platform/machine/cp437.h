// cp437.h: code page 437, the PC's character set, beside UTF-8: the code point of each byte,
// the byte of a code point, and the one UTF-8 decoder, whose rule typed, pasted and read text
// share: a bad sequence (the longest valid start of one, else a single byte) is one character,
// U+FFFD, which becomes '?' in code page 437, as does a character the code page lacks.
#pragma once

#include <cstddef>
#include <cstdint>

// The code point each CP437 byte stands for; the control range uses the graphic symbols.
extern const uint16_t CP437[256];

// The CP437 byte of a printable code point (never a control), or -1.
int cp437_of(uint32_t code_point);

constexpr uint32_t UTF8_BAD = 0xFFFD;
// The character at p (p < end): returns the bytes it takes, at least 1, with its code point
// in *cp, UTF8_BAD for a bad sequence. With cut, *cut says the bytes are the valid start of a
// sequence that end cuts off (more may follow).
std::size_t utf8_decode(const unsigned char* p, const unsigned char* end, uint32_t* cp, bool* cut = nullptr);
// Writes the code point's UTF-8 (1 to 4 bytes) at out; returns its length.
std::size_t utf8_encode(uint32_t code_point, char* out);
// The CP437 byte of the character at p, '?' for a bad sequence or a character without one;
// *length its bytes.
int cp437_from_utf8(const unsigned char* p, const unsigned char* end, std::size_t* length);
