/*
 * Puts values into the kind a field stores and reads stored columns back in that kind.
 * fieldValue() takes a fast path when the value already holds the field's kind and a text fits its
 * width; otherwise it checks with Database::checkValue and converts with normalized(). Both paths
 * end in asStored(), so a written date equals what a read returns. readColumn() decodes one engine
 * column by the field's type into a FieldSink, and typedValue() collects that into a Variant
 * through VariantSink.
 */
#include "platform/db/field_value.h"

#include "platform/db/database.h"
#include "platform/db/engine.h"

#include <cmath>

namespace db {

namespace {

// A Null and an empty Variant both count as no value and are turned into Null.
bool isMissing(const Variant &v)
{
    return v.isNull() || v.isEmpty();
}

} // namespace

bool holdsFieldKind(const Variant &v, const FieldDef &f)
{
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.kind() == Variant::Kind::Text;
    case FieldType::Integer:
        return v.kind() == Variant::Kind::Integer;
    case FieldType::Long:
        return v.kind() == Variant::Kind::Long;
    case FieldType::Currency:
        return v.kind() == Variant::Kind::Currency && !v.toCurrency().isOverflow();
    // NaN, infinities and days past the field's range still go through the full check.
    case FieldType::Double:
        return v.kind() == Variant::Kind::Double && std::isfinite(v.toDouble());
    case FieldType::Date:
        // Only day numbers from Date::EmptyDayNumber up to, but not including, 2958466 skip the
        // check.
        return v.kind() == Variant::Kind::Date && v.toDate().dayNumber() >= Date::EmptyDayNumber
            && v.toDate().dayNumber() < 2958466.0;
    }
    return false;
}

Variant normalized(const Variant &v, const FieldDef &f)
{
    if (isMissing(v))
        return Variant::null();
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return Variant(v.toText());
    case FieldType::Integer:
        // The cast keeps the low 16 bits without a range check: 70000 becomes 4464.
        return Variant::integer(int16_t(v.toInt64()));
    case FieldType::Long:
        return Variant::longValue(int32_t(v.toInt64()));
    case FieldType::Currency:
        return Variant(v.toCurrency());
    case FieldType::Double:
        return Variant(v.toDouble());
    case FieldType::Date:
        return Variant(v.toDate());
    }
    return v;
}

Variant asStored(const Variant &v, const FieldDef &f)
{
    if (f.type != FieldType::Date || v.isNull() || !v.toDate().hasTime())
        return v;
    // A date with a time goes through its ISO text and back, keeping only what that text holds; if
    // it does not parse back the value becomes Null.
    const auto d = Date::fromIso(v.toDate().toIso());
    return d ? Variant(*d) : Variant::null();
}

bool fieldValue(const Variant &value, const FieldDef &field, Variant *out, DbError *error)
{
    if (isMissing(value)) {
        *out = Variant::null();
        return true;
    }
    // A text longer than the field's width leaves the fast path, so checkValue reports it.
    if (holdsFieldKind(value, field)
        && (field.type != FieldType::Text || value.toText().size() <= field.width)) {
        *out = asStored(value, field);
        return true;
    }
    if (!Database::checkValue(value, field, error))
        return false;
    *out = asStored(normalized(value, field), field);
    return true;
}

namespace {

// Makes the Variant of a field's value.
class VariantSink final : public FieldSink
{
public:
    explicit VariantSink(FieldType type)
        : m_type(type)
    { }
    void null() override { result = Variant::null(); }
    void whole(qint64 v) override
    {
        // Any type other than Integer is taken as Long, so one sink serves both whole-number
        // kinds.
        result = m_type == FieldType::Integer ? Variant::integer(int16_t(v))
                                              : Variant::longValue(int32_t(v));
    }
    void currency(qint64 raw) override { result = Variant(Currency::fromRaw(raw)); }
    void real(double v) override { result = Variant(v); }
    void date(double day) override { result = Variant(Date(day)); }
    void text(const char *utf8, qsizetype bytes) override
    {
        result = Variant(QString::fromUtf8(utf8, bytes));
    }
    void value(const Variant &v) override { result = v; }

    Variant result;

private:
    FieldType m_type;
};

} // namespace

void Database::readColumn(sqlite3_stmt *stmt, int i, const FieldDef &field, FieldSink &sink)
{
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL) {
        sink.null();
        return;
    }
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        sink.text(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
            sqlite3_column_bytes(stmt, i));
        return;
    case FieldType::Integer:
        // A stored real is rounded to the nearest whole under the current rounding mode (2.5 gives
        // 2 by default), then cut to 16 bits.
        sink.whole(int16_t(storage == SQLITE_FLOAT ? std::nearbyint(sqlite3_column_double(stmt, i))
                                                   : sqlite3_column_int64(stmt, i)));
        return;
    case FieldType::Long:
        sink.whole(int32_t(storage == SQLITE_FLOAT ? std::nearbyint(sqlite3_column_double(stmt, i))
                                                   : sqlite3_column_int64(stmt, i)));
        return;
    case FieldType::Currency:
        // An integer is already the raw count of ten-thousandths; a real goes through
        // Currency::fromDouble.
        sink.currency(storage == SQLITE_FLOAT
                ? Currency::fromDouble(sqlite3_column_double(stmt, i)).raw()
                : sqlite3_column_int64(stmt, i));
        return;
    case FieldType::Double:
        sink.real(sqlite3_column_double(stmt, i));
        return;
    case FieldType::Date:
        // Numbers are taken as day numbers; text is parsed as ISO, and text that does not parse
        // reads as Null.
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            sink.date(sqlite3_column_double(stmt, i));
        } else if (const auto d
            = Date::fromIso(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                sqlite3_column_bytes(stmt, i))) {
            sink.date(d->dayNumber());
        } else {
            sink.null();
        }
        return;
    }
    sink.null();
}

Variant Database::typedValue(sqlite3_stmt *stmt, int i, const FieldDef &field)
{
    VariantSink sink(field.type);
    readColumn(stmt, i, field, sink);
    return std::move(sink.result);
}

} // namespace db
