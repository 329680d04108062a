// The work database that holds the grid rows of the open panels (WorkDb), the random names of
// its tables and of temporary files, and the field and index helpers the panels build their
// work tables with.
#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

// The work database: a private in-memory connection, absent until the first work panel loads.
db::Database *WorkDb();

namespace qv_stdfu_mod {

// Mode 1 creates the work database (once per run); mode 0 closes it, and with it every work
// table. Nothing of it ever reaches the disk.
void WorkDatabase(int mode);
// Changes every time the work database is created, so holders of a table can tell theirs is gone.
quint64 WorkDatabaseSerial();

// Five digits, the first always 0, and "_qv": "04711_qv".
QString RandomWorkName();
void SeedRandom(double seed);
// Between 0 (included) and 1 (excluded); seeds from the clock first unless already seeded.
double RandomNumber();

// A new, empty file in the temporary folder (TEMP, else TMP, else the system's) or in the
// folder given, named with RandomWorkName and ".TMP"; the file is created here, exclusively and
// readable by its owner only, so nobody else can slip in under the name. When ten names in a row
// are taken the program's folder is tried; when that fails too "Error Cannot Open File in "
// and the folder are shown and the last name tried is returned.
QString TempFileName(const QString &folder = QString());

// A work table's definition as it is built field by field. A counter field is a Long the
// table numbers by itself on insert.
struct WorkTableDef
{
    db::TableDef table;
    QStringList counterFields;
};

void CreateWorkField(
    WorkTableDef &def, const QString &name, db::FieldType type, int size, bool counter);
void AddWorkField(WorkTableDef &def, const QString &name, db::FieldType type, int size);
// Creates the table with its counter fields.
bool CreateWorkTable(db::Database &database, const WorkTableDef &def, db::DbError *error);

// The engine's name of a work table's index: index names are global in the file, so each
// carries its table's name.
QString WorkIndexName(const QString &table, const QString &index);

// Makes an index on a table, replacing one of the same name. The field list is in the engine's
// index syntax: "[QV SF LINE]" or "+Field1;-Field2". A primary index is a unique one here.
bool CreateWorkIndex(db::Database &database, const QString &table, const QString &index,
    const QString &fields, bool unique, bool primary, db::DbError *error = nullptr);

} // namespace qv_stdfu_mod
