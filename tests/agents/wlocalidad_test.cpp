/*
 * These tests drive the locality picker WLOCALIDAD over a fresh LOCALIDAD table that each test
 * seeds with addLocality. A test hands a script to FrameFixture::whileOpen before the call that
 * opens the panel, usually WLOCALIDAD::QVObjDsp with a WLocalidadParams. The script reads the grid
 * and fields into locals, acts, and closes the panel, and the test's assertions run once the
 * opening call has returned. When the picker's Nuevo or Modificar opens the TLOCALIDAD form, the
 * script for that form is queued with FrameFixture::later before the click or action that opens
 * it. Closing without choosing must leave the caller's parameter values untouched.
 */
#include "agents/tlocalidad.h"
#include "agents/wlocalidad.h"
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "frame/qvmenubar.h"
#include "platform/grid/datagrid.h"
#include "runtime/data/app_database.h"
#include "support/frame_fixture.h"
#include "support/menu_entries.h"
#include "support/sample_rows.h"
#include "support/test_database.h"
#include "whole_cells.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace samples;

namespace {

// Fixture shared by the picker tests. Members are built in declaration order, so the test database
// exists before the frame and is destroyed after it.
class LocalityPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The locality panels are registered before any test opens one. Activating the main window
        // and flushing events settles it before the tests start moving focus between fields.
        registerLocalityPanels();
        frame.main().activateWindow();
        QApplication::processEvents();
    }

    // Returns null once the picker has closed, and the tests use that to check the panel is gone.
    static WLOCALIDAD *picker() { return Panel::openedInstance<WLOCALIDAD>(); }
    template <class W> static W *child(Panel *p, const char *name)
    {
        return p->findChild<W *>(QString::fromLatin1(name));
    }
    // Returns the shown text of column c, one entry per grid row in display order, or an empty
    // list when the grid has no rows.
    static QStringList column(WLOCALIDAD *p, int c)
    {
        QStringList out;
        for (int r = 0; r < p->panelGrid()->rowCount(); ++r)
            out << p->panelGrid()->grid()->model()->index(r, c).data().toString();
        return out;
    }
    // Types a filter, then moves to the grid, where the list reloads.
    static void filter(WLOCALIDAD *p, const QString &text)
    {
        auto *edit = child<QLineEdit>(p, "edtQVVLocdes2");
        // Focus goes to the field and events are processed first, so the selectAll that follows
        // covers the whole previous filter and the typed text replaces it.
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        child<DataGrid>(p, "ctrS14gs")->setFocus(Qt::TabFocusReason);
        // Flushing events lets the reload finish before the caller reads the grid.
        QApplication::processEvents();
    }
    // Sentinel values (code 77, "DEL LLAMADOR", postal "9999", province 4) that a close without
    // choosing must hand back unchanged. Every caller here passes 1, which the tests pair with the
    // Seleci button being shown.
    static WLocalidadParams callerValues(qint16 xforma)
    {
        WLocalidadParams in;
        in.choosing = xforma;
        in.LocCod = 77;
        in.LocDes = QStringLiteral("DEL LLAMADOR");
        in.LocPos = QStringLiteral("9999");
        in.LocProv = 4;
        return in;
    }

    TestDatabase database;
    FrameFixture frame;
};

} // namespace

TEST_F(LocalityPickerTest, ListsByNameWithProvincesAndCountAndFiltersAnywhereInTheName)
{
    // Codes are inserted out of name order, so the grid order can only come from the name. The
    // arguments are code, postal code, name and province. Province 40 is not in the province list.
    addLocality(*AppDb(), 3, "4400", "SALTA", 2);
    addLocality(*AppDb(), 1, "3000", "SANTA FE", 19);
    addLocality(*AppDb(), 2, "5000", "CORDOBA", 7);
    addLocality(*AppDb(), 4, "9999", "LEJANA", 40);
    addLocality(*AppDb(), 5, "9210", "ÑORQUINCO", 7);
    QStringList codes, provinces, names, filtered;
    QString count, filteredCount;
    bool selectShown = true;
    // All columns and the count are read before filter() runs, because the filter reloads the
    // rows.
    FrameFixture::whileOpen<WLOCALIDAD>([&](WLOCALIDAD &p) {
        codes = column(&p, 0);
        provinces = column(&p, 1);
        names = column(&p, 2);
        count = child<QLineEdit>(&p, "edtQVVCantidad")->text();
        selectShown = child<QPushButton>(&p, "Seleci")->isVisibleTo(&p);
        // Lower-case "an" matches only LEJANA and SANTA FE, which gives a count of 2.
        filter(&p, QStringLiteral("an"));
        filtered = column(&p, 2);
        filteredCount = child<QLineEdit>(&p, "edtQVVCantidad")->text();
        // Cancel closes the picker so that OpenRegistered below can return.
        child<QPushButton>(&p, "Btn_cancel")->click();
    });
    // The picker is opened through its registered menu id without caller values, which is
    // browsing.
    QV_DISP_MOD::OpenRegistered(QStringLiteral("Id_localidades"));

    // In the alphabet's order: Ñ after N.
    EXPECT_EQ(names, (QStringList { "CORDOBA", "LEJANA", "ÑORQUINCO", "SALTA", "SANTA FE" }));
    // The codes follow the name order: CORDOBA 2, LEJANA 4, ÑORQUINCO 5, SALTA 3, SANTA FE 1.
    EXPECT_EQ(codes, (QStringList { "2", "4", "5", "3", "1" }));
    // A code outside the province list shows an empty cell.
    EXPECT_EQ(provinces, (QStringList { "Córdoba", "", "Córdoba", "Salta", "Santa Fé" }));
    EXPECT_EQ(count, "5");
    EXPECT_FALSE(selectShown); // browsing: no "Seleccionar"
    // The filter is typed in upper case and found anywhere in the name.
    EXPECT_EQ(filtered, (QStringList { "LEJANA", "SANTA FE" }));
    EXPECT_EQ(filteredCount, "2");
    EXPECT_EQ(picker(), nullptr);
}

TEST_F(LocalityPickerTest, SelectionReturnsTheChosenLocalityAndEveryOtherCloseTheCallersValues)
{
    addLocality(*AppDb(), 1, "3000", "SANTA FE", 19);
    addLocality(*AppDb(), 2, "5000", "CORDOBA", 7);
    addLocality(*AppDb(), 3, "4400", "SALTA", 2);

    // "Seleccionar" on the second row hands back that row.
    WLocalidadParams chosen = callerValues(1);
    bool selectShown = false;
    FrameFixture::whileOpen<WLOCALIDAD>([&](WLOCALIDAD &p) {
        selectShown = child<QPushButton>(&p, "Seleci")->isVisibleTo(&p);
        // In name order the rows are CORDOBA, SALTA, SANTA FE, so row 1 is SALTA, with code 3,
        // postal code 4400 and province 2.
        p.panelGrid()->setCurrentRow(1);
        child<QPushButton>(&p, "Seleci")->click();
    });
    WLOCALIDAD::QVObjDsp(chosen);
    EXPECT_TRUE(selectShown);
    EXPECT_EQ(chosen.LocCod, 3);
    EXPECT_EQ(chosen.LocDes, "SALTA");
    EXPECT_EQ(chosen.LocPos, "4400");
    EXPECT_EQ(chosen.LocProv, 2);
    // The choosing flag the caller passed is also handed back unchanged.
    EXPECT_EQ(chosen.choosing, 1);

    // The menu's "Seleccionar" does the same.
    WLocalidadParams fromMenu = callerValues(1);
    FrameFixture::whileOpen<WLOCALIDAD>([&](WLOCALIDAD &p) {
        // Row 2 is SANTA FE.
        p.panelGrid()->setCurrentRow(2);
        FrameMenuBar().itemById(QStringLiteral("Qv_select"))->action->trigger();
    });
    WLOCALIDAD::QVObjDsp(fromMenu);
    EXPECT_EQ(fromMenu.LocDes, "SANTA FE");

    // Cancel, Esc and the close box leave the caller's values as they were, whatever row was
    // current.
    const std::pair<const char *, std::function<void(WLOCALIDAD &)>> closes[] = {
        { "cancel button", [](WLOCALIDAD &p) { child<QPushButton>(&p, "Btn_cancel")->click(); } },
        { "Esc", [](WLOCALIDAD &p) { QTest::keyClick(&p, Qt::Key_Escape); } },
        { "close box", [](WLOCALIDAD &p) { p.closePanel(); } },
    };
    for (const auto &[name, close] : closes) {
        SCOPED_TRACE(name);
        WLocalidadParams cancelled = callerValues(1);
        // The lambda cannot capture the structured binding itself (C++17 does not allow it), so a
        // named copy is made first.
        auto closeIt = close;
        FrameFixture::whileOpen<WLOCALIDAD>([&, closeIt](WLOCALIDAD &p) {
            p.panelGrid()->setCurrentRow(2);
            // The row change is processed before closing, so a close that wrongly selected would
            // hand back SANTA FE rather than the sentinel.
            QApplication::processEvents();
            closeIt(p);
        });
        WLOCALIDAD::QVObjDsp(cancelled);
        EXPECT_EQ(picker(), nullptr);
        EXPECT_EQ(cancelled.LocCod, 77);
        EXPECT_EQ(cancelled.LocDes, "DEL LLAMADOR");
        EXPECT_EQ(cancelled.LocPos, "9999");
        EXPECT_EQ(cancelled.LocProv, 4);
    }
    // None of the closing paths shows a message.
    EXPECT_TRUE(frame.messages().texts().isEmpty());
}

TEST_F(LocalityPickerTest, SelectAndModifyAreOfferedOnlyWithALocalityListedAndListedOnce)
{
    addLocality(*AppDb(), 1, "3000", "SANTA FE", 19);
    WLocalidadParams p = callerValues(1);
    // "Seleccionar" is the default menu's entry; "Modificar" has its own.
    const auto offered = [](WLOCALIDAD &w) {
        QStringList out;
        for (const auto &[button, entry] :
            { std::pair { "Seleci", "Qv_select" }, std::pair { "Btn_modificar", "Modificar" } }) {
            const QVMenuBar::Item *item = FrameMenuBar().itemById(QString::fromLatin1(entry));
            out << QStringLiteral("%1 %2")
                       .arg(child<QPushButton>(&w, button)->isEnabled())
                       .arg(item && item->action && item->action->isEnabled());
        }
        // The panel deletes no locality: "Eliminar Registro" is never offered.
        out << QString::number(FrameMenuBar().itemById("Qv_delrec")->action->isEnabled());
        return out.join(QLatin1Char(' '));
    };
    bool openAfterSelect = false;
    QStringList seen;
    int selectEntries = 0;
    FrameFixture::whileOpen<WLOCALIDAD>([&](WLOCALIDAD &w) {
        // Seleccionar must appear exactly once in the actions menu.
        selectEntries = int(actionsMenu().count(QStringLiteral("Seleccionar")));
        seen << offered(w);
        // No name contains NINGUNA, so the grid empties and every flag should turn 0.
        filter(&w, QStringLiteral("NINGUNA"));
        seen << offered(w);
        // Asked for all the same: nothing runs, the panel stays.
        child<QPushButton>(&w, "Seleci")->click();
        frame.main().runAction(QStringLiteral("Qv_select"));
        frame.main().runAction(QStringLiteral("Seleccionar"));
        frame.main().runAction(QStringLiteral("Modificar"));
        // True only when the picker is still open and Modificar opened no TLOCALIDAD form.
        openAfterSelect = picker() != nullptr && !Panel::openedInstance<TLOCALIDAD>();
        child<QPushButton>(&w, "Btn_cancel")->click();
    });
    WLOCALIDAD::QVObjDsp(p);
    EXPECT_EQ(selectEntries, 1);
    // With one row, both buttons and both menu entries are on and delete is off. With no rows, all
    // five flags are off.
    EXPECT_EQ(seen, (QStringList { "1 1 1 1 0", "0 0 0 0 0" }));
    EXPECT_TRUE(openAfterSelect);
    EXPECT_EQ(p.LocCod, 77);
    EXPECT_EQ(p.LocDes, "DEL LLAMADOR");
}

TEST_F(LocalityPickerTest, NewOffersTheNextCodeAndTheListShowsTheNewLocality)
{
    // The existing codes are 12 and 5, so the offered 13 is the highest code plus one, not the row
    // count plus one (which would be 3).
    addLocality(*AppDb(), 12, "3000", "SANTA FE", 19);
    addLocality(*AppDb(), 5, "5000", "CORDOBA", 7);
    QString offeredCode, mode;
    QStringList afterInsert;
    QString count;
    WLocalidadParams p = callerValues(1);
    FrameFixture::whileOpen<WLOCALIDAD>([&](WLOCALIDAD &w) {
        // Queued before the Btn_nuevo click, because the lines after the click already read the
        // saved row, so the form runs and closes inside that click.
        FrameFixture::later([&] {
            TLOCALIDAD *t = Panel::openedInstance<TLOCALIDAD>();
            ASSERT_NE(t, nullptr);
            offeredCode = t->findChild<QLineEdit *>("edtQVA35")->text();
            mode = TransactionForm::modeCode(t->params.mode);
            auto *province = t->findChild<QComboBox *>("cmbQVA36");
            province->setFocus(Qt::TabFocusReason);
            // Index 2 is stored as province 3 (checked below), so the combo index is not the
            // province code.
            province->setCurrentIndex(2); // "Buenos Aires"
            auto *name = t->findChild<QLineEdit *>("edtQVA37");
            name->setFocus(Qt::TabFocusReason);
            // Typed in lower case, the name is stored and listed as "LA PLATA".
            QTest::keyClicks(name, QStringLiteral("la plata"));
            auto *postal = t->findChild<QLineEdit *>("edtQVA38");
            postal->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(postal, QStringLiteral("1900"));
            t->findChild<QPushButton *>("Btn_enter")->click();
        });
        child<QPushButton>(&w, "Btn_nuevo")->click();
        afterInsert = column(&w, 2);
        // CORDOBA, LA PLATA and SANTA FE give a count of 3.
        count = child<QLineEdit>(&w, "edtQVVCantidad")->text();
        // The list is back on its first row, and "Seleccionar" takes it.
        child<QPushButton>(&w, "Seleci")->click();
    });
    WLOCALIDAD::QVObjDsp(p);

    EXPECT_EQ(offeredCode, "13");
    EXPECT_EQ(mode, "INS");
    EXPECT_EQ(afterInsert, (QStringList { "CORDOBA", "LA PLATA", "SANTA FE" }));
    EXPECT_EQ(count, "3");
    EXPECT_EQ(p.LocDes, "CORDOBA");
    // Reads the new row back through the ILOCALIDAD index by code 13. The values are trimmed so
    // that any padding in the stored fields does not affect the comparison.
    db::TableCursor c(*AppDb(), "LOCALIDAD", "ILOCALIDAD", true);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(c.seek(db::TableCursor::Seek::Equal, { I(13) }));
    EXPECT_EQ(c.text("LocDes").trimmed(), "LA PLATA");
    EXPECT_EQ(c.text("LocPos").trimmed(), "1900");
    EXPECT_EQ(c.number("LocProv"), 3);
    EXPECT_TRUE(frame.messages().texts().isEmpty())
        << frame.messages().texts().join('|').toStdString();
}

TEST_F(LocalityPickerTest, NewOnAnEmptyTableOffersCodeOne)
{
    QString offeredCode;
    WLocalidadParams p = callerValues(1);
    FrameFixture::whileOpen<WLOCALIDAD>([&](WLOCALIDAD &w) {
        // On an empty table the form is only read and then cancelled, so no row may be added.
        FrameFixture::later([&] {
            TLOCALIDAD *t = Panel::openedInstance<TLOCALIDAD>();
            ASSERT_NE(t, nullptr);
            offeredCode = t->findChild<QLineEdit *>("edtQVA35")->text();
            t->findChild<QPushButton *>("Btn_cancel")->click();
        });
        child<QPushButton>(&w, "Btn_nuevo")->click();
        // Cancelling the picker afterwards makes QVObjDsp return with the caller values.
        child<QPushButton>(&w, "Btn_cancel")->click();
    });
    WLOCALIDAD::QVObjDsp(p);
    EXPECT_EQ(offeredCode, "1");
    EXPECT_EQ(count(*AppDb(), "LOCALIDAD"), 0);
}

TEST_F(LocalityPickerTest, ModifyChangesTheCurrentLocalityAndTheListFollows)
{
    addLocality(*AppDb(), 1, "3000", "SANTA FE", 19);
    addLocality(*AppDb(), 2, "5000", "CORDOBA", 7);
    QString shownName, mode;
    QStringList after;
    WLocalidadParams p = callerValues(1);
    FrameFixture::whileOpen<WLOCALIDAD>([&](WLOCALIDAD &w) {
        // Rows are CORDOBA (0) and SANTA FE (1).
        w.panelGrid()->setCurrentRow(1); // SANTA FE
        FrameFixture::later([&] {
            TLOCALIDAD *t = Panel::openedInstance<TLOCALIDAD>();
            ASSERT_NE(t, nullptr);
            mode = TransactionForm::modeCode(t->params.mode);
            auto *name = t->findChild<QLineEdit *>("edtQVA37");
            name->setFocus(Qt::TabFocusReason);
            shownName = name->text();
            // Selecting the whole name first makes the typed ALVEAR replace SANTA FE instead of
            // extending it.
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("ALVEAR"));
            t->findChild<QPushButton *>("Btn_enter")->click();
        });
        frame.main().runAction(QStringLiteral("Modificar"));
        after = column(&w, 2);
        child<QPushButton>(&w, "Seleci")->click();
    });
    WLOCALIDAD::QVObjDsp(p);

    EXPECT_EQ(mode, "UPD");
    EXPECT_EQ(shownName, "SANTA FE");
    // ALVEAR now sorts before CORDOBA, and it keeps code 1 and postal code 3000.
    EXPECT_EQ(after, (QStringList { "ALVEAR", "CORDOBA" }));
    // After the reload the first row is current: that is what "Seleccionar" takes.
    EXPECT_EQ(p.LocCod, 1);
    EXPECT_EQ(p.LocDes, "ALVEAR");
    EXPECT_EQ(p.LocPos, "3000");
}

TEST_F(LocalityPickerTest, ANameOfThirtyWideCapitalsShowsWholeBesideTheOtherColumns)
{
    // The longest province name too.
    addLocality(*AppDb(), 1, "4400", QString(30, QLatin1Char('W')), 18);
    // Thirty wide capitals each (W, M, Ñ), all with province 18, so that every row stresses the
    // name and province columns at once.
    addLocality(*AppDb(), 2, "4200", QString(30, QLatin1Char('M')), 18);
    addLocality(*AppDb(), 3, "4000", QString(30, QChar(u'Ñ')), 18);
    WLocalidadParams p;
    int rows = 0;
    FrameFixture::whileOpen<WLOCALIDAD>([&](WLOCALIDAD &w) {
        QApplication::processEvents();
        DataGrid *grid = child<DataGrid>(&w, "ctrS14gs");
        rows = grid->rowCount();
        // Each of the four columns of each row is checked with the whole_cells.h helper.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 4; ++c)
                expectShownWhole(*grid, r, c);
        // The buttons stay inside the panel, beside one another.
        for (auto *b : w.findChildren<QPushButton *>()) {
            // Hidden buttons are skipped, because their geometry is not laid out in the panel.
            if (b->isVisible()) {
                EXPECT_TRUE(w.rect().contains(b->geometry())) << b->objectName().toStdString();
            }
        }
    });
    WLOCALIDAD::QVObjDsp(p);
    // Rows are counted inside the script, so an empty grid would show up here rather than silently
    // passing the loop.
    EXPECT_EQ(rows, 3);
}
