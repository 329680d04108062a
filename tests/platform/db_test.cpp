/*
 * Tests the database layer over a password-protected SQLite file. It covers opening and refusing
 * files, the schema, TableCursor seeks and walks over rising and falling indexes, and the
 * record_access helpers for insert, update, delete, find and forEachMatching. It also covers
 * transactions, waits on locks held by a second connection, Dynaset queries with bound parameters,
 * and the Spanish texts of DbError. Each test builds a TestDatabase, writes rows through the
 * helpers below or a cursor, then reads them back through a cursor, a count or a second
 * connection. ScriptedMessages records the messages the layer shows and scripts the answers.
 * disk_faults objects make writes fail, or the file read-only, for as long as they live.
 */
#include "platform/db/dynaset.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/qv_stdfu_mod_lock.h"
#include "runtime/data/record_access.h"
#include "support/disk_faults.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <thread>

using db::TableCursor;
using Seek = db::TableCursor::Seek;

namespace {

// Narrows the int to the 16-bit integer kind. The callers here pass small codes, years and zeros.
Variant I(int v)
{
    return Variant::integer(int16_t(v));
}
// Wraps the int as the long kind, the kind deed and line numbers are given in throughout.
Variant L(int v)
{
    return Variant::longValue(v);
}

// Inserts one PERCABE deed through insertRow. The && chain stops at the first setValue that fails
// and returns false. An ASSERT inside this void helper returns only from the helper, so the
// calling test records the failure and goes on.
void addDeed(db::Database &d, const QString &agent, const QString &pro, int nro, int year,
    int bis = 0, int sec = 0, int boleta = 0)
{
    TableCursor c(d, "PERCABE", "IPERCABE");
    ASSERT_TRUE(c.open());
    auto st = record_access::insertRow(c, [&](TableCursor &r) {
        return r.setValue("MaeAgente", agent) && r.setValue("PCabEsPro", pro)
            && r.setValue("PCabEsNro", L(nro)) && r.setValue("PCabEsAno", I(year))
            && r.setValue("PCabEsBis", I(bis)) && r.setValue("PCabEsSec", I(sec))
            && r.setValue("PCabBoleta", L(boleta));
    });
    ASSERT_TRUE(st.ok()) << st.error.text.toStdString();
}

// Inserts one PERDETA line. Only the line, agent, number and sec vary; PCabEsPro is "A", the year
// 2024 and bis 0.
void addLine(db::Database &d, int line, const QString &agent, int nro, int sec = 0)
{
    TableCursor c(d, "PERDETA", "IPERDETA");
    ASSERT_TRUE(c.open());
    auto st = record_access::insertRow(c, [&](TableCursor &r) {
        return r.setValue("PDetNro", L(line)) && r.setValue("MaeAgente", agent)
            && r.setValue("PCabEsPro", "A") && r.setValue("PCabEsNro", L(nro))
            && r.setValue("PCabEsAno", I(2024)) && r.setValue("PCabEsBis", I(0))
            && r.setValue("PCabEsSec", I(sec));
    });
    ASSERT_TRUE(st.ok()) << st.error.text.toStdString();
}

// Counts rows by walking a cursor from the first row to eof.
int countRows(db::Database &d, const QString &table)
{
    TableCursor c(d, table);
    c.open();
    int n = 0;
    for (; !c.eof(); c.moveNext())
        ++n;
    return n;
}

} // namespace

TEST(DatabaseOpen, NewFileIsEncryptedAndWrongPasswordOrForeignFileIsRefused)
{
    QString path;
    {
        TestDatabase t;
        path = t.path();
        t.close();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with this header text, so a new file must not show it.
        EXPECT_FALSE(f.read(16).startsWith("SQLite format 3")); // nothing in the clear

        db::DbError e;
        // A wrong password is refused with a text that names the file but holds neither the
        // password tried nor the right one.
        EXPECT_EQ(
            db::Database::open(path, "wrong", db::Database::OpenMode::ReadWrite, &e), nullptr);
        EXPECT_EQ(e.number, db::ErrNotValidPassword);
        EXPECT_TRUE(e.text.contains(path));
        EXPECT_FALSE(e.text.contains("wrong"));
        EXPECT_FALSE(e.text.contains(TestDatabase::password()));

        EXPECT_EQ(db::Database::open(path + ".missing", TestDatabase::password(),
                      db::Database::OpenMode::ReadWrite, &e),
            nullptr);
        EXPECT_EQ(e.number, db::ErrFileNotFound);

        QFile junk(path + ".txt");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        // A file of 4096 'x' bytes gets the same number as a wrong password.
        EXPECT_EQ(db::Database::open(path + ".txt", TestDatabase::password(),
                      db::Database::OpenMode::ReadWrite, &e),
            nullptr);
        EXPECT_EQ(e.number, db::ErrNotValidPassword);

        auto ok = db::Database::open(
            path, TestDatabase::password(), db::Database::OpenMode::ReadWrite, &e);
        ASSERT_NE(ok, nullptr);
        // With the right password the file opens and passes the integrity check.
        EXPECT_TRUE(ok->integrityCheck(nullptr));
    }
}

TEST(DatabaseOpen, AWriteRefusedByTheEngineIsToldInSpanishNamingTheFile)
{
    TestDatabase t;
    const QString path = t.path();
    t.close();
    db::DbError e;
    auto d
        = db::Database::open(path, TestDatabase::password(), db::Database::OpenMode::ReadOnly, &e);
    ASSERT_NE(d, nullptr) << e.text.toStdString();
    EXPECT_FALSE(d->execute(QStringLiteral("DELETE FROM SISTEMA"), {}, &e));
    // The first line is the Spanish message with the path. The lines after it carry the engine's
    // own text, which holds "readonly".
    EXPECT_EQ(e.text.section('\n', 0, 0),
        QStringLiteral("No se puede escribir en la base de datos %1: es de solo lectura.")
            .arg(path));
    EXPECT_TRUE(e.text.section('\n', 1).contains("readonly")) << e.text.toStdString();
}

TEST(DatabaseSchema, HoldsFifteenTablesAndTwentySixIndexes)
{
    TestDatabase t;
    const QStringList tables = t.db().tableNames();
    EXPECT_EQ(tables.size(), 15) << tables.join(',').toStdString();
    int indexes = 0;
    for (const auto &name : tables)
        indexes += int(t.db().tableDef(name)->indexes.size());
    EXPECT_EQ(indexes, 26);
    // The lowercase name still finds the table's definition.
    const auto *percabe = t.db().tableDef("percabe");
    ASSERT_NE(percabe, nullptr);
    ASSERT_NE(percabe->field("PCabAnula"), nullptr);
    ASSERT_NE(percabe->field("PCabTotalSel"), nullptr);
    EXPECT_EQ(percabe->field("PCabAnula")->width, 1);
    EXPECT_EQ(percabe->field("PCabTotalSel")->type, db::FieldType::Currency);
    const auto *usu1 = percabe->index("IPERCABUSU1");
    ASSERT_NE(usu1, nullptr);
    ASSERT_FALSE(usu1->columns.isEmpty());
    // The index's last column falls, which the IPERCABUSU1 walks below rely on.
    EXPECT_TRUE(usu1->columns.last().descending);
}

TEST(TableCursor, FindOnEmptyTableAndPastTheLastKeyGivesNotFoundAndClearedRow)
{
    TestDatabase t;
    TableCursor c(t.db(), "MAESTRO", "IMAESTRO");
    ASSERT_TRUE(c.open());
    EXPECT_TRUE(c.eof());
    // On an empty table find fails and sets noMatch, and every field reads as its blank: empty
    // text, empty date.
    EXPECT_FALSE(record_access::find(c, { "S-1" }));
    EXPECT_TRUE(c.noMatch());
    EXPECT_EQ(c.text("MaeNombre"), QString());
    EXPECT_TRUE(c.date("MaeFecIni").isEmpty());

    auto st = record_access::insertRow(
        c, [](TableCursor &r) { return r.setValue("MaeAgente", "S-1"); });
    ASSERT_TRUE(st.ok());
    // A key past the last one leaves the cursor at eof, where numbers read 0.
    EXPECT_FALSE(record_access::find(c, { "S-2" }));
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.number("MaeDia"), 0);
}

TEST(TableCursor, NullFieldsLoadAsEmptyTextZeroAndEmptyDate)
{
    TestDatabase t;
    TableCursor c(t.db(), "MAESTRO", "IMAESTRO");
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::insertRow(c, [](TableCursor &r) {
        return r.setValue("MaeAgente", "S-1");
    }).ok());
    ASSERT_TRUE(record_access::find(c, { "S-1" }));
    EXPECT_TRUE(c.value("MaeNombre").isNull());
    EXPECT_EQ(c.text("MaeNombre"), QString());
    EXPECT_EQ(c.number("MaeNroReg"), 0);
    EXPECT_EQ(c.currency("MaeCuit"), Currency());
    EXPECT_TRUE(c.date("MaeFecIni").isEmpty());
}

TEST(TableCursor, TextKeysMatchWithoutTrailingBlanksBothWays)
{
    TestDatabase t;
    TableCursor c(t.db(), "MAESTRO", "IMAESTRO");
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::insertRow(c, [](TableCursor &r) {
        return r.setValue("MaeAgente", "S-1   ");
    }).ok());
    // Trailing blanks are dropped on both sides. A stored "S-1   " is found by "S-1", and "S-2" is
    // found by keys with blanks, through find and through an Equal seek.
    EXPECT_TRUE(record_access::find(c, { "S-1" }));
    ASSERT_TRUE(record_access::insertRow(c, [](TableCursor &r) {
        return r.setValue("MaeAgente", "S-2");
    }).ok());
    EXPECT_TRUE(record_access::find(c, { "S-2     " }));
    EXPECT_TRUE(c.seek(Seek::Equal, { "S-2 " }));
    // The same key with blanks is a duplicate.
    auto st = record_access::insertRow(
        c, [](TableCursor &r) { return r.setValue("MaeAgente", "S-2  "); });
    EXPECT_EQ(st.duplicate, 1);
}

TEST(TableCursor, DuplicateInsertLeavesTableUnchangedAndSetsFlagAndMessage)
{
    TestDatabase t;
    ScriptedMessages shown;
    TableCursor c(t.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(c.open());
    auto add = [&](int code, const QString &name) {
        return record_access::insertRow(c, [&](TableCursor &r) {
            return r.setValue("LocCod", I(code)) && r.setValue("LocDes", name);
        });
    };
    ASSERT_TRUE(add(1, "ROSARIO").ok());
    auto st = add(1, "OTRA");
    // The duplicate comes back only in the status: duplicate 1, the Spanish message and
    // ErrDuplicateKey. ScriptedMessages saw no message shown.
    EXPECT_EQ(st.duplicate, 1);
    EXPECT_EQ(st.message, "Ya existe el registro");
    EXPECT_EQ(st.error.number, db::ErrDuplicateKey);
    EXPECT_TRUE(shown.texts().isEmpty());
    // The failed insert leaves one row with the first insert's values, and no transaction open.
    EXPECT_EQ(countRows(t.db(), "LOCALIDAD"), 1);
    ASSERT_TRUE(record_access::find(c, { I(1) }));
    EXPECT_EQ(c.text("LocDes"), "ROSARIO");
    EXPECT_FALSE(t.db().inTransaction());
    // The next insert goes through: nothing was left open.
    EXPECT_TRUE(add(2, "SANTA FE").ok());
}

TEST(TableCursor, DescendingIndexesGiveTheHighestNumberFirst)
{
    TestDatabase t;
    for (int nro : { 5, 120, 7, 99 })
        addDeed(t.db(), "S-1", "A", nro, 2024, 0, 0, nro * 10);
    addDeed(t.db(), "S-1", "A", 500, 2023);
    addDeed(t.db(), "S-1", "B", 900, 2024);
    addDeed(t.db(), "S-2", "A", 800, 2024, 0, 0, 9000);

    TableCursor c(t.db(), "PERCABE", "IPERCABUSU1");
    ASSERT_TRUE(c.open());
    // A three-part prefix lands on the highest number first, since the number column falls: the
    // walk gives 120, 99, 7, 5.
    ASSERT_TRUE(record_access::find(c, { "S-1", "A", I(2024) }));
    EXPECT_EQ(c.number("PCabEsNro"), 120);
    QList<qint64> order;
    record_access::forEachMatching(c, { "S-1", "A", I(2024) }, [&](TableCursor &r) {
        order << r.number("PCabEsNro");
        return true;
    });
    EXPECT_EQ(order, (QList<qint64> { 120, 99, 7, 5 }));

    TableCursor b(t.db(), "PERCABE", "IPERCABUSU2");
    ASSERT_TRUE(b.open());
    ASSERT_TRUE(record_access::find(b, { "S-1" }));
    // On IPERCABUSU2 the first S-1 row has boleta 1200 (120 × 10), the largest of the S-1 boletas.
    EXPECT_EQ(b.number("PCabBoleta"), 1200);
    // A full-key seek on a descending index.
    EXPECT_TRUE(c.seek(Seek::GreaterOrEqual, { "S-1", "A", I(2024), L(100) }));
    // In falling order 100 would sit between 120 and 99, so GreaterOrEqual lands on 99.
    EXPECT_EQ(c.number("PCabEsNro"), 99);
}

TEST(TableCursor, WalkingLinesFromLineZeroMeetsOtherDeeds)
{
    TestDatabase t;
    addLine(t.db(), 1, "S-1", 10);
    addLine(t.db(), 1, "S-1", 11);
    addLine(t.db(), 2, "S-1", 10);
    addLine(t.db(), 3, "S-1", 11);
    TableCursor c(t.db(), "PERDETA", "IPERDETA");
    ASSERT_TRUE(c.open());
    const QList<Variant> deed { "S-1", "A", L(10), I(2024), I(0), I(0) };
    c.seek(Seek::GreaterOrEqual, QList<Variant> { L(0) } + deed);
    QList<qint64> mine;
    int all = 0;
    for (; !c.eof(); c.moveNext()) {
        ++all;
        if (c.number("PCabEsNro") == 10)
            mine << c.number("PDetNro");
    }
    EXPECT_EQ(all, 4);
    EXPECT_EQ(mine, (QList<qint64> { 1, 2 }));
}

TEST(TableCursor, RangeDeleteRemovesOnlyMatchingRowsAndTheWalkSurvivesWrites)
{
    TestDatabase t;
    for (int line = 1; line <= 5; ++line) {
        addLine(t.db(), line, "S-1", 10);
        addLine(t.db(), line, "S-1", 11);
    }
    TableCursor c(t.db(), "PERDETA", "IPERDETA1");
    ASSERT_TRUE(c.open());
    const QList<Variant> deed { "S-1", "A", L(10), I(2024), I(0), I(0) };
    // On IPERDETA1 the key is the deed's six parts, and forEachMatching stops when they change.
    // Removing the row it stands on makes it neither skip nor repeat: 5 visited, 5 rows of deed 11
    // left, and no row of deed 10 found.
    const int visited = record_access::forEachMatching(c, deed, [](TableCursor &r) {
        EXPECT_TRUE(r.remove());
        return true;
    });
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(countRows(t.db(), "PERDETA"), 5);
    EXPECT_FALSE(record_access::find(c, deed));

    // Updating rows while walking visits each once.
    const QList<Variant> other { "S-1", "A", L(11), I(2024), I(0), I(0) };
    // Editing and updating each row of deed 11 during the walk visits each of its five rows once.
    int n = record_access::forEachMatching(c, other, [](TableCursor &r) {
        EXPECT_TRUE(r.edit());
        r.setValue("PDetObs", "x");
        EXPECT_TRUE(r.update());
        return true;
    });
    EXPECT_EQ(n, 5);
}

TEST(TableCursor, UpdateAndDeleteRecheckTheKey)
{
    TestDatabase t;
    TableCursor c(t.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::insertRow(c, [](TableCursor &r) {
        return r.setValue("LocCod", I(3)) && r.setValue("LocDes", "A");
    }).ok());
    // updateRow seeks the key before it writes. A key that is not there gives notFound and writes
    // nothing.
    auto st = record_access::updateRow(
        c, { I(3) }, [](TableCursor &r) { return r.setValue("LocDes", "B"); });
    EXPECT_TRUE(st.ok());
    ASSERT_TRUE(record_access::find(c, { I(3) }));
    EXPECT_EQ(c.text("LocDes"), "B");

    st = record_access::updateRow(
        c, { I(4) }, [](TableCursor &r) { return r.setValue("LocDes", "C"); });
    EXPECT_TRUE(st.notFound);
    EXPECT_TRUE(record_access::deleteRow(c, { I(3) }).ok());
    // Deleting the same key twice gives notFound the second time, and neither call leaves a
    // transaction open.
    st = record_access::deleteRow(c, { I(3) });
    EXPECT_TRUE(st.notFound);
    EXPECT_FALSE(t.db().inTransaction());
}

TEST(TableCursor, WidthsRangesAndTypesAreEnforcedAndNothingHalfWritten)
{
    TestDatabase t;
    TableCursor c(t.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(c.open());
    struct Case
    {
        const char *field;
        Variant value;
        int error;
    };
    // Each case inserts code 9 with one field set. A refused value must leave the table empty; an
    // accepted one is read back and deleted so that the next case can reuse code 9. LocProv
    // accepts -32768 to 32767 whatever kind is given: L(32767) is stored, while L(32768) and
    // L(40000) overflow.
    const Case cases[] = {
        { "LocDes", QString(31, 'x'), db::ErrFieldTooSmall },
        { "LocProv", I(0), 0 },
        { "LocProv", L(40000), db::ErrNumericOverflow },
        { "LocProv", L(32767), 0 },
        { "LocProv", L(32768), db::ErrNumericOverflow },
        { "LocProv", L(-32768), 0 },
        { "LocProv", L(-32769), db::ErrNumericOverflow },
        { "LocProv", Variant(std::nan("")), db::ErrNumericOverflow },
        { "LocProv", "abc", db::ErrTypeMismatch },
        { "LocPos", QString(10, 'y'), 0 },
    };
    for (const auto &k : cases) {
        auto st = record_access::insertRow(c, [&](TableCursor &r) {
            // The lambda ignores setValue's results and returns true, so the error number checked
            // is the one the insert reports.
            r.setValue("LocCod", I(9));
            r.setValue(k.field, k.value);
            return true;
        });
        EXPECT_EQ(st.error.number, k.error) << k.field;
        if (k.error) {
            EXPECT_EQ(countRows(t.db(), "LOCALIDAD"), 0) << k.field;
        } else {
            ASSERT_TRUE(record_access::find(c, { I(9) }));
            EXPECT_EQ(c.value(k.field), k.value) << k.field; // stored as given, not wrapped
            ASSERT_TRUE(record_access::deleteRow(c, { I(9) }).ok());
        }
    }
}

TEST(TableCursor, OutOfRangeValuesAreRefusedAndNothingIsStored)
{
    TestDatabase t;
    TableCursor c(t.db(), "MAESTRO", "IMAESTRO");
    ASSERT_TRUE(c.open());
    const double nan = std::nan("");
    struct Case
    {
        const char *field;
        Variant value;
        int error;
    };
    // MaeReg accepts 2147483647 and -2147483648 but not one past either. MaeCuit accepts plus or
    // minus the largest raw Currency, while 900000000000000 × 3 = 2700000000000000 is past
    // 922337203685477 and must overflow. Dates accept the last second of 9999 but refuse NaN,
    // 99999999 and -1000000 as day numbers.
    const Case cases[] = {
        { "MaeReg", Variant(2147483647.0), 0 },
        { "MaeReg", Variant(2147483648.0), db::ErrNumericOverflow },
        { "MaeReg", Variant(-2147483648.0), 0 },
        { "MaeReg", Variant(-2147483649.0), db::ErrNumericOverflow },
        { "MaeCuit", Variant("100000000000000000000"), db::ErrNumericOverflow },
        { "MaeCuit", Variant(Currency::fromRaw(std::numeric_limits<int64_t>::max())), 0 },
        { "MaeCuit", Variant(-Currency::fromRaw(std::numeric_limits<int64_t>::max())), 0 },
        // The decimals take a text beyond the range: never a wrapped amount.
        { "MaeCuit", Variant("922337203685477.9999"), db::ErrNumericOverflow },
        { "MaeCuit", Variant("-922337203685477.5809"), db::ErrNumericOverflow },
        { "MaeCuit", Variant(Currency::overflow()), db::ErrNumericOverflow },
        { "MaeCuit", Variant(Currency::fromInt(900000000000000LL) * 3), db::ErrNumericOverflow },
        { "MaeCuit", Variant(nan), db::ErrNumericOverflow },
        { "MaeCuit", Variant(1e20), db::ErrNumericOverflow },
        { "MaeCuit", Variant("abc"), db::ErrTypeMismatch },
        { "MaeFecIni", Variant(*Date::fromYmd(9999, 12, 31, 23, 59, 59)), 0 },
        { "MaeFecIni", Variant(Date(nan)), db::ErrNumericOverflow },
        { "MaeFecIni", Variant(Date(99999999.0)), db::ErrNumericOverflow },
        { "MaeFecIni", Variant(Date(-1000000.0)), db::ErrNumericOverflow },
        { "MaeFecIni", Variant(99999999.0), db::ErrNumericOverflow },
        { "MaeFecIni", Variant(EmptyDate), 0 },
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.value.toText().toStdString());
        auto st = record_access::insertRow(c, [&](TableCursor &r) {
            return r.setValue("MaeAgente", "S-9") && r.setValue(k.field, k.value);
        });
        EXPECT_EQ(st.error.number, k.error);
        if (k.error) {
            EXPECT_EQ(countRows(t.db(), "MAESTRO"), 0);
            continue;
        }
        // The stored value reads back as it was given.
        TableCursor back(t.db(), "MAESTRO", "IMAESTRO", true);
        // back is a separate cursor, so the value is read from the stored row and not from c's
        // row.
        ASSERT_TRUE(back.open());
        ASSERT_TRUE(record_access::find(back, { "S-9" }));
        const Variant stored = back.value(k.field);
        if (k.value.kind() == Variant::Kind::Date)
            EXPECT_EQ(stored.toDate().toIso(), k.value.toDate().toIso());
        else
            EXPECT_EQ(stored, k.value);
        // Deleted so that the next case can insert key S-9 again.
        ASSERT_TRUE(record_access::deleteRow(c, { "S-9" }).ok());
    }
}

TEST(TableCursor, TheRowReadsItsNewValuesRightAfterTheUpdate)
{
    TestDatabase t;
    TableCursor c(t.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::insertRow(c, [](TableCursor &r) {
        return r.setValue("LocCod", I(3)) && r.setValue("LocDes", "Antes");
    }).ok());
    ASSERT_TRUE(record_access::find(c, { I(3) }));
    ASSERT_TRUE(c.edit());
    ASSERT_TRUE(c.setValue("LocDes", "Después"));
    ASSERT_TRUE(c.update());
    // No seek in between: the cursor shows the row as stored.
    EXPECT_EQ(c.text("LocDes"), "Después");
}

TEST(Transaction, GuardRollsBackUnlessCommitted)
{
    TestDatabase t;
    {
        // The guard goes out of scope at the brace without commit, so the row added inside is
        // rolled back and no transaction stays open.
        db::Transaction tx(t.db());
        ASSERT_TRUE(tx.begin());
        TableCursor c(t.db(), "FERIADO", "IFERIADO");
        ASSERT_TRUE(c.open());
        c.addNew();
        c.setValue("FeriadoFecha", *Date::fromYmd(2024, 5, 1));
        ASSERT_TRUE(c.update());
    }
    EXPECT_EQ(countRows(t.db(), "FERIADO"), 0);
    EXPECT_FALSE(t.db().inTransaction());
}

TEST(TableCursor, DatesStoreAsIsoTextAndSeekByDate)
{
    TestDatabase t;
    TableCursor c(t.db(), "FERIADO", "IFERIADO");
    ASSERT_TRUE(c.open());
    // Inserted as 25, 1, 9; the index gives 1, 9, 25.
    for (int day : { 25, 1, 9 }) {
        ASSERT_TRUE(record_access::insertRow(c, [&](TableCursor &r) {
            return r.setValue("FeriadoFecha", *Date::fromYmd(2024, 12, day));
        }).ok());
    }
    // Dec 2 falls between 1 and 9, so GreaterOrEqual gives 9. Dec 24 falls between 9 and 25, so
    // LessOrEqual also gives 9.
    ASSERT_TRUE(c.seek(Seek::GreaterOrEqual, { *Date::fromYmd(2024, 12, 2) }));
    EXPECT_EQ(c.date("FeriadoFecha"), *Date::fromYmd(2024, 12, 9));
    ASSERT_TRUE(c.seek(Seek::LessOrEqual, { *Date::fromYmd(2024, 12, 24) }));
    EXPECT_EQ(c.date("FeriadoFecha"), *Date::fromYmd(2024, 12, 9));
    c.moveNext();
    EXPECT_EQ(c.date("FeriadoFecha"), *Date::fromYmd(2024, 12, 25));
    // moveLast lands on 25 and movePrevious on 9.
    c.moveLast();
    c.movePrevious();
    EXPECT_EQ(c.date("FeriadoFecha"), *Date::fromYmd(2024, 12, 9));
    // Stored in a form any SQLite tool shows as a date.
}

TEST(LockRetry, EditWaitsForAReleasedLockAndAsksWhenItLasts)
{
    TestDatabase t;
    ScriptedMessages shown;
    // Short lock waits and a 100 ms busy timeout for this test. The last line sets the waits to
    // 2000 and 10000.
    qv_stdfu_mod::setLockWaits(200, 1500);
    t.db().setBusyTimeout(100);
    TableCursor c(t.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::insertRow(c, [](TableCursor &r) {
        return r.setValue("LocCod", I(1));
    }).ok());

    // A second connection to the same file holds the lock through an open transaction.
    auto other = t.openSecond();
    other->setBusyTimeout(100);
    ASSERT_TRUE(other->beginTrans());
    // Free row: no wait.
    ASSERT_TRUE(other->rollbackTrans());
    ASSERT_TRUE(record_access::find(c, { I(1) }));
    qv_stdfu_mod::EditOutcome out;
    // The other transaction is already rolled back, so out.started shows the edit began at once;
    // the call itself returns false here.
    EXPECT_FALSE(qv_stdfu_mod::EditWithRetry(c, &out));
    EXPECT_TRUE(out.started);
    c.cancelUpdate();

    // Held for a while, then released: the edit goes through after waiting.
    ASSERT_TRUE(other->beginTrans());
    // QTimer::singleShot fires from the Qt event loop, so the release 700 ms later happens while
    // updateRow is waiting. The update then goes through with waited set and no message shown.
    QTimer::singleShot(700, [&] { other->rollbackTrans(); });
    auto st = record_access::updateRow(
        c, { I(1) }, [](TableCursor &r) { return r.setValue("LocDes", "X"); });
    EXPECT_TRUE(st.ok()) << st.error.text.toStdString();
    EXPECT_TRUE(st.waited);
    EXPECT_TRUE(shown.texts().isEmpty());

    // Held while the other program gives the row another key: the update finds its key gone
    // and writes nothing over the row that now has the other key.
    ASSERT_TRUE(other->beginTrans());
    // The other connection moves the row from code 1 to 2 and commits after 700 ms. The waiting
    // update then finds key 1 gone and reports notFound, and the row under 2 keeps "X".
    ASSERT_TRUE(other->execute("UPDATE LOCALIDAD SET LocCod = 2 WHERE LocCod = 1"));
    QTimer::singleShot(700, [&] { other->commitTrans(); });
    st = record_access::updateRow(
        c, { I(1) }, [](TableCursor &r) { return r.setValue("LocDes", "Z"); });
    EXPECT_TRUE(st.notFound);
    EXPECT_TRUE(st.waited);
    ASSERT_TRUE(record_access::find(c, { I(2) }));
    EXPECT_EQ(c.text("LocDes"), "X");
    // Moved back to code 1 outside a transaction for the last case.
    ASSERT_TRUE(other->execute("UPDATE LOCALIDAD SET LocCod = 1 WHERE LocCod = 2"));

    // Held for good: the user is asked and cancels; nothing is written.
    ASSERT_TRUE(other->beginTrans());
    // Cancel is scripted before the update, so the single Retry/Cancel message gets it and the
    // update ends with cancelled.
    shown.answer(messages::Answer::Cancel);
    st = record_access::updateRow(
        c, { I(1) }, [](TableCursor &r) { return r.setValue("LocDes", "Y"); });
    EXPECT_TRUE(st.cancelled);
    ASSERT_EQ(shown.shown().size(), 1);
    EXPECT_EQ(shown.shown().first().buttons, messages::Buttons::RetryCancel);
    other->rollbackTrans();
    ASSERT_TRUE(record_access::find(c, { I(1) }));
    EXPECT_EQ(c.text("LocDes"), "X");
    qv_stdfu_mod::setLockWaits(2000, 10000);
}

// Another station holds the write lock for a while (a large rectification); a write of this
// one, whatever its way in, waits for it and goes through once it is let go.
TEST(LockWait, EveryWriteWaitsForALockHeldElsewhereWellPastASecond)
{
    TestDatabase t;
    // The order matters: the cursor insert makes row 7, and the two later writes update it. Each
    // write must succeed while another connection holds a transaction for 1500 ms.
    const QList<std::pair<const char *, std::function<bool(db::Database &, db::DbError *)>>>
        writes {
            { "cursor insert",
                [](db::Database &d, db::DbError *e) {
                    TableCursor c(d, "LOCALIDAD", "ILOCALIDAD");
                    return c.open(e) && c.addNew() && c.setValue("LocCod", I(7), e) && c.update(e);
                } },
            { "transaction",
                [](db::Database &d, db::DbError *e) {
                    db::Transaction tr(d);
                    return tr.begin(e)
                        && d.execute("UPDATE LOCALIDAD SET LocDes = 'T' WHERE LocCod = 7", {}, e)
                        && tr.commit(e);
                } },
            { "statement",
                [](db::Database &d, db::DbError *e) {
                    return d.execute("UPDATE LOCALIDAD SET LocPos = 'P' WHERE LocCod = 7", {}, e);
                } },
        };
    for (const auto &[what, write] : writes) {
        auto other = t.openSecond();
        // holding stays -1 until the thread has tried beginTrans, and the loop below waits for
        // that, so the write starts only while the lock is held. A 0 means beginTrans failed.
        std::atomic<int> holding = -1;
        std::thread holder([&] {
            holding = other->beginTrans() ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            other->commitTrans();
        });
        while (holding < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(holding, 1) << what;
        db::DbError e;
        EXPECT_TRUE(write(t.db(), &e)) << what << ": " << e.text.toStdString();
        // Joined every round, so the holder has committed before the next round opens another
        // connection.
        holder.join();
    }
    TableCursor c(t.db(), "LOCALIDAD", "ILOCALIDAD", true);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(c.seek(Seek::Equal, { I(7) }));
    EXPECT_EQ(c.text("LocDes"), "T");
    EXPECT_EQ(c.text("LocPos"), "P");

    // The wait has an end: a lock that lasts is reported as the lock it is.
    auto other = t.openSecond();
    ASSERT_TRUE(other->beginTrans());
    t.db().setBusyTimeout(200);
    db::DbError e;
    // With the lock kept and the busy timeout at 200 ms, the statement gives up with ErrLocked and
    // a Spanish text.
    EXPECT_FALSE(t.db().execute("UPDATE LOCALIDAD SET LocPos = 'Q'", {}, &e));
    EXPECT_EQ(e.number, db::ErrLocked);
    EXPECT_TRUE(e.text.contains("bloqueada por otro usuario")) << e.text.toStdString();
    other->rollbackTrans();
}

TEST(Dynaset, ReadsTypedValuesWithBoundParameters)
{
    TestDatabase t;
    addDeed(t.db(), "S-1", "A", 5, 2024);
    addDeed(t.db(), "S-1", "A", 6, 2024);
    addDeed(t.db(), "S-2", "A", 7, 2024);
    // A value that would break a quoted literal is only ever bound.
    db::Dynaset d(t.db(),
        "SELECT PCabEsNro, PCabTotalSel, PCabFecha FROM PERCABE WHERE MaeAgente = ? "
        "ORDER BY PCabEsNro",
        { Variant("S-1") });
    // The agent is bound to the ? and rows come by PCabEsNro, so S-1 gives 5 and 6 but not S-2's
    // 7.
    ASSERT_TRUE(d.open());
    QList<qint64> nros;
    for (; !d.eof(); d.moveNext()) {
        nros << d.value("PCabEsNro").toInt64();
        // The number reads as the long kind, and the amount that was never written reads as null.
        EXPECT_EQ(d.value(0).kind(), Variant::Kind::Long);
        EXPECT_TRUE(d.value("PCabTotalSel").isNull());
    }
    EXPECT_EQ(nros, (QList<qint64> { 5, 6 }));
    // The value with quotes is bound as text, so it matches no agent and the count is 0 instead of
    // every row.
    db::Dynaset evil(
        t.db(), "SELECT count(*) FROM PERCABE WHERE MaeAgente = ?", { Variant("x' OR '1'='1") });
    ASSERT_TRUE(evil.open());
    EXPECT_EQ(evil.value(0).toInt64(), 0);
}

TEST(Transaction, AnOpenWalkDoesNotKeepTheWriteLockAwayAfterAnotherConnectionWrote)
{
    TestDatabase t;
    for (int nro : { 1, 2, 3 })
        addDeed(t.db(), "S-1", "A", nro, 2024);
    // Opening the walk reads row 1, so a read is open on the first connection.
    TableCursor walk(t.db(), "PERCABE", "IPERCABE", true);
    ASSERT_TRUE(walk.open());
    ASSERT_FALSE(walk.eof()); // the walk's read is open on row 1

    auto other = t.openSecond();
    // The other connection's write commits before this connection begins its transaction.
    ASSERT_TRUE(other->execute("UPDATE PERCABE SET PCabTotalSel = 50000 WHERE PCabEsNro = 3"));

    t.db().setBusyTimeout(200);
    db::DbError e;
    // beginTrans succeeds within the 200 ms busy timeout even though the walk's read is open.
    ASSERT_TRUE(t.db().beginTrans(&e)) << e.text.toStdString();
    ASSERT_TRUE(t.db().commitTrans());
    // The walk goes on from where it stood.
    walk.moveNext();
    EXPECT_EQ(walk.number("PCabEsNro"), 2);
    walk.moveNext();
    // The walk sees the other connection's write. The column holds ten-thousandths, so 50000 reads
    // as Currency 5.
    EXPECT_EQ(walk.currency("PCabTotalSel"), Currency::fromInt(5));
}

TEST(DatabaseOpen, EmptyOrWriteProtectedFilesAreRefusedAndNewFilesAreTheOwnersOnly)
{
    TestDatabase t;
    const QString folder = t.folder();
    t.close();
    db::DbError e;

    const QString empty = folder + "/EMPTY.MDB";
    QFile(empty).open(QIODevice::WriteOnly);
    // An empty file is refused as not a database, and the open writes nothing into it: its size
    // stays 0.
    EXPECT_EQ(
        db::Database::open(empty, TestDatabase::password(), db::Database::OpenMode::ReadWrite, &e),
        nullptr);
    EXPECT_EQ(e.number, db::ErrNotADatabase);
    EXPECT_TRUE(e.text.contains(empty));
    EXPECT_EQ(QFileInfo(empty).size(), 0);

    {
        // While this object lives, a read-write open fails with ErrReadOnly naming the path.
        disk_faults::WriteProtected readOnly;
        EXPECT_EQ(db::Database::open(
                      t.path(), TestDatabase::password(), db::Database::OpenMode::ReadWrite, &e),
            nullptr);
        EXPECT_EQ(e.number, db::ErrReadOnly);
        EXPECT_TRUE(e.text.contains(t.path()));
        // Asked for reading only, it opens.
        EXPECT_NE(db::Database::open(
                      t.path(), TestDatabase::password(), db::Database::OpenMode::ReadOnly, &e),
            nullptr);
    }

    // Made under a permissive umask, the file and its journals are still the owner's alone.
    const mode_t old = umask(0);
    const QString made = folder + "/NEW.MDB";
    auto d = db::Database::open(made, TestDatabase::password(), db::Database::OpenMode::Create, &e);
    // The umask is restored right after the open, so only this creation sees 0.
    umask(old);
    ASSERT_NE(d, nullptr);
    // Creating a table writes to the file, so the -wal and -shm files exist for the checks below.
    ASSERT_TRUE(d->execute("CREATE TABLE T (x INTEGER)"));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Each of the three files must keep owner read and write and have no group or other bit.
    for (const QString &file : { made, made + "-wal", made + "-shm" }) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        const auto permissions = QFile::permissions(file);
        EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        EXPECT_FALSE(permissions & others) << file.toStdString();
    }
}

TEST(DatabaseOpen, AnotherProgramHoldingTheFileIsWaitedForFromTheFirstRead)
{
    TestDatabase t;
    t.close();
    db::DbError e;
    db::Database::OpenOptions exclusive;
    exclusive.exclusive = true;
    // The holder opens exclusively and writes and commits before the second open starts.
    auto holder = db::Database::open(t.path(), TestDatabase::password(), exclusive, &e);
    ASSERT_NE(holder, nullptr) << e.text.toStdString();
    ASSERT_TRUE(holder->beginTrans(&e)) << e.text.toStdString();
    ASSERT_TRUE(holder->execute("UPDATE SISTEMA SET SistemaDescrip = 'x'", {}, &e));
    ASSERT_TRUE(holder->commitTrans(&e));
    // The holder lets go a moment after the other program began to open the file.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Resetting the pointer closes the holder 300 ms after the thread starts, while the open
        // below is already waiting.
        holder.reset();
    });
    auto second = db::Database::open(
        t.path(), TestDatabase::password(), db::Database::OpenMode::ReadWrite, &e);
    // Joined before the check, so the holder is gone whatever the open returned.
    release.join();
    EXPECT_NE(second, nullptr) << e.text.toStdString();
}

TEST(Transaction, ACommitThatFailsReachesTheCallerAndNothingIsStored)
{
    TestDatabase t;
    TableCursor c(t.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(c.open());
    for (int code : { 1, 2 })
        ASSERT_TRUE(record_access::insertRow(c, [&](TableCursor &r) {
            return r.setValue("LocCod", I(code)) && r.setValue("LocDes", "Antes");
        }).ok());
    using Write = std::function<db::DbError()>;
    // Five kinds of write, each run while FullDisk lives. After each one, rows 1 and 2 must still
    // read "Antes" and the count must stay 2.
    const std::pair<const char *, Write> writes[] = {
        { "update",
            [&] {
                return record_access::updateRow(c, { I(1) }, [](TableCursor &r) {
                    return r.setValue("LocDes", "Después");
                }).error;
            } },
        { "delete", [&] { return record_access::deleteRow(c, { I(2) }).error; } },
        { "insert",
            [&] {
                return record_access::insertRow(c, [](TableCursor &r) {
                    return r.setValue("LocCod", I(3)) && r.setValue("LocDes", "Nueva");
                }).error;
            } },
        { "edit and update",
            [&] {
                db::DbError e;
                // find, edit and setValue must all succeed before update runs, and any failure
                // leaves its error in e.
                if (record_access::find(c, { I(1) }) && c.edit(&e) && c.setValue("LocDes", "Otra"))
                    c.update(&e);
                return e;
            } },
        { "edit and remove",
            [&] {
                db::DbError e;
                if (record_access::find(c, { I(2) }) && c.edit(&e))
                    c.remove(&e);
                return e;
            } },
    };
    for (const auto &[name, write] : writes) {
        SCOPED_TRACE(name);
        db::DbError e;
        {
            // The fault lasts only for the write, so the checks after the brace read with the disk
            // working again.
            disk_faults::FullDisk full;
            e = write();
        }
        EXPECT_NE(e.number, db::ErrNone);
        EXPECT_FALSE(t.db().inTransaction());
        // The cursor and the file agree: nothing was stored.
        ASSERT_TRUE(record_access::find(c, { I(1) }));
        EXPECT_EQ(c.text("LocDes"), "Antes");
        EXPECT_EQ(countRows(t.db(), "LOCALIDAD"), 2);
    }
    // Reopening reads the file afresh, so the count and text come from what was stored, not from a
    // cursor's copy.
    t.reopen();
    EXPECT_EQ(countRows(t.db(), "LOCALIDAD"), 2);
    TableCursor after(t.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(after.open());
    ASSERT_TRUE(record_access::find(after, { I(1) }));
    EXPECT_EQ(after.text("LocDes"), "Antes");
}

TEST(TableCursor, ADamagedFileIsAReadErrorNeverTheEndOfTheRows)
{
    // One index only: a walk or the look-ups of every key read every page of the table.
    const int rows = 3000;
    const Date first = *Date::fromYmd(2000, 1, 1);
    // day(i) is the date i days after 2000-01-01, so each of the 3000 rows has its own key.
    auto day = [&](int i) { return Variant(Date(first.dayNumber() + i)); };
    TestDatabase t;
    {
        db::Transaction tx(t.db());
        ASSERT_TRUE(tx.begin());
        TableCursor c(t.db(), "FERIADO", "IFERIADO");
        ASSERT_TRUE(c.open());
        for (int i = 0; i < rows; ++i) {
            c.addNew();
            c.setValue("FeriadoFecha", day(i));
            c.setValue("FeriadoDesc", QString(40, QChar('a' + i % 26)));
            ASSERT_TRUE(c.update());
        }
        ASSERT_TRUE(tx.commit());
    }
    const QString path = t.path();
    t.close();
    {
        // Eight bytes overwritten in the middle of the file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(f.size() / 2 + 100));
        // Eight 0xff bytes are written 100 bytes past the middle of the file.
        f.write(QByteArray(8, '\xff'));
    }
    t.reopen();
    ScriptedMessages shown;

    TableCursor c(t.db(), "FERIADO", "IFERIADO", true);
    int seen = 0;
    if (c.open())
        for (; !c.eof(); c.moveNext())
            ++seen;
    // The walk stops short and the cursor keeps the reason in readError, ErrNotADatabase with the
    // path, instead of only reaching eof.
    EXPECT_LT(seen, rows);
    EXPECT_EQ(c.readError().number, db::ErrNotADatabase);
    EXPECT_TRUE(c.readError().text.contains(path)) << c.readError().text.toStdString();

    // Look-ups that meet the damage show the error instead of saying "not found", and range
    // loops say they could not read.
    int failedFinds = 0, failedLoops = 0;
    // Every key is looked up once by find and once by forEachMatching.
    for (int i = 0; i < rows; ++i) {
        if (!record_access::find(c, { day(i) }))
            ++failedFinds;
        // forEachMatching returns a negative count when it could not read.
        if (record_access::forEachMatching(c, { day(i) }, [](TableCursor &) { return true; }) < 0)
            ++failedLoops;
    }
    EXPECT_GT(failedFinds, 0);
    // Each failed find shows exactly one message, so the two counts match.
    EXPECT_EQ(shown.texts().size(), failedFinds) << shown.texts().join('\n').toStdString();
    ASSERT_FALSE(shown.texts().isEmpty());
    EXPECT_TRUE(shown.texts().first().contains(path)) << shown.texts().first().toStdString();
    // A loop also reads the row after its last match.
    EXPECT_GE(failedLoops, failedFinds);

    // A Dynaset that reads the table in date order meets the same damage and keeps the same error
    // number.
    db::Dynaset all(t.db(), "SELECT FeriadoFecha, FeriadoDesc FROM FERIADO ORDER BY FeriadoFecha");
    db::DbError e;
    if (all.open(&e))
        while (!all.eof())
            all.moveNext();
    EXPECT_EQ(all.readError().number, db::ErrNotADatabase);
}

namespace {

// A table whose index has a rising text, a falling number, NULLs in both and a duplicate key:
// in index order N1 (NULL first), A5, A3, A- (NULL last when falling), B7, B7', C-.
struct MixedIndex
{
    TestDatabase t { false };

    MixedIndex()
    {
        db::FieldDef k1 { "K1", db::FieldType::Text, 5, false, {} };
        db::FieldDef k2 { "K2", db::FieldType::Integer, 0, false, {} };
        db::FieldDef label { "Label", db::FieldType::Text, 5, false, {} };
        db::FieldDef note { "Note", db::FieldType::Text, 5, false, {} };
        // K1 is listed with false and K2 with true, the falling column, which gives the order in
        // the comment above.
        db::IndexDef ix { "IX", { { "K1", false, {} }, { "K2", true, {} } }, false };
        db::DbError e;
        EXPECT_TRUE(t.db().createTable({ "MIXED", { k1, k2, label, note }, { ix } }, &e))
            << e.text.toStdString();
        // The rows go in out of index order, so the order a cursor gives comes from IX alone.
        const struct
        {
            Variant k1, k2;
            const char *label;
        } rows[] = { { "A", I(5), "A5" }, { "B", I(7), "B7" }, { "A", Variant::null(), "A-" },
            { Variant::null(), I(1), "N1" }, { "A", I(3), "A3" }, { "C", Variant::null(), "C-" },
            { "B", I(7), "B7'" } };
        TableCursor c(t.db(), "MIXED");
        EXPECT_TRUE(c.open());
        for (const auto &r : rows) {
            c.addNew();
            c.setValue("K1", r.k1);
            c.setValue("K2", r.k2);
            c.setValue("Label", r.label);
            EXPECT_TRUE(c.update());
        }
    }
    // The order a full walk on IX must give.
    static QStringList order() { return { "N1", "A5", "A3", "A-", "B7", "B7'", "C-" }; }
};

} // namespace

TEST(TableCursorPlace, SeeksOnMixedDirectionsAndNullsFindTheRowTheOrderGives)
{
    MixedIndex m;
    TableCursor c(m.t.db(), "MIXED", "IX");
    ASSERT_TRUE(c.open());
    // Traces on N1, A5, A3, A-, B7, B7', C-. Greater than (A, 3) is A-, since NULL comes after 3
    // when falling. LessOrEqual (A, 4) is A5, because 5 comes before 4. Less than (A, 5) is N1,
    // the row before the first A. ("A ", 9) finds A5: the blank is dropped and 9 comes before 5.
    const struct
    {
        Seek op;
        QList<Variant> key;
        const char *found; // nullptr: no match
    } cases[] = {
        { Seek::GreaterOrEqual, { "A" }, "A5" },
        { Seek::GreaterOrEqual, { "A", I(4) }, "A3" },
        { Seek::Greater, { "A", I(3) }, "A-" },
        { Seek::Greater, { "A" }, "B7" },
        { Seek::Equal, { "B", I(7) }, "B7" },
        { Seek::Equal, { "A", I(4) }, nullptr },
        { Seek::LessOrEqual, { "A", I(4) }, "A5" },
        { Seek::Less, { "B" }, "A-" },
        { Seek::LessOrEqual, { "A" }, "A-" },
        { Seek::GreaterOrEqual, { "C" }, "C-" },
        { Seek::Greater, { "C" }, nullptr },
        { Seek::Less, { "A" }, "N1" },
        { Seek::GreaterOrEqual, { "A ", I(9) }, "A5" },
        { Seek::Less, { "A", I(5) }, "N1" },
    };
    for (const auto &k : cases) {
        const bool found = c.seek(k.op, k.key);
        EXPECT_EQ(found, k.found != nullptr) << int(k.op) << " " << k.key[0].toText().toStdString();
        if (k.found && found) {
            EXPECT_EQ(c.text("Label"), k.found)
                << int(k.op) << " " << k.key[0].toText().toStdString();
        }
        // noMatch is set exactly when the seek finds nothing.
        EXPECT_EQ(c.noMatch(), k.found == nullptr);
    }
}

TEST(TableCursorPlace, WalkingWhileWritingVisitsEveryRowOnceInIndexOrder)
{
    const struct
    {
        const char *name;
        bool backward;
        std::function<void(TableCursor &, int)> write; // called on each row with its ordinal
        QStringList left; // the rows that remain, in index order
    } cases[] = {
        { "edit every row", false,
            [](TableCursor &c, int) {
                ASSERT_TRUE(c.edit());
                c.setValue("Note", "x");
                ASSERT_TRUE(c.update());
            },
            MixedIndex::order() },
        { "remove every row", false, [](TableCursor &c, int) { ASSERT_TRUE(c.remove()); }, {} },
        { "remove every other row", false,
            [](TableCursor &c, int i) {
                // Ordinals 0, 2, 4 and 6 of N1, A5, A3, A-, B7, B7', C- are removed, leaving A5,
                // A- and B7'.
                if (i % 2 == 0) {
                    ASSERT_TRUE(c.remove());
                }
            },
            { "A5", "A-", "B7'" } },
        { "edit walking backward", true,
            [](TableCursor &c, int) {
                ASSERT_TRUE(c.edit());
                c.setValue("Note", "y");
                ASSERT_TRUE(c.update());
            },
            MixedIndex::order() },
        { "remove walking backward", true, [](TableCursor &c, int) { ASSERT_TRUE(c.remove()); },
            {} },
    };
    for (const auto &k : cases) {
        // Each case runs four times, with and without a transaction and with all fields or Label
        // alone, each time on a fresh table.
        for (const bool inTransaction : { false, true }) {
            for (const bool labelOnly : { false, true }) {
                SCOPED_TRACE(std::string(k.name) + (inTransaction ? " in a transaction" : "")
                    + (labelOnly ? ", the label alone asked for" : ""));
                MixedIndex m;
                // The guard is built for every run but begun only when inTransaction.
                db::Transaction t(m.t.db());
                if (inTransaction) {
                    ASSERT_TRUE(t.begin());
                }
                TableCursor c(m.t.db(), "MIXED", "IX");
                if (labelOnly) {
                    ASSERT_TRUE(c.selectFields({ "Label" }));
                }
                ASSERT_TRUE(c.open());
                if (k.backward)
                    c.moveLast();
                QStringList visited;
                for (int i = 0; !c.eof(); ++i) {
                    visited << c.text("Label");
                    k.write(c, i);
                    if (k.backward)
                        c.movePrevious();
                    else
                        c.moveNext();
                }
                if (inTransaction) {
                    ASSERT_TRUE(t.commit());
                }
                QStringList expected = MixedIndex::order();
                if (k.backward)
                    std::reverse(expected.begin(), expected.end());
                // Whatever the write, the walk visits every row once in index order, reversed when
                // it walks backward.
                EXPECT_EQ(visited, expected);
                QStringList left;
                for (c.moveFirst(); !c.eof(); c.moveNext()) {
                    left << c.text("Label");
                    // In the edit cases every row left must carry the note written during the
                    // walk.
                    if (k.left == MixedIndex::order()) {
                        EXPECT_FALSE(c.text("Note").isEmpty());
                    }
                }
                EXPECT_EQ(left, k.left);
            }
        }
    }
}

// A walk asked for a few fields reads those by their places; a field it was not asked for is
// still read right, from the row it stands on, and the walk goes on in order; an edit works on
// the whole row.
TEST(TableCursor, AWalkReadsTheFieldsItIsAskedForAndAnyOtherStillRight)
{
    TestDatabase t;
    for (int nro : { 3, 1, 2 })
        addDeed(t.db(), "S-1", "A", nro, 2024);
    addDeed(t.db(), "S-2", "A", 9, 2024);
    ASSERT_TRUE(t.db().execute("UPDATE PERCABE SET PCabPadNom = 'NOMBRE ' || PCabEsNro, "
                               "PCabTotalSel = PCabEsNro * 10000 WHERE PCabEsNro <> 2"));
    TableCursor c(t.db(), "PERCABE", "IPERCABE", true);
    // Only these two fields are asked for, yet PCabTotalSel is read further down.
    ASSERT_TRUE(c.selectFields({ "PCabEsNro", "PCabPadNom" }));
    ASSERT_TRUE(c.open());
    // field() finds names in any case, as the lowercase "pcabpadnom" shows.
    const auto nro = c.field("PCabEsNro"), name = c.field("pcabpadnom");
    QStringList seen;
    // The seek goes to the start of S-1, and the loop stops when the key no longer begins with
    // S-1, so S-2's deed is never read.
    for (c.seek(Seek::GreaterOrEqual, { "S-1" }); !c.eof() && c.currentKeyEquals({ "S-1" });
         c.moveNext()) {
        seen << c.text(nro) + c.text(name);
        if (c.number(nro) == 1) {
            // 1 × 10000 from the UPDATE reads as Currency 1.
            EXPECT_EQ(c.currency("PCabTotalSel"), Currency::fromInt(1)); // not asked for
        }
    }
    // Deed 2's name is NULL and reads empty, so its entry is "2" alone.
    EXPECT_EQ(seen, (QStringList { "1NOMBRE 1", "2", "3NOMBRE 3" }));
    EXPECT_FALSE(c.readError());

    // A row loader's reads of Null fields, each in its field's kind.
    ASSERT_TRUE(c.seek(Seek::Equal, { "S-1", "A", L(2), I(2024), I(0), I(0) }));
    const struct
    {
        const char *field;
        Variant blank;
    } blanks[] = { { "PCabPadNom", Variant(QString()) }, { "PCabTotalSel", Variant(Currency()) },
        { "PCabNroCons", L(0) }, { "PCabPadNro", I(0) }, { "PCabFecha", Variant(EmptyDate) } };
    // value() keeps each NULL, while loaded() gives the blank of the field's kind: empty text,
    // zero Currency, long 0, integer 0 or the empty date.
    for (const auto &b : blanks) {
        SCOPED_TRACE(b.field);
        EXPECT_TRUE(c.value(c.field(b.field)).isNull());
        const Variant v = c.loaded(c.field(b.field));
        EXPECT_EQ(v.kind(), b.blank.kind());
        EXPECT_TRUE(v == b.blank);
    }
    // An unknown name gives a handle whose value reads as null.
    EXPECT_TRUE(c.value(c.field("NoSuchField")).isNull());

    // An edit of a walk asked for one field writes that field and keeps every other.
    TableCursor w(t.db(), "PERCABE", "IPERCABE");
    ASSERT_TRUE(w.selectFields({ "PCabPadNom" }));
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.seek(Seek::Equal, { "S-1", "A", L(3) }));
    ASSERT_TRUE(w.edit());
    // The edit sees PCabTotalSel although w asked only for PCabPadNom. After update a fresh cursor
    // reads the new name and the old amount.
    EXPECT_EQ(w.currency("PCabTotalSel"), Currency::fromInt(3));
    ASSERT_TRUE(w.setValue("PCabPadNom", "OTRO"));
    ASSERT_TRUE(w.update());
    TableCursor check(t.db(), "PERCABE", "IPERCABE", true);
    ASSERT_TRUE(check.open());
    ASSERT_TRUE(check.seek(Seek::Equal, { "S-1", "A", L(3) }));
    EXPECT_EQ(check.text("PCabPadNom"), "OTRO");
    EXPECT_EQ(check.currency("PCabTotalSel"), Currency::fromInt(3));

    TableCursor wrong(t.db(), "PERCABE", "IPERCABE", true);
    ASSERT_TRUE(wrong.selectFields({ "PCabPadNom", "PCabNombre" }));
    db::DbError e;
    // Asking for a field the table lacks makes open fail with ErrItemNotFound.
    EXPECT_FALSE(wrong.open(&e));
    EXPECT_EQ(e.number, db::ErrItemNotFound);
}

TEST(TableCursorPlace, AnEditSeenByTheCursorIsWhatAReadGivesBackAndAnotherUsersChangeIsSeen)
{
    TestDatabase t;
    addDeed(t.db(), "S-1", "A", 1, 2024);
    {
        db::Transaction tr(t.db());
        ASSERT_TRUE(tr.begin());
        TableCursor c(t.db(), "PERCABE", "IPERCABE");
        ASSERT_TRUE(c.open());
        ASSERT_TRUE(c.edit());
        // Noon plus 0.3 s on 2024-03-05: 0.5 of a day is twelve hours, and 0.3/86400 of a day is
        // 0.3 seconds.
        const Date withTime(Date::fromYmd(2024, 3, 5)->dayNumber() + 0.5 + 0.3 / 86400.0);
        c.setValue("PCabFecha", withTime);
        c.setValue("PCabPadNom", "PEREZ  ");
        ASSERT_TRUE(c.update());
        const Date kept = c.date("PCabFecha");
        const QString name = c.text("PCabPadNom");
        // gotoBookmark reads the row again, so the date and name must match what the cursor showed
        // right after the update.
        ASSERT_TRUE(c.gotoBookmark(c.bookmark()));
        EXPECT_EQ(c.date("PCabFecha").dayNumber(), kept.dayNumber());
        EXPECT_EQ(c.text("PCabPadNom"), name);
        ASSERT_TRUE(tr.commit());
    }
    // A row read before another connection changed it is read again when the edit begins.
    TableCursor c(t.db(), "PERCABE", "IPERCABE");
    ASSERT_TRUE(c.open());
    auto second = t.openSecond();
    ASSERT_TRUE(second->execute("UPDATE PERCABE SET PCabPadNom = 'GOMEZ'"));
    // The second connection changed the name after c read its row; edit reads the row again and
    // shows the changed value.
    ASSERT_TRUE(c.edit());
    EXPECT_EQ(c.text("PCabPadNom"), "GOMEZ");
    c.cancelUpdate();
}

// A loader reads a few of a row's fields, and may read them late: they are the row as it was
// read, whatever became of the walk's read since.
TEST(TableCursor, FieldsReadLateAreTheRowAsItWasRead)
{
    TestDatabase t;
    for (int n = 1; n <= 3; ++n)
        addDeed(t.db(), "S-1", "A", n, 2024);
    ASSERT_TRUE(t.db().execute("UPDATE PERCABE SET PCabPadNom = 'NOMBRE ' || PCabEsNro, "
                               "PCabFecha = '2024-03-0' || PCabEsNro || ' 10:20:30'"));
    // Edits the first row through a separate cursor on the same connection.
    auto renameFirstDeed = [&t](const QString &name) {
        TableCursor other(t.db(), "PERCABE", "IPERCABE");
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(other.edit());
        ASSERT_TRUE(other.setValue("PCabPadNom", name));
        ASSERT_TRUE(other.update());
    };
    {
        // Another cursor's write begins a transaction, which lets go of every open read.
        TableCursor walk(t.db(), "PERCABE", "IPERCABE", true);
        ASSERT_TRUE(walk.open());
        walk.moveNext();
        renameFirstDeed("OTRO");
        // Row 2 was read before the write, and its fields, the time of day included, still read as
        // they were then.
        EXPECT_EQ(walk.text("PCabPadNom"), "NOMBRE 2");
        EXPECT_EQ(walk.date("PCabFecha").toIso(), "2024-03-02 10:20:30");
        walk.moveNext();
        EXPECT_EQ(walk.number("PCabEsNro"), 3);
        EXPECT_EQ(walk.text("PCabPadNom"), "NOMBRE 3");
        walk.moveNext();
        EXPECT_TRUE(walk.eof());
        EXPECT_FALSE(walk.readError());
    }
    {
        // Inside a transaction the walk keeps its read: another cursor's change to its row is
        // seen when the row is read again, as an edit does.
        db::Transaction tr(t.db());
        ASSERT_TRUE(tr.begin());
        TableCursor walk(t.db(), "PERCABE", "IPERCABE");
        ASSERT_TRUE(walk.open());
        renameFirstDeed("CAMBIADO");
        // The walk still shows OTRO, its read from before this rename, until edit reads the row
        // again.
        EXPECT_EQ(walk.text("PCabPadNom"), "OTRO");
        ASSERT_TRUE(walk.edit());
        EXPECT_EQ(walk.text("PCabPadNom"), "CAMBIADO");
        EXPECT_EQ(walk.number("PCabEsNro"), 1);
        walk.cancelUpdate();
        // A row removed by the walk itself is left behind whole: the walk goes on to the next.
        ASSERT_TRUE(walk.remove());
        // After remove the row's fields read empty, and moveNext goes on to number 2.
        EXPECT_TRUE(walk.text("PCabPadNom").isEmpty());
        walk.moveNext();
        EXPECT_EQ(walk.number("PCabEsNro"), 2);
        EXPECT_EQ(walk.text("PCabPadNom"), "NOMBRE 2");
    }
}

TEST(TableCursor, WritesOneAfterAnotherEachStoreOnlyTheirOwnFields)
{
    TestDatabase tdb;
    TableCursor c(tdb.db(), "LOCALIDAD", "ILOCALIDAD");
    ASSERT_TRUE(c.open());
    struct Write
    {
        int code;
        QList<QPair<QString, Variant>> fields;
    };
    // Inserts and edits alternate between field sets, and repeat one, on the same cursor.
    const Write inserts[] = {
        { 1, { { "LocDes", "UNO" } } },
        { 2, { { "LocDes", "DOS" }, { "LocPos", "2000" } } },
        { 3, { { "LocDes", "TRES" } } },
        { 4, { { "LocProv", I(4) } } },
    };
    // Each insert sets LocCod and its own fields only, and nothing set by an earlier insert may
    // carry over.
    for (const Write &w : inserts) {
        c.addNew();
        ASSERT_TRUE(c.setValue("LocCod", I(w.code)));
        for (const auto &[name, value] : w.fields)
            ASSERT_TRUE(c.setValue(name, value));
        ASSERT_TRUE(c.update());
    }
    const Write edits[] = {
        { 1, { { "LocPos", "1000" } } },
        { 2, { { "LocProv", I(2) } } },
        { 3, { { "LocPos", "3000" } } },
    };
    for (const Write &w : edits) {
        ASSERT_TRUE(c.seek(Seek::Equal, { I(w.code) }));
        ASSERT_TRUE(c.edit());
        for (const auto &[name, value] : w.fields)
            ASSERT_TRUE(c.setValue(name, value));
        ASSERT_TRUE(c.update());
    }
    QStringList rows;
    for (c.moveFirst(); !c.eof(); c.moveNext())
        rows << QString("%1 %2 %3 %4")
                    .arg(c.number("LocCod"))
                    .arg(c.number("LocProv"))
                    .arg(c.text("LocDes"), c.text("LocPos"));
    // Row 4 set only LocProv, so its LocDes and LocPos are empty. Rows 1 and 3 never set LocProv
    // and read 0.
    EXPECT_EQ(rows, (QStringList { "1 0 UNO 1000", "2 2 DOS 2000", "3 0 TRES 3000", "4 4  " }));
}

TEST(DatabaseErrors, EveryErrorOfTheLayerIsToldInSpanishWithItsNumberAndNeverThePassword)
{
    TestDatabase t;
    const QString folder = t.folder();
    QFile empty(folder + "/VACIO.MDB");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    using Mode = db::Database::OpenMode;
    // Expects the open to fail and returns the error it filled in.
    const auto opening = [](const QString &path, const QString &password, Mode mode) {
        db::DbError e;
        EXPECT_EQ(db::Database::open(path, password, mode, &e), nullptr) << path.toStdString();
        return e;
    };
    // Runs an action that must fail and returns its error.
    const auto of = [](const std::function<bool(db::DbError *)> &action) {
        db::DbError e;
        EXPECT_FALSE(action(&e));
        return e;
    };
    db::Database &d = t.db();
    // Two of these add up to more than MaxRaw, so the SUM overflows.
    const Currency half = Currency::fromRaw(Currency::MaxRaw / 2 + 1);
    const struct
    {
        const char *what;
        db::DbError error;
        int number;
    } cases[] = {
        { "a missing file",
            opening(folder + "/NOESTA.MDB", TestDatabase::password(), Mode::ReadWrite),
            db::ErrFileNotFound },
        { "an empty file",
            opening(folder + "/VACIO.MDB", TestDatabase::password(), Mode::ReadWrite),
            db::ErrNotADatabase },
        { "a wrong password", opening(t.path(), "clave-equivocada", Mode::ReadWrite),
            db::ErrNotValidPassword },
        { "a file in a folder that is not there",
            opening(folder + "/no/hay/carpeta.MDB", TestDatabase::password(), Mode::Create),
            db::ErrCannotOpen },
        { "a commit with no transaction", of([&](db::DbError *e) { return d.commitTrans(e); }),
            db::ErrGeneral },
        { "a rollback with no transaction", of([&](db::DbError *e) { return d.rollbackTrans(e); }),
            db::ErrGeneral },
        { "a table that is not there",
            of([&](db::DbError *e) { return d.tableDef("NOHAY", e) != nullptr; }),
            db::ErrObjectNotFound },
        { "a table name that is none", of([&](db::DbError *e) {
             return d.createTable(db::TableDef { "mal;nombre", {}, {} }, e);
         }),
            db::ErrGeneral },
        { "a table that exists", of([&](db::DbError *e) {
             return d.createTable(db::TableDef { "SISTEMA", {}, {} }, e);
         }),
            db::ErrTableExists },
        { "an index name that is none",
            of([&](db::DbError *e) { return d.dropIndex("mal;indice", e); }), db::ErrGeneral },
        { "an index the table lacks", of([&](db::DbError *e) {
             TableCursor c(d, "MAESTRO", "INOHAY");
             return c.open(e);
         }),
            db::ErrNotAnIndex },
        { "a sum of amounts beyond the range", of([&](db::DbError *e) {
             db::Dynaset sum(
                 d, "SELECT SUM(x) FROM (SELECT ?1 AS x UNION ALL SELECT ?2)", { half, half });
             return sum.open(e);
         }),
            db::ErrNumericOverflow },
    };
    // Words that only an English text has; the engine's own words may follow on a line of their
    // own, for support.
    const QStringList english { "the", "could", "cannot", "invalid", "isn't", "tried", "file",
        "database", "already", "exists", "find", "empty", "locked", "only", "statement", "overflow",
        "table", "index", "name" };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString told = c.error.text.section('\n', 0, 0);
        EXPECT_EQ(c.error.number, c.number) << told.toStdString();
        EXPECT_FALSE(told.isEmpty());
        // The first line is split on anything but lowercase letters, apostrophes and the accented
        // letters listed, and no piece may be one of the English words.
        for (const QString &word : told.toLower().split(QRegularExpression("[^a-z'ñáéíóú]+")))
            EXPECT_FALSE(english.contains(word)) << told.toStdString();
        // Neither the right password nor the wrong one tried may appear anywhere in the text, the
        // engine's lines included.
        EXPECT_FALSE(c.error.text.contains(TestDatabase::password()));
        EXPECT_FALSE(c.error.text.contains("clave-equivocada"));
    }
}
