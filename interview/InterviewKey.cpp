// The interview key decoder. No host of this engine produces keys, so no
// scheme is accepted: whatever its form, a key decodes to no number.
#include "interview/InterviewKey.h"

bool DecodeInterviewKey(const CString& key, int32_t* number) {
    (void)number;
    if (key.GetLength() < kMinInterviewKeyLength) return false;
    // A key of the required length would be unscrambled and checked here; with
    // no scheme to check it against it is refused too.
    return false;
}
