// The text members of qv_stdfu_mod: the search-box pattern, blank collapsing, long texts by
// picture, Base64 and SQL literals.
#include "runtime/format/qv_stdfu_mod.h"

#include "runtime/format/number_text.h"
#include "runtime/format/qvdtfun_mod.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace qv_stdfu_mod {

namespace {

int base64Value(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    return 0; // outside the alphabet: zero bits
}

// Doubles each apostrophe and wraps the result in apostrophes, so O'Neil becomes 'O''Neil'.
QString quoted(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

bool isNumberKind(Variant::Kind k)
{
    return k == Variant::Kind::Integer || k == Variant::Kind::Long || k == Variant::Kind::Currency
        || k == Variant::Kind::Double;
}

// Gives "0" when number_text cannot read the value as a decimal, otherwise the decimal's plain
// text.
QString numberLiteral(const Variant &v)
{
    number_text::Decimal d;
    if (!number_text::fromVariant(v, d))
        return QStringLiteral("0");
    return number_text::plainText(d);
}

// A Null or empty date gives "##", since DateToText returns an empty text for both with pictures
// that do not begin with "hh".
QString dateLiteral(const Variant &v, const QString &picture)
{
    return QLatin1Char('#') + qvdtfun_mod::DateToText(v, picture) + QLatin1Char('#');
}

// The value by a text picture: "@" a character or a blank, "&" a character or nothing, filled
// from the right unless the picture holds "!"; "<" and ">" turn the text to lower or upper case.
QString formatText(const QString &text, const QString &picture)
{
    if (picture.isEmpty())
        return text;
    QString value = text;
    QString body;
    bool leftToRight = false;
    // Case marks and "!" act wherever they stand and never reach the body, and of "<" and ">" the
    // last one wins; an escaped character is copied with its backslash so the later loops print it
    // literally, e.g. "\<" prints "<" instead of lowering the text.
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == QLatin1Char('<'))
            value = value.toLower();
        else if (c == QLatin1Char('>'))
            value = value.toUpper();
        else if (c == QLatin1Char('!'))
            leftToRight = true;
        else if (c == QLatin1Char('\\') && i + 1 < picture.size())
            body += QStringView(picture).mid(i++, 2);
        else
            body += c;
    }
    // Counts only unescaped "@" and "&"; skipping after a backslash keeps "\@" from taking a
    // character of the value.
    qsizetype positions = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == QLatin1Char('\\'))
            ++i;
        else if (body[i] == QLatin1Char('@') || body[i] == QLatin1Char('&'))
            ++positions;
    }
    // With no positions, e.g. a picture of only ">", the case-changed value is the whole result.
    if (positions == 0)
        return value;
    // Characters beyond the positions go before them (from the right) or after them.
    const qsizetype extra = std::max<qsizetype>(value.size() - positions, 0);
    qsizetype next = leftToRight ? 0 : value.size() - positions; // may start before the text
    QString out;
    if (!leftToRight)
        out += value.left(extra);
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == QLatin1Char('\\')) {
            out += body[++i];
        } else if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            // Worked: "ab" by "@@@@" starts next at -2, so the first two positions get blanks and
            // the result is "  ab"; by "!@@@@" it is "ab  ". A "&" at an out-of-range position
            // adds nothing.
            const qsizetype at = next++;
            if (at >= 0 && at < value.size() && (leftToRight ? at < positions : true))
                out += value[at];
            else if (c == QLatin1Char('@'))
                out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    // Overflow worked: "abcdef" by "@@-@@" puts "ab" in front and gives "abcd-ef"; by "!@@-@@" the
    // rest follows and gives "ab-cdef".
    if (leftToRight)
        out += value.mid(positions);
    return out;
}

} // namespace

QString LikeToPattern(const QString &pattern)
{
    // Trims the pattern, puts stars at both ends so it matches anywhere in a text, and turns the
    // SQL LIKE wildcards "%" and "_" into "*" and "?": " ab_c " gives "*ab?c*".
    QString p = QLatin1Char('*') + pattern.trimmed() + QLatin1Char('*');
    p.replace(QLatin1Char('%'), QLatin1Char('*'));
    p.replace(QLatin1Char('_'), QLatin1Char('?'));
    return p;
}

QString CollapseBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Compares with the input's previous character, so each run of blanks keeps its first blank:
    // "a   b" gives "a b" and leading blanks shrink to one; tabs and other white space are kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(' ') && i > 0 && text[i - 1] == QLatin1Char(' '))
            continue;
        out += text[i];
    }
    return out;
}

QString FormatLongText(const QString &text, const QString &picture)
{
    QString rest = text;
    QString out;
    auto rightTrimmed = [](const QString &s) {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1] == QLatin1Char(' '))
            --n;
        return s.left(n);
    };
    // Each chunk of 240 characters gets its own pass of the picture; the loop stops once the rest
    // is empty or only blanks, so a 500-character text gives chunks of 240, 240 and 20, and an
    // empty text gives an empty result.
    while (!rightTrimmed(rest).isEmpty()) {
        out += formatText(rest.left(240), picture);
        rest = rest.mid(240);
    }
    return out;
}

QString Base64Encode(const QString &text)
{
    // Encodes to windows-1252 bytes, or to Latin-1 when that codec is not available, then to
    // padded Base64: "Hi" gives "SGk=".
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
    return QString::fromLatin1(bytes.toBase64());
}

QString Base64Decode(const QString &text)
{
    QByteArray bytes;
    // Only whole groups of four characters are read; a shorter tail is ignored.
    const qsizetype groups = text.size() / 4;
    bytes.reserve(groups * 3);
    for (qsizetype g = 0; g < groups; ++g) {
        const QStringView q = QStringView(text).mid(g * 4, 4);
        // Worked: "SGk=" gives 18<<18 | 6<<12 | 36<<6 | 0 = 0x486900, the bytes 0x48 0x69 0x00,
        // and the single "=" then chops the last byte, leaving "Hi".
        const uint32_t bits = (uint32_t(base64Value(q[0])) << 18)
            | (uint32_t(base64Value(q[1])) << 12) | (uint32_t(base64Value(q[2])) << 6)
            | uint32_t(base64Value(q[3]));
        bytes.append(char((bits >> 16) & 0xFF));
        bytes.append(char((bits >> 8) & 0xFF));
        bytes.append(char(bits & 0xFF));
    }
    if (groups > 0 && text.endsWith(QLatin1String("==")))
        bytes.chop(2);
    else if (groups > 0 && text.endsWith(QLatin1Char('=')))
        bytes.chop(1);
    // Bytes go back to text through the same windows-1252 codec with Latin-1 as fallback, so the
    // result mirrors Base64Encode.
    QStringDecoder decoder("windows-1252");
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

QString SqlSetParameter(const QString &sql, const Variant &value)
{
    QString literal;
    // Number kinds are tested first, then Date, then Null; anything else becomes quoted text, so
    // "x = ?" with O'Neil gives "x = 'O''Neil'".
    if (isNumberKind(value.kind()))
        literal = numberLiteral(value);
    else if (value.kind() == Variant::Kind::Date)
        literal = dateLiteral(value, QStringLiteral("mm/dd/yyyy"));
    else if (value.isNull())
        literal = QStringLiteral("NULL");
    else
        literal = quoted(value.toText());
    // Only the leftmost "?" is replaced; SQL without one comes back unchanged.
    const qsizetype at = sql.indexOf(QLatin1Char('?'));
    if (at < 0)
        return sql;
    QString s = sql;
    return s.replace(at, 1, literal);
}

QString SqlValueList(const QList<Variant> &values, const Variant &unused, const QString &opening,
    const QString &closing)
{
    Q_UNUSED(unused);
    QStringList items;
    if (!values.isEmpty()) {
        // The first value's kind chooses the literal form for every value, e.g. texts a and b'c
        // with "(" and ")" give "('a', 'b''c')"; dates here use a two-digit year, unlike
        // SqlSetParameter.
        const Variant::Kind kind = values.front().kind();
        for (const Variant &v : values) {
            if (isNumberKind(kind))
                items << numberLiteral(v);
            else if (kind == Variant::Kind::Date)
                items << dateLiteral(v, QStringLiteral("mm/dd/yy"));
            else if (kind == Variant::Kind::Text)
                items << quoted(v.toText());
            else
                break;
        }
        // Any other first kind leaves the list empty, so the result is just opening plus closing,
        // the same as for an empty list.
        if (!isNumberKind(kind) && kind != Variant::Kind::Date && kind != Variant::Kind::Text)
            items.clear();
    }
    return opening + items.join(QLatin1String(", ")) + closing;
}

} // namespace qv_stdfu_mod
