/*
 * Shows a month calendar beside a field to pick a date. PromptDate parses the field's text into
 * CalendarDate, places the popup, runs it modally and formats CalendarDate back with the same
 * picture. The dialog reads CalendarDate when shown and writes it only when a date is clicked or
 * activated, so Escape returns the start date unchanged.
 */
#include "runtime/dialogs/qv_mcal_mod.h"

#include "platform/values/variant.h"
#include "runtime/dialogs/modal.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace qv_mcal_mod {

Date &CalendarDate()
{
    // Shared between PromptDate and the dialog; it keeps the last date between prompts.
    static Date date = EmptyDate;
    return date;
}

QPoint CalendarPosition(const QRect &control, const QSize &calendar, const QRect &screen)
{
    int left = control.x() + control.width();
    int top = control.y();
    // On a 1024-wide screen at x 0, a field at x 900 that is 100 wide puts a 250-wide calendar at
    // 1000; that overflows, so it moves to 900 - 250 = 650, left of the field.
    if (left + calendar.width() > screen.x() + screen.width())
        left = control.x() - calendar.width();
    if (top + calendar.height() > screen.y() + screen.height())
        top = control.y() - calendar.height();
    // A field wider or taller than the room left would still push it off the screen.
    left = qBound(
        screen.x(), left, qMax(screen.x(), screen.x() + screen.width() - calendar.width()));
    top = qBound(
        screen.y(), top, qMax(screen.y(), screen.y() + screen.height() - calendar.height()));
    return { left, top };
}

QString PromptDate(const QString &text, const QString &picture, QWidget *control)
{
    int error = 0;
    const Date read = qv_stdfu_mod::TextToDate(text, picture, EmptyDate, error);
    // Text that does not parse starts the calendar on today.
    CalendarDate() = error ? Date::now() : read;

    FQVCalendar form(control ? control->window() : nullptr);
    form.adjustSize();
    if (control) {
        const QRect field(control->mapToGlobal(QPoint(0, 0)), control->size());
        QScreen *screen = control->screen();
        // Without a screen, positions are bounded by a 1024 by 768 area at the origin.
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        form.move(CalendarPosition(field, form.size(), area));
    }
    modal::exec(form);
    return qvdtfun_mod::DateToText(Variant(CalendarDate()), picture);
}

} // namespace qv_mcal_mod

FQVCalendar::FQVCalendar(QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_monthView(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("FQVCalendar"));
    m_monthView->setObjectName(QStringLiteral("QVMonthView"));
    // The same range ShowStartDate accepts; a date outside it opens on today.
    m_monthView->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    m_monthView->setGridVisible(false);
    m_monthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_monthView);
    // The fixed size makes the dialog exactly as big as the month view, so adjustSize gives the
    // size CalendarPosition needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setStyleSheet(QStringLiteral("FQVCalendar { border: 1px solid palette(dark); }"));
    connect(m_monthView, &QCalendarWidget::clicked, this, &FQVCalendar::dateChosen);
    // A mouse click and an activation (Enter or a double click) both choose the date and close the
    // dialog.
    connect(m_monthView, &QCalendarWidget::activated, this, &FQVCalendar::dateChosen);
}

void FQVCalendar::ShowStartDate()
{
    const Date start = qv_mcal_mod::CalendarDate();
    const QDate date = start.toQDate();
    const QDate shown = date.isValid() && date.year() >= 1601 && date.year() <= 9999
        ? date
        : QDate::currentDate();
    m_monthView->setSelectedDate(shown);
    m_monthView->setCurrentPage(shown.year(), shown.month());
    m_monthView->update();
}

void FQVCalendar::showEvent(QShowEvent *event)
{
    // Runs on every show, so the page always opens on the current CalendarDate.
    ShowStartDate();
    QDialog::showEvent(event);
    m_monthView->setFocus();
}

void FQVCalendar::keyPressEvent(QKeyEvent *event)
{
    // Escape closes without taking a date: the start date comes back.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FQVCalendar::dateChosen(const QDate &date)
{
    qv_mcal_mod::CalendarDate() = Date::fromQDate(date);
    accept();
}
