// The calendar prompt of date fields: a small month calendar beside the field that starts on the
// field's date (or today) and gives the clicked day back as text in the field's picture.
#pragma once

#include "platform/values/date.h"

#include <QDialog>
#include <QRect>
#include <QString>

class QCalendarWidget;

namespace qv_mcal_mod {

// The date shared by the prompt and its form: the start date, then the day clicked.
Date &CalendarDate();

// Reads the text by the picture (unreadable text starts on today), shows the calendar beside
// the control and gives back the date finally chosen, formatted by the picture.
QString PromptDate(const QString &text, const QString &picture, QWidget *control);

// Where the calendar stands: its left edge at the control's right edge and its top at the
// control's top; on the control's left side when it would pass the screen's right edge, above
// the control when it would pass the bottom; never outside the screen.
QPoint CalendarPosition(const QRect &control, const QSize &calendar, const QRect &screen);

} // namespace qv_mcal_mod

class FQVCalendar : public QDialog
{
    Q_OBJECT

public:
    explicit FQVCalendar(QWidget *parent = nullptr);

    QCalendarWidget *QVMonthView() const { return m_monthView; }
    // Shows CalendarDate, or today when its year is outside 1601-9999.
    void ShowStartDate();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void dateChosen(const QDate &date);

    QCalendarWidget *m_monthView;
};
