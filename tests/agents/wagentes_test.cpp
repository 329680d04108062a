/*
 * Tests the WAGENTES agent list through its widgets. Tests seed the test database with agents and
 * related rows, open the list by name through QV_DISP_MOD, then press buttons, type into fields
 * and send keys as a user would. They check the grid, the collected messages and the MAESTRO
 * table. A form opened from the list (WDATOS to add or modify, WELIMINAAGENTE to delete) is
 * handled by a callback given to FrameFixture::whenOpen before the click that opens it, and the
 * tests expect the form's outcome as soon as that click returns. shown() both reads and clears the
 * messages, so each check sees only what appeared since the previous one.
 */
#include "agents/wagentes.h"
#include "agents/wdatos.h"
#include "agents/weliminaagente.h"
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/grid/datagrid.h"
#include "runtime/data/app_database.h"
#include "support/coloured_pictures.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"
#include "support/test_database.h"
#include "whole_cells.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <tuple>

using namespace samples;

namespace {

// Searches the whole widget tree under p for a child of type W with that object name. If none is
// found it records a non-fatal failure that names the widget and returns the null result.
template <class W> W *child(QWidget *p, const char *name)
{
    W *w = p->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Types into a field and moves on with Tab, as the user does; the field's check then runs.
void typeAndTab(QWidget *panel, const char *name, const QString &text)
{
    auto *e = child<QLineEdit>(panel, name);
    // Focus arrives with the tab reason and events run before typing, so the field receives its
    // focus entry as it would from the keyboard.
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Selecting all first makes the typed text replace what the field held, so a second call
    // overwrites an earlier entry instead of appending to it.
    e->selectAll();
    QTest::keyClicks(e, text);
    // The Tab triggers the field's check. Processing events afterwards lets the check and any
    // message it posts finish before the caller looks at the result.
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
}

// The agent's row of MAESTRO, or an empty map when there is none.
QMap<QString, Variant> agentRow(db::Database &d, const QString &code)
{
    // Looks the code up through the IMAESTRO index of MAESTRO. Only the eight listed fields are
    // copied, so callers can read no others.
    db::TableCursor c(d, "MAESTRO", "IMAESTRO", true);
    EXPECT_TRUE(c.open());
    QMap<QString, Variant> row;
    if (record_access::find(c, { Variant(code) }))
        for (const char *f : { "MaeNombre", "MaeCuit", "MaeTit_ads", "LocCod", "MaeEscAno",
                 "MAEESCBANO", "MaeDia", "MaeFecIni" })
            row.insert(QString::fromLatin1(f), c.value(QString::fromLatin1(f)));
    // When find fails the map stays empty, which the deletion tests use to show that a row is
    // gone.
    return row;
}

// Each test gets a fresh TestDatabase, a FrameFixture that provides the main window and the
// message collector, and a QObject used as the safety timer's context. Members are destroyed in
// reverse order, so context goes first and a timer that has not yet fired is dropped with it.
class AgentListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration runs before anything in the test opens a panel by name.
        registerAgentListPanels();
        frame.main().activateWindow();
        QApplication::processEvents();
        // Locality 5 with postal code 3000 is what the new-agent test types as "3000" and then
        // expects back as LocCod 5.
        addLocality(tdb.db(), 5, "3000", "SANTA FE", 21);
        // Whatever a failed test leaves open is closed, so that no test hangs.
        QTimer::singleShot(8000, &context, [] {
            // After eight seconds, any WELIMINAAGENTE or WDATOS still open is asked to exit and
            // then checked, so a test whose callback never closed its form does not hang in the
            // click that opened it.
            for (Panel *p : { static_cast<Panel *>(Panel::openedInstance<WELIMINAAGENTE>()),
                     static_cast<Panel *>(Panel::openedInstance<WDATOS>()) })
                if (p) {
                    p->requestExit();
                    p->checkExit();
                }
        });
    }
    void TearDown() override
    {
        // Resets the declarations hook to empty so that a hook capturing one test's locals is not
        // called by a later test. With the hook empty, Btn_trabajar reports "Opcion no
        // disponible".
        agents::setDeclarationsOpener({});
        // The list is closed only if it is still open.
        if (WAGENTES *l = list())
            l->closePanel();
    }

    // Null when no WAGENTES is open. Tests compare it with openList's pointer to show that a
    // second opening reuses the same panel.
    static WAGENTES *list() { return Panel::openedInstance<WAGENTES>(); }
    static WAGENTES *openList()
    {
        // list() is read back after processing events, so the result is null if opening failed.
        QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
        QApplication::processEvents();
        return list();
    }
    // Reads column c of every row as trimmed display text from the model, so values come back
    // formatted. For example, the CUIT 27111111115 reads as "27-11111111-5". This needs the list
    // to be open.
    static QStringList column(int c)
    {
        QStringList out;
        PanelGrid *g = list()->panelGrid();
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->grid()->model()->index(r, c).data().toString().trimmed();
        return out;
    }
    // Compares the trimmed column 0 value with code. Every matching row becomes current in turn,
    // so with duplicate codes the last one wins, and an unknown code leaves the current row
    // unchanged.
    static void selectAgent(const QString &code)
    {
        PanelGrid *g = list()->panelGrid();
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, 0).toText().trimmed() == code)
                g->setCurrentRow(r);
        // Lets the panel react to the new current row before the caller clicks a button that acts
        // on it.
        QApplication::processEvents();
    }
    static void click(QWidget *panel, const char *button)
    {
        child<QPushButton>(panel, button)->click();
    }
    // Reading clears the collector, so calling this twice in a row returns an empty list the
    // second time.
    QStringList shown()
    {
        QStringList t = frame.messages().texts();
        frame.messages().clear();
        return t;
    }

    TestDatabase tdb;
    FrameFixture frame;
    QObject context;
};

} // namespace

TEST_F(AgentListTest, ADamagedFileIsToldNamingItInsteadOfAShortList)
{
    // The 2002 agents are written in a single transaction. The closed file is then damaged and
    // reopened.
    const int agents = 2002;
    {
        db::Transaction t(tdb.db());
        ASSERT_TRUE(t.begin());
        // Codes are zero-padded to four digits, so i = 7 gives S-0007 and code order matches i.
        for (int i = 0; i < agents; ++i)
            addListedAgent(tdb.db(), QStringLiteral("S-%1").arg(i, 4, 10, QLatin1Char('0')),
                QStringLiteral("ESCRIBANO NUMERO %1").arg(i), 20111111112LL);
        ASSERT_TRUE(t.commit());
    }
    // The database is closed before its file is written directly and reopened only afterwards.
    tdb.close();
    {
        // Eight bytes overwritten in the middle of the file.
        QFile f(tdb.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The write lands at half the file size plus 100 bytes. For a 1,000,000 byte file that is
        // offset 500,100.
        ASSERT_TRUE(f.seek(f.size() / 2 + 100));
        f.write(QByteArray(8, '\xff'));
    }
    tdb.reopen();
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    // Some rows may still show, but fewer than were written. Exactly one message must appear, and
    // it must contain the file's path.
    EXPECT_LT(l->panelGrid()->rowCount(), agents);
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[0].contains(tdb.path())) << texts[0].toStdString();
}

TEST_F(AgentListTest, ListsAgentsInCodeOrderAndFiltersByAnyPartOfTheName)
{
    addListedAgent(tdb.db(), "S-3", "PEREZ JUAN CARLOS", 20111111112LL);
    addListedAgent(tdb.db(), "S-1", "GOMEZ MARIA", 27111111115LL, "A");
    addListedAgent(tdb.db(), "S-2", "Lopez carlos", 23111111121LL);
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    // Agents were added as S-3, S-1, S-2 but are listed by code.
    EXPECT_EQ(column(0), (QStringList { "S-1", "S-2", "S-3" }));
    // CUITs are split two digits, eight digits, one digit. For example, 23111111121 becomes
    // 23-11111112-1.
    EXPECT_EQ(column(2), (QStringList { "27-11111111-5", "23-11111112-1", "20-11111111-2" }));
    // Only S-1 was given "A". The two added without that argument show T.
    EXPECT_EQ(column(3), (QStringList { "A", "T", "T" }));
    EXPECT_EQ(child<QLineEdit>(l, "edtQVVCantidad")->text(), "3");
    // MaeAgente follows the first row, which is current when the list opens.
    EXPECT_EQ(l->MaeAgente.trimmed(), "S-1");

    // Typed in lower case, matched in the middle of a name, applied on moving to the grid; the
    // name stored in lower case is not matched.
    auto *filter = child<QLineEdit>(l, "edtQVVMaenombre");
    filter->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(filter, "carlos");
    // The filter upper-cases what is typed.
    EXPECT_EQ(filter->text(), "CARLOS");
    child<DataGrid>(l, "ctrS15gs")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Only PEREZ JUAN CARLOS matches. "Lopez carlos" also contains the word but is stored in lower
    // case, and the comparison keeps case.
    EXPECT_EQ(column(0), QStringList { "S-3" });
    EXPECT_EQ(child<QLineEdit>(l, "edtQVVCantidad")->text(), "1");
    EXPECT_EQ(l->MaeAgente.trimmed(), "S-3");

    // "_" stands for one character, "%" for a run; F5 applies a filter still being typed.
    struct Case
    {
        QString filter;
        QStringList codes;
    };
    // G_MEZ matches GOMEZ through one wildcard character. PEREZ%CARLOS spans "JUAN". NADIE matches
    // nothing. An empty filter brings all three back.
    const QList<Case> cases = { { "G_MEZ", { "S-1" } }, { "PEREZ%CARLOS", { "S-3" } },
        { "NADIE", {} }, { "", { "S-1", "S-2", "S-3" } } };
    for (const Case &c : cases) {
        filter->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        filter->selectAll();
        // Delete after select-all empties the field, so an empty case leaves it empty rather than
        // keeping the previous filter.
        QTest::keyClick(filter, Qt::Key_Delete);
        QTest::keyClicks(filter, c.filter);
        QTest::keyClick(filter, Qt::Key_F5);
        QApplication::processEvents();
        EXPECT_EQ(column(0), c.codes) << c.filter.toStdString();
        // The count field always equals the number of rows shown, including "0" when nothing
        // matches.
        EXPECT_EQ(child<QLineEdit>(l, "edtQVVCantidad")->text(), QString::number(c.codes.size()));
    }

    // A second opening changes nothing.
    QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
    // The earlier RunObjectByName reused the open panel: it is the same pointer, the main window
    // holds one panel, and no message appeared.
    EXPECT_EQ(list(), l);
    EXPECT_EQ(frame.main().panels().size(), 1);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AgentListTest, NewAgentEnteredInTheFormAppearsInTheListAndInMaestro)
{
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(column(0), QStringList());
    bool formOpened = false;
    // Registered before Btn_nuevo is clicked. It runs while WDATOS is open, and formOpened shows
    // afterwards that it ran.
    FrameFixture::whenOpen<WDATOS>([&](WDATOS &f) {
        formOpened = true;
        // The agent-code rule: a code without its prefix is cleared.
        typeAndTab(&f, "edtQVVMaeagente", "X-12");
        // X-12 lacks the expected prefix, so the field is cleared.
        EXPECT_EQ(child<QLineEdit>(&f, "edtQVVMaeagente")->text(), "");
        // The lower-case s-12 is accepted and is later listed as S-12.
        typeAndTab(&f, "edtQVVMaeagente", "s-12");
        typeAndTab(&f, "edtQVVMaenombre", "ruiz pedro");
        // A wrong CUIT is refused, then a valid one taken.
        typeAndTab(&f, "edtQVVMaecuit", "20-11111111-3");
        // 20-11111111-3 fails its check digit, so the agent's MaeCuit stays an empty Currency.
        EXPECT_EQ(f.values().agent.MaeCuit, Currency());
        // Going back leaves Titular/Adscripto empty, which its check refuses too.
        typeAndTab(&f, "edtQVVMaecuit", "20-11111111-2");
        typeAndTab(&f, "edtQVVMaetit_ads", "T");
        typeAndTab(&f, "edtQVVMaenroreg", "12");
        typeAndTab(&f, "edtQVVMaelet", "AB");
        typeAndTab(&f, "edtQVVMaerec", "3");
        typeAndTab(&f, "edtQVVMaereg", "123456");
        typeAndTab(&f, "edtQVVMaefecini", "01/03/2014");
        typeAndTab(&f, "edtQVVMaecalle", "San Martin");
        typeAndTab(&f, "edtQVVLocpos", "3000");
        typeAndTab(&f, "edtQVVMaetel", "4221234");
        typeAndTab(&f, "edtQVVMaeescnro", "100");
        typeAndTab(&f, "edtQVVMaeescano", "2014");
        typeAndTab(&f, "edtQVVMaeescbano", "2014");
        // The five messages come from the checks above, in order. Reading them here clears them,
        // so only the save's own message remains for the check after the click.
        EXPECT_EQ(shown(),
            (QStringList { "Ingrese Nro Agente según figura en su último Acuse de Recibo de "
                           "Declaración Jurada!",
                "Nro Agente Erróneo!",
                "Ingrese Nro Agente según figura en su último Acuse de Recibo de Declaración "
                "Jurada!",
                "Digito Verificador Erroneo - Verifique.....!!!!", "Ingreso Erróneo!" }));
        click(&f, "Grabo");
    });
    click(l, "Btn_nuevo");
    EXPECT_TRUE(formOpened);
    // Saving reports only "Grabado", closes WDATOS and enables the list's window again.
    EXPECT_EQ(shown(), QStringList { "Grabado" });
    EXPECT_EQ(Panel::openedInstance<WDATOS>(), nullptr);
    EXPECT_TRUE(l->subWindow()->isEnabled());

    EXPECT_EQ(column(0), QStringList { "S-12" });
    // The name typed as "ruiz pedro" is stored and listed upper-cased.
    EXPECT_EQ(column(1), QStringList { "RUIZ PEDRO" });
    EXPECT_EQ(column(2), QStringList { "20-11111111-2" });
    const auto row = agentRow(tdb.db(), "S-12");
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row["MaeNombre"].toText().trimmed(), "RUIZ PEDRO");
    // The CUIT is stored as the bare number 20111111112, without its dashes.
    EXPECT_EQ(row["MaeCuit"].toCurrency(), Currency::fromInt(20111111112LL));
    // LocCod comes from the postal code 3000 through the locality set up in SetUp.
    EXPECT_EQ(row["LocCod"].toInt64(), 5);
    EXPECT_EQ(row["MaeDia"].toInt64(), 8);
    // 01/03/2014 is read day first, giving 1 March 2014.
    EXPECT_EQ(row["MaeFecIni"].toDate(), *Date::fromYmd(2014, 3, 1));
}

TEST_F(AgentListTest, ModifiedAgentChangesInTheListAndInMaestro)
{
    addListedAgent(tdb.db(), "S-1", "GOMEZ MARIA", 27111111115LL);
    addListedAgent(tdb.db(), "S-2", "PEREZ JUAN", 20111111112LL);
    // The UPDATE has no WHERE clause, so both agents get these values.
    tdb.db().execute("UPDATE MAESTRO SET MaeNroReg = 4, MaeLet = 'C', MaeRec = 1, MaeReg = 9, "
                     "MaeFecIni = '2014-01-02', MaeCalle = 'MITRE', LocCod = 5, MaeTel = '1', "
                     "MaeEscAno = 2014, MAEESCBANO = 2014, MaeEscNro = 3");
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    // Selection comes before Btn_modificar so that the form opens on S-2.
    selectAgent("S-2");
    FrameFixture::whenOpen<WDATOS>([&](WDATOS &f) {
        EXPECT_EQ(child<QLineEdit>(&f, "edtQVVMaeagente")->text().trimmed(), "S-2");
        // In modify mode the agent code is shown but cannot be edited.
        EXPECT_TRUE(child<QLineEdit>(&f, "edtQVVMaeagente")->isReadOnly());
        typeAndTab(&f, "edtQVVMaenombre", "PEREZ JUAN JOSE");
        typeAndTab(&f, "edtQVVMaecuit", "23-11111112-1");
        // Messages from the field checks are cleared so that the save is judged by "Grabado"
        // alone.
        frame.messages().clear();
        click(&f, "Grabo");
    });
    click(l, "Btn_modificar");
    EXPECT_EQ(shown(), QStringList { "Grabado" });
    EXPECT_EQ(column(1), (QStringList { "GOMEZ MARIA", "PEREZ JUAN JOSE" }));
    EXPECT_EQ(column(2), (QStringList { "27-11111111-5", "23-11111112-1" }));
    const auto row = agentRow(tdb.db(), "S-2");
    EXPECT_EQ(row["MaeNombre"].toText().trimmed(), "PEREZ JUAN JOSE");
    EXPECT_EQ(row["MaeCuit"].toCurrency(), Currency::fromInt(23111111121LL));
    // The other agent is untouched.
    EXPECT_EQ(agentRow(tdb.db(), "S-1")["MaeNombre"].toText().trimmed(), "GOMEZ MARIA");

    // Cancel leaves the agent as it was.
    FrameFixture::whenOpen<WDATOS>([&](WDATOS &f) {
        typeAndTab(&f, "edtQVVMaenombre", "OTRO");
        click(&f, "Btn_cancel");
    });
    click(l, "Btn_modificar");
    // Btn_cancel closed the form without saving, so the name is still the one saved above.
    EXPECT_EQ(agentRow(tdb.db(), "S-2")["MaeNombre"].toText().trimmed(), "PEREZ JUAN JOSE");
}

TEST_F(AgentListTest, DeletedAgentDisappearsFromTheListAndFromMaestro)
{
    addListedAgent(tdb.db(), "S-1", "GOMEZ MARIA", 27111111115LL);
    // S-10 shares the prefix of S-1. Its survival after S-1 is deleted shows that the match is on
    // the whole code.
    addListedAgent(tdb.db(), "S-10", "PEREZ JUAN", 20111111112LL);
    insert(tdb.db(), "DECLARA",
        { { "MaeAgente", "S-1" }, { "DecAno", I(2015) }, { "DecMes", I(3) }, { "DecSec", I(0) } });
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    selectAgent("S-1");

    // Cancel deletes nothing.
    FrameFixture::whenOpen<WELIMINAAGENTE>([&](WELIMINAAGENTE &p) {
        EXPECT_EQ(child<QLineEdit>(&p, "edtQVVMaeagente")->text().trimmed(), "S-1");
        EXPECT_EQ(child<QLineEdit>(&p, "edtQVVMaenombre")->text().trimmed(), "GOMEZ MARIA");
        EXPECT_EQ(child<QLineEdit>(&p, "edtQVVMaecuit")->text(), "27-11111111-5");
        // Escape closes the panel as a cancel.
        QTest::keyClick(&p, Qt::Key_Escape);
    });
    click(l, "Btn_eliminar");
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 2);
    EXPECT_TRUE(shown().isEmpty());

    selectAgent("S-1");
    FrameFixture::whenOpen<WELIMINAAGENTE>([&](WELIMINAAGENTE &p) { click(&p, "Btn_borrar"); });
    click(l, "Btn_eliminar");
    EXPECT_EQ(shown(), QStringList { "Eliminado!" });
    EXPECT_EQ(Panel::openedInstance<WELIMINAAGENTE>(), nullptr);
    EXPECT_EQ(column(0), QStringList { "S-10" });
    EXPECT_TRUE(agentRow(tdb.db(), "S-1").isEmpty());
    EXPECT_FALSE(agentRow(tdb.db(), "S-10").isEmpty());
    // The agent's declarations are deleted with it.
    EXPECT_EQ(count(tdb.db(), "DECLARA", "S-1"), 0);
    // The count field is updated after deletion.
    EXPECT_EQ(child<QLineEdit>(l, "edtQVVCantidad")->text(), "1");
}

TEST_F(AgentListTest, DeletionPanelDeletesFromItsMenuEntryAndNotOnEnter)
{
    addListedAgent(tdb.db(), "S-5", "RUIZ ANA", 20111111112LL);
    WAGENTES *l = openList();
    selectAgent("S-5");
    // The panel's Enter action (the menu's Confirmar) deletes nothing, and a reflex Enter goes to
    // the cancel button, which has the focus when the panel opens.
    FrameFixture::whenOpen<WELIMINAAGENTE>([&](WELIMINAAGENTE &p) {
        p.QVMoveMnu(7);
        QApplication::processEvents();
        // After that menu action the panel is still open and the row is still there.
        EXPECT_EQ(Panel::openedInstance<WELIMINAAGENTE>(), &p);
        EXPECT_EQ(count(tdb.db(), "MAESTRO"), 1);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), "Btn_cancel");
        // Return on the focused cancel button closes the panel without deleting anything and
        // without any message.
        QTest::keyClick(focus, Qt::Key_Return);
    });
    click(l, "Btn_eliminar");
    EXPECT_EQ(Panel::openedInstance<WELIMINAAGENTE>(), nullptr);
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 1);
    EXPECT_TRUE(shown().isEmpty());

    FrameFixture::whenOpen<WELIMINAAGENTE>(
        [&](WELIMINAAGENTE &) { frame.main().runAction(QStringLiteral("Borra")); });
    click(l, "Btn_eliminar");
    EXPECT_EQ(shown(), QStringList { "Eliminado!" });
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 0);
    EXPECT_EQ(column(0), QStringList());
}

TEST_F(AgentListTest, DeclarationsButtonOpensTheHookWithTheAgentFixed)
{
    addListedAgent(tdb.db(), "S-7", "SOSA LUIS", 20111111112LL);
    WAGENTES *l = openList();
    click(l, "Btn_trabajar");
    // With no hook set, the button only reports that the option is unavailable.
    EXPECT_EQ(shown(), QStringList { "Opcion no disponible" });

    qint16 forma = -1;
    QString agent;
    // The hook receives forma and the agent code by reference, and the test copies both out.
    agents::setDeclarationsOpener([&](qint16 &f, QString &a) {
        forma = f;
        agent = a;
    });
    click(l, "Btn_trabajar");
    // Btn_trabajar passes forma 0 together with the current row's agent.
    EXPECT_EQ(forma, 0);
    EXPECT_EQ(agent.trimmed(), "S-7");
    // The list keeps its row and no message is posted.
    EXPECT_EQ(column(0), QStringList { "S-7" });
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AgentListTest, EmptyListStillOpensTheFormsWithAnEmptyAgent)
{
    WAGENTES *l = openList();
    // With no agents the count field shows "0".
    EXPECT_EQ(child<QLineEdit>(l, "edtQVVCantidad")->text(), "0");
    WDatosParams seen;
    FrameFixture::whenOpen<WDATOS>([&](WDATOS &f) {
        seen = f.params;
        click(&f, "Btn_cancel");
    });
    click(l, "Btn_modificar");
    EXPECT_EQ(seen.MaeAgente, "");
    // Btn_modificar opens WDATOS in mode 2 even with no row, passing an empty agent.
    EXPECT_EQ(seen.mode, 2);

    WEliminaAgenteParams gone;
    FrameFixture::whenOpen<WELIMINAAGENTE>([&](WELIMINAAGENTE &p) {
        gone = p.params;
        click(&p, "Btn_borrar");
    });
    click(l, "Btn_eliminar");
    EXPECT_EQ(gone.MaeAgente, "");
    EXPECT_EQ(gone.MaeCuit, Currency());
    // Confirming deletion of the empty agent still reports "Eliminado!".
    EXPECT_EQ(shown(), QStringList { "Eliminado!" });
}

TEST_F(AgentListTest, ACuitNotGivenShowsEmptyInTheListTheFormAndTheDeletionPanel)
{
    addListedAgent(tdb.db(), "S-4", "SIN CUIT", 0);
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    // A CUIT of 0 is listed as an empty cell, not as a formatted zero.
    EXPECT_EQ(column(2), QStringList { "" });
    QStringList cuits;
    FrameFixture::whenOpen<WDATOS>([&](WDATOS &f) {
        for (const char *name : { "edtQVVMaecuit", "edtQVVMaetcuit" })
            cuits << child<QLineEdit>(&f, name)->text();
        click(&f, "Btn_cancel");
    });
    click(l, "Btn_modificar");
    FrameFixture::whenOpen<WELIMINAAGENTE>([&](WELIMINAAGENTE &p) {
        cuits << child<QLineEdit>(&p, "edtQVVMaecuit")->text();
        QTest::keyClick(&p, Qt::Key_Escape);
    });
    click(l, "Btn_eliminar");
    // Three empty texts: the two CUIT fields of WDATOS and the one of the deletion panel.
    EXPECT_EQ(cuits, QStringList(3, QString()));
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 1);
}

TEST_F(AgentListTest, ColumnsStartAtTheirWidthsTheLastTakesTheRoomAndRowsAreSelectedWhole)
{
    addListedAgent(tdb.db(), "S-1", "GOMEZ MARIA", 27111111115LL);
    addListedAgent(tdb.db(), "S-2", "PEREZ JUAN CARLOS", 20111111112LL);
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    auto *grid = child<DataGrid>(l, "ctrS15gs");
    QHeaderView *header = grid->horizontalHeader();
    const int last = grid->columnCount() - 1;
    QList<int> designed;
    // Widths of every column except the last, as the list opened.
    for (int c = 0; c < last; ++c)
        designed << grid->columnWidth(c);

    // The checks are repeated after maximising, so widths must survive a resize.
    for (bool maximised : { false, true }) {
        SCOPED_TRACE(maximised ? "maximised" : "as opened");
        if (maximised)
            l->subWindow()->showMaximized();
        QApplication::processEvents();
        for (int c = 0; c < last; ++c)
            EXPECT_EQ(grid->columnWidth(c), designed[c]) << c;
        // No free room is left at the right.
        EXPECT_GE(header->sectionViewportPosition(last) + grid->columnWidth(last),
            grid->viewport()->width());
    }
    // After maximising, the last column ends exactly at the viewport's right edge: it takes the
    // free room and does not overflow.
    EXPECT_EQ(
        header->sectionViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width());
    // No column uses fixed resizing.
    for (int c = 0; c <= last; ++c)
        EXPECT_NE(header->sectionResizeMode(c), QHeaderView::Fixed) << c;

    selectAgent("S-2");
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, QModelIndex()));
    // The number of selected indexes equals the column count, so selecting a row selects every one
    // of its cells.
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), grid->columnCount());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AgentListTest, ANameThatFillsItsFieldShowsWholeBesideTheOtherColumns)
{
    // A 40-character name of W, a wide letter, fills the field.
    addListedAgent(tdb.db(), "S-1", QString(40, QLatin1Char('W')), 27111111115LL);
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    QApplication::processEvents();
    auto *grid = child<DataGrid>(l, "ctrS15gs");
    ASSERT_EQ(column(1), QStringList { QString(40, QLatin1Char('W')) });
    // Each of the row's four cells is checked with expectShownWhole.
    for (int c = 0; c < 4; ++c)
        expectShownWhole(*grid, 0, c);
}

TEST_F(AgentListTest, TheDeletionPanelShowsANameOfTheWidestCapitalsWhole)
{
    // Three wide capitals, each repeated 40 times, one per agent: S-1 to S-3.
    const QList<QChar> letters { u'W', u'M', u'Ñ' };
    for (int i = 0; i < letters.size(); ++i)
        addListedAgent(
            tdb.db(), QStringLiteral("S-%1").arg(i + 1), QString(40, letters[i]), 27111111115LL);
    WAGENTES *l = openList();
    ASSERT_NE(l, nullptr);
    for (int i = 0; i < letters.size(); ++i) {
        const QString code = QStringLiteral("S-%1").arg(i + 1);
        selectAgent(code);
        bool opened = false;
        FrameFixture::whenOpen<WELIMINAAGENTE>([&](WELIMINAAGENTE &p) {
            opened = true;
            auto *name = child<QLineEdit>(&p, "edtQVVMaenombre");
            EXPECT_EQ(name->text(), QString(40, letters[i]));
            expectShownWhole(*name);
            // Inside the panel, left of its buttons.
            const QRect placed(name->mapTo(&p, QPoint(0, 0)), name->size());
            EXPECT_TRUE(p.rect().contains(placed));
            EXPECT_LT(placed.right(), child<QPushButton>(&p, "Btn_borrar")->geometry().left());
            QTest::keyClick(&p, Qt::Key_Escape);
        });
        click(l, "Btn_eliminar");
        EXPECT_TRUE(opened) << code.toStdString();
    }
    // Escape in each panel deleted nothing.
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 3);
}

TEST_F(AgentListTest, TheDeletionPanelSaysWhatGoesAndStartsOnCancel)
{
    addListedAgent(tdb.db(), "S-1", "GOMEZ MARIA", 27111111115LL);
    addListedAgent(tdb.db(), "S-10", "PEREZ JUAN", 20111111112LL);
    // Builds the key of one deed of an agent. PCabEsSec comes last, so setting last().second
    // changes the version.
    const auto deed = [](const QString &agent, int nro) {
        return Row { { "MaeAgente", agent }, { "PCabEsPro", "A" }, { "PCabEsNro", L(nro) },
            { "PCabEsAno", I(2026) }, { "PCabEsBis", I(0) }, { "PCabEsSec", I(0) } };
    };
    // S-1: three deeds with five lines, two certificates, one declaration; S-10 has its own.
    for (int nro = 1; nro <= 3; ++nro)
        insert(tdb.db(), "PERCABE", deed("S-1", nro));
    insert(tdb.db(), "PERCABE", deed("S-10", 1));
    // The rectification S-1 2026/03-1 copied deed 2: a second version, not a fourth deed.
    Row copy = deed("S-1", 2);
    // Deed 2 of S-1 with PCabEsSec 1 and DecSec 1. It counts as a fourth version but not a fourth
    // deed: 3 deeds, 4 versions.
    copy.last().second = I(1);
    insert(tdb.db(), "PERCABE", copy << QPair<QString, Variant> { "DecSec", I(1) });
    int line = 0;
    for (const auto &[agent, nro] : QList<QPair<QString, int>> { { "S-1", 1 }, { "S-1", 1 },
             { "S-1", 2 }, { "S-1", 3 }, { "S-1", 3 }, { "S-10", 1 } }) {
        Row det = deed(agent, nro);
        // PDetNro runs from 1 to 6 across both agents. S-1 gets five lines: two for deed 1, one
        // for deed 2, two for deed 3.
        det << QPair<QString, Variant> { "PDetNro", L(++line) };
        insert(tdb.db(), "PERDETA", det);
    }
    for (int nro = 1; nro <= 2; ++nro)
        insert(tdb.db(), "CONSTANCIA",
            { { "MaeAgente", "S-1" }, { "ConstaAno", I(2026) }, { "ConstaNro", L(nro) } });
    insert(tdb.db(), "DECLARA",
        { { "MaeAgente", "S-1" }, { "DecAno", I(2026) }, { "DecMes", I(3) }, { "DecSec", I(0) } });
    // Parcels: two lines of deed 1, and one of deed 2 in the rectification's copy.
    for (const auto &[nro, sec, lines] : { std::tuple { 1, 0, 2 }, std::tuple { 2, 1, 1 } }) {
        Row set = deed("S-1", nro);
        set.last().second = I(sec);
        set << QPair<QString, Variant> { "PPadNro", I(1) };
        insert(tdb.db(), "PERPADRON", set);
        for (int lin = 1; lin <= lines; ++lin)
            insert(
                tdb.db(), "PERPADRON1", Row(set) << QPair<QString, Variant> { "PPadLin", I(lin) });
    }

    WAGENTES *l = openList();
    QStringList said;
    QString focused;
    for (const char *code : { "S-1", "S-10" }) {
        selectAgent(code);
        FrameFixture::whenOpen<WELIMINAAGENTE>([&](WELIMINAAGENTE &p) {
            QLabel *extent = child<QLabel>(&p, "lbl5");
            said << extent->text();
            // Whole, however many lines it takes.
            EXPECT_LE(extent->heightForWidth(extent->width()), extent->height()) << code;
            if (QWidget *focus = QApplication::focusWidget())
                focused = focus->objectName();
            QTest::keyClick(&p, Qt::Key_Escape);
        });
        click(l, "Btn_eliminar");
        // The cancel button holds the focus as each panel opens.
        EXPECT_EQ(focused, "Btn_cancel") << code;
    }
    // S-10's text has no set count in parentheses, because it has no parcels.
    EXPECT_EQ(said,
        (QStringList {
            "Se eliminarán 3 escrituras (4 versiones), 1 declaración jurada, 2 constancias, 5 "
            "líneas de operaciones y 3 partidas inmobiliarias (2 juegos de partidas).",
            "Se eliminarán 1 escritura (1 versión), 0 declaraciones juradas, 0 constancias, 1 "
            "línea de operaciones y 0 partidas inmobiliarias." }));
    // Escape deleted nothing: 3 deeds of S-1 plus its copy, plus S-10's deed, still make 5 rows.
    EXPECT_EQ(count(tdb.db(), "PERCABE"), 5);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AgentListTest, TheDeletionPanelConfirmsWithItsOwnPictureNotTheDeleteButtonsOne)
{
    ColouredPictures pictures;
    // The pictures must load, or which picture a button shows cannot be compared.
    ASSERT_TRUE(pictures.ok());
    addListedAgent(tdb.db(), "S-5", "RUIZ ANA", 20111111112LL);
    WAGENTES *l = openList();
    selectAgent("S-5");
    QString shownPicture;
    FrameFixture::whenOpen<WELIMINAAGENTE>([&](WELIMINAAGENTE &p) {
        shownPicture = ColouredPictures::shownOn(*child<QPushButton>(&p, "Btn_borrar"));
        QTest::keyClick(&p, Qt::Key_Escape);
    });
    click(l, "Btn_eliminar");
    // The confirm button of the deletion panel shows the "save" picture.
    EXPECT_EQ(shownPicture, "save");
    EXPECT_EQ(count(tdb.db(), "MAESTRO"), 1);
}
