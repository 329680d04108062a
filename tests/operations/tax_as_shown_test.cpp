// The tax shown, asked about and stored is the tax of the values on the panel, whatever the
// order in which the clerk filled, corrected or passed through the fields.
#include "operations/code_gate.h"
#include "operations/operation_controls.h"
#include "operations/operation_save.h"
#include "operations/stamp_tax.h"
#include "operations_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

using namespace operations_test;
using operations::OperationEntry;
namespace ctl = operations::ctl;

namespace {

// The instrument of a line on a deed of that date: Provincial "S", dated the deed's own date.
void instrumentOnDeedDate(OperationEntry &e)
{
    // Provincial is left before the date, matching the field order; this is what makes the stored
    // line's percibe "S".
    e.PDetProvin = QStringLiteral("S");
    operation_save::provincialExit(e);
    // The date is given as the dd/MM/yyyy text the field would hold.
    operation_save::instrumentDateLeft(e, e.PCabFecha.toQDate().toString("dd/MM/yyyy"));
}

void leaveSubject(OperationEntry &e, int subject)
{
    e.PDetSujeto = qint16(subject);
    // The click on the subject runs before its exit, as it does on the panel.
    code_gate::subjectClick(e);
    stamp_tax::subjectExit(e);
}

void leaveExemption(OperationEntry &e, const char *pct)
{
    e.PDetPorExe = C(pct);
    stamp_tax::exemptionExit(e);
}

void leaveGrantors(OperationEntry &e, int n)
{
    e.Xotorga = qint16(n);
    stamp_tax::grantorsExit(e);
}

// Code 5 (real estate, 2 % in 2017) on a deed of 2017 whose parcels total so much.
OperationEntry realEstateLine(TestDatabase &tdb, Host &host, const char *parcelsTotal)
{
    Opera o { 5 };
    o.alic2017 = "0.02";
    o.inmue = 1;
    addOpera(tdb.db(), o);
    // Sets what the host reports as the parcels' total when the code's exit asks for parcels.
    host.parcelsTotal = C(parcelsTotal);
    OperationEntry e = opened(D(2017, 3, 1));
    enterCode(e, host, 5);
    instrumentOnDeedDate(e);
    return e;
}

} // namespace

TEST(TaxAsShown, ParcelsTotalIsTaxedWithoutPassingThroughTheValuation)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Host host;
    OperationEntry e = realEstateLine(tdb, host, "1000");
    // Shown at once: the base is the code's share of the parcels' valuation.
    EXPECT_EQ(e.PDetBImp, C("400"));
    EXPECT_EQ(e.PDetImpSel, C("8"));
    EXPECT_TRUE(operation_save::save(e, host).close);
    EXPECT_TRUE(msgs.texts().isEmpty());
    // The save asks the clerk once, showing the same 8 that is stored.
    EXPECT_EQ(host.questions, 1);
    EXPECT_EQ(host.asked, C("8"));
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].valuation, C("1000"));
    EXPECT_EQ(lines[0].base, C("400"));
    EXPECT_EQ(lines[0].calculated, C("8"));
    EXPECT_EQ(lines[0].stamped, C("8"));
    EXPECT_EQ(lines[0].percibe, "S");
}

TEST(TaxAsShown, PassingBackThroughTheCodeKeepsTheParcelsValuationAndReopensTheParcels)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Host host;
    OperationEntry e = realEstateLine(tdb, host, "300000");
    ASSERT_EQ(host.parcelCalls, 1);
    // The clerk clicks into the code and tabs out again.
    enterCode(e, host, 5);
    // Passing through the code asks for the parcels again, keeps the valuation at 300000 and locks
    // the valuation field.
    EXPECT_EQ(host.parcelCalls, 2);
    EXPECT_EQ(e.PDetValFis, C("300000"));
    EXPECT_TRUE(e.layout.isLocked(ctl::edtQVVPdetvalfis));
    EXPECT_EQ(host.status, QStringLiteral("BI: 300000.00"));
    // Worked: 40 % of 300000 is 120000, and 120000 × 2 % = 2400.
    EXPECT_EQ(e.PDetImpSel, C("2400"));
    EXPECT_TRUE(operation_save::save(e, host).close);
    EXPECT_EQ(host.asked, C("2400"));
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].valuation, C("300000"));
    EXPECT_EQ(lines[0].stamped, C("2400"));
}

TEST(TaxAsShown, CorrectingTheInstrumentDoesNotUndoTheGrantors)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addOpera(tdb.db(), { 20, 1, "0", "0", "50", "0", "0", "50", "0", "0", "50", "0", "0", "50" });
    Host host;
    OperationEntry e = opened(D(2017, 3, 1));
    enterCode(e, host, 20);
    instrumentOnDeedDate(e);
    leaveSubject(e, 1);
    leaveGrantors(e, 3);
    // Three grantors on a fixed amount of 50 give 150.
    ASSERT_EQ(e.PDetImpSel, C("150"));
    // The date corrected; the focus lands on the subject, which is left on the way to Grabar.
    operation_save::instrumentDateLeft(e, QStringLiteral("28/02/2017"));
    stamp_tax::subjectExit(e);
    // Correcting the instrument date and leaving the subject keeps the grantors' 150 instead of
    // falling back to one grantor.
    EXPECT_EQ(e.PDetImpSel, C("150"));
    EXPECT_TRUE(operation_save::save(e, host).close);
    EXPECT_EQ(host.asked, C("150"));
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].stamped, C("150"));
}

TEST(TaxAsShown, AlcanzadoAfterATypedCodeClearsTheExemptionAndResolution)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addOpera(tdb.db(), { 1 });
    Host host;
    OperationEntry e = opened(D(2017, 3, 1));
    enterCode(e, host, 1);
    instrumentOnDeedDate(e);
    e.PDetValFis = C("500");
    stamp_tax::valuationExit(e);
    leaveSubject(e, 2);
    e.PDetTipExe = 1;
    e.PDetResNro = 123;
    e.PDetResAno = 2017;
    leaveExemption(e, "30");
    e.Operadescrip2 = QStringLiteral("CESION");
    enterCode(e, host, 9999);
    leaveSubject(e, 1);
    // Choosing subject 1 on the typed code clears the earlier exemption and the resolution number
    // and year.
    EXPECT_EQ(e.PDetPorExe, Currency());
    EXPECT_EQ(e.PDetResNro, 0);
    EXPECT_EQ(e.PDetResAno, 0);
    e.OperaCalculo = QStringLiteral("PRECIO");
    typeBaseAndRate(e, "1000", "1");
    msgs.clear();
    EXPECT_TRUE(operation_save::save(e, host).close);
    EXPECT_TRUE(msgs.texts().isEmpty());
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].subject, 1);
    EXPECT_EQ(lines[0].exemption, Currency());
    EXPECT_EQ(lines[0].resolution, 0);
    // Worked: a base of 1000 at a typed rate of 1 % stamps 10.
    EXPECT_EQ(lines[0].stamped, C("10"));
}

TEST(TaxAsShown, TheExemptionIsTaxTimesPercentageOverAHundred)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addOpera(tdb.db(), { 24, 1, "0", "0", "440.9998" });
    Host host;
    OperationEntry e = opened(D(2014, 6, 2), D(2014, 6, 30));
    enterCode(e, host, 24);
    leaveSubject(e, 2);
    leaveExemption(e, "25");
    // Worked: 440.9998 × 75 / 100 is 330.74985 before the four-decimal rounding; the test pins the
    // shown figure at 330.7499.
    EXPECT_EQ(e.PDetImpCalc, C("330.7499"));
    EXPECT_EQ(e.PDetImpSel, C("330.7499"));
}

TEST(TaxAsShown, AnAmountBeyondTheRangeOfMoneyIsRefusedAndNothingStored)
{
    const struct
    {
        const char *fixed;
        int grantors;
    } cases[] = { { "10000000000000", 99 }, { "900000000000000", 3 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixed);
        // A fresh database per case, so storedLines counts only this case's lines.
        TestDatabase tdb;
        ScriptedMessages msgs;
        addOpera(tdb.db(),
            { 20, 1, "0", "0", c.fixed, "0", "0", c.fixed, "0", "0", c.fixed, "0", "0", c.fixed });
        Host host;
        OperationEntry e = opened(D(2017, 3, 1));
        enterCode(e, host, 20);
        instrumentOnDeedDate(e);
        leaveSubject(e, 1);
        // Messages are cleared first, so the grantors exit is shown to raise exactly the overflow
        // message.
        msgs.clear();
        // 10000000000000 × 99 and 900000000000000 × 3 both exceed what the money type holds.
        leaveGrantors(e, c.grantors);
        EXPECT_EQ(msgs.texts(), QStringList { stamp_tax::TaxOverflow });
        // After the overflow the stamped tax holds neither the overflow state nor a positive
        // amount.
        EXPECT_FALSE(e.PDetImpSel.isOverflow());
        EXPECT_FALSE(e.PDetImpSel > Currency());
        msgs.clear();
        // The save shows the overflow again plus NotStored, never asks the clerk, and writes no
        // line.
        EXPECT_FALSE(operation_save::save(e, host).close);
        EXPECT_EQ(
            msgs.texts(), (QStringList { stamp_tax::TaxOverflow, operation_save::NotStored }));
        EXPECT_EQ(host.questions, 0);
        EXPECT_EQ(storedLines(tdb.db()), 0);
    }
}
