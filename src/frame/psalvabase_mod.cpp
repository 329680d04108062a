/*
 * Saves and restores the application database by way of a temporary file beside the target. The
 * copy is written or copied under a unique name, opened and checked with the password, brought to
 * this version's schema, and only then renamed over the target, so a failed step leaves the
 * earlier file in place. Leftovers of a killed earlier run are removed before each attempt.
 * Execute drives both directions from the dialogs. A restore closes the open database through a
 * callback just before the rename and ends the program afterwards; when the replace fails after
 * that close, the database is reopened.
 */
#include "frame/psalvabase_mod.h"

#include "frame/mainform.h"
#include "frame/panel.h"
#include "frame/qv_disp_mod.h"
#include "frame/qv_disp_mod_main.h"
#include "frame/schema.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/qvcmddlg_mod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

namespace PSALVABASE_MOD {

namespace {

// Uses the platform's own separators, because these paths appear in messages shown to the user.
QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A name beside the target that no other file has: the target's name, ".tmp" and eight
// lower-case hexadecimal digits.
QString temporaryNameFor(const QString &target)
{
    QString name;
    do {
        // The random 32-bit value is padded with zeros to exactly eight hex digits, the width
        // removeLeftoversOf's pattern requires. A new value is drawn for as long as a file of that
        // name exists.
        name = target
            + QStringLiteral(".tmp%1").arg(
                QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (QFileInfo::exists(name));
    return name;
}

// Removes what an earlier copy to target left when the program was killed half-way: its
// temporary file and that file's journals, matched by the exact form of their names, and no
// other file.
void removeLeftoversOf(const QString &target)
{
    const QFileInfo info(target);
    // The target's file name is escaped so that its dots match literally. The optional suffix also
    // catches the -journal, -wal and -shm files that may lie beside the temporary file.
    const QRegularExpression own(QStringLiteral("^%1\\.tmp[0-9a-f]{8}(-journal|-wal|-shm)?$")
                                     .arg(QRegularExpression::escape(info.fileName())));
    const QDir dir = info.absoluteDir();
    // Hidden and system files are listed too, so leftovers carrying those attributes are found as
    // well.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (own.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code ec;
    // With the error-code overload, a missing file or one that cannot be compared yields false
    // instead of throwing. Paths go through the local 8-bit file-name encoding.
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
        std::filesystem::path(QFile::encodeName(b).toStdString()), ec);
}

bool renameOver(const QString &from, const QString &to, QString *why)
{
    std::error_code ec;
    // The error-code overload reports failure instead of throwing. Renaming onto an existing file
    // replaces it, which lets the checked copy take the old file's place in one step.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
        std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    // why is filled only on failure, and only when the caller gave one.
    if (ec && why)
        *why = QStringLiteral("No se puede poner la copia %1 en lugar de %2.\n%3")
                   .arg(nativePath(from), nativePath(to),
                       QString::fromLocal8Bit(ec.message().c_str()));
    return !ec;
}

// Outcomes of checkCopy, in the order its checks run; ReplaceDatabase maps each one to its own
// message.
enum class Check { Good, DoesNotOpen, Damaged, Foreign };

// Opens our own temporary copy, checks it, brings its schema up to this version, and leaves it
// as a plain file without a write-ahead log, so that it stands alone wherever it is put.
Check checkCopy(const QString &copy, const QString &password, QString *why)
{
    db::DbError e;
    db::Database::OpenOptions options;
    options.standalone = true;
    auto d = db::Database::open(copy, password, options, &e);
    if (!d)
        return Check::DoesNotOpen;
    // A file that opens but fails the integrity check is reported Damaged before any table check
    // runs.
    if (!d->integrityCheck(why))
        return Check::Damaged;
    if (!schema::belongsToProgram(*d, why))
        return Check::Foreign;
    // ensure may change the copy's schema. A refusal is reported as Foreign, with the database
    // error's text in why.
    if (!schema::ensure(*d, &e)) {
        *why = e.text;
        return Check::Foreign;
    }
    return Check::Good;
}

// The captions of the open panels other than the main panel, in the order they were opened.
QStringList otherOpenPanels()
{
    QStringList captions;
    if (MainForm *main = MainForm::instance())
        for (const Panel *p : main->panels())
            if (p->isOpenPanel() && !p->staysBelowOthers())
                captions << p->windowTitle();
    return captions;
}

bool copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    // NewOnly makes the open fail if the temporary name was taken in the meantime. The file is
    // created readable and writable by its owner only.
    if (!in.open(QIODevice::ReadOnly)
        || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    QByteArray chunk;
    // Copies in 1 MiB pieces. An empty read ends the loop both at end of file and on a read error;
    // the error check below tells the two apart.
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return false;
    // The flush, and the error check after close, catch a write that fails only when buffered data
    // reaches the disk.
    if (in.error() != QFileDevice::NoError || !out.flush())
        return false;
    out.close();
    return out.error() == QFileDevice::NoError;
}

} // namespace

bool SaveCopy(
    db::Database &source, const QString &password, const QString &folder, QString *message)
{
    const QString target = QDir(folder).filePath(BackupName);
    removeLeftoversOf(target);
    const QString temp = temporaryNameFor(target);
    db::DbError e;
    QString why;
    // Each step runs only if the one before it succeeded, and a failed check gives one fixed text
    // whichever check it was. Only a successful rename returns here; every other path falls
    // through to the cleanup and the message below.
    if (!source.backupTo(temp, password, &e))
        why = e.text;
    else if (QString detail; checkCopy(temp, password, &detail) != Check::Good)
        why = QStringLiteral("La copia escrita no pasa la verificación.");
    else if (renameOver(temp, target, &why))
        return true;
    // Only the temporary name and its companions are removed, so an earlier copy at target stays
    // as it was.
    db::Database::removeFiles(temp);
    *message
        = QStringLiteral("No se pudieron salvar los datos en %1.\n%2").arg(nativePath(target), why);
    return false;
}

bool ReplaceDatabase(const QString &backup, const QString &databaseFile, const QString &password,
    const std::function<void()> &beforeReplace, QString *message)
{
    const QString shown = nativePath(backup);
    // The checks run from the cheapest to the costliest, and none of them touches the live
    // database.
    if (!QFileInfo(backup).isFile()) {
        *message = QStringLiteral("No se encuentra el archivo %1. No se restauró nada.").arg(shown);
        return false;
    }
    // Also catches a different path to the same file, such as a link. When the two files cannot be
    // compared, the result is false and the restore goes on.
    if (sameFile(backup, databaseFile)) {
        *message = QStringLiteral("El archivo %1 es la base de datos en uso, no una copia de "
                                  "seguridad: elija la copia %2 que quiere restaurar. No se "
                                  "restauró nada.")
                       .arg(shown, BackupName);
        return false;
    }
    // Checked on a copy beside the database, which is then what goes into place.
    removeLeftoversOf(databaseFile);
    const QString temp = temporaryNameFor(databaseFile);
    // A failed copy may have left a partial file, so that file is removed too.
    if (!copyFile(backup, temp)) {
        db::Database::removeFiles(temp);
        *message = QStringLiteral("No se pudo copiar %1 a la carpeta de datos %2. No se restauró "
                                  "nada.")
                       .arg(shown, nativePath(QFileInfo(databaseFile).absolutePath()));
        return false;
    }
    QString detail;
    // Each failing case removes the temporary copy and returns before beforeReplace is called, so
    // the open database is left untouched.
    switch (checkCopy(temp, password, &detail)) {
    case Check::Good:
        break;
    case Check::DoesNotOpen:
        *message = QStringLiteral("El archivo %1 no es una copia de la base de datos de esta "
                                  "instalación: no se abre con su contraseña, o está dañado. No "
                                  "se restauró nada.")
                       .arg(shown);
        db::Database::removeFiles(temp);
        return false;
    case Check::Damaged:
        *message = QStringLiteral("El archivo %1 está dañado: no pasa la verificación de "
                                  "integridad. No se restauró nada.")
                       .arg(shown);
        db::Database::removeFiles(temp);
        return false;
    case Check::Foreign:
        *message = QStringLiteral("El archivo %1 no es una copia de la base de datos del "
                                  "programa. No se restauró nada.")
                       .arg(shown);
        db::Database::removeFiles(temp);
        return false;
    }
    // Runs only once the copy has passed every check; in Execute it closes the application
    // database and records that it did so.
    if (beforeReplace)
        beforeReplace();
    // A log left beside the database means it is still open elsewhere; the log would be applied
    // to the restored file.
    if (QFileInfo::exists(databaseFile + QStringLiteral("-wal"))) {
        db::Database::removeFiles(temp);
        *message = QStringLiteral("La base de datos %1 está abierta en otro programa. Ciérrelo y "
                                  "vuelva a intentar. No se restauró nada.")
                       .arg(nativePath(databaseFile));
        return false;
    }
    QString why;
    // If the rename fails, the old database file is still in place, and only the temporary copy is
    // removed.
    if (!renameOver(temp, databaseFile, &why)) {
        db::Database::removeFiles(temp);
        *message = QStringLiteral("No se pudo reemplazar la base de datos %1; se conserva la "
                                  "anterior.\n%2")
                       .arg(nativePath(databaseFile), why);
        return false;
    }
    // No -wal file exists at this point, so a -shm file left by the old database belongs to no log
    // and is removed; the result of the removal is not checked.
    QFile::remove(databaseFile + QStringLiteral("-shm"));
    return true;
}

void Execute(int mode)
{
    // The data folder stands for the installation folder the dialogs started in.
    const QString initial = QV_DISP_MOD::DataPath();
    // Mode 1 saves; every other mode falls through to the restore below.
    if (mode == 1) {
        QString folder;
        // Any result other than 1 from the folder dialog counts as a cancel.
        if (QVCMDDLG_MOD::BrowseFolder(folder, initial,
                QStringLiteral("Seleccione una Carpeta para SALVAR DATOS "
                               "DEL SISTEMA"))
            != 1) {
            messages::info(QStringLiteral("Cancelado"));
            return;
        }
        QString message;
        db::Database *d = AppDb();
        if (!d) {
            messages::error(QStringLiteral("No hay una base de datos abierta para salvar."));
            return;
        }
        // Spaces around the chosen folder are trimmed before the backup name is joined to it.
        if (SaveCopy(*d, QV_DISP_MOD::DatabasePassword(), folder.trimmed(), &message))
            messages::info(QStringLiteral("Datos Salvados"));
        else
            messages::error(message);
        return;
    }

    // The database is closed for the exchange: no other panel may be reading it.
    if (QV_DISP_MOD::openPanels() > 1) {
        QString text = QStringLiteral("Cierre las demás ventanas del aplicativo antes de "
                                      "restaurar la base de datos.");
        // The count can be above one while this list is empty; the message then names no windows.
        const QStringList open = otherOpenPanels();
        if (!open.isEmpty())
            text += QStringLiteral("\nVentanas abiertas: %1.").arg(open.join(QStringLiteral(", ")));
        messages::warning(text);
        return;
    }
    // The notice comes before the file dialog, so the user learns that the program will end before
    // choosing a file.
    messages::info(QStringLiteral("Para Restaurar la Base de Datos el aplicativo después se "
                                  "cerrará!"));
    QString file;
    int selected = 0;
    QVCMDDLG_MOD::SelectFile(file, initial, QStringLiteral("MDB"),
        QStringLiteral("RESTAURACION DE DATOS DEL SISTEMA"), QString(), 1, selected);
    // Only 1 goes on; any other value in selected is treated as a cancel.
    if (selected != 1) {
        messages::info(QStringLiteral("Cancela"));
        return;
    }
    QString message;
    // Set only by the callback, which ReplaceDatabase calls after every check has passed. It tells
    // the failure path below whether the live database has to be reopened.
    bool closed = false;
    const bool ok = ReplaceDatabase(
        file, QV_DISP_MOD::DatabaseFile(), QV_DISP_MOD::DatabasePassword(),
        [&] {
            QV_DISP_MOD::CloseAppDb();
            closed = true;
        },
        &message);
    if (!ok) {
        messages::error(message);
        QString reopenMessage;
        // A failure before the close leaves the database open and the program running. A failure
        // after the close reopens the database, and if reopening fails too, the program ends at
        // once.
        if (closed && !QV_DISP_MOD::ReopenAppDb(&reopenMessage)) {
            messages::error(reopenMessage);
            QV_DISP_MOD::EndProgramNow();
        }
        return;
    }
    messages::info(QStringLiteral("Datos Restaurados. El aplicativo se cerrará. Vuelva a "
                                  "ingresar!"));
    // On success the program always ends, because the closed database is not reopened in this
    // process.
    QV_DISP_MOD::EndProgramNow();
}

} // namespace PSALVABASE_MOD
