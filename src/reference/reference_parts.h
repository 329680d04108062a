// What the reference panels share: their grid columns and pictures, the month and year filter
// with its counter, captions and boxes of the laid-out panels, the column of buttons beside the
// lists, and the read-only walk over a table that fills a list.
#pragma once

#include "frame/form_parts.h"
#include "platform/db/schema_def.h"
#include "platform/db/table_cursor.h"

#include <QList>
#include <QString>
#include <functional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class WorkPanel;

namespace reference_parts {

db::FieldDef column(const char *name, db::FieldType type, int width = 0);

inline const QString YearPicture = QStringLiteral("###0;-##0");
inline const QString TwoDigitPicture = QStringLiteral("#0;-0");
inline const QString DatePicture = QStringLiteral("dd/mm/yyyy");

// The "Filtrar por" frame with "Mes" and "Año" (0 for every month or year; a change reloads)
// and the read-only "Cantidad" row, bound to the panel's variables.
struct MonthYearFilter
{
    QGroupBox *frame = nullptr;
    QHBoxLayout *countRow = nullptr;
    int countField = 0;
};
MonthYearFilter addMonthYearFilter(WorkPanel &panel, qint16 &month, qint16 &year, qint16 &count);

// A bold label, the frame's.
using form_parts::boldLabel;

// A one-line box named objectName for `chars` characters (as wide as 12 at the least shown),
// read-only in the read-only look when asked.
QLineEdit *entryBox(const char *objectName, int chars, QWidget *parent, bool readOnly,
    Qt::Alignment alignment = Qt::AlignLeft);
// A long text shown on `lines` wrapped lines, read-only like the read-only boxes.
QPlainTextEdit *longTextBox(const char *objectName, int lines, QWidget *parent);

// The panel's content: the lists on the left, the buttons in a column on the right with the
// last one (the cancel button) at the bottom.
void layOutBesideButtons(QWidget &panel, QLayout *content, const QList<QPushButton *> &buttons);

// Walks the table in the index's order from the cursor's position after `position` (the first
// row when it is empty), read-only; `row` returns false to stop. A read error is shown; the
// engine's locks are freed at the end.
void walk(const QString &table, const QString &index,
    const std::function<bool(db::TableCursor &)> &row,
    const std::function<void(db::TableCursor &)> &position = {});

} // namespace reference_parts
