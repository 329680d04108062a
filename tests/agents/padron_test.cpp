#include "agents/pgrabapadron_mod.h"
#include "agents/ptraecuitpadron_mod.h"
#include "agents/ptraeultpadron_mod.h"
#include "support/disk_faults.h"
#include "support/sample_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace samples;
using PGRABAPADRON_MOD::Taxpayer;

namespace {

void addTaxpayer(db::Database &d, int nro, const QString &name = "CONTRIBUYENTE")
{
    insert(d, "PADRON",
        { { "PadronNro", I(nro) }, { "MaeAgente", "S-1" }, { "PadronNomCont", name },
            { "PadronTipo", I(1) }, { "PadronCuitCont", Currency::fromInt(20111111112LL) },
            { "PadronCalleCont", "MITRE" }, { "PadronLocCod", I(3) } });
}

qint16 nextNumber()
{
    qint16 n = -5;
    PTRAEULTPADRON_MOD::Execute(n);
    return n;
}

Taxpayer person(const QString &name)
{
    return { "S-2", Currency::fromInt(27111111115LL), name, 2 };
}

} // namespace

TEST(TaxpayerNumber, NextIsTheHighestPositivePlusOne)
{
    TestDatabase tdb;
    EXPECT_EQ(nextNumber(), 1);
    for (int n : { -3, -1 })
        addTaxpayer(tdb.db(), n);
    EXPECT_EQ(nextNumber(), 1); // only negative numbers
    addTaxpayer(tdb.db(), 0);
    EXPECT_EQ(nextNumber(), 1);
    for (int n : { 1, 2, 7 })
        addTaxpayer(tdb.db(), n);
    EXPECT_EQ(nextNumber(), 8);
}

TEST(TaxpayerNumber, AFullRollIsRefusedWithAMessageAndNothingIsStored)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addTaxpayer(tdb.db(), 32766);
    EXPECT_EQ(nextNumber(), 32767);
    EXPECT_TRUE(msgs.texts().isEmpty());
    qint16 nro = 0;
    int mode = PGRABAPADRON_MOD::Insert;
    Taxpayer t = person("ULTIMO");
    ASSERT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));
    EXPECT_EQ(nro, 32767);

    qint16 proposed = -5;
    EXPECT_FALSE(PTRAEULTPADRON_MOD::Execute(proposed));
    EXPECT_EQ(proposed, 0);
    EXPECT_EQ(msgs.texts(), QStringList { PTRAEULTPADRON_MOD::FullMessage });

    msgs.clear();
    t = person("UNO MAS");
    nro = 0;
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, t));
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].contains(PTRAEULTPADRON_MOD::FullMessage));
    EXPECT_EQ(count(tdb.db(), "PADRON"), 2);
}

TEST(TaxpayerStore, InsertTakesTheNextNumberItselfAndHandsItBack)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    for (int n : { 1, 2, 7 })
        addTaxpayer(tdb.db(), n);
    // A stale proposal (another station stored 7 after it was made) does not collide.
    qint16 nro = 7;
    int mode = PGRABAPADRON_MOD::Insert;
    Taxpayer t = person("NUEVO");
    EXPECT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));
    EXPECT_EQ(nro, 8);
    EXPECT_TRUE(msgs.texts().isEmpty());

    Currency cuit;
    QString name;
    ASSERT_TRUE(PTRAECUITPADRON_MOD::Execute(nro, cuit, name));
    EXPECT_EQ(name, "NUEVO");
    EXPECT_EQ(cuit, Currency::fromInt(27111111115LL));
    ASSERT_TRUE(PTRAECUITPADRON_MOD::Execute(qint16(7), cuit, name));
    EXPECT_EQ(name, "CONTRIBUYENTE");
}

TEST(TaxpayerStore, AnInsertThatFailsIsReportedAndStoresNothing)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    int mode = PGRABAPADRON_MOD::Insert;
    qint16 nro = 1;

    Taxpayer tooLong = person(QString(41, QLatin1Char('N')));
    record_access::WriteStatus st;
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, tooLong, &st));
    EXPECT_EQ(st.error.number, db::ErrFieldTooSmall);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts().first().startsWith("Error No.  3163 : "));

    // Another station holds the write lock: nothing is stored and the user is told.
    auto second = tdb.openSecond();
    ASSERT_TRUE(second->beginTrans());
    tdb.db().setBusyTimeout(100);
    msgs.clear();
    Taxpayer t = person("NUEVO");
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, t, &st));
    EXPECT_EQ(st.error.number, db::ErrLocked);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts().first().startsWith(
        QStringLiteral("Error No.  3260 : La base de datos %1 está bloqueada por otro usuario")
            .arg(tdb.db().filePath())))
        << msgs.texts().first().toStdString();
    second->rollbackTrans();
    EXPECT_EQ(count(tdb.db(), "PADRON"), 0);
    EXPECT_EQ(nro, 1);
}

TEST(TaxpayerStore, UpdateChangesOnlyTheFourFieldsAndKeepsTheAddress)
{
    TestDatabase tdb;
    addTaxpayer(tdb.db(), 4);
    int mode = PGRABAPADRON_MOD::Update;
    qint16 nro = 4;
    Taxpayer t = person("CAMBIADO");
    ASSERT_TRUE(PGRABAPADRON_MOD::Execute(mode, nro, t));

    db::TableCursor c(tdb.db(), "PADRON", "IPADRON", true);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::find(c, { I(4) }));
    EXPECT_EQ(c.text("MaeAgente"), "S-2");
    EXPECT_EQ(c.text("PadronNomCont"), "CAMBIADO");
    EXPECT_EQ(c.number("PadronTipo"), 2);
    EXPECT_EQ(c.currency("PadronCuitCont"), Currency::fromInt(27111111115LL));
    EXPECT_EQ(c.text("PadronCalleCont"), "MITRE");
    EXPECT_EQ(c.number("PadronLocCod"), 3);
}

TEST(TaxpayerStore, ReadDeleteAndMissingNumbers)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addTaxpayer(tdb.db(), 4, "CUATRO");
    addTaxpayer(tdb.db(), 6, "SEIS");
    insert(tdb.db(), "PERCABE",
        { { "MaeAgente", "S-1" }, { "PCabEsPro", "A" }, { "PCabEsNro", L(1) },
            { "PCabEsAno", I(2024) }, { "PCabEsBis", I(0) }, { "PCabEsSec", I(0) },
            { "PCabPadNro", I(4) } });

    int read = PGRABAPADRON_MOD::Read;
    qint16 nro = 4;
    Taxpayer t;
    ASSERT_TRUE(PGRABAPADRON_MOD::Execute(read, nro, t));
    EXPECT_EQ(t.PadronNomCont, "CUATRO");
    EXPECT_EQ(t.PadronTipo, 1);

    // A number that is not there (the seek lands on 6) leaves the caller's values.
    nro = 5;
    Taxpayer kept = person("SIN CAMBIO");
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(read, nro, kept));
    EXPECT_EQ(kept.PadronNomCont, "SIN CAMBIO");
    Currency cuit = Currency::fromInt(1);
    QString name = "ANTES";
    EXPECT_FALSE(PTRAECUITPADRON_MOD::Execute(nro, cuit, name));
    EXPECT_EQ(name, "ANTES");
    EXPECT_EQ(cuit, Currency::fromInt(1));

    int update = PGRABAPADRON_MOD::Update;
    record_access::WriteStatus st;
    EXPECT_FALSE(PGRABAPADRON_MOD::Execute(update, nro, kept, &st));
    EXPECT_TRUE(st.notFound);

    // Deleting a taxpayer that a deed names succeeds; the deed keeps the number.
    int del = PGRABAPADRON_MOD::Delete;
    nro = 4;
    EXPECT_TRUE(PGRABAPADRON_MOD::Execute(del, nro, t));
    EXPECT_EQ(count(tdb.db(), "PADRON"), 1);
    EXPECT_EQ(count(tdb.db(), "PERCABE"), 1);

    for (int other : { 0, 5 }) {
        EXPECT_FALSE(PGRABAPADRON_MOD::Execute(other, nro, t));
        EXPECT_EQ(count(tdb.db(), "PADRON"), 1);
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(TaxpayerStore, AnUpdateOrDeleteWhoseCommitFailsIsShownAndChangesNothing)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addTaxpayer(tdb.db(), 4, "ANTES");
    for (int mode : { int(PGRABAPADRON_MOD::Update), int(PGRABAPADRON_MOD::Delete) }) {
        SCOPED_TRACE(mode);
        msgs.clear();
        qint16 nro = 4;
        Taxpayer t = person("DESPUES");
        {
            disk_faults::FullDisk full;
            EXPECT_FALSE(PGRABAPADRON_MOD::Execute(mode, nro, t));
        }
        EXPECT_EQ(msgs.texts().size(), 1);
        int read = PGRABAPADRON_MOD::Read;
        Taxpayer back;
        ASSERT_TRUE(PGRABAPADRON_MOD::Execute(read, nro, back));
        EXPECT_EQ(back.PadronNomCont, "ANTES");
        EXPECT_FALSE(tdb.db().inTransaction());
    }
}
