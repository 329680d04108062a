/*
 * Holds the shared database pointer in one file-local global, which AppDb reads and setAppDb sets.
 */
#include "runtime/data/app_database.h"

namespace {
db::Database *g_appDb = nullptr;
}

db::Database *AppDb()
{
    return g_appDb;
}

void setAppDb(db::Database *database)
{
    g_appDb = database;
}

db::DbError noAppDbError()
{
    return { db::ErrGeneral, QStringLiteral("La base de datos no está abierta.") };
}
