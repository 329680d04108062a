// Writes the presentation file of one declaration: its lines are staged in ARCHIVO, then written
// in that order to "<agent>_<YYYY><MM><S>.dat" in the folder the user chooses.
#pragma once

#include "platform/db/database.h"
#include "platform/values/currency.h"

#include <QString>
#include <QStringList>

namespace PGENERAARCHIVO_MOD {

struct Result
{
    bool written = false;
    QString path; // the file written
    QString message; // why nothing was written, for the user
    db::DbError error; // a database failure, when the message is empty
};

// "<agent>_<YYYY><MM><S>.dat"; empty when the agent code cannot be part of a file name (a folder
// separator, "..", a control character, or nothing at all).
QString fileName(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec);

// Stages the declaration's lines in ARCHIVO, in place of whatever it held, in one write
// transaction, and hands back that declaration's staged lines in order, as the file carries
// them. A text the file cannot carry stops it with a message naming the agent or the deed and
// the field; any failure leaves ARCHIVO as it was.
bool stage(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, Currency amount, QStringList *lines, QString *message, db::DbError *error);

// Writes the lines into the folder (blanks around it removed) under the name: Windows-1252,
// every line ending CR LF, through a temporary file put in place at the end. An existing file is
// replaced; a symbolic link at that name is refused.
bool writeFile(const QString &folder, const QString &name, const QStringList &lines, QString *path,
    QString *message);

// The whole generation into a folder already chosen: the entry of the presentation panel.
Result generate(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, Currency amount, const QString &folder);

// The procedure on the application's database: stages the lines, asks for the folder, writes
// the file and says "Generado" with it; "Cancelado" when no folder was chosen, the staged lines
// staying; otherwise what went wrong.
void Execute(
    const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, Currency amount);

// Shows the outcome of generate(): "Generado" naming the file and its folder, the message, or
// the database error.
void show(const Result &result);

// "Generado el archivo "<name>"", then on a line of its own "en la carpeta "<folder>".", for the
// file written at path.
QString generatedMessage(const QString &path);
inline const QString CancelledMessage = QStringLiteral("Cancelado");
inline const QString FolderTitle = QStringLiteral("Seleccione una Carpeta para GRABAR el Archivo");

} // namespace PGENERAARCHIVO_MOD
