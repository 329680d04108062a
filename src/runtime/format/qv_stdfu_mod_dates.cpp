// The date members of qv_stdfu_mod: reading typed dates and times against a pattern.
#include "runtime/format/qv_stdfu_mod.h"

#include "runtime/format/date_parts.h"
#include "runtime/format/number_text.h"
#include "runtime/format/qvdtfun_mod.h"
#include "runtime/format/text_match.h"

#include <array>

namespace qv_stdfu_mod {

namespace {

bool isDateSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c == QLatin1Char(':');
}

bool isSeparatorOrBlank(QChar c)
{
    return isDateSeparator(c) || c == QLatin1Char(' ');
}

int wholeNumber(double v)
{
    // NaN and anything outside (-1e9, 1e9) become 1000000000, which fails the day, month, hour,
    // minute and second checks.
    if (!(v > -1e9) || !(v < 1e9))
        return 1000000000;
    return int(v);
}

} // namespace

void NormalizeDateText(QString &text, QString &pattern)
{
    // Trace for "1/2/2024" with "DD/MM/YYYY": the pattern becomes "DDMMYYYY". Each
    // separator-delimited piece of one character or none gets a leading "0", so the text becomes
    // "01022024" and lines up with the pattern. Blanks are removed but do not break pieces.
    pattern.removeIf(isSeparatorOrBlank);
    text.remove(QLatin1Char(' '));
    QString out;
    out.reserve(text.size() + 6);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isDateSeparator(text[i])) {
            if (i - start <= 1)
                out += QLatin1Char('0');
            out += QStringView(text).mid(start, i - start);
            start = i + 1;
        }
    }
    text = out;
}

QString TrimDateSeparators(const QString &text)
{
    QString t = text.trimmed();
    // Blanks between leading separators are trimmed on each pass, so " / - 5" gives "5".
    while (!t.isEmpty() && isSeparatorOrBlank(t.front()))
        t = t.mid(1).trimmed();
    return t;
}

double ReadPatternField(const QString &text, const QString &pattern, const QString &key, int &found)
{
    // The field is key-length text taken at the key's place in the pattern, so it relies on the
    // two being aligned; past the end of the text it reads 0.
    const qsizetype at = pattern.indexOf(key);
    if (at < 0) {
        found = 0;
        return 0.0;
    }
    found = -1;
    return number_text::leadingNumber(QStringView(text).mid(std::min(at, text.size()), key.size()));
}

Date TextToDate(const QString &text, const QString &pattern, Date reference, int &errorFlag)
{
    if (TrimDateSeparators(text).isEmpty()) {
        errorFlag = 0;
        return EmptyDate;
    }
    QString t = text.toUpper().trimmed();
    QString p = pattern.toUpper().trimmed();
    NormalizeDateText(t, p);

    const bool twoDigitPattern
        = p.contains(QLatin1String("YY")) && !p.contains(QLatin1String("YYYY"));
    // Two more characters than a two-digit-year pattern mean a four-digit year was typed:
    // "01022024" against "DDMMYY" is an error. TextToDateAuto widens such patterns first.
    if (twoDigitPattern && t.size() == p.size() + 2) {
        errorFlag = -1;
        return EmptyDate;
    }

    int hasDay = 0, hasMonth = 0, hasYear = 0;
    const int day = wholeNumber(ReadPatternField(t, p, QStringLiteral("DD"), hasDay));
    const int month = wholeNumber(ReadPatternField(t, p, QStringLiteral("MM"), hasMonth));
    // YYYY is tried first because "YY" also occurs inside "YYYY" and would read only its first two
    // digits.
    int year = wholeNumber(ReadPatternField(t, p, QStringLiteral("YYYY"), hasYear));
    if (!hasYear)
        year = wholeNumber(ReadPatternField(t, p, QStringLiteral("YY"), hasYear));

    double dayNumber = Date::EmptyDayNumber;
    // Without all of day, month and year the day number stays empty, and errorFlag is set only by
    // the time part, or left as passed when the pattern has no HH.
    if (hasDay && hasMonth && hasYear) {
        bool twoDigitYear = false;
        if (year < 100) {
            year = date_parts::fullYear(year);
            twoDigitYear = true;
        }
        // Day 0, month 0 and dates such as 31 April fail QDate::isValid.
        if (day >= 32 || month > 12 || !QDate::isValid(year, month, day)) {
            errorFlag = -1;
            return EmptyDate;
        }
        // A two-digit year typed over an older date keeps that date's century.
        if (twoDigitYear && !reference.isEmpty()) {
            const date_parts::Parts r = date_parts::split(reference);
            // Day, month and the last two year digits must all match the reference: with 5 March
            // 1998, a typed 05/03/98 whose expanded year ends in 98 takes 1998.
            if (r.day == day && r.month == month && r.year % 100 == year % 100)
                year = r.year;
        }
        const std::optional<Date> d = Date::fromYmd(year, month, day);
        if (!d) {
            errorFlag = -1;
            return EmptyDate;
        }
        dayNumber = d->dayNumber();
        errorFlag = 0;
    }

    double time = 0.0;
    // HH is required for a time, while a missing NN or SS reads as 0.
    if (p.contains(QLatin1String("HH"))) {
        int found = 0;
        int hour = wholeNumber(ReadPatternField(t, p, QStringLiteral("HH"), found));
        const int minute = wholeNumber(ReadPatternField(t, p, QStringLiteral("NN"), found));
        const int second = wholeNumber(ReadPatternField(t, p, QStringLiteral("SS"), found));
        if (hour < 24 && minute < 60 && second < 60) {
            // After normalizing, "02:30 PM" is "0230PM": HH is 2, NN is 30, and the "P" makes the
            // hour 14. An "A" with hour 12 gives midnight. The time is a fraction of a day: 14:30
            // is 52200 / 86400.
            if (t.contains(QLatin1Char('P')) && hour < 12)
                hour += 12;
            if (t.contains(QLatin1Char('A')) && hour == 12)
                hour = 0;
            time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
            errorFlag = 0;
        } else {
            errorFlag = -1;
        }
    }

    if (errorFlag != 0)
        return EmptyDate;
    return date_parts::withTime(dayNumber, time);
}

QString TimePattern(const QString &text)
{
    const QString t = text.trimmed();
    // The forms are tried from three parts down; a lone hour may carry an A or P marker, with or
    // without a blank.
    if (text_match::matches(t, u"#*:#*:#*"))
        return QStringLiteral("hh:nn:ss");
    if (text_match::matches(t, u"#*:#*"))
        return QStringLiteral("hh:nn");
    if (text_match::matches(t, u"##") || text_match::matches(t, u"## [AaPp]*")
        || text_match::matches(t, u"##[AaPp]*"))
        return QStringLiteral("hh");
    return QString();
}

Date TextToDateAuto(const QString &text, QString &pattern, int &errorFlag)
{
    QString t = text;
    bool fit = true;
    // A text longer than 10 characters is taken as a date with more after it. When what follows
    // the first blank is not a time, the pattern is cut at that blank's position.
    if (t.size() > 10) {
        t = t.trimmed();
        const qsizetype blank = t.indexOf(QLatin1Char(' '));
        const QString after = blank >= 0 ? t.mid(blank + 1) : t;
        if (TimePattern(after).isEmpty())
            pattern = pattern.left(blank + 1);
    } else {
        // A short text that is a time alone takes its time pattern and skips the date fitting.
        const QString timePattern = TimePattern(t);
        if (!timePattern.isEmpty()) {
            pattern = timePattern;
            fit = false;
        }
    }

    if (fit) {
        QChar separator;
        for (QChar s : { QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.') }) {
            if (t.contains(s)) {
                separator = s;
                break;
            }
        }
        pattern = pattern.toUpper();
        const qsizetype dayAt = pattern.indexOf(QLatin1String("DD"));
        const qsizetype monthAt = pattern.indexOf(QLatin1String("MM"));
        const qsizetype yearAt = pattern.indexOf(QLatin1String("YY"));
        // Only a two-digit year field is widened; a four-digit one already fits.
        const bool twoDigitYear = yearAt >= 0 && !pattern.contains(QLatin1String("YYYY"));
        if (!separator.isNull()) {
            // Trace for "1/2/24" against "DD/MM/YY": the "/" after the day place gives "01/2/24".
            // The month place is checked only after that, so it sees the shifted text and gives
            // "01/02/24".
            if (dayAt >= 0 && dayAt + 1 < t.size() && t[dayAt + 1] == separator)
                t.insert(dayAt, QLatin1Char('0'));
            if (monthAt >= 0 && monthAt + 1 < t.size() && t[monthAt + 1] == separator)
                t.insert(monthAt, QLatin1Char('0'));
            // A year of 100 or more at the year place widens "YY" to "YYYY": "01/02/2024" gives
            // "DD/MM/YYYY".
            if (twoDigitYear
                && number_text::leadingNumber(QStringView(t).mid(std::min(yearAt, t.size()), 5))
                    >= 100)
                pattern.insert(yearAt, QLatin1String("YY"));
        } else if (twoDigitYear) {
            // Without separators, "DD/MM/YY" has its year at 6 while the text "01022024" has it at
            // 4, so the year is read at 4.
            const qsizetype at = yearAt == 6 ? 4 : yearAt;
            if (number_text::leadingNumber(QStringView(t).mid(std::min(at, t.size()), 4)) >= 100)
                pattern.insert(yearAt, QLatin1String("YY"));
        }
    }
    return TextToDate(t, pattern, EmptyDate, errorFlag);
}

int IsDateText(const QString &text, QString &pattern)
{
    int flag = 0;
    // The pattern comes back fitted and upper-cased through the reference. flag starts at 0, since
    // TextToDate can leave it untouched.
    TextToDateAuto(text, pattern, flag);
    return flag == 0 ? 1 : 0;
}

int IsDateTimeText(const QString &text, QString &pattern)
{
    return IsDateText(text, pattern);
}

QString NowText()
{
    return qvdtfun_mod::DateToText(Date::now(), QStringLiteral("yyyy-MM-dd hh\\:nn\\:ss"));
}

int YearsBetween(Date first, const Variant &second)
{
    const Date other = second.toDate();
    // The difference in calendar years, less one when first plus n years falls after the second
    // date: 10 June 2000 to 1 March 2024 gives 23.
    int n = date_parts::split(other).year - date_parts::split(first).year;
    if (date_parts::add(QStringLiteral("yyyy"), n, first) > other)
        --n;
    return n;
}

QString MonthOrDayName(int kind, const Variant &date, QString &language)
{
    // The language is upper-cased even when the date is empty; CHT shares the CHS tables.
    language = language.toUpper();
    if (date.isNull() || date.toDate().isEmpty())
        return QString();
    using Names12 = std::array<const char *, 12>;
    using Names7 = std::array<const char *, 7>;
    static const Names12 monthsIta = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
        "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
    static const Names7 daysIta
        = { "Domenica", "Lunedí", "Martedí", "Mercoledí", "Giovedí", "Venerdí", "Sabato" };
    static const Names12 monthsSpa = { "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
        "Julio", "Agosto", "Setiembre", "Octubre", "Noviembre", "Diciembre" };
    static const Names7 daysSpa
        = { "Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado" };
    static const Names12 monthsPor = { "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro" };
    static const Names7 daysPor = { "Domingo", "Segunda feira", "Terça feira", "Quarta feira",
        "Quinta feira", "Sexta feira", "Sabado" };
    static const Names12 monthsChs = { "一月", "二月", "三月", "四月", "五月", "六月", "七月",
        "八月", "九月", "十月", "十一月", "十二月" };
    static const Names7 daysChs
        = { "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六" };
    static const Names12 monthsEng = { "January", "February", "March", "April", "May", "June",
        "July", "August", "September", "October", "November", "December" };
    static const Names7 daysEng
        = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

    const Names12 *months = &monthsEng;
    const Names7 *days = &daysEng;
    if (language == QLatin1String("ITA")) {
        months = &monthsIta;
        days = &daysIta;
    } else if (language == QLatin1String("SPA")) {
        months = &monthsSpa;
        days = &daysSpa;
    } else if (language == QLatin1String("POR")) {
        months = &monthsPor;
        days = &daysPor;
    } else if (language == QLatin1String("CHS") || language == QLatin1String("CHT")) {
        months = &monthsChs;
        days = &daysChs;
    }
    const date_parts::Parts p = date_parts::split(date.toDate());
    if (kind == 1) {
        // dow % 7 turns Sunday's 7 into 0, matching tables that start at Sunday; any kind other
        // than 1 gives the month name.
        const int dow = QDate(p.year, p.month, p.day).dayOfWeek(); // 1 Monday .. 7 Sunday
        return QString::fromUtf8((*days)[size_t(dow % 7)]);
    }
    return QString::fromUtf8((*months)[size_t(p.month - 1)]);
}

} // namespace qv_stdfu_mod
