/*
 * Tests how parcel lines are stored, how a deed's set header is filled and confirmed, and how
 * parcels are deleted. The parcel lines go to PERPADRON1 and each deed's set header goes to
 * PERPADRON. The helpers build a deed key and a fully filled parcel line. add stores a line in its
 * own transaction and returns the set and line numbers that were given. headers and lines read
 * both tables back, so each test can check numbering, duplicates and which deed was touched. Every
 * test opens a fresh TestDatabase, and ScriptedMessages captures any message shown.
 */
#include "operations/parcel_line.h"
#include "operations/peliminainmue_mod.h"
#include "operations/peliminalineainmue_mod.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "operations_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

using namespace operations_test;
using operations::DeedKey;
using PGRABADATOSPADRON_MOD::ParcelLine;

namespace {

// Only the number and agent vary, so two deeds differ by one of these while the year, letter and
// other key parts stay equal.
DeedKey deed(qint32 number = 77, const QString &agent = QStringLiteral("AG01"))
{
    return { agent, 2017, 0, number, QStringLiteral("A"), 1 };
}

// Every field gets a distinct value so that a rewrite test can check each one survives, not just
// the changed ones.
ParcelLine parcel(const char *importe = "1000")
{
    ParcelLine p;
    p.PPadCert = 12345678;
    p.PPadFecReg = D(2017, 2, 1);
    p.PPadImporte = C(importe);
    p.PPadPadLet = QStringLiteral("C");
    p.PPadPadPad = 654321;
    p.PPadPadPH = 12;
    p.PPadPadReg = 3;
    p.PPadParteInd = C("50");
    p.PPadPrecCon = C("5000");
    p.PPadValFis = C("1000");
    p.PPadVIR = C("3000");
    p.PPadTInmue = QStringLiteral("R");
    return p;
}

// Stores a new line; gives back the set and line numbers.
QPair<qint16, qint16> add(const DeedKey &d, qint16 set = 0, const ParcelLine &p = parcel())
{
    // storeOn writes the new line number into lin and the set it used into set; add(d, 0) comes
    // back with set 1, so the local set is updated too.
    qint16 lin = 0;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PGRABADATOSPADRON_MOD::storeOn(dbase, d, set, p, lin);
    }).ok());
    return { set, lin };
}

// One PERPADRON row; opera, total and confirmed stay Variants so tests can tell an unwritten null
// from a written zero or empty text.
struct Header
{
    qint64 set;
    Variant opera;
    Variant total;
    Variant confirmed;
};

// Scans the whole index and filters with d.matches instead of seeking, so a duplicate header for
// the same deed would show up as a second entry.
QList<Header> headers(db::Database &db, const DeedKey &d)
{
    QList<Header> found;
    db::TableCursor c(db, "PERPADRON", "IPERPADRON", true);
    EXPECT_TRUE(c.open());
    for (; !c.eof(); c.moveNext())
        if (d.matches(c))
            found << Header { c.number("PPadNro"), c.value("PPadOperaNro"), c.value("PPadTotal"),
                c.value("PPadConfir") };
    return found;
}

// Seeks IPERPADRON11 by the set followed by the deed's index values and collects PPadLin in index
// order, for example { 1, 3, 4 } after a middle line is removed.
QList<qint64> lines(db::Database &db, const DeedKey &d, qint16 set = 1)
{
    db::TableCursor c(db, "PERPADRON1", "IPERPADRON11", true);
    EXPECT_TRUE(c.open());
    QList<qint64> numbers;
    record_access::forEachMatching(
        c, QList<Variant> { Variant::integer(set) } + d.indexValues(), [&](db::TableCursor &r) {
            numbers << r.number("PPadLin");
            return true;
        });
    return numbers;
}

// OperaInmue marks whether the code has parcels; the confirmation test uses 1 for code 1 and 0 for
// code 2.
void addOpera(db::Database &db, qint16 code, int inmue)
{
    db::TableCursor c(db, "OPERA", "IOPERA");
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::insertRow(c, [&](db::TableCursor &r) {
        return r.setValue("OperaNro", Variant::integer(code))
            && r.setValue("OperaInmue", Variant::integer(qint16(inmue)));
    }).ok());
}

} // namespace

TEST(ParcelStore, TheFirstLineCreatesTheDeedsSetAndLinesNumberOnFromTheHighest)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    const DeedKey d = deed();
    EXPECT_EQ(add(d), qMakePair(qint16(1), qint16(1)));
    const auto h = headers(tdb.db(), d);
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].set, 1);
    EXPECT_TRUE(h[0].opera.isNull() && h[0].total.isNull() && h[0].confirmed.isNull());

    // A caller that still passes set 0 joins set 1; no duplicate header, no message.
    EXPECT_EQ(add(d, 0), qMakePair(qint16(1), qint16(2)));
    EXPECT_EQ(add(d, 1), qMakePair(qint16(1), qint16(3)));
    EXPECT_EQ(headers(tdb.db(), d).size(), 1);

    // Removing the highest line (3) and adding again reuses 3, because a new line takes the
    // highest stored number plus one.
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PELIMINALINEAINMUE_MOD::removeOn(dbase, d, 1, 3);
    }).ok());
    EXPECT_EQ(add(d, 1).second, 3);
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PELIMINALINEAINMUE_MOD::removeOn(dbase, d, 1, 2);
    }).ok());
    EXPECT_EQ(add(d, 1).second, 4);
    EXPECT_EQ(lines(tdb.db(), d), (QList<qint64> { 1, 3, 4 }));

    // Another deed, and the same deed written with trailing blanks.
    EXPECT_EQ(add(deed(78)), qMakePair(qint16(1), qint16(1)));
    // Trailing blanks on the agent still match deed 77, so the line continues after 4 and gets 5.
    DeedKey padded = d;
    padded.MaeAgente += QStringLiteral("  ");
    EXPECT_EQ(add(padded, 1).second, 5);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(ParcelStore, ChangingALineRewritesItsValuesAndAMissingOneWritesNothing)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    const DeedKey d = deed();
    add(d);
    ParcelLine changed = parcel("2500");
    changed.PPadTInmue = QStringLiteral("U");
    changed.PPadParteInd = C("100");
    qint16 set = 1, lin = 1;
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PGRABADATOSPADRON_MOD::storeOn(dbase, d, set, changed, lin);
    }).ok());
    EXPECT_EQ(lin, 1);
    {
        db::TableCursor c(tdb.db(), "PERPADRON1", "IPERPADRON11", true);
        ASSERT_TRUE(c.open());
        // The row key is set, the deed's index values, then line number.
        ASSERT_TRUE(record_access::find(
            c, QList<Variant> { Variant::integer(1) } + d.indexValues() << Variant::integer(1)));
        EXPECT_EQ(c.currency("PPadImporte"), C("2500"));
        EXPECT_EQ(c.text("PPadTInmue"), QStringLiteral("U"));
        EXPECT_EQ(c.currency("PPadParteInd"), C("100"));
        // The fields not changed in changed still hold parcel()'s values, which shows that the
        // rewrite writes all of them.
        EXPECT_EQ(c.number("PPadCert"), 12345678);
        EXPECT_EQ(c.date("PPadFecReg"), D(2017, 2, 1));
        EXPECT_EQ(c.text("PPadPadLet"), QStringLiteral("C"));
        EXPECT_EQ(c.number("PPadPadPad"), 654321);
        EXPECT_EQ(c.number("PPadPadPH"), 12);
        EXPECT_EQ(c.number("PPadPadReg"), 3);
        EXPECT_EQ(c.currency("PPadPrecCon"), C("5000"));
        EXPECT_EQ(c.currency("PPadValFis"), C("1000"));
        EXPECT_EQ(c.currency("PPadVIR"), C("3000"));
    }
    EXPECT_TRUE(msgs.texts().isEmpty());

    // A line that is not stored, on a deed without parcels: shown, and not even the set is made.
    const DeedKey other = deed(90);
    set = 0;
    lin = 4;
    EXPECT_FALSE(test_data::inTransaction([&](db::Database &dbase) {
        return PGRABADATOSPADRON_MOD::storeOn(dbase, other, set, parcel(), lin);
    }).ok());
    EXPECT_EQ(msgs.texts(),
        QStringList { QStringLiteral("Error No.  3021 : ") + PGRABADATOSPADRON_MOD::LineGone });
    // On failure lin keeps the value passed in.
    EXPECT_EQ(lin, 4);
    EXPECT_TRUE(headers(tdb.db(), other).isEmpty());
    EXPECT_TRUE(lines(tdb.db(), other).isEmpty());
}

TEST(ParcelStore, AShareAbove100IsRefused)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    ParcelLine p = parcel();
    p.PPadParteInd = C("100.01");
    // The parcel line form refuses it before the line goes to the store.
    EXPECT_FALSE(parcel_line::accept(p, Currency()));
    EXPECT_EQ(msgs.texts(), QStringList { PGRABADATOSPADRON_MOD::ShareTooHigh });
    EXPECT_TRUE(headers(tdb.db(), deed()).isEmpty());
    p.PPadParteInd = C("100");
    EXPECT_TRUE(parcel_line::accept(p, Currency()));
    EXPECT_EQ(add(deed(), 0, p), qMakePair(qint16(1), qint16(1)));
}

TEST(ParcelStore, OperationTotalAndConfirmationGoOnTheDeedsSetsOnly)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // Code 1 has parcels, code 2 does not; code 3 is never inserted.
    addOpera(tdb.db(), 1, 1);
    addOpera(tdb.db(), 2, 0);
    const DeedKey d = deed(), other = deed(78);
    add(d);
    add(other);

    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        // recordOn writes the operation number and total only on deed d's header; confirmation
        // stays null and deed 78's header is untouched.
        return PGRABAINMUE_MOD::recordOn(dbase, d, 1, C("12345.67"), error);
    }).ok());
    auto h = headers(tdb.db(), d);
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].opera.toInt64(), 1);
    EXPECT_EQ(h[0].total.toCurrency(), C("12345.67"));
    EXPECT_TRUE(h[0].confirmed.isNull());
    ASSERT_EQ(headers(tdb.db(), other).size(), 1);
    EXPECT_TRUE(headers(tdb.db(), other)[0].opera.isNull());

    const struct
    {
        const char *name;
        qint16 code;
        bool confirms;
    } confirmations[] = { { "code without parcels", 2, false },
        { "code not in the nomenclator", 3, false }, { "code with parcels", 1, true } };
    for (const auto &c : confirmations) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PGRABAINMUE_MOD::Execute(d, c.code));
        ASSERT_EQ(headers(tdb.db(), d).size(), 1);
        // Confirmation is the text "S" only after Execute with a code in OPERA whose OperaInmue is
        // set; the other codes leave it empty.
        EXPECT_EQ(headers(tdb.db(), d)[0].confirmed.toText(),
            c.confirms ? QStringLiteral("S") : QString());
    }
    ASSERT_EQ(headers(tdb.db(), other).size(), 1);
    EXPECT_TRUE(headers(tdb.db(), other)[0].confirmed.isNull());

    // A deed without parcels: nothing is created.
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        // For a deed without parcels, both recordOn and Execute succeed but create no header.
        return PGRABAINMUE_MOD::recordOn(dbase, deed(99), 1, C("1"), error);
    }).ok());
    ASSERT_TRUE(PGRABAINMUE_MOD::Execute(deed(99), 1));
    EXPECT_TRUE(headers(tdb.db(), deed(99)).isEmpty());
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(ParcelStore, DeletingADeedsParcelsLeavesOtherDeedsAlone)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // otherAgent has the same number as d but a different agent, so its survival shows the agent
    // is part of the match.
    const DeedKey d = deed(), other = deed(78), otherAgent = deed(77, QStringLiteral("AG02"));
    for (int i = 0; i < 3; ++i)
        add(d);
    add(other);
    add(otherAgent);

    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PELIMINAINMUE_MOD::removeOn(dbase, d, error);
    }).ok());
    EXPECT_TRUE(headers(tdb.db(), d).isEmpty());
    EXPECT_TRUE(lines(tdb.db(), d).isEmpty());
    EXPECT_EQ(lines(tdb.db(), other), QList<qint64> { 1 });
    EXPECT_EQ(lines(tdb.db(), otherAgent), QList<qint64> { 1 });
    EXPECT_EQ(headers(tdb.db(), other).size(), 1);

    // Nothing to delete: no failure, no message.
    EXPECT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PELIMINAINMUE_MOD::removeOn(dbase, d, error);
    }).ok());
    const record_access::WriteStatus st = test_data::inTransaction(
        [&](db::Database &dbase) { return PELIMINALINEAINMUE_MOD::removeOn(dbase, other, 1, 9); });
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.notFound);
    EXPECT_FALSE(st.error);
    EXPECT_EQ(lines(tdb.db(), other), QList<qint64> { 1 });
    EXPECT_TRUE(msgs.texts().isEmpty());
}
