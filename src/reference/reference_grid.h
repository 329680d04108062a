// What the reference panels share to declare their grids: a work-table column by name, type and
// width, and the pictures the reference tables are shown with.
#pragma once

#include "platform/db/schema_def.h"

#include <QString>

namespace reference_grid {

inline db::FieldDef column(const char *name, db::FieldType type, int width = 0)
{
    db::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.width = width;
    return f;
}

inline const QString YearPicture = QStringLiteral("###0;-##0");
inline const QString TwoDigitPicture = QStringLiteral("#0;-0");
inline const QString DatePicture = QStringLiteral("dd/mm/yyyy");

} // namespace reference_grid
