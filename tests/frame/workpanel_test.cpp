#include "frame/mainform.h"
#include "frame/workpanel.h"
#include "support/frame_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class TestForm : public WorkPanel
{
public:
    TestForm() : WorkPanel(QStringLiteral("WTESTFORM"), Menu::None, false)
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"edtQVVNombre", "edtQVVNro", "edtQVVCuit", "edtQVVFecha"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            layout->addWidget(e);
            edits << e;
        }
        bindText(edits[0], &filter, QStringLiteral(">"), true);
        bindInteger(edits[1], &nro, 4, QStringLiteral("###0;-##0"));
        bindCurrency(edits[2], &cuit, 11, 0, QStringLiteral("##-########-0"));
        bindDate(edits[3], &fecha, QStringLiteral("dd/mm/yyyy"));
    }
    static void open() { Panel::openInstance<TestForm>({}, {}); }

    QList<QLineEdit *> edits;
    QString filter;
    qint64 nro = 0;
    Currency cuit;
    Date fecha = EmptyDate;
    int refreshes = 0;
    int starts = 0;

protected:
    void onStart() override
    {
        ++starts;
        nro = 12;
        cuit = Currency::fromInt(20111111112);
        fecha = *Date::fromYmd(2024, 3, 5);
    }
    void onRefresh() override { ++refreshes; }
};

} // namespace

TEST(WorkPanel, StartsRefreshesOnceAndShowsValuesByPicture)
{
    FrameFixture frame;
    TestForm::open();
    auto *p = Panel::openedInstance<TestForm>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->refreshes, 1);
    EXPECT_EQ(p->edits[1]->text(), "12");
    EXPECT_EQ(p->edits[2]->text(), "20-11111111-2");
    EXPECT_EQ(p->edits[3]->text(), "05/03/2024");
    // Nothing asked for a reload: no refresh.
    p->RefreshCycle();
    EXPECT_EQ(p->refreshes, 1);
    p->closePanel();
}

TEST(WorkPanel, FilterChangeReloadsAndEnterMovesOnAndRefreshes)
{
    FrameFixture frame;
    TestForm::open();
    auto *p = Panel::openedInstance<TestForm>();
    frame.main().activateWindow();
    p->edits[0]->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(p->edits[0], "pe");
    EXPECT_EQ(p->edits[0]->text(), "PE"); // ">" upper-cases while typing
    QTest::keyClick(p->edits[0], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(p->filter, "PE");
    EXPECT_EQ(p->refreshes, 2); // the Enter action reloaded for the changed filter
    EXPECT_TRUE(p->edits[1]->hasFocus());
    // Read back with the picture: a CUIT typed with its dashes.
    p->edits[2]->setFocus();
    QApplication::processEvents();
    p->edits[2]->setText("20-22222222-3");
    p->edits[3]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(p->cuit, Currency::fromInt(20222222223));
    // Numeric fields let no letters in.
    p->edits[1]->setFocus();
    p->edits[1]->clear();
    QTest::keyClicks(p->edits[1], "1a2");
    EXPECT_EQ(p->edits[1]->text(), "12");
    p->closePanel();
}
