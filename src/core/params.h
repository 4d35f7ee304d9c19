// params.h: the one way every command takes its parameters: the shared tokeniser, the token
// pointers and the argument buffers.
#pragma once

#include <cstdint>

#include "zyp_limits.h"

extern const char* const token_delimiters;
extern char* current_token;
extern char* second_token;
extern char arg_text_1[ARG_TEXT_SIZE];
extern char arg_text_2[ARG_TEXT_SIZE];

// The shared tokeniser with a remembered position, as the run time's strtok: a text starts a
// new tokenisation, null continues the last one.
char* next_token(char* text, const char* delimiters);
// next_token(text, token_delimiters) with the token's capitals made small letters in place.
char* next_word_lowered(char* text);

// The next token's start without taking it, or null when the line has no more.
const char* peek_token();

// Takes the next token of the line into *token and returns the text to convert: the token
// copied into buffer, or the default text when the line has no more tokens. A token too long
// for the buffer is used as it stands, so it converts whole.
const char* take_param(char** token, char* buffer, const char* default_text);
// take_param and zyp_atoi at once: the next token's integer (*token set to it, null when the
// line has no more), or the default text's; nothing is copied.
int16_t take_number(char** token, const char* default_text);
// The copying step alone, for a token already taken (or the default text when it is null).
const char* param_text(const char* token, char* buffer, const char* default_text);

// Takes the next token as a word: converted in place to upper (or lower) case, letters only,
// then copied into buffer like take_param; the default text when the line has no more tokens.
const char* take_word(char** token, char* buffer, const char* default_text, bool upper);
