/*
 * Opens the monthly declarations panel WDECLARACIONMENSUAL through the frame fixture and checks
 * what it lists, totals and does for the user. SetUp replaces the deed-list opener and the
 * presentation links with recorders. Working with a declaration or generating it therefore shows
 * up as text in deedListCalls or presentations instead of opening another panel. TearDown clears
 * these hooks together with the other openers a test may set. Each test seeds declarations and
 * deed headers, and inPanel registers its steps and opens the panel so the steps drive the grid
 * and buttons while it is open. Messages told to the user are read with shown(), which returns
 * only what was told since its previous call.
 */
#include "agents/wagentes.h"
#include "agents/whole_cells.h"
#include "declarations/wdeclaracionmensual.h"
#include "deedlist/deedlist_links.h"
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "frame/ukolva.h"
#include "panels_fixture.h"
#include "platform/grid/datagrid.h"
#include "platform/shell/desktop.h"
#include "platform/shell/help_window.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

using namespace panels_test;

namespace {

// Adds to the panels fixture the recorders for the links the panel calls out through and helpers
// that read and click the grid by period text.
class DeclarationsPanelTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        // Records each deed-list request as forma, trimmed agent and period, then runs onDeedList
        // so a test can change the database while the list would be open.
        deedlist::setDeedListOpener(
            [this](qint16 &forma, QString &agent, qint16 &year, qint16 &month, qint16 &sec) {
                deedListCalls << QStringLiteral("%1 %2 %3/%4-%5")
                                     .arg(forma)
                                     .arg(agent.trimmed())
                                     .arg(year)
                                     .arg(month)
                                     .arg(sec);
                if (onDeedList)
                    onDeedList();
            });
        auto &links = declarations::presentationLinks();
        // The slip check answers whatever unpaid holds, for any declaration asked about.
        links.hasUnpaidSlips = [this](const QString &, qint16, qint16, qint16) { return unpaid; };
        links.openPresentation
            = [this](QString &agent, qint16 &year, qint16 &month, qint16 &sec, Currency &amount) {
                  presentations << QStringLiteral("%1 %2/%3-%4 %5")
                                       .arg(agent.trimmed())
                                       .arg(year)
                                       .arg(month)
                                       .arg(sec)
                                       .arg(amount.toText());
              };
    }
    void TearDown() override
    {
        // Every hook is reset so a later test starts with none of this test's recorders or
        // openers.
        deedlist::setDeedListOpener({});
        declarations::presentationLinks() = {};
        agents::setDeclarationsOpener({});
        QV_DISP_MOD::unregisterOpener(QStringLiteral("WDECLARACIONMENSUAL"));
        shell::setUrlOpener({});
    }
    // Opens the panel for S-1 (fixed, as the agent list does) and runs the steps inside it.
    void inPanel(std::function<void(WDECLARACIONMENSUAL &)> steps, qint16 forma = 0)
    {
        // The steps are registered before opening, so they run against the panel that QVObjDsp
        // then opens.
        FrameFixture::whileOpen<WDECLARACIONMENSUAL>(std::move(steps));
        // forma 0 locks the panel on S-1; any other forma passes an empty agent for the user to
        // choose.
        QString agent = forma == 0 ? QStringLiteral("S-1") : QString();
        WDECLARACIONMENSUAL::QVObjDsp(forma, agent);
    }
    static QStringList periods(WDECLARACIONMENSUAL &p)
    {
        QStringList out;
        PanelGrid *g = p.panelGrid();
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, 5).toText();
        return out;
    }
    static QStringList footer(WDECLARACIONMENSUAL &p)
    {
        return { fieldText(&p, "edtQVVTotgenera"), fieldText(&p, "edtQVVXpres"),
            fieldText(&p, "edtQVVDecmontodepositar") };
    }
    static void select(WDECLARACIONMENSUAL &p, const QString &period, int column = 5)
    {
        PanelGrid *g = p.panelGrid();
        // Makes current the row whose period matches, in the given column, then lets the panel
        // process the change before the caller goes on.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, 5).toText() == period)
                g->grid()->setCurrentCell(r, column);
        QApplication::processEvents();
    }
    static void clickCell(WDECLARACIONMENSUAL &p, const QString &period, int column)
    {
        select(p, period, column);
        DataGrid *grid = p.panelGrid()->grid();
        // Clicks the centre of the current cell, so the panel gets a mouse click as the user would
        // make it.
        const QRect cell = grid->visualRect(grid->model()->index(grid->currentRow(), column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    // The usual agent: 2023/12-0, 2024/09-0 and its rectification (presented), 2024/10-0.
    void fourDeclarations()
    {
        // Four declarations of S-1 plus one of S-2 worth 999, which must never appear in S-1's
        // list or totals.
        declaration(2024, 9, 0, { { "DecMontoDepositar", money("100") } });
        declaration(
            2024, 9, 1, { { "DecMontoDepositar", money("50") }, { "DecPresentada", I(1) } });
        declaration(2024, 10, 0, { { "DecMontoDepositar", money("25") } });
        declaration(2023, 12, 0, { { "DecMontoDepositar", money("10") } });
        declaration(2024, 9, 0, { { "DecMontoDepositar", money("999") } }, "S-2");
    }

    QStringList deedListCalls;
    std::function<void()> onDeedList;
    QStringList presentations;
    bool unpaid = false;
};

} // namespace

TEST_F(DeclarationsPanelTest, ListsTheAgentsDeclarationsInPeriodOrderWithTheFooterAndTheYearFilter)
{
    fourDeclarations();
    inPanel([&](WDECLARACIONMENSUAL &p) {
        // Opened with forma 0 the agent combo is locked on S-1.
        auto *combo = child<QComboBox>(&p, "dynQVVMaeagente");
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_EQ(combo->currentText().trimmed(), "Perez Juan");
        EXPECT_EQ(fieldText(&p, "edtQVVMaeagente2"), "S-1");
        // Rows come in period order, not in the order they were inserted.
        EXPECT_EQ(periods(p), (QStringList { "2023/12-0", "2024/09-0", "2024/09-1", "2024/10-0" }));
        // 25 + 10: September's presented rectification replaces its original, and is paid.
        EXPECT_EQ(footer(p), (QStringList { "4", "1", "35.00" }));
        // Column 4 shows the presented mark as a ticked box on the rectification and an empty one
        // on its original.
        EXPECT_EQ(p.panelGrid()->grid()->cellText(2, 4), "☑");
        EXPECT_EQ(p.panelGrid()->grid()->cellText(1, 4), "☐");

        // With the filter on and year 2024, F5 reloads: 2023/12-0 drops out of the list and the
        // footer, leaving 25.00 from October only.
        child<QCheckBox>(&p, "chkQVVXfiltro")->setChecked(true);
        typeAndTab(&p, "edtQVVXano", "2024");
        QTest::keyClick(p.panelGrid()->grid(), Qt::Key_F5);
        EXPECT_EQ(periods(p), (QStringList { "2024/09-0", "2024/09-1", "2024/10-0" }));
        EXPECT_EQ(footer(p), (QStringList { "3", "1", "25.00" }));
        // Year 0 matches nothing; leaving the field and focusing the grid reloads to an empty list
        // with zero totals.
        typeAndTab(&p, "edtQVVXano", "0");
        p.panelGrid()->grid()->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(periods(p).isEmpty());
        EXPECT_EQ(footer(p), (QStringList { "0", "0", "0.00" }));
        child<QCheckBox>(&p, "chkQVVXfiltro")->setChecked(false);
        QTest::keyClick(p.panelGrid()->grid(), Qt::Key_F5);
        EXPECT_EQ(periods(p).size(), 4);
    });
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DeclarationsPanelTest, MontoAPagarCountsEachMonthOnceByItsLatestSequence)
{
    // November with no, one and two rectifications, December alone: each month's latest
    // sequence is what it leaves to pay.
    struct Case
    {
        QStringList novemberAmounts;
        bool latestPresented;
        const char *toPay;
    };
    // Each November case adds its latest sequence to December's 100: 5751.50 + 100 = 5851.50,
    // 6179.50 + 100 = 6279.50 and 6200.25 + 100 = 6300.25; when the latest is presented only
    // December's 100.00 is left to pay.
    const Case cases[] = {
        { { "5751.50" }, false, "5851.50" },
        { { "5751.50", "6179.50" }, false, "6279.50" },
        { { "5751.50", "6179.50", "6200.25" }, false, "6300.25" },
        { { "5751.50", "6179.50" }, true, "100.00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.novemberAmounts.join(' ').toStdString());
        // Emptied before each case so earlier cases' rows do not add up.
        tdb.db().execute(QStringLiteral("DELETE FROM DECLARA"));
        declaration(2026, 12, 0, { { "DecMontoDepositar", money("100") } });
        for (int sec = 0; sec < c.novemberAmounts.size(); ++sec) {
            const bool latest = sec == c.novemberAmounts.size() - 1;
            declaration(2026, 11, sec,
                { { "DecMontoDepositar", money(qPrintable(c.novemberAmounts[sec])) },
                    { "DecPresentada", I(latest && c.latestPresented ? 1 : 0) } });
        }
        inPanel([&](WDECLARACIONMENSUAL &p) {
            EXPECT_EQ(footer(p).last(), c.toPay);
            EXPECT_EQ(periods(p).size(), c.novemberAmounts.size() + 1);
        });
    }
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DeclarationsPanelTest, TheMainPanelOpensItForTheUserToChooseTheAgent)
{
    fourDeclarations();
    QStringList openedWith;
    // Registered before the main panel opens it, so the steps record the params it was opened
    // with.
    FrameFixture::whileOpen<WDECLARACIONMENSUAL>([&](WDECLARACIONMENSUAL &p) {
        openedWith << QString::number(p.params.frAV13Forma) << p.params.frAV14Maeage;
        auto *combo = child<QComboBox>(&p, "dynQVVMaeagente");
        EXPECT_TRUE(combo->isEnabled());
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(fieldText(&p, "edtQVVMaeagente2"), "");
        EXPECT_TRUE(periods(p).isEmpty());
        EXPECT_EQ(footer(p), (QStringList { "0", "0", "0.00" }));
        // Nuevo without a chosen agent is refused with a message.
        click(&p, "Btn_nuevo");
        EXPECT_EQ(shown(), QStringList { "Debe Seleccionar Agente" });

        // The combo is sorted by name: Alvarez Ana (S-2) comes first.
        combo->setCurrentIndex(1);
        // activated is emitted by hand because setCurrentIndex does not emit it, and the panel
        // loads the chosen agent on activation.
        emit combo->activated(1);
        QApplication::processEvents();
        EXPECT_EQ(fieldText(&p, "edtQVVMaeagente2"), "S-1");
        EXPECT_EQ(periods(p).size(), 4);
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        QApplication::processEvents();
        EXPECT_EQ(periods(p), QStringList { "2024/09-0" });
        EXPECT_EQ(footer(p), (QStringList { "1", "0", "999.00" }));
    });
    // The button qvBtn6 of the main panel opens the declarations with forma 1 and no agent, as the
    // steps recorded.
    UKOLVA::QVObjDsp();
    ASSERT_NE(Panel::openedInstance<UKOLVA>(), nullptr);
    Panel::openedInstance<UKOLVA>()->findChild<QPushButton *>(QStringLiteral("qvBtn6"))->click();
    EXPECT_EQ(openedWith, (QStringList { "1", "" }));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DeclarationsPanelTest, AnAgentsNameOfTheWidestCapitalsShowsWholeChosenOrLocked)
{
    const QList<QChar> letters { u'W', u'M', u'Ñ' };
    // Three agents, S-3 to S-5, whose names are forty copies of one wide capital.
    for (int i = 0; i < letters.size(); ++i)
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", QStringLiteral("S-%1").arg(i + 3) },
                { "MaeNombre", QString(40, letters[i]) }, { "MaeDia", I(9) } });
    // Chosen by the user: every name as it stands in the list.
    inPanel(
        [&](WDECLARACIONMENSUAL &p) {
            auto *combo = child<QComboBox>(&p, "dynQVVMaeagente");
            // Each name, chosen in turn, must fit the combo without being cut.
            for (const QChar letter : letters) {
                const int index = combo->findText(QString(40, letter));
                ASSERT_GE(index, 0);
                combo->setCurrentIndex(index);
                emit combo->activated(index);
                QApplication::processEvents();
                expectShownWhole(*combo);
            }
            // "Nro. Agente" and its box stand beside the list.
            EXPECT_LT(combo->geometry().right(),
                child<QLineEdit>(&p, "edtQVVMaeagente2")->geometry().left());
            EXPECT_TRUE(p.rect().contains(child<QLineEdit>(&p, "edtQVVXano")->geometry()));
        },
        1);
    // Locked on the agent the agent list stands on.
    FrameFixture::whileOpen<WDECLARACIONMENSUAL>([](WDECLARACIONMENSUAL &p) {
        auto *combo = child<QComboBox>(&p, "dynQVVMaeagente");
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_EQ(combo->currentText(), QString(40, u'Ñ'));
        expectShownWhole(*combo);
    });
    // forma 0 with S-5 locks the panel on the Ñ name.
    qint16 forma = 0;
    QString agent = QStringLiteral("S-5");
    WDECLARACIONMENSUAL::QVObjDsp(forma, agent);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DeclarationsPanelTest, TheAgentListOpensItLockedOnItsCurrentAgent)
{
    fourDeclarations();
    // The agent list is registered so it can be run by name.
    registerAgentListPanels();
    QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
    QApplication::processEvents();
    WAGENTES *list = Panel::openedInstance<WAGENTES>();
    ASSERT_NE(list, nullptr);
    PanelGrid *g = list->panelGrid();
    // Moves the list to S-2, whose single declaration is all the panel should list.
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, 0).toText().trimmed() == "S-2")
            g->setCurrentRow(r);
    QApplication::processEvents();
    QStringList seen;
    FrameFixture::whileOpen<WDECLARACIONMENSUAL>([&](WDECLARACIONMENSUAL &p) {
        seen << QString::number(p.params.frAV13Forma) << p.params.frAV14Maeage.trimmed()
             << fieldText(&p, "edtQVVMaeagente2") << periods(p);
        EXPECT_FALSE(child<QComboBox>(&p, "dynQVVMaeagente")->isEnabled());
    });
    // Trabajar opens the declarations with forma 0 and the current agent, locked.
    click(list, "Btn_trabajar");
    EXPECT_EQ(seen, (QStringList { "0", "S-2", "S-2", "2024/09-0" }));
    EXPECT_TRUE(shown().isEmpty());
    list->closePanel();
}

TEST_F(DeclarationsPanelTest, APresentedDeclarationIsNeitherWorkedOnNorDeletedAndPTogglesTheMark)
{
    fourDeclarations();
    inPanel([&](WDECLARACIONMENSUAL &p) {
        select(p, "2024/09-1");
        // Both buttons refuse a presented declaration, and no deed list is opened.
        click(&p, "Btn_modificar");
        click(&p, "Btn_borrar");
        EXPECT_EQ(shown(),
            (QStringList { "Declaración Jurada Presentada. No puede Modificar!",
                "Declaración Jurada Presentada. No puede Borrar!" }));
        EXPECT_TRUE(deedListCalls.isEmpty());

        // The click asks first; No, the default, leaves the mark as it was.
        const QString unmark
            = "Está por quitar la marca de presentada a la DDJJ 2024/09-1. ¿Confirma?";
        const QString mark = "Está por marcar como presentada la DDJJ 2024/10-0: ya no podrá "
                             "trabajar con ella ni eliminarla. ¿Confirma?";
        // No answer is scripted, so the default No is taken and the mark stays.
        clickCell(p, "2024/09-1", 4);
        EXPECT_EQ(declarationField(2024, 9, 1, "DecPresentada").toInt64(), 1);
        ASSERT_EQ(frame.messages().shown().size(), 1);
        EXPECT_EQ(frame.messages().shown()[0].buttons, messages::Buttons::YesNo);
        EXPECT_EQ(frame.messages().shown()[0].defaultAnswer, messages::Answer::No);
        EXPECT_EQ(shown(), QStringList { unmark });
        // Scripts the reply to the next question asked.
        frame.messages().answer(messages::Answer::Yes);
        clickCell(p, "2024/09-1", 4);
        EXPECT_EQ(declarationField(2024, 9, 1, "DecPresentada").toInt64(), 0);
        // September counts by its rectification: 50 + 25 + 10.
        EXPECT_EQ(footer(p), (QStringList { "4", "0", "85.00" }));
        EXPECT_EQ(p.current.Periodo, "2024/09-1"); // the same line stays current
        frame.messages().answer(messages::Answer::Yes);
        clickCell(p, "2024/10-0", 4);
        EXPECT_EQ(declarationField(2024, 10, 0, "DecPresentada").toInt64(), 1);
        // Marking October leaves 50 from September's rectification and 10 from 2023/12: 60.00,
        // with one presented.
        EXPECT_EQ(footer(p), (QStringList { "4", "1", "60.00" }));
        EXPECT_EQ(shown(), (QStringList { unmark, mark }));
        // A click in another column changes nothing and asks nothing.
        clickCell(p, "2024/09-0", 6);
        EXPECT_EQ(declarationField(2024, 9, 0, "DecPresentada").toInt64(), 0);
        EXPECT_TRUE(shown().isEmpty());
    });
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DeclarationsPanelTest, WorkingWithADeclarationOpensItsDeedListThenShowsItsNewFigures)
{
    fourDeclarations();
    // Runs while the deed list would be open: adds a deed for 2024/10-0 with a selected total of
    // 300.
    onDeedList = [this] {
        Deed d;
        d.ano = 2024;
        insert(tdb.db(), "PERCABE",
            d.key()
                + Row { { "DecAno", I(2024) }, { "DecMes", I(10) }, { "DecSec", I(0) },
                    { "PCabTotalSel", money("300") } });
    };
    inPanel([&](WDECLARACIONMENSUAL &p) {
        select(p, "2024/10-0");
        click(&p, "Btn_modificar");
        EXPECT_EQ(p.current.Periodo, "2024/10-0");
        // Back from the list, the line shows the recomputed count and amount, and the footer 300 +
        // 10 = 310, September adding nothing as its rectification is presented.
        EXPECT_EQ(p.current.DecCantEsc, 1);
        EXPECT_EQ(p.current.DecMontoDepositar, Currency::fromInt(300));
        EXPECT_EQ(footer(p), (QStringList { "4", "1", "310.00" }));
    });
    EXPECT_EQ(deedListCalls, QStringList { "0 S-1 2024/10-0" });
}

TEST_F(DeclarationsPanelTest, DeletingAsksFirstAndLeavesTheFirstLineCurrent)
{
    fourDeclarations();
    // The first question gets No and the second Yes.
    frame.messages().answer(messages::Answer::No).answer(messages::Answer::Yes);
    inPanel([&](WDECLARACIONMENSUAL &p) {
        select(p, "2024/10-0");
        click(&p, "Btn_borrar");
        EXPECT_TRUE(hasDeclaration(2024, 10, 0));
        click(&p, "Btn_borrar");
        EXPECT_FALSE(hasDeclaration(2024, 10, 0));
        EXPECT_EQ(p.current.Periodo, "2023/12-0");
        EXPECT_EQ(periods(p).size(), 3);
    });
    const QString question = "Esta por Eliminar una DDJJ si no tiene Operaciones. Confirma?";
    EXPECT_EQ(shown(), (QStringList { question, question, "Eliminada!" }));
}

TEST_F(DeclarationsPanelTest, GeneraDdjjRecomputesChecksWithTheNewAmountAndOpensThePresentation)
{
    // The list shows 500 for the rectification, more than the original's 400; its deeds make it
    // 300 now, which the check must see.
    declaration(2024, 9, 0, { { "DecMontoDepositar", money("400") } });
    declaration(2024, 9, 1, { { "DecMontoDepositar", money("500") } });
    declaration(2024, 10, 0);
    Deed d;
    d.sec = 1;
    // The rectification's only deed makes its amount 300, below the original's 400.
    insert(tdb.db(), "PERCABE",
        d.key()
            + Row { { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(1) },
                { "PCabTotalSel", money("300") } });
    Deed october;
    october.nro = 7;
    // October's deed makes that original 80, the amount the presentation must receive.
    insert(tdb.db(), "PERCABE",
        october.key()
            + Row { { "DecAno", I(2024) }, { "DecMes", I(10) }, { "DecSec", I(0) },
                { "PCabTotalSel", money("80") } });
    inPanel([&](WDECLARACIONMENSUAL &p) {
        select(p, "2024/09-1");
        // Genera recomputes the rectification to 300 and refuses it as smaller than the original,
        // yet keeps the recomputed amount on the line.
        click(&p, "Btn_genera");
        EXPECT_EQ(shown(),
            QStringList { "No puede declarar monto menor a la Declaración original o anterior "
                          "retificativa!" });
        EXPECT_EQ(p.current.DecMontoDepositar, Currency::fromInt(300));

        // An original is never compared; unpaid slips are asked about first.
        unpaid = true;
        // The first slip question gets No, which opens no presentation; the second gets Yes.
        frame.messages().answer(messages::Answer::No).answer(messages::Answer::Yes);
        select(p, "2024/10-0");
        click(&p, "Btn_genera");
        EXPECT_TRUE(presentations.isEmpty());
        click(&p, "Btn_genera");
        const QString question = "Tiene Boletas de Pago Anticipado que no fueron grabados los "
                                 "Datos del Pago. No serán tenidas en cuenta en la Declaración "
                                 "Jurada!. Continúa Generando?";
        EXPECT_EQ(shown(), (QStringList { question, question }));
        EXPECT_EQ(p.current.Periodo, "2024/10-0");

        // A presented declaration is generated again without a question.
        unpaid = false;
        // This Yes answers the confirmation of marking October as presented.
        frame.messages().answer(messages::Answer::Yes);
        clickCell(p, "2024/10-0", 4);
        ASSERT_EQ(declarationField(2024, 10, 0, "DecPresentada").toInt64(), 1);
        // Drains the mark question so the next check sees only what generating tells.
        shown();
        click(&p, "Btn_genera");
        EXPECT_TRUE(shown().isEmpty());
    });
    // Only the run answered Yes and the run on the presented declaration reached the presentation,
    // each with October's 80.
    EXPECT_EQ(presentations, (QStringList { "S-1 2024/10-0 80", "S-1 2024/10-0 80" }));
}

TEST_F(DeclarationsPanelTest, WithoutThePresentationGeneraDdjjSaysSoAfterRecomputing)
{
    declaration(2024, 9, 0);
    Deed d;
    insert(tdb.db(), "PERCABE",
        d.key()
            + Row { { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(0) },
                { "PCabTotalSel", money("12") } });
    // With no presentation links the option is unavailable.
    declarations::presentationLinks() = {};
    inPanel([&](WDECLARACIONMENSUAL &p) { click(&p, "Btn_genera"); });
    EXPECT_EQ(shown(), QStringList { "Opcion no disponible" });
    // The 12 recomputed from the deed is stored although nothing was presented.
    EXPECT_EQ(
        declarationField(2024, 9, 0, "DecMontoDepositar").toCurrency(), Currency::fromInt(12));
}

TEST_F(DeclarationsPanelTest, F1OnThePeriodColumnsShowsTheHelpPageInTheProgramsOwnWindow)
{
    fourDeclarations();
    QTemporaryDir images;
    ASSERT_TRUE(images.isValid());
    // The page under another case of its name: the one lookup finds it all the same.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOLVA_GRAPH_DIR) + declarations::HelpTopic,
        images.filePath(declarations::HelpTopic.toLower())));
    // Help pages are looked up under this path.
    qv_stdfu_mod::SetGraphPath(images.path() + QLatin1Char('/'));
    // A desktop without a web browser.
    QList<QUrl> handedOver;
    // The opener refuses every URL, standing for a desktop with no browser, and records any URL
    // handed over.
    shell::setUrlOpener([&](const QUrl &url) {
        handedOver << url;
        return false;
    });
    // Counts the visible top-level windows named HelpWindow.
    const auto helpWindows = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += w->objectName() == "HelpWindow" && w->isVisible() ? 1 : 0;
        return n;
    };
    QString title;
    QString text;
    QList<int> windows;
    inPanel([&](WDECLARACIONMENSUAL &p) {
        DataGrid *grid = p.panelGrid()->grid();
        grid->setFocus();
        // The two period columns show the page, in one window.
        for (int column : { 5, 4 }) {
            select(p, "2024/09-0", column);
            QTest::keyClick(grid, Qt::Key_F1);
            windows << helpWindows();
        }
        if (QTextBrowser *help = shell::helpWindow()) {
            title = help->windowTitle();
            text = help->toPlainText();
            // Esc closes it.
            QTest::keyClick(help, Qt::Key_Escape);
            // Delivers the pending deferred deletion so the closed window is gone before windows
            // are counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        windows << helpWindows();
        // Another column and the year field have no help.
        select(p, "2024/09-0", 6);
        QTest::keyClick(grid, Qt::Key_F1);
        QTest::keyClick(child<QLineEdit>(&p, "edtQVVXano"), Qt::Key_F1);
        windows << helpWindows();
    });
    shell::setUrlOpener({});
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_TRUE(handedOver.isEmpty());
    // One window for both period columns, reused by the second F1, none after Esc, and none from
    // column 6 or the year field.
    EXPECT_EQ(windows, (QList<int> { 1, 1, 0, 0 }));
    EXPECT_EQ(title, "Declaración Mensual - Ayuda");
    EXPECT_TRUE(text.contains("Trabajar con DDJJ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Marca de presentada"));
    EXPECT_EQ(shell::helpWindow(), nullptr);

    // Without the page the user is told which one is missing.
    QFile::remove(images.filePath(declarations::HelpTopic.toLower()));
    inPanel([&](WDECLARACIONMENSUAL &p) {
        select(p, "2024/09-0", 5);
        QTest::keyClick(p.panelGrid()->grid(), Qt::Key_F1);
    });
    // Resets the path so later tests do not look in the removed temporary directory.
    qv_stdfu_mod::SetGraphPath(QString());
    EXPECT_EQ(shown(), QStringList { "No se pudo abrir la ayuda HLP_WDeclaracionMensual.htm." });
    EXPECT_EQ(shell::helpWindow(), nullptr);
}

TEST_F(DeclarationsPanelTest, GeneraDdjjWhoseFiguresCannotBeWorkedOutPresentsNothing)
{
    // Two deeds whose perceived total lies beyond the range of money.
    declaration(2024, 9, 0, { { "DecMontoDepositar", money("100") } });
    // Each deed is stored as a valid amount, but their sum, 1,000,000,000,000,000, is what the
    // figures cannot hold.
    for (int nro : { 1, 2 }) {
        Deed d;
        d.nro = nro;
        insert(tdb.db(), "PERCABE",
            d.key()
                + Row { { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(0) },
                    { "PCabTotalSel", money("500000000000000") } });
    }
    inPanel([&](WDECLARACIONMENSUAL &p) {
        select(p, "2024/09-0");
        click(&p, "Btn_genera");
    });
    // The overflow is told once, and no presentation is opened.
    const QStringList told = shown();
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].contains("El valor excede el rango de los importes."));
    EXPECT_TRUE(presentations.isEmpty());
    // The failed recomputation stores nothing: the amount stays 100.
    EXPECT_EQ(
        declarationField(2024, 9, 0, "DecMontoDepositar").toCurrency(), Currency::fromInt(100));
}
