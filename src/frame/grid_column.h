// One row of a panel's table of grid columns, in the order of the row's fields: a table that a
// list's headless row code can hold beside its row (no widgets here), and PanelGrid shows.
#pragma once

#include "platform/db/schema_def.h"

struct GridColumnSpec
{
    const char *caption;
    const char *field;
    db::FieldType type;
    int width; // field width of a text
    int size; // the column's width on the form, in the panel's own unit
    bool shown;
    const char *picture;
    int length;
};
