// Enter on the focused button of the agent and taxpayer forms presses it, as in every panel.
#include "agents/wdatos.h"
#include "agents/wdatoscontrib.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"
#include "support/test_database.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <class T> QPushButton *button(const char *name)
{
    T *form = Panel::openedInstance<T>();
    return form ? form->template findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

void pressEnterOn(QPushButton *b)
{
    ASSERT_NE(b, nullptr);
    b->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(b, Qt::Key_Return);
    QApplication::processEvents();
}

class EnterOnButtons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.main().activateWindow();
        QApplication::processEvents();
    }
    // Enter on the empty form's save button tries to save (its first refusal is shown, the form
    // stays); Enter on its cancel button closes it. The first field is given the text, when one
    // is, before the focus goes to the save button.
    template <class T>
    void saveThenCancel(
        std::function<void()> open, const QString &firstRefusal, const QString &firstField = {})
    {
        bool stayedOpen = false;
        FrameFixture::whileOpen<T>([&](T &) {
            if (!firstField.isEmpty())
                QTest::keyClicks(QApplication::focusWidget(), firstField);
            QPushButton *save = button<T>("Grabo");
            ASSERT_NE(save, nullptr);
            save->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            frame.messages().clear(); // what leaving the first field said
            pressEnterOn(save);
            stayedOpen = Panel::openedInstance<T>() != nullptr;
            pressEnterOn(button<T>("Btn_cancel"));
        });
        open();
        ASSERT_FALSE(frame.messages().texts().isEmpty());
        EXPECT_EQ(frame.messages().texts().first(), firstRefusal);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(Panel::openedInstance<T>(), nullptr);
    }

    TestDatabase tdb;
    FrameFixture frame;
};

} // namespace

TEST_F(EnterOnButtons, AgentForm)
{
    saveThenCancel<WDATOS>(
        [] {
            QString code;
            qint16 mode = 1;
            WDATOS::QVObjDsp(code, mode);
        },
        QStringLiteral("CUIT Incorrecto"), QStringLiteral("S-1"));
}

TEST_F(EnterOnButtons, TaxpayerForm)
{
    saveThenCancel<WDATOSCONTRIB>(
        [] {
            qint16 number = 0;
            qint16 mode = 1;
            WDATOSCONTRIB::QVObjDsp(number, mode);
        },
        WDATOSCONTRIB::NameMissing);
}
