/*
 * Exercises annulment (Sin Efecto), reactivation and recording-as-annulled of deeds against a test
 * database, checking the marks each leaves on detail lines (PERDETA), headers (PERCABE) and
 * certificates (CONSTANCIA). A fixture seeds one deed and three neighbours that differ from it in
 * a single key part, and marks() renders their lines, certificates and header flag as strings, so
 * one comparison shows both what changed and what stayed. Standalone tests build rectification
 * sequences to show a certificate is reached whichever sequence issued it, and read the
 * declaration recount to see the annulled counts. Further tests cover a deed with no header,
 * recording that clears taxpayer and total, and a forced database failure that must undo
 * everything and show the message.
 */
#include "declarations/pactualdeclara_mod.h"
#include "declarations/pgenerarectif_mod.h"
#include "deeds/pactivaescritura_mod.h"
#include "deeds/panulaescritura_mod.h"
#include "deeds/pgrabaescanulada_mod.h"
#include "presentation/pgeneraconstancia_mod.h"
#include "support/deed_rows.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

// Fixed day used as the recorded date, so header date checks compare against a known value rather
// than today.
const Date Sept15 = *Date::fromYmd(2024, 9, 15);

// The deed, its neighbours that share all but one part of its key, and their rows.
class Annulment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every deed gets the same header and two lines, numbered 10 and 11 plus bis, twice the
        // sequence and 20 for agent S-2: deed 10/11, bis 11/12, rectified 12/13, otherAgent 30/31,
        // so marks() output tells them apart.
        for (const Deed &d : { deed, bis, rectified, otherAgent }) {
            addHeader(tdb.db(), d,
                { { "PCabAnula", "" }, { "PCabTotalSel", *Currency::fromText("125.50") },
                    { "PCabCantOper", I(2) }, { "PCabPadNom", "PEREZ" }, { "PCabPadNro", I(3) } });
            addLine(tdb.db(), d, 10 + d.bis + 2 * d.sec + (d.agent == "S-2" ? 20 : 0), "100.00");
            addLine(tdb.db(), d, 11 + d.bis + 2 * d.sec + (d.agent == "S-2" ? 20 : 0), "25.50");
        }
        addLine(tdb.db(), deed, 0, "9.00");
        addCertificate(tdb.db(), deed, 2024, 13);
        addCertificate(tdb.db(), deed, 2025, 2); // a second certificate of the same deed
        addCertificate(tdb.db(), bis, 2024, 14);
        addCertificate(tdb.db(), rectified, 2024, 15);
        // Same certificate number 13 as the deed but under agent S-2, so only a match that
        // includes the agent keeps it unmarked.
        addCertificate(tdb.db(), otherAgent, 2024, 13);
    }

    // The wrappers pass the key in the order the modules take it: agent, year, bis, number,
    // protocol, sequence.
    bool annul(const Deed &d)
    {
        return PANULAESCRITURA_MOD::Execute(d.agent, d.ano, d.bis, d.nro, d.pro, d.sec);
    }
    bool reactivate(const Deed &d)
    {
        return PACTIVAESCRITURA_MOD::Execute(d.agent, d.ano, d.bis, d.nro, d.pro, d.sec);
    }
    bool recordAnnulled(const Deed &d, Date date)
    {
        // Records for declaration 2024/09 of the deed's own sequence; the expectations show 9 and
        // 2024 land in PCabMes and PCabAno.
        return PGRABAESCANULADA_MOD::Execute(
            d.agent, d.ano, d.bis, d.nro, d.pro, d.sec, date, 2024, 9, d.sec);
    }
    // Each line renders as "line number:PDetAnula", each certificate as "cert number:ConstaAnu"
    // ordered by year then number, and last the header's PCabAnula quoted, or <null> when no
    // header row exists. Certificates are found by the full deed key, not through the header's
    // certificate fields.
    QStringList marks(const Deed &d)
    {
        const QList<Variant> k = d.keyValues();
        const QString where = "MaeAgente = ? AND PCabEsPro = ? AND PCabEsNro = ? AND "
                              "PCabEsAno = ? AND PCabEsBis = ? AND PCabEsSec = ?";
        QStringList out;
        db::Dynaset lines(tdb.db(),
            "SELECT PDetNro, PDetAnula FROM PERDETA WHERE " + where + " ORDER BY PDetNro", k);
        EXPECT_TRUE(lines.open());
        for (; !lines.eof(); lines.moveNext())
            out << QString("line %1:%2").arg(lines.value(0).toText(), lines.value(1).toText());
        db::Dynaset certs(tdb.db(),
            "SELECT ConstaNro, ConstaAnu FROM CONSTANCIA WHERE " + where
                + " ORDER BY ConstaAno, ConstaNro",
            k);
        EXPECT_TRUE(certs.open());
        for (; !certs.eof(); certs.moveNext())
            out << QString("cert %1:%2").arg(certs.value(0).toText(), certs.value(1).toText());
        const Variant anula = headerField(tdb.db(), d, "PCabAnula");
        out << "head:" + (anula.isNull() ? QString("<null>") : "'" + anula.toText() + "'");
        return out;
    }

    TestDatabase tdb;
    ScriptedMessages msgs;
    Deed deed;
    Deed bis = Deed {}.withBis(1);
    Deed rectified = Deed {}.withSec(1);
    // Same key as deed except the agent.
    Deed otherAgent = [] {
        Deed d;
        d.agent = "S-2";
        return d;
    }();
};

TEST_F(Annulment, MarksTheDeedsLinesHeaderAndCertificatesAndReactivationUndoesIt)
{
    // Captured before any change so the later comparisons prove the neighbours end exactly as they
    // began.
    const QStringList neighbours = marks(bis) + marks(otherAgent);
    Deed blanks = deed;
    // Trailing blanks in the agent still reach the stored S-1 deed, as the marks that follow show.
    blanks.agent = "S-1  ";

    ASSERT_TRUE(annul(blanks));
    EXPECT_EQ(marks(deed),
        (QStringList {
            "line 0:0", "line 10:1", "line 11:1", "cert 13:1", "cert 2:1", "head:'S'" }));
    EXPECT_EQ(marks(bis) + marks(otherAgent), neighbours);
    // The rectification's version keeps its lines and header; a certificate issued for any
    // version is the deed's.
    EXPECT_EQ(marks(rectified), (QStringList { "line 12:0", "line 13:0", "cert 15:1", "head:''" }));
    // Annulment keeps the total and the taxpayer.
    EXPECT_EQ(
        headerField(tdb.db(), deed, "PCabTotalSel").toCurrency(), *Currency::fromText("125.50"));
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabPadNom").toText(), "PEREZ");

    // Snapshot of the whole database after the first annulment, so a repeat call can be shown to
    // change nothing in one comparison.
    const QStringList annulled = snapshot(tdb.db());
    ASSERT_TRUE(annul(deed));
    EXPECT_EQ(snapshot(tdb.db()), annulled) << "annulling again changes nothing";

    // Reactivation clears every mark annulment set, including the certificate of the rectified
    // version.
    ASSERT_TRUE(reactivate(deed));
    // The empty text, never "N" and never Null.
    EXPECT_EQ(marks(deed),
        (QStringList { "line 0:0", "line 10:0", "line 11:0", "cert 13:0", "cert 2:0", "head:''" }));
    EXPECT_EQ(marks(bis) + marks(otherAgent), neighbours);
    EXPECT_EQ(marks(rectified), (QStringList { "line 12:0", "line 13:0", "cert 15:0", "head:''" }));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// The deed's certificate as the recount of the declaration sees it: "emitted/annulled".
QString certificateCounts(db::Database &d, int sec)
{
    // Recounts declaration S-1 2024/09 of the given sequence; e.g. "1/1 deeds 1/1" is one
    // certificate emitted and annulled and one deed, annulled.
    PACTUALDECLARA_MOD::Totals t;
    db::DbError error;
    EXPECT_TRUE(PACTUALDECLARA_MOD::computeTotals(
        d, declaration_store::declarationKey("S-1", 2024, 9, qint16(sec)), &t, &error))
        << error.text.toStdString();
    return QString("%1/%2 deeds %3/%4")
        .arg(t.DecConsEmitidas)
        .arg(t.DecConsAnuladas)
        .arg(t.DecCantEsc)
        .arg(t.DecCantEscAnu);
}

TEST(AnnulmentInARectification, MarksAndClearsTheCertificateIssuedForAnyVersion)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // Deed 103 got certificate 4 when it was saved in sequence 0; sequences 1 and 2 copied it.
    const Deed deed = Deed {}.withNro(103);
    // Each sequence gets its own header and one 10.00 line, while the only CONSTANCIA row for
    // number 4 is added under the sequence-0 key.
    for (int sec : { 0, 1, 2 }) {
        addHeader(tdb.db(), deed.withSec(sec),
            { { "PCabAnula", "" }, { "PCabNroCons", L(4) }, { "PCabAnoCons", I(2024) } });
        addLine(tdb.db(), deed.withSec(sec), 1, "10.00");
    }
    addCertificate(tdb.db(), deed, 2024, 4);
    // The same number in another month's declaration is another deed, with its own certificate.
    const Deed otherMonth = deed.withSec(3);
    addHeader(tdb.db(), otherMonth,
        { { "DecMes", I(10) }, { "PCabNroCons", L(9) }, { "PCabAnoCons", I(2024) } });
    addCertificate(tdb.db(), otherMonth, 2024, 9);
    // Reads ConstaAnu of certificate S-1/2024/number through the ICONSTANCIA index.
    const auto annulled = [&](int number) {
        return field(
            tdb.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(2024), L(number) }, "ConstaAnu")
            .toInt64();
    };

    // Annulling from sequence 2 marks certificate 4 though its row sits under sequence 0, and
    // leaves the other month's certificate 9 at 0.
    ASSERT_TRUE(PANULAESCRITURA_MOD::Execute("S-1", 2024, 0, 103, "A", 2));
    EXPECT_EQ(annulled(4), 1);
    EXPECT_EQ(annulled(9), 0);
    EXPECT_EQ(certificateCounts(tdb.db(), 2), "1/1 deeds 1/1");
    // The sequence-0 header keeps its empty flag: only the version annulled takes "S".
    EXPECT_EQ(headerField(tdb.db(), deed, "PCabAnula").toText(), "");

    ASSERT_TRUE(PACTIVAESCRITURA_MOD::Execute("S-1", 2024, 0, 103, "A", 2));
    EXPECT_EQ(annulled(4), 0);
    EXPECT_EQ(certificateCounts(tdb.db(), 2), "1/0 deeds 1/0");

    // The other month's deed marks only its own.
    ASSERT_TRUE(PANULAESCRITURA_MOD::Execute("S-1", 2024, 0, 103, "A", 3));
    EXPECT_EQ(annulled(9), 1);
    EXPECT_EQ(annulled(4), 0);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(AnnulmentInARectification, ReachesTheCertificatesOfAnEarlierSequenceThatTheCopyDoesNotCarry)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // Deed 104 of sequence 0, without certificate when the rectification copied it.
    const Deed original = Deed {}.withNro(104);
    const Deed copy = original.withSec(1);
    addHeader(tdb.db(), original, { { "PCabAnula", "" }, { "PCabFecha", Sept15 } });
    addLine(tdb.db(), original, 1, "0.00", "N");
    // A certificate of the deed issued for sequence 0 that no header carries.
    addCertificate(tdb.db(), original, 2023, 3);
    // Another deed of the period keeps its own certificate.
    const Deed other = Deed {}.withNro(105);
    addHeader(tdb.db(), other,
        { { "PCabAnula", "" }, { "PCabNroCons", L(8) }, { "PCabAnoCons", I(2024) } });
    addCertificate(tdb.db(), other, 2024, 8);
    db::DbError error;
    // Generating sequence 1 copies deed 104 from sequence 0 while it has no certificate, so the
    // copy's header carries none.
    ASSERT_TRUE(PGENERARECTIF_MOD::generate(tdb.db(),
        declaration_store::declarationKey("S-1", 2024, 9, 1), *Date::fromYmd(2024, 10, 15), &error))
        << error.text.toStdString();
    ASSERT_TRUE(hasHeader(tdb.db(), copy));

    // A certificate issued in sequence 0 that the copy in sequence 1 does not carry on its header.
    qint32 number = 0;
    qint16 year = 0;
    // Allocating now against the sequence-0 key issues a certificate the copy never learns of;
    // number and year come back through the out parameters.
    ASSERT_EQ(PGENERACONSTANCIA_MOD::allocate(
                  tdb.db(), deed_store::deedKey("S-1", 2024, 0, 104, "A", 0), number, year, &error),
        PGENERACONSTANCIA_MOD::Outcome::Allocated)
        << error.text.toStdString();
    // Confirms the copy's header still shows no certificate year, so annulment must find the
    // certificate by the deed's key.
    ASSERT_EQ(headerField(tdb.db(), copy, "PCabAnoCons").toInt64(), 0);
    const auto marks = [&] {
        const auto anu = [&](int y, int n) {
            return field(tdb.db(), "CONSTANCIA", "ICONSTANCIA", { "S-1", I(y), L(n) }, "ConstaAnu")
                .toText();
        };
        const auto line = [&](const Deed &d) {
            return field(tdb.db(), "PERDETA", "IPERDETA", QList<Variant> { L(1) } + d.keyValues(),
                "PDetAnula")
                .toText();
        };
        return QStringList { "issued " + anu(year, number), "older " + anu(2023, 3),
            "other " + anu(2024, 8),
            "copy '" + headerField(tdb.db(), copy, "PCabAnula").toText() + "' " + line(copy),
            "original '" + headerField(tdb.db(), original, "PCabAnula").toText() + "' "
                + line(original) };
    };

    // Sin Efecto from the copy: every certificate of the deed, whichever sequence it was issued
    // in; the header and lines of the copy only.
    ASSERT_TRUE(PANULAESCRITURA_MOD::Execute("S-1", 2024, 0, 104, "A", 1));
    // Both certificates of deed 104, the allocated one and the 2023 one, are marked; deed 105's
    // certificate 8 and the original's header and line stay as they were.
    EXPECT_EQ(
        marks(), (QStringList { "issued 1", "older 1", "other 0", "copy 'S' 1", "original '' 0" }));
    // The declaration of sequence 0 counts its certificate as annulled.
    EXPECT_EQ(certificateCounts(tdb.db(), 0), "2/1 deeds 2/0");

    // Reactivation from the copy clears that same set, and the sequence-0 recount shows no
    // annulled certificate again.
    ASSERT_TRUE(PACTIVAESCRITURA_MOD::Execute("S-1", 2024, 0, 104, "A", 1));
    EXPECT_EQ(
        marks(), (QStringList { "issued 0", "older 0", "other 0", "copy '' 0", "original '' 0" }));
    EXPECT_EQ(certificateCounts(tdb.db(), 0), "2/0 deeds 2/0");
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Annulment, ADeedWithoutHeaderIsChangedWhereItHasRows)
{
    const Deed lone = Deed {}.withNro(300);
    addLine(tdb.db(), lone, 50, "1.00");
    ASSERT_TRUE(annul(lone));
    // Only the line is marked; no header row is created for the deed.
    EXPECT_EQ(marks(lone), (QStringList { "line 50:1", "head:<null>" }));
}

TEST_F(Annulment, RecordingAsAnnulledClearsTaxpayerAndTotalAndKeepsTheRest)
{
    // Puts values a recount would not give into the header, to show which fields recording keeps
    // and which it recomputes.
    ASSERT_TRUE(tdb.db().execute("UPDATE PERCABE SET PCabNroCons = 13, PCabAnoCons = 2024, "
                                 "PCabBoleta = 4, DecMes = 8, PCabCantOper = 9"));
    ASSERT_TRUE(recordAnnulled(deed, Sept15));
    auto h = [&](const char *f) { return headerField(tdb.db(), deed, f); };
    EXPECT_EQ(h("PCabAnula").toText(), "S");
    EXPECT_EQ(h("PCabCantOper").toInt64(), 2);
    EXPECT_EQ(h("PCabTotalSel").toCurrency(), Currency());
    EXPECT_EQ(h("PCabPadNom").toText(), "");
    EXPECT_EQ(h("PCabPadNro").toInt64(), 0);
    EXPECT_EQ(h("PCabPadCuit").toCurrency(), Currency());
    EXPECT_EQ(h("PCabFecha").toDate(), Sept15);
    EXPECT_EQ(h("PCabMes").toInt64(), 9);
    EXPECT_EQ(h("PCabAno").toInt64(), 2024);
    EXPECT_EQ(h("PCabFecGraba").toDate(), Date::today());
    // DecMes, the certificate number and PCabBoleta keep the values the UPDATE set.
    EXPECT_EQ(h("DecMes").toInt64(), 8);
    EXPECT_EQ(h("PCabNroCons").toInt64(), 13);
    EXPECT_EQ(h("PCabBoleta").toInt64(), 4);

    // Reactivation counts lines and total again; the taxpayer stays cleared.
    ASSERT_TRUE(annul(deed));
    ASSERT_TRUE(reactivate(deed));
    EXPECT_EQ(h("PCabAnula").toText(), "");
    EXPECT_EQ(h("PCabCantOper").toInt64(), 2);
    EXPECT_EQ(h("PCabTotalSel").toCurrency(), *Currency::fromText("125.50"));
    EXPECT_EQ(h("PCabPadNom").toText(), "");
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Annulment, RecordingAsAnnulledADeedWithoutHeaderInsertsOne)
{
    const Deed fresh = Deed {}.withNro(500);
    // With no header row, recording inserts a full one: the key, 2024/9, flag "S" and today's save
    // date, the rest as the expected row shows.
    ASSERT_TRUE(recordAnnulled(fresh, EmptyDate));
    EXPECT_EQ(rowsOf(tdb.db(), "PERCABE", "PCabEsNro = 500"),
        QStringList { "S-1|A|500|2024|0|0|2024|9|0|0100-01-01|0|100|<null>|0|S|"
            + Date::today().toIso()
            + "|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|"
              "<null>" });

    // One 3.00 line gives the inserted header one operation but leaves its total null.
    const Deed withLine = Deed {}.withNro(501);
    addLine(tdb.db(), withLine, 60, "3.00");
    ASSERT_TRUE(recordAnnulled(withLine, Sept15));
    EXPECT_EQ(headerField(tdb.db(), withLine, "PCabCantOper").toInt64(), 1);
    EXPECT_EQ(headerField(tdb.db(), withLine, "PCabTotalSel").isNull(), true);
}

TEST_F(Annulment, AFailureHalfWayIsShownAndLeavesEverythingAsItWas)
{
    // Lines and header are marked before the certificates refuse.
    ASSERT_TRUE(tdb.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON CONSTANCIA "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    const QStringList before = snapshot(tdb.db());
    // Annulment updates CONSTANCIA after the lines and header, so the trigger aborts it part way;
    // the snapshot comparison shows those earlier updates were undone.
    EXPECT_FALSE(annul(deed));
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_EQ(snapshot(tdb.db()), before);
    // The failure leaves no transaction open.
    EXPECT_FALSE(tdb.db().inTransaction());

    // Cleared so the next check sees only the message reactivation shows.
    msgs.clear();
    // Reactivation also updates CONSTANCIA, so it stops the same way and the database again
    // matches the first snapshot.
    EXPECT_FALSE(reactivate(deed));
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_EQ(snapshot(tdb.db()), before);
}

} // namespace
