/*
 * GUI tests for the WFERIADOS panel, which lists non-working days in date order, filters them by
 * month and year, and imports dates from a semicolon-separated text file through its button or the
 * Actualizar menu action. Unlike the nomenclator tests, the panel stays open between steps: open
 * returns the live instance, and TearDown closes whatever is left open. The last test checks that
 * registerPanels provides an opener for each of the six names listed.
 */
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "platform/grid/datagrid.h"
#include "reference/reference_panels.h"
#include "reference/wferiados.h"
#include "reference_fixture.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace reference_test;

namespace {

class NonWorkingDaysPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerNonWorkingDayPanels();
        frame.main().activateWindow();
        QApplication::processEvents();
    }
    // Panels opened with open() are never closed by the tests themselves, so they must not carry
    // over into the next test.
    void TearDown() override { FrameFixture::closeOpenPanels(); }

    // Returns nullptr if no WFERIADOS instance is open after the events are processed; callers
    // assert on that first.
    static WFERIADOS *open()
    {
        QV_DISP_MOD::OpenRegistered(QStringLiteral("WFERIADOS"));
        QApplication::processEvents();
        return Panel::openedInstance<WFERIADOS>();
    }
    static QStringList dates(WFERIADOS &p)
    {
        QStringList out;
        for (int r = 0; r < p.panelGrid()->rowCount(); ++r)
            out << p.panelGrid()->grid()->model()->index(r, 0).data().toString();
        return out;
    }
    static QString count(WFERIADOS &p) { return p.findChild<QLineEdit *>("edtQVVXson")->text(); }
    // Types both filters and presses F5.
    static void filter(WFERIADOS &p, const QString &month, const QString &year)
    {
        // Each field gets focus before selectAll, so the typed value replaces the previous filter
        // instead of being appended to it.
        for (auto [name, text] : { std::pair { "edtQVVXmes", month }, { "edtQVVXano", year } }) {
            auto *edit = p.findChild<QLineEdit *>(QString::fromLatin1(name));
            edit->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        // F5 is what applies both filters; typing alone does not reload the list.
        QTest::keyClick(p.findChild<QLineEdit *>("edtQVVXano"), Qt::Key_F5);
    }

    TestDatabase database;
    FrameFixture frame;
};

} // namespace

TEST_F(NonWorkingDaysPanelTest, ListsTheDatesInOrderFilteredByMonthAndYear)
{
    {
        WFERIADOS *p = open();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(dates(*p).isEmpty());
        EXPECT_EQ(count(*p), "0");
        p->closePanel();
    }
    // The dates are inserted out of order and are expected back sorted by date, 2016 first.
    for (const Date &d : { day(2017, 12, 8), day(2016, 12, 25), day(2017, 5, 25), day(2018, 12, 25),
             day(2017, 1, 1) })
        addNonWorkingDay(d);
    WFERIADOS *p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "Días No Laborables");
    EXPECT_EQ(dates(*p),
        (QStringList { "25/12/2016", "01/01/2017", "25/05/2017", "08/12/2017", "25/12/2018" }));
    EXPECT_EQ(count(*p), "5");

    struct Case
    {
        const char *month;
        const char *year;
        QStringList dates;
    };
    // 0 in either field leaves that part unfiltered: month 12 with year 0 gives December of every
    // year, and month 2 with year 0 gives nothing.
    const Case cases[] = {
        { "12", "0", { "25/12/2016", "08/12/2017", "25/12/2018" } },
        { "0", "2017", { "01/01/2017", "25/05/2017", "08/12/2017" } },
        { "5", "2017", { "25/05/2017" } },
        { "2", "0", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.month) + "/" + c.year);
        filter(*p, c.month, c.year);
        EXPECT_EQ(dates(*p), c.dates);
        EXPECT_EQ(count(*p), QString::number(c.dates.size()));
    }
    EXPECT_TRUE(frame.messages().texts().isEmpty());
}

TEST_F(NonWorkingDaysPanelTest, ImportShowsTheNewDatesThatPassTheFilterFromTheTop)
{
    addNonWorkingDay(day(2017, 12, 8));
    addNonWorkingDay(day(2017, 12, 25));
    WFERIADOS *p = open();
    ASSERT_NE(p, nullptr);
    filter(*p, "12", "0");
    p->panelGrid()->setCurrentRow(1);

    QTemporaryDir dir;
    // Only 24/12/2018 passes the month 12 filter still in force. The message still counts both
    // imported lines, and the current row goes back to 0 from 1.
    const QString path = writeFile(dir, "24/12/2018;Nochebuena\r\n01/05/2018;Trabajador\r\n");
    {
        FileChoice choose(path);
        p->findChild<QPushButton *>("Btnactualizar")->click();
    }
    EXPECT_EQ(dates(*p), (QStringList { "08/12/2017", "25/12/2017", "24/12/2018" }));
    EXPECT_EQ(p->panelGrid()->currentRow(), 0);
    EXPECT_EQ(count(*p), "3");

    // The menu entry runs the same import.
    const QString second = writeFile(dir, "31/12/2019;Fin\r\n", "OTRO.TXT");
    FileChoice choose(second);
    frame.main().runAction(QStringLiteral("Actualizar"));
    // 31/12/2019 falls in December, so it passes the same filter and the list grows to four.
    EXPECT_EQ(dates(*p).size(), 4);
    EXPECT_EQ(frame.messages().texts(),
        (QStringList { "Proceso Terminado: 2 días no laborables importados.",
            "Proceso Terminado: 1 día no laborable importado." }));
}

TEST(ReferencePanels, TheMenusAndNamedObjectsFindTheirOpeners)
{
    reference::registerPanels();
    for (const char *name : { "WFERIADOS", "WVENCIMIENTOS", "WCONSULTANOMENCLADOR", "RNOMENCLA",
             "PIMPORTAFERIADOS", "PIMPORTANOMEN" })
        EXPECT_TRUE(QV_DISP_MOD::hasOpener(QString::fromLatin1(name))) << name;
}
