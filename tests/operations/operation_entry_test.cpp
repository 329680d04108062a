/*
 * Drives an OperationEntry through a clerk's steps without any window. opened() gives an entry for
 * a deed date and optionally a today date, and enterCode() enters a code against a Host. The Host
 * counts parcel-panel calls and perceive questions and supplies the parcels total and the clerk's
 * acceptance. The code_gate, stamp_tax and operation_save functions are then called in the order
 * the panel's field exits would call them. Results are read from the entry's fields and layout,
 * messages from ScriptedMessages, and stored lines from the test database.
 */
#include "operations/code_gate.h"
#include "operations/deed_key.h"
#include "operations/operation_controls.h"
#include "operations/operation_save.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "operations/stamp_tax.h"
#include "operations_fixture.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/record_access.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <functional>

using namespace operations_test;
using operations::OperationEntry;
namespace ctl = operations::ctl;

// A code is refused if it is absent from the table (53), on the refused list even when present
// (55), or outside its validity dates. Every refusal sets UnknownCode, and only the date refusals
// close the entry.
TEST(CodeGate, RefusedCodesAndCodesNotValidOnTheDeedDate)
{
    TestDatabase tdb;
    // 55 is in the table too, so its refusal must come from the refused list and not from a
    // missing row.
    for (int code : { 52, 55, 96, 122, 141, 42 })
        addOpera(tdb.db(), { qint16(code) });
    const struct
    {
        int code;
        Date deed;
        const char *message; // nullptr: accepted
        bool closes;
    } cases[] = {
        { 55, D(2016, 5, 2), "No existe Código de Operación", false },
        { 52, D(2016, 5, 2), nullptr, false },
        { 53, D(2016, 5, 2), "No existe Código!", false },
        { 141, D(2015, 12, 31), "Código vigente a partir de 01/01/2016!", true },
        { 141, D(2016, 1, 1), nullptr, false },
        { 122, D(2014, 12, 31), nullptr, false },
        { 122, D(2015, 1, 1), "Código de Baja desde año 2015!", true },
        { 42, D(2015, 12, 31), nullptr, false },
        { 42, D(2016, 1, 1), "Código de Baja desde año 2016!", true },
        { 96, D(2016, 1, 1), "Código de Baja desde año 2016! Debe utilizar código 152 y/o 153",
            true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedMessages msgs;
        Host host;
        OperationEntry e = opened(c.deed);
        const auto out = enterCode(e, host, c.code);
        EXPECT_EQ(out.close, c.closes);
        if (c.message) {
            EXPECT_EQ(msgs.texts(), QStringList { QString::fromUtf8(c.message) });
            EXPECT_EQ(e.errorState, operations::UnknownCode);
        } else {
            EXPECT_TRUE(msgs.texts().isEmpty());
            EXPECT_EQ(e.errorState, 0);
            EXPECT_EQ(out.focus, ctl::cmbQVVPdetprovin);
        }
    }

    // Counts the refused list over -5 to 9999, so any code added to or dropped from it changes the
    // 44.
    int refused = 0;
    for (int code = -5; code < 10000; ++code)
        refused += code_gate::isRefusedCode(code) ? 1 : 0;
    EXPECT_EQ(refused, 44);
}

// The deed's year picks the column: the base columns before 2015, then the 2015, 2016 and 2017
// ones, each changing on the first of January.
TEST(CodeGate, TheYearlyValuesInForceFollowTheDeedDate)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Opera o { 1 };
    o.minimo = "1";
    o.min2015 = "2";
    o.min2016 = "3";
    o.min2017 = "4";
    addOpera(tdb.db(), o);
    // Code 23 carries a fixed amount per period, 10, 20, 30 and 40, which the cases expect as its
    // tax in each period.
    addOpera(tdb.db(), { 23, 1, "0", "0", "10", "0", "0", "20", "0", "0", "30", "0", "0", "40" });
    const struct
    {
        Date deed;
        const char *rate, *minimum, *shown, *fixed;
    } cases[] = {
        { D(2014, 12, 31), "0.01", "1", "1", "10" },
        { D(2015, 1, 1), "0.012", "2", "1.2", "20" },
        { D(2016, 1, 1), "0.015", "3", "1.5", "30" },
        { D(2016, 12, 31), "0.015", "3", "1.5", "30" },
        { D(2017, 1, 1), "0.02", "4", "2", "40" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deed.toIso().toStdString());
        Host host;
        OperationEntry e = opened(c.deed);
        enterCode(e, host, 1);
        EXPECT_EQ(e.OperaAlic, C(c.rate));
        EXPECT_EQ(e.OperaMinimo, C(c.minimum));
        // PDetAlic is the rate shown as a percentage: 0.012 shows as 1.2.
        EXPECT_EQ(e.PDetAlic, C(c.shown));
        OperationEntry f = opened(c.deed);
        enterCode(f, host, 23);
        EXPECT_EQ(f.PDetImpCalc, C(c.fixed)); // the fixed amount is the tax at once
        EXPECT_EQ(f.PDetImpSel, C(c.fixed));
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

// Each code is entered after a different one (9, or 20 before the others), so the fields and
// captions the earlier code set must be undone.
TEST(CodeGate, TheCodeDecidesTheFieldsAndTheirCaptions)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    for (int code : { 1, 7, 8, 9, 17, 20, 111, 140 })
        addOpera(tdb.db(), { qint16(code) });
    addOpera(tdb.db(), { 30, 2 });
    // When the valuation field shows, the base field is locked. Years and quantity share
    // edtQVVPdetcantano and differ only by caption. Code 111 captions the valuation field Base
    // Imponible, and code 17 captions its base Valor Mayor.
    const struct
    {
        int code;
        Date deed;
        bool valuation, base, rate, years, moreThan, quantity, grantors, subject;
        const char *valuationCaption, *baseCaption, *taxCaption;
    } cases[] = {
        { 1, D(2016, 3, 1), true, false, true, false, false, false, false, true, "Valuación Fiscal",
            "Base Imponible", "Imp Calculado" },
        { 7, D(2016, 3, 1), true, false, true, true, false, false, false, true, "Valuación Fiscal",
            "Base Imponible", "Imp Calculado" },
        { 9, D(2016, 3, 1), true, false, true, true, true, false, false, true, "Valuación Fiscal",
            "Base Imponible", "Imp Calculado" },
        { 8, D(2016, 3, 1), false, true, true, false, false, false, false, true, "Valuación Fiscal",
            "Base Imponible", "Imp Calculado" },
        { 111, D(2016, 3, 1), true, false, true, false, false, false, false, true, "Base Imponible",
            "Valor Mayor", "Imp Calculado" },
        { 17, D(2016, 3, 1), false, true, true, false, false, false, false, true,
            "Valuación Fiscal", "Valor Mayor", "Imp Calculado" },
        { 20, D(2016, 3, 1), false, false, false, false, false, false, true, true,
            "Valuación Fiscal", "Base Imponible", "Importe Fijo" },
        { 140, D(2015, 3, 1), false, false, false, true, false, true, false, true,
            "Valuación Fiscal", "Base Imponible", "Importe Fijo" },
        { 140, D(2014, 3, 1), false, false, false, false, false, false, false, true,
            "Valuación Fiscal", "Base Imponible", "Importe Fijo" },
        { 30, D(2016, 3, 1), false, false, false, false, false, false, false, false,
            "Valuación Fiscal", "Base Imponible", "Imp Calculado" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(c.code).arg(c.deed.toIso()).toStdString());
        Host host;
        OperationEntry e = opened(c.deed);
        // Another code first: what it showed must not stay.
        enterCode(e, host, c.code == 20 ? 9 : 20);
        enterCode(e, host, c.code);
        const auto &l = e.layout;
        EXPECT_EQ(l.isVisible(ctl::edtQVVPdetvalfis), c.valuation);
        EXPECT_EQ(l.isVisible(ctl::edtQVVPdetbimp), c.base);
        if (c.base) {
            EXPECT_FALSE(l.isLocked(ctl::edtQVVPdetbimp));
        }
        if (c.valuation) {
            EXPECT_TRUE(l.isLocked(ctl::edtQVVPdetbimp));
        }
        EXPECT_EQ(l.isVisible(ctl::edtQVVPdetalic), c.rate);
        // The shared field shows when either applies; the years caption gives way to the quantity
        // caption when both are set, as for code 140 from 2015.
        EXPECT_EQ(l.isVisible(ctl::edtQVVPdetcantano), c.years || c.quantity);
        EXPECT_EQ(l.isVisible(ctl::Tit_cantanos), c.years && !c.quantity);
        EXPECT_EQ(l.isVisible(ctl::Tit_cantidad), c.quantity);
        EXPECT_EQ(l.isVisible(ctl::chkQVVPdetmasde), c.moreThan);
        EXPECT_EQ(l.isVisible(ctl::edtQVVXotorga), c.grantors);
        EXPECT_EQ(l.isVisible(ctl::cmbQVVPdetsujeto), c.subject);
        EXPECT_TRUE(l.isVisible(ctl::edtQVVPdetfecinst));
        EXPECT_FALSE(l.isVisible(ctl::edtQVVOperadescrip2));
        EXPECT_EQ(l.caption(ctl::Tit_valfiscal), QString::fromUtf8(c.valuationCaption));
        EXPECT_EQ(l.caption(ctl::Tit_baseimp), QString::fromUtf8(c.baseCaption));
        EXPECT_EQ(l.caption(ctl::Tit_impcalculado), QString::fromUtf8(c.taxCaption));
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST(CodeGate, TypedOperationOpensItsGroupAndForgetsTheEarlierCodesAmounts)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    // Code 1 has a minimum of 50 in every period, so a leftover minimum would lift the typed
    // operation's tax from 1 to 50.
    addOpera(tdb.db(), { 1, 1, "0.01", "50", "7", "0.01", "50", "7", "0.01", "50", "7" });
    Host host;
    OperationEntry e = opened(D(2016, 3, 1));
    enterCode(e, host, 1);
    ASSERT_EQ(e.OperaMinimo, C("50"));
    const auto out = enterCode(e, host, 9999);
    EXPECT_EQ(msgs.texts(), QStringList { code_gate::TypeDescription });
    EXPECT_EQ(out.focus, ctl::edtQVVOperadescrip2);
    EXPECT_TRUE(e.layout.isVisible(ctl::edtQVVOperadescrip2));
    EXPECT_FALSE(e.layout.isLocked(ctl::edtQVVOperacalculo));
    EXPECT_EQ(e.OperaAlic, Currency());
    EXPECT_EQ(e.OperaMinimo, Currency());
    EXPECT_EQ(e.OperaImpFijo, Currency());

    // Base then typed rate: no minimum of the earlier code.
    typeBaseAndRate(e, "100", "1");
    EXPECT_EQ(e.PDetImpSel, C("1"));

    // With a description typed, entering 9999 again shows nothing and moves the focus on to the
    // calculation text.
    e.Operadescrip2 = QStringLiteral("CESION");
    msgs.clear();
    EXPECT_EQ(enterCode(e, host, 9999).focus, ctl::edtQVVOperacalculo);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// From 2017, a real-estate code opens the parcels panel on every pass through the code. While the
// panel returns no total, the base stays empty and both amount fields stay locked; deeds up to
// 31/12/2016 never open the panel.
TEST(CodeGate, RealEstateCodesFrom2017AskForTheParcelsUntilATotalComesBack)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Opera o { 1 };
    o.inmue = 1;
    addOpera(tdb.db(), o);
    Host host;
    OperationEntry old = opened(D(2016, 12, 31));
    enterCode(old, host, 1);
    EXPECT_EQ(host.parcelCalls, 0);

    OperationEntry e = opened(D(2017, 1, 2));
    enterCode(e, host, 1);
    EXPECT_EQ(host.parcelCalls, 1);
    EXPECT_EQ(e.PDetBImp, Currency());
    EXPECT_TRUE(e.layout.isLocked(ctl::edtQVVPdetbimp));
    EXPECT_TRUE(e.layout.isLocked(ctl::edtQVVPdetvalfis));
    enterCode(e, host, 1);
    EXPECT_EQ(host.parcelCalls, 2);

    // 123456.78 at 0.9 gives 111111.102 as the base, and the status shows the total behind BI:.
    host.parcelsTotal = C("123456.78");
    enterCode(e, host, 1);
    EXPECT_EQ(host.parcelCalls, 3);
    EXPECT_EQ(e.PDetBImp, C("111111.102")); // code 1's share of the valuation
    EXPECT_EQ(e.PDetValFis, C("123456.78"));
    EXPECT_EQ(host.status, QStringLiteral("BI: 123456.78"));
    // Passing back through the code shows the parcels again, whose total stays the valuation.
    enterCode(e, host, 1);
    EXPECT_EQ(host.parcelCalls, 4);
    EXPECT_EQ(e.PDetValFis, C("123456.78"));

    // A code without parcels does not take their total.
    addOpera(tdb.db(), { 8 });
    enterCode(e, host, 8);
    EXPECT_EQ(host.parcelCalls, 4);
    EXPECT_EQ(e.PDetValFis, Currency());
    EXPECT_EQ(e.PDetBImp, Currency());
    EXPECT_TRUE(host.status.isEmpty());
    // Back to the real-estate code: the total comes again without asking, with the parcels the
    // entry holds to store with its line.
    host.parcelsTotal = C("5");
    enterCode(e, host, 1);
    // parcelCalls stays at 4: the held parcels give the total, so the 5 set on the host is never
    // read.
    EXPECT_EQ(host.parcelCalls, 4);
    EXPECT_EQ(e.PDetValFis, C("123456.78"));
    EXPECT_TRUE(e.taken.held);
    EXPECT_EQ(e.taken.total(), C("123456.78"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

// Parcels of 1000 and 250.5, total 1250.5, are stored and recorded for code 93. The question to
// share them with another real-estate code comes only once a line of 93 standing on them is
// stored.
TEST(CodeGate, ParcelsAStoredLineStandsOnAreTakenOnlyWhenTheClerkSaysSo)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    for (qint16 code : { 93, 2, 12 }) {
        Opera o { code };
        o.inmue = 1;
        addOpera(tdb.db(), o);
    }
    addOpera(tdb.db(), { 8 });
    const operations::DeedKey deed = opened(D(2017, 3, 1)).deed;
    for (const char *amount : { "1000", "250.5" }) {
        qint16 set = 0, line = 0;
        PGRABADATOSPADRON_MOD::ParcelLine l;
        l.PPadImporte = C(amount);
        ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
            return PGRABADATOSPADRON_MOD::storeOn(dbase, deed, set, l, line);
        }).ok());
    }
    // The record ties the parcels to code 93 with their total of 1250.5.
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PGRABAINMUE_MOD::recordOn(dbase, deed, 93, C("1250.5"), error);
    }).ok());
    Host host;
    host.parcelsTotal = C("1250.5");

    // Recorded for code 93, but no line of 93 stored: the parcels panel, as for the first line.
    OperationEntry first = opened(D(2017, 3, 1));
    enterCode(first, host, 2);
    EXPECT_EQ(host.parcelCalls, 1);
    EXPECT_TRUE(msgs.texts().isEmpty());

    PGRABADETALLE_MOD::Line stored;
    stored.deed = deed;
    stored.OperaNro = 93;
    stored.PDetValFis = C("1250.5");
    stored.PDetPartidas = 1;
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(stored));
    // The question names the code the parcels belong to, their total and the caption of the field
    // they would fill.
    const QString question = code_gate::sharedParcelsQuestion(93, C("1250.5"), "Valuación Fiscal");

    // No: the valuation is typed, and passing back through the code keeps it without asking.
    host = Host();
    OperationEntry e = opened(D(2017, 3, 1));
    msgs.answer(messages::Answer::No);
    enterCode(e, host, 2);
    EXPECT_EQ(msgs.texts(), QStringList { question });
    EXPECT_EQ(e.PDetValFis, Currency());
    EXPECT_FALSE(e.layout.isLocked(ctl::edtQVVPdetvalfis));
    e.PDetValFis = C("300");
    stamp_tax::valuationExit(e);
    enterCode(e, host, 2);
    // Still only the question from the first pass.
    EXPECT_EQ(msgs.texts().size(), 1);
    EXPECT_EQ(e.PDetValFis, C("300"));
    EXPECT_TRUE(host.status.isEmpty());

    // Another code asks again; Yes lists the parcels, to be seen and corrected, and takes the
    // total that comes back; passing back through the code lists them again without asking.
    msgs.answer(messages::Answer::Yes);
    host.parcelsTotal = C("1250.5");
    enterCode(e, host, 12);
    EXPECT_EQ(msgs.texts(), (QStringList { question, question }));
    EXPECT_EQ(host.parcelCalls, 1);
    EXPECT_EQ(e.PDetValFis, C("1250.5"));
    // Code 12's base is half the valuation: 1250.5 gives 625.25. The status shows the total in a
    // padded column.
    EXPECT_EQ(e.PDetBImp, C("625.25"));
    EXPECT_TRUE(e.layout.isLocked(ctl::edtQVVPdetvalfis));
    EXPECT_EQ(host.status, QStringLiteral("BI:   1250.50"));
    // With Yes already given, passing back lists the parcels again (parcelCalls 2) and takes the
    // new 1300 without a further question.
    host.parcelsTotal = C("1300");
    enterCode(e, host, 12);
    EXPECT_EQ(msgs.texts().size(), 2);
    EXPECT_EQ(host.parcelCalls, 2);
    EXPECT_EQ(e.PDetValFis, C("1300"));

    // A code without parcels forgets them; back to a real-estate code, the question again.
    enterCode(e, host, 8);
    EXPECT_EQ(e.PDetValFis, Currency());
    msgs.answer(messages::Answer::No);
    enterCode(e, host, 12);
    // The No leaves the valuation empty and open for typing, without calling the panel.
    EXPECT_EQ(msgs.texts().size(), 3);
    EXPECT_EQ(e.PDetValFis, Currency());
    EXPECT_FALSE(e.layout.isLocked(ctl::edtQVVPdetvalfis));
    EXPECT_EQ(host.parcelCalls, 2);
}

// Only subject 2 shows the exemption frame and unlocks the percentage. Exemption kind 1 leads
// through the resolution number and year, while kind 2 goes straight to the percentage and clears
// both resolution fields.
TEST(CodeGate, SubjectAndExemptionKindLists)
{
    OperationEntry e = entry(1);
    e.PDetSujeto = 2;
    code_gate::subjectClick(e);
    EXPECT_TRUE(e.layout.isVisible(ctl::Cuadro1));
    EXPECT_FALSE(e.layout.isLocked(ctl::edtQVVPdetporexe));
    e.PDetSujeto = 1;
    code_gate::subjectClick(e);
    EXPECT_FALSE(e.layout.isVisible(ctl::Cuadro1));
    EXPECT_TRUE(e.layout.isLocked(ctl::edtQVVPdetporexe));

    e.PDetTipExe = 1;
    EXPECT_EQ(code_gate::exemptionKindClick(e).focus, ctl::edtQVVPdetresnro);
    e.PDetResNro = 12;
    e.PDetResAno = 2016;
    EXPECT_EQ(code_gate::resolutionYearExit(e).focus, ctl::edtQVVPdetporexe);
    e.PDetTipExe = 2;
    EXPECT_EQ(code_gate::exemptionKindClick(e).focus, ctl::edtQVVPdetporexe);
    EXPECT_EQ(e.PDetResNro, 0);
    EXPECT_EQ(e.PDetResAno, 0);
}

// Provincial instruments get a deadline 21 days after the instrument (02/01 gives 23/01), so a
// deed on 24/01 is one day late with state 3. An instrument after the deed sets state 1 and one
// after today sets state 2, but code 88 is not held to today.
TEST(InstrumentDeadline, TheExitChecksTheDateAgainstTheDeedTodayAndTheDeadline)
{
    TestDatabase tdb;
    // The day count is right-aligned in five characters, as the 31 days in the later refusal case
    // also show.
    const QString late1
        = QStringLiteral("Instrumento Vencido. Cant Días:     1. Debe concurrir a la QTR!");
    const struct
    {
        const char *name;
        qint16 code;
        const char *provincial;
        Date instrument, deed, today;
        QStringList messages;
        int state;
        Date deadline;
    } cases[] = {
        { "on the deadline", 1, "S", D(2017, 1, 2), D(2017, 1, 23), D(2017, 6, 1), {}, 0,
            D(2017, 1, 23) },
        { "one day late", 1, "S", D(2017, 1, 2), D(2017, 1, 24), D(2017, 6, 1), { late1 }, 3,
            D(2017, 1, 23) },
        { "not provincial", 1, "N", D(2017, 1, 2), D(2017, 1, 24), D(2017, 6, 1), {}, 0,
            D(2017, 3, 6) },
        { "after the deed", 1, "S", D(2017, 1, 10), D(2017, 1, 9), D(2017, 6, 1),
            { "Debe ingresar Fecha menor a Fecha de Operación!" }, 1, D(2017, 1, 31) },
        { "after today", 1, "S", D(2017, 1, 10), D(2017, 1, 20), D(2017, 1, 9),
            { "La fecha del Inst. no puede ser mayor al día de la fecha!" }, 2, D(2017, 1, 31) },
        { "after today, code 88", 88, "S", D(2017, 1, 10), D(2017, 1, 20), D(2017, 1, 9), {}, 0,
            D(2017, 1, 31) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages msgs;
        OperationEntry e = opened(c.deed, c.today);
        e.OperaNro = c.code;
        e.PDetProvin = QString::fromLatin1(c.provincial);
        operation_save::provincialExit(e);
        // The date reaches the exit as typed text in dd/MM/yyyy form.
        operation_save::instrumentDateLeft(e, c.instrument.toQDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(msgs.texts(), c.messages);
        EXPECT_EQ(e.errorState, c.state);
        EXPECT_EQ(e.PDetFecVen, c.deadline);
    }
}

// Leaving the date before provincial is answered asks for it and sets no deadline. Any answer
// other than S or N is refused and cleared, and 31/02/2017 is refused as an invalid date.
TEST(InstrumentDeadline, ProvincialMustBeAnsweredFirstAndATextThatIsNoDateIsRefused)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    OperationEntry e = opened(D(2017, 1, 24));
    operation_save::instrumentDateLeft(e, QStringLiteral("02/01/2017"));
    EXPECT_EQ(msgs.texts(), QStringList { operation_save::AskProvincial });
    EXPECT_TRUE(e.PDetFecVen.isEmpty());

    msgs.clear();
    e.PDetProvin = QStringLiteral("X");
    operation_save::provincialExit(e);
    EXPECT_EQ(msgs.texts(), QStringList { operation_save::TypeSOrN });
    EXPECT_TRUE(e.PDetProvin.isEmpty());
    EXPECT_EQ(e.provincialChecked, 0);

    msgs.clear();
    e.PDetProvin = QStringLiteral("S");
    operation_save::provincialExit(e);
    const auto out = operation_save::instrumentDateLeft(e, QStringLiteral("31/02/2017"));
    ASSERT_EQ(msgs.shown().size(), 1);
    EXPECT_EQ(msgs.shown()[0].text, QStringLiteral("Fecha inválida"));
    // The message goes out under the panel's title, not only its text.
    EXPECT_EQ(msgs.shown()[0].title, QStringLiteral("NuevaOpera"));
    EXPECT_EQ(out.focus, ctl::edtQVVPdetfecinst);
}

namespace {

// A code-1 line on a deed of 23/01/2017 with a provincial instrument of 02/01/2017.
OperationEntry readyLine(Host &host, const char *valuation = "500")
{
    // Runs the field exits in panel order: code, provincial, instrument date, then the valuation,
    // whose exit computes the tax.
    OperationEntry e = opened(D(2017, 1, 23));
    enterCode(e, host, 1);
    operation_save::provincialExit(e);
    operation_save::instrumentDateLeft(e, QStringLiteral("02/01/2017"));
    e.PDetSujeto = 1;
    e.PDetValFis = C(valuation);
    stamp_tax::valuationExit(e);
    return e;
}

QString confirmation(db::Database &db)
{
    db::TableCursor c(db, "PERPADRON", "IPERPADRON", true);
    EXPECT_TRUE(c.open());
    return c.eof() ? QStringLiteral("<none>") : c.text("PPadConfir");
}

// Set 1 for deed AG01, 2017, 55, protocol A, which confirmation() later reads.
void addParcelSet(db::Database &db)
{
    db::TableCursor c(db, "PERPADRON", "IPERPADRON");
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(record_access::insertRow(c, [](db::TableCursor &r) {
        return r.setValue("PPadNro", Variant::integer(1))
            && operations::DeedKey { QStringLiteral("AG01"), 2017, 0, 55, QStringLiteral("A"), 1 }
                   .assignTo(r);
    }).ok());
}

// A real-estate code-1 line whose parcels total 500.00, on a deed with its parcel set.
OperationEntry realEstateLine(db::Database &db, Host &host, const char *rate2017)
{
    // The given 2017 rate with parcels on; the host returns 500, so the valuation is 500 and the
    // base 450.
    Opera o { 1 };
    o.alic2017 = rate2017;
    o.inmue = 1;
    addOpera(db, o);
    addParcelSet(db);
    host.parcelsTotal = C("500");
    return readyLine(host);
}

} // namespace

// At 0.02 the tax is 9. A declined perceive question stores nothing and keeps the entry open; once
// accepted, the line is stored with the rate shown as 2 and the set confirmed with S.
TEST(OperationSave, ALineWithTaxIsStoredOnceThePerceiveQuestionIsAccepted)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Host host;
    OperationEntry e = realEstateLine(tdb.db(), host, "0.02");
    ASSERT_EQ(e.PDetImpSel, C("9")); // 450 at 2 %

    host.accept = false;
    EXPECT_FALSE(operation_save::save(e, host).close);
    EXPECT_EQ(msgs.texts(), QStringList { operation_save::NotStoredAfterQuestion });
    EXPECT_EQ(storedLines(tdb.db()), 0);

    host.accept = true;
    msgs.clear();
    EXPECT_TRUE(operation_save::save(e, host).close);
    // Each save asked once, so the declined and the accepted attempt count 2.
    EXPECT_EQ(host.questions, 2);
    EXPECT_EQ(host.asked, C("9"));
    EXPECT_TRUE(msgs.texts().isEmpty());
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].code, 1);
    EXPECT_EQ(lines[0].description, QStringLiteral("OPERACION 1"));
    EXPECT_EQ(lines[0].percibe, QStringLiteral("S"));
    EXPECT_EQ(lines[0].calculation, QStringLiteral(" "));
    EXPECT_EQ(lines[0].rate, C("2"));
    EXPECT_EQ(lines[0].base, C("450"));
    EXPECT_EQ(lines[0].stamped, C("9"));
    // 02/01/2017 plus the 21 days for provincial instruments.
    EXPECT_EQ(lines[0].deadline, D(2017, 1, 23));
    EXPECT_EQ(confirmation(tdb.db()), QStringLiteral("S"));
}

TEST(OperationSave, ALineWithoutTaxIsStoredAsNotPerceivedWithoutAQuestion)
{
    // A rate of 0 gives no tax: the line is stored as not perceived without a question, and the
    // set's confirmation is left empty.
    TestDatabase tdb;
    ScriptedMessages msgs;
    Host host;
    OperationEntry e = realEstateLine(tdb.db(), host, "0");
    EXPECT_TRUE(operation_save::save(e, host).close);
    EXPECT_EQ(host.questions, 0);
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].percibe, QStringLiteral("N"));
    EXPECT_EQ(confirmation(tdb.db()), QString());
}

TEST(OperationSave, ALineIsRefusedByTheStateOfTheValuesOnThePanelAtSaveTime)
{
    // Each case changes a ready line the way the clerk could just before saving. save checks
    // everything again and either refuses with the field's message followed by No Graba!, or
    // stores exactly one line.
    TestDatabase tdb;
    addOpera(tdb.db(), { 1 });
    addOpera(tdb.db(), { 55 });
    const QString late
        = QStringLiteral("Instrumento Vencido. Cant Días:    31. Debe concurrir a la QTR!");
    const struct
    {
        const char *name;
        std::function<void(OperationEntry &, Host &)> change;
        QStringList messages;
    } cases[] = {
        { "no instrument date", [](OperationEntry &e, Host &) { e.PDetFecInst = EmptyDate; },
            { "Ingrese Fecha de Instrumento!", "No Graba!" } },
        { "refused code",
            [](OperationEntry &e, Host &h) {
                // The error state is cleared so that only save's own check of code 55 can refuse
                // it.
                enterCode(e, h, 55);
                e.errorState = 0;
            },
            { "No existe Código de Operación", "No Graba!" } },
        { "code changed without leaving its field",
            [](OperationEntry &e, Host &) { e.OperaNro = 2; },
            { "No existe Código de Operación", "No Graba!" } },
        { "Provincial changed to N after the date was left: no longer late",
            [](OperationEntry &e, Host &) {
                // With S, an instrument of 22/12/2016 would be past the deadline for the
                // 23/01/2017 deed; provincial is read again at save time, so N lets it pass.
                operation_save::instrumentDateLeft(e, QStringLiteral("22/12/2016"));
                e.PDetProvin = QStringLiteral("N");
            },
            {} },
        { "Provincial changed to S after the date was left: late",
            [](OperationEntry &e, Host &) {
                e.PDetProvin = QStringLiteral("N");
                // 02/12/2016 plus 21 days is 23/12/2016, 31 days before the deed: the count in the
                // message.
                operation_save::instrumentDateLeft(e, QStringLiteral("02/12/2016"));
                e.PDetProvin = QStringLiteral("S");
            },
            { late, "No Graba!" } },
        { "instrument after the deed",
            [](OperationEntry &e, Host &) { e.PDetFecInst = D(2017, 1, 24); },
            { "Debe ingresar Fecha menor a Fecha de Operación!", "No Graba!" } },
        { "exemption above 100", [](OperationEntry &e, Host &) { e.PDetPorExe = C("100.5"); },
            { stamp_tax::ExemptionTooHigh, "No Graba!" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages msgs;
        Host host;
        OperationEntry e = readyLine(host);
        ASSERT_TRUE(msgs.texts().isEmpty());
        c.change(e, host);
        msgs.clear();
        const int before = storedLines(tdb.db());
        const auto out = operation_save::save(e, host);
        EXPECT_EQ(msgs.texts(), c.messages);
        EXPECT_EQ(out.close, c.messages.isEmpty());
        EXPECT_EQ(storedLines(tdb.db()) - before, c.messages.isEmpty() ? 1 : 0);
    }
}

// An untyped 9999 is refused with three messages, for description, calculation text and base,
// before No Graba!. Once they are typed, the line stores what was typed, with type 1.
TEST(OperationSave, TypedOperationChecksItsTextsAndStoresWhatWasTyped)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    Host host;
    OperationEntry e = opened(D(2017, 1, 23));
    enterCode(e, host, 9999);
    operation_save::provincialExit(e);
    operation_save::instrumentDateLeft(e, QStringLiteral("02/01/2017"));
    msgs.clear();
    EXPECT_FALSE(operation_save::save(e, host).close);
    EXPECT_EQ(msgs.texts(),
        (QStringList { "Debe Ingresar Descripción de la Operación",
            "Debe Ingresar Base de Cálculo de la Operación",
            "Debe Ingresar Base de Calculo de la Operación", "No Graba!" }));
    EXPECT_EQ(storedLines(tdb.db()), 0);

    e.Operadescrip2 = QStringLiteral("CESION DE DERECHOS");
    e.OperaCalculo = QStringLiteral("SOBRE EL PRECIO");
    // 12345.67 at 2 % is 246.9134, kept to four places and stored as both calculated and stamped
    // tax.
    typeBaseAndRate(e, "12345.67", "2");
    msgs.clear();
    EXPECT_TRUE(operation_save::save(e, host).close);
    EXPECT_TRUE(msgs.texts().isEmpty());
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].code, 9999);
    EXPECT_EQ(lines[0].description, QStringLiteral("CESION DE DERECHOS"));
    EXPECT_EQ(lines[0].calculation, QStringLiteral("SOBRE EL PRECIO"));
    EXPECT_EQ(lines[0].rate, C("2"));
    EXPECT_EQ(lines[0].type, 1);
    EXPECT_EQ(lines[0].calculated, C("246.9134"));
    EXPECT_EQ(lines[0].stamped, C("246.9134"));
}

// save recomputes from the values on the panel: 1000 typed without its exit gives a base of 900
// and a tax of 18 at 2 %, and that is also the amount the question asks about.
TEST(OperationSave, TheStoredTaxMatchesTheStoredValues)
{
    TestDatabase tdb;
    ScriptedMessages msgs;
    addOpera(tdb.db(), { 1 });
    Host host;
    OperationEntry e = readyLine(host);
    // Changed without leaving the field (the calculator, then a click on save).
    e.PDetValFis = C("1000");
    EXPECT_TRUE(operation_save::save(e, host).close);
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].valuation, C("1000"));
    EXPECT_EQ(lines[0].base, C("900"));
    EXPECT_EQ(lines[0].stamped, C("18"));
    EXPECT_EQ(host.asked, C("18"));
}

TEST(OperationSave, AGrantorOperationKeepsItsCountOfGrantors)
{
    // The first line keeps the 3 grantors typed for code 20. The second has 3 typed for code 20
    // before switching to 23, and its line stores 0.
    TestDatabase tdb;
    ScriptedMessages msgs;
    Opera grantors { 20 };
    grantors.fijo2017 = "50";
    addOpera(tdb.db(), grantors);
    Opera fixed { 23 };
    fixed.fijo2017 = "80";
    addOpera(tdb.db(), fixed);
    Host host;
    const auto save = [&](int code, bool changeCode) {
        OperationEntry e = opened(D(2017, 1, 23));
        enterCode(e, host, 20);
        operation_save::provincialExit(e);
        operation_save::instrumentDateLeft(e, QStringLiteral("02/01/2017"));
        e.PDetSujeto = 1;
        e.Xotorga = 3;
        stamp_tax::grantorsExit(e);
        // The code changed afterwards: the count typed for the other code is not the line's.
        if (changeCode)
            enterCode(e, host, code);
        EXPECT_TRUE(operation_save::save(e, host).close);
    };
    save(20, false);
    save(23, true);
    db::TableCursor c(tdb.db(), "PERDETA", "IPERDETA", true);
    ASSERT_TRUE(c.open());
    QList<qint64> stored;
    // Rows in index order, read as code and count pairs.
    for (; !c.eof(); c.moveNext())
        stored << c.number("PDetOperaNro") << c.number("PDetOtorga");
    EXPECT_EQ(stored, (QList<qint64> { 20, 3, 23, 0 }));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST(OperationSave, ALineWithoutTheValueItsCodeTakesItsTaxFromIsRefusedNamingItsField)
{
    TestDatabase tdb;
    for (int code : { 3, 7, 8, 9, 17, 111 })
        addOpera(tdb.db(), { qint16(code) });
    Opera grantors { 20 };
    grantors.fijo2017 = "50";
    addOpera(tdb.db(), grantors);
    Opera quantity { 140 };
    quantity.fijo2015 = "150";
    addOpera(tdb.db(), quantity);
    addOpera(tdb.db(), { 23, 1, "0", "0", "80", "0", "0", "80", "0", "0", "80", "0", "0", "80" });
    addOpera(tdb.db(), { 30, 2 }); // "No Gravada" in the nomenclator
    using Step = std::function<void(OperationEntry &)>;
    const Step nothing = [](OperationEntry &) {};
    // Types a valuation and runs its exit, as leaving the field would.
    const auto valuation = [](const char *v) {
        return [v](OperationEntry &e) {
            e.PDetValFis = C(v);
            stamp_tax::valuationExit(e);
        };
    };
    // Fills code 9999's typed texts and type, runs the type's handler, then sets base, rate and
    // fixed amount without any exit.
    const auto typed = [](int type, const char *base, const char *rate, const char *fixed) {
        return [=](OperationEntry &e) {
            e.Operadescrip2 = QStringLiteral("CESION");
            e.OperaCalculo = QStringLiteral("PRECIO");
            e.Operatipo2 = qint16(type);
            stamp_tax::calculationType9999(e);
            e.PDetBImp = C(base);
            e.Pdetalic2 = C(rate);
            e.Operaimpfijo2 = C(fixed);
        };
    };
    const struct
    {
        const char *name;
        int code;
        Date deed;
        Step values;
        const char *message; // nullptr: stored
        QString field;
    } cases[] = {
        { "valuation", 3, D(2017, 2, 1), nothing, "Ingrese la Valuación Fiscal",
            ctl::edtQVVPdetvalfis },
        { "valuation captioned as a base", 111, D(2017, 2, 1), nothing, "Ingrese la Base Imponible",
            ctl::edtQVVPdetvalfis },
        { "base", 8, D(2017, 2, 1), nothing, "Ingrese la Base Imponible", ctl::edtQVVPdetbimp },
        { "greater value", 17, D(2017, 2, 1), nothing, "Ingrese el Valor Mayor",
            ctl::edtQVVPdetbimp },
        { "years of code 9", 9, D(2017, 2, 1), valuation("50000"), "Ingrese la Cantidad de Años",
            ctl::edtQVVPdetcantano },
        { "quantity", 140, D(2015, 3, 2), nothing, "Ingrese la Cantidad", ctl::edtQVVPdetcantano },
        { "grantors", 20, D(2017, 2, 1), nothing, "Ingrese la Cantidad de Otorgantes",
            ctl::edtQVVXotorga },
        { "9999 Gravada without base", 9999, D(2017, 2, 1), typed(1, "0", "1", "0"),
            "Ingrese la Base Imponible", ctl::edtQVVPdetbimp },
        { "9999 Gravada without rate", 9999, D(2017, 2, 1), typed(1, "500", "0", "0"),
            "Ingrese la Alícuota", ctl::edtQVVPdetalic2 },
        // Stored: the tax is 0 for a stated reason, or the code takes no typed value.
        { "fully exempt", 3, D(2017, 2, 1),
            [](OperationEntry &e) {
                // Subject 2 with a 100 % exemption brings the tax to 0 for a stated reason, so
                // save stores the line.
                e.PDetSujeto = 2;
                code_gate::subjectClick(e);
                e.PDetPorExe = C("100");
                stamp_tax::exemptionExit(e);
            },
            nullptr, {} },
        { "9999 No Gravada", 9999, D(2017, 2, 1), typed(2, "0", "0", "0"), nullptr, {} },
        { "9999 Exenta", 9999, D(2017, 2, 1), typed(3, "0", "0", "0"), nullptr, {} },
        { "9999 with a fixed amount", 9999, D(2017, 2, 1), typed(1, "0", "0", "200"), nullptr, {} },
        { "a code without tax", 30, D(2017, 2, 1), nothing, nullptr, {} },
        { "a fixed amount", 23, D(2017, 2, 1), nothing, nullptr, {} },
        // Up to ten years, none included, are one block.
        { "code 7 without years", 7, D(2017, 2, 1), valuation("50000"), nullptr, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages msgs;
        Host host;
        // Deed, today and instrument share one date, so no date check can refuse the line.
        OperationEntry e = opened(c.deed, c.deed);
        enterCode(e, host, c.code);
        operation_save::provincialExit(e);
        operation_save::instrumentDateLeft(e, c.deed.toQDate().toString("dd/MM/yyyy"));
        c.values(e);
        msgs.clear();
        const int before = storedLines(tdb.db());
        const auto out = operation_save::save(e, host);
        // A refusal names the missing value, adds NotStored, puts the focus on that field, asks no
        // perceive question and stores nothing.
        if (c.message) {
            EXPECT_EQ(msgs.texts(),
                (QStringList { QString::fromUtf8(c.message), operation_save::NotStored }));
            EXPECT_FALSE(out.close);
            EXPECT_EQ(out.focus, c.field);
            EXPECT_EQ(host.questions, 0);
            EXPECT_EQ(storedLines(tdb.db()), before);
        } else {
            EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
            EXPECT_TRUE(out.close);
            EXPECT_EQ(storedLines(tdb.db()), before + 1);
        }
    }
}

TEST(CodeGate, ADeedOfTheFirstOfJanuary2015TakesThe2015Rules)
{
    // From 01/01/2015, code 140 shows the quantity field and its fixed amount is multiplied by
    // blocks; the day before, one fixed amount of 100 is the whole tax.
    TestDatabase tdb;
    ScriptedMessages msgs;
    Opera o { 140 };
    o.fijo = "100";
    o.fijo2015 = "150";
    o.fijo2016 = "200";
    addOpera(tdb.db(), o);
    const struct
    {
        Date deed;
        bool quantity;
        const char *calculated, *stamped;
    } cases[] = {
        { D(2014, 12, 31), false, "100", "100" },
        // The 2015 fixed amount, three of them for seven units in blocks of three.
        { D(2015, 1, 1), true, "150", "450" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deed.toIso().toStdString());
        Host host;
        OperationEntry e = opened(c.deed, c.deed);
        enterCode(e, host, 140);
        EXPECT_EQ(e.layout.isVisible(ctl::edtQVVPdetcantano), c.quantity);
        EXPECT_EQ(e.layout.isVisible(ctl::Tit_cantidad), c.quantity);
        if (c.quantity) {
            // 7 units in blocks of three are 3 blocks, and 3 × 150 = 450 stamped, while the
            // calculated tax stays one fixed amount.
            e.PDetCantAno = 7;
            stamp_tax::yearsExit(e);
        }
        EXPECT_EQ(e.PDetImpCalc, C(c.calculated));
        EXPECT_EQ(e.PDetImpSel, C(c.stamped));
        operation_save::provincialExit(e);
        operation_save::instrumentDateLeft(e, c.deed.toQDate().toString("dd/MM/yyyy"));
        ASSERT_TRUE(operation_save::save(e, host).close) << msgs.texts().join('|').toStdString();
        const auto lines = storedLinesOf(tdb.db());
        // Lines pile up across cases in the same database, so the count is the case's position
        // plus one.
        ASSERT_EQ(lines.size(), &c - cases + 1);
        EXPECT_EQ(lines.last().stamped, C(c.stamped));
    }
}

TEST(CodeGate, AValueTypedForAnEarlierCodeIsNotTheNextCodesValue)
{
    // Entering a code clears the earlier code's amounts and tax. Code 2 at 1000 gives 16 (800 at 2
    // %), and code 8's base of 2000 at 2 % gives 40 with no valuation stored.
    TestDatabase tdb;
    ScriptedMessages msgs;
    for (qint16 code : { 1, 2, 8 })
        addOpera(tdb.db(), { code }); // 2 % in 2017
    Host host;
    OperationEntry e = opened(D(2017, 2, 1), D(2017, 2, 1));
    enterCode(e, host, 1);
    e.PDetValFis = C("500");
    stamp_tax::valuationExit(e);
    ASSERT_EQ(e.PDetImpSel, C("9"));
    // Code 2: no tax until its own valuation is typed.
    enterCode(e, host, 2);
    EXPECT_EQ(e.PDetValFis, Currency());
    EXPECT_EQ(e.PDetBImp, Currency());
    EXPECT_EQ(e.PDetImpSel, Currency());
    e.PDetValFis = C("1000");
    stamp_tax::valuationExit(e);
    EXPECT_EQ(e.PDetImpSel, C("16"));
    // Code 8 takes a base and no valuation: the valuation typed for code 2 is not stored.
    enterCode(e, host, 8);
    EXPECT_EQ(e.PDetImpSel, Currency());
    e.PDetBImp = C("2000");
    stamp_tax::baseExit(e);
    operation_save::provincialExit(e);
    operation_save::instrumentDateLeft(e, QStringLiteral("01/02/2017"));
    EXPECT_TRUE(operation_save::save(e, host).close) << msgs.texts().join('|').toStdString();
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].code, 8);
    EXPECT_EQ(lines[0].valuation, Currency());
    EXPECT_EQ(lines[0].base, C("2000"));
    EXPECT_EQ(lines[0].stamped, C("40"));
}
