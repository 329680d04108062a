// Writing the presentation file of a declaration of 5,000 deeds and 15,000 operation lines (with
// taxpayers, and parcel sets on a tenth of the deeds, beside another month of the agent), next to
// the bare engine doing the same rounds: emptying the staging table, reading the same rows,
// staging one row per line in one transaction, reading them back and writing them in
// Windows-1252 with CR LF through a temporary file. The generation must stay under 1 s.
#include "bench_deeds_data.h"
#include "bench_side_by_side.h"
#include "platform/db/engine.h"
#include "presentation/pgeneraarchivo_mod.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>

namespace {

constexpr int Deeds = 5000;
constexpr int LinesPerDeed = 3;
constexpr int Taxpayers = 200;

// One parcel set of three parcels on the deed.
void addParcels(db::TableCursor &set, db::TableCursor &parcel, int nro)
{
    set.addNew();
    set.setValue("PPadNro", Variant::integer(1));
    bench::setDeedKey(set, nro);
    set.setValue("PPadOperaNro", Variant::integer(101));
    set.update();
    for (int lin = 0; lin <= 2; ++lin) {
        parcel.addNew();
        parcel.setValue("PPadNro", Variant::integer(1));
        bench::setDeedKey(parcel, nro);
        parcel.setValue("PPadLin", Variant::integer(int16_t(lin)));
        parcel.setValue("PPadTInmue", "U");
        parcel.setValue("PPadImporte", Currency::fromRaw(15000000));
        parcel.update();
    }
}

struct Data : bench::DeedsDatabase
{
    QTemporaryDir out;
    Data()
    {
        db::Transaction t(*db);
        t.begin();
        db->execute("INSERT INTO SISTEMA (SistemaNro, SistemaVs) VALUES (5, 14000)");
        db->execute("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit) VALUES "
                    "('S-1', 'ESCRIBANÍA GÓMEZ', 271234567890000)");
        db->execute("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecCantEsc) "
                    "VALUES ('S-1', 2024, 9, 0, 5000)");
        db::TableCursor padron(*db, "PADRON");
        db::TableCursor localidad(*db, "LOCALIDAD");
        db::TableCursor header(*db, "PERCABE");
        db::TableCursor line(*db, "PERDETA");
        db::TableCursor set(*db, "PERPADRON");
        db::TableCursor parcel(*db, "PERPADRON1");
        for (auto *c : { &padron, &localidad, &header, &line, &set, &parcel })
            c->open();
        for (int i = 1; i <= Taxpayers; ++i) {
            localidad.addNew();
            localidad.setValue("LocCod", Variant::integer(int16_t(i)));
            localidad.setValue("LocPos", QString::number(3000 + i));
            localidad.setValue("LocDes", QStringLiteral("LOCALIDAD %1").arg(i));
            localidad.update();
            padron.addNew();
            padron.setValue("PadronNro", Variant::integer(int16_t(i)));
            padron.setValue("PadronNomCont", QStringLiteral("CONTRIBUYENTE NÚMERO %1").arg(i));
            padron.setValue("PadronCuitCont", Currency::fromInt(20000000000LL + i));
            padron.setValue("PadronCalleCont", "SAN MARTÍN");
            padron.setValue("PadronLocCod", Variant::integer(int16_t(i)));
            padron.update();
        }
        for (int month = 8; month <= 9; ++month)
            bench::addDeeds(
                header, line, month, Deeds, LinesPerDeed,
                [&](db::TableCursor &h, int i) {
                    h.setValue("PCabFecha", *Date::fromYmd(2024, month, 1 + i % 28));
                    h.setValue("PCabCantOper", Variant::integer(LinesPerDeed));
                    h.setValue("PCabPadNro", Variant::integer(int16_t(1 + i % Taxpayers)));
                    if (i % 10 == 0)
                        addParcels(set, parcel, month * 10000 + i);
                },
                [](db::TableCursor &l, int i, int n) {
                    l.setValue("PDetOperaNro", Variant::integer(int16_t(100 + n)));
                    l.setValue("PDetOperaDesc", "COMPRAVENTA DE INMUEBLES CON HIPOTECA");
                    l.setValue("PDetAlic", Currency::fromRaw(25000));
                    l.setValue("PDetBImp", Currency::fromRaw(600000000 + i));
                    l.setValue("PDetOperaCalc", " ");
                });
        t.commit();
    }
};

Data &data()
{
    static Data d;
    return d;
}

qsizetype generation()
{
    const auto r = PGENERAARCHIVO_MOD::generate(
        *data().db, "S-1", 2024, 9, 0, Currency::fromInt(1000), data().out.path());
    if (!r.written)
        std::fprintf(
            stderr, "generation failed: %s %s\n", qPrintable(r.message), qPrintable(r.error.text));
    return QFileInfo(r.path).size();
}

// The same rounds on the bare engine, the columns of each row written as they come.
qsizetype bareEngine()
{
    sqlite3 *h = db::engineHandle(*data().db);
    sqlite3_exec(h, "BEGIN IMMEDIATE; DELETE FROM ARCHIVO", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(h,
        "INSERT INTO ARCHIVO (MaeAgente, DecAno, DecMes, DecSec, ArchivoNro, ArchivoLin, "
        "ArchivoChar) VALUES ('S-1', 2024, 9, 0, ?, ?, ?)",
        -1, &insert, nullptr);
    int number = 0;
    auto stage = [&](int type, const QByteArray &text) {
        sqlite3_bind_int(insert, 1, ++number);
        sqlite3_bind_int(insert, 2, type);
        sqlite3_bind_text(insert, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    };
    auto rowText = [](sqlite3_stmt *s) {
        QByteArray text;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (c)
                text += '|';
            text += reinterpret_cast<const char *>(sqlite3_column_text(s, c));
        }
        return text;
    };
    const char *const join = " t JOIN PERCABE c ON t.MaeAgente = c.MaeAgente AND t.PCabEsPro = "
                             "c.PCabEsPro AND t.PCabEsNro = c.PCabEsNro AND t.PCabEsAno = "
                             "c.PCabEsAno AND t.PCabEsBis = c.PCabEsBis AND t.PCabEsSec = "
                             "c.PCabEsSec WHERE c.MaeAgente = 'S-1' AND c.DecAno = 2024 AND "
                             "c.DecMes = 9 AND c.DecSec = 0 ORDER BY ";
    const struct
    {
        int type;
        QByteArray sql;
    } steps[] = {
        { 2, "SELECT * FROM MAESTRO WHERE MaeAgente = 'S-1'" },
        { 5, "SELECT * FROM DECLARA WHERE MaeAgente = 'S-1' AND DecAno = 2024 AND DecMes = 9" },
        { 6,
            "SELECT * FROM PERCABE WHERE MaeAgente = 'S-1' AND DecAno = 2024 AND DecMes = 9 "
            "AND DecSec = 0 ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec" },
        { 7,
            QByteArray("SELECT p.*, l.LocPos, l.LocDes FROM PERCABE c JOIN PADRON p ON "
                       "p.PadronNro = c.PCabPadNro LEFT JOIN LOCALIDAD l ON l.LocCod = "
                       "p.PadronLocCod WHERE c.MaeAgente = 'S-1' AND c.DecAno = 2024 AND "
                       "c.DecMes = 9 AND c.DecSec = 0") },
        { 8, QByteArray("SELECT t.*") + " FROM PERDETA" + join + "t.PDetNro" },
        { 9,
            QByteArray("SELECT t.PDetOperaNro, t.PDetOperaDesc, t.PDetOperaCalc FROM PERDETA")
                + join + "t.PDetNro" },
        { 10, QByteArray("SELECT t.* FROM PERPADRON") + join + "t.PPadNro" },
        { 11, QByteArray("SELECT t.* FROM PERPADRON1") + join + "t.PPadNro, t.PPadLin" },
    };
    for (const auto &step : steps) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(h, step.sql.constData(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            stage(step.type, rowText(s));
        sqlite3_finalize(s);
    }
    sqlite3_finalize(insert);
    const QString path = QDir(data().out.path()).filePath("bare.dat");
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    QStringEncoder encoder("windows-1252");
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(h,
        "SELECT ArchivoLin, ArchivoChar FROM ARCHIVO WHERE MaeAgente = 'S-1' AND DecAno = 2024 "
        "AND DecMes = 9 AND DecSec = 0 ORDER BY ArchivoNro",
        -1, &read, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        const QString line = QString::number(sqlite3_column_int(read, 0)) + QLatin1Char('|')
            + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, 1)))
            + QStringLiteral("\r\n");
        file.write(encoder.encode(line));
    }
    sqlite3_finalize(read);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    file.commit();
    return QFileInfo(path).size();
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
    data();
    if (generation() <= 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::header("generation", "bare engine");
    const auto c = bench::sideBySide(
        "presentation file, 5,000 deeds and 15,000 lines", 5,
        [] { return bench::timed([] { generation(); }); },
        [] { return bench::timed([] { bareEngine(); }); });
    std::printf("generation %.0f ms (goal: under 1000 ms: %s)\n", c.layerMs,
        c.layerMs < 1000 ? "met" : "NOT MET");
    return 0;
}
