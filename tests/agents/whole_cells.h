// Whether a grid's cell, an entry field or a drop-down list shows its text whole: neither cut
// with "…", nor clipped, nor scrolled out of sight.
#pragma once

#include "platform/grid/datagrid.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

// The cell's column is as wide as the cell asks and lies inside the grid's view.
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

// With the cursor after its last letter, as after typing, the field has not scrolled its text:
// the cursor stands the whole text's width right of where it stands before the first letter,
// inside the field.
inline void expectShownWhole(QLineEdit &edit)
{
    const auto cursor = [&edit](int position) {
        edit.setCursorPosition(position);
        edit.repaint(); // where the field scrolls its text to
        return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    const int at = edit.cursorPosition();
    const QRect before = cursor(0);
    const QRect after = cursor(int(edit.text().size()));
    EXPECT_GE(after.left() - before.left(), edit.fontMetrics().horizontalAdvance(edit.text()))
        << edit.text().toStdString();
    EXPECT_LE(after.right(), edit.width());
    edit.setCursorPosition(at);
}

// The entry shown fits the list's text field, where the style draws it (a pixel in from each
// side).
inline void expectShownWhole(QComboBox &list)
{
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    option.currentText = list.currentText();
    const QRect field = list.style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    EXPECT_GE(field.width() - 2, list.fontMetrics().horizontalAdvance(list.currentText()))
        << list.currentText().toStdString();
    EXPECT_LE(field.right(), list.width());
}
