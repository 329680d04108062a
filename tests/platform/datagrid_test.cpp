/*
 * Tests DataGrid, a table widget over a QStandardItemModel that the test owns. It covers captions,
 * header clicks that leave sorting to the owner, named style sets on cells and rows, the rowLoaded
 * signal, locked and length-limited columns, reading and writing the current row, cut-off cell
 * text, bookmarks and RGB conversions. The fixture builds a three-row model, hands it to the grid,
 * shows the grid and waits until it is exposed, so every fixture test starts with rows already
 * drawn. To see what a cell shows, the test renders it into DrawnTexts, a paint device whose
 * engine only records the strings drawn.
 */
#include "platform/grid/datagrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEngine>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A small stand-in for a work table: name, amount, date text.
std::unique_ptr<QStandardItemModel> makeRows()
{
    // The model starts with zero rows and three columns. Each appended row gets one item per
    // column, with the value stored under EditRole, so amounts stay integers and an amount sort
    // compares 45, 300 and 1200 as numbers.
    auto model = std::make_unique<QStandardItemModel>(0, 3);
    const QList<QList<QVariant>> rows = {
        { QStringLiteral("PEREZ"), 300, QStringLiteral("2016-03-15") },
        { QStringLiteral("ALVAREZ"), 1200, QStringLiteral("2015-12-01") },
        { QStringLiteral("GOMEZ"), 45, QStringLiteral("2016-01-20") },
    };
    for (const auto &r : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : r) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        model->appendRow(items);
    }
    return model;
}

// Goes through the grid's own cellText for each row, so the list follows the order the grid shows
// after the owner sorts.
QStringList column0(const DataGrid &grid)
{
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << grid.cellText(r, 0);
    return out;
}

// Clicks the middle of the section in header-viewport coordinates, so the click hits that column
// whatever the column widths are.
void clickHeader(DataGrid &grid, int column)
{
    QHeaderView *header = grid.horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

class DataGridTest : public ::testing::Test
{
protected:
    // Captions go to the grid and never to the model. The model is made before setModel and kept
    // in the fixture.
    void SetUp() override
    {
        model = makeRows();
        grid.setModel(model.get());
        grid.setColumnCaption(0, QStringLiteral("Nombre"));
        grid.setColumnCaption(1, QStringLiteral("Importe"));
        grid.setColumnCaption(2, QStringLiteral("Fecha"));
        grid.resize(420, 200);
        grid.show();
        // Waiting for exposure makes the first paint happen before the test body, and the
        // rowLoaded test relies on that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    std::unique_ptr<QStandardItemModel> model;
    // Declared after model, so the grid is destroyed first and never holds a model that is already
    // gone.
    DataGrid grid;
};

TEST_F(DataGridTest, ShowsTheRowsWithTheCaptionsGiven)
{
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.columnCaption(1), QStringLiteral("Importe"));
    // The caption shows through the grid's model headerData, while the next check shows that the
    // owner's model keeps its own header.
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Fecha"));
    EXPECT_EQ(column0(grid), (QStringList { "PEREZ", "ALVAREZ", "GOMEZ" }));
    // The owner's model is not touched by the captions.
    EXPECT_NE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
}

TEST_F(DataGridTest, HeaderClickTellsTheOwnerWhichColumnToSort)
{
    QList<int> clicked;
    Qt::SortOrder next = Qt::AscendingOrder;
    int lastColumn = -1;
    // The grid only reports the column, and the lambda keeps the order itself. A click on the same
    // column after an ascending sort turns it descending; any other click sorts ascending. Trace:
    // click 1 (last column -1) sorts amounts 45, 300, 1200 ascending; a second click on 1 sorts
    // descending; a click on 0 sorts names ascending.
    QObject::connect(&grid, &DataGrid::headerClicked, [&](int c) {
        clicked << c;
        next = (c == lastColumn && next == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                               : Qt::AscendingOrder;
        lastColumn = c;
        model->sort(c, next);
    });

    clickHeader(grid, 1);
    EXPECT_EQ(column0(grid), (QStringList { "GOMEZ", "PEREZ", "ALVAREZ" }));
    clickHeader(grid, 1);
    EXPECT_EQ(column0(grid), (QStringList { "ALVAREZ", "PEREZ", "GOMEZ" }));
    clickHeader(grid, 0);
    EXPECT_EQ(column0(grid), (QStringList { "ALVAREZ", "GOMEZ", "PEREZ" }));
    EXPECT_EQ(clicked, (QList<int> { 1, 1, 0 }));
}

TEST_F(DataGridTest, StyleSetColoursItsCellAndRowAndFollowsTheRowWhenSorted)
{
    const QColor white(255, 255, 255), navy(0, 0, 128);
    // A second add under a name already present returns false and keeps the first set, which is
    // why the cell is later drawn navy.
    ASSERT_TRUE(grid.addStyleSet(QStringLiteral("WHT0BLU"), GridStyleSet(white, navy)));
    EXPECT_FALSE(grid.addStyleSet(QStringLiteral("WHT0BLU"), GridStyleSet(Qt::red, Qt::yellow)));
    // The style shows only on that index, through BackgroundRole (navy) and ForegroundRole
    // (white). The next check finds no background on the cell beside it.
    grid.applyCellStyle(2, 1, QStringLiteral("WHT0BLU")); // GOMEZ's amount

    const QModelIndex styled = grid.model()->index(2, 1);
    EXPECT_EQ(styled.data(Qt::BackgroundRole).value<QColor>(), navy);
    EXPECT_EQ(styled.data(Qt::ForegroundRole).value<QColor>(), white);
    EXPECT_FALSE(grid.model()->index(2, 0).data(Qt::BackgroundRole).isValid());

    // What is drawn: the middle of the styled cell is navy.
    grid.clearSelection();
    // With no selection and no current cell, no highlight covers the colour in the grab.
    grid.setCurrentIndex(QModelIndex());
    const QRect cell = grid.visualRect(styled);
    QImage shot = grid.viewport()->grab().toImage();
    // The pixel is sampled two pixels inside the cell's left edge at mid height, away from the
    // border.
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 2, cell.center().y())), navy);

    // The style stays with the row rather than the position: after the owner's sort it is read at
    // row 1, and row 2 reports none.
    model->sort(0, Qt::AscendingOrder); // GOMEZ moves to row 1
    EXPECT_EQ(grid.cellStyle(1, 1), QStringLiteral("WHT0BLU"));
    EXPECT_TRUE(grid.cellStyle(2, 1).isEmpty());

    grid.addStyleSet(QStringLiteral("RED0WHT"), GridStyleSet(Qt::red, Qt::white));
    // A row style reaches all three columns. The set's first colour is the foreground, as with
    // white over navy above.
    grid.applyRowStyle(0, QStringLiteral("RED0WHT"));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(
            grid.model()->index(0, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST_F(DataGridTest, RowLoadedComesOnceForEachRowDrawnAfterAReload)
{
    QList<int> loaded;
    QObject::connect(&grid, &DataGrid::rowLoaded, [&](int r) { loaded << r; });
    // The rows were loaded when the fixture showed the grid, before this connect, so these
    // repaints emit nothing, and repainting the same rows never emits again.
    grid.viewport()->repaint();
    grid.viewport()->repaint();
    EXPECT_TRUE(loaded.isEmpty()); // drawn already when shown

    // Clearing the model and setting it again counts as a reload. The next paint emits each drawn
    // row once, in row order, and the second repaint adds nothing.
    grid.setModel(nullptr);
    grid.setModel(model.get());
    grid.viewport()->repaint();
    grid.viewport()->repaint();
    EXPECT_EQ(loaded, (QList<int> { 0, 1, 2 }));
}

TEST_F(DataGridTest, LockedColumnsDoNotEditAndFieldLengthLimitsTheText)
{
    grid.setColumnLocked(1, true);
    grid.setFieldLength(0, 5);
    // Locking removes ItemIsEditable from the flags of the grid's model, so edit() on that column
    // opens no editor.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);

    grid.setCurrentCell(0, 1);
    grid.edit(grid.currentIndex());
    EXPECT_FALSE(grid.isEditing());

    grid.setCurrentCell(0, 0);
    grid.edit(grid.currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("FERNANDEZ"));
    grid.commitEdit();
    // Nine letters were typed into a field limited to five, so commitEdit stores the first five
    // and closes the editor.
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("FERNA"));
    EXPECT_FALSE(grid.isEditing());
}

TEST_F(DataGridTest, ReadsAndWritesTheCurrentRow)
{
    grid.setCurrentIndex(QModelIndex());
    // With no current index there is no row: bookmark is -1, the read is empty and any write is
    // refused.
    EXPECT_EQ(grid.bookmark(), -1);
    EXPECT_TRUE(grid.readCurrentRow().isEmpty());
    EXPECT_FALSE(grid.writeCurrentRow({ QStringLiteral("X") }));

    grid.setCurrentCell(1, 2);
    EXPECT_EQ(grid.bookmark(), 1);
    const QVariantList row = grid.readCurrentRow();
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("ALVAREZ"));
    EXPECT_EQ(row.at(1).toInt(), 1200);

    // Two values for a three-column row fill the first two columns in order.
    EXPECT_TRUE(grid.writeCurrentRow({ QStringLiteral("ALVAREZ SA"), 1300 }));
    EXPECT_EQ(model->item(1, 0)->text(), QStringLiteral("ALVAREZ SA"));
    EXPECT_EQ(model->item(1, 1)->data(Qt::EditRole).toInt(), 1300);
    EXPECT_EQ(model->item(1, 2)->text(), QStringLiteral("2015-12-01")); // not given: kept
}

// A paint device that keeps the texts drawn on it, in the order drawn, and draws nothing.
class DrawnTexts : public QPaintDevice
{
public:
    DrawnTexts(QSize size, int dpi)
        : m_size(size)
        , m_dpi(dpi)
    { }
    // paintEngine is const, hence the mutable engine. Every painter on this device draws through
    // the same engine, so texts pile up across renders.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QString text() const { return m_engine.texts.join(QString()); }

protected:
    // Millimetres come from pixels and dpi: 960 pixels at 96 dpi give 960*254/(10*96) = 254 mm.
    // Any metric not listed, such as the dpi queries, answers the dpi given.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / (10 * m_dpi);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * m_dpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return m_dpi;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawPath(const QPainterPath &) override { }
        // Only text items are kept, appended in draw order. Every other draw call is accepted and
        // dropped, and begin always succeeds so the painter starts.
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        Type type() const override { return QPaintEngine::User; }

        QStringList texts;
    };
    QSize m_size;
    int m_dpi;
    mutable Engine m_engine;
};

// What a cell shows is drawn on one line: as much of the text as fits, then "…", never only the
// words that fit whole.
TEST(DataGridCell, ShowsAsMuchOfALongTextAsFitsThenAnEllipsis)
{
    const QString longName = QStringLiteral("MUÑOZ MMMMMMMMMMWWWWWWWWWWÑÑÑÑÑÑÑÑÑÑMMMM");
    // The count of 40 holds with each Ñ as one UTF-16 unit.
    ASSERT_EQ(longName.size(), 40);
    struct Case
    {
        QString text;
        QString shownStart; // the line shows at least this much
    };
    // shownStart is only a lower bound on what must appear before the ellipsis.
    const QList<Case> cases = {
        { longName, QStringLiteral("MUÑOZ MMM") },
        { QStringLiteral("WWWWWWWWWWMMMMMMMMMMÑÑÑÑÑÑÑÑÑÑWWWWWWWWWW"), QStringLiteral("WWWW") },
    };
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem);
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumnWidthLetters(0, 20);
    // The column is 20 letters wide and the grid is what widthAround gives for that width plus 40
    // pixels, so a 40-letter text is expected to be cut.
    grid.resize(grid.widthAround(grid.columnWidth(0)) + 40, 120);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        model.item(0, 0)->setText(c.text);
        // A fresh device for each render, because the engine's list is never cleared.
        DrawnTexts drawn(grid.viewport()->size(), grid.viewport()->logicalDpiX());
        grid.viewport()->render(&drawn);
        const QString shown = drawn.text();
        EXPECT_TRUE(shown.startsWith(c.shownStart)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // chopped(1) drops the ellipsis, and what is left must be a prefix of the text, so the cut
        // may fall inside a word.
        EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.toStdString();
    }
    // A text that fits shows whole.
    model.item(0, 0)->setText(QStringLiteral("PEREZ JUAN"));
    DrawnTexts drawn(grid.viewport()->size(), grid.viewport()->logicalDpiX());
    grid.viewport()->render(&drawn);
    EXPECT_EQ(drawn.text(), QStringLiteral("PEREZ JUAN"));
}

TEST(DataGridBookmark, ReturnsToTheRowAtTheHeightItStoodBefore)
{
    QStandardItemModel model(200, 1);
    for (int r = 0; r < 200; ++r)
        model.setItem(r, 0, new QStandardItem(QString::number(r)));
    DataGrid grid;
    grid.setModel(&model);
    grid.resize(200, 220);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // Going to row 120 and then scrolling three rows back leaves that row below the top edge, at a
    // height top greater than zero.
    grid.gotoBookmark(120);
    grid.scrollRows(-3);
    const int top = grid.rowTop(120);
    ASSERT_GT(top, 0);

    grid.scrollToTop();
    // After scrolling to the top, a bookmark with a height puts row 120 back at that same pixel
    // height and makes it current.
    grid.gotoBookmark(120, top);
    EXPECT_EQ(grid.currentRow(), 120);
    EXPECT_EQ(grid.rowTop(120), top);

    grid.gotoBookmark(500); // past the rows: nothing moves
    EXPECT_EQ(grid.currentRow(), 120);
}

TEST(GridColours, RgbLongKeepsRedInTheLowByte)
{
    // Red is the low byte. In 0x800000 the 0x80 (128) is in the high byte, which is blue.
    // QColor(1, 2, 3) packs as 0x03 blue, 0x02 green, 0x01 red.
    EXPECT_EQ(colorFromRgbLong(0x800000), QColor(0, 0, 128));
    EXPECT_EQ(colorFromRgbLong(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(rgbLongFromColor(QColor(1, 2, 3)), 0x030201);
}

} // namespace
