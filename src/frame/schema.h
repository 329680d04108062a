// The database schema of the whole program as data: every table with its fields and indexes.
// A new database is made from it, and the start-up upgrade brings an older file up to it.
#pragma once

#include "platform/db/database.h"

#include <QList>

namespace schema {

// The 15 tables in the order they are created.
const QList<db::TableDef> &tables();
const db::TableDef *table(const QString &name);

// Whether an index in the file already has the definition wanted (same fields in order,
// directions, collations and uniqueness).
bool sameIndex(const db::TableDef &table, const db::IndexDef &have, const db::IndexDef &want);

// Whether the database's tables, fields and keys are this program's, from any version the
// upgrade brings forward: only tables of the program, each field one of its table's with the
// same type (a text no wider), each index one of its table's. False with the first difference.
bool belongsToProgram(db::Database &database, QString *difference);

// Creates missing tables (with their first row where they start with one), fields and indexes
// and rebuilds the indexes whose definition differs, all in one transaction: a refused change
// leaves the file as it was.
bool ensure(db::Database &database, db::DbError *error);

} // namespace schema
