/*
 * Checks helpers around command-line tokens, temporary and array files, file existence, silent
 * SQL, and grid views. The Grid fixture fills a 1000-row work table and shows it through
 * WorkTableModel in a real QTableView. This lets QV_GRIDS routines be checked against actual row
 * positions, column locks and hidden columns. TearDown takes things apart in the reverse order:
 * view, then model, then table, then the work database call.
 */
#include "runtime/data/qv_stdfu_mod_work.h"
#include "runtime/data/work_table.h"
#include "runtime/grids/qv_grids.h"
#include "runtime/grids/work_table_model.h"
#include "runtime/settings/qv_stdfu_mod_files.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a column definition with an optional width; the width matters only for the text columns
// here.
db::FieldDef field(const QString &name, db::FieldType type, int width = 0)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.width = width;
    return f;
}

} // namespace

TEST(NextArgument, TakesQuotedOrBlankSeparatedTokens)
{
    struct Case
    {
        QString text, token, rest;
    };
    // A quoted token may contain blanks and doubled quotes, and its quotes are removed. The rest
    // keeps its leading blank. A text of blanks gives an empty token and is left as it was.
    const QList<Case> cases {
        { "uno dos  tres", "uno", " dos  tres" },
        { "  \"C:\\Mis datos\\a.txt\"   -x", "C:\\Mis datos\\a.txt", " -x" },
        { "\"dijo \"\"hola\"\"\" fin", "dijo \"hola\"", " fin" },
        { "solo", "solo", " " },
        { "   ", "", "   " },
    };
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(qv_stdfu_mod::NextArgument(text), c.token) << c.text.toStdString();
        EXPECT_EQ(text, c.rest) << c.text.toStdString();
    }
}

TEST(TempFiles, NamesAreFreshFilesOfTheirOwnInTheTemporaryFolder)
{
    ScriptedMessages shown;
    QTemporaryDir dir;
    const QByteArray oldTemp = qgetenv("TEMP");
    // TEMP points at a private folder while the names are taken, so the folder check below is
    // exact. It is restored before any expectation can stop the test.
    qputenv("TEMP", QFile::encodeName(dir.path()));
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names << qv_stdfu_mod::TempFileName();
    qputenv("TEMP", oldTemp);
    // Any repeated name would shrink the list below 5.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 5);
    for (const QString &n : names) {
        const QFileInfo info(n);
        EXPECT_EQ(QDir(info.path()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_TRUE(info.isFile()); // made here, so nobody else can take the name meanwhile
        EXPECT_TRUE(info.fileName().endsWith("_qv.TMP"));
        // Other users must not be able to read the file.
        EXPECT_FALSE(info.permissions() & QFileDevice::ReadOther);
    }
    // No message may be shown while taking temporary names.
    EXPECT_TRUE(shown.shown().isEmpty());
}

TEST(SaveLoadArray, ValuesComeBackFromTheFileAndFromAPlainText)
{
    QTemporaryDir dir;
    // A nested item carries its own list and no value of its own, which checks that nested lists
    // survive the file format.
    QList<qv_stdfu_mod::ArrayItem> values {
        { Variant("texto \"con\" comillas"), false, {} },
        { Variant(42), false, {} },
        { Variant(2.5), false, {} },
        { Variant(*Date::fromYmd(2024, 2, 29)), false, {} },
        { Variant::null(), false, {} },
        { Variant(""), false, {} },
        { Variant(), true, { Variant(1), Variant("b") } },
    };
    QString path = dir.filePath("array.txt");
    ASSERT_TRUE(qv_stdfu_mod::SaveLoadArray(values, path, true));
    QList<qv_stdfu_mod::ArrayItem> back;
    // The fourth argument makes the load delete the file after reading; the check that the file is
    // gone depends on it.
    ASSERT_TRUE(qv_stdfu_mod::SaveLoadArray(back, path, false, true));
    ASSERT_EQ(back.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(back[i].nested, values[i].nested) << i;
        EXPECT_EQ(back[i].value, values[i].value) << i;
        EXPECT_EQ(back[i].items, values[i].items) << i;
    }
    EXPECT_FALSE(QFileInfo::exists(path));

    QString text = "1 \"dos tres\" 4.5";
    // When the text is not a file, it is parsed as blank-separated values, with quotes grouping
    // words and numbers keeping their type.
    ASSERT_TRUE(qv_stdfu_mod::SaveLoadArray(back, text, false));
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[0].value, Variant(1));
    EXPECT_EQ(back[1].value, Variant("dos tres"));
    EXPECT_EQ(back[2].value, Variant(4.5));
}

TEST(FileChecks, ExistsNameAndQuietDelete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    EXPECT_FALSE(qv_stdfu_mod::FileExists(path));
    EXPECT_EQ(qv_stdfu_mod::FileExistsFlag(path), 0);
    EXPECT_EQ(qv_stdfu_mod::FileNameIfExists(path), "");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(qv_stdfu_mod::FileExists(path));
    // The flag form reports an existing file as -1 and a missing one as 0.
    EXPECT_EQ(qv_stdfu_mod::FileExistsFlag(path), -1);
    EXPECT_EQ(qv_stdfu_mod::FileNameIfExists(path), "a.dat");
    EXPECT_FALSE(qv_stdfu_mod::FileExists(dir.path())); // a folder is not a file
    EXPECT_TRUE(qv_stdfu_mod::DeleteFileQuiet(path));
    // A second delete finds nothing and reports false.
    EXPECT_FALSE(qv_stdfu_mod::DeleteFileQuiet(path));
}

TEST(ExecuteSqlQuiet, RunsOnTheApplicationDatabaseAndSwallowsErrors)
{
    TestDatabase t;
    qv_stdfu_mod::ExecuteSqlQuiet(
        "INSERT INTO FERIADO (FeriadoFecha, FeriadoDesc) VALUES ('2024-01-01', 'x')");
    // The failing statement must not undo or block the insert before it.
    qv_stdfu_mod::ExecuteSqlQuiet("INSERT INTO NOWHERE VALUES (1)");
    db::TableCursor c(t.db(), "FERIADO");
    ASSERT_TRUE(c.open());
    EXPECT_EQ(c.text("FeriadoDesc"), "x");
}

TEST(GridValueChanged, NullsCompareByTheFlagsOthersAsText)
{
    const Variant null = Variant::null();
    // When a side is Null, the outcome follows the three numeric arguments, as these four cases
    // show. Other values compare as text, so 12 equals "12" but a trailing blank counts as a
    // change.
    EXPECT_TRUE(QV_GRIDS::GridValueChanged(null, Variant(1), 1, 2, 0));
    EXPECT_FALSE(QV_GRIDS::GridValueChanged(null, Variant(1), 2, 2, 0));
    EXPECT_TRUE(QV_GRIDS::GridValueChanged(Variant(1), null, 0, 0, -1));
    EXPECT_FALSE(QV_GRIDS::GridValueChanged(Variant(1), null, 0, 0, 0));
    EXPECT_FALSE(QV_GRIDS::GridValueChanged(Variant(12), Variant("12"), 0, 0, 0));
    EXPECT_TRUE(QV_GRIDS::GridValueChanged(Variant("a"), Variant("a "), 0, 0, 0));
}

namespace {

struct Grid : ::testing::Test
{
    void SetUp() override
    {
        // Rows give values for the first two columns only.
        table = WorkTable::create({ field("Nro", db::FieldType::Long),
            field("Desc", db::FieldType::Text, 20), field("Obs", db::FieldType::Text, 20) });
        ASSERT_TRUE(table);
        WorkTable::Refill r(*table);
        for (int i = 0; i < 1000; ++i)
            r.append(QList<Variant> { Variant(i), Variant(QStringLiteral("<fila %1>").arg(i)) });
        // The rows exist only once the refill is committed.
        ASSERT_TRUE(r.commit());
        model = std::make_unique<WorkTableModel>(table.get());
        view.setModel(model.get());
        view.resize(400, 300);
        view.show();
    }
    void TearDown() override
    {
        // The view is detached first so it never holds a model that is being destroyed, and the
        // model goes before the table it reads.
        view.setModel(nullptr);
        model.reset();
        table.reset();
        qv_stdfu_mod::WorkDatabase(0);
    }
    std::unique_ptr<WorkTable> table;
    std::unique_ptr<WorkTableModel> model;
    QTableView view;
};

} // namespace

TEST_F(Grid, GoesBackToTheRowOfABookmarkWhereItWas)
{
    const qint64 b = table->bookmarkOfLine(500);
    // An offset of -1 leaves the scroll position to the view.
    QV_GRIDS::GridGotoBookmark(&view, b, -1);
    EXPECT_EQ(view.currentIndex().row(), 500);

    const int h = view.verticalHeader()->defaultSectionSize();
    // The row must land exactly three default row heights below the viewport top.
    QV_GRIDS::GridGotoBookmark(&view, table->bookmarkOfLine(600), 3 * h);
    EXPECT_EQ(view.currentIndex().row(), 600);
    EXPECT_EQ(view.rowViewportPosition(600), 3 * h);
}

TEST_F(Grid, ColumnStyleFontsAndStyleSets)
{
    EXPECT_TRUE(QV_GRIDS::ColumnStyleFont(&view, 1, 4).isEmpty());
    EXPECT_EQ(QV_GRIDS::StyleSetIndex(&view, " 1SC"), 0);
    QV_GRIDS::SetColumnStyleFont(&view, 1, 4, Variant(-1));
    QV_GRIDS::SetColumnStyleFont(&view, 1, 2, Variant(14.0));
    EXPECT_EQ(QV_GRIDS::StyleSetIndex(&view, " 1SC"), 0);
    EXPECT_EQ(QV_GRIDS::StyleSetIndex(&view, "other"), 1);
    EXPECT_EQ(QV_GRIDS::ColumnStyleFont(&view, 1, 4).toInt64(), -1);
    EXPECT_EQ(QV_GRIDS::ColumnStyleFont(&view, 1, 2).toDouble(), 14.0);
    // After these settings, cells of column 1 report a bold font and column 0 reports none.
    const QFont f = model->data(model->index(0, 1), Qt::FontRole).value<QFont>();
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::FontRole).isValid());
}

TEST_F(Grid, NextEditableCellSkipsLockedAndHiddenColumnsAndAddsARowAtTheEnd)
{
    model->setColumnLocked(0, true);
    view.setColumnHidden(2, true);
    view.setCurrentIndex(model->index(0, 0));
    int direction = 1, column = -1, row = -1;
    // Locked column 0 is skipped, so the next editable cell is column 1 of the same row, and
    // direction comes back as 0.
    QV_GRIDS::NextEditableCell(&view, direction, column, row);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);

    view.setCurrentIndex(model->index(999, 2));
    direction = 1;
    // Past the last row a new row is added, and the extra argument leaves column 0 editable in it,
    // so the model grows to 1001 rows.
    QV_GRIDS::NextEditableCell(&view, direction, column, row, { 0 });
    EXPECT_EQ(row, 1000);
    EXPECT_EQ(model->rowCount(), 1001);
    EXPECT_EQ(column, 0); // unlocked in the new row

    model->setColumnLocked(0, true);
    view.setCurrentIndex(model->index(0, 0));
    direction = 2;
    QV_GRIDS::NextEditableCell(&view, direction, column, row);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, 1);
}

TEST_F(Grid, MouseDirectionAndHtmlExport)
{
    view.setCurrentIndex(model->index(2, 1));
    int mode = 0;
    QV_GRIDS::MouseCellDirection(
        &view, mode, QPoint(view.columnViewportPosition(0) + 2, view.rowViewportPosition(2) + 2));
    EXPECT_EQ(mode, 2);
    mode = 0;
    QV_GRIDS::MouseCellDirection(
        &view, mode, QPoint(view.columnViewportPosition(1) + 2, view.rowViewportPosition(0) + 2));
    EXPECT_EQ(mode, 3);

    QTemporaryDir dir;
    const QString out = dir.filePath("grid.htm");
    model->setColumnCaption(1, "Descripción");
    ASSERT_TRUE(QV_GRIDS::ExportGridHtml(&view, out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("<th>Descripción</th>"));
    // The export uses the column caption as the header and escapes the cell text, so "<fila 999>"
    // appears as entities.
    EXPECT_TRUE(html.contains("<td>&lt;fila 999&gt;</td>"));
}
