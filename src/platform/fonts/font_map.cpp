#include "platform/fonts/font_map.h"

namespace fonts {

namespace {

struct StandIn
{
    const char *asked;
    const char *installed;
};

constexpr StandIn kStandIns[] = {
    { "Calibri", "Carlito" },
    { "Tahoma", "DejaVu Sans" },
    { "MS Sans Serif", "DejaVu Sans" },
};

constexpr const char *kDefaultFamily = "DejaVu Sans";

} // namespace

QString family(const QString &name)
{
    const QString key = name.trimmed();
    if (key.isEmpty())
        return QString::fromLatin1(kDefaultFamily);
    // Matches ignore case, so "tahoma" gives DejaVu Sans; names not in the table come back
    // trimmed.
    for (const auto &s : kStandIns) {
        if (key.compare(QLatin1String(s.asked), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.installed);
    }
    return key;
}

QFont font(const QString &name, bool bold, bool italic)
{
    QFont f(family(name));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void installSubstitutions()
{
    for (const auto &s : kStandIns) {
        const QString asked = QString::fromLatin1(s.asked);
        const QString installed = QString::fromLatin1(s.installed);
        // Qt looks substitutions up by the name as written; cover the usual spellings.
        QFont::insertSubstitution(asked, installed);
        QFont::insertSubstitution(asked.toLower(), installed);
    }
}

} // namespace fonts
