/*
 * Formats numbers by numeric pictures and into fixed-width columns, rounds and cuts decimals, and
 * reads numbers back from text. A picture is split into sections and tokenized. formatSection then
 * fills it from an exact Decimal using the regional separators, and SwapDecimalSeparator rewrites
 * them to "." and ",". The fixed-width path first chooses how many decimals fit, then rounds
 * through roundHalfUpDecimal, which RoundHalfUp shares. The regional separators are read from
 * regional::current on every call.
 */
#include "runtime/format/qv_stdfu_mod.h"

#include "runtime/format/number_text.h"
#include "runtime/format/qv_strf_mod.h"
#include "runtime/settings/regional.h"

#include <QVarLengthArray>
#include <cmath>
#include <limits>

using number_text::Decimal;
using number_text::Rounding;

namespace qv_stdfu_mod {

namespace {

// Zero prints a digit always and Hash only a significant one. Point and Comma exist only up to the
// first point; everything else, escaped characters included, is a Literal.
enum class Tok : unsigned char { Zero, Hash, Point, Comma, Literal };

struct Token
{
    Tok kind;
    QChar ch;
};

using Tokens = QVarLengthArray<Token, 48>;
using Buffer = QVarLengthArray<QChar, 64>;

// Splits the picture at its first unescaped ";".
void splitSections(QStringView picture, QStringView &first, QStringView &second)
{
    // A backslash skips the next character, so an escaped ";" never splits. The second section
    // ends at the next ";", and any further section is ignored.
    for (qsizetype i = 0; i < picture.size(); ++i) {
        if (picture[i] == QLatin1Char('\\')) {
            ++i;
        } else if (picture[i] == QLatin1Char(';')) {
            first = picture.left(i);
            second = picture.mid(i + 1);
            const qsizetype more = second.indexOf(QLatin1Char(';'));
            if (more >= 0)
                second = second.left(more);
            return;
        }
    }
    first = picture;
    second = QStringView();
}

// Only the first "." becomes the Point, and its token index goes to pointIndex (-1 when there is
// none). A "." or "," after it is a Literal, and a trailing lone backslash is dropped.
void tokenize(QStringView section, Tokens &tokens, qsizetype &pointIndex)
{
    pointIndex = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                tokens.append({ Tok::Literal, section[++i] });
        } else if (c == QLatin1Char('0')) {
            tokens.append({ Tok::Zero, c });
        } else if (c == QLatin1Char('#')) {
            tokens.append({ Tok::Hash, c });
        } else if (c == QLatin1Char('.') && pointIndex < 0) {
            pointIndex = tokens.size();
            tokens.append({ Tok::Point, c });
        } else if (c == QLatin1Char(',') && pointIndex < 0) {
            tokens.append({ Tok::Comma, c });
        } else {
            tokens.append({ Tok::Literal, c });
        }
    }
}

// One section applied to a magnitude (never negative) with the given separators.
QString formatSection(
    QStringView section, const Decimal &magnitude, bool minus, QChar dec, QChar grp)
{
    Tokens tokens;
    qsizetype pointIndex;
    tokenize(section, tokens, pointIndex);
    const qsizetype wholeEnd = pointIndex < 0 ? tokens.size() : pointIndex;

    // Only digit positions after the point set the number of decimals. A "," anywhere in the whole
    // part turns on grouping by threes, though the comma itself prints nothing there.
    int fractionPositions = 0;
    for (qsizetype t = wholeEnd; t < tokens.size(); ++t)
        if (tokens[t].kind == Tok::Zero || tokens[t].kind == Tok::Hash)
            ++fractionPositions;
    bool grouping = false;
    qsizetype leftmostDigit = -1;
    for (qsizetype t = 0; t < wholeEnd; ++t) {
        if (tokens[t].kind == Tok::Comma)
            grouping = true;
        else if (leftmostDigit < 0 && (tokens[t].kind == Tok::Zero || tokens[t].kind == Tok::Hash))
            leftmostDigit = t;
    }

    // Trace for "#,##0.00" and 1234.567: it is rounded to 1234.57, so whole is "1234" and fraction
    // is "57". From the right, "0", "#" and "#" take 4, 3 and 2, the comma is skipped, and the
    // leftmost "#" adds the group separator and then 1, giving "1,234.57".
    const Decimal value
        = number_text::rounded(magnitude, fractionPositions, Rounding::HalfAwayFromZero);
    const std::string whole = value.wholeDigits();
    std::string fraction = value.fractionDigits();
    // Pads a short fraction so every fraction position has a digit; the rounding above keeps it
    // from being longer.
    fraction.resize(size_t(fractionPositions), '0');

    // The whole part is built from the right, as its digits fill the positions from the right.
    Buffer reversed;
    const size_t wholeLen = whole.size();
    size_t place = 0;
    auto emitDigit = [&](char c) {
        if (grouping && place > 0 && place % 3 == 0)
            reversed.append(grp);
        reversed.append(QLatin1Char(c));
        ++place;
    };
    auto emitRest = [&] {
        while (place < wholeLen)
            emitDigit(whole[wholeLen - 1 - place]);
    };
    // With no digit position in the whole part, every whole digit is written first, so the digits
    // end up right of every whole-part literal.
    if (leftmostDigit < 0)
        emitRest();
    for (qsizetype t = wholeEnd - 1; t >= 0; --t) {
        const Token &tok = tokens[t];
        if (tok.kind == Tok::Literal) {
            reversed.append(tok.ch);
        } else if (tok.kind == Tok::Zero || tok.kind == Tok::Hash) {
            // Leftover digits go at the leftmost digit position, so the whole part is never cut.
            // Zero has no whole digits, so only "0" positions print, which is how "##-########-0"
            // gives "--0".
            if (place < wholeLen)
                emitDigit(whole[wholeLen - 1 - place]);
            else if (tok.kind == Tok::Zero)
                emitDigit('0');
            if (t == leftmostDigit)
                emitRest();
        }
    }

    QString out;
    out.reserve(reversed.size() + (tokens.size() - wholeEnd) + 2);
    if (minus)
        out += QLatin1Char('-');
    for (qsizetype i = reversed.size() - 1; i >= 0; --i)
        out += reversed[i];

    // Hash positions in the fraction print only up to the last non-zero digit: 1.5 under "0.0##"
    // has fraction "500" and prints "1.5".
    int lastNonZero = -1;
    for (int i = int(fraction.size()) - 1; i >= 0; --i) {
        if (fraction[size_t(i)] != '0') {
            lastNonZero = i;
            break;
        }
    }
    int fi = 0;
    for (qsizetype t = wholeEnd; t < tokens.size(); ++t) {
        const Token &tok = tokens[t];
        switch (tok.kind) {
        case Tok::Point:
            out += dec;
            break;
        case Tok::Zero:
            out += QLatin1Char(fraction[size_t(fi++)]);
            break;
        case Tok::Hash:
            if (fi <= lastNonZero)
                out += QLatin1Char(fraction[size_t(fi)]);
            ++fi;
            break;
        case Tok::Comma:
        case Tok::Literal:
            out += tok.ch;
            break;
        }
    }
    return out;
}

// Formats a decimal by the picture with the regional separators (before the rewrite to ".").
QString formatRegional(const Decimal &value, QStringView picture)
{
    const regional::Separators sep = regional::current();
    // An empty picture gives the plain text with its point made regional, so the later swap back
    // to "." handles it like any formatted text.
    if (picture.isEmpty()) {
        QString plain = number_text::plainText(value);
        const qsizetype point = plain.indexOf(QLatin1Char('.'));
        if (point >= 0)
            plain[point] = sep.decimal;
        return plain;
    }
    QStringView first, second;
    splitSections(picture, first, second);
    Decimal magnitude = value;
    magnitude.negative = false;
    // A negative value with a second section uses that section on the magnitude and adds no minus
    // sign; with one section the minus is put in front.
    if (value.negative && !second.isEmpty())
        return formatSection(second, magnitude, false, sep.decimal, sep.group);
    return formatSection(first, magnitude, value.negative, sep.decimal, sep.group);
}

QChar separatorOfCode(const QString &code)
{
    return code.isEmpty() ? QLatin1Char('.') : code.at(0);
}

bool isRegionalCode(const QString &code)
{
    return code == QLatin1String("W");
}

double pow10(int d)
{
    return std::pow(10.0, double(d));
}

// RoundHalfUp on the decimal view of the value. Doubles follow the platform's arithmetic
// (value x factor + 0.5 in double, then 15 significant digits); exact kinds round exactly.
Decimal roundHalfUpDecimal(const Variant &value, const Decimal &exact, int decimals)
{
    // Doubles, dates and texts take the double route. For 2.675 at 2, x times 100 plus 0.5 is near
    // 268, its 15-digit decimal floors to 268, and lowering the exponent by 2 gives 2.68. A
    // non-finite sum returns the value unrounded, and zero keeps its exponent because it has no
    // digits.
    const Variant::Kind kind = value.kind();
    if (kind == Variant::Kind::Double || kind == Variant::Kind::Date
        || kind == Variant::Kind::Text) {
        const double x
            = kind == Variant::Kind::Text ? number_text::toDouble(exact) : value.toDouble();
        const double sum = x * pow10(decimals) + 0.5;
        if (!std::isfinite(sum))
            return exact;
        Decimal r = number_text::floorOf(number_text::fromDouble(sum));
        if (!r.isZero())
            r.exponent -= decimals;
        return r;
    }
    // Exact kinds round the magnitude, so both branches send halves toward positive infinity: -2.5
    // gives -2 and 2.5 gives 3.
    return number_text::rounded(
        exact, decimals, exact.negative ? Rounding::HalfTowardZero : Rounding::HalfAwayFromZero);
}

bool decimalToCurrency(const Decimal &d, Currency &out)
{
    if (d.isZero()) {
        out = Currency();
        return true;
    }
    // The scaling by 10^(exponent+4) stores the value times 10^4 in 64 bits, so more than four
    // decimals, or more than 19 digits once scaled, are refused. For example, 12.5 (digits "125",
    // exponent -1) becomes raw 125000.
    if (d.exponent < -4 || d.digits.size() + size_t(d.exponent + 4) > 19)
        return false;
    __int128 raw = 0;
    for (char c : d.digits)
        raw = raw * 10 + (c - '0');
    for (int i = 0; i < d.exponent + 4; ++i)
        raw *= 10;
    if (raw > __int128(INT64_MAX))
        return false;
    out = Currency::fromRaw(d.negative ? -int64_t(raw) : int64_t(raw));
    return true;
}

} // namespace

QString FormatPicture(const Variant &value, const QString &picture)
{
    Decimal d;
    if (!number_text::fromVariant(value, d))
        return value.isNull() ? QString() : value.toText();
    // The regional text is rewritten from code "W" to ".", so the result does not depend on the
    // regional settings.
    QString text = formatRegional(d, picture);
    return SwapDecimalSeparator(QStringLiteral("W"), QStringLiteral("."), text);
}

QString FormatPicturePadded(const Variant &value, const QString &picture)
{
    return qv_strf_mod::PadLeft(FormatPicture(value, picture), int(picture.size()));
}

QString NumToText(const Variant &value, int length, int decimals)
{
    return FixedNumberText(value, length, decimals, 1);
}

QString NumToTextLocal(const Variant &value, int length, int decimals)
{
    return FixedNumberText(value, length, decimals, 0);
}

QString FixedNumberText(const Variant &value, int length, int decimals, int rewrite)
{
    // A text, and the word an amount beyond the range reads as, stand as they are.
    if (value.kind() == Variant::Kind::Text
        || (value.kind() == Variant::Kind::Currency && value.toCurrency().isOverflow()))
        return value.toText();
    if (length < 1)
        return QString();
    Decimal exact;
    if (!number_text::fromVariant(value, exact))
        exact = Decimal(); // Null reads as 0

    const Decimal whole = number_text::floorOf(exact);
    const int wholeDigits = int(whole.wholeDigits().size());
    // b is the width of the whole part with its sign, taken from the floor, so -0.5 (floor -1)
    // needs 2.
    const int b = std::max(wholeDigits, 1) + (whole.negative ? 1 : 0);
    const int needed = b + (decimals > 0 ? decimals + 1 : 0);
    // 12345.678 in 7 characters with 2 decimals has b 5 and needs 8, so it keeps 1 decimal:
    // "12345.7". With no room for a point and a digit, decimals drop to 0. When even the whole
    // part is too wide they go negative: in 3 characters it rounds to 12300, whose leftmost 3
    // characters, "123", are kept.
    if (needed > length) {
        if (b + 2 <= length)
            decimals = length - b - 1;
        else if (b > length)
            decimals = length - b;
        else
            decimals = 0;
    }

    const Decimal r = roundHalfUpDecimal(value, exact, decimals);
    const std::string digits = r.wholeDigits();
    QString text;
    text.reserve(std::max<qsizetype>(length, qsizetype(digits.size()) + 2 + std::max(decimals, 0)));
    if (r.negative)
        text += QLatin1Char('-');
    if (digits.empty())
        text += QLatin1Char('0');
    else
        text += QLatin1String(digits.data(), qsizetype(digits.size()));
    // Missing decimals are padded with zeros; rewrite chooses "." or the regional separator.
    if (decimals > 0) {
        std::string fraction = r.fractionDigits();
        fraction.resize(size_t(decimals), '0');
        text += rewrite ? QLatin1Char('.') : regional::current().decimal;
        text += QLatin1String(fraction.data(), qsizetype(fraction.size()));
    }
    if (text.size() > length)
        return text.left(length);
    return text.rightJustified(length, QLatin1Char(' '));
}

QString NumberPicture(int length, int decimals)
{
    // A length below 1 still gives "0".
    QString picture(std::max(length - 1, 0), QLatin1Char('#'));
    picture += QLatin1Char('0');
    if (decimals > 0)
        picture += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return picture;
}

QString SwapDecimalSeparator(const QString &from, const QString &to, QString &text)
{
    const bool fromRegional = isRegionalCode(from);
    const bool toRegional = isRegionalCode(to);
    if (fromRegional && toRegional)
        return text;
    const QChar regionalDecimal = regional::current().decimal;
    const QChar f = fromRegional ? regionalDecimal : separatorOfCode(from);
    const QChar t = toRegional ? regionalDecimal : separatorOfCode(to);
    if (f == t)
        return text;
    // Each side's group separator is whichever of "." and "," is not its decimal point.
    const QChar fromGroup = f == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    const QChar toGroup = t == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');

    qsizetype afterLastGroup = 0;
    if (fromGroup != toGroup) {
        // Trace from "." to ",": in "1,234.5" the group "," becomes ".", giving "1.234.5". Then
        // the first "." from index 2 becomes ",", giving "1.234,5".
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == fromGroup) {
                text[i] = toGroup;
                afterLastGroup = i + 1;
            }
        }
    }
    // Only one decimal point, after the last group separator: the group separators just
    // written must not be taken for it.
    const qsizetype point = text.indexOf(f, afterLastGroup);
    if (point >= 0)
        text[point] = t;
    return text;
}

QString LocaleDecimalSeparator()
{
    return QString(regional::current().decimal);
}

Variant RoundHalfUp(const Variant &value, int decimals)
{
    Decimal exact;
    // Null and texts that are no number come back unchanged; a rounded Currency too wide for
    // Currency falls back to a Double.
    if (!number_text::fromVariant(value, exact))
        return value;
    const Decimal r = roundHalfUpDecimal(value, exact, decimals);
    if (value.kind() == Variant::Kind::Currency) {
        Currency c;
        if (decimalToCurrency(r, c))
            return Variant(c);
    }
    return Variant(number_text::toDouble(r));
}

double RoundHalfEven(const Variant &value, int decimals)
{
    // Under the default rounding mode nearbyint sends ties to the even integer. The sign is
    // removed first and restored after: 0.125 at 2 gives 12.5, then 12, then 0.12.
    const double x = value.toDouble();
    const double sign = x < 0 ? -1.0 : 1.0;
    const double factor = pow10(decimals);
    const double m = std::nearbyint(sign * x * factor);
    return sign * m / factor;
}

double TruncateDecimals(const Variant &value, const Variant &decimals)
{
    // The count is floored, so 2.9 keeps 2 decimals, and -0.5 becomes -1, which CutDecimals raises
    // to 0.
    return CutDecimals(value, int(std::floor(decimals.toDouble())));
}

double CutDecimals(const Variant &value, int decimals)
{
    // A negative count would cut into the whole part and scale the number; cut to whole then.
    decimals = std::max(decimals, 0);
    Decimal exact;
    if (!number_text::fromVariant(value, exact))
        return 0.0;
    // Trace for -1.239 at 2: the plain text "-1.239" has length 6, so extra is 3. Rounding at 4
    // decimals leaves -1.239, and cutting toward zero gives -1.23.
    const int plainLength = value.kind() == Variant::Kind::Text
        ? int(value.toText().size())
        : int(number_text::plainText(exact).size());
    // One more decimal than kept, and enough that this rounding never reaches the kept digits.
    const int extra = std::max(decimals, plainLength - 3);
    const Decimal shown = number_text::rounded(exact, extra + 1, Rounding::HalfAwayFromZero);
    return number_text::toDouble(number_text::rounded(shown, decimals, Rounding::TowardZero));
}

double TextToDouble(QString &text, const QString &separatorCode)
{
    // The caller's text is changed in place before it is read; a number too large for a double
    // reads as 0.
    SwapDecimalSeparator(separatorCode, QStringLiteral("."), text);
    bool ok = true;
    const double v = number_text::leadingNumber(text, &ok);
    return ok ? v : 0.0;
}

int32_t TextToLong(const QString &text)
{
    bool ok = true;
    // nearbyint sends ties to even, so "2.5" gives 2 and "3.5" gives 4; a result outside int32
    // gives 0.
    const double v = std::nearbyint(number_text::leadingNumber(text, &ok));
    if (!ok || v < double(std::numeric_limits<int32_t>::min())
        || v > double(std::numeric_limits<int32_t>::max()))
        return 0;
    return int32_t(v);
}

int16_t TextToInteger(const QString &text)
{
    bool ok = true;
    // The same as TextToLong within int16, so "40000" gives 0.
    const double v = std::nearbyint(number_text::leadingNumber(text, &ok));
    if (!ok || v < double(std::numeric_limits<int16_t>::min())
        || v > double(std::numeric_limits<int16_t>::max()))
        return 0;
    return int16_t(v);
}

} // namespace qv_stdfu_mod
