// COleDateTime: the date value over the automation date conversions.
#include "platform/COleDateTime.h"

#include "platform/Clock.h"
#include "platform/OleDate.h"

namespace {
// Converts an automation date to and from calendar fields and text, with m_status kept beside the
// value in m_dt. SetDateTime and ParseDateTime write both members on success and on failure, so no
// earlier date survives a failed call. The part getters all go through Part, which splits m_dt
// anew on each call. Comparisons look at the value alone, through OleDateToLinear.
enum PartKind { kYear, kMonth, kDay, kHour, kMinute, kSecond, kDayOfWeek, kDayOfYear };
} // namespace

COleDateTime COleDateTime::GetCurrentTime() { return FromTime64(Time64()); }

COleDateTime COleDateTime::FromTime64(int64_t seconds) {
    COleDateTime d;
    LocalTimeFields t;
    // A new object is valid with value 0, so a failed conversion has to mark it invalid; on
    // success SetDateTime sets the status itself.
    if (LocalTime64(seconds, &t)) d.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    else d.SetStatus(invalid);
    return d;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    const int parts[] = {year, month, day, hour, minute, second};
    bool inRange = true;
    // The fields are stored as 16-bit words: without this test a month of 65537 would be cut to 1
    // and pass as January.
    for (int p : parts) inRange = inRange && p >= 0 && p <= 0xFFFF;
    SYSTEMTIME st;
    if (inRange) {
        st.wYear = static_cast<WORD>(year);
        st.wMonth = static_cast<WORD>(month);
        st.wDay = static_cast<WORD>(day);
        st.wHour = static_cast<WORD>(hour);
        st.wMinute = static_cast<WORD>(minute);
        st.wSecond = static_cast<WORD>(second);
    }
    if (inRange && SystemTimeToVariantTime(st, &m_dt)) {
        m_status = valid;
        return 0;
    }
    m_dt = 0.0;
    m_status = invalid;
    return 1;
}

int COleDateTime::Part(int which) const {
    UDATE u;
    if (m_status != valid || !VarUdateFromDate(m_dt, 0, &u)) return -1;
    switch (which) {
    case kYear: return u.st.wYear;
    case kMonth: return u.st.wMonth;
    case kDay: return u.st.wDay;
    case kHour: return u.st.wHour;
    case kMinute: return u.st.wMinute;
    case kSecond: return u.st.wSecond;
    // The field counts from 0 for Sunday, the framework from 1, so Saturday goes from 6 to 7.
    case kDayOfWeek: return u.st.wDayOfWeek + 1;
    default: return u.wDayOfYear;
    }
}

int COleDateTime::GetYear() const { return Part(kYear); }
int COleDateTime::GetMonth() const { return Part(kMonth); }
int COleDateTime::GetDay() const { return Part(kDay); }
int COleDateTime::GetHour() const { return Part(kHour); }
int COleDateTime::GetMinute() const { return Part(kMinute); }
int COleDateTime::GetSecond() const { return Part(kSecond); }
int COleDateTime::GetDayOfWeek() const { return Part(kDayOfWeek); }
int COleDateTime::GetDayOfYear() const { return Part(kDayOfYear); }

bool COleDateTime::ParseDateTime(const CString& text, DWORD flags, LCID lcid) {
    double date = 0.0;
    DateParseResult r = ParseOleDate(text, lcid, flags, &date);
    if (r == DateParseResult::Ok) {
        m_dt = date;
        m_status = valid;
        return true;
    }
    m_dt = r == DateParseResult::Mismatch ? 0.0 : -1.0;
    m_status = invalid;
    return false;
}

CString COleDateTime::Format(DWORD flags, LCID lcid) const {
    CString text;
    // Empty drops anything a failed conversion may have left in text.
    if (m_status != valid || !VarBstrFromDate(m_dt, lcid, flags, &text)) text.Empty();
    return text;
}

bool operator==(const COleDateTime& a, const COleDateTime& b) {
    // Below zero, raw automation dates are not in time order, because the fraction counts forward
    // within the day: -1.75 is 18:00 and -1.25 is 06:00 of the same day. Hence the comparison on
    // linear values.
    return OleDateToLinear(a.m_dt) == OleDateToLinear(b.m_dt);
}

bool operator<(const COleDateTime& a, const COleDateTime& b) {
    // The header builds >, <= and >= on this operator and != on ==, so both must use the same
    // mapping.
    return OleDateToLinear(a.m_dt) < OleDateToLinear(b.m_dt);
}
