// Whether a grid's cell shows its text whole: its column is as wide as the cell asks and lies
// inside the grid's view, so the text is neither cut with "…" nor left out of sight.
#pragma once

#include "platform/grid/datagrid.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

inline void expectShownWhole(DataGrid &grid, int row, int column)
{
    const QModelIndex index = grid.model()->index(row, column);
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.font = grid.font();
    option.fontMetrics = grid.fontMetrics();
    option.widget = &grid;
    const int asked = grid.itemDelegate()->sizeHint(option, index).width();
    EXPECT_GE(grid.columnWidth(column), asked) << index.data().toString().toStdString();
    const QHeaderView *header = grid.horizontalHeader();
    EXPECT_GE(header->sectionViewportPosition(column), 0);
    EXPECT_LE(header->sectionViewportPosition(column) + grid.columnWidth(column),
        grid.viewport()->width());
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
}
