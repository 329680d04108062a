/*
 * Drives the operation entry, parcels, parcel-line, perceive, view and picker panels through their
 * Qt widgets the way a clerk would, against a fresh test database, and checks the messages, widget
 * states and stored rows. The helpers find the open panel by type and its controls by object name,
 * then type, move focus and click, processing events after each step so that the fields' exit
 * handlers run. A modal panel is scripted before the call that opens it: FrameFixture::whenOpen or
 * whileOpen takes the steps, and a button press or QVObjDsp then opens the panel and runs them.
 * The fixture's message sink collects the texts shown and hands out queued answers; shown() reads
 * it and clears it, so each check sees only new messages. Opera rows, parcels and detail lines are
 * seeded through the storage modules before any panel opens.
 */
#include "frame/panelgrid.h"
#include "operations/operation_controls.h"
#include "operations/parcel_line.h"
#include "operations/peliminalineainmue_mod.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "operations/wcargapadron.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobi2.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "operations/wvisualizaopera.h"
#include "operations_fixture.h"
#include "reference/wconsultanomenclador.h"
#include "runtime/settings/regional.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/menu_entries.h"
#include "support/sample_rows.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <vector>

using namespace operations_test;
namespace ctl = operations::ctl;

namespace {

// The deed every test works on. withEntry copies it and replaces only the year, and tests that
// need a second deed copy it and change PCabEsNro.
const operations::DeedKey Deed { QStringLiteral("AG01"), 2017, 0, 310, QStringLiteral("A"), 1 };

template <class T> T *panel()
{
    // Returns the instance of T that is open now, or nullptr once it has closed. Tests compare the
    // result with nullptr to tell whether Grabo or a cancel closed the panel.
    return Panel::openedInstance<T>();
}

template <class T, class W = QLineEdit> W *control(const QString &name)
{
    // The lookup runs against whichever T is open when it is called, so use it only while that
    // panel is open. W picks the widget class; it defaults to QLineEdit because most fields are
    // edits.
    return panel<T>()->template findChild<W *>(name);
}

// Types into a field as the user does and moves on to the next one; the field's exit runs once
// the focus has settled.
template <class T> void type(const QString &name, const QString &text, const QString &next)
{
    QLineEdit *e = control<T>(name);
    // Tab focus makes the field's entry handler run as it would for a keyboard user, before any
    // text arrives.
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Selecting everything first means the typed keys replace the old text. For example, retyping
    // "5000" after a refused "-5000" leaves exactly "5000".
    e->selectAll();
    QTest::keyClicks(e, text);
    // Moving the focus away fires the field's exit. processEvents then lets the validation, the
    // recalculation and any message or panel it opens finish before the caller checks anything.
    control<T, QWidget>(next)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Enters a list and leaves it for the next field.
template <class T> void pass(const QString &name, const QString &next)
{
    // The focus only enters and leaves the list, with no change of item, so its enter and exit
    // handlers run on the current item. Tests use this to accept Provincial at its default.
    control<T, QWidget>(name)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    control<T, QWidget>(next)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

template <class T> void press(const QString &button)
{
    // click() is synchronous. The processEvents afterwards flushes queued work such as a deferred
    // close, so panel<T>() reads nullptr right after a closing button.
    control<T, QPushButton>(button)->click();
    QApplication::processEvents();
}

void storeParcel(const operations::DeedKey &deed, const char *importe)
{
    // set and line start at zero and are passed by reference to storeOn, which receives them for
    // the new row.
    qint16 set = 0, line = 0;
    PGRABADATOSPADRON_MOD::ParcelLine l;
    l.PPadImporte = C(importe);
    l.PPadTInmue = QStringLiteral("U");
    // The ASSERT_TRUE returns only from this helper on failure. The calling test carries on, but
    // the failure is still recorded.
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PGRABADATOSPADRON_MOD::storeOn(dbase, deed, set, l, line);
    }).ok());
}

// The clerk enters a parcel line in the parcels panel through the line form opened by its button
// (Agregar, or Modificar on the current line): its base is the price (the largest value, the
// whole share).
void enterParcelLine(const char *price, const char *button = "qvBtn38")
{
    using Form = WCARGAPADRON;
    // The form's steps are registered first because the button pressed at the end opens
    // WCARGAPADRON modally. The steps fill the fields in tab order, type the undivided share as
    // 100 and save with qvBtn26.
    FrameFixture::whenOpen<Form>([price](Form &) {
        type<Form>("edtQVVPpadpadreg", "1", "edtQVVPpadpadpad");
        type<Form>("edtQVVPpadpadpad", "4455", "edtQVVPpadcert");
        type<Form>("edtQVVPpadcert", "778", "edtQVVPpadfecreg");
        type<Form>("edtQVVPpadfecreg", "02/02/2017", "edtQVVPpadpreccon");
        type<Form>("edtQVVPpadpreccon", price, "edtQVVPpadvalfis");
        type<Form>("edtQVVPpadvalfis", "0.01", "edtQVVPpadparteind");
        // After the share the focus goes back to the price field, so that the share's exit runs
        // before the save.
        type<Form>("edtQVVPpadparteind", "100", "edtQVVPpadpreccon");
        press<Form>("qvBtn26");
    });
    // The default button adds a new line. Passing "qvBtn39" instead edits the grid's current line
    // through the same form.
    press<WPARTIDAINMOBILIARIA>(QString::fromLatin1(button));
}

void addParcelLine(const char *price)
{
    // The shorthand for Agregar, used wherever the test does not care which button opens the form.
    enterParcelLine(price);
}

class OperationPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt delivers focus-in and focus-out events only to widgets in the active window. Every
        // helper relies on those events, so the main window is activated before each test.
        frame.main().activateWindow();
        QApplication::processEvents();
    }
    QStringList shown()
    {
        // Returns every text shown since the last clear and clears the sink. Two calls in a row
        // therefore never return the same message.
        QStringList t = frame.messages().texts();
        frame.messages().clear();
        return t;
    }
    // The clerk turns the code into the typed operation, is asked for its description and types
    // it.
    void typedOperation(const char *description)
    {
        using P = WNUEVAOPERA;
        // 9999 is the code for a typed operation. Leaving it must produce exactly one prompt,
        // asking for the description, before the description field is filled.
        type<P>(ctl::edtQVVOperanro, "9999", ctl::cmbQVVPdetprovin);
        EXPECT_EQ(shown(), QStringList { code_gate::TypeDescription });
        type<P>(ctl::edtQVVOperadescrip2, description, ctl::cmbQVVPdetprovin);
    }
    // Opens operation entry for the deed on the date and runs the steps inside it.
    void withEntry(Date deedDate, std::function<void()> steps)
    {
        // whileOpen schedules the steps for the entry panel that QVObjDsp opens below. The sink is
        // cleared first, so messages shown while the panel was opening are not counted by the
        // steps' shown() checks.
        FrameFixture::whileOpen<WNUEVAOPERA>([this, steps](WNUEVAOPERA &) {
            frame.messages().clear();
            steps();
        });
        // Only the year follows the date passed in; the agent, protocol, number and sequence stay
        // those of Deed.
        operations::DeedKey d = Deed;
        d.PCabEsAno = qint16(deedDate.year());
        QString agent = d.MaeAgente, protocol = d.PCabEsPro, inmue;
        Date date = deedDate;
        // QVObjDsp runs the panel modally and passes its arguments by reference. The checks that
        // follow confirm that the entry handed back the agent and date it was given. inmue goes in
        // empty.
        WNUEVAOPERA::QVObjDsp(
            agent, d.PCabEsAno, d.PCabEsBis, d.PCabEsNro, protocol, d.PCabEsSec, date, inmue);
        EXPECT_EQ(agent, Deed.MaeAgente);
        EXPECT_EQ(date, deedDate);
    }

    // A fresh database for each test, so the row counts and snapshots start from only what the
    // test itself seeds.
    TestDatabase tdb;
    FrameFixture frame;
    // Counts the recounts of declarations. Only the test that stores a parcel correction on a
    // standing line checks it, expecting exactly 1.
    DeclarationsLink declarations;
};

} // namespace

TEST_F(OperationPanelsTest, AValuedOperationIsWorkedOutAskedAboutAndStoredWithItsRate)
{
    // Code 1 is given a 2016 rate of "0.0100", which the read-only rate field shows as "1.000".
    // This code takes its tax from the valuation, so the valuation field is shown and the base
    // field is hidden.
    Opera o { 1 };
    o.alic2016 = "0.0100";
    addOpera(tdb.db(), o);
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        type<P>(ctl::edtQVVOperanro, "1", ctl::edtQVVOperacalculo);
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_TRUE(control<P>(ctl::edtQVVPdetvalfis)->isVisible());
        EXPECT_FALSE(control<P>(ctl::edtQVVPdetbimp)->isVisible());
        EXPECT_EQ(control<P>(ctl::edtQVVPdetalic)->text(), "1.000");
        EXPECT_TRUE(control<P>(ctl::edtQVVPdetalic)->isReadOnly());
        EXPECT_FALSE(control<P>(ctl::edtQVVPdetvalfis)->isReadOnly());
        pass<P>(ctl::cmbQVVPdetprovin, ctl::edtQVVPdetfecinst);
        type<P>(ctl::edtQVVPdetfecinst, "09/05/2016", ctl::edtQVVPdetvalfis);
        type<P>(ctl::edtQVVPdetvalfis, "500", ctl::cmbQVVPdetsujeto);
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "4.50");

        // Registered before Grabo, so the perceive question that Grabo opens is answered with its
        // own Grabo and the line is stored as perceived.
        FrameFixture::whenOpen<WPERCIBE>([](WPERCIBE &) { press<WPERCIBE>("Grabo"); });
        press<P>("Grabo");
        EXPECT_EQ(panel<P>(), nullptr);
    });
    ASSERT_EQ(storedLines(tdb.db()), 1);
    // Reads the stored PERDETA row back: perceived "S", rate 1, tax 4.5 and operation 1, matching
    // what the panel showed.
    db::TableCursor c(tdb.db(), "PERDETA", "IPERDETA", true);
    ASSERT_TRUE(c.open());
    EXPECT_EQ(c.text("PDetPercibe"), "S");
    EXPECT_EQ(c.currency("PDetAlic"), C("1"));
    EXPECT_EQ(c.currency("PDetImpSel"), C("4.5"));
    EXPECT_EQ(c.number("PDetOperaNro"), 1);
}

// Chooses a list item as the user does, and leaves the list for the next field.
template <class T> void choose(const QString &name, int index, const QString &next)
{
    // setCurrentIndex emits only currentIndexChanged. Qt emits activated only on user interaction,
    // so it is emitted here by hand to reach the panel's handler.
    auto *list = control<T, QComboBox>(name);
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    list->setCurrentIndex(index);
    emit list->activated(index);
    QApplication::processEvents();
    control<T, QWidget>(next)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The code, Provincial "S" and the instrument date, in tab order.
void codeAndInstrument(const char *code, const char *instrumentDate)
{
    using P = WNUEVAOPERA;
    // Each exit here can open panels or show messages, so callers check shown() afterwards. The
    // instrument date is left on the subject list.
    type<P>(ctl::edtQVVOperanro, code, ctl::edtQVVOperacalculo);
    pass<P>(ctl::cmbQVVPdetprovin, ctl::edtQVVPdetfecinst);
    type<P>(ctl::edtQVVPdetfecinst, instrumentDate, ctl::cmbQVVPdetsujeto);
}

// Answers "Sí" to the perceive question once it opens, noting the amount it showed.
void acceptQuestion(QString &asked)
{
    // Must be registered before the Grabo that opens the question. asked is captured by reference,
    // so the caller's string has to outlive the press.
    FrameFixture::whenOpen<WPERCIBE>([&asked](WPERCIBE &) {
        asked = control<WPERCIBE>("edtQVVPdetimpsel")->text();
        EXPECT_TRUE(control<WPERCIBE>("edtQVVPdetimpsel")->isVisible());
        press<WPERCIBE>("Grabo");
    });
}

TEST_F(OperationPanelsTest, ANumberFieldRefusesWhatItCannotTakeAndKeepsTheTextForCorrection)
{
    // Fixes the regional separators for the scope of the test, so the refusal texts and the "not a
    // number" case do not depend on the machine's locale.
    regional::ScopedSeparators point({ QLatin1Char('.'), QLatin1Char(',') });
    addOpera(tdb.db(), { 8 }); // 1.2 % from 2015
    QString asked;
    withEntry(D(2015, 5, 11), [&] {
        using P = WNUEVAOPERA;
        codeAndInstrument("8", "11/05/2015");
        EXPECT_TRUE(shown().isEmpty());
        QLineEdit *base = control<P>(ctl::edtQVVPdetbimp);
        const struct
        {
            const char *typed, *message;
        } refused[] = {
            { "12345678901", "Base Imponible: el valor no puede ser mayor que 99999999.99." },
            { "-5000", "Base Imponible: el valor no puede ser negativo." },
            { "150.000,50", "Base Imponible: \"150.000,50\" no es un número." },
        };
        // One case per refusal: over the field's maximum, negative, and not parseable with these
        // separators. Each case must leave the panel exactly as the previous one did.
        for (const auto &r : refused) {
            SCOPED_TRACE(r.typed);
            type<P>(ctl::edtQVVPdetbimp, r.typed, ctl::cmbQVVPdetsujeto);
            EXPECT_EQ(shown(), QStringList { QString::fromUtf8(r.message) });
            // Kept as typed, the focus back on it, nothing worked out from it.
            EXPECT_EQ(base->text(), QString::fromLatin1(r.typed));
            EXPECT_TRUE(base->hasFocus());
            // A refused text never reaches the entry, so the base stays at an empty Currency and
            // the tax shown stays at 0.00.
            EXPECT_EQ(panel<P>()->entry().PDetBImp, Currency());
            EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "0.00");
            // Grabar refuses while the text stands, without asking anything.
            press<P>("Grabo");
            EXPECT_EQ(shown(), QStringList { QString::fromUtf8(r.message) });
            ASSERT_NE(panel<P>(), nullptr);
            EXPECT_EQ(base->text(), QString::fromLatin1(r.typed));
        }
        // An accepted base recalculates at once: 5000 at 1.2 % is 60.00, the amount the question
        // later shows and the line stores.
        type<P>(ctl::edtQVVPdetbimp, "5000", ctl::cmbQVVPdetsujeto);
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "60.00");
        // The question shows the amount it asks about.
        acceptQuestion(asked);
        press<P>("Grabo");
        EXPECT_EQ(panel<P>(), nullptr);
    });
    EXPECT_EQ(asked, "60.00");
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].base, C("5000"));
    EXPECT_EQ(lines[0].stamped, C("60"));
}

TEST_F(OperationPanelsTest, AnInstrumentDateThatIsNoneIsRefusedAndGrabarWaitsForItsCorrection)
{
    addOpera(tdb.db(), { 8 }); // 1.2 % from 2015
    bool asked = false;
    // Registered before the entry opens, so it covers any Grabo in the test. asked stays false
    // while the date is refused, which proves the question never opened during the refusals.
    FrameFixture::whenOpen<WPERCIBE>([&asked](WPERCIBE &) {
        asked = true;
        press<WPERCIBE>("Grabo");
    });
    withEntry(D(2015, 5, 11), [&] {
        using P = WNUEVAOPERA;
        codeAndInstrument("8", "31/04/2015");
        QLineEdit *date = control<P>(ctl::edtQVVPdetfecinst);
        // The refusal is titled with the entry panel's name, so it comes from the panel's own date
        // check.
        EXPECT_EQ(frame.messages().shown().value(0).title, "NuevaOpera");
        EXPECT_EQ(shown(), QStringList { "Fecha inválida" });
        EXPECT_EQ(date->text(), "31/04/2015");
        EXPECT_TRUE(date->hasFocus());
        // Grabar and the refresh are told the same and do nothing.
        for (const char *button : { "Grabo", "Btn_refresh" }) {
            SCOPED_TRACE(button);
            press<P>(QString::fromLatin1(button));
            EXPECT_EQ(shown(), QStringList { "Fecha inválida" });
            ASSERT_NE(panel<P>(), nullptr);
            EXPECT_EQ(date->text(), "31/04/2015");
        }
        EXPECT_FALSE(asked);
        EXPECT_EQ(storedLines(tdb.db()), 0);
        // A real date clears the refusal. The base typed after it, 5000 at 1.2 %, stores 60.
        type<P>(ctl::edtQVVPdetfecinst, "30/04/2015", ctl::cmbQVVPdetsujeto);
        type<P>(ctl::edtQVVPdetbimp, "5000", ctl::cmbQVVPdetsujeto);
        EXPECT_TRUE(shown().isEmpty());
        press<P>("Grabo");
        EXPECT_EQ(panel<P>(), nullptr);
    });
    EXPECT_TRUE(asked);
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].stamped, C("60"));
}

TEST_F(OperationPanelsTest, TheQuestionShowsTheGrantorsTaxAfterTheInstrumentIsCorrected)
{
    // Code 20's row is given its remaining columns explicitly. The test checks that the 150.00
    // worked out for 3 grantors survives the correction of the instrument date.
    addOpera(tdb.db(), { 20, 1, "0", "0", "50", "0", "0", "50", "0", "0", "50", "0", "0", "50" });
    QString askedText;
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        codeAndInstrument("20", "09/05/2016");
        // Subject index 0 moves the focus to the grantors field, where 3 is typed before the date
        // is revisited.
        choose<P>(ctl::cmbQVVPdetsujeto, 0, ctl::edtQVVXotorga);
        type<P>(ctl::edtQVVXotorga, "3", ctl::edtQVVPdetfecinst);
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "150.00");
        // The date corrected; the focus lands on the subject, then Grabar.
        type<P>(ctl::edtQVVPdetfecinst, "06/05/2016", ctl::cmbQVVPdetsujeto);
        EXPECT_TRUE(shown().isEmpty());
        acceptQuestion(askedText);
        press<P>("Grabo");
        EXPECT_EQ(panel<P>(), nullptr);
    });
    EXPECT_EQ(askedText, "150.00");
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].stamped, C("150"));
}

TEST_F(OperationPanelsTest, AnyOrderOfTheFieldsShowsAsksAndStoresTheSameTax)
{
    Opera o { 1 };
    o.alic2016 = "0.01";
    o.min2016 = "10";
    addOpera(tdb.db(), o);
    using P = WNUEVAOPERA;
    // Each step is one field visited with its leaving move. The orders below replay them in
    // different sequences and must all end at the same figures.
    const auto code = [] { type<P>(ctl::edtQVVOperanro, "1", ctl::edtQVVOperacalculo); };
    const auto provincial = [] { pass<P>(ctl::cmbQVVPdetprovin, ctl::edtQVVPdetfecinst); };
    const auto instrument
        = [] { type<P>(ctl::edtQVVPdetfecinst, "09/05/2016", ctl::cmbQVVPdetsujeto); };
    const auto exempt = [] {
        choose<P>(ctl::cmbQVVPdetsujeto, 1, ctl::edtQVVPdetporexe);
        type<P>(ctl::edtQVVPdetporexe, "50", ctl::edtQVVPdetvalfis);
    };
    const auto value = [](const char *v) {
        return [v] { type<P>(ctl::edtQVVPdetvalfis, v, ctl::cmbQVVPdetsujeto); };
    };
    const struct
    {
        const char *name;
        std::vector<std::function<void()>> steps;
    } orders[] = {
        { "tab order", { code, provincial, instrument, exempt, value("500") } },
        { "values first, back through the code",
            { code, value("500"), exempt, provincial, instrument, code } },
        { "a valuation corrected",
            { code, value("999"), exempt, provincial, instrument, value("500"), code } },
    };
    for (const auto &order : orders) {
        SCOPED_TRACE(order.name);
        QString asked;
        // Every order opens a new entry on the same database, so stored lines accumulate. The
        // checks below read lines.last(), the line the current order stored.
        withEntry(D(2016, 5, 10), [&] {
            for (const auto &step : order.steps)
                step();
            EXPECT_TRUE(shown().isEmpty());
            EXPECT_EQ(control<P>(ctl::edtQVVPdetimpcalc)->text(), "5.00");
            EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "5.00");
            QLabel *caption = control<P, QLabel>(ctl::Tit_impcalculado);
            // The caption names the minimum, which shows that the stored amount of 5.00 was chosen
            // through the minimum path of the calculation.
            EXPECT_EQ(caption->text(), "Importe Mínimo");
            acceptQuestion(asked);
            press<P>("Grabo");
            EXPECT_EQ(panel<P>(), nullptr);
        });
        EXPECT_EQ(asked, "5.00");
        const auto lines = storedLinesOf(tdb.db());
        ASSERT_FALSE(lines.isEmpty());
        // Every order must store the same valuation, base, calculated and stamped amounts and
        // exemption, whatever the order of its steps.
        EXPECT_EQ(lines.last().valuation, C("500"));
        EXPECT_EQ(lines.last().base, C("450"));
        EXPECT_EQ(lines.last().calculated, C("5"));
        EXPECT_EQ(lines.last().stamped, C("5"));
        EXPECT_EQ(lines.last().exemption, C("50"));
    }
}

TEST_F(OperationPanelsTest, ARefusedOrUnknownCodeIsToldAndThePanelStays)
{
    // Code 55 has an opera row and 53 has none. Both are refused, with different texts, and both
    // leave errorState at UnknownCode.
    addOpera(tdb.db(), { 55 });
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        const struct
        {
            const char *code;
            const char *message;
        } cases[] = { { "55", "No existe Código de Operación" }, { "53", "No existe Código!" } };
        for (const auto &c : cases) {
            type<P>(ctl::edtQVVOperanro, c.code, ctl::edtQVVOperacalculo);
            EXPECT_EQ(shown(), QStringList { QString::fromUtf8(c.message) });
            ASSERT_NE(panel<P>(), nullptr);
            EXPECT_EQ(panel<P>()->entry().errorState, operations::UnknownCode);
        }
        // A cancelled perceive question or a refused code stores nothing.
        press<P>("Grabo");
        EXPECT_NE(panel<P>(), nullptr);
        press<P>("Btn_cancel");
    });
    EXPECT_EQ(storedLines(tdb.db()), 0);
}

TEST_F(OperationPanelsTest, ParcelsTakenByAnOperationBeingEnteredAreStoredOnlyWithItsLine)
{
    Opera o { 5 };
    o.inmue = 1;
    addOpera(tdb.db(), o);
    // Parcels of an older entry that no line stands on.
    storeParcel(Deed, "1000");
    storeParcel(Deed, "250.5");
    operations::DeedKey other = Deed;
    other.PCabEsNro = 311;
    storeParcel(other, "99");
    const QStringList before = deed_rows::snapshot(tdb.db());
    using P = WNUEVAOPERA;
    using Parcels = WPARTIDAINMOBILIARIA;

    // A line added in the parcels panel and Grabar, then the entry closed without saving: the
    // deed's parcels are as they were.
    withEntry(D(2017, 3, 1), [&] {
        // Code 5 has inmue set, so leaving its code opens the parcels panel. Adding 49.5 brings
        // the total to 1300.00, and qvBtn43 grabs the parcels back into the entry.
        FrameFixture::whenOpen<Parcels>([](Parcels &p) {
            EXPECT_EQ(p.Xson, 2);
            EXPECT_EQ(p.Xtotal, C("1250.5"));
            addParcelLine("49.5");
            EXPECT_EQ(control<Parcels>("edtQVVXtotal")->text(), "1300.00");
            press<Parcels>("qvBtn43");
        });
        type<P>(ctl::edtQVVOperanro, "5", ctl::edtQVVOperacalculo);
        ASSERT_NE(panel<P>(), nullptr);
        // The valuation is the parcels' total, 1300. Code 5 then takes a base of 520 from it and a
        // tax of 10.40, and the status bar shows the total.
        EXPECT_EQ(panel<P>()->entry().PDetValFis, C("1300"));
        EXPECT_EQ(panel<P>()->entry().PDetBImp, C("520")); // code 5's share
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "10.40");
        EXPECT_EQ(frame.main().statusText(3), "BI:   1300.00");
        // Going back through the code shows the parcels as the clerk left them.
        FrameFixture::whenOpen<Parcels>([](Parcels &p) {
            EXPECT_EQ(p.Xson, 3);
            EXPECT_EQ(p.Xtotal, C("1300"));
            press<Parcels>("qvBtn43");
        });
        type<P>(ctl::edtQVVOperanro, "5", ctl::edtQVVOperacalculo);
        // The parcels grabbed into an unsaved entry stay held in memory: the deed's rows match the
        // snapshot both before and after the cancel.
        EXPECT_EQ(deed_rows::snapshot(tdb.db()), before);
        press<P>("Btn_cancel");
    });
    EXPECT_EQ(deed_rows::snapshot(tdb.db()), before);

    // The same saved: the parcels go with the line, recorded for it, their total its valuation.
    withEntry(D(2017, 3, 1), [&] {
        FrameFixture::whenOpen<Parcels>([](Parcels &p) {
            EXPECT_EQ(p.Xson, 2);
            addParcelLine("49.5");
            press<Parcels>("qvBtn43");
        });
        // The same steps, but this time the entry is saved, so the held parcels are written
        // together with the line.
        codeAndInstrument("5", "01/03/2017");
        QString asked;
        acceptQuestion(asked);
        press<P>("Grabo");
        EXPECT_EQ(asked, "10.40");
        EXPECT_EQ(panel<P>(), nullptr);
    });
    deed_parcels::Stored stored;
    ASSERT_TRUE(deed_parcels::read(Deed, stored));
    ASSERT_EQ(stored.parcels.size(), 3);
    // The new parcel is the deed's third line. The set's total and the standing line's valuation
    // are both 1300, and the tax stored is 10.4.
    EXPECT_EQ(stored.parcels[2].PPadLin, 3);
    EXPECT_EQ(stored.setTotals, QList<Currency> { C("1300") });
    EXPECT_EQ(stored.PPadOperaNro, 5);
    ASSERT_EQ(stored.standing.size(), 1);
    EXPECT_EQ(stored.standing[0].PDetValFis, C("1300"));
    EXPECT_EQ(stored.standing[0].PDetImpSel, C("10.4"));
}

TEST_F(OperationPanelsTest, TheParcelsPanelStoresItsCorrectionsOnlyWhenGrabarIsPressed)
{
    storeParcel(Deed, "300");
    using Parcels = WPARTIDAINMOBILIARIA;
    // Lists every stored PERPADRON1 amount, so the checks can tell written rows apart from rows
    // that are only shown in the panel.
    const auto storedAmounts = [this] {
        QList<Currency> amounts;
        db::TableCursor c(tdb.db(), "PERPADRON1", "IPERPADRON11", true);
        EXPECT_TRUE(c.open());
        for (; !c.eof(); c.moveNext())
            amounts << c.currency("PPadImporte");
        return amounts;
    };

    // Nothing changed: the close box closes at once and hands back the total passed in.
    WPartidaParams a { Deed, QStringLiteral("COMPRAVENTA"), 5, C("1"), Currency() };
    // With nothing changed, closePanel closes without asking and QVObjDsp returns the PPadTotal it
    // was given, here 1.
    FrameFixture::whileOpen<Parcels>([&](Parcels &p) { p.closePanel(); });
    Parcels::QVObjDsp(a);
    EXPECT_EQ(a.PPadTotal, C("1"));
    EXPECT_TRUE(shown().isEmpty());

    // A line added, the stored one changed, then Esc and the close box: each asks; No keeps the
    // panel with its corrections, Yes drops them all.
    for (auto answer : { messages::Answer::No, messages::Answer::No, messages::Answer::Yes })
        frame.messages().answer(answer);
    FrameFixture::whileOpen<Parcels>([&](Parcels &p) {
        addParcelLine("50");
        // The first row is made current before qvBtn39 edits it, so the stored 300 is corrected to
        // 320, giving a total of 50 + 320 = 370.
        p.panelGrid()->grid()->setCurrentCell(0, 14);
        enterParcelLine("320", "qvBtn39");
        EXPECT_EQ(p.Xson, 2);
        EXPECT_EQ(p.Xtotal, C("370"));
        EXPECT_EQ(storedAmounts(), QList<Currency> { C("300") });
        QTest::keyClick(&p, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(shown(), QStringList { "Cancela esta Carga de Datos?" });
        ASSERT_NE(panel<Parcels>(), nullptr);
        // closePanel returns false while the answer is No, and the panel keeps its corrections, as
        // the unchanged total of 370 shows.
        EXPECT_FALSE(p.closePanel());
        EXPECT_EQ(shown(), QStringList { "Cancela esta Carga de Datos?" });
        ASSERT_NE(panel<Parcels>(), nullptr);
        EXPECT_EQ(p.Xtotal, C("370"));
        EXPECT_TRUE(p.closePanel());
        EXPECT_EQ(shown(), QStringList { "Cancela esta Carga de Datos?" });
    });
    // Reopened after the dropped corrections, the panel reports the stored total of 300 again and
    // the table still holds only 300.
    WPartidaParams b { Deed, QString(), 5, C("300"), Currency() };
    Parcels::QVObjDsp(b);
    EXPECT_EQ(b.PPadTotal, C("300"));
    EXPECT_EQ(storedAmounts(), QList<Currency> { C("300") });

    // No stored line stands on them: Grabar hands every correction back, the stored line
    // deleted and two added, to be stored with the line being entered; nothing is written.
    FrameFixture::whileOpen<Parcels>([&](Parcels &p) {
        addParcelLine("70");
        p.panelGrid()->grid()->setCurrentCell(0, 14);
        // qvBtn40 deletes the current line, the stored 300. With 70 and 80.25 added, the panel
        // lists two lines totalling 150.25.
        press<Parcels>("qvBtn40");
        addParcelLine("80.25");
        EXPECT_EQ(p.Xson, 2);
        press<Parcels>("qvBtn43");
        EXPECT_TRUE(shown().isEmpty());
    });
    WPartidaParams c { Deed, QString(), 5, Currency(), Currency() };
    Parcels::QVObjDsp(c);
    EXPECT_EQ(c.PPadTotal, C("150.25"));
    // Without a standing line the corrections are handed back in taken, marked held, for the entry
    // to store later; the table is not touched.
    ASSERT_TRUE(c.taken.held);
    ASSERT_EQ(c.taken.parcels.size(), 2);
    EXPECT_EQ(c.taken.parcels[1].values.PPadImporte, C("80.25"));
    EXPECT_EQ(storedAmounts(), QList<Currency> { C("300") });

    // A stored line stands on them: Grabar stores the corrections at once, with the line that
    // follows the new total once the clerk has seen how.
    Opera o { 5 };
    o.inmue = 1;
    addOpera(tdb.db(), o);
    // Records code 5 on the deed and stores a perceived detail line on its parcels, so that the
    // next Grabar in the panel writes at once.
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PGRABAINMUE_MOD::recordOn(dbase, Deed, 5, C("300"), error);
    }).ok());
    PGRABADETALLE_MOD::Line line;
    line.deed = Deed;
    line.OperaNro = 5;
    line.PDetValFis = C("300");
    line.PDetImpSel = C("2.4");
    line.PDetPercibe = QStringLiteral("S");
    line.PDetPartidas = 1;
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(line));
    // A Yes answers the question about the changed parcel total that Grabar asks once a line
    // follows the total.
    frame.messages().answer(messages::Answer::Yes);
    FrameFixture::whileOpen<Parcels>([&](Parcels &p) {
        addParcelLine("70");
        p.panelGrid()->grid()->setCurrentCell(0, 14);
        press<Parcels>("qvBtn40");
        addParcelLine("80.25");
        EXPECT_EQ(storedAmounts(), QList<Currency> { C("300") });
        press<Parcels>("qvBtn43");
        const QStringList asked = shown();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith("Cambia el Importe Total de las Partidas"))
            << asked[0].toStdString();
    });
    WPartidaParams d { Deed, QString(), 5, Currency(), Currency() };
    Parcels::QVObjDsp(d);
    EXPECT_EQ(d.PPadTotal, C("150.25"));
    EXPECT_FALSE(d.taken.held);
    // Now the rows are written: the set's total and the line's valuation both become 150.25, and
    // the declarations are recounted once.
    EXPECT_EQ(storedAmounts(), (QList<Currency> { C("70"), C("80.25") }));
    db::TableCursor sets(tdb.db(), "PERPADRON", "IPERPADRON", true);
    ASSERT_TRUE(sets.open());
    ASSERT_FALSE(sets.eof());
    EXPECT_EQ(sets.currency("PPadTotal"), C("150.25"));
    EXPECT_EQ(sets.number("PPadOperaNro"), 5);
    EXPECT_EQ(storedLinesOf(tdb.db()).value(0).valuation, C("150.25"));
    EXPECT_EQ(declarations.recounts, 1);
}

namespace {

// Parcels of the deed standing under a code-1 line of their total, stored perceived or not
// perceived with an amount paid that covers its tax (900 at 2 %: 18.00).
void lineOnParcels(db::Database &db, const char *total, bool perceived = false)
{
    // Seeds code 1 with inmue, one parcel of the given total, and a line of 18 standing on that
    // parcel. When not perceived, the line also records a settlement number, year and owed amount.
    Opera o { 1 };
    o.inmue = 1;
    addOpera(db, o);
    storeParcel(Deed, total);
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase, db::DbError *error) {
        return PGRABAINMUE_MOD::recordOn(dbase, Deed, 1, C(total), error);
    }).ok());
    PGRABADETALLE_MOD::Line line;
    line.deed = Deed;
    line.OperaNro = 1;
    line.PDetValFis = C(total);
    line.PDetImpSel = C("18");
    line.PDetPercibe = perceived ? QStringLiteral("S") : QStringLiteral("N");
    if (!perceived) {
        line.PDetNoPerc = 1;
        line.PDetLiqNro = 12;
        line.PDetLiqAno = 2017;
        line.PDetImpDeu = C("18");
    }
    line.PDetPartidas = 1;
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(line));
}

WPartidaParams parcelsOfTheDeed()
{
    // Parameters that reopen the parcels panel on Deed for code 1. Tests run it after a whileOpen
    // so the scripted steps act on this panel.
    WPartidaParams p;
    p.deed = Deed;
    p.OperaNro = 1;
    p.PCabFecha = D(2017, 3, 1);
    return p;
}

} // namespace

TEST_F(OperationPanelsTest, AFollowerWhoseAmountPaidNoLongerCoversItsTaxIsAskedAgain)
{
    lineOnParcels(tdb.db(), "1000");
    using Parcels = WPARTIDAINMOBILIARIA;
    // answerAgain builds the text the panel is expected to show for a follower of code 1 whose new
    // tax is 19.8 against the 18 recorded.
    const QString told = deed_parcels::answerAgain([] {
        deed_parcels::Follower f;
        f.before.code = 1;
        f.PDetImpSel = C("19.8");
        return f;
    }());
    const QStringList before = deed_rows::snapshot(tdb.db());
    FrameFixture::whileOpen<Parcels>([&](Parcels &) {
        // Adding 100 raises the total from 1000 to 1100, which raises the following line's tax
        // above the amount recorded as paid.
        addParcelLine("100");
        // The perceive question left without an answer: nothing stored, the panel stays.
        frame.messages().answer(messages::Answer::Yes);
        // Cancelling the perceive question leaves the follower without an answer. Grabar then
        // shows three messages, writes nothing and keeps the panel open.
        FrameFixture::whenOpen<WPERCIBE>([](WPERCIBE &) { press<WPERCIBE>("Btn_cancel"); });
        press<Parcels>("qvBtn43");
        QStringList asked = shown();
        ASSERT_EQ(asked.size(), 3);
        EXPECT_TRUE(asked[0].endsWith("\nLa Operación 1 pide responder de nuevo si se percibió "
                                      "el impuesto.\nGraba las Partidas y las Operaciones?"))
            << asked[0].toStdString();
        EXPECT_EQ(asked[1], told);
        EXPECT_EQ(asked[2], "No Graba");
        EXPECT_EQ(deed_rows::snapshot(tdb.db()), before);
        ASSERT_NE(panel<Parcels>(), nullptr);

        // Answered: the line is stored with the new tax and its new answer ("Sí" over the
        // stored "No" the question opens on).
        QString amount;
        frame.messages().answer(messages::Answer::Yes);
        FrameFixture::whenOpen<WPERCIBE>([&amount](WPERCIBE &) {
            amount = control<WPERCIBE>("edtQVVPdetimpsel")->text();
            // radQVVXpercibe0 is the "Sí" choice. Choosing it over the stored "No" clears the owed
            // amount and the settlement number when the line is stored.
            control<WPERCIBE, QRadioButton>("radQVVXpercibe0")->click();
            press<WPERCIBE>("Grabo");
        });
        press<Parcels>("qvBtn43");
        EXPECT_EQ(amount, "19.80");
        EXPECT_EQ(shown().size(), 2);
    });
    WPartidaParams p = parcelsOfTheDeed();
    Parcels::QVObjDsp(p);
    EXPECT_EQ(p.PPadTotal, C("1100"));
    deed_parcels::Stored stored;
    ASSERT_TRUE(deed_parcels::read(Deed, stored));
    ASSERT_EQ(stored.standing.size(), 1);
    EXPECT_EQ(stored.standing[0].PDetImpSel, C("19.8"));
    EXPECT_EQ(stored.standing[0].answer.PDetPercibe, "S");
    EXPECT_EQ(stored.standing[0].answer.PDetImpDeu, Currency());
    EXPECT_EQ(stored.standing[0].answer.PDetLiqNro, 0);
}

TEST_F(OperationPanelsTest, ParcelsCorrectedMeanwhileAreToldListedAgainAndTheNextGrabarStores)
{
    // The line is stored as perceived, so a total that changes asks only the Yes question, without
    // a new perceive question.
    lineOnParcels(tdb.db(), "1000", true);
    using Parcels = WPARTIDAINMOBILIARIA;
    FrameFixture::whileOpen<Parcels>([&](Parcels &) {
        addParcelLine("100");
        // Another station adds a parcel of 7.00, and its line follows.
        ASSERT_EQ(deed_parcels::store(addingParcel(Deed, "7", D(2017, 3, 1))),
            deed_parcels::StoreResult::Stored);
        frame.messages().answer(messages::Answer::Yes);
        press<Parcels>("qvBtn43");
        QStringList asked = shown();
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(
            asked[1], deed_parcels::ChangedMeanwhile + "\n" + WPARTIDAINMOBILIARIA::ShownAsStored);
        ASSERT_NE(panel<Parcels>(), nullptr);
        // The panel lists again what is stored, 1000 + 7 = 1007 in two lines, and drops its own
        // unsaved 100.
        EXPECT_EQ(panel<Parcels>()->Xson, 2);
        EXPECT_EQ(panel<Parcels>()->Xtotal, C("1007"));

        // Corrected again on what is stored, Grabar stores.
        addParcelLine("100");
        frame.messages().answer(messages::Answer::Yes);
        press<Parcels>("qvBtn43");
        asked = shown();
        ASSERT_EQ(asked.size(), 1);
        // A second addition of 100 on top of the stored rows goes through, and the question shows
        // the new valuation beside the old one.
        EXPECT_TRUE(asked[0].contains("Valuación Fiscal 1107.00 (era 1007.00)"))
            << asked[0].toStdString();
    });
    WPartidaParams p = parcelsOfTheDeed();
    Parcels::QVObjDsp(p);
    EXPECT_EQ(p.PPadTotal, C("1107"));
    deed_parcels::Stored stored;
    ASSERT_TRUE(deed_parcels::read(Deed, stored));
    EXPECT_EQ(stored.parcels.size(), 3);
    ASSERT_EQ(stored.standing.size(), 1);
    EXPECT_EQ(stored.standing[0].PDetValFis, C("1107"));
}

TEST_F(OperationPanelsTest, ThePanelsLineActionsAreOfferedOnlyWithALineAndListedOnce)
{
    using Parcels = WPARTIDAINMOBILIARIA;
    // Gives the enabled states of Modificar, Eliminar and the menu's Qv_delrec as "1" or "0"
    // separated by spaces, so one comparison checks all three.
    const auto offered = [](Parcels &) {
        const QVMenuBar::Item *entry = FrameMenuBar().itemById(QStringLiteral("Qv_delrec"));
        return QStringLiteral("%1 %2 %3")
            .arg(control<Parcels, QPushButton>("qvBtn39")->isEnabled())
            .arg(control<Parcels, QPushButton>("qvBtn40")->isEnabled())
            .arg(entry && entry->action && entry->action->isEnabled());
    };
    frame.messages().answer(messages::Answer::Yes);
    FrameFixture::whileOpen<Parcels>([&](Parcels &p) {
        EXPECT_EQ(actionsMenu().count("Eliminar Registro"), 1);
        EXPECT_FALSE(actionsMenu().contains("Eliminar"));
        EXPECT_EQ(offered(p), "0 0 0");
        // Asked for all the same: nothing runs.
        frame.main().runAction(QStringLiteral("Modificar"));
        frame.main().runAction(QStringLiteral("Qv_delrec"));
        EXPECT_EQ(Panel::openedInstance<WCARGAPADRON>(), nullptr);
        addParcelLine("70");
        EXPECT_EQ(offered(p), "1 1 1");
        // "Eliminar Registro" deletes the listed line, as Eliminar does.
        FrameMenuBar().itemById(QStringLiteral("Qv_delrec"))->action->trigger();
        QApplication::processEvents();
        EXPECT_EQ(p.Xson, 0);
        EXPECT_EQ(offered(p), "0 0 0");
        // qvBtn46 is the cancel that asks "Cancela esta Carga de Datos?", answered by the Yes
        // queued before the panel opened.
        press<Parcels>("qvBtn46");
    });
    WPartidaParams params = parcelsOfTheDeed();
    Parcels::QVObjDsp(params);
}

TEST_F(OperationPanelsTest, TheParcelLineFormToldsEveryMissingValueAndRecomputesAtSave)
{
    using Form = WCARGAPADRON;
    WCargaPadronParams p { Deed, 0, 0, QStringLiteral("INS"), Currency() };
    FrameFixture::whileOpen<Form>([&](Form &) {
        frame.messages().clear();
        // Saving the empty form lists every missing value in field order, ends with "No Graba",
        // and keeps the form open.
        press<Form>("qvBtn26");
        EXPECT_EQ(shown(),
            (QStringList { "Debe Ingresar Nro. de Reg.!", "Debe Ingresar Nro. de Padrón!",
                "Debe Ingresar Nro. de Certificado!", "Debe Ingresar Fecha de Certificado!",
                "Debe Ingresar Valuación Fiscal!", "Impuesto Calculado no debe ser cero!",
                "No tiene Parte Indivisa", "No Graba" }));
        ASSERT_NE(panel<Form>(), nullptr);

        type<Form>("edtQVVPpadpadreg", "2", "edtQVVPpadpadpad");
        type<Form>("edtQVVPpadpadpad", "4455", "edtQVVPpadcert");
        type<Form>("edtQVVPpadcert", "778", "edtQVVPpadfecreg");
        type<Form>("edtQVVPpadfecreg", "31/02/2017", "edtQVVPpadpreccon");
        EXPECT_EQ(shown(), QStringList { "Fecha inválida" });
        type<Form>("edtQVVPpadfecreg", "02/02/2017", "edtQVVPpadpreccon");
        type<Form>("edtQVVPpadvalfis", "1000", "edtQVVPpadparteind");
        // A valuation of 1000 gives a VIR of 3000.00. A share of 50 then gives half of it,
        // 1500.00, as the amount.
        EXPECT_EQ(control<Form>("edtQVVPpadvir")->text(), "3000.00");
        type<Form>("edtQVVPpadparteind", "50", "edtQVVPpadpreccon");
        EXPECT_EQ(control<Form>("edtQVVPpadimporte")->text(), "1500.00");
        // The kind changed after the valuation was left: the save works the values out again.
        auto *kind = control<Form, QComboBox>("cmbQVVPpadtinmue");
        kind->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The kind is changed after the valuation's exit has run. The save must work the values
        // out again, giving a VIR of 2000 and half of that, 1000.
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        control<Form, QWidget>("edtQVVPpadpreccon")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(shown().isEmpty());
        press<Form>("qvBtn26");
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(panel<Form>(), nullptr);
    });
    Form::QVObjDsp(p);
    // The line comes back to the parcels panel, which stores it with the others.
    ASSERT_TRUE(p.accepted);
    EXPECT_EQ(p.line.PPadTInmue, "U");
    EXPECT_EQ(p.line.PPadVIR, C("2000"));
    EXPECT_EQ(p.line.PPadImporte, C("1000"));
    // The form only returns the line through its parameters; it writes no PERPADRON1 row.
    EXPECT_EQ(samples::count(tdb.db(), "PERPADRON1"), 0);
}

TEST_F(OperationPanelsTest, ThePerceiveDialogChecksItsAmountsWhenAccepted)
{
    using Dialog = WPERCIBE;
    WPercibeParams p { 7, QStringLiteral("X"), 3, 11, 12, C("13"), C("100") };
    FrameFixture::whileOpen<Dialog>([&](Dialog &d) {
        // The settlement number field is hidden while the answer is "Sí". Choosing radQVVXpercibe1
        // shows it, and radQVVXrepu1 relabels its caption.
        EXPECT_FALSE(control<Dialog>("edtQVVPdetliqnro")->isVisible());
        control<Dialog, QRadioButton>("radQVVXpercibe1")->click();
        QApplication::processEvents();
        EXPECT_TRUE(control<Dialog>("edtQVVPdetliqnro")->isVisible());
        control<Dialog, QRadioButton>("radQVVXrepu1")->click();
        QApplication::processEvents();
        QLabel *numberLabel = control<Dialog, QLabel>("Tit2");
        EXPECT_EQ(numberLabel->text(), "Nro Plan Pago");
        type<Dialog>("edtQVVPdetliqnro", "45", "edtQVVPdetliqano");
        type<Dialog>("edtQVVPdetliqano", "2017", "edtQVVPdetliqnro");
        // Typed and not left: the accept checks the amount all the same.
        auto *amount = control<Dialog>("edtQVVPdetimpdeu");
        amount->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        amount->selectAll();
        // The amount is typed but never left, so only the check made on accepting can refuse the
        // 60 against the total of 100.
        QTest::keyClicks(amount, "60");
        frame.messages().clear();
        press<Dialog>("Grabo");
        EXPECT_EQ(shown(),
            QStringList { "Debe Ingresar un Importe mayor o igual al Total Calculado: 100.00" });
        ASSERT_NE(panel<Dialog>(), nullptr);
        // "Sí" forgets the reason and the amounts.
        control<Dialog, QRadioButton>("radQVVXpercibe0")->click();
        QApplication::processEvents();
        EXPECT_EQ(d.answer().Xrepu, 0);
        press<Dialog>("Grabo");
        EXPECT_TRUE(shown().isEmpty());
    });
    Dialog::QVObjDsp(p);
    EXPECT_EQ(p.Avisa, 1);
    EXPECT_EQ(p.Xpercibe, "S");
    EXPECT_EQ(p.Xrepu2, 0);
    EXPECT_EQ(p.PDetLiqNro, 0);
    EXPECT_EQ(p.PDetImpDeu, Currency());

    WPercibeParams q { 7, QStringLiteral("X"), 3, 11, 12, C("13"), C("100") };
    // A cancelled dialog returns Avisa 0 and leaves every input parameter as it was passed in.
    FrameFixture::whileOpen<Dialog>([&](Dialog &) { press<Dialog>("Btn_cancel"); });
    Dialog::QVObjDsp(q);
    EXPECT_EQ(q.Avisa, 0);
    EXPECT_EQ(q.Xpercibe, "X");
    EXPECT_EQ(q.Xrepu2, 3);
    EXPECT_EQ(q.PDetImpDeu, C("13"));
}

TEST_F(OperationPanelsTest, TheViewShowsATypedLineWithItsStoredRate)
{
    PGRABADETALLE_MOD::Line l;
    l.deed = Deed;
    l.OperaNro = 9999;
    l.OperaDescrip = QStringLiteral("cesion de boleto");
    l.OperaCalculo = QStringLiteral("precio convenido");
    l.PDetAlic = C("1.25");
    l.PDetBImp = C("1000");
    l.PDetImpSel = C("12.5");
    l.PDetProvin = QStringLiteral("S");
    l.PDetPercibe = QStringLiteral("S");
    qint32 number = 0;
    // Execute stores the typed line and returns its number, which the view is then asked to show.
    ASSERT_TRUE(PGRABADETALLE_MOD::Execute(l, &number));
    using View = WVISUALIZAOPERA;
    WVisualizaOperaParams p { Deed, number, D(2017, 3, 1) };
    FrameFixture::whileOpen<View>([&](View &) {
        // The view shows the texts in capitals. The rate has three decimals: "1.250", and 1000 at
        // 1.25 % is "12.50".
        EXPECT_EQ(control<View>(ctl::edtQVVOperadescrip)->text(), "CESION DE BOLETO");
        EXPECT_EQ(control<View>(ctl::edtQVVOperacalculo)->text(), "PRECIO CONVENIDO");
        EXPECT_EQ(control<View>(ctl::edtQVVPdetalic)->text(), "1.250");
        EXPECT_TRUE(control<View>(ctl::edtQVVPdetalic)->isVisible());
        EXPECT_TRUE(control<View>(ctl::edtQVVPdetbimp)->isVisible());
        EXPECT_EQ(control<View>(ctl::edtQVVPdetimpsel)->text(), "12.50");
        // Shown only: no rule of the view opens a stored value for typing.
        for (const QString &name : { ctl::edtQVVPdetvalfis, ctl::edtQVVPdetfecinst,
                 ctl::edtQVVPdetalic, ctl::edtQVVPdetimpcalc, ctl::edtQVVOperanro })
            EXPECT_TRUE(control<View>(name)->isReadOnly()) << name.toStdString();
        // The deed's parcels on request, none here.
        FrameFixture::whenOpen<WPARTIDAINMOBI2>([](WPARTIDAINMOBI2 &v) {
            EXPECT_EQ(v.Xson, 0);
            QTest::keyClick(panel<WPARTIDAINMOBI2>(), Qt::Key_Escape);
        });
        // qvBtn60 opens the deed's parcel listing, which the scripted Esc closes before the view
        // is cancelled.
        press<View>("qvBtn60");
        EXPECT_EQ(panel<WPARTIDAINMOBI2>(), nullptr);
        press<View>("Btn_cancel");
    });
    View::QVObjDsp(p);
    EXPECT_EQ(p.PDetNro, number);
}

TEST_F(OperationPanelsTest, TheViewLooksReadOnlyEverywhereAndShowsTheStoredGrantors)
{
    // Both codes need opera rows before their lines can be viewed. Each case stores a line with
    // its own number of grantors.
    for (qint16 code : { 20, 22 })
        addOpera(tdb.db(), { code });
    const struct
    {
        int code;
        qint16 grantors;
    } cases[] = { { 20, 3 }, { 22, 5 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        PGRABADETALLE_MOD::Line l;
        l.deed = Deed;
        l.OperaNro = qint16(c.code);
        l.PDetOtorga = c.grantors;
        l.PDetImpCalc = C("150");
        l.PDetImpSel = C("150");
        l.PDetProvin = QStringLiteral("S");
        l.PDetPercibe = QStringLiteral("S");
        qint32 number = 0;
        ASSERT_TRUE(PGRABADETALLE_MOD::Execute(l, &number));
        using View = WVISUALIZAOPERA;
        WVisualizaOperaParams p { Deed, number, D(2017, 3, 1) };
        FrameFixture::whileOpen<View>([&](View &v) {
            QApplication::processEvents();
            EXPECT_TRUE(control<View>(ctl::edtQVVXotorga)->isVisible());
            EXPECT_EQ(control<View>(ctl::edtQVVXotorga)->text(), QString::number(c.grantors));
            // Every field is shown only: it takes neither the focus nor a change, and looks so.
            for (QLineEdit *edit : v.findChildren<QLineEdit *>()) {
                const std::string name = edit->objectName().toStdString();
                EXPECT_TRUE(edit->isReadOnly()) << name;
                EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus) << name;
                EXPECT_EQ(
                    edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Window))
                    << name;
            }
            for (QComboBox *list : v.findChildren<QComboBox *>())
                EXPECT_EQ(list->focusPolicy(), Qt::NoFocus) << list->objectName().toStdString();
            // Because no field takes the focus, nothing has it, or a button does.
            QWidget *focused = QApplication::focusWidget();
            EXPECT_TRUE(focused == nullptr || qobject_cast<QPushButton *>(focused))
                << (focused ? focused->objectName().toStdString() : std::string());
            // Typing changes nothing shown.
            QTest::keyClicks(control<View>(ctl::edtQVVOperaimpfijo2), "99");
            EXPECT_EQ(control<View>(ctl::edtQVVOperaimpfijo2)->text(), "0.00");
            press<View>("Btn_cancel");
        });
        View::QVObjDsp(p);
    }
}

TEST_F(OperationPanelsTest, ThePickerFillsTheCodeWhichIsCheckedWhenLeft)
{
    addOpera(tdb.db(), { 12 });
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        FrameFixture::whenOpen<WCONSULTANOMENCLADOR>([](WCONSULTANOMENCLADOR &picker) {
            // Selecting the first row of the picker and pressing Btn_seleccionar returns code 12
            // into the code field.
            picker.panelGrid()->setCurrentRow(0);
            QApplication::processEvents();
            picker.findChild<QPushButton *>("Btn_seleccionar")->click();
        });
        press<P>("Btn_bactividad");
        EXPECT_EQ(control<P>(ctl::edtQVVOperanro)->text(), "12");
        // The picker only fills in the text: the description stays empty and the focus stays on
        // the code until its exit runs.
        EXPECT_EQ(panel<P>()->entry().OperaDescrip, QString());
        EXPECT_TRUE(control<P>(ctl::edtQVVOperanro)->hasFocus());
        control<P, QWidget>(ctl::edtQVVOperacalculo)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Leaving the code runs the check that loads the description, without showing any message.
        EXPECT_EQ(control<P>(ctl::edtQVVOperadescrip)->text(), "OPERACION 12");
        EXPECT_TRUE(shown().isEmpty());
        press<P>("Btn_cancel");
    });
}

TEST_F(OperationPanelsTest, A9999AfterAnotherCodeAsksForItsOwnBaseText)
{
    regional::ScopedSeparators point({ QLatin1Char('.'), QLatin1Char(',') });
    Opera contract { 8 };
    contract.calculo = "MONTO DEL CONTRATO";
    addOpera(tdb.db(), contract);
    QString asked;
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        QLineEdit *calculo = control<P>(ctl::edtQVVOperacalculo);
        codeAndInstrument("8", "09/05/2016");
        // Code 8 fills in its stored base-of-calculation text, and typedOperation must then clear
        // it along with the rest of code 8's texts.
        EXPECT_EQ(calculo->text(), "MONTO DEL CONTRATO");
        type<P>(ctl::edtQVVPdetbimp, "10000", ctl::cmbQVVPdetsujeto);
        EXPECT_TRUE(shown().isEmpty());
        // The code changed to a typed operation: nothing of code 8's texts stays.
        typedOperation("CESION DE DERECHOS");
        EXPECT_EQ(calculo->text(), "");
        choose<P>(ctl::cmbQVVOperatipo2, 0, ctl::edtQVVPdetbimp);
        type<P>(ctl::edtQVVPdetbimp, "5000", ctl::edtQVVOperaimpfijo2);
        // The fixed amount typed, 200, becomes the tax shown.
        type<P>(ctl::edtQVVOperaimpfijo2, "200", ctl::cmbQVVPdetsujeto);
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "200.00");
        press<P>("Grabo");
        // Saving without a base-of-calculation text refuses with both texts and "No Graba!", and
        // nothing is stored.
        EXPECT_EQ(shown(),
            (QStringList { "Debe Ingresar Base de Cálculo de la Operación",
                "Debe Ingresar Base de Calculo de la Operación", "No Graba!" }));
        ASSERT_NE(panel<P>(), nullptr);
        EXPECT_EQ(storedLines(tdb.db()), 0);

        type<P>(ctl::edtQVVOperacalculo, "PRECIO DE LA CESION", ctl::cmbQVVPdetsujeto);
        acceptQuestion(asked);
        press<P>("Grabo");
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(panel<P>(), nullptr);
    });
    EXPECT_EQ(asked, "200.00");
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].code, 9999);
    EXPECT_EQ(lines[0].description, "CESION DE DERECHOS");
    EXPECT_EQ(lines[0].calculation, "PRECIO DE LA CESION");
    EXPECT_EQ(lines[0].stamped, C("200"));
}

TEST_F(OperationPanelsTest, GrabarRefusesALineWithoutTheValueItsCodeTakesItsTaxFrom)
{
    regional::ScopedSeparators point({ QLatin1Char('.'), QLatin1Char(',') });
    addOpera(tdb.db(), { 8 }); // 1.5 % in 2016
    addOpera(tdb.db(), { 3 });
    QString asked;
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        // Code 8 with a base of 50000 at 1.5 % shows 750.00 before the code is changed.
        type<P>(ctl::edtQVVOperanro, "8", ctl::edtQVVOperacalculo);
        type<P>(ctl::edtQVVPdetbimp, "50000", ctl::cmbQVVPdetsujeto);
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "750.00");
        // Code 3 takes its tax from the valuation, which the base typed for code 8 is not.
        codeAndInstrument("3", "09/05/2016");
        EXPECT_TRUE(shown().isEmpty());
        // Code 3 takes nothing from the typed base, so the tax drops to 0.00.
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "0.00");
        // Refused before any question: nothing is asked, nothing stored.
        press<P>("Grabo");
        // The valuation check refuses the save before the perceive question, and puts the focus on
        // the valuation.
        EXPECT_EQ(shown(), (QStringList { "Ingrese la Valuación Fiscal", "No Graba!" }));
        ASSERT_NE(panel<P>(), nullptr);
        EXPECT_EQ(panel<WPERCIBE>(), nullptr);
        EXPECT_TRUE(control<P>(ctl::edtQVVPdetvalfis)->hasFocus());
        EXPECT_EQ(storedLines(tdb.db()), 0);

        type<P>(ctl::edtQVVPdetvalfis, "50000", ctl::cmbQVVPdetsujeto);
        acceptQuestion(asked);
        press<P>("Grabo");
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(panel<P>(), nullptr);
    });
    EXPECT_EQ(asked, "525.00"); // 70 % of the valuation at 1.5 %
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].code, 3);
    EXPECT_EQ(lines[0].valuation, C("50000"));
    EXPECT_EQ(lines[0].stamped, C("525"));
}

TEST_F(OperationPanelsTest, A9999LineShowsAndStoresNoExemption)
{
    regional::ScopedSeparators point({ QLatin1Char('.'), QLatin1Char(',') });
    Opera grantors { 20 };
    grantors.fijo2016 = "100";
    addOpera(tdb.db(), grantors);
    QString asked;
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        QLineEdit *exemption = control<P>(ctl::edtQVVPdetporexe);
        codeAndInstrument("20", "09/05/2016");
        // For code 20, choosing the buyer-exempt subject lets 75 be typed as the percentage.
        choose<P>(ctl::cmbQVVPdetsujeto, 1, ctl::edtQVVPdetporexe); // "Exento Comprador"
        type<P>(ctl::edtQVVPdetporexe, "75", ctl::edtQVVXotorga);
        EXPECT_EQ(exemption->text(), "75.00");

        typedOperation("CESION DE DERECHOS");
        // Switching to a typed operation resets the exemption to 0.00 and makes it read-only.
        EXPECT_EQ(exemption->text(), "0.00");
        type<P>(ctl::edtQVVOperacalculo, "PRECIO", ctl::cmbQVVPdetsujeto);
        choose<P>(ctl::cmbQVVPdetsujeto, 2, ctl::cmbQVVOperatipo2); // "Exento Vendedor"
        choose<P>(ctl::cmbQVVOperatipo2, 0, ctl::edtQVVPdetbimp); // "Gravada"
        type<P>(ctl::edtQVVPdetbimp, "298170.77", ctl::edtQVVPdetalic2);
        type<P>(ctl::edtQVVPdetalic2, "0.75", ctl::edtQVVOperaimpfijo2);
        EXPECT_TRUE(shown().isEmpty());
        // The subject stays; no percentage can be typed for a line it does not reduce.
        auto *subjects = control<P, QComboBox>(ctl::cmbQVVPdetsujeto);
        EXPECT_EQ(subjects->currentText(), "Exento Vendedor");
        EXPECT_EQ(exemption->text(), "0.00");
        EXPECT_TRUE(exemption->isReadOnly());
        // 298170.77 at 0.75 % is 2236.280775: the panel shows 2236.28 and the line stores
        // 2236.2808.
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "2236.28");
        acceptQuestion(asked);
        press<P>("Grabo");
        EXPECT_EQ(panel<P>(), nullptr);
    });
    EXPECT_EQ(asked, "2236.28");
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].code, 9999);
    // The subject chosen at index 2 is stored as 3, while the exemption is stored empty.
    EXPECT_EQ(lines[0].subject, 3);
    EXPECT_EQ(lines[0].exemption, Currency());
    EXPECT_EQ(lines[0].stamped, C("2236.2808"));
}

TEST_F(OperationPanelsTest, CancelarLeavesAParcelSetThatHadNoLinesWhenThePanelOpened)
{
    // The deed's set stays after its only line was deleted.
    qint16 set = 0, line = 0;
    PGRABADATOSPADRON_MOD::ParcelLine l;
    l.PPadImporte = C("400");
    l.PPadTInmue = QStringLiteral("U");
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PGRABADATOSPADRON_MOD::storeOn(dbase, Deed, set, l, line);
    }).ok());
    // Removing the deed's only line leaves its set standing, as the check that follows shows with
    // set number 1.
    ASSERT_TRUE(test_data::inTransaction([&](db::Database &dbase) {
        return PELIMINALINEAINMUE_MOD::removeOn(dbase, Deed, set, line);
    }).ok());
    // Lists the set numbers stored for Deed only, skipping the sets of any other deed.
    const auto sets = [this] {
        db::TableCursor c(tdb.db(), "PERPADRON", "IPERPADRON", true);
        EXPECT_TRUE(c.open());
        QList<qint64> numbers;
        for (; !c.eof(); c.moveNext())
            if (Deed.matches(c))
                numbers << c.number("PPadNro");
        return numbers;
    };
    ASSERT_EQ(sets(), (QList<qint64> { 1 }));

    using Parcels = WPARTIDAINMOBILIARIA;
    frame.messages().answer(messages::Answer::Yes);
    FrameFixture::whileOpen<Parcels>([&](Parcels &) {
        addParcelLine("70");
        EXPECT_EQ(panel<Parcels>()->Xson, 1);
        // Cancelling with Yes drops the added line of 70 but keeps set 1, even though it has no
        // lines.
        press<Parcels>("qvBtn46");
        EXPECT_EQ(shown(), QStringList { "Cancela esta Carga de Datos?" });
    });
    WPartidaParams p { Deed, QString(), 5, Currency(), Currency() };
    Parcels::QVObjDsp(p);
    EXPECT_EQ(sets(), (QList<qint64> { 1 }));
    db::TableCursor lines(tdb.db(), "PERPADRON1", "IPERPADRON11", true);
    ASSERT_TRUE(lines.open());
    EXPECT_TRUE(lines.eof());
}

namespace {

// What the clerk does with the mouse and the keyboard: a click on a field, keys typed where the
// focus is, Tab, Shift+Tab or Enter; each waits until the exits have run.
template <class T> void clickOn(const QString &name)
{
    // A mouse click moves the focus the way a clerk's click does, and processEvents runs the
    // previous field's exit.
    QTest::mouseClick(control<T, QWidget>(name), Qt::LeftButton);
    QApplication::processEvents();
}

void typeHere(const QString &text)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The text goes to whichever widget has the focus, and events are not processed, so no exit
    // runs until the focus moves.
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The key goes to the focused widget, and processEvents lets its move and the field's exit
    // complete.
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    QApplication::processEvents();
}

std::string focused()
{
    QWidget *w = QApplication::focusWidget();
    // Returns the focused widget's object name, or an empty string when nothing has the focus.
    return w ? w->objectName().toStdString() : std::string();
}

} // namespace

TEST_F(OperationPanelsTest, AClickOnAnotherFieldKeepsTheFocusWhereTheClerkPutIt)
{
    Opera o { 7 };
    o.alic2016 = "0.01";
    o.min2016 = "15";
    addOpera(tdb.db(), o);
    QString asked;
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        // The panel opens on the code.
        EXPECT_EQ(focused(), ctl::edtQVVOperanro.toStdString());
        typeHere("7");
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), ctl::cmbQVVPdetprovin.toStdString());
        // A click jumps from the Provincial list straight to the years field, and the focus must
        // go where the click put it.
        clickOn<P>(ctl::edtQVVPdetcantano);
        typeHere("25");
        clickOn<P>(ctl::edtQVVPdetvalfis);
        EXPECT_EQ(focused(), ctl::edtQVVPdetvalfis.toStdString());
        typeHere("80000");
        // Left by a click: the valuation's exit works the tax out and moves nothing.
        clickOn<P>(ctl::edtQVVPdetfecinst);
        EXPECT_EQ(focused(), ctl::edtQVVPdetfecinst.toStdString());
        typeHere("09/05/2016");
        key(Qt::Key_Tab);
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(control<P>(ctl::edtQVVPdetcantano)->text(), "25");
        // The 80000 valuation gives a base of 48000, and at 1 % that is 480.00, above the minimum
        // of 15.
        EXPECT_EQ(control<P>(ctl::edtQVVPdetimpsel)->text(), "480.00");
        acceptQuestion(asked);
        press<P>("Grabo");
        EXPECT_EQ(panel<P>(), nullptr);
    });
    EXPECT_EQ(asked, "480.00");
    const auto lines = storedLinesOf(tdb.db());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].years, 25);
    EXPECT_EQ(lines[0].valuation, C("80000"));
    EXPECT_EQ(lines[0].base, C("48000"));
    EXPECT_EQ(lines[0].stamped, C("480"));
    EXPECT_EQ(lines[0].deadline.isEmpty(), false);
}

TEST_F(OperationPanelsTest, TabEnterAndBacktabStillMoveOnAndARefusalTakesTheFocusBack)
{
    Opera o { 7 };
    o.alic2016 = "0.01";
    addOpera(tdb.db(), o);
    withEntry(D(2016, 5, 10), [&] {
        using P = WNUEVAOPERA;
        // The panel opens on the code.
        EXPECT_EQ(focused(), ctl::edtQVVOperanro.toStdString());
        typeHere("7");
        // Return leaves the code the way Tab does and lands on Provincial.
        key(Qt::Key_Return);
        EXPECT_EQ(focused(), ctl::cmbQVVPdetprovin.toStdString());
        // Each way the keyboard leaves the valuation goes on to the years.
        const struct
        {
            const char *name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } leaves[]
            = { { "Tab", Qt::Key_Tab, Qt::NoModifier }, { "Enter", Qt::Key_Return, Qt::NoModifier },
                  { "Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier } };
        // Each of Tab, Enter and Shift+Tab leaves the valuation and lands on the years field,
        // Shift+Tab included.
        for (const auto &l : leaves) {
            SCOPED_TRACE(l.name);
            clickOn<P>(ctl::edtQVVPdetvalfis);
            typeHere("1000");
            key(l.key, l.modifiers);
            EXPECT_EQ(focused(), ctl::edtQVVPdetcantano.toStdString());
        }
        EXPECT_TRUE(shown().isEmpty());

        // A value refused by the field's exit, left by a click: the focus goes back to it.
        choose<P>(ctl::cmbQVVPdetsujeto, 1, ctl::edtQVVPdetporexe);
        // An exemption of 150 is refused by the field's exit. The message is shown and the focus
        // returns to the field, not to the date that was clicked.
        clickOn<P>(ctl::edtQVVPdetporexe);
        typeHere("150");
        clickOn<P>(ctl::edtQVVPdetfecinst);
        EXPECT_EQ(shown(), QStringList { stamp_tax::ExemptionTooHigh });
        EXPECT_EQ(focused(), ctl::edtQVVPdetporexe.toStdString());
        // A value the field cannot take, left by a click: told, and the focus back on it.
        clickOn<P>(ctl::edtQVVPdetvalfis);
        // A negative valuation is refused by the field itself, with the same return of the focus.
        typeHere("-5");
        clickOn<P>(ctl::edtQVVPdetfecinst);
        EXPECT_EQ(shown(), QStringList { "Valuación Fiscal: el valor no puede ser negativo." });
        EXPECT_EQ(focused(), ctl::edtQVVPdetvalfis.toStdString());
        press<P>("Btn_cancel");
    });
    EXPECT_EQ(storedLines(tdb.db()), 0);
}

TEST_F(OperationPanelsTest, TheParcelsOpenedByACodeLeftByAClickGiveTheFocusBackToTheClickedField)
{
    Opera o { 5 };
    o.inmue = 1;
    addOpera(tdb.db(), o);
    storeParcel(Deed, "1000");
    withEntry(D(2017, 3, 1), [&] {
        using P = WNUEVAOPERA;
        using Parcels = WPARTIDAINMOBILIARIA;
        int listed = 0;
        // Each time the parcels panel opens, the handler counts it and presses Grabar, so listed
        // counts how many times the panel opened.
        const auto storeParcels = [&listed] {
            FrameFixture::whenOpen<Parcels>([&listed](Parcels &) {
                ++listed;
                press<Parcels>("qvBtn43");
            });
        };
        storeParcels();
        typeHere("5");
        key(Qt::Key_Tab);
        EXPECT_EQ(listed, 1);
        EXPECT_EQ(focused(), ctl::cmbQVVPdetprovin.toStdString());
        // Back through the code, left by a click: the parcels show again, then the clicked field
        // has the focus.
        storeParcels();
        // Clicking back into the code and then on the date leaves the code a second time and opens
        // the parcels again.
        clickOn<P>(ctl::edtQVVOperanro);
        clickOn<P>(ctl::edtQVVPdetfecinst);
        EXPECT_EQ(listed, 2);
        EXPECT_EQ(panel<P>()->entry().PDetValFis, C("1000"));
        // The valuation comes from the stored parcel, 1000, and after the parcels panel closes the
        // focus returns to the date that was clicked.
        EXPECT_EQ(focused(), ctl::edtQVVPdetfecinst.toStdString());
        press<P>("Btn_cancel");
    });
}
