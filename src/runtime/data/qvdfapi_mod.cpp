/*
 * Wraps one delimited reader and one delimited writer, each made once for the whole program, in
 * calls that return integers, and runs the import loop every import shares. A record's state lives
 * in two globals: QVDFROpen and QVDFRNext reset them, and each field reader that fails records the
 * first reason and returns -1. An import can therefore read all its fields and check RecordReadOk
 * once. ImportFile drives the order open, next, the import's readRecord for each record, close,
 * then the store step, and closes its busy window before each message it shows.
 */
#include "runtime/data/qvdfapi_mod.h"

#include "platform/delimited/delimited_reader.h"
#include "platform/delimited/delimited_writer.h"
#include "runtime/dialogs/busy_progress.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qvdtfun_mod.h"

#include <QFileInfo>

#include <cmath>
#include <limits>
#include <optional>

namespace qvdfapi_mod {

namespace {

delimited::Reader &reader()
{
    // The reader is made on first use and kept for the run, so every import uses this one reader.
    static delimited::Reader r;
    return r;
}

delimited::Writer &writer()
{
    static delimited::Writer w;
    return w;
}

bool g_recordOk = true;
QString g_error;

// The first failure of a record is the one reported.
int recordError(const QString &why)
{
    // Later failures of the same record are ignored, so the message names the field that broke
    // first; QVDFROpen and QVDFRNext clear the flag again.
    if (g_recordOk) {
        g_recordOk = false;
        g_error = why;
    }
    return -1;
}

int failed()
{
    return recordError(reader().errorText());
}

// A whole number read for a variable of the range given.
template <typename T> int readWhole(T &value)
{
    QString text;
    if (!reader().readNumberText(text))
        return failed();
    // A whole number as it stands; one with decimals rounds halves to even, as the numbers have
    // always been converted.
    bool whole = false;
    const qlonglong n = text.toLongLong(&whole);
    // Text that is not a plain integer is read as a double and rounded by nearbyint in the default
    // rounding mode, so "2.5" gives 2 and "3.5" gives 4.
    const double rounded = whole ? double(n) : std::nearbyint(text.toDouble());
    // The range check is made on the double before the cast, so "40000" for an int16_t is refused
    // here rather than wrapped.
    if (rounded < double(std::numeric_limits<T>::min())
        || rounded > double(std::numeric_limits<T>::max())) {
        return recordError(QStringLiteral("El campo %1 está fuera de rango: %2")
                               .arg(reader().fieldNumber())
                               .arg(reader().quotedField()));
    }
    value = T(rounded);
    return 0;
}

} // namespace

int QVDFROpen(
    const QString &fileName, int, const QString &fieldDelimiter, const QString &stringDelimiter)
{
    g_recordOk = true;
    g_error.clear();
    // Only CannotOpen is told apart for the caller; every other failure returns OpenFailed, and in
    // both cases the reader's text is kept for QVDFRErrorText.
    switch (reader().open(fileName, fieldDelimiter, stringDelimiter)) {
    case delimited::Reader::OpenResult::Ok:
        return 0;
    case delimited::Reader::OpenResult::CannotOpen:
        g_error = reader().errorText();
        return OpenCannotOpen;
    case delimited::Reader::OpenResult::Failed:
        break;
    }
    g_error = reader().errorText();
    return OpenFailed;
}

int QVDFRNext()
{
    g_recordOk = true;
    g_error.clear();
    switch (reader().next()) {
    case delimited::Reader::NextResult::Record:
        return 0;
    case delimited::Reader::NextResult::End:
        return 1;
    case delimited::Reader::NextResult::BadRecord:
        break;
    }
    // A line that cannot be split into fields marks the record failed, so RecordReadOk is false
    // before any field is read.
    g_recordOk = false;
    g_error = reader().errorText();
    return -1;
}

int QVDFRClose()
{
    reader().close();
    return 0;
}

int QVDFRLineNumber()
{
    return reader().lineNumber();
}

QString QVDFRErrorText()
{
    return g_error;
}

bool RecordReadOk()
{
    return g_recordOk;
}

int RecordFailed(const QString &why)
{
    return recordError(why);
}

int FieldsLeft()
{
    return reader().fieldsLeft();
}

int DfReadText(QString &text, int n)
{
    QString field;
    if (!reader().readText(field, n))
        return failed();
    // The text ends at a NUL, as the field reader's buffer always has.
    const qsizetype nul = field.indexOf(QChar(0));
    // For example, "AB\0CD" gives "AB", while a field without a NUL is kept whole.
    text = nul < 0 ? field : field.left(nul);
    return 0;
}

int DfReadNumber(int16_t &value)
{
    return readWhole(value);
}

int DfReadNumber(int32_t &value)
{
    return readWhole(value);
}

int DfReadNumber(double &value)
{
    double v = 0;
    if (!reader().readNumber(v))
        return failed();
    value = v;
    return 0;
}

int DfReadNumber(Currency &value)
{
    QString text;
    if (!reader().readNumberText(text))
        return failed();
    // From the digits, so money does not pass through a double.
    const auto c = Currency::fromText(text.startsWith(QLatin1Char('+')) ? text.mid(1) : text);
    if (!c) {
        return recordError(QStringLiteral("El campo %1 está fuera de rango: %2")
                               .arg(reader().fieldNumber())
                               .arg(reader().quotedField()));
    }
    value = *c;
    return 0;
}

int DfReadDate(Date &date, const QString &order, const QString &separator)
{
    int y = 0, m = 0, d = 0;
    if (!reader().readDate(y, m, d, order, separator))
        return failed();
    bool yearOutOfRange = false;
    const Date built = qvdtfun_mod::YmdToDate(Variant(y), Variant(m), Variant(d), &yearOutOfRange);
    // Quoted as the file has it, not as the program read it.
    if (yearOutOfRange || built.isEmpty()) {
        return recordError(QStringLiteral("El campo %1 no es una fecha válida: %2")
                               .arg(reader().fieldNumber())
                               .arg(reader().quotedField()));
    }
    date = built;
    return 0;
}

int QVDFWOpen(
    const QString &fileName, const QString &fieldDelimiter, const QString &stringDelimiter)
{
    return writer().open(fileName, fieldDelimiter, stringDelimiter) ? 0 : OpenFailed;
}

int QVDFWPutText(const QString &text)
{
    // Each put first checks that the writer is open, and returns -1 without writing when it is
    // not.
    if (!writer().isOpen())
        return -1;
    writer().putText(text);
    return 0;
}

int QVDFWPutNumber(double value)
{
    if (!writer().isOpen())
        return -1;
    writer().putNumber(value);
    return 0;
}

int QVDFWNext()
{
    return writer().next() ? 0 : -1;
}

int QVDFWClose()
{
    return writer().close() ? 0 : -1;
}

int DfWriteDate(const Date &date, const QString &order, const QString &separator)
{
    if (!writer().isOpen())
        return -1;
    if (date.isEmpty()) {
        // An empty date is written as an empty text field, not through putDate.
        writer().putText(QString());
        return 0;
    }
    writer().putDate(date.year(), date.month(), date.day(), order, separator);
    return 0;
}

ImportOutcome ImportFile(const QString &fileName, int recordLength, const QString &fieldDelimiter,
    const std::function<RecordResult()> &readRecord, const StoreStep &store,
    const QString &emptyText)
{
    ImportOutcome outcome;
    // Imports give the reader no string delimiter.
    const int opened = QVDFROpen(fileName.trimmed(), recordLength, fieldDelimiter, QString());
    if (opened < 0) {
        messages::info(opened == OpenCannotOpen ? QStringLiteral("Error de Apertura")
                                                : QStringLiteral("Error de Importación"));
        outcome.errorFlag = 1;
        return outcome;
    }
    // A long file shows its progress; the window goes before any message.
    std::optional<busy_progress::Scope> busy;
    busy.emplace(QStringLiteral("Importando %1 ...").arg(QFileInfo(fileName.trimmed()).fileName()));
    while (true) {
        busy_progress::tick();
        const int next = QVDFRNext();
        // 1 means end of file; -1 goes on as Unreadable without calling readRecord.
        if (next > 0)
            break;
        RecordResult result = RecordResult::Unreadable;
        if (next == 0) {
            result = readRecord();
            // A field that failed makes the record unreadable even if it was stored.
            if (result == RecordResult::Stored && !RecordReadOk())
                result = RecordResult::Unreadable;
        }
        if (result == RecordResult::Stored) {
            ++outcome.records;
            continue;
        }
        // Unreadable and Stop both end the import here, but only Unreadable gets a message from
        // the loop, since Stop has already shown its own.
        outcome.errorFlag = 1;
        busy.reset();
        // The line text is taken before QVDFRClose, while the reader still holds the current line.
        const QString badText = reader().lineText();
        QVDFRClose();
        if (result == RecordResult::Unreadable) {
            // badLine is set only for an unreadable record; after a Stop it stays 0.
            outcome.badLine = QVDFRLineNumber();
            QString text
                = QStringLiteral("Error de Importación en la línea %1").arg(outcome.badLine);
            if (!g_error.isEmpty())
                text += QStringLiteral(": ") + g_error + QLatin1Char('.');
            // The line as it stands in the file, for the user to find and mend it.
            if (!badText.isEmpty())
                text += QLatin1Char('\n') + delimited::Reader::quote(badText, 120);
            messages::error(text + QLatin1Char('\n') + NothingImported);
        }
        return outcome;
    }
    QVDFRClose();
    // Every record is either stored or ends the loop, so records == 0 here means the file held no
    // record at all.
    if (outcome.records == 0) {
        busy.reset();
        messages::info(emptyText);
        return outcome;
    }
    const std::optional<QString> done
        = store ? store() : std::optional<QString>(QStringLiteral("Proceso Terminado"));
    busy.reset();
    if (!done) {
        outcome.errorFlag = 1;
        messages::info(NothingImported);
        return outcome;
    }
    messages::info(*done);
    return outcome;
}

} // namespace qvdfapi_mod
