/*
 * Binds a DataGrid to a GridRows model on behalf of a WorkPanel and routes the grid's user events
 * through the panel's event guard. create builds the model from the column list, sets each grid
 * column's caption, width, length, lock and alignment, and installs this object as event filter on
 * the grid and its viewport; setMarkColumn uses the model, so it comes after create. reload clears
 * the model, runs the loader callback (which calls add for each row) between beginLoad and
 * endLoad, and while m_loading is set the per-row and current-cell signals stay silent so that a
 * single rowsChanged follows the load. detach cuts the link to the panel, after which every
 * handler and the filter do nothing.
 */
#include "frame/panelgrid.h"

#include "frame/workpanel.h"
#include "platform/grid/datagrid.h"
#include "runtime/fields/qv_axfun_fields.h"
#include "runtime/fields/qv_axfun_forms.h"
#include "runtime/format/qv_axfun.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"
#include "runtime/grids/grid_rows.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <cmath>

PanelGrid::PanelGrid(WorkPanel *panel, DataGrid *grid, const QList<Column> &columns)
    : QObject(panel)
    , m_panel(panel)
    , m_grid(grid)
    , m_columns(columns)
{ }

PanelGrid::~PanelGrid()
{
    // Once detached, the destructor leaves the grid's model as it is.
    if (!m_detached)
        drop();
}

void PanelGrid::detach()
{
    if (m_detached)
        return;
    if (m_grid) {
        m_grid->removeEventFilter(this);
        m_grid->viewport()->removeEventFilter(this);
        disconnect(m_grid, nullptr, this, nullptr);
    }
    m_detached = true;
    // A null m_panel makes the header, cell, click and key handlers return without acting.
    m_panel = nullptr;
}

bool PanelGrid::create()
{
    QList<db::FieldDef> fields;
    for (const Column &c : m_columns)
        fields << c.field;
    // The model is a child of this object; its column index i is the same as m_columns[i] and the
    // grid's column i.
    m_rows = new GridRows(fields, this);
    m_rows->setLoadOrder(m_loadOrder);
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &c = m_columns[i];
        m_rows->setColumnLocked(i, c.locked);
        if (!c.picture.isEmpty()) {
            const QString picture = c.picture;
            const db::FieldType type = c.field.type;
            m_rows->setColumnFormatter(i, [picture, type](const Variant &v) {
                // A null value shows as empty text; a Date column formats through the date routine
                // and any other type as a number, both with the column's picture.
                if (v.isNull())
                    return QString();
                if (type == db::FieldType::Date)
                    return qvdtfun_mod::DateToText(v, picture);
                return QV_AXFUN::ShownNumber(v, picture);
            });
        }
    }
    m_grid->setModel(m_rows);
    for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(m_rows, signal, this, [this] {
            // Rows appended during reload would fire this once per row; m_loading keeps them quiet
            // and reload emits one rowsChanged at its end.
            if (!m_loading)
                emit rowsChanged();
        });
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_loading)
            emit rowsChanged();
    });
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &c = m_columns[i];
        m_grid->setColumnCaption(i, c.caption);
        m_grid->setColumnWidthChars(i, c.widthChars);
        // A fieldLength of zero or less falls back to the field's own width.
        m_grid->setFieldLength(i, c.fieldLength > 0 ? c.fieldLength : c.field.width);
        m_grid->setColumnLocked(i, c.locked);
        // Only Text, Memo and Date columns keep the default alignment; every other type is
        // right-aligned.
        if (c.field.type != db::FieldType::Text && c.field.type != db::FieldType::Memo
            && c.field.type != db::FieldType::Date)
            m_grid->setColumnAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The design widths are where the columns start: the user may widen any of them, and the
    // last one takes the room the panel has beyond them. A list selects whole rows.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &DataGrid::headerClicked, this, [this](int column) {
        if (!m_panel)
            return;
        // The panel's edited fields are read before the sort, and both run under the event guard.
        m_panel->guarded([this, column] {
            m_panel->ReadEditedFields();
            m_rows->sortByColumn(column);
        });
    });
    connect(m_grid, &DataGrid::currentCellChanged, this, [this](int, int) {
        // Cell moves caused by loading, by a requested exit or while the panel loads do not count
        // as the user changing rows.
        if (m_loading || !m_panel || m_panel->ExitRequested || m_panel->Loading)
            return;
        emit rowChanged();
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        if (m_panel)
            m_panel->guarded([this] { m_panel->enterAction(); });
    });
    return true;
}

void PanelGrid::setLoadOrder(int column)
{
    m_loadOrder = column;
    if (m_rows)
        m_rows->setLoadOrder(column);
}

void PanelGrid::reload(bool toFirstRow)
{
    if (!m_rows)
        return;
    // The current row and horizontal scroll position are kept so the reloaded list can be put back
    // where it was.
    const int oldRow = m_grid->currentRow();
    const int across = m_grid->horizontalScrollBar()->value();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_loading = true;
    // m_loadedLines counts from -1, so after three added rows it stands at 2.
    m_loadedLines = -1;
    m_rows->beginLoad();
    if (m_loader)
        m_loader(*this);
    m_rows->endLoad();
    m_loading = false;
    QApplication::restoreOverrideCursor();
    const int rows = rowCount();
    if (rows > 0) {
        // With 5 rows loaded and the old row 7, toFirstRow false gives row 4; toFirstRow true or
        // no old row gives row 0.
        const int row = toFirstRow || oldRow < 0 ? 0 : std::min(oldRow, rows - 1);
        setCurrentRow(row);
    }
    m_grid->horizontalScrollBar()->setValue(across);
    emit rowsChanged();
}

void PanelGrid::reloadKeepingLine(bool keepLine)
{
    const int oldRow = m_grid->currentRow();
    // The old row's top position is taken before reload, because reload moves the grid to the
    // first row.
    const int oldTop = oldRow >= 0 ? m_grid->rowTop(oldRow) : -1;
    reload(true);
    // gotoBookmark restores the row and where it stood in the view only when that row still exists
    // after the load.
    if (keepLine && oldRow >= 0 && oldRow < rowCount())
        m_grid->gotoBookmark(oldRow, oldTop);
}

bool PanelGrid::add(const QList<Variant> &values)
{
    return add(values.constData(), int(values.size()));
}

bool PanelGrid::add(const Variant *values, int count)
{
    // Rows can only be added inside reload's loader; any other call returns false and adds
    // nothing.
    if (!m_loading || !m_rows || !m_rows->append(values, count))
        return false;
    ++m_loadedLines;
    return true;
}

bool PanelGrid::add(const db::TableCursor &cursor, const GridRows::FromCursor *columns, int count)
{
    if (!m_loading || !m_rows || !m_rows->append(cursor, columns, count))
        return false;
    ++m_loadedLines;
    return true;
}

bool PanelGrid::isEmpty() const
{
    return rowCount() == 0;
}

int PanelGrid::rowCount() const
{
    return m_rows ? m_rows->rowCount() : 0;
}

int PanelGrid::currentRow() const
{
    return m_grid ? m_grid->currentRow() : -1;
}

Variant PanelGrid::value(int row, int column) const
{
    return m_rows ? m_rows->value(row, column) : Variant::null();
}

QList<PanelGrid::Column> PanelGrid::columns(std::span<const ColumnSpec> specs)
{
    QList<Column> out;
    for (const ColumnSpec &c : specs) {
        db::FieldDef f;
        f.name = QString::fromUtf8(c.field);
        f.type = c.type;
        f.width = c.width;
        out.append(
            { QString::fromUtf8(c.caption), f, 10, c.length, QString::fromUtf8(c.picture), true });
    }
    return out;
}

void PanelGrid::setMarkColumn(int column, const QColor &colour, std::function<void()> onClick)
{
    // Only a value of exactly 1 shows as ticked; null or any other value shows an empty box.
    m_rows->setColumnFormatter(column, [](const Variant &v) {
        return !v.isNull() && v.toInt64() == 1 ? QStringLiteral("☑") : QStringLiteral("☐");
    });
    m_grid->setColumnAlignment(column, Qt::AlignCenter);
    const QString style = QStringLiteral("Mark%1").arg(column);
    m_grid->addStyleSet(style, GridStyleSet(colour, QColor()));
    // Each time the grid loads a row, the mark cell of that row gets the named style set.
    connect(m_grid, &DataGrid::rowLoaded, this,
        [this, column, style](int row) { m_grid->applyCellStyle(row, column, style); });
    connect(m_grid, &QAbstractItemView::clicked, this,
        [this, column, onClick = std::move(onClick)](const QModelIndex &index) {
            // Clicks on other columns are ignored; the handler runs under the event guard.
            if (m_panel && index.column() == column)
                m_panel->guarded(onClick);
        });
}

void PanelGrid::paintRow(int row, const QString &fore, const QString &back, qint32 foreRgb,
    qint32 backRgb, const QList<int> &plainColumns)
{
    for (int c = 0; c < m_columns.size(); ++c) {
        // Columns listed in plainColumns keep their style; an empty fore colour clears the style
        // of every other cell in the row.
        if (plainColumns.contains(c))
            continue;
        if (fore.isEmpty())
            m_grid->applyCellStyle(row, c, QString());
        else
            QV_AXFUN::SetCellColors(m_grid, c, fore, back, foreRgb, backRgb, row);
    }
}

void PanelGrid::setHelp(const QList<int> &columns, std::function<void()> help)
{
    m_helpColumns = columns;
    m_help = std::move(help);
}

void PanelGrid::setColumnWidths(
    std::span<const ColumnSpec> specs, const std::function<int(const ColumnSpec &)> &pixels)
{
    for (int c = 0; c < int(specs.size()); ++c) {
        m_grid->setColumnWidth(c, pixels(specs[c]));
        // Stretching is turned off so the last column keeps the pixel width given here.
        m_grid->setColumnHidden(c, !specs[c].shown);
    }
    m_grid->horizontalHeader()->setStretchLastSection(false);
}

QStringList PanelGrid::widestTexts(const Column &c)
{
    using T = db::FieldType;
    if (c.field.type == T::Date)
        return { qvdtfun_mod::DateToText(Variant(*Date::fromYmd(2088, 12, 28)),
            c.picture.isEmpty() ? QStringLiteral("dd/mm/yyyy") : c.picture) };
    if (c.field.type == T::Text || c.field.type == T::Memo) {
        const int n = c.fieldLength > 0 ? c.fieldLength : c.field.width;
        // Texts of up to three characters are measured as that many W's (length 2 gives "WW");
        // longer ones give no text, so the header alone sets the width.
        return n <= 3 ? QStringList { QString(n, QLatin1Char('W')) } : QStringList();
    }
    if (c.picture.isEmpty())
        return { QString(std::max(1, c.fieldLength), QLatin1Char('9')) };
    QStringList out;
    // Only the first two sections of the picture are measured, with each # and 0 turned into 9:
    // "#,##0.00;-#,##0.00" gives "9,999.99" and "-9,999.99".
    for (QString section : c.picture.split(QLatin1Char(';')).mid(0, 2)) {
        for (QChar &ch : section)
            if (ch == QLatin1Char('#') || ch == QLatin1Char('0'))
                ch = QLatin1Char('9');
        out << section;
    }
    return out;
}

void PanelGrid::fitColumns(int elasticColumn)
{
    QHeaderView *header = m_grid->horizontalHeader();
    // The cell lays its text out in fractions of a pixel: a rounded-down width would cut it.
    const QFontMetricsF values(m_grid->font());
    // The margin is the focus-frame margin plus one on each side, plus one for the grid line: a
    // metric of 2 with the grid shown gives 7 pixels.
    const int margin = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1)
        + (m_grid->showGrid() ? 1 : 0);
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_grid->isColumnHidden(c) || c == elasticColumn)
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.section = c;
        option.text = m_grid->columnCaption(c);
        int width = header->style()
                        ->sizeFromContents(QStyle::CT_HeaderSection, &option, {}, header)
                        .width();
        for (const QString &text : widestTexts(m_columns[c]))
            width = std::max(width, int(std::ceil(values.horizontalAdvance(text))) + margin);
        // Fitted columns stay fixed; only the elastic column takes the remaining room.
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        m_grid->setColumnWidth(c, width);
    }
    header->setStretchLastSection(false);
    header->setSectionResizeMode(elasticColumn, QHeaderView::Stretch);
}

QList<Variant> PanelGrid::currentValues() const
{
    QList<Variant> out;
    const int row = currentRow();
    // An empty list means no row is current.
    if (row < 0 || row >= rowCount())
        return out;
    for (int c = 0; c < m_columns.size(); ++c)
        out << m_rows->value(row, c);
    return out;
}

bool PanelGrid::setCurrentValues(const QList<Variant> &values)
{
    const int row = currentRow();
    if (row < 0 || row >= rowCount())
        return false;
    bool ok = true;
    for (int c = 0; c < values.size() && c < m_columns.size(); ++c)
        ok = m_rows->setValue(row, c, values[c]) && ok;
    return ok;
}

void PanelGrid::setCurrentRow(int row)
{
    if (!m_grid || row < 0 || row >= rowCount())
        return;
    int column = m_grid->currentColumn();
    // The current column is kept unless there is none or it is hidden.
    if (column < 0 || m_grid->isColumnHidden(column))
        column = firstVisibleColumn();
    m_grid->setCurrentCell(row, column);
}

int PanelGrid::firstVisibleColumn() const
{
    for (int c = 0; m_grid && c < m_columns.size(); ++c)
        if (!m_grid->isColumnHidden(c))
            return c;
    // When every column is hidden this still returns column 0.
    return 0;
}

void PanelGrid::drop()
{
    // The grid's model is unset only when it is still this model, before the model is deleted.
    if (m_grid && m_rows && m_grid->dataModel() == m_rows)
        m_grid->setModel(nullptr);
    delete m_rows;
    m_rows = nullptr;
}

bool PanelGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A detached or panelless grid passes all events on untouched.
    if (m_detached || !m_panel)
        return QObject::eventFilter(watched, event);
    if (watched == m_grid && event->type() == QEvent::FocusIn) {
        // A filter typed in a field takes effect when the user moves to the grid.
        if (!m_panel->PromptOpen) {
            m_panel->RefreshCycle();
            if (rowCount() > 0 && (m_grid->currentRow() < 0 || m_grid->currentColumn() < 0))
                m_grid->setCurrentCell(std::max(0, m_grid->currentRow()), firstVisibleColumn());
        }
        m_panel->checkExit();
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Every key is swallowed while a panel event runs, so no second handler starts inside it.
        if (m_panel->EventRunning)
            return true;
        if (ke->key() == Qt::Key_F5) {
            m_panel->RefreshRequested = true;
            m_panel->RefreshCycle();
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // The panel's Enter action first, then Enter moves on like Tab.
            m_panel->guarded([this] { m_panel->enterAction(); });
            // The panel is checked again because the Enter action may have requested exit or
            // detached this grid.
            if (m_panel && !m_panel->ExitRequested && m_grid->currentRow() >= 0
                && m_grid->currentColumn() >= 0)
                QV_AXFUN::PressTab();
            return true;
        }
        // F1 is consumed whenever help is set, even on columns that have no help.
        if (ke->key() == Qt::Key_F1 && m_help) {
            if (m_helpColumns.contains(m_grid->currentColumn()))
                m_help();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
