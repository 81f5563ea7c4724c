// Word boundaries of the text control: the one rule both implementations answer
// EM_FINDWORDBREAK by (the platform's control under Wine answers 0, so the Win32 side asks this
// rule too, over bytes it reads).
//
// The rule, on the byte text of length n:
//   - A space is one of the bytes 32, 9, 13 and 10; every other byte belongs to a word.
//   - The position p is first clamped to [0, n].
//   - WB_MOVEWORDRIGHT from p: skip the word bytes from p on, then the spaces after them. The
//     answer is where the next word starts, or n when none follows.
//   - WB_MOVEWORDLEFT from p: skip the spaces just before p, then the word bytes before them.
//     The answer is the start of the word p is inside of or after, or 0 when none is before.
//   - Any other code answers the clamped p.
// So in "ab  cd", right from 0 or 1 is 4, right from 4 is 6; left from 4, 3 or 2 is 0, left
// from 5 is 4.
#pragma once

#include <cstdint>
#include <functional>

bool IsWordBreakSpace(uint8_t byte);

// byteAt(i) gives the byte at i, for 0 <= i < length; it is asked only for such i.
int32_t FindWordBoundary(int code, int32_t position, int32_t length, const std::function<uint8_t(int32_t)>& byteAt);
