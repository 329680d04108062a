/*
 * Runs table-driven checks on three panel rule sets, each called on its own without a window.
 * operation_view::layoutFor turns a code and type into what is shown, locked and captioned.
 * parcel_line fills a parcel's reference valuation and base as fields are left.
 * perceive_answer::accept judges the clerk's answer on whether the tax was perceived.
 * ScriptedMessages collects each message shown, so a test compares texts instead of answering
 * dialogs.
 */
#include "operations/operation_controls.h"
#include "operations/operation_view.h"
#include "operations/parcel_line.h"
#include "operations/perceive_answer.h"
#include "operations_fixture.h"
#include "support/scripted_messages.h"

using namespace operations_test;
namespace ctl = operations::ctl;

TEST(OperationView, TheCodeDecidesWhatTheViewShows)
{
    const QString base = ctl::edtQVVPdetbimp, rate = ctl::edtQVVPdetalic,
                  val = ctl::edtQVVPdetvalfis;
    // Each row gives a code with its stored type, whether each field is visible, and the two
    // captions expected. Code 9999 is checked with type 0, code 30 with type 2.
    const struct
    {
        int code, type;
        bool valuation, rate, baseLabel, grantors, years, subject;
        const char *calc, *tax;
    } cases[] = {
        { 5, 1, true, true, true, false, false, true, "Cálculo", "Imp Calculado" },
        { 9, 1, true, true, true, false, true, true, "Cálculo", "Imp Calculado" },
        { 21, 1, false, false, false, true, false, true, "Cálculo", "Importe Fijo" },
        { 82, 1, false, false, false, false, false, true, "Detalle", "Imp Calculado" },
        { 85, 1, false, false, false, false, false, true, "Detalle", "Imp Calculado" },
        { 88, 1, false, false, false, false, false, true, "Detalle", "Imp Calculado" },
        { 9999, 0, false, true, true, false, false, true, "Cálculo", "Imp Calculado" },
        { 30, 2, false, false, false, false, false, false, "Cálculo", "Imp Calculado" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const operations::PanelLayout l = operation_view::layoutFor(c.code, c.type);
        EXPECT_EQ(l.isVisible(val), c.valuation);
        EXPECT_EQ(l.isVisible(rate), c.rate);
        EXPECT_EQ(l.isVisible(ctl::Tit_baseimp), c.baseLabel);
        EXPECT_EQ(l.isVisible(ctl::edtQVVXotorga), c.grantors);
        EXPECT_EQ(l.isVisible(ctl::edtQVVPdetcantano), c.years);
        EXPECT_EQ(l.isVisible(ctl::cmbQVVPdetsujeto), c.subject);
        // These two hold for every row: Cuadro1 is always hidden and the calculated tax box is
        // always shown.
        EXPECT_FALSE(l.isVisible(ctl::Cuadro1));
        EXPECT_TRUE(l.isVisible(ctl::edtQVVPdetimpcalc));
        EXPECT_EQ(l.caption(ctl::Tit_calculo), QString::fromUtf8(c.calc));
        EXPECT_EQ(l.caption(ctl::Tit_impcalculado), QString::fromUtf8(c.tax));
    }
    // Codes 82 to 88: the base box is shown without its label, open for typing.
    const operations::PanelLayout l = operation_view::layoutFor(84, 1);
    EXPECT_TRUE(l.isVisible(base));
    EXPECT_FALSE(l.isLocked(base));
    // Nothing stored: only the code row and the stamped amount are left.
    const operations::PanelLayout none = operation_view::layoutFor(0, 0);
    EXPECT_FALSE(none.isVisible(ctl::edtQVVPdetfecinst));
    EXPECT_FALSE(none.isVisible(base));
}

TEST(ParcelLine, ReferenceValuationAndBase)
{
    ScriptedMessages msgs;
    // The expected numbers show how the base is reached. For "R", the base is share percent of the
    // price, 50 % of 5000 = 2500, then base percent applied when not 0: 80 % of 2500 = 2000. For
    // "U", it is share percent of the reference valuation: 33.33 % of 2000 = 666.6.
    const struct
    {
        const char *kind, *valuation, *price, *share, *basePercent;
        const char *vir, *base;
    } cases[] = {
        { "R", "1000", "5000", "50", "0", "3000", "2500" },
        { "R", "1000", "5000", "50", "80", "3000", "2000" },
        { "U", "1000", "0", "100", "0", "2000", "2000" },
        { "U", "1000", "0", "33.33", "0", "2000", "666.6" },
    };
    for (const auto &c : cases) {
        parcel_line::ParcelLine l;
        l.PPadTInmue = QString::fromLatin1(c.kind);
        l.PPadValFis = C(c.valuation);
        l.PPadPrecCon = C(c.price);
        l.PPadParteInd = C(c.share);
        parcel_line::valuationLeft(l);
        parcel_line::shareLeft(l, C(c.basePercent));
        EXPECT_EQ(l.PPadVIR, C(c.vir)) << c.kind << c.valuation;
        EXPECT_EQ(l.PPadImporte, C(c.base)) << c.share;
    }
    // Valid kinds and shares must leave no message.
    EXPECT_TRUE(msgs.texts().isEmpty());

    // An unknown kind with nothing else set gives one message per call, in the order of the calls.
    parcel_line::ParcelLine l;
    l.PPadTInmue = QStringLiteral("X");
    parcel_line::valuationLeft(l);
    parcel_line::shareLeft(l, Currency());
    parcel_line::kindLeft(l);
    EXPECT_EQ(msgs.texts(),
        (QStringList {
            parcel_line::WrongKind, parcel_line::NoShare, parcel_line::WrongKindShort }));
}

TEST(PerceiveAnswer, TheAcceptNeedsCompleteAnswers)
{
    const struct
    {
        const char *answer;
        int reason;
        qint32 number;
        qint16 year;
        const char *amount;
        const char *obs;
        // Empty messages mean accept must succeed; otherwise these are the exact texts shown, in
        // order.
        QStringList messages; // empty: accepted
    } cases[] = {
        { "S", 0, 0, 0, "0", "", {} },
        { "N", 0, 7, 2017, "100", "", {} },
        // The message gives the total the amount falls short of.
        { "N", 1, 7, 2017, "99.99", "",
            { "Debe Ingresar un Importe mayor o igual al Total Calculado: 100.00" } },
        { "N", 3, 0, 2017, "150", "", { perceive_answer::Incomplete } },
        { "N", 4, 7, 2017, "0", "pago parcial", {} },
        { "N", 4, 7, 2017, "0", "  ",
            { perceive_answer::TypeObservations, perceive_answer::Incomplete } },
        { "N", 4, 7, 0, "0", "pago parcial", { perceive_answer::Incomplete } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        // A new collector per case keeps each case's messages apart.
        ScriptedMessages msgs;
        perceive_answer::Answer a;
        a.PDetImpSel = C("100");
        // Start runs on a stamped amount of 100, the total the 99.99 case falls short of, before
        // the answer fields are set.
        perceive_answer::start(a);
        a.Xpercibe = QString::fromLatin1(c.answer);
        a.Xrepu = qint16(c.reason);
        a.PDetLiqNro = c.number;
        a.PDetLiqAno = c.year;
        a.PDetImpDeu = C(c.amount);
        a.PDetObs = QString::fromLatin1(c.obs);
        EXPECT_EQ(perceive_answer::accept(a), c.messages.isEmpty());
        EXPECT_EQ(msgs.texts(), c.messages);
    }
}
