// params.cpp: the tokeniser and the parameter convention of the commands.
#include "params.h"

#include <cstdint>
#include <cstring>

#include "convert.h"
#include "resets.h"

namespace {
constexpr char TOKEN_DELIMITERS[] = " ,\t";
}  // namespace
const char* const token_delimiters = TOKEN_DELIMITERS;
char* current_token = nullptr;
char* second_token = nullptr;
char arg_text_1[ARG_TEXT_SIZE];
char arg_text_2[ARG_TEXT_SIZE];

namespace {

char* token_position = nullptr;   // where the next call without a text goes on

// Each byte's class for a delimiter set, rebuilt only when another set is asked for: the NUL
// ends both the skip and the token in the one test of each loop.
enum : uint8_t { PART, DELIMITER, END };
struct ByteClasses {
    uint8_t of[256];
};
constexpr ByteClasses classes_for(const char* delimiters) {
    ByteClasses c{};
    for (const char* d = delimiters; *d; d++) c.of[static_cast<unsigned char>(*d)] = DELIMITER;
    c.of[0] = END;
    return c;
}
// The commands' own delimiters, known when compiling: most tokens are taken with them.
constexpr ByteClasses TOKEN_CLASSES = classes_for(TOKEN_DELIMITERS);

const uint8_t* classes_of(const char* delimiters) {
    if (delimiters == TOKEN_DELIMITERS) return TOKEN_CLASSES.of;
    static const char* table_for = nullptr;
    static uint8_t byte_class[256];
    if (delimiters != table_for) {
        std::memset(byte_class, PART, sizeof byte_class);
        for (const unsigned char* d = reinterpret_cast<const unsigned char*>(delimiters); *d; d++)
            byte_class[*d] = DELIMITER;
        byte_class[0] = END;
        table_for = delimiters;
    }
    return byte_class;
}

void params_reset() {
    token_position = nullptr;
    current_token = second_token = nullptr;
    arg_text_1[0] = arg_text_2[0] = '\0';
}
const bool registered = register_reset(params_reset);

// The tokeniser; lowered turns the token's capitals into small letters on the way.
template <bool lowered>
char* scan_token(char* text, const char* delimiters) {
    const uint8_t* byte_class = classes_of(delimiters);
    unsigned char* p = reinterpret_cast<unsigned char*>(text ? text : token_position);
    if (!p) return nullptr;
    while (byte_class[*p] == DELIMITER) p++;
    if (!*p) {
        token_position = nullptr;
        return nullptr;
    }
    unsigned char* end = p;
    if (lowered) {
        for (; byte_class[*end] == PART; end++)
            if (static_cast<unsigned>(*end - 'A') < 26u) *end = static_cast<unsigned char>(*end - 'A' + 'a');
    } else {
        while (byte_class[*end] == PART) end++;
    }
    if (*end) {
        *end = '\0';
        token_position = reinterpret_cast<char*>(end + 1);
    } else {
        token_position = nullptr;
    }
    return reinterpret_cast<char*>(p);
}

}  // namespace

char* next_token(char* text, const char* delimiters) { return scan_token<false>(text, delimiters); }

char* next_word_lowered(char* text) { return scan_token<true>(text, token_delimiters); }

const char* peek_token() {
    if (!token_position) return nullptr;
    const char* p = token_position + std::strspn(token_position, token_delimiters);
    return *p ? p : nullptr;
}

const char* param_text(const char* token, char* buffer, const char* default_text) {
    const char* text = token ? token : default_text;
    // One pass: copied while it fits, or else used as it stands.
    for (std::size_t i = 0; i < ARG_TEXT_SIZE; i++) {
        buffer[i] = text[i];
        if (!text[i]) return buffer;
    }
    return text;
}

const char* take_param(char** token, char* buffer, const char* default_text) {
    *token = next_token(nullptr, token_delimiters);
    return param_text(*token, buffer, default_text);
}

int16_t take_number(char** token, const char* default_text) {
    // next_token and zyp_atoi in one pass over the token: its sign and digits are converted
    // as the token is found (it never starts with a blank), then its end is looked for.
    const uint8_t* byte_class = classes_of(token_delimiters);
    unsigned char* p = reinterpret_cast<unsigned char*>(token_position);
    if (p)
        while (byte_class[*p] == DELIMITER) p++;
    if (!p || !*p) {
        token_position = nullptr;
        *token = nullptr;
        return zyp_atoi(default_text);
    }
    *token = reinterpret_cast<char*>(p);
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') p++;
    // Worked in 32 bits: what wraps there wraps alike in the 16 bits kept.
    uint32_t value = 0;
    for (uint32_t digit; (digit = static_cast<uint32_t>(*p) - '0') < 10; p++) value = value * 10u + digit;
    while (byte_class[*p] == PART) p++;
    if (*p) {
        *p = '\0';
        token_position = reinterpret_cast<char*>(p + 1);
    } else {
        token_position = nullptr;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(negative ? 0u - value : value));
}

const char* take_word(char** token, char* buffer, const char* default_text, bool upper) {
    *token = next_token(nullptr, token_delimiters);
    if (*token) {
        for (char* p = *token; *p; p++) {
            if (upper && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
            if (!upper && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
        }
    }
    return param_text(*token, buffer, default_text);
}
