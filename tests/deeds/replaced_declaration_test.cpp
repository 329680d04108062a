#include "deeds/declaration_period.h"
#include "deeds/deed_panel.h"
#include "deeds/deeds_panels.h"
#include "frame/panelgrid.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace deed_rows;
using messages::Answer;

namespace {

void addDeclaration(db::Database &d, const QString &agent, int year, int month, int sec)
{
    insert(d, "DECLARA",
        { { "MaeAgente", agent }, { "DecAno", I(year) }, { "DecMes", I(month) },
            { "DecSec", I(sec) } });
}

// A deed of S-1 2024/09 in each sequence of its rectification chain.
void addDeedVersion(db::Database &d, const Deed &deed)
{
    addHeader(d, deed,
        { { "PCabFecha", *Date::fromYmd(2024, 9, 3) }, { "PCabMes", I(9) }, { "PCabAno", I(2024) },
            { "PCabTotalSel", *Currency::fromText("10.00") }, { "PCabCantOper", I(1) },
            { "PCabAnula", "" }, { "PCabNroCons", L(7) }, { "PCabAnoCons", I(2024) } });
    addLine(d, deed, 1, "10.00");
}

class ReplacedDeclaration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int sec : { 0, 1, 2 })
            addDeclaration(data.db(), "S-1", 2024, 9, sec);
        addDeclaration(data.db(), "S-1", 2024, 10, 0);
        // Later sequences of other agents and months replace nothing of S-1 2024/09-2.
        addDeclaration(data.db(), "S-2", 2024, 9, 3);
        addDeclaration(data.db(), "S-1", 2024, 8, 4);
        addDeclaration(data.db(), "S-1", 2025, 9, 5);
    }
    void TearDown() override { deeds::setOperationOpeners({}, {}); }

    // The month's latest declaration as the rule gives it, or "fails" with the error.
    QString latest(const QString &agent, int year, int month, int sec)
    {
        QString text = "not read";
        db::DbError error;
        if (!declaration_period::replacedBy(
                data.db(), agent, qint16(year), qint16(month), qint16(sec), &text, &error))
            return "fails: " + error.text;
        return text;
    }

    void openModify(const Deed &d, std::function<void(WMODFICAPERCEPCION &)> steps)
    {
        FrameFixture::whileOpen<WMODFICAPERCEPCION>(std::move(steps));
        QString agent = d.agent, pro = d.pro;
        qint16 ano = d.ano, bis = d.bis, sec = d.sec, decAno = 2024, mes = 9, decSec = d.sec;
        qint32 nro = d.nro;
        WMODFICAPERCEPCION::QVObjDsp(agent, ano, bis, nro, pro, sec, decAno, mes, decSec);
    }

    TestDatabase data;
    FrameFixture frame;
};

TEST_F(ReplacedDeclaration, ALaterSequenceOfTheSameMonthReplacesADeclaration)
{
    struct Case
    {
        const char *agent;
        int year, month, sec;
        const char *latest;
    } cases[] = {
        { "S-1", 2024, 9, 0, "2024/09-2" },
        { "S-1", 2024, 9, 1, "2024/09-2" },
        { "S-1", 2024, 9, 2, "" }, // the latest
        { "S-1  ", 2024, 9, 1, "2024/09-2" }, // trailing blanks are the same agent
        { "S-1", 2024, 10, 0, "" }, // a month without rectification
        { "S-1", 2024, 11, 0, "" }, // a month without declarations
        { "S-3", 2024, 9, 0, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(latest(c.agent, c.year, c.month, c.sec), c.latest)
            << c.agent << " " << c.year << "/" << c.month << "-" << c.sec;

    // The rule on the program's database: a replaced declaration is refused with the
    // declaration to work in, the latest goes on in silence.
    EXPECT_FALSE(declaration_period::mayChangeDeeds("S-1", 2024, 9, 1));
    EXPECT_TRUE(declaration_period::mayChangeDeeds("S-1", 2024, 9, 2));
    EXPECT_EQ(frame.messages().texts(),
        QStringList {
            "Declaración Jurada Rectificada. Trabaje con la DDJJ 2024/09-2. No puede Modificar!" });

    // The declarations cannot be read: said, and nothing may change.
    frame.messages().clear();
    ASSERT_TRUE(data.db().execute("DROP TABLE DECLARA"));
    data.db().invalidateSchema();
    EXPECT_TRUE(latest("S-1", 2024, 9, 2).startsWith("fails: "));
    EXPECT_FALSE(declaration_period::mayChangeDeeds("S-1", 2024, 9, 2));
    EXPECT_EQ(frame.messages().texts().size(), 1);
}

TEST_F(ReplacedDeclaration, ADeedOfAReplacedDeclarationOpensReadOnly)
{
    const Deed deed;
    for (int sec : { 0, 1, 2 })
        addDeedVersion(data.db(), deed.withSec(sec));
    QList<qint32> viewed;
    int added = 0;
    deeds::setOperationOpeners([&](const operations::DeedKey &, Date) { ++added; },
        [&](const operations::DeedKey &, qint32 line, Date) { viewed << line; });
    const QStringList before = snapshot(data.db());

    // Every button that would change the deed says where to work, and changes nothing. The
    // panel opens with the focus, as on the desk: the locked date still shows the deed's.
    frame.main().activateWindow();
    FrameFixture::settle();
    frame.messages().answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Yes);
    openModify(deed.withSec(1), [](WMODFICAPERCEPCION &p) {
        EXPECT_TRUE(p.findChild<QLineEdit *>("edtQVVPcabfecha")->isReadOnly());
        EXPECT_EQ(p.findChild<QLineEdit *>("edtQVVPcabfecha")->text().toStdString(), "03/09/2024");
        EXPECT_FALSE(p.findChild<QPushButton *>("Btn_bactividad")->isEnabled());
        EXPECT_FALSE(p.findChild<QCheckBox *>("chkQVVXbis")->isEnabled());
        p.operations()->setCurrentRow(0);
        for (const char *button : { "qvBtn70", "qvBtn71", "Grabo", "qvBtn77" })
            p.findChild<QPushButton *>(button)->click();
        // Looking stays: the line's view opens.
        p.findChild<QPushButton *>("qvBtn72")->click();
        EXPECT_NE(Panel::openedInstance<WMODFICAPERCEPCION>(), nullptr);
        p.findChild<QPushButton *>("Btn_cancel")->click();
    });
    const QString refused
        = "Declaración Jurada Rectificada. Trabaje con la DDJJ 2024/09-2. No puede Modificar!";
    EXPECT_EQ(frame.messages().texts(), QStringList(4, refused));
    EXPECT_EQ(frame.messages().pendingAnswers(), 3);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(viewed, QList<qint32> { 1 });
    EXPECT_EQ(snapshot(data.db()), before);

    // The latest sequence is where the work goes on.
    frame.messages().clear();
    openModify(deed.withSec(2), [](WMODFICAPERCEPCION &p) {
        EXPECT_TRUE(p.findChild<QPushButton *>("Btn_bactividad")->isEnabled());
        p.findChild<QPushButton *>("qvBtn77")->click();
    });
    EXPECT_EQ(frame.messages().texts(),
        QStringList { "Esta por dejar Sin Efecto la Escritura!. Confirma?" });
    EXPECT_EQ(headerField(data.db(), deed.withSec(2), "PCabAnula").toText(), "S");
    EXPECT_EQ(headerField(data.db(), deed.withSec(1), "PCabAnula").toText(), "");
}

} // namespace
