/*
 * Tests the QV_AXFUN form helpers: sizing and placing forms in twips, focusing given or named
 * controls, locking input without disabling it, mode words chosen by row and code, walking and
 * colouring grid columns, and small helpers for steps, system colours, version numbers, tabs,
 * scaling and file lookup. Twips are converted to pixels using ScreenTwipsPerPixelX and
 * ScreenTwipsPerPixelY. SetSystemMetrics installs the frame metrics that later sizing calls use.
 * FocusForm builds a form of three edits with the middle one disabled, and GridHelpers builds a
 * four-by-four grid.
 */
#include "platform/grid/datagrid.h"
#include "runtime/fields/qv_axfun_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace QV_AXFUN;

namespace {

TEST(FormPlacement, OuterSizeAddsTheFramesOfTheBorderStyle)
{
    SystemMetricsSnapshot m;
    m.frameWidth = m.frameHeight = 4;
    m.captionButtonHeight = 18;
    m.dialogFrameWidth = m.dialogFrameHeight = 3;
    struct Case
    {
        BorderStyle style;
        bool title;
        int width, height;
    } const cases[] = {
        { BorderStyle::Sizable, true, 6330 + 120, 2460 + (8 + 18 + 1) * 15 },
        { BorderStyle::Tool, true, 6330 + 120, 2460 + 27 * 15 },
        { BorderStyle::FixedDialog, true, 6330 + 90, 2460 + (6 + 18 + 1) * 15 },
        { BorderStyle::FixedSingle, true, 6330 + 90, 2460 + 25 * 15 },
        { BorderStyle::None, true, 6330, 2460 },
        { BorderStyle::Sizable, false, 6330 + 30, 2460 + 30 },
    };
    for (const Case &c : cases) {
        // At 15 twips per pixel, a sizable titled frame adds two 4-pixel frames across, 8 pixels
        // or 120 twips. Down it adds two frames, the 18-pixel caption and one pixel, 27 pixels or
        // 405 twips. A fixed dialog uses the 3-pixel dialog frames instead, so it adds 90 twips
        // across.
        const TwipsSize s = OuterSize(c.style, c.title, 6330, 2460, m, 15, 15);
        EXPECT_EQ(s.width, c.width) << int(c.style) << c.title;
        EXPECT_EQ(s.height, c.height) << int(c.style) << c.title;
    }
}

TEST(FormPlacement, SetClientSizePlacesAPanelSubWindowWithItsFrames)
{
    SystemMetricsSnapshot m;
    m.frameWidth = m.frameHeight = 4;
    m.captionButtonHeight = 18;
    SetSystemMetrics(m);
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 800);
    auto *panel = new QWidget;
    panel->setWindowTitle(QStringLiteral("Agentes"));
    QMdiSubWindow *sub = area->addSubWindow(panel);
    const int tx = ScreenTwipsPerPixelX(), ty = ScreenTwipsPerPixelY();
    // At 15 twips per pixel, 45 and 360 twips place the window at (3, 24). The panel's client area
    // becomes 300 by 200 pixels, and the sub-window is larger by 8 across and by 8 plus 18 plus 1
    // down.
    SetClientSize(panel, 45, 360, 300 * tx, 200 * ty);
    EXPECT_EQ(sub->pos(), QPoint(45 / tx, 360 / ty));
    EXPECT_EQ(sub->size(), QSize(300 + 8, 200 + 27));
}

TEST(FormPlacement, CenterFormUsesTheScreenForTheMultipleDocumentWindow)
{
    QMainWindow mdiMain;
    mdiMain.setCentralWidget(new QMdiArea);
    mdiMain.resize(300, 200);
    QWidget form;
    form.resize(200, 100);
    const QSize screen = form.screen()->geometry().size();

    // A form centred on a window that holds an MDI area is centred on the whole screen, by its
    // frame size.
    CenterForm(&form, &mdiMain);
    EXPECT_EQ(form.pos(),
        QPoint((screen.width() - form.frameGeometry().width()) / 2,
            (screen.height() - form.frameGeometry().height()) / 2));

    QWidget ordinary;
    ordinary.resize(600, 400);
    // Over an ordinary window the form is centred within that window's 600 by 400 size, frame
    // included. For example, a 220 by 130 frame lands at (190, 135).
    CenterForm(&form, &ordinary);
    EXPECT_EQ(form.pos(),
        QPoint(
            (600 - form.frameGeometry().width()) / 2, (400 - form.frameGeometry().height()) / 2));

    CenterForm(nullptr, &ordinary); // nothing loaded: nothing happens
}

class FocusForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        for (QWidget *w : { static_cast<QWidget *>(first), static_cast<QWidget *>(disabled),
                 static_cast<QWidget *>(last) })
            layout->addWidget(w);
        first->setObjectName(QStringLiteral("edtQVVFirst"));
        disabled->setObjectName(QStringLiteral("edtQVVDisabled"));
        last->setObjectName(QStringLiteral("edtQVVLast"));
        disabled->setEnabled(false);
        form.show();
        form.activateWindow();
        // The focus tests need an active window, so setup fails if activation never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QWidget form;
    // The edits are created without a parent; the layout reparents them to form, which then owns
    // them.
    QLineEdit *first = new QLineEdit;
    QLineEdit *disabled = new QLineEdit;
    QLineEdit *last = new QLineEdit;
};

TEST_F(FocusForm, FocusControlMovesToAnEnabledFieldAndLeavesItOnADisabledOne)
{
    // An enabled target takes the focus directly.
    FocusControl(&form, last);
    EXPECT_EQ(form.focusWidget(), last);
    first->setFocus();
    // The form's last input control comes after the disabled field in tab order: no move.
    FocusControl(&form, disabled);
    EXPECT_EQ(form.focusWidget(), first);
    // When the last input control stands before it in tab order, that one takes the focus.
    QWidget::setTabOrder(last, disabled);
    FocusControl(&form, disabled);
    EXPECT_EQ(form.focusWidget(), last);
}

TEST_F(FocusForm, FocusFirstControlTriesTheNamesInOrder)
{
    last->setFocus();
    // 'missing' is skipped because no child has that name. 'edtQVVDisabled' is then found but
    // disabled, so the focus stays on last and edtQVVFirst is never reached.
    FocusFirstControl(&form,
        { QStringLiteral("missing"), QStringLiteral("edtQVVDisabled"),
            QStringLiteral("edtQVVFirst") });
    EXPECT_EQ(form.focusWidget(), last); // the disabled one ends the search

    auto *a = new QRadioButton(QStringLiteral("A"), &form);
    auto *b = new QRadioButton(QStringLiteral("B"), &form);
    a->setObjectName(QStringLiteral("optTipo(0)"));
    b->setObjectName(QStringLiteral("optTipo(1)"));
    form.layout()->addWidget(a);
    form.layout()->addWidget(b);
    a->show();
    b->show();
    b->setChecked(true);
    // The bare name matches the indexed pair optTipo(0) and optTipo(1). The checked member takes
    // the focus and stays checked.
    FocusFirstControl(&form, { QStringLiteral("optTipo") });
    EXPECT_EQ(form.focusWidget(), b);
    EXPECT_TRUE(b->isChecked());
}

TEST(FormLocking, LockInputControlsStopsInputWithoutGreying)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new QLineEdit(QStringLiteral("Córdoba"));
    auto *combo = new QComboBox;
    combo->addItems({ QStringLiteral("A"), QStringLiteral("B") });
    auto *check = new QCheckBox;
    layout->addWidget(edit);
    layout->addWidget(combo);
    layout->addWidget(check);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Edits become read-only and combos refuse keys, but both stay enabled so they are not drawn
    // greyed.
    LockInputControls(&form);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    EXPECT_EQ(edit->text(), QStringLiteral("Córdoba"));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(combo->isEnabled());
    // The combo reports itself locked. The check box is left unlocked by LockInputControls.
    EXPECT_TRUE(IsInputLocked(combo));
    EXPECT_FALSE(IsInputLocked(check));
}

TEST(ModeWords, ModeNameByRowAndCode)
{
    struct Case
    {
        int row;
        const char *code;
        const char16_t *word;
    } const cases[] = {
        { 2, "DLT", u"Elimina" },
        { 2, "DSP", u"Visualizar" },
        { 2, "XYZ", u"Visualizar" },
        { 2, "INS", u"Inserta" },
        { 2, "UPD", u"Actualiza" },
        { 0, "UPD", u"UPD" },
        { 0, "QRY", u"DSP" },
        { 1, "INS", u"Add" },
        { 4, "UPD", u"Variazione" },
        { 3, "DLT", u"Eliminar" },
        { 5, "DSP", u"顕示" },
        { 6, "INS", u"" },
    };
    // The row picks a set of words and the code picks a mode. On row 2 the unknown 'XYZ' gives the
    // same word as 'DSP', on row 0 'QRY' gives 'DSP', and row 6 gives an empty string.
    for (const Case &c : cases)
        EXPECT_EQ(ModeName(c.row, QString::fromLatin1(c.code)), QString::fromUtf16(c.word))
            << c.row << c.code;
}

class GridHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setRowCount(4);
        model.setColumnCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1.%2").arg(r).arg(c)));
        grid.setModel(&model);
    }
    QStandardItemModel model;
    DataGrid grid;
};

TEST_F(GridHelpers, FirstEditableColumnSkipsHiddenAndLockedColumns)
{
    EXPECT_EQ(FirstEditableColumn(&grid), 0);
    grid.setColumnHidden(0, true);
    grid.setColumnLocked(1, true);
    EXPECT_EQ(FirstEditableColumn(&grid), 2);
    for (int c = 0; c < 4; ++c)
        grid.setColumnLocked(c, true);
    // With every column locked there is no editable column, and IsLastInputColumn gives -1 because
    // no input column follows the current one.
    EXPECT_FALSE(FirstEditableColumn(&grid).has_value());
    EXPECT_EQ(IsLastInputColumn(&grid), -1);
}

TEST_F(GridHelpers, SetCellColorsKeepsTheFirstColoursOfAName)
{
    grid.setCurrentCell(1, 0);
    SetCellColors(&grid, 2, QStringLiteral("WHT0"), QStringLiteral("BLU"), 0xFFFFFF, 0x800000);
    grid.setCurrentCell(3, 0);
    // The second call uses the same name parts, so it reuses set 'WHT0BLU' and its new colours are
    // ignored. 0x800000 comes out as QColor(0, 0, 128), so the low byte is red.
    SetCellColors(&grid, 2, QStringLiteral("WHT0"), QStringLiteral("BLU"), 0x0000FF, 0x00FF00);

    const auto set = grid.styleSet(QStringLiteral("WHT0BLU"));
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->back, QColor(0, 0, 128));
    EXPECT_EQ(grid.styleSetNames(), QStringList { "WHT0BLU" });
    for (int row : { 1, 3 }) {
        EXPECT_EQ(grid.model()->index(row, 2).data(Qt::BackgroundRole).value<QColor>(),
            QColor(0, 0, 128));
        EXPECT_EQ(grid.model()->index(row, 2).data(Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::white));
    }
    // Row 2 was never the current row, so its column-2 cell has no style name.
    EXPECT_TRUE(grid.cellStyle(2, 2).isEmpty());
}

TEST_F(GridHelpers, ColumnWalksFindTheInputColumns)
{
    grid.setColumnLocked(1, true);
    grid.setColumnHidden(2, true);
    grid.setCurrentCell(1, 1);
    // From locked column 1, the move skips hidden column 2 and lands on column 3.
    MoveToEditableColumn(&grid);
    EXPECT_EQ(grid.currentColumn(), 3);
    // Column 3 is the last input column, where IsLastInputColumn gives -1; IsFirstInputColumn
    // gives 0 there, and gives -1 at column 0.
    EXPECT_EQ(IsLastInputColumn(&grid), -1);
    EXPECT_EQ(IsFirstInputColumn(&grid), 0);
    // Moving back from column 2 passes locked column 1 and lands on column 0.
    MoveBackToEditableColumn(&grid, 2);
    EXPECT_EQ(grid.currentColumn(), 0);
    EXPECT_EQ(IsFirstInputColumn(&grid), -1);

    grid.setCurrentCell(2, 0);
    EXPECT_EQ(MoveToPreviousEditableCell(&grid, 3), -1); // up one row, last input column
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 3);

    int busy = 0;
    GotoGridCell(&grid, 99, 1, 1, busy, 1); // bad row: current one; locked column: next input
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 3);
    busy = 1;
    GotoGridCell(&grid, 0, 0, 0, busy, 1);
    EXPECT_EQ(grid.currentRow(), 1); // busy: nothing
}

TEST(SmallHelpers, LowerStepSystemColorAndTabs)
{
    // 25 gives 20 and 20 gives 10, but 31, above the last step, gives 0, as does 5 below a single
    // step of 10.
    EXPECT_EQ(LowerStep({ 10, 20, 30 }, 25), 20);
    EXPECT_EQ(LowerStep({ 10, 20, 30 }, 20), 10);
    EXPECT_EQ(LowerStep({ 10, 20, 30 }, 31), 0);
    EXPECT_EQ(LowerStep({ 10 }, 5), 0);
    EXPECT_EQ(SystemColor(0), 0x80000000u);
    EXPECT_EQ(SystemColor(22), 0x80000016u);
    EXPECT_EQ(SystemColor(23), 0x8000000Fu);
    EXPECT_EQ(SystemColor(26), 0x80000018u);
    EXPECT_EQ(SystemColor(27), 0u);
    EXPECT_EQ(SplitVersionNumber(0x23F00206).major, 6);
    EXPECT_EQ(SplitVersionNumber(0x23F00206).minor, 2);
    EXPECT_EQ(SplitVersionNumber(0x23F00206).buildHigh, 0x23);

    QTabBar tabs;
    tabs.setObjectName(QStringLiteral("tabDatos"));
    tabs.addTab(QStringLiteral("Uno"));
    tabs.setTabData(0, 1);
    tabs.addTab(QStringLiteral("Dos"));
    tabs.setTabData(1, 2);
    // With 0, the tab whose data is 2 is removed and HasTab reports 0. With 1, it returns at index
    // 1 and HasTab reports 1.
    ShowTab(&tabs, 2, 0);
    EXPECT_EQ(HasTab(&tabs, 2), 0);
    EXPECT_EQ(tabs.count(), 1);
    ShowTab(&tabs, 2, 1);
    EXPECT_EQ(HasTab(&tabs, 2), 1);
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("Dos")); // the kept caption comes back
}

TEST(SmallHelpers, ScaleControlsPutsControlsBackInProportion)
{
    QWidget form;
    form.resize(400, 200);
    auto *edit = new QLineEdit(&form);
    edit->setGeometry(100, 50, 200, 20);
    // -1 stores each control's left, top, width and height as fractions of the form in its Tag
    // property: 100/400, 50/200, 200/400 and 20/200 give .2500, .2500, .5000 and .1000.
    ScaleControls(&form, -1);
    EXPECT_EQ(edit->property("Tag").toString(), QStringLiteral(".2500.2500.5000.1000"));
    form.resize(800, 400);
    // 0 applies the stored fractions to the new 800 by 400 size, which doubles every value.
    ScaleControls(&form, 0);
    EXPECT_EQ(edit->geometry(), QRect(200, 100, 400, 40));
}

TEST(SmallHelpers, FindFileGivesTheFirstMatchingName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *n : { "b.txt", "a.TXT", "c.dat" }) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Matching ignores case; of a.TXT and b.txt the result is a.TXT, returned as a bare name
    // without its folder.
    EXPECT_EQ(FindFile(dir.filePath(QStringLiteral("*.txt"))), QStringLiteral("a.TXT"));
    EXPECT_EQ(FindFile(dir.filePath(QStringLiteral("*.xls"))), QString());
    // A folder that does not exist gives an empty name.
    EXPECT_EQ(FindFile(QStringLiteral("/no/such/folder/*.txt")), QString());
}

} // namespace
