/*
 * Tries each capital letter, Ñ included, repeated letters times and keeps the widest advance; zero
 * letters gives 0.
 */
#include "platform/fonts/text_width.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace fonts {

int widestCapitals(const QFontMetrics &metrics, int letters)
{
    int widest = 0;
    for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ"))
        widest = std::max(widest, metrics.horizontalAdvance(QString(letters, c)));
    return widest;
}

} // namespace fonts
