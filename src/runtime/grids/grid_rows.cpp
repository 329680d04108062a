/*
 * Keeps a grid's rows in memory as fixed-width byte records, grouped in chunks of rows. Each chunk
 * has its own null bits and its own pool of text bytes. A load fills a separate Store between
 * beginLoad() and endLoad() through either append overload. That Store replaces the shown rows
 * only when every value was accepted, so a failed load leaves the shown rows as they were. m_order
 * maps each display row to a stored row, and sorting only permutes it. A bookmark is a stored row
 * plus one, and m_positionOf, the inverse of m_order, is rebuilt on demand after anything changes
 * m_order.
 */
#include "runtime/grids/grid_rows.h"

#include "platform/db/field_value.h"
#include "platform/values/spanish_order.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// Rows are kept in chunks, so a load never copies the rows it already has to grow.
constexpr int ChunkShift = 12;
// 4096 rows a chunk; a row's chunk is row >> ChunkShift and its place inside it is row &
// (ChunkRows - 1).
constexpr int ChunkRows = 1 << ChunkShift;

// A text cell: where its characters start in its chunk's texts (in bytes), how many there are,
// and whether they are kept two bytes each (a text beyond Latin-1) or one.
constexpr quint32 WideText = 0x80000000u;
// The low 31 bits of a text cell hold the length, bit 31 the wide flag, and the high 32 bits the
// start.
constexpr quint32 MaxTextLength = WideText - 1;

qint64 textCell(quint32 start, quint32 length, bool wide)
{
    // For example, start 10, length 3, narrow gives (10 << 32) | 3.
    return qint64((quint64(start) << 32) | length | (wide ? WideText : 0));
}
quint32 textStart(qint64 cell)
{
    return quint32(quint64(cell) >> 32);
}
quint32 textLength(qint64 cell)
{
    // Masking with MaxTextLength keeps the wide flag out of the length.
    return quint32(quint64(cell) & MaxTextLength);
}
bool textIsWide(qint64 cell)
{
    return (quint64(cell) & WideText) != 0;
}

// The bytes of a chunk's texts, one after another: grown by doubling, never cleared before it is
// written.
class TextPool
{
public:
    size_t size() const { return m_size; }
    const unsigned char *data() const { return m_data.get(); }
    // Room for n more bytes at the end (*at), on an even place when asked; false when the pool
    // would pass what a cell can say.
    bool extend(size_t n, bool even, unsigned char **at)
    {
        // A wide text starts on an even byte; at size 7 it starts at 8 and byte 7 is left unused.
        const size_t start = even ? (m_size + 1) & ~size_t(1) : m_size;
        // The start must fit the 32 bits a text cell keeps for it.
        if (start + n > std::numeric_limits<quint32>::max())
            return false;
        if (start + n > m_capacity)
            reallocate(std::max(m_capacity * 2, start + n));
        *at = m_data.get() + start;
        m_size = start + n;
        return true;
    }
    void cut(size_t size) { m_size = size; }
    void reserve(size_t n)
    {
        if (n > m_capacity)
            reallocate(n);
    }
    // Gives back what a full chunk does not use.
    void fit()
    {
        // Shrinks only when more than a quarter is spare: size 1000 with capacity 1300 shrinks,
        // but capacity 1200 is kept.
        if (m_capacity > m_size + m_size / 4)
            reallocate(m_size);
    }

private:
    void reallocate(size_t capacity)
    {
        std::unique_ptr<unsigned char[]> data(new unsigned char[std::max<size_t>(capacity, 2)]);
        if (m_size > 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<unsigned char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// A kept text, its characters one or two bytes each.
struct TextView
{
    const unsigned char *bytes;
    quint32 length;
    bool wide;

    char16_t at(quint32 i) const
    {
        if (!wide)
            return bytes[i];
        char16_t c;
        // memcpy reads a two-byte character whatever the alignment of its address.
        std::memcpy(&c, bytes + 2 * size_t(i), 2);
        return c;
    }
    QString toString() const
    {
        if (!wide)
            return QString::fromLatin1(reinterpret_cast<const char *>(bytes), qsizetype(length));
        return QString(reinterpret_cast<const QChar *>(bytes), qsizetype(length));
    }
};

// Names sort as the engine's indexes of names sort them.
int compareNames(const TextView &a, const TextView &b)
{
    // The comparison reads characters through accessors, so neither text is turned into a QString
    // to be compared.
    return spanish_order::compare(
        a.length, [&a](qsizetype i) { return a.at(quint32(i)); }, b.length,
        [&b](qsizetype i) { return b.at(quint32(i)); });
}

} // namespace

struct GridRows::Store
{
    struct Chunk
    {
        std::unique_ptr<unsigned char[]> cells; // ChunkRows rows of `stride` bytes
        std::unique_ptr<quint64[]> nulls; // one bit per cell
        TextPool texts;
    };

    // A row keeps each value in as few bytes as its column needs: an Integer in 2, a Long in 4,
    // anything else in 8 (a text as where its characters start in the chunk and how many).
    explicit Store(const QList<db::FieldDef> &fields)
        : columns(int(fields.size()))
    {
        for (const db::FieldDef &f : fields) {
            // Offsets add up column by column: Integer, Text, Long give offsets 0, 2 and 10 and a
            // stride of 14.
            const int width = f.type == db::FieldType::Integer ? 2
                : f.type == db::FieldType::Long                ? 4
                                                               : 8;
            offsets.push_back(stride);
            widths.push_back(width);
            stride += width;
        }
    }

    int columns;
    int stride = 0;
    std::vector<int> offsets;
    std::vector<int> widths;
    int rows = 0;
    std::vector<Chunk> chunks;

    // One bit for each cell of a full chunk, rounded up to 64-bit words: 3 columns need 12288
    // bits, which is 192 words.
    int nullWords() const { return (ChunkRows * columns + 63) / 64; }
    Chunk &chunkOf(int row) { return chunks[size_t(row >> ChunkShift)]; }
    const Chunk &chunkOf(int row) const { return chunks[size_t(row >> ChunkShift)]; }
    int firstBit(int row) const { return (row & (ChunkRows - 1)) * columns; }

    bool isNull(int row, int column) const
    {
        const int i = firstBit(row) + column;
        // Word i >> 6, bit i & 63 of it.
        return chunkOf(row).nulls[size_t(i >> 6)] >> (i & 63) & 1;
    }
    qint64 cell(int row, int column) const
    {
        const unsigned char *at = chunkOf(row).cells.get()
            + size_t(row & (ChunkRows - 1)) * size_t(stride) + size_t(offsets[size_t(column)]);
        // Two- and four-byte cells are sign-extended to qint64, so compare() can use one
        // comparison for every integer width.
        switch (widths[size_t(column)]) {
        case 2: {
            qint16 v;
            std::memcpy(&v, at, 2);
            return v;
        }
        case 4: {
            qint32 v;
            std::memcpy(&v, at, 4);
            return v;
        }
        default: {
            qint64 v;
            std::memcpy(&v, at, 8);
            return v;
        }
        }
    }
    TextView text(int row, int column) const
    {
        const qint64 c = cell(row, column);
        return { chunkOf(row).texts.data() + textStart(c), textLength(c), textIsWide(c) };
    }

    // A new row at the end; each of its cells is set next.
    int addRow()
    {
        // A new chunk starts whenever rows is a multiple of ChunkRows, the very first row
        // included.
        if ((rows & (ChunkRows - 1)) == 0) {
            Chunk c;
            // Cells are written before they are read: they need no clearing.
            c.cells.reset(new unsigned char[size_t(ChunkRows) * size_t(stride) + 1]);
            // make_unique value-initializes the words, so every cell of a new chunk starts not
            // null.
            c.nulls = std::make_unique<quint64[]>(size_t(nullWords()));
            if (!chunks.empty()) {
                // Texts run to about the same length from one chunk to the next.
                TextPool &last = chunks.back().texts;
                // The previous chunk is full at this point, so its pool is trimmed, and the new
                // pool starts an eighth larger than the previous one.
                c.texts.reserve(last.size() + last.size() / 8);
                last.fit();
            }
            chunks.push_back(std::move(c));
        }
        return rows++;
    }

    // The cells of one row, found once for the writes of the row.
    struct RowCells
    {
        const Store *store;
        unsigned char *cells;
        quint64 *nulls;
        int firstBit;
        TextPool *texts;

        void setNull(int column, bool null)
        {
            const int i = firstBit + column;
            quint64 &word = nulls[i >> 6];
            const quint64 bit = quint64(1) << (i & 63);
            // Setting and clearing work on the same bit, so a cell can go from null to a value and
            // back.
            word = null ? word | bit : word & ~bit;
        }
        void setNumber(int column, qint64 value)
        {
            unsigned char *at = cells + store->offsets[size_t(column)];
            switch (store->widths[size_t(column)]) {
            case 2: {
                // Narrowing keeps only the column's width; the callers check ranges before any
                // value reaches this.
                const qint16 v = qint16(value);
                std::memcpy(at, &v, 2);
                break;
            }
            case 4: {
                const qint32 v = qint32(value);
                std::memcpy(at, &v, 4);
                break;
            }
            default:
                std::memcpy(at, &value, 8);
                break;
            }
            setNull(column, false);
        }
        // A text is kept a byte a character when it is all Latin-1, else two bytes each.
        bool setText(int column, const QString &t, db::DbError *error)
        {
            const size_t n = size_t(t.size());
            const char16_t *from = reinterpret_cast<const char16_t *>(t.constData());
            bool wide = false;
            // The scan stops at the first character above 0xFF; one such character makes the whole
            // text wide.
            for (size_t i = 0; i < n && !wide; ++i)
                wide = from[i] > 0xFF;
            unsigned char *to = nullptr;
            if (n > MaxTextLength || !texts->extend(wide ? 2 * n : n, wide, &to)) {
                if (error)
                    *error
                        = { db::ErrFieldTooSmall, QStringLiteral("El texto es demasiado largo.") };
                return false;
            }
            // The start is taken after extend, because extend may have moved the pool.
            const size_t start = size_t(to - texts->data());
            if (wide) {
                std::memcpy(to, from, 2 * n);
            } else {
                for (size_t i = 0; i < n; ++i)
                    to[i] = static_cast<unsigned char>(from[i]);
            }
            setNumber(column, textCell(quint32(start), quint32(n), wide));
            return true;
        }
        // A text of the engine's row, when it is plain ASCII (one character a byte); false for
        // any other, which is then taken as a Variant.
        bool setAscii(int column, const char *utf8, qsizetype bytes)
        {
            // The size before is kept so that a non-ASCII byte can undo the space already taken
            // with cut.
            const size_t before = texts->size();
            unsigned char *to = nullptr;
            if (size_t(bytes) > MaxTextLength || !texts->extend(size_t(bytes), false, &to))
                return false;
            for (qsizetype i = 0; i < bytes; ++i) {
                const auto c = static_cast<unsigned char>(utf8[i]);
                // Any byte of 0x80 or above belongs to a multi-byte UTF-8 character, so the text
                // is refused here and decoded by the caller.
                if (c >= 0x80) {
                    texts->cut(before);
                    return false;
                }
                to[i] = c;
            }
            // The narrow extend does not pad, so the text starts exactly at the old size.
            setNumber(column, textCell(quint32(before), quint32(bytes), false));
            return true;
        }
        void setBlank(int column, db::FieldType type)
        {
            // Writes a blank that is not null: an empty text, the empty day, 0.0 or 0, according
            // to the column.
            switch (type) {
            case db::FieldType::Text:
            case db::FieldType::Memo:
                setNumber(column, textCell(0, 0, false));
                break;
            case db::FieldType::Date:
                setNumber(column, std::bit_cast<qint64>(Date::EmptyDayNumber));
                break;
            case db::FieldType::Double:
                setNumber(column, std::bit_cast<qint64>(0.0));
                break;
            default:
                setNumber(column, 0);
                break;
            }
        }
    };

    RowCells cellsOf(int row)
    {
        // The RowCells points into the chunks vector, so it must be taken after addRow and not
        // kept across another addRow, which may move the vector.
        Chunk &c = chunkOf(row);
        return { this, c.cells.get() + size_t(row & (ChunkRows - 1)) * size_t(stride),
            c.nulls.get(), firstBit(row), &c.texts };
    }

    // Stores a value that fits its column and is in its kind.
    static bool set(
        RowCells &r, int column, const Variant &v, db::FieldType type, db::DbError *error)
    {
        // Null and Empty are both kept as the null bit alone.
        if (v.isNull() || v.isEmpty()) {
            r.setNull(column, true);
            return true;
        }
        switch (type) {
        case db::FieldType::Text:
        case db::FieldType::Memo:
            // Only a text can fail here; the caller has already brought numbers into range, for
            // example through db::fieldValue.
            return r.setText(column, v.toText(), error);
        case db::FieldType::Integer:
        case db::FieldType::Long:
            r.setNumber(column, v.toInt64());
            break;
        case db::FieldType::Currency:
            r.setNumber(column, v.toCurrency().raw());
            break;
        case db::FieldType::Double:
            r.setNumber(column, std::bit_cast<qint64>(v.toDouble()));
            break;
        case db::FieldType::Date:
            // Dates are kept as the bits of their day number, the same layout Double uses, so
            // compare() treats the two alike.
            r.setNumber(column, std::bit_cast<qint64>(v.toDate().dayNumber()));
            break;
        }
        return true;
    }

    // Stores a value as it is when it is already of its column's kind and fits it; *stored
    // false when it needs a check or a conversion first.
    static bool setAsIs(RowCells &r, int column, const Variant &v, const db::FieldDef &f,
        bool *stored, db::DbError *error)
    {
        *stored = true;
        switch (v.kind()) {
        case Variant::Kind::Null:
        case Variant::Kind::Empty:
            r.setNull(column, true);
            return true;
        case Variant::Kind::Text:
            // A Memo column takes any length; a Text column takes only as many UTF-16 units as its
            // width.
            if (f.type == db::FieldType::Memo
                || (f.type == db::FieldType::Text && v.textIf()->size() <= f.width))
                return r.setText(column, *v.textIf(), error);
            break;
        case Variant::Kind::Integer:
        case Variant::Kind::Long:
            // The kinds must match: a Long Variant bound for an Integer column is not stored here
            // and goes through the checks instead.
            if ((v.kind() == Variant::Kind::Integer) == (f.type == db::FieldType::Integer)
                && (f.type == db::FieldType::Integer || f.type == db::FieldType::Long)) {
                r.setNumber(column, v.toInt64());
                return true;
            }
            break;
        case Variant::Kind::Currency:
            if (f.type == db::FieldType::Currency) {
                r.setNumber(column, v.toCurrency().raw());
                return true;
            }
            break;
        case Variant::Kind::Double:
        case Variant::Kind::Date:
            // A date is stored as it is only when it has no time part, unless the column is
            // Double.
            if (db::holdsFieldKind(v, f)
                && (f.type == db::FieldType::Double || !v.toDate().hasTime())) {
                r.setNumber(column, std::bit_cast<qint64>(v.toDouble()));
                return true;
            }
            break;
        }
        *stored = false;
        return true;
    }

    Variant get(int row, int column, db::FieldType type) const
    {
        if (isNull(row, column))
            return Variant::null();
        const qint64 c = cell(row, column);
        switch (type) {
        case db::FieldType::Text:
        case db::FieldType::Memo:
            return Variant(text(row, column).toString());
        case db::FieldType::Integer:
            return Variant::integer(int16_t(c));
        case db::FieldType::Long:
            return Variant::longValue(int32_t(c));
        case db::FieldType::Currency:
            return Variant(Currency::fromRaw(c));
        case db::FieldType::Double:
            return Variant(std::bit_cast<double>(c));
        case db::FieldType::Date:
            return Variant(Date(std::bit_cast<double>(c)));
        }
        return Variant::null();
    }
};

GridRows::GridRows(const QList<db::FieldDef> &columns, QObject *parent)
    : GridModel(parent)
    , m_columns(columns)
    , m_store(std::make_unique<Store>(columns))
{
    // m_turns is told the column count here and keeps each column's sort direction.
    m_turns.setColumns(int(columns.size()));
}

GridRows::~GridRows() = default;

int GridRows::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_store->rows;
}

int GridRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

void GridRows::beginLoad()
{
    // A load still in progress is dropped and a new one starts empty.
    m_loading = std::make_unique<Store>(m_columns);
    m_loadFailed = false;
}

bool GridRows::append(const Variant *values, int count, db::DbError *error)
{
    // After one refused value, every further append fails until beginLoad starts over.
    if (!m_loading || m_loadFailed)
        return false;
    const int columns = int(m_columns.size());
    // Columns past count are filled with this Null.
    static const Variant null = Variant::null();
    Store &s = *m_loading;
    // A refused value ends the load, which then keeps nothing: the row needs no undoing.
    Store::RowCells cells = s.cellsOf(s.addRow());
    Variant converted;
    for (int c = 0; c < columns; ++c) {
        const Variant &v = c < count ? values[c] : null;
        const db::FieldDef &f = m_columns[c];
        bool stored = false;
        bool ok = Store::setAsIs(cells, c, v, f, &stored, error);
        // Only a value setAsIs could not store goes through db::fieldValue and set().
        if (ok && !stored)
            ok = db::fieldValue(v, f, &converted, error)
                && Store::set(cells, c, converted, f.type, error);
        if (!ok) {
            m_loadFailed = true;
            return false;
        }
    }
    return true;
}

// Writes one cell of a row as the cursor hands its field over: a value of the column's kind that
// fits goes in as it is, anything else through the checks of a Variant.
class GridRows::CellWriter final : public db::FieldSink
{
public:
    CellWriter(Store::RowCells &cells, Variant &scratch, db::DbError *error)
        : m_cells(cells)
        , m_scratch(scratch)
        , m_error(error)
    { }
    void at(int column, const db::FieldDef &field)
    {
        m_column = column;
        m_field = &field;
    }
    bool ok() const { return m_ok; }

    // A Null field is read as a row loader reads it.
    void null() override { m_cells.setBlank(m_column, m_field->type); }
    void whole(qint64 v) override
    {
        // Only Integer and Long columns can take a whole number directly, and only within their
        // range; anything else goes through value().
        const bool fits = m_field->type == db::FieldType::Integer ? v >= -32768 && v <= 32767
            : m_field->type == db::FieldType::Long ? v >= -2147483648LL && v <= 2147483647LL
                                                   : false;
        if (fits)
            m_cells.setNumber(m_column, v);
        else
            value(Variant::longValue(int32_t(v))); // through the checks of the column
    }
    void currency(qint64 raw) override
    {
        if (m_field->type == db::FieldType::Currency)
            m_cells.setNumber(m_column, raw);
        else
            value(Variant(Currency::fromRaw(raw)));
    }
    void real(double v) override
    {
        // A NaN or infinity is passed to value() rather than stored straight away.
        if (m_field->type == db::FieldType::Double && std::isfinite(v))
            m_cells.setNumber(m_column, std::bit_cast<qint64>(v));
        else
            value(Variant(v));
    }
    void date(double day) override
    {
        const Date d(day);
        // Only a Date column, a day number within this range and a day with no time part are
        // stored directly.
        if (m_field->type == db::FieldType::Date && day >= Date::EmptyDayNumber && day < 2958466.0
            && !d.hasTime())
            m_cells.setNumber(m_column, std::bit_cast<qint64>(day));
        else
            value(Variant(d));
    }
    void text(const char *utf8, qsizetype bytes) override
    {
        const bool textColumn
            = m_field->type == db::FieldType::Text || m_field->type == db::FieldType::Memo;
        // For ASCII text the byte count is the character count, so comparing bytes with the width
        // is exact; anything else is decoded and checked through value().
        if (textColumn && (m_field->type == db::FieldType::Memo || bytes <= m_field->width)
            && m_cells.setAscii(m_column, utf8, bytes))
            return;
        value(Variant(QString::fromUtf8(utf8, bytes)));
    }
    void value(const Variant &v) override
    {
        bool stored = false;
        bool ok = Store::setAsIs(m_cells, m_column, v, *m_field, &stored, m_error);
        if (ok && !stored)
            ok = db::fieldValue(v, *m_field, &m_scratch, m_error)
                && Store::set(m_cells, m_column, m_scratch, m_field->type, m_error);
        // m_ok stays false once any cell fails, and append reads it after every column.
        m_ok = m_ok && ok;
    }

private:
    Store::RowCells &m_cells;
    Variant &m_scratch;
    db::DbError *m_error;
    int m_column = 0;
    const db::FieldDef *m_field = nullptr;
    bool m_ok = true;
};

bool GridRows::append(
    const db::TableCursor &cursor, const FromCursor *columns, int count, db::DbError *error)
{
    if (!m_loading || m_loadFailed)
        return false;
    Store &s = *m_loading;
    Store::RowCells cells = s.cellsOf(s.addRow());
    Variant scratch;
    CellWriter writer(cells, scratch, error);
    for (int c = 0; c < int(m_columns.size()); ++c) {
        writer.at(c, m_columns[c]);
        // Each column is filled from one source: Null past count, a fixed value when one is given,
        // or else the cursor's field, which cursor.read hands to the writer.
        if (c >= count)
            cells.setNull(c, true);
        else if (columns[c].value)
            writer.value(*columns[c].value);
        else
            cursor.read(columns[c].field, writer);
        if (!writer.ok()) {
            m_loadFailed = true;
            return false;
        }
    }
    return true;
}

bool GridRows::endLoad()
{
    if (!m_loading)
        return false;
    // The load Store is moved out first, so a failed load is ended and freed as well.
    std::unique_ptr<Store> loaded = std::move(m_loading);
    if (m_loadFailed)
        return false;
    beginResetModel();
    m_store = std::move(loaded);
    // Display order starts as load order.
    m_order.resize(size_t(m_store->rows));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_placeInLoad.clear();
    // With a valid load-order column that is not Memo, rows are stable-sorted by it. m_placeInLoad
    // then records each stored row's place in that order, for sortRows to break ties with.
    if (m_loadOrder >= 0 && m_loadOrder < m_columns.size()
        && m_columns[m_loadOrder].type != db::FieldType::Memo) {
        std::stable_sort(m_order.begin(), m_order.end(),
            [this](int a, int b) { return compare(a, b, m_loadOrder) < 0; });
        m_placeInLoad.resize(m_order.size());
        for (size_t p = 0; p < m_order.size(); ++p)
            m_placeInLoad[size_t(m_order[p])] = int(p);
    }
    // m_order has changed, so the inverse map is dropped and rebuilt when next needed.
    m_positionOf.clear();
    endResetModel();
    return true;
}

void GridRows::clear()
{
    // An empty load replaces the shown rows with none.
    beginLoad();
    endLoad();
}

Variant GridRows::value(int row, int column) const
{
    if (row < 0 || row >= m_store->rows || column < 0 || column >= m_columns.size())
        return Variant::null();
    return m_store->get(m_order[size_t(row)], column, m_columns[column].type);
}

bool GridRows::setValue(int row, int column, const Variant &value)
{
    return setValue(row, column, value, nullptr);
}

bool GridRows::setValue(int row, int column, const Variant &value, db::DbError *error)
{
    if (row < 0 || row >= m_store->rows || column < 0 || column >= m_columns.size()) {
        if (error)
            *error = { db::ErrNoCurrentRecord, QStringLiteral("No hay un registro actual.") };
        return false;
    }
    Variant stored;
    // The value is checked against the column before anything is written; a refused value leaves
    // the cell as it was.
    if (!db::fieldValue(value, m_columns[column], &stored, error))
        return false;
    // A display row is turned into its stored row through m_order.
    Store::RowCells cells = m_store->cellsOf(m_order[size_t(row)]);
    if (!Store::set(cells, column, stored, m_columns[column].type, error))
        return false;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
    return true;
}

qint64 GridRows::bookmark(int row) const
{
    // Stored row plus one, so 0 means no row, and a bookmark does not change when the rows are
    // re-sorted.
    return row >= 0 && row < m_store->rows ? qint64(m_order[size_t(row)]) + 1 : 0;
}

int GridRows::line(int row) const
{
    // The line is the display row itself; -1 outside the rows.
    return row >= 0 && row < m_store->rows ? row : -1;
}

int GridRows::rowOfBookmark(qint64 bookmark) const
{
    if (bookmark < 1 || bookmark > m_store->rows)
        return -1;
    // The inverse map is rebuilt when its size differs from m_order's, which happens after a
    // clear. For example, with m_order {2,0,1}, bookmark 1 is stored row 0, which is shown at row
    // 1.
    if (m_positionOf.size() != m_order.size()) {
        m_positionOf.resize(m_order.size());
        for (size_t p = 0; p < m_order.size(); ++p)
            m_positionOf[size_t(m_order[p])] = int(p);
    }
    return m_positionOf[size_t(bookmark - 1)];
}

qint64 GridRows::appendRow(const QList<Variant> &values, db::DbError *error)
{
    const int columns = int(m_columns.size());
    std::vector<Variant> stored;
    stored.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        const Variant v = c < values.size() ? values[c] : Variant::null();
        // Every value is checked before a row is added, so a refused value adds nothing.
        if (!db::fieldValue(v, m_columns[c], &stored[size_t(c)], error))
            return 0;
    }
    const int position = m_store->rows;
    beginInsertRows(QModelIndex(), position, position);
    const int row = m_store->addRow();
    Store::RowCells cells = m_store->cellsOf(row);
    // All cells start null, so a set() that fails partway leaves the remaining cells null. The row
    // is still added in that case, and 0 is returned.
    for (int c = 0; c < columns; ++c)
        cells.setNull(c, true);
    bool ok = true;
    for (int c = 0; c < columns && ok; ++c)
        ok = Store::set(cells, c, stored[size_t(c)], m_columns[c].type, error);
    m_order.push_back(row);
    if (!m_placeInLoad.empty())
        m_placeInLoad.push_back(int(m_placeInLoad.size()));
    m_positionOf.clear();
    endInsertRows();
    return ok ? qint64(row) + 1 : 0;
}

int GridRows::compare(int a, int b, int column) const
{
    const Store &s = *m_store;
    const bool na = s.isNull(a, column), nb = s.isNull(b, column);
    // A null sorts before any value; two nulls are equal.
    if (na || nb)
        return na == nb ? 0 : na ? -1 : 1;
    const qint64 x = s.cell(a, column), y = s.cell(b, column);
    switch (m_columns[column].type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return compareNames(s.text(a, column), s.text(b, column));
    case db::FieldType::Integer:
    case db::FieldType::Long:
    case db::FieldType::Currency:
        // Currency is compared as its raw integer.
        return x < y ? -1 : x > y ? 1 : 0;
    case db::FieldType::Double:
    case db::FieldType::Date: {
        const double p = std::bit_cast<double>(x), q = std::bit_cast<double>(y);
        return p < q ? -1 : p > q ? 1 : 0;
    }
    }
    return 0;
}

void GridRows::sortRows(int column, int order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // The order is recorded in m_turns even when no sort follows.
    m_turns.setOrder(column, order);
    // An empty table or a Memo column is left unsorted.
    if (m_store->rows == 0 || m_columns[column].type == db::FieldType::Memo)
        return;
    const bool descending = m_turns.take(column);
    beginResetModel();
    // Rows with equal values keep the order of the load; the way back reverses it.
    std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = compare(a, b, column);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        const int x = placeInLoad(a), y = placeInLoad(b);
        return descending ? x > y : x < y;
    });
    m_positionOf.clear();
    endResetModel();
}

void GridRows::sortByColumn(int column)
{
    // -1 is a value that neither Qt order maps to.
    sortRows(column, -1);
}

void GridRows::sort(int column, Qt::SortOrder order)
{
    // Qt's descending order becomes 1 and ascending becomes 0 when passed on to sortRows.
    sortRows(column, order == Qt::DescendingOrder ? 1 : 0);
}
