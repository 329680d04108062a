#include "runtime/data/qv_stdfu_mod_work.h"
#include "runtime/data/work_table.h"
#include "runtime/grids/grid_rows.h"
#include "runtime/grids/work_table_model.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using T = db::FieldType;

db::FieldDef column(const QString &name, T type, int width = 0)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.width = width;
    return f;
}

Date ymd(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

QList<db::FieldDef> holidays()
{
    return { column("FeriadoFecha", T::Date), column("FeriadoDesc", T::Text, 10) };
}

void load(GridRows &rows, const QList<QList<Variant>> &values)
{
    rows.beginLoad();
    for (const auto &v : values) {
        db::DbError e;
        ASSERT_TRUE(rows.append(v, &e)) << e.text.toStdString();
    }
    ASSERT_TRUE(rows.endLoad());
}

QStringList shown(const GridModel &m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r, c)).toString();
    return out;
}

QList<qint64> bookmarks(const GridModel &m)
{
    QList<qint64> out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.bookmark(r);
    return out;
}

} // namespace

TEST(GridRows, KeepsEachValueAsItsColumnWouldStoreIt)
{
    GridRows rows({ column("N", T::Integer), column("L", T::Long), column("C", T::Currency),
        column("D", T::Date), column("T", T::Text, 5), column("X", T::Double) });
    ASSERT_NO_FATAL_FAILURE(load(rows,
        { { Variant("12"), Variant(7), Variant(3), *Date::fromYmd(2024, 6, 1, 13, 45, 10),
              Variant("abc"), Variant(1.5) },
            { Variant(), Variant::null(), Variant("1.25"), EmptyDate, Variant(""),
                Variant(Currency::fromText("2.5").value()) } }));
    ASSERT_EQ(rows.rowCount(), 2);
    const struct
    {
        int row, column;
        Variant::Kind kind;
        QString text;
    } cases[] = {
        { 0, 0, Variant::Kind::Integer, "12" },
        { 0, 1, Variant::Kind::Long, "7" },
        { 0, 2, Variant::Kind::Currency, "3" },
        { 0, 3, Variant::Kind::Date, "01/06/2024" },
        { 0, 4, Variant::Kind::Text, "abc" },
        { 0, 5, Variant::Kind::Double, "1.5" },
        { 1, 0, Variant::Kind::Null, "" },
        { 1, 1, Variant::Kind::Null, "" },
        { 1, 2, Variant::Kind::Currency, "1.25" },
        { 1, 3, Variant::Kind::Date, "" }, // the empty date stays a date
        { 1, 4, Variant::Kind::Text, "" }, // an empty text is not Null
        { 1, 5, Variant::Kind::Double, "2.5" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(rows.value(c.row, c.column).kind(), c.kind);
        EXPECT_EQ(rows.data(rows.index(c.row, c.column)).toString(), c.text);
    }
    EXPECT_EQ(rows.value(0, 3).toDate().toIso(), "2024-06-01 13:45:10");
    EXPECT_TRUE(rows.value(1, 3).toDate().isEmpty());
    EXPECT_EQ(rows.value(0, 2).toCurrency(), Currency::fromInt(3));
    EXPECT_EQ(bookmarks(rows), (QList<qint64> { 1, 2 }));
    EXPECT_EQ(rows.data(rows.index(1, 0), GridModel::LineRole).toInt(), 1);
}

TEST(GridRows, ALoadWithARefusedValueLeavesTheRowsTheGridHad)
{
    GridRows rows(holidays());
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    ASSERT_NO_FATAL_FAILURE(
        load(rows, { { ymd(2024, 5, 1), "Trabajo" }, { ymd(2024, 7, 9), "Patria" } }));
    EXPECT_EQ(resets.count(), 1);
    const struct
    {
        const char *what;
        QList<Variant> bad;
    } refused[] = {
        { "text too wide", { ymd(2024, 1, 1), "Año Nuevo!!" } },
        { "not a date", { "31/02/2024", "x" } },
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        rows.beginLoad();
        EXPECT_TRUE(rows.append(QList<Variant> { ymd(2024, 12, 25), "Navidad" }));
        db::DbError e;
        EXPECT_FALSE(rows.append(r.bad, &e));
        EXPECT_NE(e.number, 0);
        // Nothing after a refusal is taken either.
        EXPECT_FALSE(rows.append(QList<Variant> { ymd(2024, 12, 31), "Fin" }));
        EXPECT_FALSE(rows.endLoad());
        EXPECT_EQ(shown(rows, 1), (QStringList { "Trabajo", "Patria" }));
    }
    EXPECT_EQ(resets.count(), 1);
    {
        // A number beyond its column's range is refused too.
        GridRows numbers({ column("N", T::Integer) });
        numbers.beginLoad();
        EXPECT_FALSE(numbers.append(QList<Variant> { Variant(40000) }));
        EXPECT_FALSE(numbers.endLoad());
        EXPECT_EQ(numbers.rowCount(), 0);
    }
    rows.clear();
    EXPECT_EQ(rows.rowCount(), 0);
}

TEST(GridRows, WritesBackCellsThatFitAndTellsTheViews)
{
    GridRows rows(holidays());
    ASSERT_NO_FATAL_FAILURE(
        load(rows, { { ymd(2024, 5, 1), "Trabajo" }, { ymd(2024, 1, 1), "Año" } }));
    rows.sortByColumn(0);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(rows.setValue(1, 1, Variant("Trabajador")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(rows.value(1, 1).toText(), "Trabajador");
    EXPECT_EQ(rows.rowOfBookmark(1), 1);
    db::DbError e;
    EXPECT_FALSE(rows.setValue(1, 1, Variant("Día del trabajador"), &e));
    EXPECT_EQ(e.number, db::ErrFieldTooSmall);
    EXPECT_EQ(rows.value(1, 1).toText(), "Trabajador");
    EXPECT_FALSE(rows.setValue(2, 1, Variant("x")));
    EXPECT_TRUE(rows.setData(rows.index(0, 0), "25/05/2024"));
    EXPECT_EQ(rows.value(0, 0).toDate(), ymd(2024, 5, 25));
    EXPECT_FALSE(rows.setData(rows.index(0, 0), "31/02/2024"));

    // A row added after the last line comes last, whatever the order.
    const qint64 added = rows.appendRow({ ymd(2023, 1, 1), "Nuevo" });
    EXPECT_EQ(added, 3);
    EXPECT_EQ(rows.rowOfBookmark(added), 2);
    EXPECT_EQ(rows.value(2, 1).toText(), "Nuevo");
    EXPECT_TRUE(rows.appendBlankRow());
    EXPECT_TRUE(rows.value(3, 0).isNull());
    EXPECT_EQ(rows.appendRow({ Variant(), Variant("demasiado largo") }), 0);
    EXPECT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.rowOfBookmark(0), -1);
    EXPECT_EQ(rows.rowOfBookmark(9), -1);
}

TEST(GridRows, HeaderClicksTakeTurnsPerColumnAndAReloadKeepsTheTurn)
{
    GridRows rows({ column("N", T::Long), column("T", T::Text, 10), column("M", T::Memo) });
    // An empty grid does not sort and leaves the turn alone.
    rows.sortByColumn(0);
    EXPECT_FALSE(rows.nextDescending(0));
    ASSERT_NO_FATAL_FAILURE(load(rows, { { 2, "b", "x" }, { 1, "a", "y" }, { 3, "c", "z" } }));
    rows.sortByColumn(0);
    EXPECT_EQ(shown(rows, 0), (QStringList { "1", "2", "3" }));
    rows.sortByColumn(0);
    EXPECT_EQ(shown(rows, 0), (QStringList { "3", "2", "1" }));
    rows.sortByColumn(0);
    EXPECT_EQ(shown(rows, 0), (QStringList { "1", "2", "3" }));
    rows.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(shown(rows, 1), (QStringList { "c", "b", "a" }));
    rows.sortByColumn(1);
    EXPECT_EQ(shown(rows, 1), (QStringList { "a", "b", "c" }));
    // A memo column does not sort.
    rows.sortByColumn(2);
    EXPECT_EQ(shown(rows, 1), (QStringList { "a", "b", "c" }));
    // A reload shows the load's order; the column remembers its next turn.
    ASSERT_NO_FATAL_FAILURE(load(rows, { { 2, "b", "" }, { 1, "a", "" }, { 3, "c", "" } }));
    EXPECT_EQ(shown(rows, 1), (QStringList { "b", "a", "c" }));
    rows.sortByColumn(1);
    EXPECT_EQ(shown(rows, 1), (QStringList { "c", "b", "a" }));
}

// A list of names reads its rows in the engine's order of names (case aside, letters A-Z only)
// and shows them in the alphabet's, as its header sort gives it; every other header sort keeps
// that order for its ties, and the way back reverses it.
TEST(GridRows, ALoadInTheOrderOfAColumnShowsTheAlphabetsOrderAndTheSortsKeepIt)
{
    GridRows rows({ column("N", T::Integer), column("T", T::Text, 12), column("K", T::Integer) });
    rows.setLoadOrder(1);
    // As an index of names without case gives them: Ñ and accented letters after Z.
    const QList<QList<Variant>> read { { 1, "abalos", 0 }, { 2, "IBARRA", 0 }, { 3, "Nunez", 0 },
        { 4, "OCAMPO", 0 }, { 5, "PEREZ", 0 }, { 6, "ZAPATA", 0 }, { 7, "ÁVILA", 0 },
        { 8, "ÑANDU", 0 }, { 9, "ñandu", 0 }, { 10, "NUÑEZ", 0 } };
    const QStringList alphabet { "abalos", "ÁVILA", "IBARRA", "Nunez", "NUÑEZ", "ÑANDU", "ñandu",
        "OCAMPO", "PEREZ", "ZAPATA" };
    QStringList backwards(alphabet.rbegin(), alphabet.rend());
    ASSERT_NO_FATAL_FAILURE(load(rows, read));
    EXPECT_EQ(shown(rows, 1), alphabet);
    // Each row keeps its place in the read as its bookmark.
    EXPECT_EQ(rows.bookmark(1), 7);
    EXPECT_EQ(rows.rowOfBookmark(10), 4);
    EXPECT_EQ(rows.value(4, 0).toInt64(), 10);

    rows.sortByColumn(2);
    EXPECT_EQ(shown(rows, 1), alphabet);
    rows.sortByColumn(2);
    EXPECT_EQ(shown(rows, 1), backwards);
    rows.sortByColumn(0);
    ASSERT_FALSE(shown(rows, 0).isEmpty());
    EXPECT_EQ(shown(rows, 0).first(), "1");
    rows.sortByColumn(1);
    EXPECT_EQ(shown(rows, 1), alphabet);
    rows.sortByColumn(1);
    EXPECT_EQ(shown(rows, 1), backwards);

    // A row added after the load comes after the loaded ones in the ties of a sort.
    ASSERT_NE(rows.appendRow({ 11, "AAA", 0 }), 0);
    rows.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(shown(rows, 1), alphabet + QStringList { "AAA" });

    // Every load is put in that order again.
    ASSERT_NO_FATAL_FAILURE(
        load(rows, { { 1, "PEREZ", 0 }, { 2, "ÑANDU", 0 }, { 3, "IBARRA", 0 } }));
    EXPECT_EQ(shown(rows, 1), (QStringList { "IBARRA", "ÑANDU", "PEREZ" }));
}

// The order of every sort is the one a work table's header sort gives the same rows: names in
// the alphabet's order and with their trailing blanks, Null first, dates and numbers by value,
// equal values in the order of the load and reversed on the way back.
TEST(GridRows, SortsInTheOrderTheEngineGivesTheSameRows)
{
    ScriptedMessages shown;
    const QList<db::FieldDef> columns { column("T", T::Text, 12), column("D", T::Date),
        column("N", T::Integer), column("C", T::Currency), column("X", T::Double) };
    const QStringList texts { "a", "A", "a ", "b", "B", "ab", "Ábaco", "abaco", "ñandú", "Ñandú",
        "z", "Z", QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(0xFFFD)), "", "1", "_x", "[",
        "a\tb" };
    QRandomGenerator random(34);
    QList<QList<Variant>> values;
    for (int i = 0; i < 400; ++i) {
        auto pick = [&](int n) { return int(random.bounded(n)); };
        values << QList<Variant> {
            pick(10) == 0 ? Variant::null() : Variant(texts[pick(int(texts.size()))]),
            pick(10) == 0 ? Variant::null()
                          : Variant(Date(double(pick(4) == 0 ? -657434 : 45000 + pick(30)))),
            pick(10) == 0 ? Variant::null() : Variant::integer(int16_t(pick(7) - 3)),
            pick(10) == 0 ? Variant::null() : Variant(Currency::fromRaw(pick(5) * 5000 - 9000)),
            pick(10) == 0 ? Variant::null() : Variant(double(pick(6)) / 4 - 0.5),
        };
    }
    GridRows rows(columns);
    ASSERT_NO_FATAL_FAILURE(load(rows, values));
    auto table = WorkTable::create(columns);
    ASSERT_TRUE(table);
    {
        WorkTable::Refill r(*table);
        for (const auto &v : values)
            ASSERT_NE(r.append(v), 0);
        ASSERT_TRUE(r.commit());
    }
    WorkTableModel engine(table.get());
    for (int c = 0; c < columns.size(); ++c) {
        for (int click = 0; click < 3; ++click) {
            SCOPED_TRACE(testing::Message() << columns[c].name.toStdString() << " click " << click);
            rows.sortByColumn(c);
            engine.sortByColumn(c);
            ASSERT_EQ(bookmarks(rows), bookmarks(engine));
        }
    }
    qv_stdfu_mod::WorkDatabase(0);
}

// A row read straight from the cursor holds what the row loader's reads of the same fields give:
// Null as an empty text, 0 or the empty date, texts of any alphabet, dates with their time.
TEST(GridRows, RowsReadStraightFromACursorHoldWhatTheLoadersReadsGive)
{
    TestDatabase t;
    ASSERT_TRUE(t.db().execute(
        "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
        "PCabPadNom, PCabFecha, PCabTotalSel, PCabPadNro) VALUES "
        "('S-1', 'A', 1, 2024, 0, 0, '', '2024-03-05 10:20:30', 12345, 7), "
        "('S-1', 'A', 2, 2024, 0, 0, NULL, NULL, NULL, NULL), "
        "('S-1', 'A', 3, 2024, 0, 0, 'PEÑA Ñandú ' || char(128512), '2024-02-29', -5, -3)"));
    const QStringList names { "PCabPadNom", "PCabFecha", "PCabTotalSel", "PCabPadNro",
        "PCabEsNro" };
    QList<db::FieldDef> columns;
    ASSERT_NE(t.db().tableDef("PERCABE"), nullptr);
    for (const auto &n : names) {
        const db::FieldDef *f = t.db().tableDef("PERCABE")->field(n);
        ASSERT_NE(f, nullptr) << n.toStdString();
        columns << *f;
    }
    GridRows straight(columns), byValues(columns);
    db::TableCursor c(t.db(), "PERCABE", "IPERCABE", true);
    ASSERT_TRUE(c.selectFields(names));
    ASSERT_TRUE(c.open());
    std::vector<GridRows::FromCursor> from;
    for (const auto &n : names)
        from.push_back({ c.field(n) });
    const Variant own("propio");
    straight.beginLoad();
    byValues.beginLoad();
    for (; !c.eof(); c.moveNext()) {
        ASSERT_TRUE(straight.append(c, from.data(), int(from.size())));
        QList<Variant> values;
        for (const auto &f : from)
            values << c.loaded(f.field);
        ASSERT_TRUE(byValues.append(values));
    }
    ASSERT_TRUE(straight.endLoad());
    ASSERT_TRUE(byValues.endLoad());
    ASSERT_EQ(straight.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < names.size(); ++col) {
            SCOPED_TRACE(testing::Message() << r << " " << names[col].toStdString());
            EXPECT_EQ(straight.value(r, col).kind(), byValues.value(r, col).kind());
            EXPECT_TRUE(straight.value(r, col) == byValues.value(r, col));
        }
    }
    EXPECT_EQ(straight.value(0, 0).toText(), "");
    EXPECT_EQ(straight.value(1, 0).kind(), Variant::Kind::Text);
    EXPECT_EQ(straight.value(2, 0).toText(), QString::fromUtf8("PEÑA Ñandú \xF0\x9F\x98\x80"));
    EXPECT_EQ(straight.value(0, 1).toDate().toIso(), "2024-03-05 10:20:30");
    EXPECT_TRUE(straight.value(1, 1).toDate().isEmpty());
    EXPECT_EQ(straight.value(2, 2).toCurrency(), Currency::fromRaw(-5));

    // A column may take the loader's own value; a field too wide for its column ends the load.
    QList<db::FieldDef> narrow = columns;
    narrow[0].width = 4;
    GridRows refused(narrow);
    ASSERT_TRUE(c.seek(db::TableCursor::Seek::GreaterOrEqual, { "S-1" }));
    from[0].value = &own;
    refused.beginLoad();
    EXPECT_FALSE(refused.append(c, from.data(), int(from.size())));
    EXPECT_FALSE(refused.endLoad());
    from[0].value = nullptr;
    from[1].value = &own; // a text is no date
    GridRows mismatch(columns);
    mismatch.beginLoad();
    EXPECT_FALSE(mismatch.append(c, from.data(), int(from.size())));
    EXPECT_FALSE(mismatch.endLoad());
    from[1].value = nullptr;
    GridRows wide(narrow);
    wide.beginLoad();
    for (; !c.eof(); c.moveNext())
        if (!wide.append(c, from.data(), int(from.size())))
            break;
    EXPECT_FALSE(wide.endLoad());
    EXPECT_EQ(wide.rowCount(), 0);
}
