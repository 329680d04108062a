#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "frame/qvmenubar.h"
#include "frame/workpanel.h"
#include "support/frame_fixture.h"

#include <QAction>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A list whose "Borrar" acts on the row it stands on and whose "Nuevo" needs none.
class TestRows : public WorkPanel
{
public:
    TestRows()
        : WorkPanel(QStringLiteral("WTESTROWS"), Menu::Default, false)
    {
        auto *layout = new QVBoxLayout(this);
        grid = new DataGrid(this);
        grid->setObjectName(QStringLiteral("ctrS1gs"));
        layout->addWidget(grid);
        db::FieldDef name;
        name.name = QStringLiteral("Nombre");
        name.type = db::FieldType::Text;
        name.width = 20;
        list = new PanelGrid(this, grid, { { QStringLiteral("Nombre"), name, 20, 0, {}, true } });
        list->setLoader([this](PanelGrid &g) {
            for (int r = 0; r < rows; ++r)
                g.add({ Variant(QStringLiteral("FILA %1").arg(r)) });
        });
        remove = addButton(QStringLiteral("Btn_borrar"),
            { .caption = QStringLiteral("Borrar"),
                .id = QStringLiteral("Id_borrar"),
                .handler = [this] { ran << QStringLiteral("borrar"); },
                .text = QStringLiteral("&Borrar"),
                .needsRow = true });
        add = addButton(QStringLiteral("Btn_nuevo"),
            { .caption = QStringLiteral("Nuevo"),
                .id = QStringLiteral("Id_nuevo"),
                .handler = [this] { ran << QStringLiteral("nuevo"); },
                .text = QStringLiteral("&Nuevo") });
        layout->addWidget(remove);
        layout->addWidget(add);
        resize(300, 240);
    }
    static void open() { Panel::openInstance<TestRows>({}, {}); }

    DataGrid *grid;
    PanelGrid *list;
    QPushButton *remove;
    QPushButton *add;
    int rows = 0;
    QStringList ran;

protected:
    bool openBaseTables() override
    {
        if (!list->create())
            return false;
        addGrid(list);
        return true;
    }
};

class OtherPanel : public PlainPanel<OtherPanel>
{
public:
    OtherPanel()
        : PlainPanel(QStringLiteral("WTESTOTRO"), Menu::Default, false)
    {
        resize(200, 100);
    }
};

QAction *menuEntry(const char *id)
{
    const QVMenuBar::Item *item = FrameMenuBar().itemById(QString::fromLatin1(id));
    return item ? item->action.data() : nullptr;
}

// Every way the clerk or the program can ask for an action, in this order.
const QStringList Ways { "mouse", "click", "clicked signal", "menu entry", "menu id", "dispatch",
    "access key" };

// Asks for "Borrar" each way and tells which ways ran it.
QStringList tryEveryWay(FrameFixture &frame, TestRows &p)
{
    QStringList ran;
    for (const QString &way : Ways) {
        p.ran.clear();
        if (way == u"mouse")
            QTest::mouseClick(p.remove, Qt::LeftButton);
        else if (way == u"click")
            p.remove->click();
        else if (way == u"clicked signal")
            emit p.remove->clicked();
        else if (way == u"menu entry")
            menuEntry("Id_borrar")->trigger();
        else if (way == u"menu id")
            frame.main().runAction(QStringLiteral("Id_borrar"));
        else if (way == u"dispatch")
            p.QVDspMnu(QStringLiteral("Id_borrar"));
        else // the button presses itself a moment later, as it is drawn pressed
            QTest::keyClick(p.grid, Qt::Key_B, Qt::AltModifier);
        QTest::qWait(way == u"access key" ? 300 : 0);
        if (p.ran == QStringList { "borrar" })
            ran << way;
        else if (!p.ran.isEmpty())
            ran << way + QStringLiteral(" ran ") + p.ran.join(QLatin1Char(','));
    }
    return ran;
}

// The list opened empty, its window active.
class RowActions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.main().activateWindow();
        TestRows::open();
        p = Panel::openedInstance<TestRows>();
        ASSERT_NE(p, nullptr);
    }

    FrameFixture frame;
    TestRows *p = nullptr;
};

} // namespace

TEST_F(RowActions, AnActionThatNeedsARowRunsByNoWayWhileTheListIsEmpty)
{
    QApplication::processEvents();
    ASSERT_NE(menuEntry("Id_borrar"), nullptr);

    // Empty: the button and the menu entry are disabled, and nothing runs the action.
    EXPECT_FALSE(p->remove->isEnabled());
    EXPECT_FALSE(menuEntry("Id_borrar")->isEnabled());
    EXPECT_EQ(tryEveryWay(frame, *p).join(QLatin1Char('|')).toStdString(), "");
    EXPECT_TRUE(frame.messages().texts().isEmpty());
    // An action that needs no row runs all the same.
    p->QVDspMnu(QStringLiteral("Id_nuevo"));
    EXPECT_EQ(p->ran, QStringList { "nuevo" });
    EXPECT_TRUE(p->add->isEnabled());
    EXPECT_TRUE(menuEntry("Id_nuevo")->isEnabled());

    // A row listed: every way runs it once.
    p->rows = 2;
    p->refresh();
    EXPECT_TRUE(p->remove->isEnabled());
    EXPECT_TRUE(menuEntry("Id_borrar")->isEnabled());
    EXPECT_EQ(tryEveryWay(frame, *p).join(QLatin1Char('|')).toStdString(),
        Ways.join(QLatin1Char('|')).toStdString());

    // Emptied again by a reload.
    p->rows = 0;
    p->refresh();
    EXPECT_FALSE(p->remove->isEnabled());
    EXPECT_FALSE(menuEntry("Id_borrar")->isEnabled());
    EXPECT_EQ(tryEveryWay(frame, *p).join(QLatin1Char('|')).toStdString(), "");
    p->closePanel();
}

TEST_F(RowActions, TheMenuEntryFollowsTheListWhenThePanelTakesTheMenuBack)
{
    p->rows = 1;
    p->refresh();
    ASSERT_TRUE(menuEntry("Id_borrar")->isEnabled());
    // Left for another panel with its entry enabled, the list empties meanwhile; back on it,
    // the entry says what the list holds now, not what it held when it was left.
    OtherPanel::QVObjDsp();
    ASSERT_EQ(FrameMenuBar().CurrentForm, "WTESTOTRO");
    p->rows = 0;
    p->refresh();
    frame.main().mdiArea()->setActiveSubWindow(p->subWindow());
    QApplication::processEvents();
    ASSERT_EQ(FrameMenuBar().CurrentForm, "WTESTROWS");
    EXPECT_FALSE(menuEntry("Id_borrar")->isEnabled());
    EXPECT_FALSE(p->remove->isEnabled());
    FrameFixture::closeOpenPanels();
}
