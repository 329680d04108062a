// Column sort of a grid's work table: a click on a column header renumbers "QV SF LINE" by that
// column, ascending the first time and reversing on every further click of the same column.
#pragma once

#include "platform/db/table_cursor.h"
#include "runtime/data/work_table.h"
#include "runtime/grids/sort_turns.h"

#include <QPointer>
#include <QString>
#include <vector>

class QWidget;

class QVSUBOR
{
public:
    // The grid whose redrawing is switched off while the rows are renumbered.
    void SubControl(QWidget *grid);
    void SubBase(db::Database *database);
    void SubTName(const QString &table);
    // The work table whose views are told when the order changed (sets base and name too).
    void SubTable(WorkTable *table);

    // Renumbers the rows by column (from 0, the first column after "QV SF LINE"). Order 0 sorts
    // ascending and 1 descending; without it the column's own alternation decides. The cursor,
    // when given, is left on the first row of the new order. Returns 0.
    int Reorder(db::TableCursor *cursor, int column, int order = -1);

    // Whether the next sort of the column would be descending.
    bool nextDescending(int column) const;

private:
    bool ensureIndex(
        db::Database &database, const db::TableDef &def, int column, db::TableCursor *cursor);

    QPointer<QWidget> m_grid;
    db::Database *m_base = nullptr;
    QString m_table;
    QPointer<WorkTable> m_workTable;
    std::vector<bool> m_indexExists;
    ColumnSortTurns m_turns;
};
