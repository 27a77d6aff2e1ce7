// Locale table: the conventions of the locales the system supports, as
// Windows 7 gives them by default. Letters are UTF-8 literals; the invisible
// no-break space is written as an escape.
#include "platform/Locale.h"

#include <atomic>

namespace {

// A one-character string rather than a char16_t, because LocaleData holds its separators as text
// pointers. The rows use it for the thousands separator.
#define NBSP u"\u00a0"

// Day and month name sets shared by several locales.
#define EN_DAYS u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"
// Same order as the full names, so one index finds a day in both sets: index 2 gives "Wednesday"
// and "Wed". A bare list like this fills a fixed array of seven. One name too few still compiles
// and leaves a null pointer at the end, which MatchAnyName would dereference.
#define EN_ABDAYS u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"
// Twelve names with January first. Readers index by month number minus one, so month 9 takes index
// 8, "September".
#define EN_MONTHS                                                                                  \
    u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",              \
        u"September", u"October", u"November", u"December"
#define EN_ABMONTHS                                                                                \
    u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"

#define FR_DAYS u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi", u"dimanche"
// The dots are part of the text that pictures print. When dates are read, MatchName lets a final
// dot be missing, so "mar" in a French text matches "mar." and is taken as Tuesday. The English
// "Mar" is tried later and is no longer, so it does not replace it.
#define FR_ABDAYS u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam.", u"dim."
#define FR_MONTHS                                                                                  \
    u"janvier", u"février", u"mars", u"avril", u"mai", u"juin", u"juillet", u"août",              \
        u"septembre", u"octobre", u"novembre", u"décembre"
// Names that are already short stay whole and have no dot, so "mai" stands in both month sets.
// That does no harm to MatchAnyName, since both entries give month 5.
#define FR_ABMONTHS                                                                                \
    u"janv.", u"févr.", u"mars", u"avr.", u"mai", u"juin", u"juil.", u"août", u"sept.", u"oct.",  \
        u"nov.", u"déc."

// Used by both Spanish rows, which differ just in LCID, language name and abbreviation.
#define ES_DAYS u"lunes", u"martes", u"miércoles", u"jueves", u"viernes", u"sábado", u"domingo"
#define ES_ABDAYS u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom"
#define ES_MONTHS                                                                                  \
    u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto",              \
        u"septiembre", u"octubre", u"noviembre", u"diciembre"
// "mar" is here for March and in ES_ABDAYS for Tuesday. MatchAnyName tries months before days and
// replaces a match only with a longer one, so "mar" in a date text is read as March.
#define ES_ABMONTHS                                                                                \
    u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"

// The hyphen belongs to the name. MatchName compares the whole name from its first letter, so
// "segunda-feira" becomes one day token and its hyphen is not taken for a date separator.
// "segunda" alone matches neither this name nor "seg".
#define PT_DAYS                                                                                    \
    u"segunda-feira", u"terça-feira", u"quarta-feira", u"quinta-feira", u"sexta-feira",           \
        u"sábado", u"domingo"
// Shared by the Portugal and Brazil rows. Their month names are written out in the rows because
// Portugal's begin with a capital, which shows in printed dates although matching ignores case.
#define PT_ABDAYS u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom"

// Used by the Danish and Norwegian rows. The months cannot be shared in the same way: Danish has
// "marts" and "december", Norwegian "mars" and "desember".
#define NO_DAYS u"mandag", u"tirsdag", u"onsdag", u"torsdag", u"fredag", u"lørdag", u"søndag"
#define NO_ABDAYS u"ma", u"ti", u"on", u"to", u"fr", u"lø", u"sø"

// Values are positional and must follow the field order of LocaleData; two swapped texts would
// still compile. The table has static storage, so pointers to its rows and texts stay valid for
// the whole run, and MatchAnyName keeps one in a static. The 0x409 row must stay: it is the
// starting user locale, and ResolveLocale dereferences its lookup without a null check. Row order
// has no effect as long as each LCID appears once.
constexpr LocaleData kLocales[] = {
    {0x409, u"English (United States)", u"ENU", u".", u",", u"/", u"M/d/yyyy", u"h:mm:ss tt", u"AM",
     u"PM", {EN_DAYS}, {EN_ABDAYS}, {EN_MONTHS}, {EN_ABMONTHS}},
    {0x809, u"English (United Kingdom)", u"ENG", u".", u",", u"/", u"dd/MM/yyyy", u"HH:mm:ss", u"AM",
     u"PM", {EN_DAYS}, {EN_ABDAYS}, {EN_MONTHS}, {EN_ABMONTHS}},
    {0x40C, u"French (France)", u"FRA", u",", NBSP, u"/", u"dd/MM/yyyy", u"HH:mm:ss", u"", u"",
     {FR_DAYS}, {FR_ABDAYS}, {FR_MONTHS}, {FR_ABMONTHS}},
    {0xC0C, u"French (Canada)", u"FRC", u",", NBSP, u"-", u"yyyy-MM-dd", u"HH:mm:ss", u"", u"",
     {FR_DAYS}, {FR_ABDAYS}, {FR_MONTHS}, {FR_ABMONTHS}},
    {0x407, u"German (Germany)", u"DEU", u",", u".", u".", u"dd.MM.yyyy", u"HH:mm:ss", u"", u"",
     {u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag", u"Sonntag"},
     {u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"},
     {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September",
      u"Oktober", u"November", u"Dezember"},
     {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"}},
    {0x410, u"Italian (Italy)", u"ITA", u",", u".", u"/", u"dd/MM/yyyy", u"HH:mm:ss", u"", u"",
     {u"lunedì", u"martedì", u"mercoledì", u"giovedì", u"venerdì", u"sabato", u"domenica"},
     {u"lun", u"mar", u"mer", u"gio", u"ven", u"sab", u"dom"},
     {u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio", u"giugno", u"luglio", u"agosto",
      u"settembre", u"ottobre", u"novembre", u"dicembre"},
     {u"gen", u"feb", u"mar", u"apr", u"mag", u"giu", u"lug", u"ago", u"set", u"ott", u"nov", u"dic"}},
    {0xC0A, u"Spanish (Spain, International Sort)", u"ESN", u",", u".", u"/", u"dd/MM/yyyy",
     u"H:mm:ss", u"", u"", {ES_DAYS}, {ES_ABDAYS}, {ES_MONTHS}, {ES_ABMONTHS}},
    {0x40A, u"Spanish (Spain, Traditional Sort)", u"ESP", u",", u".", u"/", u"dd/MM/yyyy", u"H:mm:ss",
     u"", u"", {ES_DAYS}, {ES_ABDAYS}, {ES_MONTHS}, {ES_ABMONTHS}},
    {0x413, u"Dutch (Netherlands)", u"NLD", u",", u".", u"-", u"d-M-yyyy", u"H:mm:ss", u"", u"",
     {u"maandag", u"dinsdag", u"woensdag", u"donderdag", u"vrijdag", u"zaterdag", u"zondag"},
     {u"ma", u"di", u"wo", u"do", u"vr", u"za", u"zo"},
     {u"januari", u"februari", u"maart", u"april", u"mei", u"juni", u"juli", u"augustus",
      u"september", u"oktober", u"november", u"december"},
     {u"jan", u"feb", u"mrt", u"apr", u"mei", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov", u"dec"}},
    {0x816, u"Portuguese (Portugal)", u"PTG", u",", NBSP, u"-", u"dd-MM-yyyy", u"HH:mm:ss", u"", u"",
     {PT_DAYS}, {PT_ABDAYS},
     {u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho", u"Julho", u"Agosto",
      u"Setembro", u"Outubro", u"Novembro", u"Dezembro"},
     {u"Jan", u"Fev", u"Mar", u"Abr", u"Mai", u"Jun", u"Jul", u"Ago", u"Set", u"Out", u"Nov", u"Dez"}},
    {0x416, u"Portuguese (Brazil)", u"PTB", u",", u".", u"/", u"dd/MM/yyyy", u"HH:mm:ss", u"", u"",
     {PT_DAYS}, {PT_ABDAYS},
     {u"janeiro", u"fevereiro", u"março", u"abril", u"maio", u"junho", u"julho", u"agosto",
      u"setembro", u"outubro", u"novembro", u"dezembro"},
     {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun", u"jul", u"ago", u"set", u"out", u"nov", u"dez"}},
    {0x41D, u"Swedish (Sweden)", u"SVE", u",", NBSP, u"-", u"yyyy-MM-dd", u"HH:mm:ss", u"", u"",
     {u"måndag", u"tisdag", u"onsdag", u"torsdag", u"fredag", u"lördag", u"söndag"},
     {u"må", u"ti", u"on", u"to", u"fr", u"lö", u"sö"},
     {u"januari", u"februari", u"mars", u"april", u"maj", u"juni", u"juli", u"augusti",
      u"september", u"oktober", u"november", u"december"},
     {u"jan", u"feb", u"mar", u"apr", u"maj", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov", u"dec"}},
    {0x406, u"Danish (Denmark)", u"DAN", u",", u".", u"-", u"dd-MM-yyyy", u"HH:mm:ss", u"", u"",
     {NO_DAYS}, {NO_ABDAYS},
     {u"januar", u"februar", u"marts", u"april", u"maj", u"juni", u"juli", u"august", u"september",
      u"oktober", u"november", u"december"},
     {u"jan", u"feb", u"mar", u"apr", u"maj", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov", u"dec"}},
    {0x414, u"Norwegian, Bokmål (Norway)", u"NOR", u",", NBSP, u".", u"dd.MM.yyyy", u"HH:mm:ss", u"",
     u"", {NO_DAYS}, {NO_ABDAYS},
     {u"januar", u"februar", u"mars", u"april", u"mai", u"juni", u"juli", u"august", u"september",
      u"oktober", u"november", u"desember"},
     {u"jan", u"feb", u"mar", u"apr", u"mai", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov", u"des"}},
    {0x40B, u"Finnish (Finland)", u"FIN", u",", NBSP, u".", u"d.M.yyyy", u"H:mm:ss", u"", u"",
     {u"maanantai", u"tiistai", u"keskiviikko", u"torstai", u"perjantai", u"lauantai",
      u"sunnuntai"},
     {u"ma", u"ti", u"ke", u"to", u"pe", u"la", u"su"},
     {u"tammikuu", u"helmikuu", u"maaliskuu", u"huhtikuu", u"toukokuu", u"kesäkuu", u"heinäkuu",
      u"elokuu", u"syyskuu", u"lokakuu", u"marraskuu", u"joulukuu"},
     {u"tammi", u"helmi", u"maalis", u"huhti", u"touko", u"kesä", u"heinä", u"elo", u"syys", u"loka",
      u"marras", u"joulu"}},
    {0x415, u"Polish (Poland)", u"PLK", u",", NBSP, u"-", u"yyyy-MM-dd", u"HH:mm:ss", u"", u"",
     {u"poniedziałek", u"wtorek", u"środa", u"czwartek", u"piątek", u"sobota", u"niedziela"},
     {u"Pn", u"Wt", u"Śr", u"Cz", u"Pt", u"So", u"N"},
     {u"styczeń", u"luty", u"marzec", u"kwiecień", u"maj", u"czerwiec", u"lipiec", u"sierpień",
      u"wrzesień", u"październik", u"listopad", u"grudzień"},
     {u"sty", u"lut", u"mar", u"kwi", u"maj", u"cze", u"lip", u"sie", u"wrz", u"paź", u"lis", u"gru"}},
    {0x419, u"Russian (Russia)", u"RUS", u",", NBSP, u".", u"dd.MM.yyyy", u"H:mm:ss", u"", u"",
     {u"понедельник", u"вторник", u"среда", u"четверг", u"пятница", u"суббота", u"воскресенье"},
     {u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб", u"Вс"},
     {u"Январь", u"Февраль", u"Март", u"Апрель", u"Май", u"Июнь", u"Июль", u"Август", u"Сентябрь",
      u"Октябрь", u"Ноябрь", u"Декабрь"},
     {u"янв", u"фев", u"мар", u"апр", u"май", u"июн", u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"}},
    {0x411, u"Japanese (Japan)", u"JPN", u".", u",", u"/", u"yyyy/MM/dd", u"H:mm:ss", u"午前", u"午後",
     {u"月曜日", u"火曜日", u"水曜日", u"木曜日", u"金曜日", u"土曜日", u"日曜日"},
     {u"月", u"火", u"水", u"木", u"金", u"土", u"日"},
     {u"1月", u"2月", u"3月", u"4月", u"5月", u"6月", u"7月", u"8月", u"9月", u"10月", u"11月",
      u"12月"},
     {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"}},
    {0x804, u"Chinese (Simplified, PRC)", u"CHS", u".", u",", u"/", u"yyyy/M/d", u"H:mm:ss", u"上午",
     u"下午", {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期日"},
     {u"周一", u"周二", u"周三", u"周四", u"周五", u"周六", u"周日"},
     {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月", u"七月", u"八月", u"九月", u"十月",
      u"十一月", u"十二月"},
     {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月", u"七月", u"八月", u"九月", u"十月",
      u"十一月", u"十二月"}},
};

// Atomic so that one thread may change the locale while others format or read dates. Relaxed order
// is enough because the value stands alone and publishes no other data.
std::atomic<LCID> g_userLcid{0x409};

} // namespace

// The LCID is stored without a look at the table. If it has no row,
// FindLocale(LOCALE_USER_DEFAULT) returns null and ResolveLocale falls back to 0x409.
void SetUserDefaultLCID(LCID lcid) { g_userLcid.store(lcid, std::memory_order_relaxed); }

// Gives the stored number as it is, so a caller that needs a row must still go through FindLocale
// and handle null.
LCID GetUserDefaultLCID() { return g_userLcid.load(std::memory_order_relaxed); }

// ParseOleDate uses the result to place the numbers of a date: "05/04/2020" is 5 April under
// "dd/MM/yyyy" but May 4 under "M/d/yyyy". The scan knows nothing of quotes, so it relies on
// patterns without quoted text, as those in the table are.
DateOrder GetDateOrder(const LocaleData& loc) {
    for (const char16_t* p = loc.shortDate; *p; ++p) {
        // The first field letter settles the order and the rest is not looked at; a year in front
        // is taken to mean month, then day, as in "yyyy-MM-dd".
        if (*p == u'y') return DateOrder::YMD;
        // Case matters: capital M is the month, while a small m stands for minutes in these
        // pictures.
        if (*p == u'M') return DateOrder::MDY;
        if (*p == u'd') return DateOrder::DMY;
    }
    // Reached only by a pattern with none of the three letters; no row of the table has one.
    return DateOrder::MDY;
}

// The match is exact, with no fallback to another locale of the same language: 0x80C finds nothing
// although 0x40C is present. Zero is not treated as the user locale here; ResolveLocale translates
// it before calling.
const LocaleData* FindLocale(LCID lcid) {
    // Looked up on each call, so a change of user locale takes effect at once. The replacement is
    // made a single time: if the stored value is itself 0x400, the search finds no row and ends in
    // null.
    if (lcid == LOCALE_USER_DEFAULT) lcid = GetUserDefaultLCID();
    // The reference is essential, because the address returned must be that of the table row and
    // not of a loop copy.
    for (const LocaleData& row : kLocales)
        if (row.lcid == lcid) return &row;
    return nullptr;
}

// Picks a pointer to the wanted text first and copies it in one place at the end, which is what
// keeps out unchanged on failure. An lcid of 0x400 works through FindLocale, but 0 fails.
bool GetLocaleInfoW(LCID lcid, int type, CString* out) {
    const LocaleData* loc = FindLocale(lcid);
    if (!loc) return false;
    // Must come before the switch. With the flag set, 0x1F arrives as 0x8000001F, a negative int
    // that matches no case and no range below; clearing the top bit brings back 0x1F.
    type &= ~LOCALE_NOUSEROVERRIDE;
    // Null means that no kind has matched yet.
    const char16_t* text = nullptr;
    switch (type) {
    case LOCALE_SLANGUAGE: text = loc->language; break;
    case LOCALE_SABBREVLANGNAME: text = loc->abbrevLanguage; break;
    case LOCALE_SDECIMAL: text = loc->decimal; break;
    case LOCALE_STHOUSAND: text = loc->thousand; break;
    case LOCALE_SDATE: text = loc->dateSeparator; break;
    // The same for all locales, so LocaleData has no field for it; the time formats in the table
    // write the colon themselves. A row with another time separator would need a new field here.
    case LOCALE_STIME: text = u":"; break;
    case LOCALE_SSHORTDATE: text = loc->shortDate; break;
    case LOCALE_STIMEFORMAT: text = loc->timeFormat; break;
    case LOCALE_S1159: text = loc->am; break;
    case LOCALE_S2359: text = loc->pm; break;
    default:
        // Day and month kinds are numbered in unbroken runs, so the distance from the first is the
        // array index: 0x2C - 0x2A = 2, Wednesday, and 0x43 - 0x38 = 11, December. Both ends are
        // tested before subtracting, which keeps the index inside the array. A kind outside the
        // four runs, such as 0x50, leaves text null.
        if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7)
            text = loc->dayNames[type - LOCALE_SDAYNAME1];
        else if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7)
            text = loc->abbrevDayNames[type - LOCALE_SABBREVDAYNAME1];
        else if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12)
            text = loc->monthNames[type - LOCALE_SMONTHNAME1];
        else if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12)
            text = loc->abbrevMonthNames[type - LOCALE_SABBREVMONTHNAME1];
        break;
    }
    // Tests the pointer and not the length: a setting whose text is empty is still known and
    // counts as success.
    if (!text) return false;
    *out = text;
    return true;
}
