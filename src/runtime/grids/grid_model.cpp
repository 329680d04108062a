/*
 * Implements the row-independent half of GridModel: it turns the row keeper's Variants into the
 * text a view shows and edits, and reads edited text back into Variants. It also keeps column
 * captions, locks, formatters and named font style sets in hashes keyed by column or name. data()
 * answers each role through value(), bookmark() and line(), which a subclass supplies. setData()
 * passes text through parseText() before it reaches setValue(). Setters that change how cells look
 * emit dataChanged over the affected rows so views repaint.
 */
#include "runtime/grids/grid_model.h"

#include <QDate>
#include <QLocale>

QString GridModel::editText(const Variant &value, db::FieldType type)
{
    // Null and Empty both give an empty text before the type is looked at.
    if (value.isNull() || value.isEmpty())
        return QString();
    switch (type) {
    case db::FieldType::Date: {
        const Date d = value.toDate();
        // The empty date also gives an empty text, so a cleared date column edits the same as a
        // Null one.
        return d.isEmpty() ? QString() : d.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    case db::FieldType::Currency:
        return value.toCurrency().toText();
    case db::FieldType::Integer:
    case db::FieldType::Long:
        return QString::number(value.toInt64());
    case db::FieldType::Double:
        // The C locale with 'g' and 15 significant digits always gives "." as the decimal point,
        // whatever the user's locale; for example 0.1 gives "0.1". parseText reads the text back
        // with the same locale.
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return value.toText();
    }
    // Reached only for a type no case names.
    return value.toText();
}

std::optional<Variant> GridModel::parseText(const QString &text, db::FieldType type)
{
    // Every type but Text and Memo is read from the trimmed copy; text columns keep the exact
    // edited text, spaces included.
    const QString t = text.trimmed();
    switch (type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return Variant(text);
    case db::FieldType::Date: {
        // A blank date becomes the empty date, while blank numbers become Null.
        if (t.isEmpty())
            return Variant(EmptyDate);
        // The padded format is tried first and the unpadded one second, so a one-digit day or
        // month with a four-digit year also reads.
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
        // A value that parses as a 64-bit number can still be refused by its column: "40000" fits
        // a Long column but not an Integer one, which takes only -32768 to 32767.
        if (type == db::FieldType::Integer) {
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

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return QVariant();
    const int column = index.column();
    const db::FieldType type = columnType(column);
    switch (role) {
    case Qt::DisplayRole: {
        const Variant v = value(index.row(), column);
        // A formatter that was stored empty falls back to the edit text, just as a column with no
        // formatter does.
        const auto f = m_formatters.constFind(column);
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
        const int l = line(index.row());
        // A negative line gives an invalid QVariant rather than -1.
        return l >= 0 ? QVariant(l) : QVariant();
    }
    case Qt::FontRole: {
        const auto style = m_columnStyles.constFind(column);
        // Only a column that was given a style set returns a font; a set named but never given one
        // yields a default QFont.
        if (style == m_columnStyles.constEnd())
            return QVariant();
        return styleSetFont(style.value());
    }
    case Qt::TextAlignmentRole:
        // Text, memo and date cells are left-aligned; every numeric type is right-aligned.
        if (type == db::FieldType::Text || type == db::FieldType::Memo
            || type == db::FieldType::Date)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() >= columnCount())
        return false;
    // A Variant given through ValueRole skips text parsing and goes to setValue as it is.
    if (role == ValueRole && value.canConvert<Variant>())
        return setValue(index.row(), index.column(), value.value<Variant>());
    if (role != Qt::EditRole && role != Qt::DisplayRole)
        return false;
    const auto parsed = parseText(value.toString(), columnType(index.column()));
    // Text that does not read as the column's type returns false without calling setValue, so the
    // cell keeps its old value.
    return parsed && setValue(index.row(), index.column(), *parsed);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Locking only removes editability; the cell can still be selected.
    if (!isColumnLocked(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < columnCount()) {
        const auto it = m_captions.constFind(section);
        return it != m_captions.constEnd() ? it.value() : columnName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool GridModel::setHeaderData(
    int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    setColumnCaption(section, value.toString());
    return true;
}

void GridModel::setColumnCaption(int column, const QString &caption)
{
    m_captions.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::setColumnLocked(int column, bool locked)
{
    m_locked.insert(column, locked);
}

bool GridModel::isColumnLocked(int column) const
{
    // A column's own entry wins; columns without one follow the table-wide default.
    return m_locked.value(column, m_allLocked);
}

void GridModel::setAllColumnsLocked(bool locked)
{
    // Per-column entries are dropped so the new default holds for every column at once.
    m_locked.clear();
    m_allLocked = locked;
}

void GridModel::setColumnFormatter(int column, std::function<QString(const Variant &)> format)
{
    m_formatters.insert(column, std::move(format));
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, column), index(rows - 1, column), { Qt::DisplayRole });
}

int GridModel::styleSetIndex(const QString &name) const
{
    const int i = int(m_styleNames.indexOf(name));
    // An unknown name maps one past the last set: with two sets, an unknown name gives 2.
    return i < 0 ? int(m_styleNames.size()) : i;
}

QFont GridModel::styleSetFont(const QString &name) const
{
    return m_styleFonts.value(name);
}

void GridModel::setStyleSetFont(const QString &name, const QFont &font)
{
    if (!m_styleNames.contains(name))
        m_styleNames << name;
    m_styleFonts.insert(name, font);
    const int rows = rowCount();
    // Any column may use the changed set, so the font of the whole table is refreshed.
    if (rows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1), { Qt::FontRole });
}

QString GridModel::columnStyleSet(int column) const
{
    return m_columnStyles.value(column);
}

void GridModel::setColumnStyleSet(int column, const QString &name)
{
    m_columnStyles.insert(column, name);
    const int rows = rowCount();
    // Only the one column's fonts change, so only it is refreshed.
    if (rows > 0)
        emit dataChanged(index(0, column), index(rows - 1, column), { Qt::FontRole });
}
