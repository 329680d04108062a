// Reading of the delimited text files the reference imports load: one open file at a time, its
// records taken in order and each record's fields left to right, and the import loop every
// import shares with its messages "Error de Apertura", "Error de Importación" and
// "Proceso Terminado".
#pragma once

#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace qvdfapi_mod {

// Opening results.
constexpr int OpenCannotOpen = -2;
constexpr int OpenFailed = -1;

// Opens the file (closing any other) before its first record: 0, OpenCannotOpen when it cannot
// be opened, OpenFailed for anything else. The record length is the longest record expected,
// not a limit; a line longer than 64 KiB is an error of that line.
int QVDFROpen(const QString &fileName, int recordLength, const QString &fieldDelimiter,
    const QString &stringDelimiter);
// 0 with the next record current; 1 at the end of the file; -1 when the next line cannot be
// read (QVDFRLineNumber and QVDFRErrorText tell which and why).
int QVDFRNext();
int QVDFRClose();
// Line number of the current (or unreadable) record, from 1.
int QVDFRLineNumber();
// Why the last open, record or field read failed.
QString QVDFRErrorText();
// False once a field of the current record could not be read.
bool RecordReadOk();
// Marks the current record unreadable for a reason of the import's own (a value out of its
// range); returns -1 like a failed field read.
int RecordFailed(const QString &why);
// Fields of the current record not read yet.
int FieldsLeft();

// The field readers take the next field of the current record and give 0, or -1 when it is
// missing or unreadable; a failed read leaves the variable as it was.
// At most n characters, without blanks around them.
int DfReadText(QString &text, int n);
// A number with "." as decimal point (an empty field is 0), rounded halves to even for whole
// number variables; a number the variable cannot hold is unreadable.
int DfReadNumber(int16_t &value);
int DfReadNumber(int32_t &value);
int DfReadNumber(double &value);
int DfReadNumber(Currency &value);
// A date with day, month and year in the given order ("dmy") split by the separator ("/"),
// built by YmdToDate; an impossible date is unreadable.
int DfReadDate(Date &date, const QString &order, const QString &separator);

// Writing, the counterpart of the reader (Windows-1252, CR LF).
int QVDFWOpen(
    const QString &fileName, const QString &fieldDelimiter, const QString &stringDelimiter);
int QVDFWPutText(const QString &text);
int QVDFWPutNumber(double value);
// Ends the record being written.
int QVDFWNext();
// Puts the file in place; -1 when it could not be written.
int QVDFWClose();
int DfWriteDate(const Date &date, const QString &order, const QString &separator);

// What an import does with each record: reads its fields with the readers above and stores it.
enum class RecordResult {
    Stored,
    // A field could not be read (or makes no sense): the loop reports the line and stops.
    Unreadable,
    // The import has shown its own message and stops.
    Stop,
};

struct ImportOutcome
{
    // 0 when the whole file was read and stored (or held no record), 1 otherwise; the import
    // then keeps nothing.
    int errorFlag = 0;
    int records = 0;
    // The line that could not be read, 0 when none.
    int badLine = 0;
};

// Said after a refused file: nothing of it reached the tables.
inline const QString NothingImported = QStringLiteral("No se importó nada.");

// What the import stores once the whole file is read: the message that closes the import (how
// many rows it stored), or nothing when it failed after showing why.
using StoreStep = std::function<std::optional<QString>()>;

// The import loop: opens the file (its name trimmed), hands each record to the import, closes
// the file, lets the import store what it read and shows the store step's message ("Proceso
// Terminado" without a store step). An open failure shows "Error de Apertura" (the file cannot
// be opened) or "Error de Importación"; an unreadable record shows "Error de Importación" with
// its line number, why and the line as the file has it, under the error icon, and the loop
// stops there; a file without records shows emptyText
// and stores nothing. After a refused record or a failed store the user is told that nothing
// was imported.
ImportOutcome ImportFile(const QString &fileName, int recordLength, const QString &fieldDelimiter,
    const std::function<RecordResult()> &readRecord, const StoreStep &store = {},
    const QString &emptyText = QStringLiteral("El archivo no tiene registros. ") + NothingImported);

} // namespace qvdfapi_mod
