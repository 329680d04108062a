// Importing a 10,000-line nomenclator and a 10,000-line due-date file, each next to the same rows
// inserted by plain prepared statements in one transaction. The two run in turns, each from an
// empty table; the medians and the median of the rounds' ratios are printed. Each import must
// stay within twice the inserts and under 200 ms.
#include "frame/schema.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "reference/pimportanomen_mod.h"
#include "reference/pimportavenc_mod.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

#include "bench_side_by_side.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The row count of the nomenclator: 10,000 in a full run, 500 when the small-run switch is set.
const int Operations = bench::sized(10000, 500);
// Nine rounds in a full run and one in a small run. With an odd count, each median is the figure
// of one middle round.
const int Rounds = bench::rounds(9);
const int DueDates = bench::sized(10000, 500);

// The imports end with a message; nobody is there to read it.
class SilentMessages : public messages::MessageService
{
public:
    // Keeps the text of the last message so a failed import can print it (see importOperations and
    // importDueDates), and answers Ok so the import never stops to wait.
    messages::Answer show(const messages::Message &m) override
    {
        last = m.text;
        return messages::Answer::Ok;
    }
    void beep() override { }
    QString last;
};

// One nomenclator row kept in memory, so the raw baseline inserts exactly the values that were
// written to the file.
struct Operation
{
    int code;
    QString caption, descrip, norma1, norma2, calculo;
    qint64 baseImp, alic, minimo, fijo; // ten-thousandths
    int tipo, inmue;
};

// date is the dd/MM/yyyy text written to the import file; dateIso is the ISO text the raw insert
// binds into VenFecha.
struct DueDate
{
    int year, month, group;
    QString date, dateIso, description;
};

// Builds everything once: the temporary directory, the database with its schema, the rows in
// memory and both text files. The member order matters: dir is declared first because db and both
// file paths take their paths from it when they are initialized.
struct Data
{
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    SilentMessages messages;
    std::vector<Operation> operations;
    std::vector<DueDate> dueDates;
    QString operationsFile = dir.filePath("NOMENCLA.TXT");
    QString dueDatesFile = dir.filePath("VENCIM.TXT");

    Data()
    {
        db::DbError e;
        db = db::Database::open(
            dir.filePath("QV_DATA.MDB"), "bench", db::Database::OpenMode::Create, &e);
        // If the database cannot be opened or the schema cannot be made, the program ends with
        // exit code 1 and the engine's error text.
        if (!db || !schema::ensure(*db, &e))
            bench::fail("cannot make the database: " + e.text);
        // Makes this database and the silent message service the ones the import modules use. main
        // clears both again before it returns.
        setAppDb(db.get());
        messages::install(&messages);
        QByteArray text;
        for (int i = 1; i <= Operations; ++i) {
            // For example, i = 1 gives norma1 "LEY 1234 ART. 1", norma2 "DECRETO 1", alic 101,
            // minimo 50001, fijo 10000, tipo 2 and inmue 1.
            Operation o { i, QStringLiteral("CONCEPTO %1").arg(i),
                QStringLiteral("DESCRIPCION DE LA OPERACION NUMERO %1").arg(i),
                QStringLiteral("LEY 1234 ART. %1").arg(i % 97),
                QStringLiteral("DECRETO %1").arg(i % 13),
                QStringLiteral("VALOR DEL ACTO POR LA ALICUOTA"), 1000000, 100 + i % 50, 50000 + i,
                i % 7 * 10000, 1 + i % 3, i % 2 };
            operations.push_back(o);
            // The file carries the rate, the minimum and the fixed amount as Currency text; the
            // raw insert binds the raw integers instead.
            const QString alic = Currency::fromRaw(o.alic).toText();
            const QString min = Currency::fromRaw(o.minimo).toText();
            const QString fijo = Currency::fromRaw(o.fijo).toText();
            // The line has 21 fields separated by bars: the code, five texts, the base amount, the
            // type, then rate|minimum|fixed four times, then the property flag. The base amount is
            // the literal 100, which matches baseImp's raw 1000000 at ten-thousandths. The chained
            // arg calls each fill the lowest placeholders left, and every %8 to %10 is replaced at
            // once.
            text += QStringLiteral("%1|%2|%3|%4|%5|%6|100|%7|%8|%9|%10|%8|%9|%10|%8|%9|%10|%8|%9|"
                                   "%10|%11\r\n")
                        .arg(o.code)
                        .arg(o.caption, o.descrip, o.norma1, o.norma2, o.calculo)
                        .arg(o.tipo)
                        .arg(alic, min, fijo)
                        .arg(o.inmue)
                        .toLatin1();
        }
        // write ends the program if the file cannot be opened or is written short.
        write(operationsFile, text);
        text.clear();
        for (int i = 0; i < DueDates; ++i) {
            // Each year-month pair gets three rows, with groups 8, 9 and 10, so there are 36 rows
            // a year. For example, i = 40 gives year 2001, month 2 and group 9. Its due day is
            // then the ninth of the month after.
            const int year = 2000 + i / 36, month = 1 + i / 3 % 12, group = 8 + i % 3;
            const QDate due = QDate(year, month, 1).addMonths(1).addDays(group - 1);
            DueDate d { year, month, group, due.toString("dd/MM/yyyy"), due.toString(Qt::ISODate),
                QStringLiteral("VTO %1/%2").arg(month).arg(year) };
            dueDates.push_back(d);
            // The fields are separated by semicolons: year;month;group;date;description.
            text += QStringLiteral("%1;%2;%3;%4;%5\r\n")
                        .arg(year)
                        .arg(month)
                        .arg(group)
                        .arg(d.date, d.description)
                        .toLatin1();
        }
        write(dueDatesFile, text);
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            bench::fail("cannot write " + path);
    }
};

// A function-local static, built on the first call. main calls it before any timing, so the setup
// never falls inside a round.
Data &data()
{
    static Data d;
    return d;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes. This is needed because utf8 is a local that is
// freed when bindText returns.
void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The baseline: the rows, already in memory, inserted with one prepared statement.
void insertOperationsRaw(db::Database &d)
{
    // Works on the raw engine handle. The whole insert is one immediate transaction, so the
    // comparison is against the fastest plain path.
    sqlite3 *h = db::engineHandle(d);
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h,
        "INSERT INTO OPERA (OperaNro, OperaConcepto, OperaDescrip, OperaNorma1, "
        "OperaNorma2, OperaCalculo, OperaBaseImp, OperaTipo, OperaAlic, "
        "OperaMinimo, OperaImpFijo, OperaAlic2015, OperaMin2015, OperaFijo2015, "
        "OperaAlic2016, OperaMin2016, OperaFijo2016, OperaAlic2017, OperaMin2017, "
        "OperaFijo2017, OperaInmue) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        -1, &s, nullptr);
    for (const Operation &o : data().operations) {
        sqlite3_bind_int(s, 1, o.code);
        bindText(s, 2, o.caption);
        bindText(s, 3, o.descrip);
        bindText(s, 4, o.norma1);
        bindText(s, 5, o.norma2);
        bindText(s, 6, o.calculo);
        sqlite3_bind_int64(s, 7, o.baseImp);
        sqlite3_bind_int(s, 8, o.tipo);
        // The same three values are bound into the four groups of columns that the file repeats.
        // Year 0 fills columns 9, 10 and 11; year 3 fills columns 18, 19 and 20.
        for (int year = 0; year < 4; ++year) {
            sqlite3_bind_int64(s, 9 + 3 * year, o.alic);
            sqlite3_bind_int64(s, 10 + 3 * year, o.minimo);
            sqlite3_bind_int64(s, 11 + 3 * year, o.fijo);
        }
        sqlite3_bind_int(s, 21, o.inmue);
        // The statement is reset after each step so it can be reused for the next row; each
        // binding is overwritten on the next pass.
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void insertDueDatesRaw(db::Database &d)
{
    sqlite3 *h = db::engineHandle(d);
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h,
        "INSERT INTO VENAGENTE (VenAno, VenMes, VenDia, VenFecha, VenDesc) "
        "VALUES (?,?,?,?,?)",
        -1, &s, nullptr);
    for (const DueDate &r : data().dueDates) {
        sqlite3_bind_int(s, 1, r.year);
        sqlite3_bind_int(s, 2, r.month);
        sqlite3_bind_int(s, 3, r.group);
        bindText(s, 4, r.dateIso);
        bindText(s, 5, r.description);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// The database parameter is unused; it is there only so the import matches Work. On a false result
// the program exits with the last message's text.
void importOperations(db::Database &)
{
    if (!PIMPORTANOMEN_MOD::ImportFrom(data().operationsFile))
        bench::fail("nomenclator import failed: " + data().messages.last);
}

void importDueDates(db::Database &)
{
    if (!PIMPORTAVENC_MOD::ImportFrom(data().dueDatesFile))
        bench::fail("due-date import failed: " + data().messages.last);
}

using Work = void (*)(db::Database &);

// One run from an empty table, timed.
double timedRun(const char *table, Work work)
{
    // The DELETE is passed as the prepare step, so it runs before the timer starts: every run
    // starts from an empty table, and the emptying is not counted.
    return bench::timed([work] { work(*data().db); },
        [table] {
            data().db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Builds the data and the files before the header is printed, so the setup is not timed.
    data();
    bench::header("import", "plain inserts");
    // These byte arrays outlive the sideBySide calls, which receive only their constData pointers
    // as titles.
    const QByteArray operations
        = QStringLiteral("nomenclator, %1 lines").arg(bench::count(Operations)).toUtf8();
    const QByteArray dueDateLines
        = QStringLiteral("due dates, %1 lines").arg(bench::count(DueDates)).toUtf8();
    // The import is the timed layer and the plain insert is the baseline; 2.0 is the ratio checked
    // in the printed verdict.
    const auto nomenclator = bench::sideBySide(
        operations.constData(), Rounds, [] { return timedRun("OPERA", importOperations); },
        [] { return timedRun("OPERA", insertOperationsRaw); }, 2.0);
    const auto dueDates = bench::sideBySide(
        dueDateLines.constData(), Rounds, [] { return timedRun("VENAGENTE", importDueDates); },
        [] { return timedRun("VENAGENTE", insertDueDatesRaw); }, 2.0);
    // Prints the verdict only; the exit code is decided below.
    std::printf("goal: under 200 ms each (%.1f ms and %.1f ms: %s)\n", nomenclator.layerMs,
        dueDates.layerMs, bench::verdict(nomenclator.layerMs < 200 && dueDates.layerMs < 200));
    // A missed goal fails a full run; a small run's figures are not judged.
    const bool ok = bench::small()
        || (nomenclator.layerMs < 200.0 && dueDates.layerMs < 200.0 && nomenclator.ratio <= 2
            && dueDates.ratio <= 2);
    // Clears the database and the message service that Data installed, before its static is
    // destroyed at exit.
    setAppDb(nullptr);
    messages::install(nullptr);
    return ok ? 0 : 1;
}
