// What the clerk is asked about the deed's parcels: the questions name the parcels total by the
// field the code's panel puts it in, and a line that follows a new total is asked the perceive
// question again on the answer it holds.
#include "e2e/clerk_steps.h"
#include "operations/operation_controls.h"
#include "operations/wpercibe.h"
#include "operations_fixture.h"
#include "support/frame_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>

using namespace operations_test;
using namespace clerk_steps;
namespace ctl = operations::ctl;

namespace {

const Date DeedDate = D(2017, 3, 1);

} // namespace

TEST(ParcelQuestions, BothQuestionsNameTheTotalByTheFieldTheCodesPanelShowsIt)
{
    const struct
    {
        qint16 code;
        const char *caption;
    } cases[] = {
        { 1, "Valuación Fiscal" }, // valued
        { 111, "Base Imponible" }, // valued, its valuation called its base
        { 8, "Base Imponible" }, // a valued code whose panel shows its base
        { 30, "Base Imponible" }, // its base typed
        { 17, "Valor Mayor" }, // its base typed, called the greater value
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        TestDatabase tdb;
        ScriptedMessages msgs;
        for (qint16 code : { qint16(93), c.code }) {
            Opera o { code };
            o.inmue = 1;
            addOpera(tdb.db(), o);
        }
        Host host;
        operations::OperationEntry e = opened(DeedDate);
        ASSERT_NO_FATAL_FAILURE(standingLineOf(e.deed, 93, "1000"));

        // The take-the-total question, on the caption of the field the panel shows the total in.
        msgs.answer(messages::Answer::No);
        enterCode(e, host, c.code);
        const QString caption = QString::fromUtf8(c.caption);
        const bool valued = e.layout.isVisible(ctl::edtQVVPdetvalfis);
        EXPECT_NE(valued, e.layout.isVisible(ctl::edtQVVPdetbimp));
        EXPECT_EQ(e.layout.caption(valued ? ctl::Tit_valfiscal : ctl::Tit_baseimp), caption);
        ASSERT_EQ(msgs.texts().size(), 1);
        EXPECT_TRUE(
            msgs.texts()[0].endsWith(" Toma su Importe Total 1000.00 como " + caption + "?"))
            << msgs.texts()[0].toStdString();

        // The follow question, for a line of the code on the parcels.
        PGRABADETALLE_MOD::Line line;
        line.deed = e.deed;
        line.OperaNro = c.code;
        line.PDetValFis = C("1000");
        line.PDetPartidas = 1;
        ASSERT_TRUE(PGRABADETALLE_MOD::Execute(line));
        deed_parcels::Stored stored;
        ASSERT_TRUE(deed_parcels::read(e.deed, stored));
        QList<deed_parcels::Follower> followers;
        QString refusal;
        ASSERT_TRUE(deed_parcels::follow(stored, C("2000"), DeedDate, &followers, &refusal))
            << refusal.toStdString();
        const QString question = deed_parcels::followQuestion(followers);
        EXPECT_TRUE(question.contains(
            QStringLiteral("\nOperación %1: %2 2000.00 (era 1000.00)").arg(c.code).arg(caption)))
            << question.toStdString();
    }
}

namespace {

class FollowerAskedAgain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.main().activateWindow();
        QApplication::processEvents();
        Opera o { 1 };
        o.inmue = 1;
        addOpera(tdb.db(), o); // 2 % on 90 % of the valuation
    }

    TestDatabase tdb;
    FrameFixture frame;
    DeclarationsLink declarations;
};

} // namespace

TEST_F(FollowerAskedAgain, TheQuestionOpensOnTheLinesStoredAnswerWithItsNewTax)
{
    const struct
    {
        qint16 reason;
        qint32 number;
        qint16 year;
        const char *option, *numberCaption, *amountCaption;
    } cases[] = {
        { 1, 12, 2017, "radQVVXrepu0", "Nro Liquidación", "Importe Pagado" },
        { 2, 77, 2016, "radQVVXrepu1", "Nro Plan Pago", "Total Impuesto" }, // a payment plan
    };
    qint32 deedNumber = 500;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const operations::DeedKey deed { QStringLiteral("AG01"), 2017, 0, ++deedNumber,
            QStringLiteral("A"), 1 };
        // Not perceived, paid what the tax was: 18.00 on 1000.00.
        ASSERT_NO_FATAL_FAILURE(standingLineOf(deed, 1, "1000", [&c](PGRABADETALLE_MOD::Line &l) {
            l.PDetPercibe = QStringLiteral("N");
            l.PDetNoPerc = c.reason;
            l.PDetLiqNro = c.number;
            l.PDetLiqAno = c.year;
            l.PDetImpDeu = C("18");
        }));
        frame.messages().clear();
        inside<WPARTIDAINMOBILIARIA>([&](WPARTIDAINMOBILIARIA &parcels) {
            enterParcel(parcels, "5000");
            frame.messages().answer(messages::Answer::Yes);
            inside<WPERCIBE>([&c](WPERCIBE &question) {
                const auto checked = [&question](const char *option) {
                    return child<QRadioButton>(&question, option)->isChecked();
                };
                EXPECT_TRUE(checked("radQVVXpercibe1")); // "No"
                EXPECT_TRUE(checked(c.option));
                EXPECT_EQ(text(&question, "edtQVVPdetliqnro"), QString::number(c.number));
                EXPECT_EQ(text(&question, "edtQVVPdetliqano"), QString::number(c.year));
                EXPECT_EQ(text(&question, "edtQVVPdetimpdeu"), "18.00");
                EXPECT_EQ(text(&question, "edtQVVPdetimpsel"), "108.00");
                EXPECT_TRUE(child<QWidget>(&question, "edtQVVPdetimpdeu")->isVisible());
                EXPECT_EQ(child<QLabel>(&question, "Tit2")->text(), c.numberCaption);
                EXPECT_EQ(child<QLabel>(&question, "Tit3")->text(), c.amountCaption);
                // The clerk corrects only the amount paid.
                type(&question, "edtQVVPdetimpdeu", "108", "edtQVVPdetliqnro");
                click(&question, "Grabo");
            });
            click(&parcels, "qvBtn43");
            EXPECT_EQ(Panel::openedInstance<WPARTIDAINMOBILIARIA>(), nullptr);
        });
        WPartidaParams p { deed, QString(), 1, Currency(), Currency(), DeedDate };
        WPARTIDAINMOBILIARIA::QVObjDsp(p);
        EXPECT_EQ(frame.messages().texts().value(1),
            "Operación 1: Importe Sellado 108.00. Responda si se percibió el impuesto.");

        deed_parcels::Stored stored;
        ASSERT_TRUE(deed_parcels::read(deed, stored));
        ASSERT_EQ(stored.standing.size(), 1);
        const deed_parcels::PerceiveAnswer &a = stored.standing[0].answer;
        EXPECT_EQ(stored.standing[0].PDetImpSel, C("108"));
        EXPECT_EQ(a.PDetPercibe, "N");
        EXPECT_EQ(a.PDetNoPerc, c.reason);
        EXPECT_EQ(a.number(), c.number);
        EXPECT_EQ(a.year(), c.year);
        EXPECT_EQ(a.PDetImpDeu, C("108"));
    }
}
