/*
 * Gives the text a field shows for a number by its picture, and reads such a text back into a
 * number. ShownNumber hands formatting to qv_stdfu_mod::FormatPicture, except for zero under a
 * separator picture. PictureTextToNumber collects digits for number_text::leadingNumber.
 */
#include "runtime/format/qv_axfun.h"

#include "platform/values/variant.h"
#include "runtime/format/number_text.h"
#include "runtime/format/qv_stdfu_mod.h"

namespace QV_AXFUN {

bool InsertsSeparators(const QString &picture)
{
    // Only the first section counts, and any character other than "#", "0", "." or ",", such as
    // "-", marks a separator picture.
    const QString first = picture.section(QLatin1Char(';'), 0, 0);
    for (QChar c : first)
        if (c != QLatin1Char('#') && c != QLatin1Char('0') && c != QLatin1Char('.')
            && c != QLatin1Char(','))
            return true;
    return false;
}

QString ShownNumber(const Variant &value, const QString &picture)
{
    if (InsertsSeparators(picture) && value.isNumeric() && value.toCurrency() == Currency())
        return QString();
    return qv_stdfu_mod::FormatPicture(value, picture);
}

double PictureTextToNumber(const QString &text, const QString &picture)
{
    QString digits;
    qsizetype cursor = 0;
    bool escaped = false;
    // Trace for "##-########-0" over "20-12345678-9": each "#" takes a digit, each "-" skips the
    // matching "-" and the final "0" takes "9", giving 20123456789.
    for (const QChar p : picture) {
        const QChar c = cursor < text.size() ? text[cursor] : QChar();
        const bool isDigit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (escaped) {
            escaped = false;
            if (!c.isNull() && c == p)
                ++cursor;
        } else if (p == QLatin1Char('0') || p == QLatin1Char('.')) {
            // "0" and "." positions take whatever character stands there, digit or not, and always
            // advance.
            if (!c.isNull())
                digits += c;
            ++cursor;
        } else if (p == QLatin1Char('#')) {
            if (isDigit) {
                digits += c;
                ++cursor;
            }
        } else if (p == QLatin1Char(',')) {
            // A "," skips one non-digit character, such as a group separator, and takes nothing
            // when a digit stands there.
            if (!isDigit)
                ++cursor;
        } else if (p == QLatin1Char('\\')) {
            escaped = true;
        } else if (!c.isNull() && c == p) {
            ++cursor;
        }
    }
    return number_text::leadingNumber(digits);
}

} // namespace QV_AXFUN
