// Where the focus goes when a field's leave check sends it somewhere: after Tab, Backtab or Enter
// the check decides the next field; after a click (or an access key) the focus stays where the
// clerk put it, unless the check refuses the value left and takes the focus back to it.
#include "frame/mainform.h"
#include "frame/workpanel.h"
#include "support/frame_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Four fields; leaving "Alfa" checks it: "MAL" is refused (the focus goes back to it), any other
// value sends the focus on to "Gama", past "Beta". With `stealing`, the check first lets the
// focus go elsewhere, as a message box or a panel it calls would.
class TestFocus : public WorkPanel
{
public:
    TestFocus()
        : WorkPanel(QStringLiteral("WTESTFOCUS"), Menu::None, false)
    {
        auto *layout = new QVBoxLayout(this);
        first = textField(QStringLiteral("edtQVVPrimero"), 10, &firstValue);
        alfa = textField(QStringLiteral("edtQVVAlfa"), 10, &alfaValue);
        auto *betaLabel = new QLabel(QStringLiteral("&Beta"), this);
        beta = textField(QStringLiteral("edtQVVBeta"), 10, &betaValue);
        betaLabel->setBuddy(beta);
        gama = textField(QStringLiteral("edtQVVGama"), 10, &gamaValue);
        for (QWidget *w : std::initializer_list<QWidget *> { first, alfa, betaLabel, beta, gama })
            layout->addWidget(w);
        onLeave(alfa, [this] {
            ++checks;
            if (stealing)
                first->setFocus(Qt::OtherFocusReason);
            moveFocus(alfaValue == u"MAL" ? alfa : gama);
        });
    }
    static void open() { Panel::openInstance<TestFocus>({}, {}); }

    QLineEdit *first, *alfa, *beta, *gama;
    QString firstValue, alfaValue, betaValue, gamaValue;
    bool stealing = false;
    int checks = 0;
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(FocusRule, TheCheckOfAFieldLeftByAKeyChoosesTheNextFieldAfterAClickOnlyARefusalMovesIt)
{
    FrameFixture frame;
    frame.main().activateWindow();
    TestFocus::open();
    auto *p = Panel::openedInstance<TestFocus>();
    ASSERT_NE(p, nullptr);

    struct Case
    {
        const char *what;
        const char *typed;
        bool stealing;
        std::function<void(TestFocus &)> leave;
        const char *focusAfter;
    };
    const Case cases[] = {
        { "Tab", "BIEN", false, [](TestFocus &t) { QTest::keyClick(t.alfa, Qt::Key_Tab); },
            "edtQVVGama" },
        { "Backtab", "BIEN", false,
            [](TestFocus &t) { QTest::keyClick(t.alfa, Qt::Key_Backtab, Qt::ShiftModifier); },
            "edtQVVGama" },
        { "Enter", "BIEN", false, [](TestFocus &t) { QTest::keyClick(t.alfa, Qt::Key_Return); },
            "edtQVVGama" },
        { "click", "BIEN", false, [](TestFocus &t) { QTest::mouseClick(t.beta, Qt::LeftButton); },
            "edtQVVBeta" },
        { "access key", "BIEN", false,
            [](TestFocus &t) { QTest::keyClick(t.alfa, Qt::Key_B, Qt::AltModifier); },
            "edtQVVBeta" },
        // A message box or a called panel took the focus meanwhile: it comes back to the click.
        { "click, focus taken by the check", "BIEN", true,
            [](TestFocus &t) { QTest::mouseClick(t.beta, Qt::LeftButton); }, "edtQVVBeta" },
        { "Tab, refused", "MAL", false, [](TestFocus &t) { QTest::keyClick(t.alfa, Qt::Key_Tab); },
            "edtQVVAlfa" },
        { "click, refused", "MAL", false,
            [](TestFocus &t) { QTest::mouseClick(t.beta, Qt::LeftButton); }, "edtQVVAlfa" },
        { "click, refused, focus taken by the check", "MAL", true,
            [](TestFocus &t) { QTest::mouseClick(t.beta, Qt::LeftButton); }, "edtQVVAlfa" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        p->stealing = c.stealing;
        p->alfa->setFocus(Qt::TabFocusReason);
        settle();
        p->alfa->selectAll();
        QTest::keyClicks(p->alfa, QString::fromLatin1(c.typed));
        const int checks = p->checks;
        c.leave(*p);
        settle();
        EXPECT_EQ(p->checks, checks + 1);
        EXPECT_EQ(p->alfaValue, QString::fromLatin1(c.typed));
        const QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(
            (focus ? focus->objectName() : QStringLiteral("nothing")).toStdString(), c.focusAfter);
    }
    p->closePanel();
}
