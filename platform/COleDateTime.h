// COleDateTime: an automation date with a validity status, its calendar parts,
// its text in a locale and its ordering on the time line.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Locale.h"
#include "platform/OleDate.h" // the VAR_ flags
#include "platform/Types.h"

class COleDateTime {
public:
    // The values are those the framework's archive form stores.
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(double date) : m_dt(date) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second) {
        SetDateTime(year, month, day, hour, minute, second);
    }

    // The clock's current local time; a time in seconds since 1970 as local time.
    static COleDateTime GetCurrentTime();
    static COleDateTime FromTime64(int64_t seconds);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Builds the date from fields by the automation rules; 0 on success, else 1
    // with the status invalid and the value 0.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

    // Calendar parts; -1 when the status is not valid or the date is out of range.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 for Sunday to 7 for Saturday
    int GetDayOfYear() const; // 1 to 366

    // Reads a date text; on failure the status is invalid and the value 0, or -1
    // when the text names a date outside the range.
    bool ParseDateTime(const CString& text, DWORD flags = 0, LCID lcid = LOCALE_USER_DEFAULT);
    // The text of the date (VarBstrFromDate); empty when it is not valid.
    CString Format(DWORD flags = 0, LCID lcid = LOCALE_USER_DEFAULT) const;

    // Positions on the time line, whatever the status.
    friend bool operator==(const COleDateTime& a, const COleDateTime& b);
    friend bool operator!=(const COleDateTime& a, const COleDateTime& b) { return !(a == b); }
    friend bool operator<(const COleDateTime& a, const COleDateTime& b);
    friend bool operator>(const COleDateTime& a, const COleDateTime& b) { return b < a; }
    friend bool operator<=(const COleDateTime& a, const COleDateTime& b) { return !(b < a); }
    friend bool operator>=(const COleDateTime& a, const COleDateTime& b) { return !(a < b); }

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    int Part(int which) const;
};
