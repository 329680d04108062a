// Which way each column of a grid sorts next: ascending the first time, then reversing on every
// further sort of the same column; a sort in a given order sets the column's turn.
#pragma once

#include <vector>

class ColumnSortTurns
{
public:
    // Sized for the grid's columns; a grid of another width starts every column afresh.
    void setColumns(int columns)
    {
        if (int(m_descending.size()) != columns)
            m_descending.assign(size_t(columns), false);
    }
    // Order 0 ascending, 1 descending; anything else leaves the column's own turn.
    void setOrder(int column, int order)
    {
        if (valid(column) && (order == 0 || order == 1))
            m_descending[size_t(column)] = order == 1;
    }
    // The direction of this sort (true: descending); the next sort of the column reverses it.
    bool take(int column)
    {
        if (!valid(column))
            return false;
        const bool descending = m_descending[size_t(column)];
        m_descending[size_t(column)] = !descending;
        return descending;
    }
    bool nextDescending(int column) const { return valid(column) && m_descending[size_t(column)]; }

private:
    bool valid(int column) const { return column >= 0 && column < int(m_descending.size()); }
    std::vector<bool> m_descending;
};
