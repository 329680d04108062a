/*
 * Tests the parameter dialog that AskParameters builds from AskRow entries, and the NextPiece
 * label splitter. Each test installs a runner with setDialogRunner, and that runner gets the built
 * AskDia2 in place of a user. The runner records what the widgets hold and closes the dialog with
 * a button, close() or accept(). The test then checks what AskParameters wrote back into the rows
 * and into the cancel flag. AskDestination's cancel path is covered as well.
 */
#include "runtime/report/askdia2.h"
#include "runtime/report/qv_askm_mod.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using qv_askm_mod::AskRow;

namespace {

class AskParametersTest : public ::testing::Test
{
protected:
    // The runners capture test locals by reference, so resetting to an empty runner keeps a runner
    // from one test from being called after its locals are gone.
    void TearDown() override { qv_askm_mod::setDialogRunner({}); }

    static QList<AskRow> destinationRow(
        const QString &label = QStringLiteral("Seleccione destino|Pantalla|Impresora|Archivo"))
    {
        // In these tests a kind-2 row whose last field is 1 is built as a drop-down, and its
        // bar-separated label gives the combo's caption and items; a kind-2 row with last field 0
        // gets a text box instead. The current value "N" stays in place whenever the dialog is
        // cancelled.
        return { AskRow { 2, 1, label, QStringLiteral("N"), QStringLiteral("!"), 1 } };
    }
};

TEST_F(AskParametersTest, DropDownAnswersTheCodeOfTheChosenItem)
{
    struct Case
    {
        // With -1 the combo keeps its default selection, which answers the same code, SCR, as
        // choosing item 0.
        int item; // -1: left untouched
        const char *code;
    };
    for (const Case &c :
        { Case { -1, "SCR" }, Case { 0, "SCR" }, Case { 1, "PRN" }, Case { 2, "FIL" } }) {
        QStringList items;
        // The runner lists the items before it changes the selection, so each loop pass checks the
        // same three items whatever index it picks.
        qv_askm_mod::setDialogRunner([&](AskDia2 &dlg) {
            ASSERT_FALSE(dlg.AskCombo.isEmpty());
            for (int i = 0; i < dlg.AskCombo[0]->count(); ++i)
                items << dlg.AskCombo[0]->itemText(i);
            if (c.item >= 0)
                dlg.AskCombo[0]->setCurrentIndex(c.item);
            // Clicking button 0 confirms: cancel becomes 0 and the chosen item's code replaces the
            // row value.
            dlg.AskBtn[0]->click();
        });
        auto rows = destinationRow();
        // Starting at 99 proves that AskParameters writes 0 on confirm rather than leaving the
        // flag as it was.
        int16_t cancel = 99;
        qv_askm_mod::AskParameters(QStringLiteral("Nomenclador"), rows, cancel);
        EXPECT_EQ(cancel, 0);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value, QString::fromLatin1(c.code)) << c.item;
        EXPECT_EQ(items,
            (QStringList { QStringLiteral("Pantalla"), QStringLiteral("Impresora"),
                QStringLiteral("Archivo") }));
        // The dialog takes the caption and items out of the label while it builds, so after a
        // normal three-item label nothing is left in it.
        EXPECT_TRUE(rows[0].label.isEmpty()); // consumed while building
    }
}

// Moving the combo to index 2 before cancelling proves that a cancel discards the selection. Both
// button 1 and closing the window give cancel -1 and keep "N".
TEST_F(AskParametersTest, CancelOrCloseLeavesTheValues)
{
    for (bool viaClose : { false, true }) {
        qv_askm_mod::setDialogRunner([viaClose](AskDia2 &dlg) {
            ASSERT_FALSE(dlg.AskCombo.isEmpty());
            dlg.AskCombo[0]->setCurrentIndex(2);
            if (viaClose)
                dlg.close();
            else
                dlg.AskBtn[1]->click();
        });
        auto rows = destinationRow();
        int16_t cancel = 0;
        qv_askm_mod::AskParameters(QStringLiteral("Constancia"), rows, cancel);
        EXPECT_EQ(cancel, -1) << viaClose;
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value, QStringLiteral("N"));
    }
    // The runner from the last loop pass, which closes the window, is still installed here. So
    // AskDestination sees a cancel, returns false and leaves the caller's string as it was.
    QString destination = QStringLiteral("N");
    EXPECT_FALSE(qv_askm_mod::AskDestination(QStringLiteral("Constancia"), destination));
    EXPECT_EQ(destination, QStringLiteral("N"));
}

// "Destino|Pantalla" supplies one item, yet the combo still lists three entries, the last two
// empty. "D|a|b|c|d|e" takes only a, b and c and leaves "d|e" in the row label, so the unused
// pieces survive.
TEST_F(AskParametersTest, ShortLabelGivesEmptyItemsAndExtraPiecesAreIgnored)
{
    struct Case
    {
        const char *label;
        QStringList items;
        const char *left;
    };
    for (const Case &c :
        { Case { "Destino|Pantalla", { QStringLiteral("Pantalla"), QString(), QString() }, "" },
            Case { "D|a|b|c|d|e", { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
                "d|e" } }) {
        QStringList items;
        QString label;
        qv_askm_mod::setDialogRunner([&](AskDia2 &dlg) {
            ASSERT_FALSE(dlg.AskLabel.isEmpty());
            ASSERT_FALSE(dlg.AskCombo.isEmpty());
            label = dlg.AskLabel[0]->text();
            for (int i = 0; i < dlg.AskCombo[0]->count(); ++i)
                items << dlg.AskCombo[0]->itemText(i);
            // accept() is called directly instead of a button click; only the built widgets matter
            // here.
            dlg.accept();
        });
        auto rows = destinationRow(QString::fromLatin1(c.label));
        int16_t cancel = 0;
        qv_askm_mod::AskParameters(QStringLiteral("T"), rows, cancel);
        EXPECT_EQ(items, c.items) << c.label;
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].label, QString::fromLatin1(c.left)) << c.label;
        // The caption label shows only the piece before the first bar.
        EXPECT_EQ(label, QString::fromLatin1(c.label).section(u'|', 0, 0));
    }
}

// These cases show how each kind filters keys. Kind 0 keeps digits, '.' and '-' ("1a/.-2" gives
// "1.-2"). Kind 1 also keeps '/' ("3a/1-2.x" gives "3/1-2."). Kind 2 upper-cases with the picture
// "!!!" at length 3 and with "@!", but not with "!!" at length 3. Kind 7 takes anything.
TEST_F(AskParametersTest, TextBoxKeysFollowTheRowKind)
{
    struct Case
    {
        int16_t kind;
        int16_t length;
        const char *picture;
        const char *typed;
        const char *result;
    };
    const Case cases[] = {
        { 0, 10, "", "1a/.-2", "1.-2" },
        { 1, 10, "", "3a/1-2.x", "3/1-2." },
        { 2, 3, "!!!", "abc", "ABC" },
        { 2, 3, "!!", "abc", "abc" },
        { 2, 5, "@!", "a-b", "A-B" },
        { 7, 5, "", "a/1", "a/1" },
    };
    for (const Case &c : cases) {
        QString text;
        qv_askm_mod::setDialogRunner([&](AskDia2 &dlg) {
            dlg.show();
            ASSERT_FALSE(dlg.AskTBox.isEmpty());
            auto *box = dlg.AskTBox[0];
            // The box is emptied first so that the result holds only the typed keys.
            box->clear();
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
            text = box->text();
            dlg.accept();
        });
        QList<AskRow> rows { AskRow { c.kind, c.length, QStringLiteral("Valor"), QString(),
            QString::fromLatin1(c.picture), 0 } };
        int16_t cancel = -1;
        qv_askm_mod::AskParameters(QStringLiteral("Prueba"), rows, cancel);
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.kind << " " << c.picture;
        ASSERT_EQ(rows.size(), 1);
        // The value written back is exactly what the box held after filtering.
        EXPECT_EQ(rows[0].value, QString::fromUtf8(c.result));
    }
}

TEST_F(AskParametersTest, RowsAreStackedByOneAndAHalfBoxHeights)
{
    QList<int> tops;
    int h = 0;
    QString tag;
    QStringList labels;
    qv_askm_mod::setDialogRunner([&](AskDia2 &dlg) {
        ASSERT_FALSE(dlg.AskTBox.isEmpty());
        ASSERT_EQ(dlg.AskLabel.size(), dlg.rowCount());
        h = dlg.AskTBox[0]->height();
        for (int i = 0; i < dlg.rowCount(); ++i) {
            tops << dlg.AskTBox[i]->y();
            labels << dlg.AskLabel[i]->text();
        }
        tag = dlg.linkTopic;
        dlg.accept();
    });
    QList<AskRow> rows { AskRow { 2, 5, QStringLiteral("Uno"), QStringLiteral("a"), {}, 0 },
        AskRow { 0, 5, QStringLiteral("Dos"), QStringLiteral("12"), {}, 0 },
        AskRow { 1, 10, QStringLiteral("Tres"), QStringLiteral("01/02/2024"), {}, 0 } };
    int16_t cancel = -1;
    qv_askm_mod::AskParameters(QStringLiteral("  Parámetros del informe"), rows, cancel);
    ASSERT_EQ(tops.size(), 3);
    // Each box top is 1.5 box heights below the previous one, starting at one height. With h = 21
    // the tops would be 21, int(52.5) = 52 and 84.
    EXPECT_EQ(tops, (QList<int> { h, int(2.5 * h), 4 * h }));
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres") }));
    // The tag is "QV_ASK", then the first six characters of the title without its leading blanks
    // ("Paráme"), then the row count 3.
    EXPECT_EQ(tag, QStringLiteral("QV_ASKParáme3"));
    EXPECT_EQ(cancel, 0);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].value, QStringLiteral("12"));
    EXPECT_EQ(rows[2].value, QStringLiteral("01/02/2024"));
}

// NextPiece returns the text before the first bar and leaves the text after that bar. Without a
// bar it returns everything and leaves nothing, and a trailing bar ("x|") also leaves an empty
// rest.
TEST(NextPiece, TakesTheTextBeforeTheFirstBar)
{
    struct Case
    {
        const char *in, *piece, *left;
    };
    for (const Case &c : { Case { "a|b|c", "a", "b|c" }, Case { "abc", "abc", "" },
             Case { "", "", "" }, Case { "|x", "", "x" }, Case { "x|", "x", "" } }) {
        QString text = QString::fromLatin1(c.in);
        EXPECT_EQ(qv_askm_mod::NextPiece(text), QString::fromLatin1(c.piece)) << c.in;
        EXPECT_EQ(text, QString::fromLatin1(c.left)) << c.in;
    }
}

} // namespace
