/*
 * Tests the QV_MsgBox form's keys, close box and position, the program icon on message boxes, the
 * range checks of SleepSeconds along with two charset queries, and the About box's texts,
 * system-information button and closing keys. Dialog-driven tests use modal::ScopedRunner, whose
 * callback acts on each box and returns its result. ScriptedMessages records the messages shown,
 * and the About test reads them back. The icon test swaps the graphics path and puts it back at
 * its end, and the About test sets the application version that the box displays.
 */
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/modal.h"
#include "runtime/dialogs/qv_msgbox.h"
#include "runtime/dialogs/wqvabout.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "runtime/settings/qv_sysfn_mod.h"
#include "runtime/settings/qv_winf.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MsgBoxForm, EscapeAnswersZeroEnterOneAndTheCloseBoxNothing)
{
    struct Case
    {
        std::function<void(QDialog &)> act;
        const char *tag;
    } const cases[] = {
        { [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, "0" },
        { [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Return); }, "1" },
        { [](QDialog &d) {
             // Clicking the button named CM1(0) must give the same answer as Escape.
             QTest::mouseClick(
                 d.findChild<QPushButton *>(QStringLiteral("CM1(0)")), Qt::LeftButton);
         },
            "0" },
        { [](QDialog &d) { d.close(); }, "" },
    };
    for (const Case &c : cases) {
        QString shownText;
        // The callback acts on the box and hands back its result. Ask's returned string must then
        // equal the case's tag.
        modal::ScopedRunner runner([&](QDialog &d) {
            d.show();
            // Label M must already carry the question before any action is taken.
            shownText = d.findChild<QLabel *>(QStringLiteral("M"))->text();
            c.act(d);
            // Each action must close the box by itself; the runner only reads the result.
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        EXPECT_EQ(QV_MsgBox::Ask(
                      QStringLiteral("¿Continuar?"), QStringLiteral("Sí"), QStringLiteral("No")),
            QString::fromLatin1(c.tag));
        EXPECT_EQ(shownText, QStringLiteral("¿Continuar?"));
    }
}

TEST(MsgBoxForm, StandsCentredNearTheBottomOfTheScreen)
{
    QV_MsgBox box;
    box.M()->setText(QStringLiteral("Aviso"));
    box.show();
    const QRect screen = box.screen()->geometry();
    const QRect frame = box.frameGeometry();
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 1);
    EXPECT_LT(frame.bottom(), screen.bottom());
    EXPECT_GT(frame.bottom(), screen.bottom() - 60);
    // Because CM1(1) is the default button, Enter gives the answer '1' in the test above.
    EXPECT_TRUE(box.CM1(1)->isDefault());
}

// A box shown while no window is active (just after a file dialog or another box closed) has no
// window to take an icon from; one shown over a window takes its own all the same.
TEST(MessageBoxes, EveryBoxCarriesTheProgramsIconWhateverWindowIsActive)
{
    // The current graphics path is saved and put back at the end. The expected image is loaded
    // directly from the icon file in the graph folder.
    const QString graphPath = qv_stdfu_mod::GraphPath();
    qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR));
    const QImage program = QIcon(QStringLiteral(KOLVA_GRAPH_DIR "Varneo.ico")).pixmap(16).toImage();
    ASSERT_FALSE(program.isNull());
    // A plain red icon makes it obvious when a box takes the active window's icon instead of the
    // program's.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QWidget other;
    other.setWindowIcon(QIcon(red));
    other.resize(300, 200);

    QStringList wrong;
    modal::ScopedRunner runner([&](QDialog &d) {
        const auto *box = qobject_cast<QMessageBox *>(&d);
        // Icons are compared as 16-pixel images. A dialog that is not a QMessageBox counts as
        // wrong and is listed by its window title.
        if (!box || box->windowIcon().pixmap(16).toImage() != program)
            wrong << (box ? box->text() : d.windowTitle());
        return int(QMessageBox::Ok);
    });
    // The first pass runs with no window active, the second with the red-iconed window active;
    // each pass shows three kinds of box.
    for (const bool windowShown : { false, true }) {
        if (windowShown) {
            other.show();
            other.activateWindow();
            QApplication::processEvents();
        }
        messages::info(QStringLiteral("Aviso"));
        messages::askYesNo(QStringLiteral("¿Pregunta?"), QStringLiteral("Título"));
        messages::show(QStringLiteral("Sin icono"));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('|').toStdString();
    qv_stdfu_mod::SetGraphPath(graphPath);
}

TEST(SystemRoutines, SleepSecondsRefusesNumbersOutOfRange)
{
    QElapsedTimer t;
    t.start();
    // 0 returns 0, while 32769 and -1 return 1. The elapsed-time check shows that none of the
    // three actually slept.
    EXPECT_EQ(qv_sysfn_mod::SleepSeconds(0), 0);
    EXPECT_EQ(qv_sysfn_mod::SleepSeconds(32769), 1);
    EXPECT_EQ(qv_sysfn_mod::SleepSeconds(-1), 1);
    EXPECT_LT(t.elapsed(), 500);
    // The charset queries are compared with fixed expected numbers.
    EXPECT_EQ(QV_WINF::SystemCharset(), 0);
    EXPECT_EQ(QV_WINF::CharsetOfCodePage(1251), 204);
}

TEST(AboutBox, ShowsTitleVersionAndNoSystemInformation)
{
    // VersionText builds the version line from its three numbers.
    EXPECT_EQ(WQVABOUT::VersionText(1, 0, 12), QStringLiteral("Versión 1.0.12"));

    ScriptedMessages msgs;
    // The box's version label must show this application version.
    QApplication::setApplicationVersion(QStringLiteral("1.4.7"));
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    EXPECT_EQ(WQVABOUT::QVObjDsp(&owner), 0); // returns at once
    // The box is created as a child of owner, which is how the test finds it.
    auto *box = owner.findChild<WQVABOUT *>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Acerca de"));
    EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(),
        QStringLiteral("Versión 1.4.7"));
    EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("lblDisclaimer"))->text(),
        QStringLiteral("Generado por"));

    // The system-information button shows exactly one message and leaves the box open.
    QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList { "Información del Sistema no disponible" });
    EXPECT_TRUE(box->isVisible());

    // The QPointer becomes null once the box is deleted, which shows that Escape both hides and
    // deletes it.
    QPointer<WQVABOUT> alive(box);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    // Deletion is deferred, so pending deferred deletes are run before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST(AboutBox, EnterClosesItToo)
{
    WQVABOUT box;
    box.show();
    // Enter closes the box and sets its result to Accepted.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

} // namespace
