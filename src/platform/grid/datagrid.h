// The data grid of the panels: a table view over a row model that the owner gives it (a work
// table), with per-column captions, widths, field lengths and locks, named colour style sets for
// cells and rows, a current-row bookmark and a header-click signal that the owner sorts on.
#pragma once

#include <QColor>
#include <QHash>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>
#include <QVariantList>
#include <optional>

class QIdentityProxyModel;

// A colour as the program's numbers hold it: red in the low byte, then green, then blue.
QColor colorFromRgbLong(qint32 rgb);
qint32 rgbLongFromColor(const QColor &color);

struct GridStyleSet
{
    GridStyleSet() = default;
    GridStyleSet(const QColor &foreColor, const QColor &backColor)
        : fore(foreColor)
        , back(backColor)
    { }

    QColor fore;
    QColor back;
    QString picture; // image file drawn in the cell; empty for none
    Qt::Alignment pictureAlignment = Qt::AlignCenter;
};

class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The grid shows the given model through a thin layer of its own (captions, locks, colours);
    // model() is that layer, dataModel() the model given.
    void setModel(QAbstractItemModel *model) override;
    QAbstractItemModel *dataModel() const;

    int columnCount() const;
    int rowCount() const;

    void setColumnCaption(int column, const QString &caption);
    QString columnCaption(int column) const;
    void setColumnWidthChars(int column, int characters);
    // Wide enough for a text of that many of the font's widest capital letters, so that a name
    // that fills its field shows whole.
    void setColumnWidthLetters(int column, int letters);
    // The width either of the two gives, for a panel that sizes itself around its columns.
    int widthForChars(int characters) const;
    int widthForLetters(int letters) const;
    // The grid's width that shows columns of that total width whole, a vertical scroll bar
    // included.
    int widthAround(int columns) const;
    // Longest text an edited cell of the column takes; 0 for no limit.
    void setFieldLength(int column, int length);
    int fieldLength(int column) const;
    void setColumnLocked(int column, bool locked);
    bool isColumnLocked(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    bool isColumnVisible(int column) const { return !isColumnHidden(column); }
    // Visible and open to input.
    bool isInputColumn(int column) const;

    // A style set keeps the colours it was created with: adding a name that exists is refused.
    bool addStyleSet(const QString &name, const GridStyleSet &style);
    bool hasStyleSet(const QString &name) const;
    std::optional<GridStyleSet> styleSet(const QString &name) const;
    QStringList styleSetNames() const;
    void applyCellStyle(int row, int column, const QString &name);
    void applyRowStyle(int row, const QString &name);
    void clearStyles();
    // The style set in effect on a cell (a cell's own before its row's); empty for none.
    QString cellStyle(int row, int column) const;

    // The current row, -1 when there is none. A bookmark is the row's position in the model,
    // which is the work table's line number.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);
    int bookmark() const { return currentRow(); }
    // Makes the row current; with rowTop >= 0 scrolls so the row stands again at that height of
    // the viewport (in pixels), as it stood before the rows were reloaded.
    void gotoBookmark(int row, int rowTop = -1);
    int rowTop(int row) const;
    int firstVisibleRow() const;
    void scrollRows(int rows);

    // Values of the current row (edit role), one per column; empty when there is no current row.
    QVariantList readCurrentRow() const;
    bool writeCurrentRow(const QVariantList &values);
    QVariant cellValue(int row, int column) const;
    bool setCellValue(int row, int column, const QVariant &value);
    QString cellText(int row, int column) const;
    // Commits an open cell editor into the model.
    void commitEdit();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

signals:
    void headerClicked(int column);
    // A row is about to be drawn for the first time since the rows were (re)loaded: the owner may
    // apply its row styles here.
    void rowLoaded(int row);
    void currentCellChanged(int row, int column);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class GridDelegate;
    friend class GridLayer;
    void noteRowDrawn(int row) const;
    void forgetRows();
    const GridStyleSet *styleFor(const QModelIndex &index) const;

    struct Column
    {
        QString caption;
        bool hasCaption = false;
        int fieldLength = 0;
        bool locked = false;
        std::optional<Qt::Alignment> alignment;
    };
    Column &column(int c);
    const Column *columnOrNull(int c) const;

    QIdentityProxyModel *m_layer;
    QHash<int, Column> m_columns;
    QHash<QString, GridStyleSet> m_styleSets;
    QStringList m_styleOrder;
    QHash<QPersistentModelIndex, QString> m_cellStyles;
    QHash<QPersistentModelIndex, QString> m_rowStyles;
    mutable QSet<QPersistentModelIndex> m_drawnRows;
};
