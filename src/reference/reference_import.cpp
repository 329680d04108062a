/*
 * Shared steps of the three imports. chooseAndImport asks for a TXT file, remembers its folder for
 * the next call, and hands the name to the import. storeAll wraps an import's writes in one
 * transaction and shows any failure. counted builds the count in the closing messages.
 */
#include "reference_import.h"

#include "agents/agents_support.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/qvcmddlg_mod.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace reference_import {

namespace {

// The folder of the last file imported in this run; the documents folder before the first.
QString &lastFolder()
{
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

} // namespace

bool chooseAndImport(const QString &title, const std::function<bool(const QString &)> &import)
{
    QString fileName;
    int rc = 0;
    QVCMDDLG_MOD::SelectFile(
        fileName, lastFolder(), QStringLiteral("TXT"), title, QString(), 1, rc);
    // rc is 1 only when a file was chosen; any other value counts as cancelled.
    if (rc != 1) {
        messages::info(QStringLiteral("Cancela"));
        return false;
    }
    fileName = fileName.trimmed();
    // The folder is stored before the import runs, so even a failed import opens the next dialog
    // in that folder.
    lastFolder() = QFileInfo(fileName).absolutePath();
    return import(fileName);
}

bool storeAll(const std::function<bool(db::Database &, db::DbError &)> &writes)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return false;
    db::DbError error;
    db::Transaction transaction(*dbase);
    // Short-circuit order: the writes run only after begin succeeds and commit only after the
    // writes succeed; any false skips the rest and leads to the rollback.
    const bool ok
        = transaction.begin(&error) && writes(*dbase, error) && transaction.commit(&error);
    if (!ok) {
        transaction.rollback();
        agents_support::showDbError(error);
    }
    // Reached on both paths, so locks are freed after a commit and after a rollback.
    dbase->freeLocks();
    return ok;
}

QString counted(int n, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

} // namespace reference_import
