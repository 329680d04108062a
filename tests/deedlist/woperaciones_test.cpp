/*
 * Tests the WOPERACIONES panel, which lists the deeds of one declaration with their totals and row
 * colours and reaches other panels through the deedlist links. The fixture stores two agents,
 * DECLARA S-1 2024/09-0 and six deeds of it in different annulment, slip and payment states. It
 * also adds deeds of other declarations and of another agent, which must stay out of the list.
 * Each test swaps the links it needs for lambdas that log into Calls, then opens the panel through
 * withList, whose steps run while the panel is open. The frame's scripted messages record what was
 * shown and supply the answers.
 */
#include "agents/whole_cells.h"
#include "declarations/declarations_panels.h"
#include "deedlist/deedlist_links.h"
#include "deedlist/deedlist_panels.h"
#include "deedlist/woperaciones.h"
#include "deeds/deed_panel.h"
#include "frame/panelgrid.h"
#include "platform/grid/datagrid.h"
#include "runtime/format/qvdtfun_mod.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/readable_texts.h"
#include "support/sample_rows.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

Variant money(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

Variant day(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

// A deed key with only the prefix and number set; the rest take Deed's defaults, which the logs
// show as S-1, 2024, bis 0 and sequence 0.
Deed deedNo(const char *pro, int nro)
{
    Deed d;
    d.pro = QString::fromLatin1(pro);
    d.nro = nro;
    return d;
}

template <class T> T *child(QWidget *panel, const char *name)
{
    // A missing widget is reported by its name.
    T *w = panel->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QString text(QWidget *panel, const char *name)
{
    return child<QLineEdit>(panel, name)->text();
}

void click(QWidget *panel, const char *name)
{
    child<QPushButton>(panel, name)->click();
}

// "A-100" for each listed deed, in list order.
QStringList listed(WOPERACIONES &list)
{
    // Columns 1 and 2 of the list hold the prefix and the number.
    QStringList out;
    for (int r = 0; r < list.list()->rowCount(); ++r)
        out << list.list()->value(r, 1).toText() + '-' + list.list()->value(r, 2).toText();
    return out;
}

// Who was called, with what.
struct Calls
{
    QStringList log;
};

class DeedListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These names fill the panel's agent combo box.
        samples::addListedAgent(data.db(), "S-1", "PEREZ JUAN", 20111111112LL);
        samples::addListedAgent(data.db(), "S-2", "ACOSTA ANA", 27111111150LL);
        insert(data.db(), "DECLARA",
            { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(0) },
                { "DecFecVenc", day(2024, 10, 9) } });
        // The fixture declaration S-1 2024/09-0.
        addHeader(data.db(), deedNo("B", 2), { { "PCabTotalSel", money("10") } });
        // Amounts chosen so the totals can be checked: A-100 100 with certificate 2024/7, A-101 50
        // annulled, A-102 30 with unpaid slip 5, A-103 20 with paid slip 6, A-104 40 annulled with
        // paid slip 7, and B-2 10.
        addHeader(data.db(), deedNo("A", 100),
            { { "PCabTotalSel", money("100") }, { "PCabAnoCons", I(2024) }, { "PCabNroCons", L(7) },
                { "PCabFecha", day(2024, 9, 3) } });
        addHeader(
            data.db(), deedNo("A", 101), { { "PCabTotalSel", money("50") }, { "PCabAnula", "S" } });
        addHeader(data.db(), deedNo("A", 102),
            { { "PCabTotalSel", money("30") }, { "PCabBoleta", L(5) } });
        addHeader(data.db(), deedNo("A", 103),
            { { "PCabTotalSel", money("20") }, { "PCabBoleta", L(6) },
                { "PCabBolFPago", day(2024, 9, 20) } });
        addHeader(data.db(), deedNo("A", 104),
            { { "PCabTotalSel", money("40") }, { "PCabAnula", "S" }, { "PCabBoleta", L(7) },
                { "PCabBolFPago", day(2024, 9, 21) } });
        // Deeds of other declarations of the agent, and of another agent.
        addHeader(data.db(), deedNo("A", 98).withSec(1), { { "DecSec", I(1) } });
        // With A-98 of sequence 1 and the other agent's A-96, none of these three may appear in
        // the list.
        addHeader(data.db(), deedNo("A", 97), { { "DecMes", I(8) } });
        Deed other = deedNo("A", 96);
        other.agent = "S-2";
        addHeader(data.db(), other);

        // Resets every link, then logs recomputation, which the panel calls when it closes.
        deedlist::links() = {};
        deedlist::links().recomputeDeclaration
            = [this](const QString &a, qint16 y, qint16 m, qint16 s) {
                  calls.log << QStringLiteral("recompute %1 %2/%3-%4").arg(a).arg(y).arg(m).arg(s);
              };
    }
    // Clears the links so no later test calls a lambda that captured this fixture.
    void TearDown() override { deedlist::links() = {}; }

    // Opens the list of the declaration and runs the steps while it is open.
    void withList(std::function<void(WOPERACIONES &)> steps, qint16 month = 9)
    {
        // The steps are queued to run once the panel opens, because QVObjDsp shows it and returns
        // only after it has closed.
        FrameFixture::whileOpen<WOPERACIONES>(std::move(steps));
        qint16 forma = 0, year = 2024, sequence = 0;
        QString agent = "S-1";
        // Arguments go by reference; the checks after the call show the panel is closed and that
        // the agent and year come back unchanged.
        WOPERACIONES::QVObjDsp(forma, agent, year, month, sequence);
        EXPECT_EQ(Panel::openedInstance<WOPERACIONES>(), nullptr);
        EXPECT_EQ(agent, "S-1");
        EXPECT_EQ(year, 2024);
    }

    TestDatabase data;
    FrameFixture frame;
    Calls calls;
};

} // namespace

TEST(DeedListRows, PeriodTextAndRowStyles)
{
    // The month is padded to two digits; the sequence is not.
    EXPECT_EQ(deedlist::periodText({ "S-1", 2015, 12, 3 }), "2015/12-3");
    EXPECT_EQ(deedlist::periodText({ "S-1", 2016, 3, 0 }), "2016/03-0");
    const Date paid = *Date::fromYmd(2024, 1, 2);
    using deedlist::RowStyle;
    struct Case
    {
        const char *anula;
        qint32 boleta;
        Date payment;
        RowStyle style;
    } cases[] = {
        { "S", 0, EmptyDate, RowStyle::Annulled },
        { "S", 5, EmptyDate, RowStyle::SlipUnpaid }, // the slip decides over the annulment
        { "", 5, paid, RowStyle::SlipPaid },
        { "S", 5, paid, RowStyle::SlipPaid },
        { "", 0, paid, RowStyle::None }, // a payment date without a slip number
        { "", 0, EmptyDate, RowStyle::None },
    };
    // A paid slip wins, then an unpaid slip, then the annulment; a payment date without a slip
    // number counts for nothing.
    for (const Case &c : cases)
        EXPECT_EQ(deedlist::rowStyle(c.anula, c.boleta, c.payment), c.style) << c.anula << c.boleta;
    EXPECT_EQ(deedlist::styleColours(RowStyle::Annulled).back, "RED");
    EXPECT_EQ(deedlist::styleColours(RowStyle::SlipUnpaid).back, "BLU0");
    EXPECT_EQ(deedlist::styleColours(RowStyle::SlipPaid).back, "BLU");
}

TEST_F(DeedListTest, ListsTheDeclarationsDeedsWithTheirTotalsAndColours)
{
    withList([](WOPERACIONES &list) {
        EXPECT_EQ(list.subWindow()->windowTitle(), "Percepciones");
        EXPECT_EQ(text(&list, "edtQVVPeriodo"), "2024/09-0");
        auto *agent = child<QComboBox>(&list, "dynQVVMaeagente");
        EXPECT_EQ(agent->currentText(), "PEREZ JUAN");
        EXPECT_FALSE(agent->isEnabled());
        EXPECT_EQ(list.dueDate(), *Date::fromYmd(2024, 10, 9));
        EXPECT_EQ(
            listed(list), (QStringList { "A-100", "A-101", "A-102", "A-103", "A-104", "B-2" }));
        // Every deed counts; the annulled ones add no amount, and only the slip with a payment
        // date of a deed in effect counts as paid.
        EXPECT_EQ(text(&list, "edtQVVXperce"), "6");
        // Six deeds are counted. The amount is 100 + 30 + 20 + 10 = 160, leaving out the annulled
        // 50 and 40. Only A-103 is a paid slip of a deed in effect, giving one payment of 20.00,
        // since A-104's paid slip is annulled.
        EXPECT_EQ(text(&list, "edtQVVPcabtotalsel"), "160.00");
        EXPECT_EQ(text(&list, "edtQVVXpagos"), "1");
        EXPECT_EQ(text(&list, "edtQVVXtotalpago"), "20.00");

        DataGrid *grid = list.grid();
        EXPECT_EQ(grid->columnCaption(9), "Total Sellado");
        EXPECT_TRUE(grid->isColumnHidden(0));
        EXPECT_TRUE(grid->isColumnHidden(7));
        EXPECT_FALSE(grid->isColumnHidden(24));
        EXPECT_EQ(grid->cellText(0, 6), "03/09/2024");
        EXPECT_EQ(grid->cellText(1, 15), ""); // the empty payment date
        EXPECT_EQ(grid->cellText(3, 15), "20/09/2024");
        // Styles are applied as rows are drawn, so the grid is rendered before they are read.
        grid->grab(); // the rows are drawn, and coloured as they are
        // By row: A-100 plain, A-101 annulled in red, A-102 unpaid slip, A-103 paid slip, A-104
        // paid slip over its annulment, B-2 plain.
        const QStringList expected = { "", "WHT0RED", "WHT0BLU0", "WHT0BLU", "WHT0BLU", "" };
        for (int r = 0; r < 6; ++r) {
            for (int c : { 1, 2, 9, 25 })
                EXPECT_EQ(grid->cellStyle(r, c), expected[r]) << r << "," << c;
            EXPECT_EQ(grid->cellStyle(r, 5), "") << r; // "Sec" keeps the grid's colours
        }
        EXPECT_EQ(grid->styleSet("WHT0RED")->back, QColor(128, 0, 0));
        EXPECT_EQ(grid->styleSet("WHT0BLU0")->back, QColor(0, 0, 255));
        EXPECT_EQ(grid->styleSet("WHT0BLU")->back, QColor(0, 0, 128));
        EXPECT_EQ(grid->styleSet("WHT0BLU")->fore, QColor(255, 255, 255));
    });
}

TEST_F(DeedListTest, AReadThatFailsIsSaidAndLeavesItsPartEmpty)
{
    // The deeds and the agents cannot be read; the declaration's due date can.
    ASSERT_TRUE(data.db().execute("DROP TABLE PERCABE"));
    ASSERT_TRUE(data.db().execute("DROP TABLE MAESTRO"));
    // Refreshes the cached definitions so the panel's reads meet the dropped tables.
    data.db().invalidateSchema();
    withList([](WOPERACIONES &list) {
        EXPECT_EQ(child<QComboBox>(&list, "dynQVVMaeagente")->currentText(), "");
        EXPECT_EQ(list.dueDate(), *Date::fromYmd(2024, 10, 9));
        EXPECT_EQ(list.list()->rowCount(), 0);
        EXPECT_EQ(text(&list, "edtQVVXperce"), "0");
        EXPECT_EQ(text(&list, "edtQVVPcabtotalsel"), "0.00");
    });
    // One message per failed read, the agents before the deeds; the due date reads fine and shows
    // nothing.
    const QStringList told = frame.messages().texts();
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].contains("MAESTRO")) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains("PERCABE")) << told[1].toStdString();
}

TEST_F(DeedListTest, TheAgentShowsWhereverItsNameFallsAmongManyAgents)
{
    // More agents whose names come first than a drop-down list holds.
    ASSERT_TRUE(data.db().execute(
        "INSERT INTO MAESTRO (MaeAgente, MaeNombre) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 32999) SELECT 'X-' || i, 'ALVAREZ ' || i FROM n"));
    // The 33,000 agents from X-0 to X-32999, all named ALVAREZ, sort before PEREZ; the combo box
    // must still show S-1's name.
    withList([](WOPERACIONES &list) {
        auto *agent = child<QComboBox>(&list, "dynQVVMaeagente");
        EXPECT_EQ(agent->currentText(), "PEREZ JUAN");
        EXPECT_EQ(list.list()->rowCount(), 6);
    });
}

TEST_F(DeedListTest, TheAgentsNameShowsWholeInTheWidestCapitals)
{
    // Forty of each wide capital, one of them outside ASCII, put the combo box's width to the
    // test.
    for (const QChar letter : { u'W', u'M', u'Ñ' }) {
        const QString name(40, letter);
        ASSERT_TRUE(data.db().execute(
            QStringLiteral("UPDATE MAESTRO SET MaeNombre = '%1' WHERE MaeAgente = 'S-1'")
                .arg(name)));
        withList([&](WOPERACIONES &list) {
            auto *agent = child<QComboBox>(&list, "dynQVVMaeagente");
            EXPECT_EQ(agent->currentText(), name);
            EXPECT_FALSE(agent->isEnabled());
            expectShownWhole(*agent);
            // The period stands beside it, inside the panel.
            const QRect period = child<QLineEdit>(&list, "edtQVVPeriodo")->geometry();
            EXPECT_GT(period.left(), agent->geometry().right());
            EXPECT_TRUE(list.rect().contains(period));
            EXPECT_EQ(text(&list, "edtQVVPeriodo"), "2024/09-0");
        });
    }
}

TEST_F(DeedListTest, AnEmptyDeclarationShowsNoDeedAndZeroTotals)
{
    // A declaration of month 10 with no deeds; withList opens it because it is passed 10.
    insert(data.db(), "DECLARA",
        { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(10) }, { "DecSec", I(0) } });
    withList(
        [](WOPERACIONES &list) {
            EXPECT_EQ(list.list()->rowCount(), 0);
            EXPECT_EQ(text(&list, "edtQVVXperce"), "0");
            EXPECT_EQ(text(&list, "edtQVVPcabtotalsel"), "0.00");
            EXPECT_EQ(text(&list, "edtQVVXtotalpago"), "0.00");
            // No deed: nothing to print, pay or reactivate.
            click(&list, "Btn_emision");
            click(&list, "Btn_pago");
            click(&list, "Btn_activa");
        },
        10);
    // Of the three buttons only printing speaks when there is no deed; paying and reactivating do
    // nothing.
    EXPECT_EQ(frame.messages().texts(), QStringList { "No Imprime Constancia" });
}

TEST_F(DeedListTest, ModifyIsRefusedForAPaidSlipAndOpensTheDeedOtherwise)
{
    // Logs the key it was given and adds deed A-50 to the same declaration, so the reload can be
    // checked.
    deedlist::links().modifyDeed
        = [this](QString &a, qint16 &ano, qint16 &bis, qint32 &nro, QString &pro, qint16 &sec,
              qint16 &decAno, qint16 &decMes, qint16 &decSec) {
              calls.log << QStringLiteral("modify %1 %2-%3-%4-%5-%6 %7/%8-%9")
                               .arg(a, pro)
                               .arg(nro)
                               .arg(ano)
                               .arg(bis)
                               .arg(sec)
                               .arg(decAno)
                               .arg(decMes)
                               .arg(decSec);
              insert(data.db(), "PERCABE",
                  deedNo("A", 50).key()
                      + Row { { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(0) } });
          };
    withList([&](WOPERACIONES &list) {
        // Row 3 holds A-103, whose slip has a payment date.
        list.list()->setCurrentRow(3); // A-103, slip paid
        click(&list, "Btn_modifica");
        EXPECT_EQ(frame.messages().texts(),
            QStringList { "Ya tiene Cargado un Pago Anticipado. No puede Modificar" });
        EXPECT_TRUE(calls.log.isEmpty());
        EXPECT_EQ(list.list()->currentRow(), 3);

        list.list()->setCurrentRow(2); // A-102, slip without payment date
        click(&list, "Btn_modifica");
        // The key reads pro-nro-ano-bis-sec, then the declaration's year/month-sequence.
        EXPECT_EQ(calls.log, QStringList { "modify S-1 A-102-2024-0-0 2024/9-0" });
        // Reloaded with the new deed, standing on the same line.
        EXPECT_EQ(list.list()->rowCount(), 7);
        // A-50 sorts first, so row index 2 is kept and now holds A-101 rather than A-102.
        EXPECT_EQ(list.list()->currentRow(), 2);
        EXPECT_EQ(list.currentDeed().PCabEsNro, 101);
        EXPECT_EQ(text(&list, "edtQVVXperce"), "7");
    });
}

TEST_F(DeedListTest, ANewDeedIsEnteredForTheDeclarationAndTheListStartsOver)
{
    // Adds A-105 with 5.50 to the declaration, as an entered deed would.
    deedlist::links().newDeed = [this](QString &a, qint16 &y, qint16 &m, qint16 &s) {
        calls.log << QStringLiteral("new %1 %2/%3-%4").arg(a).arg(y).arg(m).arg(s);
        insert(data.db(), "PERCABE",
            deedNo("A", 105).key()
                + Row { { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(0) },
                    { "PCabTotalSel", money("5.5") } });
    };
    withList([&](WOPERACIONES &list) {
        list.list()->setCurrentRow(4);
        click(&list, "Btn_nuevaop");
        EXPECT_EQ(calls.log, QStringList { "new S-1 2024/9-0" });
        // A new deed sends the list back to its first row, whatever was selected before.
        EXPECT_EQ(list.list()->currentRow(), 0);
        EXPECT_EQ(text(&list, "edtQVVXperce"), "7");
        // 160.00 + 5.50 = 165.50.
        EXPECT_EQ(text(&list, "edtQVVPcabtotalsel"), "165.50");
    });
}

TEST_F(DeedListTest, ACertificateIsMarkedPrintedOnlyWhenItWasProduced)
{
    bool produce = false;
    // The returned flag says whether a certificate was produced; only then is it marked as
    // printed.
    deedlist::links().printCertificate = [&](QString &a, qint32 &nro, qint16 &ano, qint16 &sec) {
        calls.log << QStringLiteral("print %1 %2/%3 %4").arg(a).arg(nro).arg(ano).arg(sec);
        return produce;
    };
    deedlist::links().markCertificatePrinted = [&](const QString &a, qint16 ano, qint16 bis,
                                                   qint32 nro, const QString &pro, qint16 sec) {
        calls.log << QStringLiteral("mark %1 %2-%3-%4-%5-%6")
                         .arg(a, pro)
                         .arg(nro)
                         .arg(ano)
                         .arg(bis)
                         .arg(sec);
    };
    withList([&](WOPERACIONES &list) {
        // Row 1 holds A-101, which has no certificate year, so nothing is printed.
        list.list()->setCurrentRow(1); // no certificate year
        click(&list, "Btn_emision");
        EXPECT_EQ(frame.messages().texts(), QStringList { "No Imprime Constancia" });
        EXPECT_TRUE(calls.log.isEmpty());

        list.list()->setCurrentRow(0);
        // produce is still false here, so the print is logged without a mark.
        click(&list, "Btn_emision"); // the destination prompt cancelled
        produce = true;
        click(&list, "Btn_emision");
        // Two prints and one mark, all for A-100's certificate 7/2024.
        EXPECT_EQ(calls.log,
            (QStringList {
                "print S-1 7/2024 0", "print S-1 7/2024 0", "mark S-1 A-100-2024-0-0" }));
        EXPECT_EQ(list.list()->currentRow(), 0);
    });
}

TEST_F(DeedListTest, AdvancePaymentsOpenForADeedWithTaxOnly)
{
    // A-90 has no PCabTotalSel and sorts before A-100, so it stands on row 0 when the list opens.
    addHeader(data.db(), deedNo("A", 90)); // no tax
    deedlist::links().advancePayments
        = [&](QString &a, qint16 &ano, qint16 &bis, qint32 &nro, QString &pro, qint16 &sec,
              Date &due, qint32 &boleta, Currency &total, Date &payment) {
              calls.log << QStringLiteral("pay %1 %2-%3-%4-%5-%6 %7 %8 %9 %10")
                               .arg(a, pro)
                               .arg(nro)
                               .arg(ano)
                               .arg(bis)
                               .arg(sec)
                               .arg(qvdtfun_mod::DateToText(due, "dd/mm/yyyy"))
                               .arg(boleta)
                               .arg(total.toText())
                               .arg(payment.isEmpty());
          };
    withList([&](WOPERACIONES &list) {
        ASSERT_FALSE(listed(list).isEmpty());
        ASSERT_EQ(listed(list).first(), "A-90");
        click(&list, "Btn_pago");
        // A deed without tax opens no payment panel and shows no message.
        EXPECT_TRUE(calls.log.isEmpty());
        // With A-90 first, row 3 holds A-102.
        list.list()->setCurrentRow(3);
        click(&list, "Btn_pago");
        // The declaration's due date 09/10/2024, slip 5, total 30, and 1 for a payment date that
        // is still empty.
        EXPECT_EQ(calls.log, QStringList { "pay S-1 A-102-2024-0-0 09/10/2024 5 30 1" });
        EXPECT_EQ(list.list()->currentRow(), 3);
        EXPECT_TRUE(frame.messages().texts().isEmpty());
    });
}

TEST_F(DeedListTest, ReactivationAsksAndBringsTheDeedBackIntoEffect)
{
    // A-101 gets a line of 50, which counts toward the total once the deed is back in effect.
    addLine(data.db(), deedNo("A", 101), 1, "50");
    withList([&](WOPERACIONES &list) {
        list.list()->setCurrentRow(0); // in effect: nothing happens
        click(&list, "Btn_activa");
        EXPECT_TRUE(frame.messages().texts().isEmpty());

        list.list()->setCurrentRow(1); // A-101, annulled
        // The scripted answer goes to the next question asked.
        frame.messages().answer(messages::Answer::No);
        click(&list, "Btn_activa");
        EXPECT_EQ(headerField(data.db(), deedNo("A", 101), "PCabAnula").toText(), "S");
        EXPECT_EQ(list.list()->currentRow(), 1);

        frame.messages().answer(messages::Answer::Yes);
        click(&list, "Btn_activa");
        ASSERT_EQ(frame.messages().texts(),
            (QStringList { "Esta por dejar Activar una Escritura Sin Efecto!. Confirma?",
                "Esta por dejar Activar una Escritura Sin Efecto!. Confirma?" }));
        // The question offers No by default.
        EXPECT_EQ(frame.messages().shown().last().defaultAnswer, messages::Answer::No);
        EXPECT_EQ(headerField(data.db(), deedNo("A", 101), "PCabAnula").toText(), "");
        // After a reactivation the list starts over at row 0.
        EXPECT_EQ(list.list()->currentRow(), 0);
        // 160.00 plus A-101's 50.00, now in effect.
        EXPECT_EQ(text(&list, "edtQVVPcabtotalsel"), "210.00");
    });
}

TEST_F(DeedListTest, ClosingRecomputesTheDeclarationEvenWhenNothingChanged)
{
    // Closing through the button logs one recomputation even though nothing changed.
    withList([](WOPERACIONES &list) { click(&list, "Btn_cancel"); });
    EXPECT_EQ(calls.log, QStringList { "recompute S-1 2024/9-0" });

    // With the declarations' own recomputation the row follows the deeds.
    declarations::registerPanels();
    // With the declarations' panels registered, the real recomputation runs when the panel closes
    // after these empty steps.
    withList([](WOPERACIONES &) {});
    db::TableCursor row(data.db(), "DECLARA", "IDECLARA", true);
    ASSERT_TRUE(row.open());
    ASSERT_TRUE(row.seek(db::TableCursor::Seek::Equal, { "S-1", I(2024), I(9), I(0) }));
    // Six deeds, two of them annulled (A-101 and A-104), and 160 collected from those in effect.
    EXPECT_EQ(row.number("DecCantEsc"), 6);
    EXPECT_EQ(row.number("DecCantEscAnu"), 2);
    EXPECT_EQ(row.currency("DecTotalPercibido"), money("160").toCurrency());
}

TEST_F(DeedListTest, AHeaderClickSortsUntilTheNextReload)
{
    withList([](WOPERACIONES &list) {
        // Column 9 is "Total Sellado"; the first click sorts by amount upward: 10, 20, 30, 40, 50,
        // 100.
        emit list.grid()->headerClicked(9);
        EXPECT_EQ(
            listed(list), (QStringList { "B-2", "A-103", "A-102", "A-104", "A-101", "A-100" }));
        // A second click on the same column reverses the order.
        emit list.grid()->headerClicked(9);
        EXPECT_EQ(
            listed(list), (QStringList { "A-100", "A-101", "A-104", "A-102", "A-103", "B-2" }));
        // Reloading drops the sort and goes back to key order.
        list.refresh();
        EXPECT_EQ(
            listed(list), (QStringList { "A-100", "A-101", "A-102", "A-103", "A-104", "B-2" }));
    });
}

TEST_F(DeedListTest, AKeptLineThatNoLongerExistsGivesTheFirstLine)
{
    deedlist::links().modifyDeed = [this](QString &, qint16 &, qint16 &, qint32 &, QString &,
                                       qint16 &, qint16 &, qint16 &, qint16 &) {
        // Deletes B-2, the deed on row 5, while it is being modified.
        ASSERT_TRUE(data.db().execute("DELETE FROM PERCABE WHERE PCabEsPro = 'B'"));
    };
    withList([](WOPERACIONES &list) {
        list.list()->setCurrentRow(5);
        click(&list, "Btn_modifica");
        EXPECT_EQ(list.list()->rowCount(), 5);
        // Row 5 no longer exists after the reload, so the list falls back to row 0.
        EXPECT_EQ(list.list()->currentRow(), 0);
    });
}

// Not a check: with KOLVA_LOOK set (in seconds) the fixture's list stays open on the screen that
// long (five seconds at most), for a screenshot.
TEST_F(DeedListTest, LookAtTheList)
{
    const int seconds = qEnvironmentVariableIntValue("KOLVA_LOOK");
    if (seconds <= 0)
        GTEST_SKIP() << "set KOLVA_LOOK to look at the list";
    frame.main().resize(1000, 640);
    // KOLVA_GRAPH: the folder of the program's pictures.
    qv_stdfu_mod::SetGraphPath(qEnvironmentVariable("KOLVA_GRAPH"));
    // Keeps the panel on screen by running a local event loop for the given number of seconds.
    withList([seconds](WOPERACIONES &list) {
        list.list()->setCurrentRow(2);
        QEventLoop wait;
        QTimer::singleShot(seconds * 1000, &wait, &QEventLoop::quit);
        wait.exec();
    });
}

TEST_F(DeedListTest, TheButtonsOpenTheDeedPanelsOfTheDeclaration)
{
    // Registers the real panels, so the buttons open WNUEVAPERCEPCION and WMODFICAPERCEPCION
    // instead of logging.
    deedlist::registerPanels();
    DeedPanelParams opened;
    withList([&](WOPERACIONES &list) {
        // Queued before the click, so the parameters are captured while the new-deed panel is
        // open.
        FrameFixture::whileOpen<WNUEVAPERCEPCION>(
            [&](WNUEVAPERCEPCION &panel) { opened = panel.params; });
        click(&list, "Btn_nuevaop");
        EXPECT_EQ(opened.MaeAgente, "S-1");
        EXPECT_EQ(opened.DecAno, 2024);
        EXPECT_EQ(opened.DecMes, 9);
        EXPECT_EQ(opened.DecSec, 0);

        // Row 1 holds A-101; modifying opens it with its key and the declaration's month.
        list.list()->setCurrentRow(1);
        FrameFixture::whileOpen<WMODFICAPERCEPCION>(
            [&](WMODFICAPERCEPCION &panel) { opened = panel.params; });
        click(&list, "Btn_modifica");
        EXPECT_EQ(opened.PCabEsPro, "A");
        EXPECT_EQ(opened.PCabEsNro, 101);
        EXPECT_EQ(opened.PCabEsAno, 2024);
        EXPECT_EQ(opened.DecMes, 9);
        EXPECT_EQ(list.list()->currentRow(), 1);
    });
}

// A later sequence for the same month makes the listed version read-only: each change is refused
// with a message, while viewing, printing and the closing recomputation still run.
TEST_F(DeedListTest, AReplacedDeclarationListsItsDeedsButRefusesToChangeThem)
{
    // The month's rectification 2024/09-1 replaces the listed 2024/09-0.
    insert(data.db(), "DECLARA",
        { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(1) } });
    // Each link logs only enough to show whether it ran.
    auto &links = deedlist::links();
    links.newDeed = [this](QString &, qint16 &, qint16 &, qint16 &) { calls.log << "new"; };
    links.modifyDeed
        = [this](QString &, qint16 &, qint16 &, qint32 &nro, QString &, qint16 &, qint16 &,
              qint16 &, qint16 &) { calls.log << QString("open %1").arg(nro); };
    links.advancePayments = [this](QString &, qint16 &, qint16 &, qint32 &, QString &, qint16 &,
                                Date &, qint32 &, Currency &, Date &) { calls.log << "pay"; };
    links.printCertificate = [this](QString &, qint32 &nro, qint16 &, qint16 &) {
        calls.log << QString("print %1").arg(nro);
        return false;
    };
    // One Yes is queued; it stays unused because the reactivation is refused before any question
    // is asked.
    frame.messages().answer(messages::Answer::Yes);
    // All these clicks must leave the database exactly as it was.
    const QStringList before = snapshot(data.db());
    withList([&](WOPERACIONES &list) {
        click(&list, "Btn_nuevaop");
        list.list()->setCurrentRow(1); // A-101, annulled
        click(&list, "Btn_activa");
        EXPECT_EQ(list.list()->currentRow(), 1);
        list.list()->setCurrentRow(2); // A-102, a slip to pay
        click(&list, "Btn_pago");
        // The deed opens (read-only, in its own panel) and its certificate prints.
        click(&list, "Btn_modifica");
        list.list()->setCurrentRow(0); // A-100, with its certificate
        click(&list, "Btn_emision");
        click(&list, "Btn_cancel");
    });
    const QString refused
        = "Declaración Jurada Rectificada. Trabaje con la DDJJ 2024/09-1. No puede Modificar!";
    // Three refusals: the new deed, the reactivation and the payment.
    EXPECT_EQ(frame.messages().texts(), QStringList(3, refused));
    EXPECT_EQ(frame.messages().pendingAnswers(), 1); // no question was asked
    // Modifying opens A-102 and printing reaches A-100's certificate 7; closing still recomputes
    // version 0.
    EXPECT_EQ(calls.log, (QStringList { "open 102", "print 7", "recompute S-1 2024/9-0" }));
    EXPECT_EQ(snapshot(data.db()), before);
}
