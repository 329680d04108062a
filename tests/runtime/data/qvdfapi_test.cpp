/*
 * Exercises the delimited-text reader and writer and the ImportFile loop built on them. The reader
 * takes no handle, so its open file is shared state: QVDFROpen opens it, QVDFRNext moves to the
 * next record, each DfRead call takes the next field of that record into a variable and returns 0
 * or -1, RecordReadOk tells whether every read of the record so far succeeded, and QVDFRClose ends
 * it. ImportFile opens the file, calls the record callback for each record, runs an optional store
 * step once at the end and closes with a message.
 */
#include "runtime/data/qvdfapi_mod.h"
#include "support/scripted_messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Always writes import.txt in dir, so a second call in the same dir replaces the first file; it
// uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value.
QString fixture(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath("import.txt");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// One row of the due-date file as an import reads it.
struct DueDate
{
    int16_t year = 0, month = 0, group = 0;
    Date due;
    QString description;
};

// Field results are ignored one by one and RecordReadOk is checked once, so a record with any
// failed read is refused whole and adds no row.
qvdfapi_mod::RecordResult readDueDate(QList<DueDate> &rows)
{
    DueDate r;
    qvdfapi_mod::DfReadNumber(r.year);
    qvdfapi_mod::DfReadNumber(r.month);
    qvdfapi_mod::DfReadNumber(r.group);
    // Day, month, year separated by "/"; "16/2/16" reads as 16 February 2016.
    qvdfapi_mod::DfReadDate(r.due, "dmy", "/");
    qvdfapi_mod::DfReadText(r.description, 16);
    if (!qvdfapi_mod::RecordReadOk())
        return qvdfapi_mod::RecordResult::Unreadable;
    rows << r;
    return qvdfapi_mod::RecordResult::Stored;
}

} // namespace

// The path has blanks around it and still opens; with no store step given, the closing message is
// an information box.
TEST(DelimitedImport, ReadsEveryRecordAndEndsWithProcesoTerminado)
{
    QTemporaryDir dir;
    const QString path = fixture(dir,
        "2016;1;8;15/01/2016;Vencimiento de enero\r\n"
        "2016;2;8.6;16/2/16;Feb\r\n");
    ScriptedMessages messages;
    QList<DueDate> rows;
    const auto outcome
        = qvdfapi_mod::ImportFile("  " + path + " ", 37, ";", [&] { return readDueDate(rows); });
    EXPECT_EQ(outcome.errorFlag, 0);
    EXPECT_EQ(outcome.records, 2);
    ASSERT_EQ(messages.texts(), QStringList({ "Proceso Terminado" }));
    EXPECT_EQ(messages.shown().at(0).icon, messages::Icon::Information);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].description, "Vencimiento de e"); // cut to the 16 asked for
    EXPECT_EQ(rows[0].due, *Date::fromYmd(2016, 1, 15));
    EXPECT_EQ(rows[1].group, 9); // 8.6 read into a whole number
    EXPECT_EQ(rows[1].due, *Date::fromYmd(2016, 2, 16));
    EXPECT_EQ(rows[1].description, "Feb"); // exactly the field, no blanks from a buffer
}

TEST(DelimitedImport, AFileWithoutRecordsStoresNothingAndSaysSo)
{
    QTemporaryDir dir;
    // An empty file and a file of line breaks, blanks and a trailing control byte both count as
    // having no records: neither callback runs and only the message passed last is shown.
    for (const QByteArray &bytes : { QByteArray(), QByteArray("\r\n   \r\n\x1a") }) {
        const QString path = fixture(dir, bytes);
        ScriptedMessages messages;
        int calls = 0, stores = 0;
        const auto outcome = qvdfapi_mod::ImportFile(
            path, 50, ";",
            [&] {
                ++calls;
                return qvdfapi_mod::RecordResult::Stored;
            },
            [&] {
                ++stores;
                return std::optional<QString>("Proceso Terminado");
            },
            "Nada que importar.");
        EXPECT_EQ(outcome.errorFlag, 0);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(stores, 0);
        EXPECT_EQ(messages.texts(), QStringList({ "Nada que importar." }));
    }
}

// Every failure to open returns errorFlag 1 without calling the record callback.
TEST(DelimitedImport, OpenFailuresAreReported)
{
    QTemporaryDir dir;
    ScriptedMessages messages;
    int calls = 0;
    const auto count = [&] {
        ++calls;
        return qvdfapi_mod::RecordResult::Stored;
    };
    // QVDFROpen alone shows no box; only the three ImportFile calls add messages.
    EXPECT_EQ(qvdfapi_mod::QVDFROpen(dir.filePath("missing.txt"), 50, ";", ""),
        qvdfapi_mod::OpenCannotOpen);
    EXPECT_EQ(qvdfapi_mod::ImportFile(dir.filePath("missing.txt"), 50, ";", count).errorFlag, 1);
    // An empty path is reported as an open error, like a missing file.
    EXPECT_EQ(qvdfapi_mod::ImportFile("", 50, ";", count).errorFlag, 1);
    const QString path = fixture(dir, "x\n");
    // An existing file with an empty delimiter gets the import error message instead.
    EXPECT_EQ(qvdfapi_mod::ImportFile(path, 50, "", count).errorFlag, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(messages.texts(),
        QStringList({ "Error de Apertura", "Error de Apertura", "Error de Importación" }));
}

TEST(DelimitedImport, UnreadableRecordIsReportedWithItsLineAndStopsTheImport)
{
    struct Case
    {
        QByteArray badLine;
        QString why;
    };
    // Each case breaks the third line another way: a non-number, an impossible date, a date with
    // other separators, a missing field, a value beyond int16_t, and a 70000-byte line.
    const Case cases[] = {
        { "2016;x;8;15/03/2016;Marzo", "no es un número" },
        { "2016;3;8;31/02/2016;Marzo", "no es una fecha válida" },
        { "2016;3;8;15-03-2016;Marzo", "no es una fecha" },
        { "2016;3;8", "Falta el campo 4" },
        { "2016;99999;8;15/03/2016;Marzo", "fuera de rango" },
        { QByteArray(70000, 'x'), "demasiado larga" },
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = fixture(dir,
            "2016;1;8;15/01/2016;Enero\r\n"
            "\r\n"
                + c.badLine + "\r\n2016;4;8;15/04/2016;Abril\r\n");
        ScriptedMessages messages;
        QList<DueDate> rows;
        const auto outcome
            = qvdfapi_mod::ImportFile(path, 37, ";", [&] { return readDueDate(rows); });
        EXPECT_EQ(outcome.errorFlag, 1);
        EXPECT_EQ(outcome.badLine, 3);
        // The first record was read before the error, yet the message still ends by saying nothing
        // was imported.
        EXPECT_EQ(outcome.records, 1);
        EXPECT_EQ(rows.size(), 1) << "nothing after the bad line is read";
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().at(0).startsWith("Error de Importación en la línea 3"))
            << messages.texts().at(0).toStdString();
        EXPECT_TRUE(messages.texts().at(0).contains(c.why)) << messages.texts().at(0).toStdString();
        EXPECT_TRUE(messages.texts().at(0).endsWith("\nNo se importó nada."))
            << messages.texts().at(0).toStdString();
    }
}

// Stop ends the import as a failure, but silently and with no bad line; only the first record
// counts.
TEST(DelimitedImport, AnImportThatStopsShowsNothingMore)
{
    QTemporaryDir dir;
    const QString path = fixture(dir, "1\n2\n3\n");
    ScriptedMessages messages;
    int calls = 0;
    const auto outcome = qvdfapi_mod::ImportFile(path, 10, ";", [&] {
        int32_t v = 0;
        qvdfapi_mod::DfReadNumber(v);
        return ++calls == 2 ? qvdfapi_mod::RecordResult::Stop : qvdfapi_mod::RecordResult::Stored;
    });
    EXPECT_EQ(outcome.errorFlag, 1);
    EXPECT_EQ(outcome.records, 1);
    EXPECT_EQ(outcome.badLine, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(DelimitedImport, FieldReadersOfTheNomenclatorLayout)
{
    QTemporaryDir dir;
    // Ten fields split on "|"; the empty fields between delimiters read as empty text and still
    // succeed.
    const QString path
        = fixture(dir, "105|Compraventa|Compraventa de inmuebles|||x|0.025|1234.5678|-3|2.5\n");
    ASSERT_EQ(qvdfapi_mod::QVDFROpen(path, 506, "|", ""), 0);
    ASSERT_EQ(qvdfapi_mod::QVDFRNext(), 0);
    int32_t code = 0;
    QString conceptText, description, rule1, rule2, computation;
    double rate = 0;
    Currency minimum;
    int16_t negative = 0, half = 0;
    EXPECT_EQ(qvdfapi_mod::DfReadNumber(code), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadText(conceptText, 40), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadText(description, 100), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadText(rule1, 50), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadText(rule2, 65), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadText(computation, 200), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadNumber(rate), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadNumber(minimum), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadNumber(negative), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadNumber(half), 0);
    EXPECT_TRUE(qvdfapi_mod::RecordReadOk());
    EXPECT_EQ(code, 105);
    EXPECT_EQ(description, "Compraventa de inmuebles");
    EXPECT_EQ(rule1, "");
    EXPECT_EQ(rate, 0.025);
    EXPECT_EQ(minimum, *Currency::fromText("1234.5678"));
    EXPECT_EQ(negative, -3);
    EXPECT_EQ(half, 2); // halves to even
    // Past the last field: the read fails and the variable keeps its value.
    double extra = 7;
    EXPECT_EQ(qvdfapi_mod::DfReadNumber(extra), -1);
    EXPECT_EQ(extra, 7);
    // One failed read marks the whole record failed, even after ten good ones.
    EXPECT_FALSE(qvdfapi_mod::RecordReadOk());
    // QVDFRNext returns 1 when no record is left.
    EXPECT_EQ(qvdfapi_mod::QVDFRNext(), 1);
    EXPECT_EQ(qvdfapi_mod::QVDFRClose(), 0);
}

// Written with the same date format the reader uses, so value and text read back unchanged;
// QVDFWNext ends the record before the file is closed.
TEST(DelimitedImport, WrittenDatesReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    ASSERT_EQ(qvdfapi_mod::QVDFWOpen(path, ";", ""), 0);
    EXPECT_EQ(qvdfapi_mod::DfWriteDate(*Date::fromYmd(2016, 7, 9), "dmy", "/"), 0);
    EXPECT_EQ(qvdfapi_mod::QVDFWPutText("Independencia"), 0);
    EXPECT_EQ(qvdfapi_mod::QVDFWNext(), 0);
    EXPECT_EQ(qvdfapi_mod::QVDFWClose(), 0);

    ASSERT_EQ(qvdfapi_mod::QVDFROpen(path, 50, ";", ""), 0);
    ASSERT_EQ(qvdfapi_mod::QVDFRNext(), 0);
    Date d;
    QString text;
    EXPECT_EQ(qvdfapi_mod::DfReadDate(d, "dmy", "/"), 0);
    EXPECT_EQ(qvdfapi_mod::DfReadText(text, 40), 0);
    EXPECT_EQ(d, *Date::fromYmd(2016, 7, 9));
    EXPECT_EQ(text, "Independencia");
    qvdfapi_mod::QVDFRClose();
}

// The store step runs once after every record is read; the text it returns becomes the closing
// message, and nullopt counts as a failure, after which "No se importó nada." follows the step's
// own message.
TEST(DelimitedImport, TheStoreStepDecidesTheLastMessage)
{
    QTemporaryDir dir;
    const QString path = fixture(dir, "2016;1;8;15/01/2016;Enero\r\n");
    struct Case
    {
        bool stores;
        int errorFlag;
        QStringList texts;
    };
    const Case cases[] = {
        { true, 0, { "Actualizado! 1 fila." } },
        { false, 1, { "No se pudo guardar", "No se importó nada." } },
    };
    for (const Case &c : cases) {
        ScriptedMessages messages;
        QList<DueDate> rows;
        int storedRows = -1;
        const auto outcome = qvdfapi_mod::ImportFile(
            path, 37, ";", [&] { return readDueDate(rows); },
            [&]() -> std::optional<QString> {
                storedRows = int(rows.size());
                if (!c.stores) {
                    messages::info("No se pudo guardar");
                    return std::nullopt;
                }
                return QStringLiteral("Actualizado! %1 fila.").arg(storedRows);
            });
        EXPECT_EQ(storedRows, 1) << "the store step runs once the whole file is read";
        EXPECT_EQ(outcome.errorFlag, c.errorFlag);
        EXPECT_EQ(messages.texts(), c.texts);
    }
}

// The line has both a bad number in field 2 and an impossible date in field 4; only the first
// failure reaches the message.
TEST(DelimitedImport, ARecordReportsItsFirstFailure)
{
    QTemporaryDir dir;
    const QString path = fixture(dir, "2016;x;8;31/02/2016;Marzo\r\n");
    ScriptedMessages messages;
    QList<DueDate> rows;
    const auto outcome = qvdfapi_mod::ImportFile(path, 37, ";", [&] { return readDueDate(rows); });
    EXPECT_EQ(outcome.badLine, 1);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().at(0).contains("El campo 2 no es un número"))
        << messages.texts().at(0).toStdString();
    EXPECT_FALSE(messages.texts().at(0).contains("fecha")) << messages.texts().at(0).toStdString();
}
