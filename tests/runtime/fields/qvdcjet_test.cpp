/*
 * Tests QVDCJET, which ties a combo box or list widget to key and caption pairs that are either
 * loaded from a database table by FillControl or added by hand with AddItem. Before each test, the
 * fixture seeds a three-row table and wires the widget, database, table, key column, caption
 * column and sorting. Lookups run both ways: from key to position or caption, from caption to key,
 * and from position to either. ScriptedMessages captures every message the list shows, so tests
 * can check that each failure is reported once and that success says nothing.
 */
#include "runtime/fields/qvdcjet.h"
#include "runtime/fields/qvdctype_mod.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Collects the widget's captions in row order, so a whole fill or removal can be checked in one
// assertion.
QStringList lines(const QComboBox &c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemText(i);
    return out;
}

struct ComboFromTable : ::testing::Test
{
    void SetUp() override
    {
        // One key is stored with trailing blanks, and the first test expects it to be kept and
        // found without them.
        ASSERT_TRUE(t.db().execute("INSERT INTO MAESTRO (MaeAgente, MaeNombre) VALUES "
                                   "('S-2', 'PEREZ'), ('S-10   ', 'ALVAREZ'), ('S-3', 'GOMEZ')"));
        // Both roles point at the same combo, so every fill and selection shows on this one
        // widget.
        list.SourceControl(&combo);
        list.SecondaryControl(&combo);
        list.SourceDB(&t.db());
        list.SourceTbl("MAESTRO");
        list.SourceKey("MaeAgente");
        list.SourceField("MaeNombre");
        // With sorting on, rows follow caption order, not insertion order; that is why position 0
        // holds the second inserted key.
        list.Sorted(true);
    }
    TestDatabase t;
    ScriptedMessages shown;
    QComboBox combo;
    QVDCJET list;
};

} // namespace

TEST_F(ComboFromTable, FillsSortedByCaptionAndFindsKeysWithoutTrailingBlanks)
{
    // FillControl returns 0 on success; the failing fills later return QVDCJET::NotDone.
    ASSERT_EQ(list.FillControl(), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(lines(combo), (QStringList { "ALVAREZ", "GOMEZ", "PEREZ" }));
    EXPECT_EQ(list.GetIdx(0).toText(), "S-10");
    EXPECT_EQ(list.GetOrd("S-10"), 0);
    // Trailing blanks in the key being looked up are ignored as well.
    EXPECT_EQ(list.GetOrd("S-10  "), 0);
    EXPECT_EQ(list.GetOrd("S-99"), -1);
    EXPECT_EQ(list.GetText("S-3"), "GOMEZ");
    EXPECT_EQ(list.GetValue("PEREZ").toText(), "S-2");
    // An unknown caption yields a Long zero, not an empty value, while GetIdx past the end gives
    // an empty value.
    EXPECT_EQ(list.GetValue("NADIE").toInt64(), 0);
    EXPECT_EQ(list.GetValue("NADIE").kind(), Variant::Kind::Long);
    EXPECT_EQ(list.GetOrdText("GOMEZ   "), 1);
    // iText and iValue count from 1: iText(3) is the last caption, iText(4) is past the end, and
    // iValue(1) is the first key.
    EXPECT_EQ(list.iText(3), "PEREZ");
    EXPECT_EQ(list.iText(4), "");
    EXPECT_EQ(list.iValue(1).toText(), "S-10");
    EXPECT_EQ(list.iValue(0).kind(), Variant::Kind::Text);
    EXPECT_TRUE(list.GetIdx(3).isEmpty());

    // Selecting by key, reading the key back; the panel's handler can tell it was not the user.
    QList<bool> duringSet;
    // Records InSet() on every index change, to show the flag is raised while SetIdx or setValue
    // moves the selection and lowered afterwards.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { duringSet << list.InSet(); });
    EXPECT_EQ(list.SetIdx("S-2"), 0);
    EXPECT_EQ(combo.currentText(), "PEREZ");
    EXPECT_EQ(list.Value().toText(), "S-2");
    EXPECT_EQ(list.Text(), "PEREZ");
    // An unknown key clears the selection to -1 instead of keeping the old one, so Value and Text
    // then read empty.
    list.setValue("S-404");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(list.Value().isEmpty());
    EXPECT_EQ(list.Text(), "");
    // Exactly two index changes happen, one from SetIdx and one from the clearing setValue.
    EXPECT_EQ(duringSet, (QList<bool> { true, true }));
    EXPECT_FALSE(list.InSet());
    // None of the unknown lookups or unknown keys above produce a message.
    EXPECT_TRUE(shown.shown().isEmpty());
}

TEST_F(ComboFromTable, EmptyTableAndFailuresLeaveNothingToFind)
{
    // The pair added before the fill must be gone afterwards, so FillControl drops old items even
    // when the table has no rows.
    list.AddItem("X", "stale");
    ASSERT_TRUE(t.db().execute("DELETE FROM MAESTRO"));
    // An empty table still counts as a success.
    EXPECT_EQ(list.FillControl(), 0);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(list.GetOrd("X"), -1);
    EXPECT_EQ(list.GetOrdText("stale"), -1);
    EXPECT_TRUE(list.GetIdx(0).isEmpty());

    list.SourceTbl("NO_SUCH_TABLE");
    // A missing table is reported through one message, which starts with a numeric code and names
    // the table.
    EXPECT_EQ(list.FillControl(), QVDCJET::NotDone);
    ASSERT_EQ(shown.shown().size(), 1);
    EXPECT_TRUE(shown.texts()[0].startsWith("3000 ")) << shown.texts()[0].toStdString();
    EXPECT_TRUE(shown.texts()[0].contains("NO_SUCH_TABLE"));

    // A name that is not one is refused before it reaches the engine.
    shown.clear();
    // A table name holding SQL punctuation is refused with one message, and the real table is left
    // intact.
    list.SourceTbl("MAESTRO; DROP TABLE MAESTRO");
    EXPECT_EQ(list.FillControl(), QVDCJET::NotDone);
    EXPECT_EQ(shown.shown().size(), 1);
    EXPECT_TRUE(t.db().hasTable("MAESTRO"));

    // A control of no list kind: nothing filled, nothing said.
    shown.clear();
    QLineEdit edit;
    QVDCJET other;
    other.SourceControl(&edit);
    // kind() is 0 for a widget that is neither a combo nor a list box, and FillControl then fails
    // without a message.
    EXPECT_EQ(other.kind(), 0);
    EXPECT_EQ(other.FillControl(), QVDCJET::NotDone);
    EXPECT_TRUE(shown.shown().isEmpty());
}

TEST_F(ComboFromTable, FillsNoMoreThanTheListCanHold)
{
    // Generates 33000 rows with keys counting up from -32768, more than the list accepts.
    ASSERT_TRUE(t.db().execute(
        "INSERT INTO LOCALIDAD (LocCod, LocDes) WITH RECURSIVE n(i) AS (SELECT -32768 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 32767) SELECT i, 'L' || i FROM n LIMIT 33000"));
    list.SourceTbl("LOCALIDAD");
    list.SourceKey("LocCod");
    list.SourceField("LocDes");
    list.Sorted(false);
    ASSERT_EQ(list.FillControl(), 0);
    // The fill stops at MaxItems in both the list and the widget and still returns success.
    EXPECT_EQ(list.Count(), QVDCJET::MaxItems);
    EXPECT_EQ(combo.count(), QVDCJET::MaxItems);
    EXPECT_FALSE(list.GetIdx(QVDCJET::MaxItems - 1).isEmpty());
    EXPECT_TRUE(list.GetIdx(QVDCJET::MaxItems).isEmpty());
    // The last stored key maps back to its own position, so lookups stay consistent at the cap.
    EXPECT_EQ(list.GetOrd(list.GetIdx(QVDCJET::MaxItems - 1)), QVDCJET::MaxItems - 1);
}

TEST(QvdcjetFixedItems, AddInsertRemoveAndRename)
{
    ScriptedMessages shown;
    QComboBox combo;
    QVDCJET list;
    list.SourceControl(&combo);
    // SourceControl alone sets the kind from the widget type; with no database wired, items come
    // only from AddItem.
    EXPECT_EQ(list.kind(), QVDCTYPE_MOD::ComboBox);
    list.Clear();
    list.AddItem(Variant::integer(1), "Persona física");
    list.AddItem(Variant::integer(2), "Persona jurídica");
    // The third argument is a 1-based position, so 1 puts this item first; a position past the end
    // appends instead.
    list.AddItem(Variant::integer(0), "Sin tipo", 1);
    EXPECT_EQ(lines(combo), (QStringList { "Sin tipo", "Persona física", "Persona jurídica" }));
    EXPECT_EQ(list.GetIdx(0).toInt64(), 0);
    // The Integer key 2 sits at row 2, and a plain number finds it.
    EXPECT_EQ(list.GetOrd(2), 2); // an Integer key is found by a plain number
    list.SetIdx(Variant::integer(2));
    EXPECT_EQ(list.Value().toInt64(), 2);

    // setText renames the caption of the selected item (key 2) in place, in both the widget and
    // the lookup.
    list.setText("Jurídica");
    EXPECT_EQ(combo.itemText(2), "Jurídica");
    EXPECT_EQ(list.GetText(2), "Jurídica");

    // Removing an item shifts later rows up, so key 2 moves from row 2 to row 1.
    list.RemoveItem(Variant::integer(1));
    EXPECT_EQ(lines(combo), (QStringList { "Sin tipo", "Jurídica" }));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetOrd(2), 1);
    // An unknown key is refused with a message and leaves the count unchanged.
    list.RemoveItem(Variant::integer(7));
    EXPECT_EQ(shown.texts(), QStringList { "Clave de Lista inválida" });
    EXPECT_EQ(list.Count(), 2);

    // Text keys also lose their trailing blanks when inserted.
    list.AddItem("A  ", "Texto", 99); // past the end: appended
    EXPECT_EQ(list.GetIdx(2).toText(), "A");

    // Clear empties the widget, the key lookup and the current value.
    list.Clear();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(list.GetOrd(2), -1);
    EXPECT_TRUE(list.Value().isEmpty());
}

TEST(QvdcjetFixedItems, DrivesAListBoxToo)
{
    QListWidget box;
    QVDCJET list;
    // A QListWidget gives the ListBox kind, and selecting by key moves its currentRow.
    list.SourceControl(&box);
    EXPECT_EQ(list.kind(), QVDCTYPE_MOD::ListBox);
    list.AddItem("A", "Alfa");
    list.AddItem("B", "Beta");
    list.SetIdx("B");
    EXPECT_EQ(box.currentRow(), 1);
    EXPECT_EQ(list.Value().toText(), "B");
    EXPECT_EQ(list.Text(), "Beta");
    list.RemoveItem("A");
    EXPECT_EQ(box.count(), 1);
}
