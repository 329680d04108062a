// Writing the presentation file of a declaration of 5,000 deeds and 15,000 operation lines (with
// taxpayers, and parcel sets on a tenth of the deeds, beside another month of the agent), next to
// the bare engine doing the same rounds: emptying the staging table, reading the same rows by the
// same statements, laying out the same lines (the layout's own), staging one row per line in one
// transaction, reading them back and writing them in Windows-1252 with CR LF through a temporary
// file. Both files must hold the same bytes. The generation must stay under 1 s.
#include "bench_deeds_data.h"
#include "bench_raw_engine.h"
#include "bench_side_by_side.h"
#include "platform/db/engine.h"
#include "presentation/pgeneraarchivo_mod.h"
#include "presentation/presentation_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <optional>

namespace {

using presentation_layout::RowValues;

// Deeds per month of the agent: 5,000 on a full run, 200 on a small one. With three lines each,
// the declaration gets 15,000 operation lines, or 600 on a small run.
const int Deeds = bench::sized(5000, 200);
constexpr int LinesPerDeed = 3;
// Deeds point at taxpayer 1 + i % 200, so 200 taxpayers cover every deed. Each taxpayer serves
// many deeds, which lets the bare engine's cache in known read each taxpayer only once.
constexpr int Taxpayers = 200;

// One parcel set of three parcels on the deed.
void addParcels(db::TableCursor &set, db::TableCursor &parcel, int nro)
{
    // The set and its three parcel rows all use PPadNro 1, so bareEngine's match on PPadNro puts
    // all three lines under this set.
    set.addNew();
    set.setValue("PPadNro", Variant::integer(1));
    bench::setDeedKey(set, nro);
    set.setValue("PPadOperaNro", Variant::integer(101));
    bench::written(set);
    for (int lin = 0; lin <= 2; ++lin) {
        parcel.addNew();
        parcel.setValue("PPadNro", Variant::integer(1));
        bench::setDeedKey(parcel, nro);
        parcel.setValue("PPadLin", Variant::integer(int16_t(lin)));
        parcel.setValue("PPadTInmue", "U");
        parcel.setValue("PPadImporte", Currency::fromRaw(15000000));
        bench::written(parcel);
    }
}

// The whole fill runs in one transaction, and any failed begin or commit ends the benchmark. Month
// 8 gets the same deeds as month 9, so the generation's filters must skip a full month of other
// rows.
struct Data : bench::DeedsDatabase
{
    QTemporaryDir out;
    Data()
    {
        db::Transaction t(*db);
        db::DbError e;
        if (!t.begin(&e))
            bench::fail("cannot fill the database: " + e.text);
        // bareEngine reads SistemaVs from the highest positive SistemaNro, and this is the only
        // row.
        bench::filled(*db, "INSERT INTO SISTEMA (SistemaNro, SistemaVs) VALUES (5, 14000)");
        bench::filled(*db,
            "INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit) VALUES "
            "('S-1', 'ESCRIBANÍA GÓMEZ', 271234567890000)");
        // Only month 9 has a DECLARA row, and its deed count equals Deeds.
        bench::filled(*db,
            QStringLiteral("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecCantEsc) "
                           "VALUES ('S-1', 2024, 9, 0, %1)")
                .arg(Deeds));
        db::TableCursor padron(*db, "PADRON");
        db::TableCursor localidad(*db, "LOCALIDAD");
        db::TableCursor header(*db, "PERCABE");
        db::TableCursor line(*db, "PERDETA");
        db::TableCursor set(*db, "PERPADRON");
        db::TableCursor parcel(*db, "PERPADRON1");
        bench::opened({ &padron, &localidad, &header, &line, &set, &parcel });
        // Locality i and taxpayer i are made in the same loop, so every taxpayer's PadronLocCod
        // finds a locality row.
        for (int i = 1; i <= Taxpayers; ++i) {
            localidad.addNew();
            localidad.setValue("LocCod", Variant::integer(int16_t(i)));
            localidad.setValue("LocPos", QString::number(3000 + i));
            localidad.setValue("LocDes", QStringLiteral("LOCALIDAD %1").arg(i));
            bench::written(localidad);
            padron.addNew();
            padron.setValue("PadronNro", Variant::integer(int16_t(i)));
            padron.setValue("PadronNomCont", QStringLiteral("CONTRIBUYENTE NÚMERO %1").arg(i));
            padron.setValue("PadronCuitCont", Currency::fromInt(20000000000LL + i));
            padron.setValue("PadronCalleCont", "SAN MARTÍN");
            padron.setValue("PadronLocCod", Variant::integer(int16_t(i)));
            bench::written(padron);
        }
        // Both months go through the same builders. Only the headers' month differs, plus the
        // parcel key built from it.
        for (int month = 8; month <= 9; ++month)
            bench::addDeeds(
                header, line, month, Deeds, LinesPerDeed,
                [&](db::TableCursor &h, int i) {
                    h.setValue("PCabFecha", *Date::fromYmd(2024, month, 1 + i % 28));
                    h.setValue("PCabCantOper", Variant::integer(LinesPerDeed));
                    // Taxpayer number 1 + i % 200 stays in 1..200. For example, i = 205 gives
                    // taxpayer 6.
                    h.setValue("PCabPadNro", Variant::integer(int16_t(1 + i % Taxpayers)));
                    // One deed in ten gets a parcel set. The number passed is month * 10000 + i,
                    // for example 90030 for i = 30 of month 9, so the two months' parcel rows do
                    // not share a number.
                    if (i % 10 == 0)
                        addParcels(set, parcel, month * 10000 + i);
                },
                [](db::TableCursor &l, int i, int n) {
                    // Line n of a deed gets operation 100 + n. The base amount 600000000 + i
                    // varies per deed, so deeds produce different lines.
                    l.setValue("PDetOperaNro", Variant::integer(int16_t(100 + n)));
                    l.setValue("PDetOperaDesc", "COMPRAVENTA DE INMUEBLES CON HIPOTECA");
                    l.setValue("PDetAlic", Currency::fromRaw(25000));
                    l.setValue("PDetBImp", Currency::fromRaw(600000000 + i));
                    l.setValue("PDetOperaCalc", " ");
                });
        if (!t.commit(&e))
            bench::fail("cannot fill the database: " + e.text);
    }
};

// The database is filled on the first call only. main calls this before anything is timed, so the
// fill never counts as a round.
Data &data()
{
    static Data d;
    return d;
}

QString generation()
{
    // The declaration is S-1, 2024/09-0, written into the temporary folder. The same folder also
    // receives bare.dat.
    const auto r = PGENERAARCHIVO_MOD::generate(
        *data().db, "S-1", 2024, 9, 0, Currency::fromInt(1000), data().out.path());
    if (!r.written)
        bench::fail("generation failed: " + r.message + ' ' + r.error.text);
    return r.path;
}

// The rows of a statement as the layout reads them: each column by its name, converted as the
// layer converts the field of that name of the table.
class RawRows
{
public:
    // Each result column is looked up by name in the table's definition, so every selected column
    // must be a field of that table. The name-to-index map is built once and shared by every row
    // this statement yields.
    RawRows(const QString &table, const QString &sql)
        : m_stmt(bench::rawPrepare(db::engineHandle(*data().db), sql))
    {
        const db::TableDef *def = data().db->tableDef(table);
        auto names = std::make_shared<QHash<QString, int>>();
        for (int c = 0; c < sqlite3_column_count(m_stmt); ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, c));
            names->insert(name, c);
            m_types << def->field(name)->type;
        }
        m_shape = std::move(names);
    }
    // The object owns the prepared statement alone. Copying is deleted so the statement is
    // finalized exactly once.
    ~RawRows() { sqlite3_finalize(m_stmt); }
    RawRows(const RawRows &) = delete;
    RawRows &operator=(const RawRows &) = delete;

    // The rows for a whole-number parameter, when the statement takes one.
    QList<RowValues> rows(std::optional<qint64> parameter = std::nullopt)
    {
        // A reset lets the same prepared statement run again for each taxpayer or locality.
        // Without a new parameter, SQLite keeps the previous binding.
        sqlite3_reset(m_stmt);
        if (parameter)
            sqlite3_bind_int64(m_stmt, 1, *parameter);
        QList<RowValues> out;
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            QList<Variant> values;
            for (int c = 0; c < m_types.size(); ++c)
                values << bench::rawValue(m_stmt, c, m_types[c]);
            out << RowValues(m_shape, std::move(values));
        }
        // Any end other than SQLITE_DONE ends the benchmark, instead of returning a partial list.
        if (rc != SQLITE_DONE)
            bench::fail(QString::fromUtf8(sqlite3_errmsg(db::engineHandle(*data().db))));
        return out;
    }
    // All matching rows are read and only the first is kept. When nothing matches it returns an
    // empty RowValues, which the caller checks with found().
    RowValues row(std::optional<qint64> parameter = std::nullopt)
    {
        const QList<RowValues> all = rows(parameter);
        return all.isEmpty() ? RowValues() : all.first();
    }

private:
    sqlite3_stmt *m_stmt;
    QList<db::FieldType> m_types;
    RowValues::Shape m_shape;
};

// These five columns together identify a deed. byDeed and the header query both group and order by
// them.
const QStringList DeedKey { "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCabEsSec" };
const char *const OfTheDeclaration = "WHERE MaeAgente = 'S-1' AND DecAno = 2024 AND DecMes = 9 "
                                     "AND DecSec = 0";

// Trimmed values are joined with '|', for example "A|12|2024|0|0". The same key comes from a
// header row and from its detail rows.
QString deedOf(const RowValues &row)
{
    QStringList key;
    for (const QString &f : DeedKey)
        key << row.value(f).toText().trimmed();
    return key.join(QLatin1Char('|'));
}

// A table's rows of the declaration's deeds, by deed, in the order given.
QHash<QString, QList<RowValues>> byDeed(
    const QString &table, QStringList fields, const QString &where, const QString &order)
{
    // The key columns are added so deedOf can group the rows. Duplicates are dropped so no column
    // is selected twice.
    fields << DeedKey;
    fields.removeDuplicates();
    // The join on PERCABE keeps only rows whose deed belongs to 2024/09-0, which excludes month 8.
    // Any extra where text lands after DecSec = 0, so it must start with AND.
    RawRows statement(table,
        QStringLiteral("SELECT t.%1 FROM %2 t JOIN PERCABE c ON t.MaeAgente = c.MaeAgente AND "
                       "t.PCabEsPro = c.PCabEsPro AND t.PCabEsNro = c.PCabEsNro AND t.PCabEsAno "
                       "= c.PCabEsAno AND t.PCabEsBis = c.PCabEsBis AND t.PCabEsSec = c.PCabEsSec "
                       "WHERE c.MaeAgente = 'S-1' AND c.DecAno = 2024 AND c.DecMes = 9 AND "
                       "c.DecSec = 0%3 ORDER BY %4")
            .arg(fields.join(QStringLiteral(", t.")), table, where, order));
    QHash<QString, QList<RowValues>> out;
    // Rows are appended in the statement's ORDER BY, so each deed's list keeps that order.
    for (const RowValues &row : statement.rows())
        out[deedOf(row)] << row;
    return out;
}

// The same rounds on the bare engine: the same rows read, the same lines staged, read back and
// written.
QString bareEngine()
{
    using presentation_layout::fieldsRead;
    sqlite3 *h = db::engineHandle(*data().db);
    // Emptying the staging table, inserting the lines and reading them back all happen in one
    // write transaction. It is committed only after the read.
    bench::rawExec(h, "BEGIN IMMEDIATE; DELETE FROM ARCHIVO");

    presentation_layout::BadText bad;
    presentation_layout::Heading heading { "S-1", 2024, 9, 0, Currency::fromInt(1000), {} };
    // The highest positive SistemaNro wins, matching the single row of 5 written by the fill.
    heading.SistemaVs = RawRows("SISTEMA",
        "SELECT SistemaVs FROM SISTEMA WHERE SistemaNro > 0 ORDER BY SistemaNro DESC LIMIT 1")
                            .row()
                            .value("SistemaVs")
                            .toCurrency();
    QList<presentation_layout::Line> lines { *presentation_layout::headerLine(heading, &bad) };
    presentation_layout::agentLines(
        RawRows("MAESTRO", "SELECT * FROM MAESTRO WHERE MaeAgente = 'S-1'").row(), &lines, &bad);
    lines << *presentation_layout::declarationLine(
        RawRows("DECLARA", QStringLiteral("SELECT * FROM DECLARA ") + OfTheDeclaration).row(),
        &bad);

    // Operation lines are grouped by deed in PDetNro order, using the columns of layouts 8 and 9.
    const auto operationLines
        = byDeed("PERDETA", fieldsRead(8) + fieldsRead(9), QString(), QStringLiteral("t.PDetNro"));
    const auto parcelSets = byDeed("PERPADRON", fieldsRead(10), QString(), "t.PPadNro");
    // PPadNro is selected as well, so each parcel line can be matched to its set below.
    const auto parcelLines
        = byDeed("PERPADRON1", fieldsRead(11) << "PPadNro", QString(), "t.PPadNro, t.PPadLin");
    RawRows taxpayers("PADRON", "SELECT * FROM PADRON WHERE PadronNro = ?");
    RawRows localities("LOCALIDAD", "SELECT * FROM LOCALIDAD WHERE LocCod = ?");
    // Caches each taxpayer number's taxpayer and locality rows. With 200 taxpayers and 5,000
    // deeds, this means 200 lookup pairs instead of 5,000.
    QHash<qint64, QPair<RowValues, RowValues>> known;
    QStringList headerFields = fieldsRead(6) << DeedKey;
    headerFields.removeDuplicates();
    // Headers come in deed-key order, with rowid breaking any tie, so the lines are laid out in a
    // fixed order.
    RawRows headers("PERCABE",
        QStringLiteral("SELECT %1 FROM PERCABE %2 ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, "
                       "PCabEsBis, PCabEsSec, rowid")
            .arg(headerFields.join(QStringLiteral(", ")), OfTheDeclaration));
    for (const RowValues &header : headers.rows()) {
        presentation_layout::Deed deed;
        deed.header = header;
        const qint64 number = header.value("PCabPadNro").toInt64();
        if (!known.contains(number)) {
            const RowValues taxpayer = taxpayers.row(number);
            known.insert(number,
                { taxpayer,
                    taxpayer.found() ? localities.row(taxpayer.value("PadronLocCod").toInt64())
                                     : RowValues() });
        }
        deed.taxpayer = known.value(number).first;
        deed.locality = known.value(number).second;
        const QString key = deedOf(header);
        deed.lines = operationLines.value(key);
        // For each parcel set of the deed, every parcel line of the deed is scanned and kept only
        // if its PPadNro matches the set's.
        for (const RowValues &set : parcelSets.value(key)) {
            presentation_layout::ParcelSet parcels { set, {} };
            for (const RowValues &line : parcelLines.value(key))
                if (line.value("PPadNro") == set.value("PPadNro"))
                    parcels.lines << line;
            deed.parcels << parcels;
        }
        // A false return from deedLines means some text cannot be carried by the file, and the
        // round fails.
        if (!presentation_layout::deedLines(deed, &lines, &bad))
            bench::fail("a text the file cannot carry");
    }

    sqlite3_stmt *insert = bench::rawPrepare(h,
        "INSERT INTO ARCHIVO (MaeAgente, DecAno, DecMes, DecSec, ArchivoNro, ArchivoLin, "
        "ArchivoChar) VALUES ('S-1', 2024, 9, 0, ?, ?, ?)");
    int number = 0;
    for (const presentation_layout::Line &line : lines) {
        const QByteArray text = line.text.toUtf8();
        // ArchivoNro counts 1, 2, 3… in line order, and the final read orders by it. The text is
        // copied with SQLITE_TRANSIENT because the QByteArray is destroyed each iteration.
        sqlite3_bind_int(insert, 1, ++number);
        sqlite3_bind_int(insert, 2, line.type);
        sqlite3_bind_text(insert, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            bench::fail(QString::fromUtf8(sqlite3_errmsg(h)));
        // The insert is reset so the next line can reuse the same prepared statement.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);

    const QString path = QDir(data().out.path()).filePath("bare.dat");
    // QSaveFile writes to a temporary file and puts it in place only on commit.
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    QStringEncoder encoder("windows-1252");
    sqlite3_stmt *read = bench::rawPrepare(h,
        QStringLiteral("SELECT ArchivoLin, ArchivoChar FROM ARCHIVO %1 ORDER BY ArchivoNro")
            .arg(OfTheDeclaration));
    // Each staged row is written as its type, a bar, its text and CR LF. For example, type 3 with
    // text ABC becomes "3|ABC\r\n", encoded in Windows-1252.
    while (sqlite3_step(read) == SQLITE_ROW) {
        const QString line = QString::number(sqlite3_column_int(read, 0)) + QLatin1Char('|')
            + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, 1)))
            + QStringLiteral("\r\n");
        file.write(encoder.encode(line));
    }
    sqlite3_finalize(read);
    // The transaction is committed before the file, so the staged rows are kept even if the file
    // write fails.
    bench::rawExec(h, "COMMIT");
    if (!file.commit())
        bench::fail("cannot write " + path);
    return path;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be read yields an empty array. main treats an empty generated file as a
    // failure rather than a match.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_PresentationFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(generation());
}
BENCHMARK(BM_PresentationFile)->Unit(benchmark::kMillisecond);

void BM_SameRoundsOnTheBareEngine(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareEngine());
}
BENCHMARK(BM_SameRoundsOnTheBareEngine)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Filling happens here, before the check and before any timing.
    data();
    // Both files are compared byte for byte before anything is measured, so the timed rounds
    // compare equal work.
    const QByteArray generated = bytesOf(generation());
    if (generated.isEmpty() || bytesOf(bareEngine()) != generated)
        bench::fail("the bare engine's file is not the generation's");
    if (!bench::runRegistered(argc, argv))
        return 1;
    bench::header("generation", "bare engine");
    const QByteArray title = QStringLiteral("presentation file, %1 deeds and %2 lines")
                                 .arg(bench::count(Deeds), bench::count(Deeds * LinesPerDeed))
                                 .toUtf8();
    // Five rounds of each side, each timed as a whole call. Only the layer's time is held to the
    // 1000 ms goal.
    const auto c = bench::sideBySide(
        title.constData(), bench::rounds(5), [] { return bench::timed([] { generation(); }); },
        [] { return bench::timed([] { bareEngine(); }); });
    std::printf("generation %.0f ms (goal: under 1000 ms: %s)\n", c.layerMs,
        bench::verdict(c.layerMs < 1000));
    return 0;
}
