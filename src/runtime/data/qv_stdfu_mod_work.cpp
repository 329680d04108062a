/*
 * Keeps one in-memory work database for the whole run, a count of how many times it has been
 * created, and a 64-bit Mersenne Twister shared by every random name. Alongside these it offers
 * helpers that build work tables field by field, name their indexes and create temporary files
 * exclusively. WorkDatabase opens the database once and bumps the serial, which WorkDatabaseSerial
 * hands out only while the database is open. The generator seeds itself from the clock on first
 * use unless SeedRandom came first, and RandomWorkName, TempFileName and the table creators all
 * draw their names from it.
 */
#include "runtime/data/qv_stdfu_mod_work.h"

#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/qv_locfu_mod.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <random>

namespace {

std::unique_ptr<db::Database> g_workDb;
quint64 g_workSerial = 0;
std::mt19937_64 g_random;
bool g_seeded = false;

void seedFromClock()
{
    std::random_device device;
    // Mixes the millisecond clock with two 32-bit draws from the device, one shifted into the high
    // half, so two runs started in the same millisecond still get different sequences.
    g_random.seed(
        quint64(QDateTime::currentMSecsSinceEpoch()) ^ (quint64(device()) << 32) ^ device());
    g_seeded = true;
}

QString withSlash(QString folder)
{
    folder = folder.trimmed();
    // An empty folder stays empty, so a name appended to it stands alone; "C:\tmp" becomes
    // "C:\tmp/" and "C:\tmp\" is left as it is.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))
        && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

QString tempFolder()
{
    QString folder = qEnvironmentVariable("TEMP").trimmed();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("TMP").trimmed();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return withSlash(folder);
}

// Creates the file only when nothing (not even a link) stands under the name.
bool createExclusive(const QString &path)
{
    QFile f(path);
    // NewOnly makes the open fail when anything already stands under the name, so a name taken
    // between the caller's exists check and this call is refused rather than reused.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

db::Database *WorkDb()
{
    return g_workDb.get();
}

namespace qv_stdfu_mod {

void WorkDatabase(int mode)
{
    if (mode == 0) {
        g_workDb.reset();
        return;
    }
    // A second creation request while the database is open keeps it and its serial, so the work
    // tables already made stay valid.
    if (g_workDb)
        return;
    seedFromClock();
    db::DbError e;
    g_workDb = db::Database::openMemory(&e);
    if (!g_workDb) {
        messages::show(QStringLiteral(" Error no. %1 %2").arg(e.number).arg(e.text));
        // A run cannot go on without the work database: the error is shown and the program ends.
        QV_LOCFU_MOD::EndProgram();
        return;
    }
    // Each creation counts, so a table made before a close and reopen holds an older serial than
    // WorkDatabaseSerial now gives.
    ++g_workSerial;
}

quint64 WorkDatabaseSerial()
{
    return g_workDb ? g_workSerial : 0;
}

void SeedRandom(double seed)
{
    // The seed is scaled by 1000 before rounding, so seeds that differ in the third decimal give
    // different sequences: 2.5 gives 2500, and 2.5004 also gives 2500.
    g_random.seed(quint64(std::llround(seed * 1000.0)));
    g_seeded = true;
}

double RandomNumber()
{
    if (!g_seeded)
        seedFromClock();
    return std::uniform_real_distribution<double>(0.0, 1.0)(g_random);
}

QString RandomWorkName()
{
    // Adding 100000 keeps six digits with a leading 1, and only the last five are kept: 0.4711
    // gives 104711, then "04711".
    const int n = int(RandomNumber() * 10000) + 100000;
    return QString::number(n).right(5) + QStringLiteral("_qv");
}

QString TempFileName(const QString &folder)
{
    if (!g_seeded)
        seedFromClock();
    const QString first = folder.trimmed().isEmpty() ? tempFolder() : withSlash(folder);
    QString name;
    // Ten names are tried in the chosen folder, then ten in the program's folder.
    for (const QString &dir : { first, withSlash(QCoreApplication::applicationDirPath()) }) {
        for (int i = 0; i < 10; ++i) {
            name = dir + RandomWorkName() + QStringLiteral(".TMP");
            if (!QFileInfo::exists(name) && createExclusive(name))
                return name;
        }
    }
    // After twenty refused names, name holds the last one tried, in the program's folder, and no
    // file was created under it.
    messages::show(QStringLiteral("Error: no se puede abrir un archivo en ") + first);
    return name;
}

void CreateWorkField(
    WorkTableDef &def, const QString &name, db::FieldType type, int size, bool counter)
{
    db::FieldDef f;
    f.name = name;
    // A counter is always stored as Long whatever type is passed, and the size counts only for
    // Text fields.
    f.type = counter ? db::FieldType::Long : type;
    if (f.type == db::FieldType::Text)
        f.width = size;
    def.table.fields << f;
    if (counter)
        def.counterFields << name;
}

void AddWorkField(WorkTableDef &def, const QString &name, db::FieldType type, int size)
{
    CreateWorkField(def, name, type, size, false);
}

bool CreateWorkTable(db::Database &database, const WorkTableDef &def, db::DbError *error)
{
    if (!database.createTable(def.table, error))
        return false;
    for (const QString &field : def.counterFields)
        if (!database.addCounter(def.table.name, field, error))
            return false;
    return true;
}

QString WorkIndexName(const QString &table, const QString &index)
{
    return table + QLatin1Char(' ') + index;
}

bool CreateWorkIndex(db::Database &database, const QString &table, const QString &index,
    const QString &fields, bool unique, bool primary, db::DbError *error)
{
    db::IndexDef def;
    def.name = WorkIndexName(table, index);
    def.unique = unique || primary;
    // For example, "+Field1; -[Field2]" gives Field1 ascending and Field2 descending with the
    // brackets dropped; empty parts between semicolons are skipped.
    for (QString part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        db::IndexColumn c;
        if (part.startsWith(QLatin1Char('-')) || part.startsWith(QLatin1Char('+'))) {
            c.descending = part.startsWith(QLatin1Char('-'));
            part = part.mid(1).trimmed();
        }
        if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
            part = part.mid(1, part.size() - 2);
        c.field = part;
        def.columns << c;
    }
    if (def.columns.isEmpty()) {
        if (error)
            *error
                = { db::ErrGeneral, QStringLiteral("El índice '%1' no tiene campos.").arg(index) };
        return false;
    }
    // Any old index of the same name is dropped first and its failure is ignored, so an index is
    // replaced rather than refused.
    database.dropIndex(def.name, nullptr);
    return database.createIndex(table, def, error);
}

} // namespace qv_stdfu_mod
