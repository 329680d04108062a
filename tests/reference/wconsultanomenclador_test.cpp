/*
 * GUI tests for the WCONSULTANOMENCLADOR panel, which lists OPERA rows sorted by concept, shows
 * the current row's detail, filters by code, concept and description, and either hands a chosen
 * code back or is only browsed. Each test gives FrameFixture::whileOpen a lambda that drives the
 * panel through its named child widgets and copies what it sees into locals. It then opens the
 * panel with QV_DISP_MOD::OpenRegistered or with QVObjDsp, whose mode and code are passed by
 * reference, and the expectations run after that call returns. A typed filter stays pending until
 * the grid takes focus, the search button is clicked or F5 is pressed.
 */
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/grid/datagrid.h"
#include "reference/wconsultanomenclador.h"
#include "reference_fixture.h"
#include "runtime/report/askdia2.h"
#include "runtime/report/qv_askm_mod.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace reference_test;

namespace {

class NomenclatorPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests open the panel by name, so its openers must be registered before any of them
        // runs.
        registerNomenclatorPanels();
        // The type helper moves focus between fields, and those focus changes only take effect
        // inside an active window.
        frame.main().activateWindow();
        QApplication::processEvents();
        // Listed by concept, whatever the code.
        addOperation(35, "COMPRAVENTA", "0.015", "VENTA DE INMUEBLE URBANO", "CALCULO 35");
        // Sorted by concept, the four seeded rows come out as 12, 35, 7, 40, which differs from
        // both numeric and insertion order.
        addOperation(12, "CESION", "0.0075", "CESION DE DERECHOS", "CALCULO 12");
        addOperation(40, "VENTA DE AUTOMOTOR", "0.02", "SIN INMUEBLE", "CALCULO 40");
        addOperation(7, "VENTA CON INMUEBLE", "0.025", "OTRA", "CALCULO 7");
    }

    static void addOperation(int code, const QString &conceptText, const char *rate,
        const QString &descrip, const QString &calculo)
    {
        // OperaNorma1 is stored in lower case and the panel is expected to show it upper-cased
        // ("LEY 35"). OperaMin2017 is 150.5 on every row, and OperaInmue is 1 only for code 35.
        insert("OPERA",
            { { "OperaNro", I(code) }, { "OperaConcepto", conceptText },
                { "OperaDescrip", descrip }, { "OperaCalculo", calculo },
                { "OperaNorma1", "ley " + QString::number(code) },
                { "OperaAlic", *Currency::fromText(rate) },
                { "OperaMin2017", *Currency::fromText("150.5") },
                { "OperaInmue", I(code == 35) } });
    }
    // The tests compare this with nullptr to check that a way of closing really shut the panel.
    static WCONSULTANOMENCLADOR *picker() { return Panel::openedInstance<WCONSULTANOMENCLADOR>(); }
    template <class W> static W *child(Panel &p, const char *name)
    {
        return p.findChild<W *>(QString::fromLatin1(name));
    }
    static QString text(Panel &p, const char *name) { return child<QLineEdit>(p, name)->text(); }
    // Reads the display text of column c, row by row, through the grid's model. The tests use
    // column 0 for the code, column 1 for the concept and column 8 for the rate.
    static QStringList column(WCONSULTANOMENCLADOR &p, int c)
    {
        QStringList out;
        for (int r = 0; r < p.panelGrid()->rowCount(); ++r)
            out << p.panelGrid()->grid()->model()->index(r, c).data().toString();
        return out;
    }
    // Types into a filter field and leaves it for another field (no reload yet).
    static void type(Panel &p, const char *name, const QString &value)
    {
        // The events are processed before selectAll so that focus-in handling cannot undo the
        // selection. The selection makes the typed text replace the old value.
        auto *edit = child<QLineEdit>(p, name);
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        edit->selectAll();
        // keyClicks with an empty string sends no keys and would leave the old text selected, so
        // Delete is what clears the field.
        if (value.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, value);
    }
    // Moving focus into the grid is what applies the pending filters; the before and after columns
    // of the filter test depend on it.
    static void enterGrid(WCONSULTANOMENCLADOR &p)
    {
        p.panelGrid()->grid()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    TestDatabase database;
    FrameFixture frame;
};

} // namespace

TEST_F(NomenclatorPanelTest, ListsByConceptWithTheDetailOfTheCurrentRow)
{
    // With an accented first letter this row must sort between COMPRAVENTA and VENTA CON INMUEBLE,
    // not after every other concept.
    addOperation(15, "ÚNICA VIVIENDA", "0.01", "VIVIENDA", "CALCULO 15");
    QStringList codes, concepts, rates;
    QString count, norma, rate, minimum, inmue, calculo, descrip, afterMove, rateAfterMove;
    bool selectEnabled = true;
    FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&](WCONSULTANOMENCLADOR &p) {
        codes = column(p, 0);
        concepts = column(p, 1);
        rates = column(p, 8);
        count = text(p, "edtQVVXson");
        selectEnabled = child<QPushButton>(p, "Btn_seleccionar")->isEnabled();
        // In concept order row 1 is operation 35, the only one with OperaInmue set, so its detail
        // shows 1 and "LEY 35".
        p.panelGrid()->setCurrentRow(1);
        QApplication::processEvents();
        norma = text(p, "edtQVVOperanorma1");
        rate = text(p, "edtQVVOperaalic");
        minimum = text(p, "edtQVVOperamin2017");
        inmue = text(p, "edtQVVOperainmue");
        calculo = child<QPlainTextEdit>(p, "edtQVVOperacalculo")->toPlainText();
        descrip = child<QPlainTextEdit>(p, "edtQVVOperadescrip2")->toPlainText();
        // Going back to row 0 (operation 12) checks that the description and rate follow the
        // current row instead of keeping the last values shown.
        p.panelGrid()->setCurrentRow(0);
        QApplication::processEvents();
        afterMove = child<QPlainTextEdit>(p, "edtQVVOperadescrip2")->toPlainText();
        rateAfterMove = text(p, "edtQVVOperaalic");
    });
    // Opening the panel lets the lambda above run; everything below reads only what the lambda
    // captured.
    QV_DISP_MOD::OpenRegistered(QStringLiteral("WCONSULTANOMENCLADOR"));

    // In the alphabet's order, accents aside.
    EXPECT_EQ(codes, (QStringList { "12", "35", "15", "7", "40" }));
    EXPECT_EQ(concepts,
        (QStringList { "CESION", "COMPRAVENTA", "ÚNICA VIVIENDA", "VENTA CON INMUEBLE",
            "VENTA DE AUTOMOTOR" }));
    // Rates as stored: the fraction with its four decimals, none rounded away.
    EXPECT_EQ(rates, (QStringList { "0.0075", "0.0150", "0.0100", "0.0250", "0.0200" }));
    EXPECT_EQ(count, "5");
    EXPECT_FALSE(selectEnabled); // the menu opens it to browse
    EXPECT_EQ(norma, "LEY 35");
    EXPECT_EQ(rate, "0.0150");
    // The minimum 150.5 is shown with two decimals, while the rates keep four.
    EXPECT_EQ(minimum, "150.50");
    EXPECT_EQ(inmue, "1");
    EXPECT_EQ(calculo, "CALCULO 35");
    EXPECT_EQ(descrip, "VENTA DE INMUEBLE URBANO");
    EXPECT_EQ(afterMove, "CESION DE DERECHOS");
    EXPECT_EQ(rateAfterMove, "0.0075");
}

TEST_F(NomenclatorPanelTest, FiltersApplyOnlyWhenConfirmed)
{
    struct Case
    {
        const char *what;
        const char *code;
        const char *conceptText;
        const char *descrip;
        QStringList codes;
    };
    // Every filter field is typed in each case, with empty strings clearing the fields a case does
    // not use. A code and a concept must both match ("12" with "COMPRA" gives nothing). The % in
    // "venta%inmueble" joins two words, so the filter picks 7 and leaves out 40.
    const Case cases[] = {
        { "code and concept", "35", "compra", "", { "35" } },
        { "code that does not match the concept", "12", "COMPRA", "", {} },
        { "a % between two words", "", "venta%inmueble", "", { "7" } },
        { "description anywhere", "", "", "inmueble", { "35", "40" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList before, after;
        QString typedShown, count;
        FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&](WCONSULTANOMENCLADOR &p) {
            type(p, "edtQVVOperanro", c.code);
            type(p, "edtQVVOperaconcepto", c.conceptText);
            type(p, "edtQVVOperadescrip", c.descrip);
            // Focus goes back to the code field so that the last field typed is left without any
            // reload.
            child<QLineEdit>(p, "edtQVVOperanro")->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            // Typed and left, not confirmed: the list stands, the filter shows in capitals.
            before = column(p, 0);
            typedShown = text(p, "edtQVVOperaconcepto");
            enterGrid(p);
            after = column(p, 0);
            count = text(p, "edtQVVXson");
        });
        // The panel is opened afresh in each case with mode 0 and code 0, so every case starts
        // from the full list of four rows.
        qint16 opcion = 0;
        qint32 code = 0;
        WCONSULTANOMENCLADOR::QVObjDsp(opcion, code);
        EXPECT_EQ(before.size(), 4);
        EXPECT_EQ(typedShown, QString::fromLatin1(c.conceptText).toUpper());
        EXPECT_EQ(after, c.codes);
        EXPECT_EQ(count, QString::number(c.codes.size()));
    }

    // "Buscar" and F5 reload too.
    QStringList byButton, byF5;
    FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&](WCONSULTANOMENCLADOR &p) {
        type(p, "edtQVVOperaconcepto", "VENTA");
        child<QPushButton>(p, "Btn_bactividad")->click();
        byButton = column(p, 0);
        // Because type selects all first, CESION replaces VENTA, and F5 applies it alone, leaving
        // only operation 12.
        type(p, "edtQVVOperaconcepto", "CESION");
        QTest::keyClick(&p, Qt::Key_F5);
        byF5 = column(p, 0);
    });
    QV_DISP_MOD::OpenRegistered(QStringLiteral("WCONSULTANOMENCLADOR"));
    EXPECT_EQ(byButton, (QStringList { "35", "7", "40" }));
    EXPECT_EQ(byF5, (QStringList { "12" }));
}

TEST_F(NomenclatorPanelTest, SelectionHandsTheCodeBackAndEveryOtherCloseLeavesItAsPassed)
{
    qint16 opcion = 0;
    qint32 code = 99;
    bool selectEnabled = false;
    FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&](WCONSULTANOMENCLADOR &p) {
        selectEnabled = child<QPushButton>(p, "Btn_seleccionar")->isEnabled();
        // In concept order row 2 is operation 7, so 7 replaces the 99 that was passed in.
        p.panelGrid()->setCurrentRow(2);
        QApplication::processEvents();
        child<QPushButton>(p, "Btn_seleccionar")->click();
    });
    EXPECT_EQ(WCONSULTANOMENCLADOR::QVObjDsp(opcion, code), 0);
    EXPECT_TRUE(selectEnabled);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(opcion, 0);
    EXPECT_EQ(picker(), nullptr);

    // Each case leaves row 1 (operation 35) current and closes the panel another way; passed must
    // stay 99, which shows that none of these closes selects.
    const std::pair<const char *, std::function<void(WCONSULTANOMENCLADOR &)>> closes[] = {
        { "cancel button", [](auto &p) { child<QPushButton>(p, "Btn_cancel")->click(); } },
        { "Esc", [](auto &p) { QTest::keyClick(&p, Qt::Key_Escape); } },
        { "close box", [](auto &p) { p.closePanel(); } },
        { "Enter on the grid",
            [](auto &p) {
                // Return on the grid does not select, so closePanel is still needed to end this
                // case like the others.
                enterGrid(p);
                QTest::keyClick(p.panelGrid()->grid(), Qt::Key_Return);
                p.closePanel();
            } },
    };
    for (const auto &[name, close] : closes) {
        SCOPED_TRACE(name);
        qint16 mode = 0;
        qint32 passed = 99;
        // A structured binding cannot be captured by a lambda before C++20, so the callable is
        // first copied into an ordinary variable.
        auto closeIt = close;
        FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&, closeIt](WCONSULTANOMENCLADOR &p) {
            p.panelGrid()->setCurrentRow(1);
            QApplication::processEvents();
            closeIt(p);
        });
        WCONSULTANOMENCLADOR::QVObjDsp(mode, passed);
        EXPECT_EQ(picker(), nullptr);
        EXPECT_EQ(passed, 99);
    }

    // Browsing: no selection, the code comes back as passed.
    qint16 browse = 1;
    qint32 browsed = 35;
    FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&](WCONSULTANOMENCLADOR &p) {
        selectEnabled = child<QPushButton>(p, "Btn_seleccionar")->isEnabled();
        p.panelGrid()->setCurrentRow(3);
        // The slot is called directly because the button is disabled in browse mode. Row 3 is
        // operation 40, and the code must still come back as 35 with no message shown.
        p.selectOperation();
    });
    WCONSULTANOMENCLADOR::QVObjDsp(browse, browsed);
    EXPECT_FALSE(selectEnabled);
    EXPECT_EQ(browsed, 35);
    EXPECT_EQ(browse, 1);
    EXPECT_TRUE(frame.messages().texts().isEmpty());
}

TEST_F(NomenclatorPanelTest, SelectingOnAnEmptyListHandsBackZero)
{
    qint16 opcion = 0;
    qint32 code = 35;
    FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&](WCONSULTANOMENCLADOR &p) {
        // NINGUNA matches no concept, so the search empties the list and the select button has no
        // row to hand back.
        type(p, "edtQVVOperaconcepto", "NINGUNA");
        child<QPushButton>(p, "Btn_bactividad")->click();
        child<QPushButton>(p, "Btn_seleccionar")->click();
    });
    WCONSULTANOMENCLADOR::QVObjDsp(opcion, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(picker(), nullptr);
}

TEST_F(NomenclatorPanelTest, ImportRebuildsTheListEvenWhenCancelled)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, operaLine(1, "MUTUO") + operaLine(2, "ANTICRESIS"));
    QStringList afterCancel, afterImport;
    FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&](WCONSULTANOMENCLADOR &p) {
        type(p, "edtQVVOperaconcepto", "CESION");
        {
            // Cancelled: the typed filter takes effect all the same.
            FileChoice cancel("");
            // Even with the file choice cancelled, the click applies the pending CESION filter and
            // shows "Cancela".
            child<QPushButton>(p, "Btn_actual")->click();
        }
        afterCancel = column(p, 0);
        // Clears the concept filter so that the imported rows are listed without one.
        type(p, "edtQVVOperaconcepto", "");
        // The cancelling FileChoice went out of scope with its block, so this one supplies the
        // path for the second click.
        FileChoice choose(path);
        child<QPushButton>(p, "Btn_actual")->click();
        // Only the two imported concepts are listed, in alphabetical order, and none of the seeded
        // ones remains.
        afterImport = column(p, 1);
    });
    QV_DISP_MOD::OpenRegistered(QStringLiteral("WCONSULTANOMENCLADOR"));
    EXPECT_EQ(afterCancel, QStringList { "12" });
    EXPECT_EQ(afterImport, (QStringList { "ANTICRESIS", "MUTUO" }));
    EXPECT_EQ(frame.messages().texts(),
        (QStringList { "Cancela", "Actualizado! 2 operaciones importadas." }));
}

TEST_F(NomenclatorPanelTest, PrintAsksForTheDestinationAndLeavesTheListAsItWas)
{
    int asked = 0;
    // The hook counts each dialog and presses the button at index 1 instead of waiting for a user.
    qv_askm_mod::setDialogRunner([&](AskDia2 &dlg) {
        ++asked;
        dlg.AskBtn[1]->click();
    });
    QStringList before, after;
    FrameFixture::whileOpen<WCONSULTANOMENCLADOR>([&](WCONSULTANOMENCLADOR &p) {
        type(p, "edtQVVOperaconcepto", "CESION");
        before = column(p, 0);
        child<QPushButton>(p, "Btn_imprimir")->click();
        after = column(p, 0);
    });
    QV_DISP_MOD::OpenRegistered(QStringLiteral("WCONSULTANOMENCLADOR"));
    // The hook captures this test's local counter by reference, so it is cleared before that
    // counter goes out of scope.
    qv_askm_mod::setDialogRunner({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(after, before);
    // Printing does not apply the pending CESION filter, unlike the import button, so all four
    // rows remain.
    EXPECT_EQ(after.size(), 4);
}
