/*
 * Builds the widgets and layouts the reference panels share and walks a table row by row for them.
 * addMonthYearFilter binds the month, year and count edits to the caller's variables through the
 * panel, so those variables must outlive the panel. entryBox and longTextBox make single-line
 * fields and read-only multi-line fields. layOutBesideButtons puts content to the left of a button
 * column. walk opens a read-only cursor, lets the caller position it, and feeds rows to a callback
 * until the callback returns false or the table ends.
 */
#include "reference/reference_parts.h"

#include "agents/agents_support.h"
#include "frame/workpanel.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/fields/field_look.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace reference_parts {

// Builds a work-table column definition; a width of 0 is passed through unchanged.
db::FieldDef column(const char *name, db::FieldType type, int width)
{
    db::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.width = width;
    return f;
}

// The caller places f.frame and f.countRow in its own layout; only the frame's inner row is
// installed here.
MonthYearFilter addMonthYearFilter(WorkPanel &panel, qint16 &month, qint16 &year, qint16 &count)
{
    MonthYearFilter f;
    f.frame = new QGroupBox(QStringLiteral("Filtrar por"), &panel);
    auto *monthEdit = new QLineEdit(f.frame);
    monthEdit->setObjectName(QStringLiteral("edtQVVXmes"));
    auto *yearEdit = new QLineEdit(f.frame);
    yearEdit->setObjectName(QStringLiteral("edtQVVXano"));
    // The count box has the panel as parent because it sits in countRow, outside the frame. It is
    // read-only and never takes focus.
    auto *countEdit = new QLineEdit(&panel);
    countEdit->setObjectName(QStringLiteral("edtQVVXson"));
    countEdit->setReadOnly(true);
    countEdit->setFocusPolicy(Qt::NoFocus);
    // Month allows 2 digits and year 4; only these two filter bindings pass the final true.
    panel.bindInteger(monthEdit, &month, 2, TwoDigitPicture, true);
    panel.bindInteger(yearEdit, &year, 4, YearPicture, true);
    f.countField = panel.bindInteger(countEdit, &count, 4, YearPicture);
    for (QLineEdit *e : { monthEdit, yearEdit, countEdit }) {
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(e == monthEdit ? 2 : 4);
        // The width fits five zero digits plus 16 pixels; with a 7-pixel zero that is 51 pixels,
        // the same for all three boxes even though month holds 2 characters.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 5 + 16);
    }

    auto *filterRow = new QHBoxLayout(f.frame);
    filterRow->addWidget(new QLabel(QStringLiteral("Mes"), f.frame));
    filterRow->addWidget(monthEdit);
    filterRow->addSpacing(16);
    filterRow->addWidget(new QLabel(QStringLiteral("Año"), f.frame));
    filterRow->addWidget(yearEdit);
    filterRow->addStretch(1);
    // Created without a parent; it belongs to whichever layout the caller adds it to.
    f.countRow = new QHBoxLayout;
    f.countRow->addStretch(1);
    f.countRow->addWidget(new QLabel(QStringLiteral("Cantidad"), &panel));
    f.countRow->addWidget(countEdit);
    return f;
}

QLineEdit *entryBox(
    const char *objectName, int chars, QWidget *parent, bool readOnly, Qt::Alignment alignment)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setMaxLength(chars);
    e->setAlignment(alignment);
    e->setReadOnly(readOnly);
    if (readOnly)
        field_look::showReadOnlyState(*e);
    // The minimum width covers at most 12 characters: a 100-character field is sized for 12, a
    // 4-character field for 4.
    e->setMinimumWidth(field_look::widthForCharacters(*e, std::min(chars, 12)));
    return e;
}

QPlainTextEdit *longTextBox(const char *objectName, int lines, QWidget *parent)
{
    auto *t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(objectName));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Shown like the other read-only fields.
    QPalette p = t->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        p.setColor(group, QPalette::Base, p.color(group, QPalette::Window));
    t->setPalette(p);
    const int lineHeight = t->fontMetrics().lineSpacing();
    // For example, 3 lines of 15 pixels with a 1-pixel frame give 3*15 + 2 + 8 = 55 pixels.
    t->setFixedHeight(lines * lineHeight + 2 * t->frameWidth() + 8);
    return t;
}

void layOutBesideButtons(QWidget &panel, QLayout *content, const QList<QPushButton *> &buttons)
{
    auto *column = new QVBoxLayout;
    for (QPushButton *b : buttons) {
        b->setMinimumSize(44, 40);
        // The stretch before the last button pushes that button to the bottom of the column while
        // the others stay at the top; a single button sits at the bottom.
        if (b == buttons.last())
            column->addStretch(1);
        column->addWidget(b);
    }
    auto *layout = new QHBoxLayout(&panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    // Stretch 1 gives the content all spare width, while the button column keeps its own size.
    layout->addLayout(content, 1);
    layout->addLayout(column);
}

void walk(const QString &table, const QString &index,
    const std::function<bool(db::TableCursor &)> &row,
    const std::function<void(db::TableCursor &)> &position)
{
    db::Database *dbase = AppDb();
    if (!dbase)
        return;
    db::TableCursor cursor(*dbase, table, index, true);
    db::DbError error;
    if (!cursor.open(&error)) {
        agents_support::showDbError(error);
    } else {
        // The position callback is optional; an empty std::function skips this step.
        if (position)
            position(cursor);
        // row returns false to stop early; the rows it already handled stay handled.
        for (; !cursor.eof(); cursor.moveNext())
            if (!row(cursor))
                break;
        // Read errors are handed to record_access once, after the loop.
        record_access::reportReadError(cursor.readError());
    }
    // Reached whether or not the table opened, so locks are freed on both paths.
    dbase->freeLocks();
}

} // namespace reference_parts
