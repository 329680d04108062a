/*
 * Tests the agent form WDATOS by opening it through its modal entry point QVObjDsp and acting on
 * it as a user would: typing, leaving fields, clicking buttons. The tests then check the messages,
 * the values the form holds, where the focus is, the layout and the MAESTRO rows stored. withForm
 * registers the steps with FrameFixture::whileOpen, so they run while QVObjDsp waits, and
 * afterwards checks that the call hands back the code and mode unchanged. A field's check runs
 * only when the focus leaves it, so type() always moves the focus on. shown() drains the fixture's
 * captured messages, so each step sees only its own.
 */
#include "agents/pcuit_mod.h"
#include "agents/wdatos.h"
#include "agents/wlocalidad.h"
#include "frame/panelgrid.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/modal.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"
#include "support/test_database.h"
#include "whole_cells.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace samples;

namespace {

// The form shows this hint each time the agent code field is left in new mode, so it comes first
// in every list of messages expected from that field.
const QString Hint = QStringLiteral(
    "Ingrese Nro Agente según figura en su último Acuse de Recibo de Declaración Jurada!");

// tdb is declared before frame, so the database is built before the frame fixture and outlives it
// when the fixture is torn down.
class AgentFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The main window is made active and its events flushed before any form opens, so the
        // focus moves in the tests happen inside an active window.
        frame.main().activateWindow();
        QApplication::processEvents();
        // Two localities share province 21: code 5 at postal code 3000 is found directly by the
        // postal code test, and code 7 at 2300 is the row that test picks in the locality picker.
        addLocality(tdb.db(), 5, "3000", "SANTA FE", 21);
        addLocality(tdb.db(), 7, "2300", "RAFAELA", 21);
    }

    // Null once the form has closed; tests compare against nullptr to prove that a close or a save
    // ended the modal wait.
    static WDATOS *form() { return Panel::openedInstance<WDATOS>(); }
    static QLineEdit *field(const char *name)
    {
        // Looked up by object name inside the open form; every caller runs while a WDATOS is open.
        return form()->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // Types into a field as the user does and leaves it for the next one; the field's check
    // runs once the focus has moved on.
    static void type(const char *name, const QString &text, const char *next = "edtQVVMaetel")
    {
        // selectAll before keyClicks makes the typed text replace what the field held; with empty
        // text nothing is typed and only the leave is exercised.
        QLineEdit *e = field(name);
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, text);
        // Moving the focus to the next field, edtQVVMaetel unless told otherwise, is what fires
        // the field's check; processEvents lets that check and any message it shows run before the
        // caller looks.
        field(next)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    QStringList shown()
    {
        // Texts are read and then cleared, so checks made one after another in a loop see only the
        // messages of their own step.
        QStringList t = frame.messages().texts();
        frame.messages().clear();
        return t;
    }

    // Opens the form and runs the steps inside its modal wait; a form left open is closed so
    // that no test hangs. A new agent is first given the code typed (a code the form refuses
    // keeps the focus).
    void withForm(const QString &code, qint16 mode, std::function<void()> steps,
        const QString &typedCode = QStringLiteral("S-1"))
    {
        // The callback runs once WDATOS opens, inside QVObjDsp's modal wait; steps, mode and
        // typedCode are captured by value.
        FrameFixture::whileOpen<WDATOS>([this, steps, mode, typedCode](WDATOS &) {
            // Leaving the first field, the agent code, shows its hint: done before the steps.
            if (mode == 1)
                QTest::keyClicks(field("edtQVVMaeagente"), typedCode);
            // Moving the focus to the name field fires the code field's leave check in new mode;
            // clearing the messages right after means the steps start with an empty log.
            field("edtQVVMaenombre")->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            frame.messages().clear();
            steps();
        });
        // QVObjDsp is given copies held in variables, and these are compared afterwards to check
        // that the call leaves both the code and the mode as they were given.
        QString c = code;
        qint16 m = mode;
        WDATOS::QVObjDsp(c, m);
        EXPECT_EQ(c, code);
        EXPECT_EQ(m, mode);
    }
    // Cancelling ends the modal wait, so after close() form() returns null.
    static void close() { form()->findChild<QPushButton *>("Btn_cancel")->click(); }

    TestDatabase tdb;
    FrameFixture frame;
};

} // namespace

TEST_F(AgentFormTest, AgentCodeShowsTheHintAndClearsACodeWithoutItsPrefix)
{
    // An empty code with mode 1 opens the form for a new agent; the default "S-1" is typed into
    // the code first.
    withForm(QString(), 1, [&] {
        struct Case
        {
            QString typed;
            QString kept;
            QStringList messages;
        };
        // Lower case is raised to capitals ("s-9" is kept as "S-9"); "SA123" and an empty code are
        // cleared and refused after the hint. Every leave shows the hint, valid or not.
        const QList<Case> cases = {
            { "S-123", "S-123", { Hint } },
            { "S6123", "S6123", { Hint } },
            { "s-9", "S-9", { Hint } },
            { "SA123", "", { Hint, "Nro Agente Erróneo!" } },
            { "", "", { Hint, "Nro Agente Erróneo!" } },
        };
        for (const Case &c : cases) {
            type("edtQVVMaeagente", c.typed);
            // The field and agent.MaeAgente must agree, so a refused code leaves no value behind
            // in either.
            EXPECT_EQ(field("edtQVVMaeagente")->text(), c.kept) << c.typed.toStdString();
            EXPECT_EQ(form()->values().agent.MaeAgente, c.kept);
            EXPECT_EQ(shown(), c.messages) << c.typed.toStdString();
        }
        close();
    });
    // By now QVObjDsp has returned, and no WDATOS may remain open.
    EXPECT_EQ(form(), nullptr);
}

// The refusal follows the hint at once, while the hint's box has just closed and no window is
// active yet: both boxes carry the program's icon, as the toolkit shows them.
TEST_F(AgentFormTest, TheHintAndTheRefusalOfACodeCarryTheProgramsIcon)
{
    // The graph path is saved and pointed at the build's graphics directory so the form loads
    // Varneo.ico; the old path is restored at the end of the test.
    const QString graphPath = qv_stdfu_mod::GraphPath();
    qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR));
    // The reference image at 16 pixels, compared with the icon of each box shown.
    const QImage program = QIcon(QStringLiteral(KOLVA_GRAPH_DIR "Varneo.ico")).pixmap(16).toImage();
    ASSERT_FALSE(program.isNull());
    QStringList shown; // each box's text, and whether its icon is another
    withForm(QString(), 1, [&] {
        // With the fixture's message log taken out, messages appear as real dialogs, and the
        // ScopedRunner below intercepts those dialogs.
        messages::install(nullptr);
        // Each modal dialog is recorded by its text, or by its window title when it is no
        // QMessageBox, with " [otro icono]" added when its icon differs from the program's;
        // answering Ok closes it.
        modal::ScopedRunner runner([&](QDialog &d) {
            const auto *box = qobject_cast<QMessageBox *>(&d);
            const bool ours = box && box->windowIcon().pixmap(16).toImage() == program;
            shown << (box ? box->text() : d.windowTitle()) + (ours ? "" : " [otro icono]");
            return int(QMessageBox::Ok);
        });
        type("edtQVVMaeagente", "SA123");
        // The fixture's log is put back before closing, so the cancel that follows is captured as
        // in the other tests.
        messages::install(&frame.messages());
        close();
    });
    // Exactly two boxes, both without the suffix, which means both carried the program's icon.
    EXPECT_EQ(shown, (QStringList { Hint, "Nro Agente Erróneo!" }))
        << shown.join('|').toStdString();
    qv_stdfu_mod::SetGraphPath(graphPath);
}

TEST_F(AgentFormTest, AWrongCuitShowsItsMessageAndIsClearedWhenLeft)
{
    // Each case is typed over the previous one; a valid CUIT is kept, and a refused one is
    // cleared, left at zero in the values, and shows exactly one message.
    withForm(QString(), 1, [&] {
        // A new agent has no CUIT yet: nothing shows.
        EXPECT_EQ(field("edtQVVMaecuit")->text(), "");
        EXPECT_EQ(field("edtQVVMaetcuit")->text(), "");
        struct Case
        {
            const char *field;
            QString typed;
            QString message; // empty: valid, kept
        };
        // Both dashed and undashed forms are accepted as input. "1999999999" (ten digits) and "-5"
        // fail the digit count, and the others fail their check digit or the CUIT test, each with
        // its PCUIT_MOD message.
        const QList<Case> cases = {
            { "edtQVVMaecuit", "20-11111111-2", QString() },
            { "edtQVVMaecuit", "20111111113", PCUIT_MOD::CheckDigitMessage },
            { "edtQVVMaecuit", "20-11111118-5", PCUIT_MOD::WrongCuitMessage },
            { "edtQVVMaecuit", "1999999999", PCUIT_MOD::CountMessage },
            { "edtQVVMaecuit", "-5", PCUIT_MOD::CountMessage },
            { "edtQVVMaetcuit", "23-11111112-0", PCUIT_MOD::CheckDigitMessage },
            { "edtQVVMaetcuit", "27-11111115-1", PCUIT_MOD::WrongCuitMessage },
            { "edtQVVMaetcuit", "23-11111112-1", QString() },
        };
        for (const Case &c : cases) {
            type(c.field, c.typed);
            const auto a = form()->values().agent;
            // The value checked is MaeCuit for edtQVVMaecuit and MaeTCuit for the titular's field.
            const Currency cuit
                = QLatin1String(c.field) == "edtQVVMaecuit" ? a.MaeCuit : a.MaeTCuit;
            if (c.message.isEmpty()) {
                // A kept CUIT must be above the zero Currency(); a refused one must equal it.
                EXPECT_GT(cuit, Currency()) << c.typed.toStdString();
                EXPECT_EQ(shown(), QStringList()) << c.typed.toStdString();
            } else {
                EXPECT_EQ(cuit, Currency()) << c.typed.toStdString();
                EXPECT_EQ(shown(), QStringList { c.message }) << c.typed.toStdString();
                // Cleared: no CUIT, shown empty.
                EXPECT_EQ(field(c.field)->text(), "") << c.typed.toStdString();
            }
        }
        // The valid one is shown with its dashes.
        EXPECT_EQ(field("edtQVVMaetcuit")->text(), "23-11111112-1");
        // Cancelling leaves the agent unsaved; nothing is checked in the database here.
        close();
    });
}

TEST_F(AgentFormTest, TitularOrAdscriptoSetsTheOtherNotarysSection)
{
    withForm(QString(), 1, [&] {
        // Typing "t" marks the agent as Titular, so the other notary's section becomes the
        // adscripto's. MaeTipo takes the other letter, "A", and edtQVVTitulo mirrors the title.
        type("edtQVVMaetit_ads", "t");
        EXPECT_EQ(field("edtQVVMaetit_ads")->text(), "T");
        EXPECT_EQ(form()->title(), "D a t o s   d e l   A d s c r i p t o");
        EXPECT_EQ(field("edtQVVTitulo")->text(), form()->title());
        EXPECT_EQ(form()->values().agent.MaeTipo, "A");
        // Each typed letter selects the field, so the next one replaces it.
        type("edtQVVMaetit_ads", "ta");
        EXPECT_EQ(field("edtQVVMaetit_ads")->text(), "A");
        EXPECT_EQ(form()->title(), "D a t o s   d e l   T i t u l a r");
        EXPECT_EQ(form()->values().agent.MaeTipo, "T");
        EXPECT_EQ(shown(), QStringList());
        // "X" is refused and cleared, while the title and MaeTipo keep what the last valid letter
        // set.
        type("edtQVVMaetit_ads", "X");
        EXPECT_EQ(shown(), QStringList { "Ingreso Erróneo!" });
        EXPECT_EQ(field("edtQVVMaetit_ads")->text(), "");
        EXPECT_EQ(form()->title(), "D a t o s   d e l   T i t u l a r");
        EXPECT_EQ(form()->values().agent.MaeTipo, "T");
        close();
    });
}

TEST_F(AgentFormTest, StreetYearsAndStartDateAreCheckedWhenLeft)
{
    withForm(QString(), 1, [&] {
        // An empty street is refused as soon as the field is left.
        type("edtQVVMaecalle", "");
        EXPECT_EQ(shown(), QStringList { "Ingrese Domicilio!" });
        type("edtQVVMaeescano", "2012");
        EXPECT_EQ(
            shown(), QStringList { "Ingrese Año Escritura A. Debe ser mayor o igual a 2013" });
        // A year below 2013 shows its message but is still kept in MaeEscAno; only the save
        // refuses it.
        EXPECT_EQ(form()->values().agent.MaeEscAno, 2012);
        type("edtQVVMaeescano", "2013");
        type("edtQVVMaeescbano", "1999");
        EXPECT_EQ(
            shown(), QStringList { "Ingrese Año Escritura B. Debe ser mayor o igual a 2013" });

        // A valid date is parsed into MaeFecIni and shown again in the dd/MM/yyyy form.
        type("edtQVVMaefecini", "15/03/2014");
        EXPECT_EQ(shown(), QStringList());
        EXPECT_EQ(form()->values().agent.MaeFecIni, *Date::fromYmd(2014, 3, 15));
        EXPECT_EQ(field("edtQVVMaefecini")->text(), "15/03/2014");

        // 31/02/2015 cannot be a date: one message titled "Datos" with no icon, the text is kept
        // for correction, MaeFecIni stays empty and the focus returns to the field.
        type("edtQVVMaefecini", "31/02/2015");
        ASSERT_EQ(frame.messages().shown().size(), 1);
        const messages::Message m = frame.messages().shown().first();
        EXPECT_EQ(m.text, "Fecha inválida");
        EXPECT_EQ(m.title, "Datos");
        EXPECT_EQ(m.icon, messages::Icon::None);
        frame.messages().clear();
        // processEvents lets the focus return to the date field before the focus is checked.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), field("edtQVVMaefecini"));
        EXPECT_EQ(field("edtQVVMaefecini")->text(), "31/02/2015");
        EXPECT_TRUE(form()->values().agent.MaeFecIni.isEmpty());
        close();
    });
}

TEST_F(AgentFormTest, PostalCodeFindsTheLocalityOrOpensThePicker)
{
    withForm(QString(), 1, [&] {
        // "3000" finds locality 5 at once: its code goes into the values, its name into the combo
        // and its province, 21, into edtQVVLocprov.
        type("edtQVVLocpos", "3000");
        auto v = form()->values();
        EXPECT_EQ(v.agent.LocCod, 5);
        EXPECT_EQ(v.LocProv, 21);
        EXPECT_EQ(form()->findChild<QComboBox *>("dynQVVLoccod")->currentText(), "SANTA FE");
        EXPECT_EQ(field("edtQVVLocprov")->text(), "21");

        // A postal code no locality has: the picker opens; its Seleccionar hands back a row.
        bool pickerOpened = false;
        // The handler runs when the picker opens during the leave of "9999". It selects the row
        // whose first column is 7 (the last such row if several match) and clicks Seleccionar.
        FrameFixture::whenOpen<WLOCALIDAD>([&](WLOCALIDAD &p) {
            pickerOpened = true;
            const int rows = p.panelGrid()->rowCount();
            for (int r = 0; r < rows; ++r)
                if (p.panelGrid()->value(r, 0).toInt64() == 7)
                    p.panelGrid()->setCurrentRow(r);
            p.findChild<QPushButton *>("Seleci")->click();
        });
        type("edtQVVLocpos", "9999");
        EXPECT_TRUE(pickerOpened);
        // The form disabled and enabled again around the picker is no leaving of a field, and
        // the focus goes back where the user was going.
        EXPECT_EQ(shown(), QStringList());
        EXPECT_EQ(QApplication::focusWidget(), field("edtQVVMaetel"));
        v = form()->values();
        EXPECT_EQ(v.agent.LocCod, 7);
        // LocPos is trimmed before comparing, because the stored postal code may carry padding.
        EXPECT_EQ(v.LocPos.trimmed(), "2300");
        EXPECT_EQ(form()->findChild<QComboBox *>("dynQVVLoccod")->currentText(), "RAFAELA");

        // An empty postal code opens nothing.
        type("edtQVVLocpos", "");
        // No picker remains open, and the locality chosen before stays in the values.
        EXPECT_EQ(Panel::openedInstance<WLOCALIDAD>(), nullptr);
        EXPECT_EQ(form()->values().agent.LocCod, 7);
        close();
    });
}

TEST_F(AgentFormTest, ALocalityOfThirtyWideCapitalsShowsWhole)
{
    // Localities of 30 W and 30 M, two of the widest capitals, at postal codes 4400 and 4200.
    addLocality(tdb.db(), 8, "4400", QString(30, QLatin1Char('W')), 1);
    addLocality(tdb.db(), 9, "4200", QString(30, QLatin1Char('M')), 18);
    withForm(QString(), 1, [&] {
        auto *list = form()->findChild<QComboBox *>("dynQVVLoccod");
        for (const auto &[postal, letter] :
            QList<QPair<QString, QChar>> { { "4400", u'W' }, { "4200", u'M' } }) {
            // Each postal code brings its locality into the combo, which is then checked with
            // expectShownWhole.
            type("edtQVVLocpos", postal);
            EXPECT_EQ(list->currentText(), QString(30, letter));
            expectShownWhole(*list);
        }
        // The list stays inside the form, left of the strip of buttons.
        const QRect shown(list->mapTo(form(), QPoint(0, 0)), list->size());
        EXPECT_TRUE(form()->rect().contains(shown));
        auto *strip = form()->findChild<QWidget *>("Rect1");
        EXPECT_LT(shown.right(), strip->geometry().left());
        close();
    });
}

TEST_F(AgentFormTest, NamesAndStreetOfTheWidestCapitalsShowWholeAndAreStored)
{
    // An adscripto whose names and street fill their fields with the widest capitals.
    PGRABAMAE_MOD::Agent stored = sampleAgent("S-77");
    // Names of 40 letters and a street of 30, stored as an adscripto with a valid titular CUIT so
    // that the later save passes.
    stored.MaeNombre = QString(40, QLatin1Char('W'));
    stored.MaeCalle = QString(30, QLatin1Char('W'));
    stored.MaeTit_ads = "A";
    stored.MaeTNom = QString(40, QLatin1Char('W'));
    stored.MaeTCuit = Currency::fromInt(23111111121LL);
    stored.MaeTAgente = "S-5";
    // Execute takes its mode as a variable, so Insert is copied into one first.
    int insert = PGRABAMAE_MOD::Insert;
    ASSERT_TRUE(PGRABAMAE_MOD::Execute(insert, stored));
    const std::pair<const char *, int> boxes[]
        = { { "edtQVVMaenombre", 40 }, { "edtQVVMaecalle", 30 }, { "edtQVVMaetnom", 40 } };
    withForm("S-77", 2, [&] {
        // As read, then as the clerk types over them; the last typed is stored.
        for (const auto &[name, letters] : boxes) {
            SCOPED_TRACE(name);
            EXPECT_EQ(field(name)->text(), QString(letters, QLatin1Char('W')));
            expectShownWhole(*field(name));
            // Ñ, W and M are typed in turn; the last, M, is what the save must store.
            for (QChar letter : { u'Ñ', u'W', u'M' }) {
                type(name, QString(letters, letter));
                expectShownWhole(*field(name));
            }
        }
        // The boxes of the first column stay in line; nothing overlaps and everything stays
        // inside the form, left of the strip of buttons.
        const int column = field("edtQVVMaecuit")->mapTo(form(), QPoint(0, 0)).x();
        for (const char *name : { "edtQVVMaecalle", "edtQVVMaetel", "edtQVVMaetnom" })
            EXPECT_EQ(field(name)->mapTo(form(), QPoint(0, 0)).x(), column) << name;
        QList<std::pair<QString, QRect>> placed;
        // Only visible widgets named with the form's prefixes are collected, with their rectangles
        // in form coordinates.
        for (QWidget *w : form()->findChildren<QWidget *>()) {
            const QString name = w->objectName();
            if (w->isVisible()
                && (name.startsWith("edtQVV") || name.startsWith("dynQVV") || name.startsWith("lbl")
                    || name.startsWith("qvBtn")))
                placed.append({ name, QRect(w->mapTo(form(), QPoint(0, 0)), w->size()) });
        }
        // The three boxes must be among the collected widgets, which shows they are visible.
        for (const auto &[name, letters] : boxes)
            EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [name](const auto &p) {
                return p.first == QLatin1String(name);
            })) << name;
        auto *strip = form()->findChild<QWidget *>("Rect1");
        // Each pair is compared once (j > i): no two collected widgets may overlap, and each must
        // lie inside the form and left of the strip.
        for (int i = 0; i < placed.size(); ++i) {
            const auto &[name, r] = placed[i];
            EXPECT_TRUE(form()->rect().contains(r)) << name.toStdString();
            EXPECT_LT(r.right(), strip->geometry().left()) << name.toStdString();
            for (int j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(r.intersects(placed[j].second))
                    << name.toStdString() << " " << placed[j].first.toStdString();
        }
        EXPECT_TRUE(form()->rect().contains(strip->geometry()));
        // Button geometry is in the strip's own coordinates, so it is compared with strip->rect().
        for (QPushButton *b : strip->findChildren<QPushButton *>())
            EXPECT_TRUE(strip->rect().contains(b->geometry())) << b->objectName().toStdString();
        // Saving in modify mode closes the form and reports "Grabado".
        form()->findChild<QPushButton *>("Grabo")->click();
    });
    EXPECT_EQ(frame.messages().texts(), QStringList { "Grabado" });
    PGRABAMAE_MOD::Agent read;
    read.MaeAgente = "S-77";
    int mode = PGRABAMAE_MOD::Read;
    // The agent is read back to check that the last letters typed are the ones stored.
    ASSERT_TRUE(PGRABAMAE_MOD::Execute(mode, read));
    EXPECT_EQ(read.MaeNombre, QString(40, QLatin1Char('M')));
    EXPECT_EQ(read.MaeCalle, QString(30, QLatin1Char('M')));
    EXPECT_EQ(read.MaeTNom, QString(40, QLatin1Char('M')));
}

TEST_F(AgentFormTest, SaveOfAnEmptyFormShowsEveryFailedTestAndKeepsTheFormOpen)
{
    // An empty typed code leaves the code field empty, so its refusal is shown and cleared before
    // the steps begin.
    withForm(
        QString(), 1,
        [&] {
            form()->findChild<QPushButton *>("Grabo")->click();
            const QStringList texts = shown();
            // The save runs all its tests and shows every failure, 17 messages, from the code
            // refusal first to year B last, and the form stays open.
            ASSERT_EQ(texts.size(), 17);
            EXPECT_EQ(texts.first(), "Nro Agente Erróneo!");
            EXPECT_EQ(texts.last(), "Ingrese Año Escritura B. Debe ser mayor o igual a 2013");
            EXPECT_NE(form(), nullptr);
            close();
        },
        QString());
    // No row reached MAESTRO.
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 0);
}

TEST_F(AgentFormTest, ARefusedCodeOrCuitIsClearedAndTheFocusStaysOnItHoweverItIsLeft)
{
    // A stored adscripto whose every field passes the save's tests.
    PGRABAMAE_MOD::Agent stored = sampleAgent("S-77");
    stored.MaeTit_ads = "A";
    stored.MaeTNom = "ROSA LUZ";
    stored.MaeTCuit = Currency::fromInt(23111111121LL);
    stored.MaeTAgente = "S-5";
    int insert = PGRABAMAE_MOD::Insert;
    ASSERT_TRUE(PGRABAMAE_MOD::Execute(insert, stored));
    // A snapshot of the stored rows, compared after each case to prove that nothing was saved over
    // S-77.
    const QStringList before = deed_rows::rowsOf(tdb.db(), "MAESTRO");

    enum class Leave { Tab, Click };
    struct Case
    {
        qint16 mode;
        const char *field;
        QString typed;
        QStringList said; // on leaving
        QString refusedOnSave;
    };
    const Case cases[] = {
        { 1, "edtQVVMaeagente", "SA123", { Hint, "Nro Agente Erróneo!" }, "Nro Agente Erróneo!" },
        { 2, "edtQVVMaecuit", "20111111113", { PCUIT_MOD::CheckDigitMessage }, "CUIT Incorrecto" },
        { 2, "edtQVVMaetcuit", "23-11111112-0", { PCUIT_MOD::CheckDigitMessage },
            "Ingrese CUIT del Titular" },
    };
    // Every refused field is left both by Tab and by a mouse click, giving six runs in all.
    for (const Case &c : cases) {
        for (Leave leave : { Leave::Tab, Leave::Click }) {
            SCOPED_TRACE(std::string(c.field) + (leave == Leave::Tab ? " Tab" : " click"));
            withForm(c.mode == 1 ? QString() : QStringLiteral("S-77"), c.mode, [&] {
                // The typing is done here by hand, not through type(), because the way the field
                // is left is what varies.
                QLineEdit *e = field(c.field);
                e->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                e->selectAll();
                QTest::keyClicks(e, c.typed);
                if (leave == Leave::Tab)
                    QTest::keyClick(e, Qt::Key_Tab);
                else
                    QTest::mouseClick(field("edtQVVMaetel"), Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_EQ(shown(), c.said);
                // A refused value is cleared and keeps the focus, however the field was left.
                EXPECT_EQ(QApplication::focusWidget(), e);
                EXPECT_EQ(e->text(), "");

                // Saving now stores nothing: the refused value is gone, the save says so.
                QTest::mouseClick(form()->findChild<QPushButton *>("Grabo"), Qt::LeftButton);
                QApplication::processEvents();
                const QStringList onSave = shown();
                // The save names the emptied field with its own message, for example "CUIT
                // Incorrecto" for the agent's CUIT, and shows no "Grabado".
                EXPECT_TRUE(onSave.contains(c.refusedOnSave)) << onSave.join(" | ").toStdString();
                EXPECT_FALSE(onSave.contains("Grabado"));
                EXPECT_NE(form(), nullptr);
                close();
            });
            EXPECT_EQ(deed_rows::rowsOf(tdb.db(), "MAESTRO"), before);
        }
    }
}

TEST_F(AgentFormTest, ModifyModeShowsTheAgentAndLocksItsCodeAndCounters)
{
    // A row written straight into MAESTRO with only some of its columns.
    insert(tdb.db(), "MAESTRO",
        { { "MaeAgente", "S-77" }, { "MaeNombre", "GOMEZ ANA" },
            { "MaeCuit", Currency::fromInt(20111111112LL) }, { "MaeTit_ads", "A" },
            { "LocCod", I(5) }, { "MaeEscAno", I(2014) }, { "MaeEscNro", L(12) },
            { "MAEESCBANO", I(2015) } });
    withForm("S-77", 2, [&] {
        EXPECT_EQ(field("edtQVVMaenombre")->text(), "GOMEZ ANA");
        EXPECT_EQ(field("edtQVVMaecuit")->text(), "20-11111111-2");
        EXPECT_EQ(field("edtQVVLocpos")->text().trimmed(), "3000");
        // A stored MaeTit_ads of "A" shows the titular's section, the reverse of the letter, as in
        // the titular or adscripto test.
        EXPECT_EQ(form()->title(), "D a t o s   d e l   T i t u l a r");
        // The code and the counters of the first deed and the forms are locked in modify mode; the
        // second deed and the name stay editable.
        for (const char *locked : { "edtQVVMaeagente", "edtQVVMaeescnro", "edtQVVMaeescano",
                 "edtQVVMaebolpago", "edtQVVMaeconsnro", "edtQVVMaeconsano" })
            EXPECT_TRUE(field(locked)->isReadOnly()) << locked;
        for (const char *open : { "edtQVVMaeescbnro", "edtQVVMaeescbano", "edtQVVMaenombre" })
            EXPECT_FALSE(field(open)->isReadOnly()) << open;
        // Typing into a locked field changes nothing.
        field("edtQVVMaeescnro")->setFocus();
        QApplication::processEvents();
        // Keys typed into a locked field leave the value read, "12".
        QTest::keyClicks(field("edtQVVMaeescnro"), "99");
        EXPECT_EQ(field("edtQVVMaeescnro")->text(), "12");
        close();
    });
}

TEST_F(AgentFormTest, LockedFieldsLookReadOnlyAndTheFocusPassesThemBy)
{
    insert(tdb.db(), "MAESTRO",
        { { "MaeAgente", "S-77" }, { "MaeNombre", "GOMEZ ANA" },
            { "MaeCuit", Currency::fromInt(20111111112LL) }, { "MaeTit_ads", "T" },
            { "LocCod", I(5) } });
    struct Case
    {
        const char *name;
        QString code;
        qint16 mode;
        QStringList locked;
    };
    // In modify mode six fields are locked; a new agent locks none, and its code "S-" is only
    // passed to QVObjDsp.
    const Case cases[] = {
        { "modify", "S-77", 2,
            { "edtQVVMaeagente", "edtQVVMaeescnro", "edtQVVMaeescano", "edtQVVMaebolpago",
                "edtQVVMaeconsnro", "edtQVVMaeconsano" } },
        { "new", "S-", 1, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        withForm(c.code, c.mode, [&] {
            for (QLineEdit *e : form()->findChildren<QLineEdit *>()) {
                // Hidden fields and widgets without the edtQVV prefix are skipped.
                if (!e->objectName().startsWith("edtQVV") || !e->isVisible())
                    continue;
                const std::string name = e->objectName().toStdString();
                const bool locked = c.locked.contains(e->objectName());
                // A field looks read-only when its Base colour equals the Window colour.
                const bool looksReadOnly
                    = e->palette().color(QPalette::Base) == e->palette().color(QPalette::Window);
                if (locked) {
                    EXPECT_TRUE(e->isReadOnly()) << name;
                    EXPECT_TRUE(looksReadOnly) << name;
                    EXPECT_EQ(e->focusPolicy(), Qt::NoFocus) << name;
                } else if (!e->isReadOnly()) {
                    EXPECT_FALSE(looksReadOnly) << name;
                    EXPECT_NE(e->focusPolicy(), Qt::NoFocus) << name;
                }
            }
            close();
        });
    }
}

TEST_F(AgentFormTest, InModifyModeTheLockedCodeTakesNoFocusAndGivesNoHint)
{
    insert(tdb.db(), "MAESTRO",
        { { "MaeAgente", "S-77" }, { "MaeNombre", "GOMEZ ANA" },
            { "MaeCuit", Currency::fromInt(20111111112LL) }, { "MaeTit_ads", "T" },
            { "LocCod", I(5) } });
    QString focusedAtStart;
    // withForm is not used here, because it moves the focus itself and clears the messages; this
    // test needs the focus the form starts with and every message shown.
    FrameFixture::whileOpen<WDATOS>([&](WDATOS &) {
        QApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        focusedAtStart = focus ? focus->objectName() : QStringLiteral("<ninguno>");
        QLineEdit *code = field("edtQVVMaeagente");
        EXPECT_FALSE(code->hasSelectedText());
        // Going back with Shift+Tab and clicking on the code: the focus never lands on it.
        QTest::keyClick(field("edtQVVMaenombre"), Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_FALSE(code->hasFocus());
        QTest::mouseClick(code, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(code->hasFocus());
        field("edtQVVMaenombre")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The code keeps "S-77" and is never selected, so the focus never entered it.
        EXPECT_EQ(code->text(), "S-77");
        EXPECT_FALSE(code->hasSelectedText());
        close();
    });
    QString c = QStringLiteral("S-77");
    qint16 m = 2;
    WDATOS::QVObjDsp(c, m);
    EXPECT_EQ(focusedAtStart, "edtQVVMaenombre");
    // No message at all was shown, so the hint never appeared.
    EXPECT_EQ(frame.messages().texts(), QStringList());
}
