// RowListPanel: a work panel built around one list whose lines are rows of one struct (with
// values() in column order and fromValues() back): the frame reads the current line into
// `current`, writes it back, and reloads the list on its first line or, when the position is
// kept, on the line it stood on.
#pragma once

#include "frame/panelgrid.h"
#include "frame/workpanel.h"

template <class Row> class RowListPanel : public WorkPanel
{
public:
    using WorkPanel::WorkPanel;

    Row current; // the list's current line

protected:
    // The panel's list; its constructor makes it.
    PanelGrid *m_list = nullptr;

    bool hasRow() const { return !m_list->isEmpty() && m_list->currentRow() >= 0; }
    // Reads the current line; false when the list has none.
    bool readRow()
    {
        ReadGridRow();
        return hasRow();
    }
    // After the reload, before the current line is read.
    virtual void reloaded() { }

    void reloadGrids() override
    {
        m_list->reloadKeepingLine(KeepPosition);
        reloaded();
        KeepPosition = false;
        current = Row();
        ReadGridRow();
    }
    void gridRowRead(PanelGrid *, const QList<Variant> &values) override
    {
        if (values.size() >= Row::FieldCount)
            current = Row::fromValues(values);
    }
    void writeGridRow() override
    {
        if (hasRow())
            m_list->setCurrentValues(current.values());
        m_list->grid()->viewport()->update();
    }
};
