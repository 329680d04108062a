/*
 * Answers whether a monthly declaration may still have its deeds changed by scanning the agent's
 * declarations of the same month for a higher sequence. periodText formats the period, replacedBy
 * finds the latest sequence, and mayChangeDeeds adds the user-facing refusal or error on top of
 * it.
 */
#include "deeds/declaration_period.h"

#include "deeds/deed_store.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"

#include <algorithm>

namespace declaration_period {

QString periodText(qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    using qv_stdfu_mod::NumToText;
    // The month is offset by 100 before formatting, so that the last two characters always hold
    // two digits. For example, 2016, month 3, sequence 0 gives "2016" + "/" + "103".right(2) + "-"
    // + "0", which is "2016/03-0".
    return NumToText(Variant::integer(DecAno), 4, 0) + QLatin1Char('/')
        + NumToText(Variant::integer(qint16(DecMes + 100)), 3, 0).right(2) + QLatin1Char('-')
        + NumToText(Variant::integer(DecSec), 1, 0);
}

bool replacedBy(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, QString *latest, db::DbError *error)
{
    // Cleared first, so a caller sees an empty latest both on a read failure and when no later
    // sequence exists.
    latest->clear();
    db::TableCursor rows(database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    if (!rows.open(error))
        return false;
    // The highest sequence of the month, whichever order the rows come in.
    qint16 highest = DecSec;
    const int read = record_access::forEachMatching(rows,
        { trimRight(MaeAgente), Variant::integer(DecAno), Variant::integer(DecMes) },
        [&](db::TableCursor &row) {
            highest = std::max(highest, qint16(row.number(QStringLiteral("DecSec"))));
            return true;
        });
    if (read < 0) {
        *error = rows.readError();
        return false;
    }
    // Because highest starts at DecSec, a month with no rows, or only lower sequences, leaves
    // latest empty. For example, DecSec 1 with stored sequences 0, 1 and 2 gives highest 2, and
    // latest becomes the period text ending in "-2".
    if (highest > DecSec)
        *latest = periodText(DecAno, DecMes, highest);
    return true;
}

QString replacedMessage(const QString &latest)
{
    return QStringLiteral("Declaración Jurada Rectificada. Trabaje con la DDJJ %1. No puede "
                          "Modificar!")
        .arg(latest);
}

bool mayChangeDeeds(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    // Preset to the no-database error, so that when AppDb() returns null the error shown below
    // explains why.
    db::DbError error = noAppDbError();
    QString latest;
    if (db::Database *database = AppDb()) {
        error.clear();
        if (replacedBy(*database, MaeAgente, DecAno, DecMes, DecSec, &latest, &error)) {
            if (latest.isEmpty())
                return true;
            messages::info(replacedMessage(latest));
            return false;
        }
    }
    // Reached when there is no database or the declarations could not be read; either way the
    // change is refused.
    deed_store::showError(error);
    return false;
}

} // namespace declaration_period
