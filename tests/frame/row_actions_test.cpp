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
    // The default menu's "Eliminar Registro" and "Seleccionar" are this list's own actions.
    void takeRowEntries()
    {
        chosen = addButton(QStringLiteral("Btn_elegir"),
            { .caption = QStringLiteral("Elegir"),
                .id = QStringLiteral("Id_elegir"),
                .handler = [this] { ran << QStringLiteral("elegir"); },
                .text = QStringLiteral("&Elegir"),
                .needsRow = true,
                .entry = RowEntry::Select });
        addAction({ .caption = QStringLiteral("Borrar"),
            .id = QStringLiteral("Id_borrar2"),
            .handler = [this] { ran << QStringLiteral("borrar"); },
            .needsRow = true,
            .entry = RowEntry::DeleteRecord });
    }
    using Panel::offerButton;

    DataGrid *grid;
    PanelGrid *list;
    QPushButton *remove;
    QPushButton *add;
    QPushButton *chosen = nullptr;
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

namespace {

// The list opened with its row entries taken.
class RowEntryRows : public TestRows
{
public:
    RowEntryRows() { takeRowEntries(); }
};

// The entries under "Acciones", in order, without their access keys.
QStringList actionsMenu()
{
    QStringList captions;
    const int level = FrameMenuBar().GetLevel(QStringLiteral("Qv_actions"));
    for (int k = 1; k <= FrameMenuBar().itemCount(); ++k)
        if (const QVMenuBar::Item *item = FrameMenuBar().item(k);
            item && item->created && item->level == level && !item->popup)
            captions << QString(item->caption).remove(QLatin1Char('&'));
    return captions;
}

bool entryEnabled(const char *id)
{
    QAction *a = menuEntry(id);
    return a && a->isEnabled();
}

} // namespace

// A list whose actions are the default menu's "Seleccionar" and "Eliminar Registro": each is
// listed once, there; the entry runs the action and follows the list as the action does; in a
// panel without such actions the entries would do nothing and are disabled.
TEST(RowEntries, TheDefaultMenusRowEntriesAreThePanelsOwnActions)
{
    FrameFixture frame;
    frame.main().activateWindow();
    Panel::openInstance<RowEntryRows>({}, {});
    RowEntryRows *list = Panel::openedInstance<RowEntryRows>();
    ASSERT_NE(list, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(actionsMenu(),
        (QStringList {
            "Confirmar", "Seleccionar", "Renovar", "Eliminar Registro", "Borrar", "Nuevo" }));

    // Empty: both entries and the choice's button are disabled, and nothing runs them.
    EXPECT_FALSE(entryEnabled("Qv_select"));
    EXPECT_FALSE(entryEnabled("Qv_delrec"));
    EXPECT_FALSE(list->chosen->isEnabled());
    for (const char *id : { "Qv_select", "Qv_delrec", "Id_elegir", "Id_borrar2" })
        frame.main().runAction(QString::fromLatin1(id));
    list->QVMoveMnu(5);
    list->QVMoveMnu(6);
    EXPECT_TRUE(list->ran.isEmpty()) << list->ran.join(',').toStdString();

    // A row listed: the entries run the panel's actions.
    list->rows = 1;
    list->refresh();
    EXPECT_TRUE(entryEnabled("Qv_select"));
    EXPECT_TRUE(entryEnabled("Qv_delrec"));
    menuEntry("Qv_select")->trigger();
    menuEntry("Qv_delrec")->trigger();
    EXPECT_EQ(list->ran, (QStringList { "elegir", "borrar" }));

    // A choice not offered: the button stays disabled, the entry still runs it.
    list->ran.clear();
    list->offerButton(list->chosen, false);
    list->refresh();
    EXPECT_FALSE(list->chosen->isEnabled());
    EXPECT_TRUE(entryEnabled("Qv_select"));
    list->chosen->click();
    menuEntry("Qv_select")->trigger();
    EXPECT_EQ(list->ran, QStringList { "elegir" });
    list->offerButton(list->chosen, true);
    EXPECT_TRUE(list->chosen->isEnabled());

    // Left for a panel of the same menu with no such actions, while it lists a row: there the
    // entries would do nothing and are disabled.
    ASSERT_TRUE(entryEnabled("Qv_delrec"));
    OtherPanel::QVObjDsp();
    ASSERT_EQ(FrameMenuBar().CurrentForm, "WTESTOTRO");
    EXPECT_FALSE(entryEnabled("Qv_select"));
    EXPECT_FALSE(entryEnabled("Qv_delrec"));
    EXPECT_EQ(actionsMenu(),
        (QStringList { "Confirmar", "Seleccionar", "Renovar", "Eliminar Registro" }));
    // Back on the list, emptied meanwhile: what it holds now.
    list->rows = 0;
    list->refresh();
    frame.main().mdiArea()->setActiveSubWindow(list->subWindow());
    QApplication::processEvents();
    ASSERT_EQ(FrameMenuBar().CurrentForm, "WTESTROWS");
    EXPECT_FALSE(entryEnabled("Qv_select"));
    EXPECT_FALSE(entryEnabled("Qv_delrec"));
    list->rows = 1;
    list->refresh();
    EXPECT_TRUE(entryEnabled("Qv_select"));
    EXPECT_TRUE(entryEnabled("Qv_delrec"));
    FrameFixture::closeOpenPanels();
}
