/*
 * These tests drive the taxpayer roll WPADRON and its data form WDATOSCONTRIB over a PADRON table
 * that SetUp seeds with taxpayers 3, 5 and 9. pick() hands a script to FrameFixture::whileOpen,
 * opens the roll with WPADRON::QVObjDsp(passed, option), checks that the roll has closed, and
 * returns the number as the roll left it. The tests use option 1 for choosing and 0 for browsing.
 * A script for the form is handed to whileOpen before the roll's button or action that opens it,
 * and the roll's list, counter and current row are checked after that action returns. Filters take
 * effect only once focus moves to the grid.
 */
#include "agents/wdatoscontrib.h"
#include "agents/wpadron.h"
#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "frame/qvmenubar.h"
#include "frame/ukolva.h"
#include "platform/grid/datagrid.h"
#include "support/frame_fixture.h"
#include "support/menu_entries.h"
#include "support/sample_rows.h"
#include "support/test_database.h"
#include "whole_cells.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace samples;

namespace {

// Every taxpayer gets agent S-1 and street MITRE. The CUIT defaults to 20111111112 and the type to
// 1, and the CUIT is stored as a Currency value.
void addTaxpayer(db::Database &d, int nro, const QString &name, qint64 cuit = 20111111112LL,
    const Variant &type = Variant::integer(1))
{
    insert(d, "PADRON",
        { { "PadronNro", I(nro) }, { "MaeAgente", "S-1" }, { "PadronNomCont", name },
            { "PadronTipo", type }, { "PadronCuitCont", Currency::fromInt(cuit) },
            { "PadronCalleCont", "MITRE" } });
}

template <class T> T *child(QWidget *panel, const char *name)
{
    T *w = panel->findChild<T *>(QString::fromLatin1(name));
    // A missing widget is reported by name as a non-fatal failure, and null is still returned.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QStringList listedNames(WPADRON &roll)
{
    QStringList out;
    // Column 1 is the name. Rows are read in the list's current order, so the result follows any
    // sort or filter.
    for (int r = 0; r < roll.list()->rowCount(); ++r)
        out << roll.list()->value(r, 1).toText();
    return out;
}

// The roll opened as the deed panels open it: the number comes back through the parameter.
qint16 pick(qint16 passed, qint16 option, std::function<void(WPADRON &)> script)
{
    // The script is given before the open call so it runs against the roll that call shows.
    FrameFixture::whileOpen<WPADRON>(std::move(script));
    WPADRON::QVObjDsp(passed, option);
    EXPECT_EQ(Panel::openedInstance<WPADRON>(), nullptr);
    // Returns whatever the roll left in passed, which is the original number when the roll closed
    // without choosing.
    return passed;
}

void typeFilter(WPADRON &roll, const QString &text)
{
    auto *filter = child<QLineEdit>(&roll, "edtQVVMaenombre");
    filter->setFocus();
    QApplication::processEvents();
    filter->selectAll();
    // Delete clears the selected old filter before typing, so an empty text leaves the field
    // empty.
    QTest::keyClick(filter, Qt::Key_Delete);
    QTest::keyClicks(filter, text);
    // Moving to the grid takes the filter into effect.
    child<DataGrid>(&roll, "ctrS6gs")->setFocus();
    QApplication::processEvents();
}

class TaxpayerRollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTaxpayerPanels();
        addTaxpayer(data.db(), 3, "PEREZ JUAN");
        addTaxpayer(data.db(), 5, "GOMEZ ANA", 27111111150LL, Variant::integer(2));
        // ALVAREZ LUIS, with CUIT 123 and a Null type, sorts first, so its cells are row 0.
        addTaxpayer(data.db(), 9, "ALVAREZ LUIS", 123, Variant::null());
    }

    TestDatabase data;
    FrameFixture frame;
};

} // namespace

TEST_F(TaxpayerRollTest, ListsTheRollByNameWithItsColumnsAndCounter)
{
    pick(0, 0, [](WPADRON &roll) {
        EXPECT_EQ(roll.subWindow()->windowTitle(), "Padron de Contribuyentes");
        EXPECT_EQ(listedNames(roll), (QStringList { "ALVAREZ LUIS", "GOMEZ ANA", "PEREZ JUAN" }));
        EXPECT_EQ(child<QLineEdit>(&roll, "edtQVVCantidad")->text(), "3");
        auto *grid = child<DataGrid>(&roll, "ctrS6gs");
        // Captions are checked by column index, which fixes the order: number, name, CUIT, type.
        EXPECT_EQ(grid->columnCaption(0), "Padron Nro");
        EXPECT_EQ(grid->columnCaption(1), "Nombre Contrib");
        EXPECT_EQ(grid->columnCaption(2), "Cuit Contrib");
        EXPECT_EQ(grid->columnCaption(3), "Tipo");
        // A Null type shows "0", an unknown one nothing.
        EXPECT_EQ(grid->cellText(0, 3), "0");
        // Row 1 is GOMEZ ANA, type 2, shown as CUIL, with the CUIT printed as plain digits.
        EXPECT_EQ(grid->cellText(1, 3), "CUIL");
        EXPECT_EQ(grid->cellText(1, 2), "27111111150");
        EXPECT_EQ(WPADRON::typeName(Variant::integer(3)), "CDI");
        EXPECT_EQ(WPADRON::typeName(Variant::integer(4)), "");
        EXPECT_EQ(child<QPushButton>(&roll, "Btn_nuevo")->toolTip(), "Nuevo Contribuyente");
        EXPECT_EQ(child<QPushButton>(&roll, "Btn_cancelar")->toolTip(), "Cancelar");
        // Browsing: the button is disabled, but the menu still selects.
        EXPECT_FALSE(child<QPushButton>(&roll, "Btn_seleccionar")->isEnabled());
        EXPECT_TRUE(FrameMenuBar().itemById("Qv_select")->action->isEnabled());
    });
}

TEST_F(TaxpayerRollTest, ANameThatFillsItsFieldShowsWholeBesideTheOtherColumns)
{
    const QString wide(40, QLatin1Char('W'));
    // Forty W's sort after PEREZ JUAN, so the wide name is row 3, which the loop below checks.
    addTaxpayer(data.db(), 12, wide, 20111111112LL);
    pick(0, 0, [&](WPADRON &roll) {
        QApplication::processEvents();
        ASSERT_FALSE(listedNames(roll).isEmpty());
        ASSERT_EQ(listedNames(roll).last(), wide);
        auto *grid = child<DataGrid>(&roll, "ctrS6gs");
        for (int column = 0; column < 4; ++column)
            expectShownWhole(*grid, 3, column);
    });
}

// The roll opens in the order of its index and a click on the name's header sorts the same way:
// the Spanish alphabet, ñ after n, accents and case aside.
TEST_F(TaxpayerRollTest, TheListOpensAndSortsInSpanishOrder)
{
    // The new taxpayers get numbers 21 to 29, above the seeded 3, 5 and 9.
    int nro = 20;
    for (const char *name : { "ÑANDU JOSE", "OCAMPO RITA", "NUÑEZ ANA", "NUNEZ LUIS", "IBARRA EVA",
             "ÁVILA PIA", "ÉCIJA SOL", "EZCURRA JUAN", "Ñandu Ana" })
        addTaxpayer(data.db(), ++nro, QString::fromUtf8(name));
    const QStringList spanish { "ALVAREZ LUIS", "ÁVILA PIA", "ÉCIJA SOL", "EZCURRA JUAN",
        "GOMEZ ANA", "IBARRA EVA", "NUNEZ LUIS", "NUÑEZ ANA", "Ñandu Ana", "ÑANDU JOSE",
        "OCAMPO RITA", "PEREZ JUAN" };
    pick(0, 0, [&](WPADRON &roll) {
        ASSERT_EQ(listedNames(roll), spanish);
        auto *grid = child<DataGrid>(&roll, "ctrS6gs");
        // First by number, then by name: the order the list opened in.
        emit grid->headerClicked(0);
        // By number, PEREZ JUAN (3) comes first.
        EXPECT_EQ(listedNames(roll).first(), "PEREZ JUAN");
        emit grid->headerClicked(1);
        EXPECT_EQ(listedNames(roll), spanish);
        // A second click on the same header reverses the name order.
        emit grid->headerClicked(1);
        QStringList reversed(spanish.rbegin(), spanish.rend());
        EXPECT_EQ(listedNames(roll), reversed);
        // The search finds a name whatever its case; what it finds stands in the same order.
        typeFilter(roll, "andu");
        // Only the two Ñandu names contain "andu". They come back ascending even though the list
        // was just reversed.
        EXPECT_EQ(listedNames(roll), (QStringList { "Ñandu Ana", "ÑANDU JOSE" }));
        typeFilter(roll, "nu");
        EXPECT_EQ(listedNames(roll), (QStringList { "NUNEZ LUIS", "NUÑEZ ANA" }));
    });
}

TEST_F(TaxpayerRollTest, SeleccionarReturnsTheCurrentRowAndCancelTheNumberPassedIn)
{
    // The button in selection mode, on the second row.
    EXPECT_EQ(pick(7, 1,
                  [](WPADRON &roll) {
                      EXPECT_TRUE(child<QPushButton>(&roll, "Btn_seleccionar")->isEnabled());
                      // Row 1 is GOMEZ ANA, so 5 comes back in place of 7.
                      roll.list()->setCurrentRow(1);
                      child<QPushButton>(&roll, "Btn_seleccionar")->click();
                  }),
        5);
    // Cancel, Esc and the close box leave the caller's number as it was.
    EXPECT_EQ(pick(7, 1,
                  [](WPADRON &roll) {
                      // Row 2 is PEREZ JUAN. Had Cancel chosen it, 3 would come back instead of 7.
                      roll.list()->setCurrentRow(2);
                      child<QPushButton>(&roll, "Btn_cancelar")->click();
                      EXPECT_EQ(Panel::openedInstance<WPADRON>(), nullptr);
                  }),
        7);
    EXPECT_EQ(pick(7, 1,
                  [](WPADRON &roll) {
                      roll.list()->setCurrentRow(2);
                      // Esc is sent to the grid, so the key reaches the roll from its list.
                      QTest::keyClick(child<DataGrid>(&roll, "ctrS6gs"), Qt::Key_Escape);
                      EXPECT_EQ(Panel::openedInstance<WPADRON>(), nullptr);
                  }),
        7);
    EXPECT_EQ(pick(7, 1,
                  [](WPADRON &roll) {
                      roll.subWindow()->close();
                      EXPECT_EQ(Panel::openedInstance<WPADRON>(), nullptr);
                  }),
        7);
    // The menu's "Seleccionar" in browsing mode closes like the button.
    EXPECT_EQ(pick(7, 0,
                  [this](WPADRON &roll) {
                      roll.list()->setCurrentRow(2);
                      // In browsing mode, the menu entry hands back row 2's number, 3.
                      frame.main().runAction(QStringLiteral("Seleccionar"));
                  }),
        3);
    // A filter that matches nothing: nothing to select; closed, the number passed in comes back.
    EXPECT_EQ(pick(7, 1,
                  [](WPADRON &roll) {
                      typeFilter(roll, QStringLiteral("XYZ"));
                      EXPECT_EQ(roll.list()->rowCount(), 0);
                      EXPECT_EQ(child<QLineEdit>(&roll, "edtQVVCantidad")->text(), "0");
                      // With no rows the click does nothing, and the roll stays open.
                      child<QPushButton>(&roll, "Btn_seleccionar")->click();
                      EXPECT_EQ(Panel::openedInstance<WPADRON>(), &roll);
                      child<QPushButton>(&roll, "Btn_cancelar")->click();
                  }),
        7);
    // Enter refreshes; it does not select.
    EXPECT_EQ(pick(7, 1,
                  [](WPADRON &roll) {
                      // Return is sent to the panel, and the roll stays open.
                      QTest::keyClick(&roll, Qt::Key_Return);
                      EXPECT_NE(Panel::openedInstance<WPADRON>(), nullptr);
                      child<QPushButton>(&roll, "Btn_cancelar")->click();
                  }),
        7);
}

TEST_F(TaxpayerRollTest, TheSearchBoxFindsTheTextAnywhereInTheName)
{
    addTaxpayer(data.db(), 11, "MARTINEZ AGRO SA");
    addTaxpayer(data.db(), 12, "ROSA MARIA");
    addTaxpayer(data.db(), 13, "LOPEZ HNOS");
    // Each case pairs the typed filter with the names expected in list order. The counter must
    // equal the number of names.
    const struct
    {
        const char *typed;
        QStringList names;
    } cases[] = {
        { "",
            { "ALVAREZ LUIS", "GOMEZ ANA", "LOPEZ HNOS", "MARTINEZ AGRO SA", "PEREZ JUAN",
                "ROSA MARIA" } },
        // Two letters side by side, at the start, in the middle or at the end; never apart.
        { "ar", { "ALVAREZ LUIS", "MARTINEZ AGRO SA", "ROSA MARIA" } },
        { "SA", { "MARTINEZ AGRO SA", "ROSA MARIA" } },
        { "LU", { "ALVAREZ LUIS" } },
        { "RO", { "MARTINEZ AGRO SA", "ROSA MARIA" } },
        // "_" stands for one character, "%" for any run.
        { "O_E", { "GOMEZ ANA", "LOPEZ HNOS" } },
        { "G%SA", { "MARTINEZ AGRO SA" } },
        // Trailing blanks of the filter do not count.
        { "ANA  ", { "GOMEZ ANA" } },
        { "ZZ", {} },
    };
    pick(0, 0, [&](WPADRON &roll) {
        for (const auto &c : cases) {
            typeFilter(roll, QString::fromLatin1(c.typed));
            EXPECT_EQ(listedNames(roll).join('|'), c.names.join('|')) << c.typed;
            EXPECT_EQ(roll.counter(), c.names.size()) << c.typed;
        }
        // Typed letters become upper case.
        EXPECT_EQ(child<QLineEdit>(&roll, "edtQVVMaenombre")->text().left(2), "ZZ");
    });
}

// The taxpayer's stored name, "" when the number is not in the roll.
static QString storedName(db::Database &d, int nro)
{
    // Looks the number up through the IPADRON index. A failed open is reported and the lookup
    // still runs.
    db::TableCursor c(d, "PADRON", "IPADRON");
    EXPECT_TRUE(c.open());
    return record_access::find(c, { I(nro) }) ? c.text("PadronNomCont") : QString();
}

TEST_F(TaxpayerRollTest, NewChangeAndDeleteGoThroughTheDataForm)
{
    // The highest number becomes 12, so a new taxpayer gets 13.
    addTaxpayer(data.db(), 12, "ROSA MARIA");
    // This agent is what the form's agent list offers at index 0, and S-100 is stored below.
    insert(data.db(), "MAESTRO", { { "MaeAgente", "S-100" }, { "MaeNombre", "ESCRIBANIA UNO" } });
    pick(0, 0, [&](WPADRON &roll) {
        // New: the form gets the next number in mode 1; the list starts again at its top.
        roll.list()->setCurrentRow(3);
        FrameFixture::whileOpen<WDATOSCONTRIB>([&](WDATOSCONTRIB &form) {
            EXPECT_FALSE(roll.subWindow()->isEnabled());
            EXPECT_EQ(form.params.PadronNro, 13);
            EXPECT_EQ(form.params.mode, 1);
            EXPECT_EQ(child<QLineEdit>(&form, "edtQVVTitulo")->text(), "NUEVOS DATOS");
            auto *agents = child<QComboBox>(&form, "dynQVVMaeagente");
            EXPECT_EQ(agents->currentIndex(), -1);
            agents->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the
            // signal is raised by hand for the form to take the choice.
            emit agents->activated(0);
            auto *name = child<QLineEdit>(&form, "edtQVVPadronnomcont");
            name->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(name, "diaz pedro");
            auto *type = child<QComboBox>(&form, "cmbQVVPadrontipo");
            // Type index 1 is stored as type 2 (CUIL).
            type->setCurrentIndex(1);
            emit type->activated(1);
            auto *number = child<QLineEdit>(&form, "edtQVVPadroncuitcont");
            number->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(number, "20222222223");
            child<QPushButton>(&form, "Grabo")->click();
        });
        // The click returns after the form is saved and closed. The list has then reloaded with
        // the new name and gone back to row 0.
        child<QPushButton>(&roll, "Btn_nuevo")->click();
        EXPECT_TRUE(roll.subWindow()->isEnabled());
        EXPECT_EQ(listedNames(roll),
            (QStringList {
                "ALVAREZ LUIS", "DIAZ PEDRO", "GOMEZ ANA", "PEREZ JUAN", "ROSA MARIA" }));
        EXPECT_EQ(roll.list()->currentRow(), 0);
        EXPECT_EQ(roll.counter(), 5);
        {
            db::TableCursor c(data.db(), "PADRON", "IPADRON");
            ASSERT_TRUE(c.open());
            ASSERT_TRUE(record_access::find(c, { I(13) }));
            EXPECT_EQ(c.text("MaeAgente"), "S-100");
            EXPECT_EQ(c.text("PadronNomCont"), "DIAZ PEDRO");
            EXPECT_EQ(c.number("PadronTipo"), 2);
            EXPECT_EQ(c.currency("PadronCuitCont"), Currency::fromInt(20222222223LL));
        }

        // Change: the form reads the row; afterwards the same line is current again.
        roll.list()->setCurrentRow(1);
        FrameFixture::whileOpen<WDATOSCONTRIB>([&](WDATOSCONTRIB &form) {
            EXPECT_EQ(form.params.PadronNro, 13);
            EXPECT_EQ(form.params.mode, 2);
            EXPECT_EQ(child<QLineEdit>(&form, "edtQVVTitulo")->text(), "MODIFICA DATOS");
            EXPECT_EQ(child<QComboBox>(&form, "dynQVVMaeagente")->currentText(), "ESCRIBANIA UNO");
            EXPECT_EQ(child<QComboBox>(&form, "cmbQVVPadrontipo")->currentText(), "CUIL");
            EXPECT_EQ(child<QLineEdit>(&form, "edtQVVPadroncuitcont")->text(), "20222222223");
            auto *name = child<QLineEdit>(&form, "edtQVVPadronnomcont");
            EXPECT_EQ(name->text(), "DIAZ PEDRO");
            name->setFocus();
            QApplication::processEvents();
            name->selectAll();
            QTest::keyClicks(name, "zapata pedro");
            frame.main().runAction(QStringLiteral("Grabar"));
        });
        // Modifica opens the form in mode 2 for the current row. The form's Grabar action saves
        // it.
        frame.main().runAction(QStringLiteral("Modifica"));
        EXPECT_EQ(storedName(data.db(), 13), "ZAPATA PEDRO");
        ASSERT_FALSE(listedNames(roll).isEmpty());
        EXPECT_EQ(listedNames(roll).last(), "ZAPATA PEDRO");
        // ZAPATA PEDRO moves to the end, while row 1 stays current and now holds GOMEZ ANA.
        EXPECT_EQ(roll.list()->currentRow(), 1);
        EXPECT_EQ(roll.padronNomCont(), "GOMEZ ANA");

        // Delete, once the user says so; the list starts again at its top.
        frame.messages().answer(messages::Answer::Yes);
        // Row 4 is ZAPATA PEDRO, after ALVAREZ, GOMEZ, PEREZ and ROSA.
        roll.list()->setCurrentRow(4);
        FrameFixture::whileOpen<WDATOSCONTRIB>([&](WDATOSCONTRIB &form) {
            EXPECT_EQ(form.params.PadronNro, 13);
            EXPECT_EQ(form.params.mode, 3);
            EXPECT_EQ(child<QLineEdit>(&form, "edtQVVTitulo")->text(), "ELIMINA DATOS");
            child<QPushButton>(&form, "Grabo")->click();
        });
        child<QPushButton>(&roll, "Btn_eliminar")->click();
        EXPECT_EQ(storedName(data.db(), 13), "");
        // Five taxpayers less the deleted one gives a counter of 4.
        EXPECT_EQ(roll.counter(), 4);
        EXPECT_EQ(roll.list()->currentRow(), 0);
    });
    EXPECT_EQ(frame.messages().texts(),
        QStringList { "¿Realmente desea eliminar el contribuyente ZAPATA PEDRO?" });
}

// A clerk tidies the roll: the taxpayer of fourteen deeds stays, and a new taxpayer never takes
// the number that deeds name.
TEST_F(TaxpayerRollTest, ATaxpayerOfDeedsStaysAndItsNumberIsNotGivenAgain)
{
    // Fourteen deeds name GOMEZ ANA (5); an old deed names 11, who left the roll long ago.
    for (int deed = 1; deed <= 15; ++deed)
        insert(data.db(), "PERCABE",
            { { "MaeAgente", "S-1" }, { "PCabEsPro", "A" }, { "PCabEsNro", L(100 + deed) },
                { "PCabEsAno", I(2026) }, { "PCabEsBis", I(0) }, { "PCabEsSec", I(0) },
                { "PCabPadNro", I(deed == 15 ? 11 : 5) } });
    pick(0, 0, [&](WPADRON &roll) {
        // Makes the row with that name current, scripts the form to press Grabo, and then presses
        // Btn_eliminar.
        const auto remove = [&](const QString &name) {
            for (int r = 0; r < roll.list()->rowCount(); ++r)
                if (roll.list()->value(r, 1).toText() == name)
                    roll.list()->setCurrentRow(r);
            FrameFixture::whileOpen<WDATOSCONTRIB>(
                [](WDATOSCONTRIB &form) { child<QPushButton>(&form, "Grabo")->click(); });
            child<QPushButton>(&roll, "Btn_eliminar")->click();
        };
        remove("GOMEZ ANA");
        // The refusal carries the deed count, 14, and no confirmation is asked first.
        EXPECT_EQ(frame.messages().texts(),
            QStringList { "El contribuyente figura en 14 escrituras: no se elimina." });
        EXPECT_EQ(listedNames(roll), (QStringList { "ALVAREZ LUIS", "GOMEZ ANA", "PEREZ JUAN" }));

        // Old messages are cleared and Yes is queued for the confirmation of the next delete.
        frame.messages().clear();
        frame.messages().answer(messages::Answer::Yes);
        remove("PEREZ JUAN");
        EXPECT_EQ(frame.messages().texts(),
            QStringList { "¿Realmente desea eliminar el contribuyente PEREZ JUAN?" });
        EXPECT_EQ(listedNames(roll), (QStringList { "ALVAREZ LUIS", "GOMEZ ANA" }));

        qint16 given = 0;
        FrameFixture::whileOpen<WDATOSCONTRIB>([&](WDATOSCONTRIB &form) {
            given = form.params.PadronNro;
            form.findChild<QPushButton *>(QStringLiteral("Btn_cancel"))->click();
        });
        child<QPushButton>(&roll, "Btn_nuevo")->click();
        // With PEREZ JUAN gone, the roll's highest number is 9 while a deed names 11, so the
        // number offered is 12, not 10.
        EXPECT_EQ(given, 12);
    });
    // The deeds still find their taxpayer.
    EXPECT_EQ(storedName(data.db(), 5), "GOMEZ ANA");
}

TEST_F(TaxpayerRollTest, TheApplicationMenuOpensTheRollForBrowsing)
{
    // Opens the application's main panel, from whose menu the roll is then opened.
    UKOLVA::QVObjDsp();
    auto *main = Panel::openedInstance<UKOLVA>();
    ASSERT_NE(main, nullptr);
    bool checked = false;
    FrameFixture::whileOpen<WPADRON>([&](WPADRON &roll) {
        // The main panel stays disabled while the roll is open. The roll opens with number 0 and
        // in browsing mode.
        EXPECT_FALSE(main->subWindow()->isEnabled());
        EXPECT_EQ(roll.params.PadronNro, 0);
        EXPECT_FALSE(child<QPushButton>(&roll, "Btn_seleccionar")->isEnabled());
        checked = true;
        child<QPushButton>(&roll, "Btn_cancelar")->click();
    });
    // The action returns after the script has cancelled the roll. The main panel is then enabled
    // and active again.
    frame.main().runAction(QStringLiteral("Id_contribuyentes"));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(main->subWindow()->isEnabled());
    EXPECT_EQ(frame.main().activePanel(), main);
    EXPECT_TRUE(frame.messages().texts().isEmpty())
        << frame.messages().texts().join('|').toStdString();
}

TEST_F(TaxpayerRollTest, WhatActsOnTheListedTaxpayerIsOfferedOnlyWithOneAndListedOnce)
{
    // Each action that acts on the listed taxpayer: its button and its menu entry ("Eliminar
    // Registro" is Elimina, "Seleccionar" the choice), as the clerk finds them.
    const struct
    {
        const char *button, *entry, *id;
    } rowActions[]
        = { { "Btn_modificar", "Modifica", "Modifica" }, { "Btn_eliminar", "Qv_delrec", "Elimina" },
              { "Btn_seleccionar", "Qv_select", "Seleccionar" } };
    // Builds six flags ("button menu" for each action), and fails if a menu entry or its action is
    // missing.
    const auto offered = [&](WPADRON &roll) {
        QStringList out;
        for (const auto &a : rowActions) {
            const bool button = child<QPushButton>(&roll, a.button)->isEnabled();
            const QVMenuBar::Item *entry = FrameMenuBar().itemById(QString::fromLatin1(a.entry));
            EXPECT_TRUE(entry && entry->action) << a.entry;
            const bool menu = entry && entry->action && entry->action->isEnabled();
            out << QStringLiteral("%1 %2").arg(button).arg(menu);
        }
        return out.join(QLatin1Char(' '));
    };
    // Choosing mode with the three seeded taxpayers listed, so everything starts on.
    pick(0, 1, [&](WPADRON &roll) {
        EXPECT_EQ(actionsMenu(),
            (QStringList {
                "Confirmar", "Seleccionar", "Renovar", "Eliminar Registro", "Nuevo", "Modifica" }));
        EXPECT_EQ(offered(roll), "1 1 1 1 1 1");
        typeFilter(roll, QStringLiteral("XYZ"));
        EXPECT_EQ(roll.list()->rowCount(), 0);
        EXPECT_EQ(offered(roll), "0 0 0 0 0 0");
        // Asked for all the same, by the menu, the id or the panel: nothing runs.
        for (const auto &a : rowActions) {
            FrameMenuBar().itemById(QString::fromLatin1(a.entry))->action->trigger();
            frame.main().runAction(QString::fromLatin1(a.entry));
            frame.main().runAction(QString::fromLatin1(a.id));
            roll.QVDspMnu(QString::fromLatin1(a.id));
        }
        EXPECT_EQ(Panel::openedInstance<WDATOSCONTRIB>(), nullptr);
        EXPECT_EQ(Panel::openedInstance<WPADRON>(), &roll);
        // Only GOMEZ ANA (number 5) remains listed, and every action is offered again.
        typeFilter(roll, QStringLiteral("GOMEZ"));
        EXPECT_EQ(offered(roll), "1 1 1 1 1 1");
        // "Eliminar Registro" deletes the listed taxpayer, as Elimina does.
        FrameFixture::whileOpen<WDATOSCONTRIB>([](WDATOSCONTRIB &form) {
            EXPECT_EQ(form.params.PadronNro, 5);
            EXPECT_EQ(form.params.mode, 3);
            // The form is closed without Grabo, so taxpayer 5 stays.
            form.closePanel();
        });
        FrameMenuBar().itemById("Qv_delrec")->action->trigger();
        EXPECT_EQ(Panel::openedInstance<WDATOSCONTRIB>(), nullptr);
    });
    // Browsing: the choice is not offered by the button, but the menu's "Seleccionar" chooses,
    // while a taxpayer is listed.
    EXPECT_EQ(pick(7, 0,
                  [&](WPADRON &roll) {
                      // In browsing mode only the Seleccionar button, the fifth flag, is off.
                      EXPECT_EQ(offered(roll), "1 1 1 1 0 1");
                      typeFilter(roll, QStringLiteral("XYZ"));
                      EXPECT_EQ(offered(roll), "0 0 0 0 0 0");
                      // An empty filter lists all three taxpayers again.
                      typeFilter(roll, QString());
                      EXPECT_EQ(offered(roll), "1 1 1 1 0 1");
                      // Row 2 is PEREZ JUAN, whose number 3 comes back in place of 7.
                      roll.list()->setCurrentRow(2);
                      FrameMenuBar().itemById("Qv_select")->action->trigger();
                  }),
        3);
    EXPECT_TRUE(frame.messages().texts().isEmpty())
        << frame.messages().texts().join('|').toStdString();
}
