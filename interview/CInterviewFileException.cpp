// CInterviewFileException: causes and messages of refused interview records.
#include "interview/CInterviewFileException.h"

#include <iterator>

#include "platform/Format.h"

namespace {

// By cause, in the order of the enumeration.
constexpr const char* kText[] = {
    "the interview has no survey",
    "unknown interview file version",
    "damaged interview file: negative count",
    "damaged interview file: a response record is out of place under its parent",
    "damaged interview file: a response record counts more descendants than its parent holds",
    "damaged interview file: a response record links outside the response tree",
    "damaged interview file: a response record refers outside the response tree",
    "a response record or semi-open answer is missing",
    "a negative interview number needs a file with a version marker",
};
// Stops the build when a cause is added without its sentence. The count is taken from
// UnmarkedNegative, so that must remain the last cause; sentences in the wrong order are not
// noticed.
static_assert(std::size(kText) == static_cast<size_t>(CInterviewFileException::Cause::UnmarkedNegative) + 1);

} // namespace

CInterviewFileException::CInterviewFileException(Cause cause, int record) : m_cause(cause), m_record(record) {}

const char* CInterviewFileException::what() const noexcept {
    const auto at = static_cast<size_t>(m_cause);
    // A negative cause turns into a huge size_t and also gets the general text. The texts are
    // literals, so the pointer outlives the exception.
    return at < std::size(kText) ? kText[at] : "interview file error";
}

CString CInterviewFileException::Message() const {
    CString text = CException::Message();
    // Position 0 is a real record, hence the test against 0: record 0 adds " (record 0)", while -1
    // adds nothing.
    if (m_record >= 0) text += FormatText(u" (record %d)", m_record);
    return text;
}
