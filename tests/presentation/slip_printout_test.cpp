/*
 * Prints the advance-payment slip of a deed through RPAGOADELANTADO_MOD::Execute. PrintAnswers
 * sends the output to a PDF, which the tests read back as text. The fixture stores agent S-1 with
 * its CUIT, and each test adds the deed, with or without a declaration dated 2016, month 3,
 * sequence 1. The tests check the two copies on one page, the due date taken from the declaration,
 * and that a missing deed or a cancelled prompt prints nothing.
 */
#include "presentation/rpagoadelantado_mod.h"
#include "printout_fixture.h"

#include <QRegularExpression>

using namespace deed_rows;

namespace {

class SlipPrintout : public PrintoutFixture
{
protected:
    void SetUp() override
    {
        // Year 2016 and sequence 1 match the DECLARA row that addDeclaration stores, so that row
        // supplies the due date.
        deed.ano = 2016;
        deed.sec = 1;
        // The CUIT is stored as a number and is expected on the slip as 20-11111111-2; the name is
        // stored in mixed case and printed as PEREZ JUAN.
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "S-1" }, { "MaeNombre", "Perez Juan" },
                { "MaeCuit", Currency::fromInt(20111111112LL) } });
    }

    void addDeclaration(const Date &due)
    {
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", "S-1" }, { "DecAno", I(2016) }, { "DecMes", I(3) }, { "DecSec", I(1) },
                { "DecFecVenc", due } });
    }

    void addSlipDeed(int slip)
    {
        addHeader(tdb.db(), deed,
            { { "PCabBoleta", L(slip) }, { "PCabFecha", *Date::fromYmd(2016, 3, 10) },
                { "PCabTotalSel", *Currency::fromText("987.6") }, { "DecAno", I(2016) },
                { "DecMes", I(3) } });
    }

    bool print(const Deed &d)
    {
        return RPAGOADELANTADO_MOD::Execute(d.agent, d.pro, d.nro, d.ano, d.bis, d.sec);
    }

    Deed deed;
};

TEST_F(SlipPrintout, TwoCopiesOfTheSlipOnOnePage)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdftotext not installed";
    addDeclaration(*Date::fromYmd(2016, 4, 11));
    addSlipDeed(7);

    ASSERT_TRUE(print(deed));
    EXPECT_EQ(promptTitles, QStringList { "Pago Adelantado" });
    EXPECT_EQ(pdfPages(), 1);
    const QString text = pdfText();
    // Every text is expected exactly twice, once in each copy on the page.
    for (const char *t : { "F-0186", "PAGO ANTICIPADO", "Sello Fechador", "PEREZ JUAN",
             "20-11111111-2", "10/03/2016", "11/04/2016", "TOTAL A PAGAR POR ANTICIPADO" })
        EXPECT_EQ(text.count(t), 2) << t << "\n" << text.toStdString();
    EXPECT_EQ(text.count("987.60"), 4); // perceived and to pay, in each copy
    EXPECT_TRUE(text.contains(QRegularExpression("BOLETA Nº\\s+7\\b"))) << text.toStdString();
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(SlipPrintout, MissingDeclarationLeavesTheDueDateEmpty)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdftotext not installed";
    addSlipDeed(0);
    ASSERT_TRUE(print(deed));
    const QString text = pdfText();
    EXPECT_EQ(text.count("Fecha Vencim."), 2);
    // The deed date is the only date printed.
    EXPECT_EQ(text.count(QRegularExpression("\\d\\d/\\d\\d/\\d{4}")), 2) << text.toStdString();
    EXPECT_EQ(text.count("10/03/2016"), 2);
}

TEST_F(SlipPrintout, NothingPrintedForAMissingDeedOrACancelledPrompt)
{
    addSlipDeed(7);
    // No header is stored for sequence 0, so Execute shows NoDeedMessage and never reaches the
    // destination prompt.
    EXPECT_FALSE(print(deed.withSec(0)));
    EXPECT_EQ(msgs.texts(), QStringList { RPAGOADELANTADO_MOD::NoDeedMessage });
    EXPECT_EQ(prompts, 0);

    answer = Answer::CancelPrompt;
    EXPECT_FALSE(print(deed));
    answer = Answer::CancelFile;
    EXPECT_FALSE(print(deed));
    // Both cancelled attempts reached the prompt, but a cancelled file choice returns before
    // documents is counted, so no PDF was recorded.
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(documents, 0);
}

} // namespace
