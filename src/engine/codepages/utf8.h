// UTF-8 as the standard defines it: no overlong forms, no surrogates, nothing beyond U+10FFFF.
#pragma once

#include <string>
#include <string_view>

// One code point from text at *at, which moves past it; a malformed or cut sequence gives
// U+FFFD and moves one byte.
char32_t NextUtf8CodePoint(std::string_view text, size_t* at);

void AppendUtf8(std::string& out, char32_t code);

// "U+0416", "U+1F600": a code point as the standard names it, for messages.
std::string CodePointName(char32_t code);
