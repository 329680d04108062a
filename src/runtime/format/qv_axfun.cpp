#include "runtime/format/qv_axfun.h"

#include "runtime/format/number_text.h"

namespace QV_AXFUN {

double PictureTextToNumber(const QString &text, const QString &picture)
{
    QString digits;
    qsizetype cursor = 0;
    bool escaped = false;
    for (const QChar p : picture) {
        const QChar c = cursor < text.size() ? text[cursor] : QChar();
        const bool isDigit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (escaped) {
            escaped = false;
            if (!c.isNull() && c == p)
                ++cursor;
        } else if (p == QLatin1Char('0') || p == QLatin1Char('.')) {
            if (!c.isNull())
                digits += c;
            ++cursor;
        } else if (p == QLatin1Char('#')) {
            if (isDigit) {
                digits += c;
                ++cursor;
            }
        } else if (p == QLatin1Char(',')) {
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
