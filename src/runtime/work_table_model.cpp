/*
 * Presents a WorkTable as a flat Qt table model. Rows are read lazily in blocks of BlockRows and
 * kept in a small most-recently-used cache, while the row count is read once per reset. The
 * table's aboutToChange and changed signals bracket a model reset that empties the cache, and
 * cellChanged refreshes only the cached row it touches. Cells are shown and edited as text through
 * editText and parseText; formatters, captions, locks and style-set fonts for each column are kept
 * in the model alone.
 */
#include "runtime/work_table_model.h"

#include "platform/db/dynaset.h"

#include <QDate>
#include <QLocale>

WorkTableModel::WorkTableModel(WorkTable *table, QObject *parent)
    : QAbstractTableModel(parent)
{
    setWorkTable(table);
}

void WorkTableModel::setWorkTable(WorkTable *table)
{
    beginResetModel();
    // Connections to the previous table are removed so that its signals no longer reach this
    // model.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_table = table;
    m_sorter.SubTable(table);
    if (table) {
        m_connections << connect(
            table, &WorkTable::aboutToChange, this, &WorkTableModel::beginChange)
                      << connect(table, &WorkTable::changed, this, &WorkTableModel::endChange)
                      << connect(
                             table, &WorkTable::cellChanged, this, &WorkTableModel::onCellChanged);
    }
    dropCache();
    m_rows = table ? table->rowCount() : 0;
    // m_changing is cleared here in case a table change was still open when the table was swapped.
    m_changing = false;
    endResetModel();
}

void WorkTableModel::dropCache()
{
    m_blocks.clear();
    m_recent.clear();
}

void WorkTableModel::beginChange()
{
    // m_changing keeps nested aboutToChange signals from opening a second reset.
    if (m_changing)
        return;
    m_changing = true;
    beginResetModel();
}

void WorkTableModel::endChange()
{
    // A changed that arrives without an earlier aboutToChange still opens its own reset, so begin
    // and end always pair.
    if (!m_changing)
        beginResetModel();
    dropCache();
    // The row count is read once here; rowCount then answers from it without a query.
    m_rows = m_table ? m_table->rowCount() : 0;
    m_changing = false;
    endResetModel();
}

void WorkTableModel::reload()
{
    beginChange();
    endChange();
}

int WorkTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int WorkTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->columnCount();
}

const WorkTable::Row *WorkTableModel::row(int r) const
{
    // No block is read while a change is open, so a view that asks during a reset gets no row.
    if (m_changing || !m_table || r < 0 || r >= m_rows)
        return nullptr;
    // Row r is entry r % BlockRows of block r / BlockRows, so rows 0 to BlockRows-1 share block 0.
    const int number = r / BlockRows;
    auto it = m_blocks.find(number);
    if (it == m_blocks.end()) {
        auto block = std::make_shared<Block>();
        // A failed read returns null and caches nothing, so the next request tries again.
        if (!m_table->readRows(number * BlockRows, BlockRows, block.get()))
            return nullptr;
        // At MaxBlocks the least recently used block, at the back of m_recent, is evicted before
        // the new block is added.
        if (m_blocks.size() >= MaxBlocks) {
            m_blocks.remove(m_recent.back());
            m_recent.pop_back();
        }
        it = m_blocks.insert(number, block);
        m_recent.push_front(number);
    } else if (m_recent.front() != number) {
        m_recent.remove(number);
        m_recent.push_front(number);
    }
    const Block &b = *it.value();
    const size_t i = size_t(r % BlockRows);
    // The last block may be short at the end of the table, so an index past its size gives null.
    return i < b.size() ? &b[i] : nullptr;
}

Variant WorkTableModel::value(int r, int column) const
{
    const WorkTable::Row *w = row(r);
    if (!w || column < 0 || column >= int(w->values.size()))
        return Variant::null();
    return w->values[size_t(column)];
}

qint64 WorkTableModel::bookmark(int r) const
{
    const WorkTable::Row *w = row(r);
    return w ? w->bookmark : 0;
}

int WorkTableModel::rowOfBookmark(qint64 bookmark) const
{
    if (!m_table || bookmark == 0)
        return -1;
    // Reading the row first checks that the bookmark exists and also gives its line number for the
    // count below.
    WorkTable::Row target;
    if (!m_table->readRow(bookmark, &target))
        return -1;
    // Cached blocks answer without a query when they hold the row.
    for (auto it = m_blocks.cbegin(); it != m_blocks.cend(); ++it) {
        const Block &b = *it.value();
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i].bookmark == bookmark)
                return it.key() * BlockRows + int(i);
    }
    // readRow has just succeeded, so database() was not null a moment ago.
    db::Database *wdb = m_table->database();
    QString table, line;
    db::quoteIdentifier(m_table->name(), &table);
    db::quoteIdentifier(WorkLineField, &line);
    db::Dynaset before(*wdb,
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2 < ? OR (%2 = ? AND %3 < ?)")
            .arg(table, line, db::Database::bookmarkColumn()),
        { Variant(target.line), Variant(target.line), Variant(double(bookmark)) });
    if (!before.open() || before.eof())
        return -1;
    return int(before.value(0).toInt64());
}

QString WorkTableModel::editText(const Variant &value, db::FieldType type)
{
    // Null and empty values show as blank text whatever the field type.
    if (value.isNull() || value.isEmpty())
        return QString();
    switch (type) {
    case db::FieldType::Date: {
        const Date d = value.toDate();
        return d.isEmpty() ? QString() : d.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    case db::FieldType::Currency:
        return value.toCurrency().toText();
    case db::FieldType::Integer:
    case db::FieldType::Long:
        return QString::number(value.toInt64());
    case db::FieldType::Double:
        // The C locale keeps "." as the decimal point whatever the regional settings, with 15
        // significant digits; parseText reads the value back with the same locale.
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return value.toText();
    }
    return value.toText();
}

std::optional<Variant> WorkTableModel::parseText(const QString &text, db::FieldType type)
{
    // Numbers and dates are parsed from the trimmed text, while Text and Memo keep the text
    // exactly as typed.
    const QString t = text.trimmed();
    switch (type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return Variant(text);
    case db::FieldType::Date: {
        // A blank date means an empty date and a blank number means null; std::nullopt means the
        // text is not a valid value for the field.
        if (t.isEmpty())
            return Variant(EmptyDate);
        // Two-digit day and month are tried first, then the shorter forms.
        for (const char *format : { "dd/MM/yyyy", "d/M/yyyy" }) {
            const QDate d = QDate::fromString(t, QLatin1String(format));
            if (d.isValid())
                return Variant(Date::fromQDate(d));
        }
        return std::nullopt;
    }
    case db::FieldType::Integer:
    case db::FieldType::Long: {
        if (t.isEmpty())
            return Variant::null();
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        if (type == db::FieldType::Integer) {
            // The range checks follow the field sizes: 40000 is refused for Integer but accepted
            // for Long.
            if (n < -32768 || n > 32767)
                return std::nullopt;
            return Variant::integer(int16_t(n));
        }
        if (n < -2147483648LL || n > 2147483647LL)
            return std::nullopt;
        return Variant::longValue(int32_t(n));
    }
    case db::FieldType::Currency: {
        if (t.isEmpty())
            return Variant::null();
        const auto c = Currency::fromText(t);
        return c ? std::optional<Variant>(Variant(*c)) : std::nullopt;
    }
    case db::FieldType::Double: {
        if (t.isEmpty())
            return Variant::null();
        bool ok = false;
        const double d = QLocale::c().toDouble(t, &ok);
        return ok ? std::optional<Variant>(Variant(d)) : std::nullopt;
    }
    }
    return std::nullopt;
}

QVariant WorkTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_table)
        return QVariant();
    const int column = index.column();
    const db::FieldType type = m_table->column(column).type;
    switch (role) {
    case Qt::DisplayRole: {
        const Variant v = value(index.row(), column);
        const auto f = m_formatters.constFind(column);
        // A formatter changes only what is displayed; EditRole still gives editText, so editing
        // goes back through parseText.
        if (f != m_formatters.constEnd() && f.value())
            return f.value()(v);
        return editText(v, type);
    }
    case Qt::EditRole:
        return editText(value(index.row(), column), type);
    case ValueRole:
        return QVariant::fromValue(value(index.row(), column));
    case BookmarkRole:
        return bookmark(index.row());
    case LineRole: {
        const WorkTable::Row *w = row(index.row());
        return w ? QVariant(w->line) : QVariant();
    }
    case Qt::FontRole: {
        const auto style = m_columnStyles.constFind(column);
        if (style == m_columnStyles.constEnd())
            return QVariant();
        return styleSetFont(style.value());
    }
    case Qt::TextAlignmentRole:
        if (type == db::FieldType::Text || type == db::FieldType::Memo
            || type == db::FieldType::Date)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool WorkTableModel::setValue(int r, int column, const Variant &v)
{
    const qint64 b = bookmark(r);
    // Bookmark 0 means the row is out of range or could not be read.
    if (!m_table || b == 0)
        return false;
    return m_table->setCell(b, column, v);
}

bool WorkTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_table)
        return false;
    // ValueRole stores a Variant as it is. Edit and display roles parse text, and text that does
    // not parse leaves the table untouched and returns false.
    if (role == ValueRole && value.canConvert<Variant>())
        return setValue(index.row(), index.column(), value.value<Variant>());
    if (role != Qt::EditRole && role != Qt::DisplayRole)
        return false;
    const auto parsed = parseText(value.toString(), m_table->column(index.column()).type);
    return parsed && setValue(index.row(), index.column(), *parsed);
}

void WorkTableModel::onCellChanged(qint64 bookmark, int column)
{
    // Only a cached row needs refreshing; rows outside the cache are read fresh when next
    // requested, so they need no signal.
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        Block &b = *it.value();
        for (size_t i = 0; i < b.size(); ++i) {
            if (b[i].bookmark != bookmark)
                continue;
            WorkTable::Row fresh;
            // When the reread fails, the old cached values stay, but dataChanged is still sent.
            if (m_table && m_table->readRow(bookmark, &fresh))
                b[i] = fresh;
            const QModelIndex cell = this->index(it.key() * BlockRows + int(i), column);
            emit dataChanged(cell, cell);
            return;
        }
    }
}

Qt::ItemFlags WorkTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A lock set on the column wins; a column without one follows m_allLocked.
    if (!isColumnLocked(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_table && section >= 0
        && section < m_table->columnCount()) {
        const auto it = m_captions.constFind(section);
        // A caption set through setColumnCaption or setHeaderData replaces the field name.
        return it != m_captions.constEnd() ? it.value() : m_table->column(section).name;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool WorkTableModel::setHeaderData(
    int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    setColumnCaption(section, value.toString());
    return true;
}

void WorkTableModel::setColumnCaption(int column, const QString &caption)
{
    m_captions.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void WorkTableModel::setColumnLocked(int column, bool locked)
{
    m_locked.insert(column, locked);
}

bool WorkTableModel::isColumnLocked(int column) const
{
    return m_locked.value(column, m_allLocked);
}

void WorkTableModel::setAllColumnsLocked(bool locked)
{
    // Clearing the entries for single columns makes the new setting apply to every column.
    m_locked.clear();
    m_allLocked = locked;
}

void WorkTableModel::setColumnFormatter(int column, std::function<QString(const Variant &)> format)
{
    m_formatters.insert(column, std::move(format));
    // The range is sent only when there are rows, since index(m_rows - 1, column) is invalid for
    // an empty model.
    if (m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column), { Qt::DisplayRole });
}

void WorkTableModel::sortByColumn(int column)
{
    m_sorter.Reorder(nullptr, column);
}

void WorkTableModel::sort(int column, Qt::SortOrder order)
{
    // Descending order passes 1 and ascending order 0 as the third argument to Reorder.
    m_sorter.Reorder(nullptr, column, order == Qt::DescendingOrder ? 1 : 0);
}

int WorkTableModel::styleSetIndex(const QString &name) const
{
    const int i = int(m_styleNames.indexOf(name));
    // An unknown name gives the list's size, one past the last known index.
    return i < 0 ? int(m_styleNames.size()) : i;
}

QFont WorkTableModel::styleSetFont(const QString &name) const
{
    return m_styleFonts.value(name);
}

void WorkTableModel::setStyleSetFont(const QString &name, const QFont &font)
{
    // A new name is appended, so the indexes of earlier names never change.
    if (!m_styleNames.contains(name))
        m_styleNames << name;
    m_styleFonts.insert(name, font);
    // A style font can apply to any column, so the FontRole of every cell is refreshed.
    if (m_rows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), { Qt::FontRole });
}

QString WorkTableModel::columnStyleSet(int column) const
{
    return m_columnStyles.value(column);
}

void WorkTableModel::setColumnStyleSet(int column, const QString &name)
{
    m_columnStyles.insert(column, name);
    if (m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column), { Qt::FontRole });
}
