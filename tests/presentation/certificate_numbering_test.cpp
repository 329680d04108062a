/*
 * Tests certificate numbering by PGENERACONSTANCIA_MOD and the printed mark set by
 * PACTUALCONSTANCIA_MOD against the MAESTRO, CONSTANCIA, PERCABE and DECLARA tables. The fixture
 * seeds the agent's starting counter and earlier certificates. generate() runs Execute, which
 * writes the number and year into the fixture's nro and ano fields; results are then read back
 * from the deed's CONSTANCIA rows and header fields, and ScriptedMessages collects what was shown.
 * A parameterised table covers how the next number is derived. Failing paths are checked by
 * comparing whole-database snapshots taken before and after.
 */
#include "presentation/pactualconstancia_mod.h"
#include "presentation/pgeneraconstancia_mod.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "two_stations.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace deed_rows;

namespace {

class CertificateNumbering : public ::testing::Test
{
protected:
    // MaeConsAno and MaeConsNro are the agent's starting counter and the year it belongs to.
    void addAgent(int consAno, int consNro)
    {
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "S-1" }, { "MaeConsAno", I(consAno) }, { "MaeConsNro", L(consNro) } });
    }
    // Certificates 1..highest of the agent and year, for other deeds.
    void addIssued(int year, int highest, int annulledFrom = 0)
    {
        // Each earlier certificate belongs to deed 5000+n, so none of them is the deed under test;
        // annulledFrom 0 annuls none, otherwise numbers from it upward get ConstaAnu 1.
        for (int n = 1; n <= highest; ++n)
            addCertificate(tdb.db(), Deed {}.withNro(5000 + n), year, n,
                annulledFrom && n >= annulledFrom ? 1 : 0);
    }
    bool generate(const Deed &d)
    {
        // nro and ano are out-parameters; they stay 0 when Execute fails.
        return PGENERACONSTANCIA_MOD::Execute(d.agent, d.ano, d.bis, d.nro, d.pro, d.sec, nro, ano);
    }
    // The certificate rows of the deed, as "year/number:annulled".
    QStringList certificatesOf(const Deed &d)
    {
        QStringList out;
        db::Dynaset rows(tdb.db(),
            "SELECT ConstaAno, ConstaNro, ConstaAnu FROM CONSTANCIA WHERE "
            "MaeAgente = ? AND PCabEsPro = ? AND PCabEsNro = ? AND PCabEsAno = ? AND "
            "PCabEsBis = ? AND PCabEsSec = ? ORDER BY ConstaAno, ConstaNro",
            d.keyValues());
        EXPECT_TRUE(rows.open());
        for (; !rows.eof(); rows.moveNext())
            out << QString("%1/%2:%3")
                       .arg(rows.value(0).toText(), rows.value(1).toText(),
                           rows.value(2).isNull() ? "-" : rows.value(2).toText());
        return out;
    }
    QString headerCertificate(const Deed &d)
    {
        // Formatted number/year, the reverse of certificatesOf's year/number.
        return headerField(tdb.db(), d, "PCabNroCons").toText() + "/"
            + headerField(tdb.db(), d, "PCabAnoCons").toText();
    }

    TestDatabase tdb;
    ScriptedMessages msgs;
    Deed deed;
    // Execute's outputs; a test that expects no number checks that they are still zero.
    qint32 nro = 0;
    qint16 ano = 0;
};

struct NumberCase
{
    const char *name;
    int consAno, consNro; // the agent's starting counter
    int issuedYear, issuedHighest, annulledFrom;
    int deedYear;
    int expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.name;
}

class NewCertificateNumber : public CertificateNumbering,
                             public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(NewCertificateNumber, IsStoredOnTheRowAndTheHeaderTogether)
{
    const NumberCase &c = GetParam();
    addAgent(c.consAno, c.consNro);
    addIssued(c.issuedYear, c.issuedHighest, c.annulledFrom);
    deed.ano = qint16(c.deedYear);
    addHeader(tdb.db(), deed, { { "DecAno", I(2017) }, { "PCabPadNom", "PEREZ" } });

    ASSERT_TRUE(generate(deed));
    EXPECT_EQ(nro, c.expected);
    EXPECT_EQ(ano, c.deedYear);
    EXPECT_EQ(
        certificatesOf(deed), QStringList { QString("%1/%2:-").arg(c.deedYear).arg(c.expected) });
    EXPECT_EQ(headerCertificate(deed), QString("%1/%2").arg(c.expected).arg(c.deedYear));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabPadNom").toText(), "PEREZ");
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// The cases trace next = highest of the deed year's counter and rows, plus one: counter 2016/250
// with rows to 300 gives 301; with rows to 12 gives 251; a 2015 counter is ignored, so rows to 7
// give 8; an annulled 12 still counts, giving 13; rows of 2015 or 2017 count for nothing, so the
// result is 1.
INSTANTIATE_TEST_SUITE_P(Cases, NewCertificateNumber,
    ::testing::Values(NumberCase { "firstOfTheYear", 2015, 250, 0, 0, 0, 2016, 1 },
        NumberCase { "firstAfterTheStartingCounter", 2016, 250, 0, 0, 0, 2016, 251 },
        NumberCase { "nextAfterTheHighest", 2016, 250, 2016, 300, 0, 2016, 301 },
        NumberCase { "counterOfAnotherYearIgnored", 2015, 250, 2016, 7, 0, 2016, 8 },
        NumberCase { "startingCounterAboveTheRows", 2016, 250, 2016, 12, 0, 2016, 251 },
        NumberCase { "annulledNumbersAreNotReused", 0, 0, 2016, 12, 12, 2016, 13 },
        NumberCase { "otherYearsRowsDoNotCount", 0, 0, 2015, 40, 0, 2016, 1 },
        NumberCase { "theDeedYearNotTheDeclarations", 0, 0, 2017, 9, 0, 2016, 1 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CertificateNumbering, AValidCertificateOfAnyVersionIsShownAndKept)
{
    // Version 0 carries an annulled certificate, version 1 a valid one; version 2 was just saved.
    deed.ano = 2016;
    addHeader(tdb.db(), deed, { { "PCabNroCons", L(12) }, { "PCabAnoCons", I(2016) } });
    addCertificate(tdb.db(), deed, 2016, 12, 1);
    // The valid certificate sits on version 1, and version 2 has none of its own; the snapshot
    // shows that nothing is written.
    addHeader(tdb.db(), deed.withSec(1), { { "PCabNroCons", L(13) }, { "PCabAnoCons", I(2016) } });
    addCertificate(tdb.db(), deed.withSec(1), 2016, 13);
    const Deed saved = deed.withSec(2);
    addHeader(tdb.db(), saved);
    const QStringList before = snapshot(tdb.db());

    ASSERT_TRUE(generate(saved));
    // The number is padded to six places, so 13 follows four spaces.
    EXPECT_EQ(msgs.texts(), QStringList { "Ya tiene Nro Constancia Generada!. Nro    13/2016" });
    EXPECT_EQ(nro, 13);
    EXPECT_EQ(ano, 2016);
    EXPECT_EQ(snapshot(tdb.db()), before);
}

TEST_F(CertificateNumbering, ADeedOfTheSameNumberInAnotherMonthIsAnotherDeed)
{
    // November's deed 108 was added in its rectification and got certificate 9; December's
    // declaration holds a deed 108 too (numbered before numbers were the agent's in every
    // sequence): it is another deed and gets a certificate of its own.
    deed.nro = 108;
    // The older deed 108 is in month 11 (DecMes); the new one is in month 12, so it takes 10, one
    // past the 9 already issued for 2024.
    addHeader(tdb.db(), deed.withSec(1),
        { { "DecMes", I(11) }, { "PCabNroCons", L(9) }, { "PCabAnoCons", I(2024) } });
    addCertificate(tdb.db(), deed.withSec(1), 2024, 9);
    addHeader(tdb.db(), deed, { { "DecMes", I(12) } });

    ASSERT_TRUE(generate(deed));
    EXPECT_EQ(nro, 10);
    EXPECT_EQ(headerCertificate(deed), "10/2024");
    EXPECT_EQ(certificatesOf(deed), QStringList { "2024/10:-" });
    EXPECT_EQ(headerCertificate(deed.withSec(1)), "9/2024");
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(CertificateNumbering, TheExistingCertificateTextAlignsNumberAndYear)
{
    // The number is right-aligned in six characters and the year in four: 1 becomes five spaces
    // and "1", and 999 becomes " 999".
    EXPECT_EQ(PGENERACONSTANCIA_MOD::existingText(123456, 2024),
        "Ya tiene Nro Constancia Generada!. Nro123456/2024");
    EXPECT_EQ(PGENERACONSTANCIA_MOD::existingText(1, 999),
        "Ya tiene Nro Constancia Generada!. Nro     1/ 999");
}

TEST_F(CertificateNumbering, AnAnnulledCertificateGivesWayToANewNumber)
{
    // Annulled on the header's row; a header pointing at a number without a row counts as
    // valid, so it is checked on another deed.
    addHeader(tdb.db(), deed, { { "PCabNroCons", L(5) }, { "PCabAnoCons", I(2024) } });
    // An annulled 5 on the deed's own row is replaced by 6; both rows remain and the header moves
    // to 6.
    addCertificate(tdb.db(), deed, 2024, 5, 1);
    ASSERT_TRUE(generate(deed));
    EXPECT_EQ(nro, 6);
    EXPECT_EQ(certificatesOf(deed), (QStringList { "2024/5:1", "2024/6:-" }));
    EXPECT_EQ(headerCertificate(deed), "6/2024");
    EXPECT_TRUE(msgs.texts().isEmpty());

    const Deed orphan = deed.withNro(200);
    // Number 90 has no CONSTANCIA row at all, yet it is reported as the existing certificate and
    // no new one is made.
    addHeader(tdb.db(), orphan, { { "PCabNroCons", L(90) }, { "PCabAnoCons", I(2024) } });
    ASSERT_TRUE(generate(orphan));
    EXPECT_EQ(nro, 90);
    EXPECT_EQ(msgs.texts(), QStringList { "Ya tiene Nro Constancia Generada!. Nro    90/2024" });
}

TEST_F(CertificateNumbering, ADeedWithoutHeaderGetsNoNumber)
{
    addIssued(2024, 3);
    const QStringList before = snapshot(tdb.db());
    // Without a header no number is allocated and the database is left unchanged.
    EXPECT_FALSE(generate(deed));
    EXPECT_EQ(msgs.texts(), QStringList { "No existe la Escritura!" });
    EXPECT_EQ(nro, 0);
    EXPECT_EQ(ano, 0);
    EXPECT_EQ(snapshot(tdb.db()), before);
}

TEST_F(CertificateNumbering, ANumberThatFailedToStoreIsNeitherKeptNorHandedOut)
{
    addHeader(tdb.db(), deed);
    // The certificate row goes in, then the header refuses its number.
    ASSERT_TRUE(tdb.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON PERCABE "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    const QStringList before = snapshot(tdb.db());
    EXPECT_FALSE(generate(deed));
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_EQ(nro, 0);
    EXPECT_EQ(ano, 0);
    EXPECT_EQ(snapshot(tdb.db()), before);
    EXPECT_FALSE(tdb.db().inTransaction());
}

TEST_F(CertificateNumbering, AStationHoldingTheDatabaseMakesTheOtherWaitNotCollide)
{
    addHeader(tdb.db(), deed);
    const Deed theirs = deed.withNro(101);
    addHeader(tdb.db(), theirs);

    // The other station is taking number 1 and has not committed yet.
    auto second = tdb.openSecond();
    // The second station waits up to 2000 ms, while this one gives up after 100 ms and shows an
    // error starting "Error No.  3260".
    second->setBusyTimeout(2000);
    tdb.db().setBusyTimeout(100);
    // The second connection holds an uncommitted insert of number 1 for deed 101.
    ASSERT_TRUE(second->beginTrans());
    ASSERT_TRUE(second->execute(
        "INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro, PCabEsPro, PCabEsNro, "
        "PCabEsAno, PCabEsBis, PCabEsSec) VALUES ('S-1', 2024, 1, 'A', 101, 2024, 0, 0)"));
    EXPECT_FALSE(generate(deed));
    EXPECT_EQ(nro, 0);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].startsWith("Error No.  3260")) << msgs.texts()[0].toStdString();
    ASSERT_TRUE(second->commitTrans());

    msgs.clear();
    // After the other station commits, its 1 is taken, so this deed gets 2.
    ASSERT_TRUE(generate(deed));
    EXPECT_EQ(nro, 2);
    EXPECT_EQ(headerCertificate(deed), "2/2024");
}

TEST_F(CertificateNumbering, TwoStationsAllocatingAtOnceNeverShareANumber)
{
    constexpr int perStation = 15;
    for (int i = 0; i < 2 * perStation; ++i)
        addHeader(tdb.db(), deed.withNro(i + 1));
    const QList<qint32> all = numbersFromTwoStations(
        tdb, perStation, [](db::Database &station, const deed_store::DeedKey &key) {
            qint32 n = 0;
            qint16 y = 0;
            db::DbError error;
            return PGENERACONSTANCIA_MOD::allocate(station, key, n, y, &error)
                    == PGENERACONSTANCIA_MOD::Outcome::Allocated
                ? std::optional(n)
                : std::nullopt;
        });
    QList<qint32> expected;
    for (int n = 1; n <= 2 * perStation; ++n)
        expected << n;
    // Exactly 1 to 30 means that the two stations shared no number and left no gap.
    EXPECT_EQ(all, expected);
    // Each header carries the number of its own certificate row.
    for (int i = 0; i < 2 * perStation; ++i) {
        const Deed d = deed.withNro(i + 1);
        const QStringList rows = certificatesOf(d);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0], "2024/" + headerField(tdb.db(), d, "PCabNroCons").toText() + ":-");
    }
}

TEST_F(CertificateNumbering, ThePrintedMarkIsWrittenOnlyOnAStoredHeader)
{
    addHeader(tdb.db(), deed);
    addHeader(tdb.db(), deed.withSec(1));
    // The agent with a trailing space still matches S-1; only version 0 is marked, and version 1
    // stays null.
    ASSERT_TRUE(PACTUALCONSTANCIA_MOD::Execute("S-1 ", 2024, 0, 100, "A", 0));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabImpreso").toInt64(), 1);
    EXPECT_TRUE(headerField(tdb.db(), deed.withSec(1), "PCabImpreso").isNull());
    // Marking again leaves the mark at 1.
    ASSERT_TRUE(PACTUALCONSTANCIA_MOD::Execute("S-1", 2024, 0, 100, "A", 0));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabImpreso").toInt64(), 1);

    const QStringList before = snapshot(tdb.db());
    // Deed 999 does not exist: the result is false, nothing changes and no message is shown.
    EXPECT_FALSE(PACTUALCONSTANCIA_MOD::Execute("S-1", 2024, 0, 999, "A", 0));
    EXPECT_EQ(snapshot(tdb.db()), before);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(CertificateNumbering, ThePrintedMarkLeavesADeclarationThatALaterSequenceReplaced)
{
    // S-1 2024/09-0 was rectified by 2024/09-1, which holds the deed's copy; deed 200 stands in
    // 2024/08-0, and only another agent and another month have later sequences.
    for (const auto &[agent, month, sequence] :
        QList<std::tuple<QString, int, int>> { { "S-1", 9, 0 }, { "S-1", 9, 1 }, { "S-1", 8, 0 },
            { "S-1", 10, 0 }, { "S-1", 10, 1 }, { "S-2", 8, 0 }, { "S-2", 8, 1 } })
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", agent }, { "DecAno", I(2024) }, { "DecMes", I(month) },
                { "DecSec", I(sequence) } });
    const Deed august = deed.withNro(200);
    addHeader(tdb.db(), deed);
    addHeader(tdb.db(), deed.withSec(1));
    addHeader(tdb.db(), august, { { "DecMes", I(8) } });

    const QStringList before = snapshot(tdb.db());
    // Version 0 of the September declaration was replaced by sequence 1, so marking it is refused
    // and no transaction is left open.
    EXPECT_FALSE(PACTUALCONSTANCIA_MOD::Execute("S-1", 2024, 0, 100, "A", 0));
    EXPECT_EQ(snapshot(tdb.db()), before);
    EXPECT_FALSE(tdb.db().inTransaction());

    ASSERT_TRUE(PACTUALCONSTANCIA_MOD::Execute("S-1 ", 2024, 0, 100, "A", 1));
    // Deed 200 in August is marked, because the later sequences in that month belong to S-2, and
    // S-1's later sequences are in October.
    ASSERT_TRUE(PACTUALCONSTANCIA_MOD::Execute("S-1", 2024, 0, 200, "A", 0));
    EXPECT_TRUE(headerField(tdb.db(), deed, "PCabImpreso").isNull());
    EXPECT_EQ(headerField(tdb.db(), deed.withSec(1), "PCabImpreso").toInt64(), 1);
    EXPECT_EQ(headerField(tdb.db(), august, "PCabImpreso").toInt64(), 1);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

} // namespace
