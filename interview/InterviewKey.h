// The interview key: a text of base-26 letters that encodes an interview's
// number in a scrambled, checked form. This system reads no such keys: the
// decoder refuses every key. A key is never logged or put into a message.
#pragma once

#include <cstdint>

#include "platform/CString.h"

// A key shorter than this is refused at once.
inline constexpr int kMinInterviewKeyLength = 16;

// True with the interview number when the key is one of the key generator's;
// false otherwise, with the number untouched. Refuses every key, and leaves
// the C runtime generator as it was.
bool DecodeInterviewKey(const CString& key, int32_t* number);
