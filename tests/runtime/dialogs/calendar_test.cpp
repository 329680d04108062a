#include "runtime/dialogs/modal.h"
#include "runtime/dialogs/qv_mcal_mod.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Clicks the day of the shown month in the calendar's day table.
void clickDay(QCalendarWidget *calendar, int day)
{
    auto *view = calendar->findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            // Days of the neighbouring months stand in the first and last rows only.
            const bool ownMonth = (r > 1 || day < 15) && (r < 5 || day > 14);
            if (ownMonth && i.data().toString() == QString::number(day)) {
                QTest::mouseClick(
                    view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
                return;
            }
        }
    }
    FAIL() << "day not shown: " << day;
}

struct Seen
{
    QDate selected;
    int year = 0;
    int month = 0;
    QPoint position;
};

class CalendarPrompt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        field = new QLineEdit;
        layout->addWidget(field);
        window.resize(300, 100);
        window.move(50, 50);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Runs the prompt; `act` works the shown calendar.
    QString prompt(
        const QString &text, const std::function<void(QDialog &, QCalendarWidget *)> &act)
    {
        modal::ScopedRunner runner([&](QDialog &d) {
            d.show();
            auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("QVMonthView"));
            seen.selected = calendar->selectedDate();
            seen.year = calendar->yearShown();
            seen.month = calendar->monthShown();
            seen.position = d.pos();
            act(d, calendar);
            return d.result();
        });
        return qv_mcal_mod::PromptDate(text, QStringLiteral("dd/mm/yyyy"), field);
    }

    QWidget window;
    QLineEdit *field = nullptr;
    Seen seen;
};

TEST_F(CalendarPrompt, OpensOnTheFieldsDateAndGivesTheClickedDayInItsPicture)
{
    const QString chosen = prompt(
        QStringLiteral("15/03/2016"), [](QDialog &, QCalendarWidget *c) { clickDay(c, 20); });
    EXPECT_EQ(seen.selected, QDate(2016, 3, 15));
    EXPECT_EQ(seen.year, 2016);
    EXPECT_EQ(seen.month, 3);
    EXPECT_EQ(chosen, QStringLiteral("20/03/2016"));

    const QRect f(field->mapToGlobal(QPoint(0, 0)), field->size());
    EXPECT_EQ(seen.position.x(), f.right() + 1); // beside the field
    EXPECT_EQ(seen.position.y(), f.top());
}

TEST_F(CalendarPrompt, EmptyOrUnreadableTextOpensOnToday)
{
    const auto escape = [](QDialog &d, QCalendarWidget *) { QTest::keyClick(&d, Qt::Key_Escape); };
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    // Closed without a click: the start date comes back, so an empty field stays empty.
    EXPECT_EQ(prompt(QString(), escape), QString());
    EXPECT_EQ(seen.selected, QDate::currentDate());

    EXPECT_EQ(prompt(QStringLiteral("ab/cd/efgh"), escape), today);
    EXPECT_EQ(seen.selected, QDate::currentDate());

    // Escape pressed on the day table itself closes it too.
    EXPECT_EQ(prompt(QStringLiteral("01/02/2017"),
                  [](QDialog &, QCalendarWidget *c) {
                      QTest::keyClick(c->findChild<QTableView *>(), Qt::Key_Escape);
                  }),
        QStringLiteral("01/02/2017"));
}

TEST(CalendarPlacement, BesideTheFieldAndKeptOnScreen)
{
    const QRect screen(0, 0, 1280, 800);
    const QSize size(250, 180);
    struct Case
    {
        QRect field;
        QPoint expected;
    } const cases[] = {
        { QRect(100, 100, 80, 20), QPoint(180, 100) }, // right of the field, same top
        { QRect(1100, 100, 80, 20), QPoint(850, 100) }, // no room right: on its left side
        { QRect(100, 700, 80, 20), QPoint(180, 520) }, // no room below: above its top edge
        { QRect(1100, 700, 80, 20), QPoint(850, 520) }, // both
        { QRect(0, 100, 1280, 20), QPoint(0, 100) }, // a field as wide as the screen
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv_mcal_mod::CalendarPosition(c.field, size, screen), c.expected) << c.field.x();
}

TEST(CalendarForm, TheEmptyDateIsNeverShown)
{
    qv_mcal_mod::CalendarDate() = EmptyDate;
    FQVCalendar form;
    form.ShowStartDate();
    EXPECT_EQ(form.QVMonthView()->selectedDate(), QDate::currentDate());
    qv_mcal_mod::CalendarDate() = *Date::fromYmd(1999, 12, 31);
    form.ShowStartDate();
    EXPECT_EQ(form.QVMonthView()->selectedDate(), QDate(1999, 12, 31));
}

} // namespace
