/*
 * Tests the panel framework: modal parameter panels and the callers they disable, reopening an
 * open panel, closing order, menus built per panel, window icons, action routing and FrameFixture
 * steps. TestPicker is a modal ParamPanel over Choice, and its startPanel calls the static onStart
 * hook that each test sets to script it. TestList adds two actions that record their ids in ran.
 * TestActions adds eight captions with no access letters, TestBare has no menu and TestNoIcon
 * clears its icon. Because onStart is static, PanelTest clears it after each test so no script
 * reaches a later picker.
 */
#include "frame/bmnubar_mod.h"
#include "frame/bqvm_mod.h"
#include "frame/mainform.h"
#include "frame/panel.h"
#include "frame/qv_disp_mod.h"
#include "frame/qvmenubar.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/frame_fixture.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The parameters a TestPicker edits and hands back to its caller.
struct Choice
{
    int value = 0;
    QString text;
};

// A modal selection panel: its parameters come back to the caller when it closes.
class TestPicker : public ParamPanel<TestPicker, Choice>
{
public:
    TestPicker()
        : ParamPanel(QStringLiteral("WTESTPICK"), Menu::Default, true)
    {
        setWindowTitle(QStringLiteral("Picker"));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edtQVVText"));
        (new QVBoxLayout(this))->addWidget(edit);
    }
    // Static, so a test can set it before the picker exists; it is called from startPanel on every
    // opening and may be empty.
    static std::function<void(TestPicker &)> onStart;
    bool startRan = false;

protected:
    void startPanel() override
    {
        startRan = true;
        if (onStart)
            onStart(*this);
    }
};
std::function<void(TestPicker &)> TestPicker::onStart;

// A modeless list panel with two actions of its own.
class TestList : public PlainPanel<TestList>
{
public:
    TestList()
        : PlainPanel(QStringLiteral("WTESTLIST"), Menu::Default, false)
    {
        setWindowTitle(QStringLiteral("List"));
        resize(300, 200);
        for (const char *id : { "Id_nuevo", "Id_borrar" }) {
            // id is a const char pointer, so it is compared through QByteArray to test the text
            // rather than the address.
            const QString caption = id == QByteArray("Id_nuevo") ? QStringLiteral("&Nuevo")
                                                                 : QStringLiteral("&Borrar");
            // id points at a string literal, which lasts for the program's run, so the handler may
            // keep the pointer.
            addAction({ .caption = caption, .id = QString::fromLatin1(id), .handler = [this, id] {
                           ran << QString::fromLatin1(id);
                       } });
        }
    }
    QStringList ran;
};

// A panel whose own actions carry no access letters, and share letters with the default menu.
class TestActions : public PlainPanel<TestActions>
{
public:
    TestActions()
        : PlainPanel(QStringLiteral("WTESTACTIONS"), Menu::Default, false)
    {
        resize(200, 100);
        // The captions carry no & and share letters with the default menu; the access letter test
        // still expects a distinct letter for each entry.
        for (const char *caption : { "Nuevo", "Modifica", "Elimina", "Seleccionar", "Grabar",
                 "Borra", "Confirmar", "Renovar" })
            addAction({ .caption = QString::fromLatin1(caption),
                .id = QStringLiteral("Id_") + QString::fromLatin1(caption),
                .handler = [] {} });
    }
};

class TestBare : public PlainPanel<TestBare>
{
public:
    TestBare()
        : PlainPanel(QStringLiteral("WTESTBARE"), Menu::None, false)
    {
        resize(200, 100);
    }
};

// A panel that leaves itself without an icon.
class TestNoIcon : public PlainPanel<TestNoIcon>
{
public:
    TestNoIcon()
        : PlainPanel(QStringLiteral("WTESTNOICON"), Menu::Default, false)
    {
        resize(200, 100);
        setWindowIcon(QIcon());
    }
};

class PanelTest : public ::testing::Test
{
protected:
    void TearDown() override { TestPicker::onStart = {}; }
    FrameFixture frame;
};

} // namespace

TEST_F(PanelTest, ModalPanelReturnsItsEditedParametersAndEnablesTheCallerAgain)
{
    TestList::QVObjDsp();
    auto *list = Panel::openedInstance<TestList>();
    ASSERT_NE(list, nullptr);
    // openPanels counts the list alone; it is 1 again after the picker closes.
    EXPECT_EQ(QV_DISP_MOD::openPanels(), 1);

    bool callerDisabled = false;
    TestPicker::onStart = [&](TestPicker &p) {
        // The picker starts with the caller's Choice, so params.value is the 7 passed in.
        EXPECT_EQ(p.params.value, 7);
        // The edits happen in a later step, while the picker waits: they set new values, then
        // requestExit followed by checkExit closes the picker.
        FrameFixture::later([&p, &callerDisabled, list] {
            callerDisabled = !list->subWindow()->isEnabled();
            p.params.value = 42;
            p.params.text = QStringLiteral("elegido");
            p.requestExit();
            p.checkExit();
        });
    };
    Choice c { 7, QString() };
    list->callPanel([&] { TestPicker::QVObjDsp(c); });
    // The edited values reach the caller's c only once the picker has closed.
    EXPECT_EQ(c.value, 42);
    EXPECT_EQ(c.text, "elegido");
    EXPECT_TRUE(callerDisabled);
    EXPECT_TRUE(list->subWindow()->isEnabled());
    EXPECT_EQ(frame.main().activePanel(), list);
    EXPECT_EQ(QV_DISP_MOD::openPanels(), 1);
    EXPECT_EQ(frame.programEnds(), 0);
}

TEST_F(PanelTest, OpeningAnOpenPanelReturnsAtOnceAndChangesNothing)
{
    // Both calls return 0. The second makes no new panel, as the unchanged pointer and the marker
    // left in ran show.
    EXPECT_EQ(TestList::QVObjDsp(), 0);
    auto *list = Panel::openedInstance<TestList>();
    list->ran << QStringLiteral("marker");
    EXPECT_EQ(TestList::QVObjDsp(), 0);
    EXPECT_EQ(Panel::openedInstance<TestList>(), list);
    EXPECT_EQ(list->ran, QStringList { "marker" });
    EXPECT_EQ(frame.main().panels().size(), 1);
}

TEST_F(PanelTest, ClosingAPanelThatWaitsIsRefusedAndClosingTheMainWindowClosesBoth)
{
    TestList::QVObjDsp();
    auto *list = Panel::openedInstance<TestList>();
    bool refused = false;
    TestPicker::onStart = [&](TestPicker &) {
        FrameFixture::later([&] {
            // The list waits on the picker, so closePanel on it returns false. Closing the main
            // window then closes both and ends the program once.
            refused = !list->closePanel();
            frame.main().close();
        });
    };
    Choice c;
    list->callPanel([&] { TestPicker::QVObjDsp(c); });
    EXPECT_TRUE(refused);
    EXPECT_EQ(Panel::openedInstance<TestPicker>(), nullptr);
    EXPECT_EQ(Panel::openedInstance<TestList>(), nullptr);
    EXPECT_EQ(QV_DISP_MOD::openPanels(), 0);
    EXPECT_EQ(frame.programEnds(), 1);
}

TEST_F(PanelTest, ModalPanelClosingItselfDuringItsStartReturnsAtOnce)
{
    TestList::QVObjDsp();
    // requestExit is called during start with no checkExit. QVObjDsp still returns at once with
    // value 5 and leaves the caller enabled.
    TestPicker::onStart = [](TestPicker &p) {
        p.params.value = 5;
        p.requestExit();
    };
    Choice c;
    TestPicker::QVObjDsp(c);
    EXPECT_EQ(c.value, 5);
    ASSERT_NE(Panel::openedInstance<TestList>(), nullptr);
    EXPECT_TRUE(Panel::openedInstance<TestList>()->subWindow()->isEnabled());
}

TEST_F(PanelTest, WhenNoPanelWithAMenuIsLeftTheMenuStillOffersSalir)
{
    // Lists the text of each top-level entry followed by the entries of its menu, one level down.
    auto menuIds = [this] {
        QStringList ids;
        for (QAction *a : frame.main().menuBar()->actions()) {
            ids << a->text();
            if (a->menu())
                for (QAction *b : a->menu()->actions())
                    ids << b->text();
        }
        return ids;
    };
    TestList::QVObjDsp();
    TestBare::QVObjDsp();
    // TestBare, opened last, is active, so the menu is empty even though TestList has one.
    EXPECT_EQ(menuIds(), QStringList()); // a panel without a menu, another one carries it
    // The list with its menu is closed from its own menu, as the main panel with "Salir".
    ASSERT_NE(Panel::openedInstance<TestList>(), nullptr);
    frame.main().mdiArea()->setActiveSubWindow(Panel::openedInstance<TestList>()->subWindow());
    EXPECT_TRUE(menuIds().contains("A&cciones"));
    frame.main().runAction(QStringLiteral("Qv_close"));
    // The menu changes only after pending events run, so they are processed before it is read.
    QApplication::processEvents();
    ASSERT_EQ(frame.main().activePanel(), Panel::openedInstance<TestBare>());
    EXPECT_EQ(menuIds(), (QStringList { "&Archivo", "Sa&lir" }));

    // A panel with a menu takes its own again.
    TestList::QVObjDsp();
    EXPECT_TRUE(menuIds().contains("A&cciones"));
    frame.main().runAction(QStringLiteral("Qv_close"));
    QApplication::processEvents();
    EXPECT_EQ(menuIds(), (QStringList { "&Archivo", "Sa&lir" }));
    frame.main().runAction(QStringLiteral("Qv_exit"));
    EXPECT_EQ(QV_DISP_MOD::openPanels(), 0);
}

namespace {

// Every entry of the menu and of the menus below it, separators aside, has an access letter that
// no other entry of its menu has.
void expectOwnAccessLetters(const QList<QAction *> &entries, const QString &where)
{
    // Maps each lower-cased access letter to the entry that took it, so "&Nuevo" and "&nuevo"
    // clash. Each submenu gets its own map through the recursive call.
    QMap<QChar, QString> taken;
    for (QAction *a : entries) {
        if (a->isSeparator())
            continue;
        const QString text = a->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // The & must be followed by a letter: "Sa&lir" gives l, while a trailing & fails.
        EXPECT_TRUE(at >= 0 && at + 1 < text.size() && text[at + 1].isLetter())
            << where.toStdString() << ": " << text.toStdString();
        if (at >= 0 && at + 1 < text.size()) {
            const QChar letter = text[at + 1].toLower();
            EXPECT_FALSE(taken.contains(letter))
                << where.toStdString() << ": " << text.toStdString() << " and "
                << taken.value(letter).toStdString();
            taken.insert(letter, text);
        }
        if (a->menu())
            expectOwnAccessLetters(a->menu()->actions(), text);
    }
}

} // namespace

TEST_F(PanelTest, EveryEntryOfEveryMenuHasItsOwnAccessLetter)
{
    // The menu left when no open panel carries one.
    TestBare::QVObjDsp();
    QApplication::processEvents();
    EXPECT_EQ(CurrentMenuName, BQVM_MOD::ExitMenuName);
    expectOwnAccessLetters(frame.main().menuBar()->actions(), "exit menu");

    // The default menu with a panel's own actions.
    TestActions::QVObjDsp();
    QApplication::processEvents();
    EXPECT_EQ(CurrentMenuName, BQVM_MOD::MenuName);
    // The default menu carries six top-level entries with TestActions's own actions included; the
    // application menu below has four.
    EXPECT_EQ(frame.main().menuBar()->actions().size(), 6);
    expectOwnAccessLetters(frame.main().menuBar()->actions(), "default menu");

    // The application menu of the main panel.
    BMNUBAR_MOD::BuildAppMenu(FrameMenuBar(), &frame.main(), 0);
    QApplication::processEvents();
    EXPECT_EQ(CurrentMenuName, BMNUBAR_MOD::MenuName);
    EXPECT_EQ(frame.main().menuBar()->actions().size(), 4);
    expectOwnAccessLetters(frame.main().menuBar()->actions(), "application menu");
}

TEST_F(PanelTest, EveryPanelsWindowCarriesTheProgramsIcon)
{
    // The graph path points at the program's folder so programIcon can load; it is cleared at the
    // end so other tests keep an empty path.
    qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR));
    const QImage program = MainForm::programIcon().pixmap(16).toImage();
    ASSERT_FALSE(program.isNull());
    TestBare::QVObjDsp();
    TestNoIcon::QVObjDsp();
    for (Panel *p : { static_cast<Panel *>(Panel::openedInstance<TestBare>()),
             static_cast<Panel *>(Panel::openedInstance<TestNoIcon>()) }) {
        ASSERT_NE(p, nullptr);
        // Both the menuless panel and the one that cleared its own icon must show the program's
        // icon, compared pixel by pixel at 16.
        EXPECT_TRUE(p->subWindow()->windowIcon().pixmap(16).toImage() == program)
            << p->panelName().toStdString();
    }
    qv_stdfu_mod::SetGraphPath(QString());
}

TEST_F(PanelTest, ActionsRouteToStandardSetOrToThePanel)
{
    TestBare::QVObjDsp();
    frame.main().runAction(QStringLiteral("Id_algo"));
    // An id that neither the frame nor the active panel knows gives one message.
    EXPECT_EQ(frame.messages().texts(), QStringList { "Opcion no disponible" });
    frame.messages().clear();

    TestList::QVObjDsp();
    auto *list = Panel::openedInstance<TestList>();
    frame.main().runAction(QStringLiteral("Id_borrar"));
    EXPECT_EQ(list->ran, QStringList { "Id_borrar" });
    // Ids beginning with "QV" in any case are the frame's; this one matches none of them.
    frame.main().runAction(QStringLiteral("QV_EXIT"));
    EXPECT_TRUE(frame.main().isVisible());
    EXPECT_TRUE(frame.messages().texts().isEmpty());
    // Qv_close closes the active panel only; Qv_exit then closes what remains.
    frame.main().runAction(QStringLiteral("Qv_close"));
    EXPECT_EQ(Panel::openedInstance<TestList>(), nullptr);
    frame.main().runAction(QStringLiteral("Qv_exit"));
    EXPECT_EQ(QV_DISP_MOD::openPanels(), 0);
}

TEST_F(PanelTest, DefaultMenuCarriesThePanelsActionsAndTheBarsMarksFollowTheBars)
{
    TestList::QVObjDsp();
    auto *list = Panel::openedInstance<TestList>();
    QVMenuBar &menu = FrameMenuBar();
    EXPECT_EQ(CurrentMenuName, "QVDefMenu");
    // Level of the Acciones entry; the list's own Id_nuevo must sit at that same level.
    const int acciones = menu.GetLevel("Qv_actions");
    ASSERT_GT(acciones, 0);
    EXPECT_EQ(menu.itemById("Id_nuevo")->level, acciones);
    EXPECT_EQ(menu.itemById("Qv_cut")->caption, "Cor&tar\tCtrl+X");
    // The status bar starts marked and the toolbar unmarked.
    EXPECT_TRUE(menu.itemById("Qv_statusbar")->checked);
    EXPECT_FALSE(menu.itemById("Qv_toolbar")->checked);

    frame.main().runAction(QStringLiteral("Qv_toolbar"));
    EXPECT_TRUE(menu.itemById("Qv_toolbar")->checked);

    // A second default-menu panel: the same menu, without the first one's actions; the bar is
    // the window's, so its mark is the bar's wherever it was hidden.
    TestPicker::onStart = [&](TestPicker &p) {
        FrameFixture::later([&] {
            // While the picker is active the list's actions are gone. Its toolbar mark matches the
            // bar that the first panel showed, and hiding the bar here leaves it hidden after the
            // picker returns.
            EXPECT_EQ(menu.itemById("Id_nuevo"), nullptr);
            EXPECT_TRUE(menu.itemById("Qv_toolbar")->checked);
            frame.main().runAction(QStringLiteral("Qv_toolbar"));
            EXPECT_FALSE(menu.itemById("Qv_toolbar")->checked);
            p.requestExit();
            p.checkExit();
        });
    };
    Choice c;
    list->callPanel([&] { TestPicker::QVObjDsp(c); });
    EXPECT_FALSE(frame.main().toolBar()->isVisible());
    EXPECT_FALSE(menu.itemById("Qv_toolbar")->checked);
    EXPECT_NE(menu.itemById("Id_nuevo"), nullptr);

    // A panel without a menu clears the menu, which keeps its place, and hides the toolbar; back
    // on a panel with the default menu the toolbar stays hidden until the user shows it.
    if (!frame.main().toolBar()->isVisible())
        frame.main().runAction(QStringLiteral("Qv_toolbar"));
    QApplication::processEvents();
    ASSERT_TRUE(frame.main().toolBar()->isVisible());
    const int menuHeight = frame.main().menuBar()->height();
    TestBare::QVObjDsp();
    QApplication::processEvents();
    EXPECT_TRUE(CurrentMenuName.isEmpty());
    EXPECT_TRUE(frame.main().menuBar()->actions().isEmpty());
    // The menu bar keeps its height when emptied, so the layout does not shift.
    EXPECT_EQ(frame.main().menuBar()->height(), menuHeight);
    EXPECT_FALSE(frame.main().toolBar()->isVisible());
    auto *bare = Panel::openedInstance<TestBare>();
    // Closing the bare panel brings TestList back as the current form; its toolbar stays hidden
    // and unmarked until Qv_toolbar is run.
    bare->requestExit();
    bare->checkExit();
    QApplication::processEvents();
    ASSERT_EQ(FrameMenuBar().CurrentForm, "WTESTLIST");
    EXPECT_FALSE(frame.main().toolBar()->isVisible());
    EXPECT_FALSE(menu.itemById("Qv_toolbar")->checked);
    frame.main().runAction(QStringLiteral("Qv_toolbar"));
    EXPECT_TRUE(frame.main().toolBar()->isVisible());
    EXPECT_TRUE(menu.itemById("Qv_toolbar")->checked);
    // Hidden by other means than the menu (the window's own bar menu), the mark follows.
    frame.main().toolBar()->toggleViewAction()->trigger();
    EXPECT_FALSE(frame.main().toolBar()->isVisible());
    EXPECT_FALSE(menu.itemById("Qv_toolbar")->checked);
    EXPECT_TRUE(menu.itemById("Qv_statusbar")->checked);
}

TEST_F(PanelTest, MenuSeparatorsAreSeparatorsWithoutText)
{
    // The menu built, left for another panel's and taken back: its saved state restored.
    TestList::QVObjDsp();
    TestPicker::onStart = [](TestPicker &p) {
        FrameFixture::later([&p] {
            p.requestExit();
            p.checkExit();
        });
    };
    Choice c;
    ASSERT_NE(Panel::openedInstance<TestList>(), nullptr);
    // A round trip through the picker makes the checks below run on the menu restored from its
    // saved state.
    Panel::openedInstance<TestList>()->callPanel([&] { TestPicker::QVObjDsp(c); });
    ASSERT_EQ(FrameMenuBar().CurrentForm, "WTESTLIST");

    int separators = 0;
    std::function<void(QMenu *)> walk = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            // No entry may show a "-" caption; every separator must be a real separator with empty
            // text.
            EXPECT_NE(a->text(), "-") << m->title().toStdString();
            if (a->isSeparator()) {
                ++separators;
                EXPECT_TRUE(a->text().isEmpty()) << a->text().toStdString();
            }
            if (a->menu())
                walk(a->menu());
        }
    };
    for (QAction *a : frame.main().menuBar()->actions())
        if (a->menu())
            walk(a->menu());
    // "Editar", "Ver" and "Ayuda" have one each.
    EXPECT_EQ(separators, 3);
    const QVMenuBar &menu = FrameMenuBar();
    // Items are numbered from 1 to itemCount. Each item created as a separator must carry a
    // separator action.
    for (int k = 1; k <= menu.itemCount(); ++k) {
        if (const QVMenuBar::Item *it = menu.item(k); it && it->created && it->separator) {
            EXPECT_TRUE(it->action && it->action->isSeparator()) << k;
        }
    }
}

TEST(FrameFixtureSteps, AStepWaitingForAPanelThatNeverOpenedGoesWithItsTest)
{
    // A test whose picker never opened (a check failed on the way), then one that opens it: the
    // waiting steps of the first must not run in the second, on what the first left behind.
    int ranLate = 0;
    {
        FrameFixture failed;
        FrameFixture::whenOpen<TestPicker>([&ranLate](TestPicker &) { ++ranLate; });
        // Both steps are queued in a fixture destroyed before either can run; the 50 ms step would
        // fall inside the 150 ms the picker stays open below.
        FrameFixture::later([&ranLate] { ++ranLate; }, 50);
    }
    FrameFixture next;
    TestList::QVObjDsp();
    auto *list = Panel::openedInstance<TestList>();
    ASSERT_NE(list, nullptr);
    bool opened = false;
    // whileOpen holds the picker open for 150 ms, long enough for any leftover step to have fired.
    FrameFixture::whileOpen<TestPicker>([&](TestPicker &) {
        opened = true;
        QTest::qWait(150);
    });
    Choice c;
    list->callPanel([&] { TestPicker::QVObjDsp(c); });
    EXPECT_TRUE(opened);
    // ranLate staying 0 shows that the destroyed fixture's steps were dropped rather than run on
    // this test's picker.
    EXPECT_EQ(ranLate, 0);
}

TEST(MainFormDock, DropPointGivesTheEdge)
{
    struct Case
    {
        int x, y, expected;
    };
    // On a 10000 by 10000 area, x 1999 and x 2000 at mid height fall either side of a boundary,
    // giving 3 and 0. Points near the top, bottom and right give 1, 2 and 4.
    const Case cases[] = { { 1999, 5000, 3 }, { 2000, 5000, 0 }, { 5000, 100, 1 },
        { 5000, 9000, 2 }, { 9000, 5000, 4 } };
    for (const auto &k : cases)
        EXPECT_EQ(MainForm::dockForDrop(k.x, k.y, 10000, 10000), k.expected) << k.x << "," << k.y;
}
