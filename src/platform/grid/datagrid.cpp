/*
 * Shows an owner's model in a table through a GridLayer proxy that adds the grid's column settings
 * and styles, and a delegate that limits edit length and paints pictures. Column settings live in
 * m_columns by column number. Named style sets are applied to cells or rows through persistent
 * indexes, and a cell's style beats its row's. The layer and the delegate call back into the grid
 * at each paint. Styles and the record of drawn rows are dropped on setModel and on a model reset,
 * and each row is announced once through rowLoaded when first painted.
 */
#include "platform/grid/datagrid.h"

#include "platform/fonts/text_width.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <cmath>

// The low byte is red, the next green and the third blue, with the top byte ignored: 0x0000FF is
// pure red and 0xFF0000 pure blue.
QColor colorFromRgbLong(qint32 rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

qint32 rgbLongFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// Puts the grid's captions, locks, alignments and colours over the owner's model, so the model
// needs to know nothing of them.
class GridLayer : public QIdentityProxyModel
{
public:
    explicit GridLayer(DataGrid *grid)
        : QIdentityProxyModel(grid)
        , m_grid(grid)
    { }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal display text is replaced; hasCaption lets an empty caption hide the
        // source model's header instead of falling back to it.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (const auto *c = m_grid->columnOrNull(section); c && c->hasCaption)
                return c->caption;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        if (const auto *c = m_grid->columnOrNull(index.column()); c && c->locked)
            f &= ~Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        switch (role) {
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
            // A style set's colour wins only when it is valid, so a set that gives just a
            // background keeps the model's text colour.
            if (const GridStyleSet *s = m_grid->styleFor(index)) {
                const QColor &c = role == Qt::ForegroundRole ? s->fore : s->back;
                if (c.isValid())
                    return c;
            }
            break;
        case Qt::TextAlignmentRole:
            // An alignment set on the column gets vertical centring added, so Qt::AlignRight alone
            // still centres the text in the row's height.
            if (const auto *c = m_grid->columnOrNull(index.column()); c && c->alignment)
                return QVariant::fromValue(*c->alignment | Qt::AlignVCenter);
            break;
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    DataGrid *m_grid;
};

// Limits the length of an edited text and draws a style set's picture.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(DataGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    { }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line edits, the default editor for text, get a limit; a field length of 0 means no
        // limit.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            const int length = m_grid->fieldLength(index.column());
            if (length > 0)
                line->setMaxLength(length);
        }
        return editor;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const GridStyleSet *s = m_grid->styleFor(index);
        if (!s || s->picture.isEmpty())
            return;
        const QPixmap pixmap(s->picture);
        if (pixmap.isNull())
            return;
        // Shrunk to fit the cell keeping its shape, never enlarged: a 32×32 picture in a 100×20
        // cell becomes 20×20, while in a 100×40 cell it stays 32×32.
        const QSize size = pixmap.size()
                               .scaled(option.rect.size(), Qt::KeepAspectRatio)
                               .boundedTo(pixmap.size());
        const QRect target
            = QStyle::alignedRect(Qt::LeftToRight, s->pictureAlignment, size, option.rect);
        painter->drawPixmap(target, pixmap);
    }

private:
    DataGrid *m_grid;
};

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_layer(new GridLayer(this))
{
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setAlternatingRowColors(false);
    // Rows are one line high: a text wrapped at a space would show only its first words.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Rows are six pixels taller than the font, and the fixed mode keeps users from resizing them.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(18);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    // Styles belong to the rows as loaded: a reload starts them afresh.
    connect(m_layer, &QAbstractItemModel::modelReset, this, [this] {
        m_cellStyles.clear();
        m_rowStyles.clear();
        // Clearing the drawn rows makes rowLoaded fire again for each row when it is first painted
        // after the reset.
        m_drawnRows.clear();
    });
    QTableView::setModel(m_layer);
}

DataGrid::~DataGrid() = default;

void DataGrid::setModel(QAbstractItemModel *model)
{
    m_cellStyles.clear();
    m_rowStyles.clear();
    m_drawnRows.clear();
    m_layer->setSourceModel(model);
}

QAbstractItemModel *DataGrid::dataModel() const
{
    return m_layer->sourceModel();
}

int DataGrid::columnCount() const
{
    return m_layer->columnCount();
}

int DataGrid::rowCount() const
{
    return m_layer->rowCount();
}

DataGrid::Column &DataGrid::column(int c)
{
    // Creates a default entry on first use, as the setters need; readers go through columnOrNull,
    // which never adds one.
    return m_columns[c];
}

const DataGrid::Column *DataGrid::columnOrNull(int c) const
{
    auto it = m_columns.constFind(c);
    return it == m_columns.cend() ? nullptr : &it.value();
}

void DataGrid::setColumnCaption(int c, const QString &caption)
{
    column(c).caption = caption;
    column(c).hasCaption = true;
    m_layer->headerDataChanged(Qt::Horizontal, c, c);
}

QString DataGrid::columnCaption(int c) const
{
    // Read through the layer, so with no caption set the source model's header text comes back.
    return m_layer->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

namespace {

// Room beside a cell's text.
int cellMargins(const QFontMetrics &fm)
{
    return 2 * fm.horizontalAdvance(QLatin1Char(' ')) + 6;
}

} // namespace

int DataGrid::widthForChars(int characters) const
{
    // Digits and capitals are wider than the font's average character.
    const QFontMetrics fm = fontMetrics();
    // With an average width of 6 pixels, a "0" of 7 and a 4-pixel space, 10 characters give 7 × 10
    // + (2 × 4 + 6) = 84 pixels.
    const int perChar = qMax(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
    return perChar * characters + cellMargins(fm);
}

int DataGrid::widthForLetters(int letters) const
{
    const QFontMetrics fm = fontMetrics();
    return fonts::widestCapitals(fm, letters) + cellMargins(fm);
}

int DataGrid::widthAround(int columns) const
{
    // columns is a width in pixels, to which the 18-pixel row header, the scroll bar and both
    // frames are added: 300 with a 16-pixel bar and 1-pixel frames gives 336.
    return columns + verticalHeader()->maximumWidth()
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth();
}

void DataGrid::setColumnWidthChars(int c, int characters)
{
    setColumnWidth(c, widthForChars(characters));
}

void DataGrid::setColumnWidthLetters(int c, int letters)
{
    setColumnWidth(c, widthForLetters(letters));
}

void DataGrid::setFieldLength(int c, int length)
{
    column(c).fieldLength = qMax(0, length);
}

int DataGrid::fieldLength(int c) const
{
    const Column *col = columnOrNull(c);
    return col ? col->fieldLength : 0;
}

void DataGrid::setColumnLocked(int c, bool locked)
{
    column(c).locked = locked;
}

bool DataGrid::isColumnLocked(int c) const
{
    const Column *col = columnOrNull(c);
    return col && col->locked;
}

void DataGrid::setColumnAlignment(int c, Qt::Alignment alignment)
{
    column(c).alignment = alignment;
    viewport()->update();
}

bool DataGrid::isInputColumn(int c) const
{
    return c >= 0 && c < columnCount() && isColumnVisible(c) && !isColumnLocked(c);
}

// The first set under a name stays and a second one is refused; names keep their order of adding
// for styleSetNames.
bool DataGrid::addStyleSet(const QString &name, const GridStyleSet &style)
{
    if (m_styleSets.contains(name))
        return false;
    m_styleSets.insert(name, style);
    m_styleOrder.append(name);
    return true;
}

bool DataGrid::hasStyleSet(const QString &name) const
{
    return m_styleSets.contains(name);
}

std::optional<GridStyleSet> DataGrid::styleSet(const QString &name) const
{
    auto it = m_styleSets.constFind(name);
    if (it == m_styleSets.cend())
        return std::nullopt;
    return it.value();
}

QStringList DataGrid::styleSetNames() const
{
    return m_styleOrder;
}

void DataGrid::applyCellStyle(int row, int c, const QString &name)
{
    const QModelIndex index = m_layer->index(row, c);
    if (!index.isValid())
        return;
    // A persistent index follows the cell when the model reports rows inserted or removed above
    // it; a row or column out of range is ignored.
    m_cellStyles.insert(QPersistentModelIndex(index), name);
    update(index);
}

void DataGrid::applyRowStyle(int row, const QString &name)
{
    const QModelIndex index = m_layer->index(row, 0);
    if (!index.isValid())
        return;
    // A row style is kept on the row's first column, and the whole viewport is repainted, since
    // every cell of the row may change.
    m_rowStyles.insert(QPersistentModelIndex(index), name);
    viewport()->update();
}

void DataGrid::clearStyles()
{
    m_cellStyles.clear();
    m_rowStyles.clear();
    viewport()->update();
}

QString DataGrid::cellStyle(int row, int c) const
{
    const QModelIndex index = m_layer->index(row, c);
    if (!index.isValid())
        return {};
    // A cell's own style is looked up before its row's; the empty checks spare building persistent
    // indexes when nothing is styled.
    if (!m_cellStyles.isEmpty()) {
        auto it = m_cellStyles.constFind(QPersistentModelIndex(index));
        if (it != m_cellStyles.cend())
            return it.value();
    }
    if (!m_rowStyles.isEmpty()) {
        auto it = m_rowStyles.constFind(QPersistentModelIndex(index.siblingAtColumn(0)));
        if (it != m_rowStyles.cend())
            return it.value();
    }
    return {};
}

const GridStyleSet *DataGrid::styleFor(const QModelIndex &index) const
{
    // This is called for each colour role of each painted cell, so the unstyled case returns at
    // once; a name with no registered set also gives null.
    if (m_cellStyles.isEmpty() && m_rowStyles.isEmpty())
        return nullptr;
    const QString name = cellStyle(index.row(), index.column());
    if (name.isEmpty())
        return nullptr;
    auto it = m_styleSets.constFind(name);
    return it == m_styleSets.cend() ? nullptr : &it.value();
}

void DataGrid::noteRowDrawn(int row) const
{
    // Const so the paint path can call it; each row is reported once until the record of drawn
    // rows is cleared.
    const QPersistentModelIndex key(m_layer->index(row, 0));
    if (!key.isValid() || m_drawnRows.contains(key))
        return;
    m_drawnRows.insert(key);
    emit const_cast<DataGrid *>(this)->rowLoaded(row);
}

void DataGrid::forgetRows()
{
    m_drawnRows.clear();
}

void DataGrid::paintEvent(QPaintEvent *event)
{
    if (rowCount() > 0) {
        // rowAt gives -1 below the last row, so a table of 5 rows filling half the viewport notes
        // rows 0 to 4.
        const int first = qMax(0, rowAt(0));
        int last = rowAt(viewport()->height() - 1);
        if (last < 0)
            last = rowCount() - 1;
        for (int r = first; r <= last; ++r)
            noteRowDrawn(r);
    }
    // Rows are reported before the table paints, so a style that a rowLoaded handler applies
    // already shows in this paint.
    QTableView::paintEvent(event);
}

int DataGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int DataGrid::currentColumn() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void DataGrid::setCurrentCell(int row, int c)
{
    const QModelIndex index = m_layer->index(row, c);
    if (index.isValid())
        setCurrentIndex(index);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    emit currentCellChanged(
        current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1);
}

int DataGrid::rowTop(int row) const
{
    return rowViewportPosition(row);
}

int DataGrid::firstVisibleRow() const
{
    return rowAt(0);
}

void DataGrid::scrollRows(int rows)
{
    QScrollBar *bar = verticalScrollBar();
    // With per-item scrolling the bar counts rows, so +3 moves three rows down; the bar clamps the
    // value at its ends.
    bar->setValue(bar->value() + rows);
}

void DataGrid::gotoBookmark(int row, int top)
{
    if (row < 0 || row >= rowCount())
        return;
    int c = currentColumn();
    if (c < 0)
        c = 0;
    setCurrentCell(row, c);
    scrollTo(m_layer->index(row, c));
    if (top < 0)
        return;
    const int height = rowHeight(row);
    if (height <= 0)
        return;
    // Scrolls whole rows so that the row returns to the pixel position top: a row drawn at 120
    // with top 40 and height 20 moves the view 4 rows down.
    const int rows = int(std::lround(double(rowTop(row) - top) / height));
    if (rows != 0)
        scrollRows(rows);
}

QVariantList DataGrid::readCurrentRow() const
{
    QVariantList values;
    const int row = currentRow();
    if (row < 0)
        return values;
    // Every column is read in EditRole through the layer, hidden and locked ones included; with no
    // current row the list is empty.
    for (int c = 0; c < columnCount(); ++c)
        values.append(cellValue(row, c));
    return values;
}

bool DataGrid::writeCurrentRow(const QVariantList &values)
{
    const int row = currentRow();
    if (row < 0)
        return false;
    bool ok = true;
    for (int c = 0; c < values.size() && c < columnCount(); ++c)
        ok = setCellValue(row, c, values.at(c)) && ok;
    return ok;
}

QVariant DataGrid::cellValue(int row, int c) const
{
    return m_layer->index(row, c).data(Qt::EditRole);
}

bool DataGrid::setCellValue(int row, int c, const QVariant &value)
{
    const QModelIndex index = m_layer->index(row, c);
    return index.isValid() && m_layer->setData(index, value, Qt::EditRole);
}

QString DataGrid::cellText(int row, int c) const
{
    return m_layer->index(row, c).data(Qt::DisplayRole).toString();
}

void DataGrid::commitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The current cell's editor has its text written to the model before it is closed; with no
    // edit open, nothing happens.
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
