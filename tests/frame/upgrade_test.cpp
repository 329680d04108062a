#include "frame/pinicio_mod.h"
#include "frame/schema.h"
#include "platform/db/dynaset.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/record_access.h"
#include "support/test_database.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

Variant I(int v)
{
    return Variant::integer(int16_t(v));
}

// The shape of a file from before this version: no declaration sequence, no yearly nomenclator
// fields, no protocol B counters, no calculation text, no grantor count, no IOPER1, no parcel
// tables, no count of the taxpayer numbers given.
void makeOldShape(db::Database &d, bool withParcelSet = false, bool withParcelLines = false)
{
    const QStringList dropped { "PCabEsSec", "OperaAlic2015", "OperaMin2015", "OperaFijo2015",
        "OperaAlic2016", "OperaMin2016", "OperaFijo2016", "OperaAlic2017", "OperaMin2017",
        "OperaFijo2017", "OperaInmue", "PDetOperaCalc", "PDetOtorga", "PDetPartidas", "MAEESCBNRO",
        "MAEESCBANO" };
    for (db::TableDef t : schema::tables()) {
        if ((t.name == "PERPADRON1" && !withParcelLines) || t.name == "PADRONULT"
            || (t.name == "PERPADRON" && !withParcelSet))
            continue;
        for (int i = int(t.fields.size()) - 1; i >= 0; --i)
            if (dropped.contains(t.fields[i].name, Qt::CaseInsensitive))
                t.fields.removeAt(i);
        // The staging line counter was 16-bit.
        if (t.name == "ARCHIVO")
            t.fields[t.fieldIndex("ArchivoNro")].type = db::FieldType::Integer;
        QList<db::IndexDef> kept;
        for (db::IndexDef ix : t.indexes) {
            if (ix.name == "IOPER1")
                continue;
            for (int i = int(ix.columns.size()) - 1; i >= 0; --i)
                if (ix.columns[i].field == "PCabEsSec")
                    ix.columns.removeAt(i);
            kept << ix;
        }
        t.indexes = kept;
        ASSERT_TRUE(d.createTable(t)) << t.name.toStdString();
    }
}

void addOldDeed(db::Database &d, int nro)
{
    ASSERT_TRUE(d.execute("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, "
                          "PCabEsBis) VALUES (?, 'A', ?, 2015, 0)",
        { Variant("S-1"), Variant::longValue(nro) }));
}

int sistemaRows(db::Database &d)
{
    db::Dynaset s(d, "SELECT count(*) FROM SISTEMA");
    s.open();
    return int(s.value(0).toInt64());
}

} // namespace

TEST(UpgradeDatabase, OldFileGainsFieldsKeysParcelTablesAndTheVersionRow)
{
    TestDatabase t(false);
    makeOldShape(t.db());
    addOldDeed(t.db(), 1);
    addOldDeed(t.db(), 2);
    ASSERT_FALSE(t.db().tableDef("PERCABE")->field("PCabEsSec"));
    ASSERT_TRUE(t.db().execute("INSERT INTO ARCHIVO (MaeAgente, ArchivoNro) VALUES ('S-1', 1)"));
    QString why;
    EXPECT_TRUE(schema::belongsToProgram(t.db(), &why)) << why.toStdString();

    db::DbError e;
    ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(t.db(), &e)) << e.text.toStdString();

    db::TableCursor c(t.db(), "PERCABE", "IPERCABE");
    ASSERT_TRUE(c.open());
    int rows = 0;
    for (; !c.eof(); c.moveNext()) {
        EXPECT_FALSE(c.value("PCabEsSec").isNull());
        EXPECT_EQ(c.number("PCabEsSec"), 0);
        ++rows;
    }
    EXPECT_EQ(rows, 2);
    // The rebuilt key takes the sequence: a rectified copy of deed 1 is not a duplicate.
    auto st = record_access::insertRow(c, [](db::TableCursor &r) {
        return r.setValue("MaeAgente", "S-1") && r.setValue("PCabEsPro", "A")
            && r.setValue("PCabEsNro", Variant::longValue(1)) && r.setValue("PCabEsAno", I(2015))
            && r.setValue("PCabEsBis", I(0)) && r.setValue("PCabEsSec", I(1));
    });
    EXPECT_TRUE(st.ok()) << st.error.text.toStdString();

    // What the upgrade made is there before it is looked into.
    for (const char *table :
        { "OPERA", "PERDETA", "MAESTRO", "PERPADRON", "PERPADRON1", "ARCHIVO" })
        ASSERT_NE(t.db().tableDef(table), nullptr) << table;
    for (const auto &[table, name] : { std::pair { "OPERA", "OperaAlic2017" },
             std::pair { "OPERA", "OperaInmue" }, std::pair { "PERDETA", "PDetOperaCalc" },
             std::pair { "PERDETA", "PDetOtorga" }, std::pair { "ARCHIVO", "ArchivoNro" } })
        ASSERT_NE(t.db().tableDef(table)->field(name), nullptr) << table << "." << name;
    const auto *opera = t.db().tableDef("OPERA");
    EXPECT_EQ(opera->field("OperaAlic2017")->type, db::FieldType::Currency);
    EXPECT_EQ(opera->field("OperaInmue")->type, db::FieldType::Integer);
    EXPECT_NE(opera->index("IOPER1"), nullptr);
    EXPECT_EQ(t.db().tableDef("PERDETA")->field("PDetOperaCalc")->width, 200);
    EXPECT_EQ(t.db().tableDef("PERDETA")->field("PDetOtorga")->type, db::FieldType::Integer);
    EXPECT_NE(t.db().tableDef("MAESTRO")->field("MAEESCBANO"), nullptr);
    EXPECT_NE(t.db().tableDef("PERPADRON")->index("IPERPADRON"), nullptr);
    EXPECT_NE(t.db().tableDef("PERPADRON1")->index("IPERPADRON11"), nullptr);
    // A large declaration's file has more lines than a 16-bit counter holds.
    EXPECT_EQ(t.db().tableDef("ARCHIVO")->field("ArchivoNro")->type, db::FieldType::Long);
    db::TableCursor archivo(t.db(), "ARCHIVO");
    ASSERT_TRUE(archivo.open());
    EXPECT_TRUE(archivo.eof());
    EXPECT_TRUE(record_access::insertRow(archivo, [](db::TableCursor &r) {
        return r.setValue("MaeAgente", "S-1")
            && r.setValue("ArchivoNro", Variant::longValue(40000));
    }).ok());
    for (const auto &want : schema::tables())
        for (const auto &ix : want.indexes) {
            ASSERT_NE(t.db().tableDef(want.name), nullptr) << want.name.toStdString();
            const auto *have = t.db().tableDef(want.name)->index(ix.name);
            ASSERT_NE(have, nullptr) << ix.name.toStdString();
            EXPECT_TRUE(schema::sameIndex(want, *have, ix)) << ix.name.toStdString();
        }

    db::TableCursor s(t.db(), "SISTEMA", "ISISTEMA");
    ASSERT_TRUE(s.open());
    ASSERT_TRUE(record_access::find(s, { I(5) }));
    EXPECT_EQ(s.currency("SistemaVs").toText(), "1.4");
    EXPECT_EQ(s.date("SistemaFecAct"), Date::today());
    EXPECT_EQ(s.text("SistemaDescrip"), "Aplicativo KOLVA - Versión 1.4");
    EXPECT_EQ(PINICIO_MOD::lastDuplicate(), 0);
}

TEST(UpgradeDatabase, LaterStartsAddNoVersionRowAndKeepItsFirstDate)
{
    TestDatabase t(false);
    ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(t.db()));
    ASSERT_TRUE(
        t.db().execute("UPDATE SISTEMA SET SistemaFecAct = '2019-03-04' WHERE SistemaNro = 5"));
    t.reopen();
    ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(t.db()));
    EXPECT_EQ(sistemaRows(t.db()), 1);
    EXPECT_EQ(PINICIO_MOD::lastDuplicate(), 1);
    EXPECT_EQ(PINICIO_MOD::lastMessage(), "Ya existe el registro");
    db::Dynaset s(t.db(), "SELECT SistemaFecAct FROM SISTEMA");
    s.open();
    EXPECT_EQ(s.value(0).toDate(), *Date::fromYmd(2019, 3, 4));
    EXPECT_EQ(t.db().tableNames().size(), 15);
}

TEST(UpgradeDatabase, ParcelLinesAreCreatedWhenOnlyTheParcelSetExists)
{
    TestDatabase t(false);
    makeOldShape(t.db(), true);
    ASSERT_FALSE(t.db().hasTable("PERPADRON1"));
    ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(t.db()));
    EXPECT_TRUE(t.db().hasTable("PERPADRON1"));
}

// An operation line of an older file stands on its deed's parcels when it carries the total the
// sets record, that total is the sum of their lines, and it is a real-estate operation or the one
// they were recorded for.
TEST(UpgradeDatabase, LinesCarryingTheirParcelsTotalStandOnThem)
{
    TestDatabase t(false);
    makeOldShape(t.db(), true, true);
    // The file of the version before: its nomenclator says which operations carry parcels.
    ASSERT_TRUE(t.db().addField("OPERA", *schema::table("OPERA")->field("OperaInmue")));
    ASSERT_TRUE(t.db().execute(
        "INSERT INTO OPERA (OperaNro, OperaInmue) VALUES (1, 1), (3, 1), (8, 0), (9, NULL)"));
    ASSERT_TRUE(t.db().execute("INSERT INTO PERPADRON (PPadNro, MaeAgente, PCabEsPro, PCabEsNro, "
                               "PCabEsAno, PCabEsBis, PPadOperaNro, PPadTotal) "
                               "VALUES (1, 'S-1', 'A', 1, 2017, 0, 1, 15000000), "
                               "(1, 'S-1', 'A', 3, 2017, 0, 1, 15000000)"));
    // Deed 1's lines make the total its set records; deed 3's make 1200 against its 1500.
    for (const auto &[deed, line, amount] : { std::tuple { 1, 1, 10000000 },
             std::tuple { 1, 2, 5000000 }, std::tuple { 3, 1, 12000000 } })
        ASSERT_TRUE(t.db().execute("INSERT INTO PERPADRON1 (PPadNro, MaeAgente, PCabEsPro, "
                                   "PCabEsNro, PCabEsAno, PCabEsBis, PPadLin, PPadImporte) "
                                   "VALUES (1, 'S-1', 'A', ?, 2017, 0, ?, ?)",
            { Variant::longValue(deed), I(line), Variant::longValue(amount) }));
    const struct
    {
        int line, deed, code, valuation;
        qint64 stands;
    } lines[] = {
        { 1, 1, 1, 1500, 1 }, // the operation they were recorded for
        { 2, 1, 3, 1500, 1 }, // another real-estate operation that took them
        { 3, 1, 8, 1500, 0 }, // not a real-estate operation
        { 4, 1, 9, 1500, 0 }, // nor is one the nomenclator says nothing about
        { 5, 1, 1, 2000, 0 }, // typed its own valuation
        { 6, 2, 1, 1500, 0 }, // another deed, without parcels
        { 7, 3, 1, 1500, 0 }, // the set's total, which its lines do not make
        { 8, 3, 1, 1200, 0 }, // what the lines make, which the set does not record
    };
    for (const auto &l : lines)
        ASSERT_TRUE(t.db().execute("INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, "
                                   "PCabEsAno, PCabEsBis, PDetOperaNro, PDetValFis) "
                                   "VALUES (?, 'S-1', 'A', ?, 2017, 0, ?, ?)",
            { Variant::longValue(l.line), Variant::longValue(l.deed), I(l.code),
                Variant(Currency::fromInt(l.valuation)) }));
    db::DbError e;
    ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(t.db(), &e)) << e.text.toStdString();
    db::Dynaset rows(t.db(), "SELECT PDetNro, PDetPartidas FROM PERDETA ORDER BY PDetNro");
    ASSERT_TRUE(rows.open());
    for (const auto &l : lines) {
        ASSERT_FALSE(rows.eof());
        EXPECT_EQ(rows.value(1).toInt64(), l.stands) << l.line;
        rows.moveNext();
    }
}

TEST(UpgradeDatabase, ARefusedChangeLeavesTheFileAsItWas)
{
    TestDatabase t(false);
    makeOldShape(t.db());
    // Two localities with one code: the unique key cannot be built.
    ASSERT_TRUE(t.db().dropIndex("ILOCALIDAD"));
    ASSERT_TRUE(t.db().execute("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (1, 'A'), (1, 'B')"));
    db::DbError e;
    EXPECT_FALSE(PINICIO_MOD::UpgradeDatabase(t.db(), &e));
    EXPECT_TRUE(e);
    EXPECT_FALSE(t.db().inTransaction());
    EXPECT_FALSE(t.db().tableDef("PERCABE")->field("PCabEsSec"));
    EXPECT_FALSE(t.db().hasTable("PERPADRON"));
    EXPECT_FALSE(t.db().tableDef("OPERA")->index("IOPER1"));
    EXPECT_FALSE(t.db().hasTable("PADRONULT"));
    EXPECT_EQ(sistemaRows(t.db()), 0);
}

namespace {

QList<qint64> numbersGiven(db::Database &d)
{
    QList<qint64> out;
    db::Dynaset s(d, "SELECT PadronUltNro FROM PADRONULT");
    if (!s.open())
        return { -1 };
    for (; !s.eof(); s.moveNext())
        out << s.value(0).toInt64();
    return out;
}

} // namespace

// A file without the count of taxpayer numbers given gets it at start, from the highest number
// of the roll or of a deed; later starts leave it as it is.
TEST(UpgradeDatabase, TheCountOfTaxpayerNumbersStartsAtTheHighestOfTheRollAndTheDeeds)
{
    const struct
    {
        const char *what;
        QList<int> roll, deeds;
        qint64 given;
    } cases[] = {
        { "an empty file", {}, {}, 0 },
        { "only numbers below 1", { -3, 0 }, { 0 }, 0 },
        { "the roll's highest", { 1, 20, 7 }, { 0, 12 }, 20 },
        { "a deed's number the roll no longer holds", { 1, 5 }, { 12, 0 }, 12 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t(false);
        makeOldShape(t.db());
        ASSERT_FALSE(t.db().hasTable("PADRONULT"));
        for (int n : c.roll)
            ASSERT_TRUE(t.db().execute(
                "INSERT INTO PADRON (PadronNro, PadronNomCont) VALUES (?, 'X')", { I(n) }));
        for (int k = 0; k < c.deeds.size(); ++k)
            ASSERT_TRUE(t.db().execute("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, "
                                       "PCabEsAno, PCabEsBis, PCabPadNro) "
                                       "VALUES ('S-1', 'A', ?, 2015, 0, ?)",
                { Variant::longValue(k + 1), I(c.deeds[k]) }));
        db::DbError e;
        ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(t.db(), &e)) << e.text.toStdString();
        EXPECT_EQ(numbersGiven(t.db()), QList<qint64> { c.given });
        const db::TableDef *made = t.db().tableDef("PADRONULT");
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->index("IPADRONULT"), nullptr);
        EXPECT_TRUE(schema::sameIndex(*schema::table("PADRONULT"), *made->index("IPADRONULT"),
            *schema::table("PADRONULT")->index("IPADRONULT")));
    }

    // The roll shrinks; the next start keeps the count.
    TestDatabase t(false);
    makeOldShape(t.db());
    ASSERT_TRUE(t.db().execute("INSERT INTO PADRON (PadronNro) VALUES (8)"));
    ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(t.db()));
    ASSERT_TRUE(t.db().execute("DELETE FROM PADRON"));
    t.reopen();
    ASSERT_TRUE(PINICIO_MOD::UpgradeDatabase(t.db()));
    EXPECT_EQ(numbersGiven(t.db()), QList<qint64> { 8 });
}

namespace {

// Every index of the file orders its texts by one of the engine's own collations.
void expectOnlyBuiltInCollations(db::Database &d)
{
    for (const QString &table : d.tableNames())
        for (const db::IndexDef &ix : d.tableDef(table)->indexes)
            for (const db::IndexColumn &c : ix.columns)
                EXPECT_TRUE(QStringList({ "BINARY", "NOCASE", "RTRIM" }).contains(c.collation))
                    << ix.name.toStdString() << " " << c.collation.toStdString();
}

} // namespace

// The standard shell opens the file with the password and writes the tables whose indexes order
// names: every index orders its texts by one of the engine's own collations.
TEST(UpgradeDatabase, EveryIndexUsesTheEnginesOwnOrderSoTheStandardShellWritesTheFile)
{
    TestDatabase t;
    expectOnlyBuiltInCollations(t.db());
    const QString shell = QStandardPaths::findExecutable("sqlcipher");
    if (shell.isEmpty())
        GTEST_SKIP() << "the sqlcipher shell is not installed";
    const QString path = t.path();
    t.close();
    QProcess run;
    run.start(shell, { "-bail", path });
    ASSERT_TRUE(run.waitForStarted());
    run.write(QStringLiteral("PRAGMA key = '%1';\n"
                             "INSERT INTO PADRON (PadronNro, PadronNomCont) VALUES (3, 'ZAPATA');\n"
                             "INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (2, 'AZUL');\n"
                             "INSERT INTO OPERA (OperaNro, OperaConcepto) VALUES (2, 'DONACIÓN');\n"
                             "SELECT count(*) FROM PADRON INDEXED BY IPADRONUS1 "
                             "WHERE PadronNomCont >= 'A' COLLATE NOCASE;\n"
                             "PRAGMA integrity_check;\n")
                  .arg(TestDatabase::password())
                  .toUtf8());
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
    // The shell may answer the key with "ok" first.
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.mid(std::max<qsizetype>(lines.size() - 2, 0)), (QStringList { "1", "ok" }))
        << out.toStdString() << err.toStdString();
}
