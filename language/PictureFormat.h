// PictureFormat: numbers and dates written by a picture ('#,##0.00',
// 'dd/MM/yyyy HH:mm'), and date pictures translated for the date parser.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

class CTazmoLanguage;

// A number by a picture of '#', '0', ',' and '.' with literal text around it.
// An empty separator is taken from the language's locale (GetLocaleId; the
// user's default locale when language is null). The integer part is
// truncated when the picture has no decimals. NaN and infinities give "".
CString FormatNumberPicture(const CString& picture, CTazmoLanguage* language, double value,
                            const CString& decimalSeparator, const CString& thousandsSeparator);
// The same with the locale named directly; an unknown locale falls back to
// the user's default one.
CString FormatNumberPictureInLocale(const CString& picture, LCID lcid, double value,
                                    const CString& decimalSeparator, const CString& thousandsSeparator);

// A date picture (yyyy, MMM, dd, HH, mm, AMPM, ...) as a format of '%'
// directives for ParseDateText; one-letter tokens carry the '#' flag, which
// the parser refuses. A '%' of the picture becomes "%%", a literal percent.
CString DatePictureToStrftime(const CString& picture);

// An automation date written by a date picture with English names and
// AM/PM. A date outside 100-9999, or a result longer than 255 characters,
// gives "".
CString FormatDatePicture(const CString& picture, double date);
