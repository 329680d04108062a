#include "declarations/rdetalle_mod.h"
#include "platform/report/output_choice.h"
#include "platform/report/preview_window.h"
#include "printout_fixture.h"
#include "runtime/report/askdia2.h"
#include "runtime/report/qv_askm_mod.h"
#include "support/pdf_tools.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace declarations_test;

namespace {

TEST(DetailTexts, DeedReferenceAndGrantorNote)
{
    EXPECT_EQ(RDETALLE_MOD::deedReference("A", 125, 2016, 0), "A-125-2016-0");
    EXPECT_EQ(RDETALLE_MOD::deedReference("B", 7, 2016, 12), "B-7-2016-12");
    struct Case
    {
        int opera;
        int stored; // the grantors stored with the line
        const char *impSel;
        int year; // the deed's
        const char *note;
    } cases[] = {
        { 20, 3, "150", 2017, "(3 otorgantes)" }, // the count stored, whatever the tax
        { 22, 3, "135", 2016, "(3 otorgantes)" }, // an exemption took part of the tax
        { 20, 1, "50", 2017, "(1 otorgante)" },
        { 22, 12, "600", 2013, "(12 otorgantes)" },
        // A line stored without a count: the tax over the fixed amount of the deed's year.
        { 21, 0, "300", 2016, "(3 otorgantes)" },
        { 21, 0, "100", 2015, "(1 otorgante)" },
        { 20, 0, "30", 2014, "(3 otorgantes)" },
        { 21, 0, "250", 2016, "(2 otorgantes)" }, // halves go to the even count
        { 21, 0, "350", 2016, "(4 otorgantes)" },
        { 21, 0, "0", 2016, "(0 otorgantes)" },
        { 21, 0, "15000", 2016, "(150 otorgantes)" }, // written whole
        { 21, 0, "1500", 2014, "(150 otorgantes)" },
        { 21, 0, "5000000", 2016, "(50000 otorgantes)" }, // beyond a 16-bit count
        { 19, 3, "300", 2016, "" },
        { 23, 0, "300", 2016, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RDETALLE_MOD::operationDescription(" Venta ", qint16(c.opera),
                      RDETALLE_MOD::grantorCount(
                          qint16(c.stored), *Currency::fromText(c.impSel), qint16(c.year))),
            "Venta" + QString::fromLatin1(c.note))
            << c.opera << " " << c.stored << " " << c.impSel << " " << c.year;
    // Cut to 60 characters, then trimmed.
    EXPECT_EQ(RDETALLE_MOD::operationDescription(QString(59, 'x') + " y", 1, 0), QString(59, 'x'));
}

class DetailPrintoutTest : public PrintoutTest
{
protected:
    DetailPrintoutTest()
        : PrintoutTest("detalle.pdf")
    { }
    void SetUp() override
    {
        PrintoutTest::SetUp();
        insert(tdb.db(), "MAESTRO", { { "MaeAgente", "S-1" }, { "MaeNombre", "Perez Juan" } });
        insert(tdb.db(), "SISTEMA",
            { { "SistemaNro", I(1) }, { "SistemaDescrip", "Kolva version de prueba" } });
        addDeclaration(0,
            { { "DecCantEsc", L(3) }, { "DecMontoDepositar", money("125.5") },
                { "DecPeriodo", "2024/09-0" } });
    }
    // A line stored with its grantors, or without a count as older files hold them (-1).
    void addOperation(const Deed &d, int number, int opera, const char *desc, const char *impSel,
        int grantors = -1)
    {
        Row row = d.key()
            + Row { { "PDetNro", L(number) }, { "PDetOperaNro", I(opera) },
                  { "PDetOperaDesc", desc }, { "PDetImpSel", money(impSel) },
                  { "PDetBImp", money("1000") }, { "PDetAlic", money("1.2") },
                  { "PDetPercibe", "S" } };
        if (grantors >= 0)
            row << qMakePair(QStringLiteral("PDetOtorga"), I(grantors));
        insert(tdb.db(), "PERDETA", row);
    }
    void print() { RDETALLE_MOD::Execute("S-1", 2024, 9, 0); }
};

} // namespace

TEST_F(DetailPrintoutTest, PrintsTheHeadingTheOperationsAndTheAnnulledDeeds)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler tools missing";
    const Deed active = deed(0, "A", 100);
    addHeader(
        tdb.db(), active, { { "PCabFecha", *Date::fromYmd(2024, 9, 3) }, { "PCabAno", I(2024) } });
    addOperation(active, 1, 21, "Compraventa de inmuebles", "300");
    addOperation(active, 2, 5, "Hipoteca", "125.5");
    // Three grantors at 50.00 each: the count stored is printed, not the tax over 100.
    addOperation(active, 3, 20, "Poder especial", "150", 3);
    const Deed annulled = deed(0, "A", 101);
    addHeader(tdb.db(), annulled,
        { { "PCabAnula", "S" }, { "PCabFecha", *Date::fromYmd(2024, 9, 4) },
            { "PCabAno", I(2024) } });
    addOperation(annulled, 1, 21, "Poder general", "400");
    addHeader(tdb.db(), deed(0, "B", 3), { { "PCabAnula", "S" } }); // annulled, no lines
    addHeader(tdb.db(), deed(0, "A", 102), { { "PCabAnula", "X" } }); // in neither section
    addOperation(deed(0, "A", 102), 1, 5, "Otra", "1");
    addHeader(tdb.db(), deed(1, "A", 100)); // another declaration
    addOperation(deed(1, "A", 100), 1, 5, "Rectificada", "1");

    print();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdftools::pageCount(pdf), 1);
    const QString t = pdftools::text(pdf);
    for (const char *s : { "Detalle de Operaciones", "ESCRIBANOS PÚBLICOS", "Nº Agente", "S-1",
             "PEREZ JUAN", "Periodo", "9", "2024", "Cant. Escrituras", "3", "Monto a Depositar",
             "125.50", "A-100-2024-0", "03/09/2024", "Compraventa de inmuebles(3 otorgantes)",
             "1000.00", "1.200", "300.00", "Escrituras Desistidas", "A-101-2024-0",
             "Poder especial(3 otorgantes)", "Poder general(4 otorgantes)", "B-3-2024-0",
             "Cantidad Operaciones", "Kolva version de prueba", "Hoja" })
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains("A-102")) << t.toStdString();
    EXPECT_FALSE(t.contains("Rectificada"));
    // Three operations in effect and one of an annulled deed; the deed without lines is no
    // operation.
    EXPECT_TRUE(
        pdftools::layoutText(pdf).contains(QRegularExpression("Cantidad Operaciones +4\\n")));
    // The annulled section comes after the operations in effect.
    EXPECT_LT(t.indexOf("Hipoteca"), t.indexOf("Escrituras Desistidas"));
}

TEST_F(DetailPrintoutTest, ARowThatWouldPassThePageLengthBeginsTheNextPage)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler tools missing";
    // A4 at 96 dpi: the page length is 1123 - 57 = 1066; page 1 holds the heading and the column
    // titles (to 146) and 34 rows of 27.
    const Deed d = deed(0, "A", 100);
    addHeader(tdb.db(), d);
    for (int n = 1; n <= 35; ++n)
        addOperation(
            d, n, 5, qPrintable(QStringLiteral("Operacion %1").arg(n, 2, 10, QChar('0'))), "1");
    print();
    ASSERT_EQ(pdftools::pageCount(pdf), 2);
    const QString first = pdftools::text(pdf, 1, 1);
    const QString second = pdftools::text(pdf, 2, 2);
    EXPECT_TRUE(first.contains("Operacion 34"));
    EXPECT_FALSE(first.contains("Operacion 35"));
    EXPECT_TRUE(second.contains("Operacion 35"));
    // The next page has its header and footer but no heading or column titles.
    EXPECT_TRUE(second.contains("Hoja"));
    EXPECT_TRUE(second.contains("Kolva version de prueba"));
    EXPECT_TRUE(first.contains("Kolva version de prueba"));
    EXPECT_FALSE(second.contains("Tipo de Operación"));
    EXPECT_FALSE(second.contains("Monto a Depositar"));
    EXPECT_TRUE(second.contains("Cantidad Operaciones"));
}

TEST_F(DetailPrintoutTest, ADeclarationWithoutDeedsPrintsOnePageAndACancelledPromptNothing)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler tools missing";
    cancel = true;
    print();
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    cancel = false;
    print();
    ASSERT_EQ(pdftools::pageCount(pdf), 1);
    const QString t = pdftools::text(pdf);
    EXPECT_TRUE(t.contains("Cantidad Operaciones"));
    EXPECT_FALSE(t.contains("Escrituras Desistidas"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(DetailPrintoutTest, EveryPageCarriesTheLogoOfThePicturesFolder)
{
    if (!pdftools::available() || !pdftools::imagesAvailable())
        GTEST_SKIP() << "poppler tools missing";
    usePicturesFolder();
    const Deed d = deed(0, "A", 100);
    addHeader(tdb.db(), d);
    for (int n = 1; n <= 35; ++n)
        addOperation(d, n, 5, "Operacion", "1");
    print();
    ASSERT_EQ(pdftools::pageCount(pdf), 2);
    expectPictureOnEveryPage("Logo11.jpg");
}
