// A value as a field keeps it: checked against the field (width, range, type) and put in the
// field's own kind, as a read of the stored row would give it back. The table cursor's writes
// and the rows a grid keeps in memory take their values through here.
#pragma once

#include "platform/db/db_error.h"
#include "platform/db/schema_def.h"
#include "platform/values/variant.h"

namespace db {

// Whether the value is already of the field's kind and within its range, so that it needs
// neither a check nor a conversion (a text's width aside).
bool holdsFieldKind(const Variant &value, const FieldDef &field);

// The value in the field's kind (Null for an empty value); unchecked.
Variant normalized(const Variant &value, const FieldDef &field);

// A written value as a read gives it back: dates are stored to the second.
Variant asStored(const Variant &value, const FieldDef &field);

// Checked, in the field's kind and as stored; false with the error when it does not fit.
bool fieldValue(const Variant &value, const FieldDef &field, Variant *out, DbError *error);

// Takes a field's value as it comes from the engine's row, in the field's kind, without a Variant
// made for it: what keeps many rows in memory (the rows of a grid) reads them so.
class FieldSink
{
public:
    virtual ~FieldSink() = default;
    virtual void null() = 0;
    virtual void whole(qint64 value) = 0; // an Integer or a Long
    virtual void currency(qint64 tenThousandths) = 0;
    virtual void real(double value) = 0; // a Double
    virtual void date(double dayNumber) = 0;
    virtual void text(const char *utf8, qsizetype bytes) = 0;
    // A value the cursor holds already (read before, or being edited).
    virtual void value(const Variant &value) = 0;
};

} // namespace db
