// Which panel is in front and which one has the focus, as a clerk meets them: the main panel
// under the panels it opened, a called panel above the one that waits for it, and the panel that
// was active before a message box active again once the box is closed.
#include "frame/mainform.h"
#include "frame/panel.h"
#include "frame/ukolva.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/modal.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A panel with a field and a button, as the lists and forms have.
template <class Derived> class TestPanel : public PlainPanel<Derived>
{
public:
    TestPanel(const char *name, const char *title, bool modal)
        : PlainPanel<Derived>(QString::fromLatin1(name), Panel::Menu::Default, modal)
    {
        this->setWindowTitle(QString::fromLatin1(title));
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("edtQVVTexto"));
        button = this->addButton(QStringLiteral("Btn_accion"),
            { .handler =
                    [this] {
                        if (onButton)
                            onButton();
                    },
                .text = QStringLiteral("Acción") });
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(button);
        this->resize(260, 140);
    }
    QLineEdit *field = nullptr;
    QPushButton *button = nullptr;
    std::function<void()> onButton;
};

class AgentList : public TestPanel<AgentList>
{
public:
    AgentList()
        : TestPanel("WTESTLISTA", "Lista", false)
    { }
};

class DueDates : public TestPanel<DueDates>
{
public:
    DueDates()
        : TestPanel("WTESTVENC", "Vencimientos", false)
    { }
};

class DeedForm : public TestPanel<DeedForm>
{
public:
    DeedForm()
        : TestPanel("WTESTFORMA", "Forma", true)
    { }
};

// A view: what it shows is locked at start, its button too until something is chosen.
class OperationView : public TestPanel<OperationView>
{
public:
    OperationView()
        : TestPanel("WTESTVISTA", "Vista", true)
    { }

protected:
    void startPanel() override
    {
        field->setEnabled(false);
        button->setEnabled(false);
    }
};

// Real message boxes, each closed with its default button once it has taken the focus from the
// main window. A window manager gives the main window back some time after the box is gone:
// until giveBack(), the focus is elsewhere.
class RealMessageBoxes
{
public:
    explicit RealMessageBoxes(messages::MessageService &scripted)
        : m_scripted(scripted)
        , m_runner([this](QDialog &box) {
            box.show();
            box.activateWindow();
            QApplication::processEvents();
            tookFocus = tookFocus || !MainForm::instance()->isActiveWindow();
            ++shown;
            box.hide();
            m_elsewhere.show();
            m_elsewhere.activateWindow();
            QApplication::processEvents();
            return int(QDialog::Accepted);
        })
    {
        messages::install(nullptr);
        m_elsewhere.resize(50, 50);
    }
    ~RealMessageBoxes() { messages::install(&m_scripted); }
    void giveBack()
    {
        m_elsewhere.hide();
        MainForm::instance()->activateWindow();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    int shown = 0;
    bool tookFocus = false;

private:
    messages::MessageService &m_scripted;
    modal::ScopedRunner m_runner;
    QWidget m_elsewhere;
};

class WindowOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qv_stdfu_mod::SetGraphPath(images.path() + QLatin1Char('/'));
        frame.main().activateWindow();
        UKOLVA::QVObjDsp();
        mainPanel = Panel::openedInstance<UKOLVA>();
        ASSERT_NE(mainPanel, nullptr);
        AgentList::QVObjDsp();
        list = Panel::openedInstance<AgentList>();
        ASSERT_NE(list, nullptr);
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    QList<QMdiSubWindow *> stacking() const
    {
        return frame.main().mdiArea()->subWindowList(QMdiArea::StackingOrder);
    }
    // The panels from the bottom up, by caption.
    std::string stackedCaptions() const
    {
        QStringList out;
        for (QMdiSubWindow *w : stacking())
            out << w->widget()->windowTitle();
        return out.join(QStringLiteral(" | ")).toStdString();
    }
    std::string activeCaption() const
    {
        QMdiSubWindow *w = frame.main().mdiArea()->currentSubWindow();
        return (w ? w->widget()->windowTitle() : QStringLiteral("<ninguno>")).toStdString();
    }

    QTemporaryDir images;
    TestDatabase data;
    mutable FrameFixture frame;
    UKOLVA *mainPanel = nullptr;
    AgentList *list = nullptr;
};

const std::string MainCaption = "KOLVA * KOLVA *";

} // namespace

TEST_F(WindowOrderTest, TheMainPanelStaysUnderAListTheClerkLeftOpen)
{
    EXPECT_EQ(stackedCaptions(), MainCaption + " | Lista");
    // A click on the main panel's title bar, beside the list.
    QMdiSubWindow *main = mainPanel->subWindow();
    QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(12, 8));
    settle();
    EXPECT_EQ(activeCaption(), MainCaption);
    EXPECT_EQ(stackedCaptions(), MainCaption + " | Lista");
    // Back to the list, and the main panel activated as the menu's actions do.
    frame.main().mdiArea()->setActiveSubWindow(list->subWindow());
    frame.main().mdiArea()->setActiveSubWindow(main);
    main->raise();
    settle();
    EXPECT_EQ(stackedCaptions(), MainCaption + " | Lista");
}

TEST_F(WindowOrderTest, ACalledPanelStaysAboveThePanelThatWaitsForIt)
{
    std::string whileOpen;
    FrameFixture::whileOpen<DeedForm>([&](DeedForm &form) {
        settle();
        // Whatever raises the waiting list or the main panel, the form stays in front.
        list->subWindow()->raise();
        mainPanel->subWindow()->raise();
        frame.main().mdiArea()->setActiveSubWindow(mainPanel->subWindow());
        settle();
        whileOpen = stackedCaptions();
        form.closePanel();
    });
    list->callPanel([] { DeedForm::QVObjDsp(); });
    EXPECT_EQ(whileOpen, MainCaption + " | Lista | Forma");
    EXPECT_EQ(activeCaption(), "Lista");
}

TEST_F(WindowOrderTest, AfterAMessageBoxThePanelThatWasActiveIsActiveAgain)
{
    RealMessageBoxes boxes(frame.messages());
    // The form's button first checks (a message box), then shows the operation: the main
    // window is given back by the window system only once the view is already open.
    std::string activeInView, activeInForm, focusedInView, stackInView;
    FrameFixture::whileOpen<DeedForm>([&](DeedForm &form) {
        settle();
        form.field->setFocus();
        form.onButton = [&form] {
            messages::info(QStringLiteral("Fecha de Operación no corresponde al Periodo!"));
            form.callPanel([] { OperationView::QVObjDsp(); });
        };
        FrameFixture::whileOpen<OperationView>([&](OperationView &view) {
            boxes.giveBack();
            activeInView = activeCaption();
            stackInView = stackedCaptions();
            QWidget *focus = QApplication::focusWidget();
            focusedInView = focus && view.subWindow()->isAncestorOf(focus) ? "Vista" : "otro";
            view.closePanel();
        });
        // The clerk clicks the button: the focus is on it when the box comes.
        QTest::mouseClick(form.button, Qt::LeftButton);
        settle();
        activeInForm = activeCaption();
        form.closePanel();
    });
    list->callPanel([] { DeedForm::QVObjDsp(); });
    ASSERT_EQ(boxes.shown, 1);
    EXPECT_TRUE(boxes.tookFocus);
    EXPECT_EQ(activeInView, "Vista");
    EXPECT_EQ(focusedInView, "Vista");
    EXPECT_EQ(stackInView, MainCaption + " | Lista | Forma | Vista");
    EXPECT_EQ(activeInForm, "Forma");
    EXPECT_EQ(activeCaption(), "Lista");
}

TEST_F(WindowOrderTest, APanelThatClosesAfterItsMessageLeavesTheOtherPanelActive)
{
    DueDates::QVObjDsp();
    auto *dueDates = Panel::openedInstance<DueDates>();
    ASSERT_NE(dueDates, nullptr);
    settle();
    RealMessageBoxes boxes(frame.messages());
    dueDates->button->setFocus();
    dueDates->onButton = [dueDates] {
        messages::info(QStringLiteral("Proceso Terminado"));
        dueDates->requestExit();
    };
    QTest::mouseClick(dueDates->button, Qt::LeftButton);
    ASSERT_EQ(Panel::openedInstance<DueDates>(), nullptr);
    boxes.giveBack();
    EXPECT_EQ(activeCaption(), "Lista");
    EXPECT_EQ(stackedCaptions(), MainCaption + " | Lista");
    QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && list->isAncestorOf(focus));
}
