/*
 * Tests a work panel that lists rows of the LOCALIDAD table in a grid filtered by a text field.
 * The panel's loader walks a table cursor, trims each name, skips names the filter does not match
 * and adds rows until the grid refuses one. The test seeds rows with addLocality, opens the panel
 * and checks three things: reloading on F5, filtering when focus moves from the edit to the grid,
 * and sorting on header clicks. It reads the grid back through names(). reloads counts onRefresh
 * calls, and row keeps the values last passed to gridRowRead.
 */
#include "frame/panelgrid.h"
#include "frame/workpanel.h"
#include "platform/db/table_cursor.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/text_match.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A list of localities filtered by name, in the manner of the list panels.
class TestLocalities : public WorkPanel
{
public:
    TestLocalities()
        : WorkPanel(QStringLiteral("WTESTLOC"), Menu::Default, false)
    {
        auto *layout = new QVBoxLayout(this);
        filterEdit = new QLineEdit(this);
        filterEdit->setObjectName(QStringLiteral("edtQVVFiltro"));
        grid = new DataGrid(this);
        grid->setObjectName(QStringLiteral("ctrS10gs"));
        layout->addWidget(filterEdit);
        layout->addWidget(grid);
        // Binding the edit to filter is what lets the loader see the typed text; the test expects
        // a changed filter to reload once focus moves on to the grid.
        bindText(filterEdit, &filter, QString(), true);
        auto text = [](const char *n, int w) {
            db::FieldDef f;
            f.name = QString::fromLatin1(n);
            f.type = db::FieldType::Text;
            f.width = w;
            return f;
        };
        db::FieldDef code;
        code.name = QStringLiteral("LocCod");
        code.type = db::FieldType::Integer;
        // Column 0 is the code and column 1 the name; names() and the sort checks read the grid by
        // these indexes.
        panelGrid = new PanelGrid(this, grid,
            { { QStringLiteral("Código"), code, 6, 0, QString(), true },
                { QStringLiteral("Localidad"), text("LocDes", 30), 30, 0, QString(), true } });
        // The loader captures this, so each reload reads the current filter rather than the one
        // present when the panel was built.
        panelGrid->setLoader([this](PanelGrid &g) {
            // Rows come back in name order: codes 2, 3 and 1 are expected as ESPERANZA, RAFAELA,
            // ROSARIO.
            db::TableCursor c(*AppDb(), QStringLiteral("LOCALIDAD"), QStringLiteral("ILOC1"), true);
            c.open();
            // The leading % lets the text match past the start of the name. With "RA", ESPERANZA
            // and RAFAELA pass while ROSARIO and CASILDA are skipped.
            const QString pattern = qv_stdfu_mod::LikeToPattern(QStringLiteral("%") + filter);
            for (; !c.eof(); c.moveNext()) {
                QString name = c.text(QStringLiteral("LocDes"));
                // Trailing spaces are dropped before matching so that stored padding takes no part
                // in the comparison.
                while (name.endsWith(QLatin1Char(' ')))
                    name.chop(1);
                // An empty filter keeps every row without building a match.
                if (!filter.isEmpty() && !text_match::matches(name, pattern))
                    continue;
                // A false return from add ends the load early; the stored LocDes goes in
                // untrimmed.
                if (!g.add(
                        { c.value(QStringLiteral("LocCod")), c.value(QStringLiteral("LocDes")) }))
                    break;
            }
        });
    }
    static void open() { Panel::openInstance<TestLocalities>({}, {}); }

    QLineEdit *filterEdit;
    DataGrid *grid;
    PanelGrid *panelGrid;
    QString filter;
    QList<Variant> row;
    int reloads = 0;

protected:
    bool openBaseTables() override
    {
        // A false return here leaves the grid unregistered and reports the failure to the panel's
        // opening.
        if (!panelGrid->create())
            return false;
        addGrid(panelGrid);
        return true;
    }
    void onRefresh() override { ++reloads; }
    void gridRowRead(PanelGrid *, const QList<Variant> &values) override { row = values; }
};

void addLocality(int code, const QString &name)
{
    db::TableCursor c(*AppDb(), QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"));
    c.open();
    // The code is narrowed to int16_t before it is stored.
    record_access::insertRow(c, [&](db::TableCursor &r) {
        return r.setValue(QStringLiteral("LocCod"), Variant::integer(int16_t(code)))
            && r.setValue(QStringLiteral("LocDes"), name);
    });
}

QStringList names(TestLocalities *p)
{
    QStringList out;
    for (int r = 0; r < p->panelGrid->rowCount(); ++r)
        out << p->panelGrid->value(r, 1).toText();
    return out;
}

} // namespace

TEST(GridPanel, ReloadsOnF5FiltersAndSortsOnHeaderClicks)
{
    TestDatabase data;
    FrameFixture frame;
    addLocality(1, QStringLiteral("ROSARIO"));
    addLocality(2, QStringLiteral("ESPERANZA"));
    addLocality(3, QStringLiteral("RAFAELA"));
    TestLocalities::open();
    // The first load happens while the panel opens, so reloads is already 1.
    auto *p = Panel::openedInstance<TestLocalities>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(names(p), (QStringList { "ESPERANZA", "RAFAELA", "ROSARIO" }));
    EXPECT_EQ(p->reloads, 1);

    // F5 reloads even without a change, and sees rows added meanwhile.
    addLocality(4, QStringLiteral("CASILDA"));
    p->grid->setFocus();
    // Events are processed so that the grid holds focus before the key is sent; otherwise F5 would
    // not reach it.
    QApplication::processEvents();
    const int before = p->reloads;
    QTest::keyClick(p->grid, Qt::Key_F5);
    EXPECT_EQ(p->reloads, before + 1);
    // Four rows are shown, because CASILDA was added after the first load.
    EXPECT_EQ(p->panelGrid->rowCount(), 4);

    // A new filter typed, then the grid: reloaded and on its first row.
    p->panelGrid->setCurrentRow(3);
    // Focus goes to the edit first, so moving back to the grid afterwards counts as leaving the
    // edit.
    p->filterEdit->setFocus();
    QApplication::processEvents();
    p->filterEdit->setText(QStringLiteral("RA"));
    p->grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(names(p), (QStringList { "ESPERANZA", "RAFAELA" }));
    // The current row goes back to 0 from 3, and gridRowRead reports that first row.
    EXPECT_EQ(p->panelGrid->currentRow(), 0);
    EXPECT_EQ(p->row.value(1).toText(), "ESPERANZA");

    // Header clicks: ascending, descending, ascending.
    p->filterEdit->setText(QString());
    // The filter is cleared directly and a refresh cycle is forced, instead of going through a
    // focus change.
    p->RefreshRequested = true;
    p->FilterChanged = true;
    p->filter.clear();
    p->RefreshCycle();
    // Three clicks on column 0 give codes 1, then 4 (CASILDA, the highest), then 1 again.
    p->grid->headerClicked(0);
    EXPECT_EQ(p->panelGrid->value(0, 0).toInt64(), 1);
    p->grid->headerClicked(0);
    EXPECT_EQ(p->panelGrid->value(0, 0).toInt64(), 4);
    p->grid->headerClicked(0);
    EXPECT_EQ(p->panelGrid->value(0, 0).toInt64(), 1);
    p->closePanel();
}
