#include "agents_support.h"

#include "runtime/qv_locfu_mod.h"

namespace agents_support {

QString trimRight(const QString &text)
{
    int n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString elevenDigitText(const Currency &value)
{
    // Whole part rounded half away from zero, in integer arithmetic.
    const int64_t raw = value.raw();
    const int64_t half = Currency::Scale / 2;
    const int64_t whole
        = raw >= 0 ? (raw + half) / Currency::Scale : -((-raw + half) / Currency::Scale);
    const QString digits = QString::number(whole);
    if (digits.size() >= 11)
        return digits.left(11);
    return digits.rightJustified(11, QLatin1Char(' '));
}

namespace {

// One character of a bracketed list starting after '['; returns the position after ']' or -1
// when the list is not closed.
int matchList(QStringView pattern, int pos, QChar c, bool *hit)
{
    bool negate = false;
    if (pos < pattern.size() && pattern[pos] == QLatin1Char('!')) {
        negate = true;
        ++pos;
    }
    bool in = false;
    int i = pos;
    for (; i < pattern.size() && pattern[i] != QLatin1Char(']'); ++i) {
        if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-')
            && pattern[i + 2] != QLatin1Char(']')) {
            if (c >= pattern[i] && c <= pattern[i + 2])
                in = true;
            i += 2;
        } else if (pattern[i] == c) {
            in = true;
        }
    }
    if (i >= pattern.size())
        return -1;
    *hit = in != negate;
    return i + 1;
}

bool matchFrom(QStringView text, int t, QStringView pattern, int p)
{
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == QLatin1Char('*') || pc == QLatin1Char('%')) {
            while (p < pattern.size()
                && (pattern[p] == QLatin1Char('*') || pattern[p] == QLatin1Char('%')))
                ++p;
            if (p == pattern.size())
                return true;
            for (int k = t; k <= text.size(); ++k)
                if (matchFrom(text, k, pattern, p))
                    return true;
            return false;
        }
        if (t >= text.size())
            return false;
        const QChar tc = text[t];
        if (pc == QLatin1Char('?') || pc == QLatin1Char('_')) {
            ++p;
        } else if (pc == QLatin1Char('#')) {
            if (!tc.isDigit())
                return false;
            ++p;
        } else if (pc == QLatin1Char('[')) {
            bool hit = false;
            const int after = matchList(pattern, p + 1, tc, &hit);
            if (after < 0) {
                if (tc != pc)
                    return false;
                ++p;
            } else {
                if (!hit)
                    return false;
                p = after;
            }
        } else {
            if (tc != pc)
                return false;
            ++p;
        }
        ++t;
    }
    return t == text.size();
}

} // namespace

bool containsLike(const QString &text, const QString &wanted)
{
    const QString pattern = QLatin1Char('*') + trimRight(wanted) + QLatin1Char('*');
    return matchFrom(trimRight(text), 0, pattern, 0);
}

void showDbError(const db::DbError &error)
{
    db::DbError pending = error;
    if (!pending)
        pending = { db::ErrGeneral, QStringLiteral("The change was not stored.") };
    int code = 0;
    QV_LOCFU_MOD::ShowDbError(code, &pending);
}

} // namespace agents_support
