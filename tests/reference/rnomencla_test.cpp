/*
 * Drives the nomenclator report end to end. The fixture answers the destination prompt with its
 * third choice and the file chooser with a PDF path in a temporary folder, so each Execute writes
 * that file. The tests then read it back with the pdfinfo and pdftotext tools. Operations go
 * straight into OPERA, and the tests check page breaks, values in the regional number format,
 * header and footer texts, list order, the empty and cancelled runs, and the logo on each page.
 * Tests skip when the PDF tools are missing.
 */
#include "platform/report/output_choice.h"
#include "reference/rnomencla_mod.h"
#include "reference_fixture.h"
#include "runtime/report/askdia2.h"
#include "runtime/report/qv_askm_mod.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "runtime/settings/regional.h"
#include "support/pdf_tools.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reference_test;

namespace {

class NomenclatorReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // "Archivo" in the destination prompt, and the file the user names.
        qv_askm_mod::setDialogRunner([this](AskDia2 &dlg) {
            // Counts every prompt shown; cancelling clicks the second button, so the report asks
            // for no file and writes nothing.
            ++asked;
            if (cancelPrompt) {
                dlg.AskBtn[1]->click();
                return;
            }
            ASSERT_FALSE(dlg.AskCombo.isEmpty());
            dlg.AskCombo[0]->setCurrentIndex(2);
            dlg.AskBtn[0]->click();
        });
        // Returns path as it stands when the report asks, read through this, so setting it after
        // installing the chooser still takes effect.
        report::setFileChooser([this](const QString &) {
            ++fileAsked;
            return path;
        });
        path = dir.filePath(QStringLiteral("nomenclador.pdf"));
    }
    void TearDown() override
    {
        // Clears both hooks, whose lambdas capture this, so no later code calls into a destroyed
        // fixture.
        qv_askm_mod::setDialogRunner({});
        report::setFileChooser({});
    }

    // Operations named by their order in the concept list.
    static void addOperations(int count, int firstCode = 1)
    {
        // Concepts are numbered by k, zero-padded to three digits, so their text order equals
        // insert order; for example k=7 gives "concepto 007" with code firstCode+7.
        for (int k = 0; k < count; ++k) {
            const int code = firstCode + k;
            insert("OPERA",
                { { "OperaNro", I(code) },
                    { "OperaConcepto",
                        QStringLiteral("concepto %1").arg(k, 3, 10, QLatin1Char('0')) },
                    { "OperaAlic", *Currency::fromText("0.015") },
                    { "OperaMin2017", *Currency::fromText("120.5") },
                    { "OperaDescrip", QStringLiteral("descripcion %1").arg(code) } });
        }
    }
    int pages() const { return pdftools::pageCount(path); }
    // The codes printed on a page, in the order they stand.
    QStringList concepts(int page) const
    {
        QStringList out;
        const QString text = pdftools::text(path, page, page);
        // The concept prints in capitals, so the pattern matches "CONCEPTO 007" and captures
        // "007".
        QRegularExpression re(QStringLiteral("CONCEPTO (\\d+)"));
        for (auto it = re.globalMatch(text); it.hasNext();)
            out << it.next().captured(1);
        return out;
    }
    static QStringList numbered(int from, int to)
    {
        QStringList out;
        // numbered(5, 7) gives 005, 006 and 007, the form concepts() captures.
        for (int k = from; k <= to; ++k)
            out << QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
        return out;
    }

    TestDatabase database;
    ScriptedMessages messages;
    QTemporaryDir dir;
    QString path;
    bool cancelPrompt = false;
    int asked = 0;
    int fileAsked = 0;
};

} // namespace

TEST_F(NomenclatorReportTest, BandsFillTheFirstPageWithFiveAndLaterPagesWithSix)
{
    // These need no PDF tools, so they run before the skip.
    EXPECT_EQ(RNOMENCLA_MOD::pageBudget(1123), 1005);
    EXPECT_EQ(RNOMENCLA_MOD::pageBudget(1000), 955);
    if (!pdftools::available())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";

    // The first page holds the headings and five operations (the last band ends at 944);
    // later pages six (the last ends at 1003, under the budget of 1005).
    struct Case
    {
        int operations;
        QList<QStringList> pages;
    };
    // Five operations fill page one and the sixth opens page two. Eleven fill page two with six,
    // and the twelfth opens page three.
    const Case cases[] = {
        { 5, { numbered(0, 4) } },
        { 6, { numbered(0, 4), numbered(5, 5) } },
        { 11, { numbered(0, 4), numbered(5, 10) } },
        { 12, { numbered(0, 4), numbered(5, 10), numbered(11, 11) } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operations);
        // Each case starts from an empty table and removes the old PDF, so the existence check
        // proves this run wrote the file.
        ASSERT_TRUE(AppDb()->execute(QStringLiteral("DELETE FROM OPERA")));
        addOperations(c.operations);
        QFile::remove(path);
        RNOMENCLA_MOD::Execute();
        ASSERT_TRUE(QFileInfo::exists(path));
        ASSERT_EQ(pages(), c.pages.size());
        for (int p = 0; p < c.pages.size(); ++p)
            EXPECT_EQ(concepts(p + 1), c.pages[p]) << "page " << p + 1;
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(NomenclatorReportTest, PrintsEachOperationsValuesHeaderAndFooter)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    // Only SISTEMA row 2 reaches the footer; the texts of rows 0 and 1 must not appear.
    insert("SISTEMA", { { "SistemaNro", I(0) }, { "SistemaDescrip", QStringLiteral("NO ESTA") } });
    insert("SISTEMA", { { "SistemaNro", I(1) }, { "SistemaDescrip", QStringLiteral("Primero") } });
    insert(
        "SISTEMA", { { "SistemaNro", I(2) }, { "SistemaDescrip", QStringLiteral("Pie Final") } });
    // 150 characters, a hundred of one letter then fifty of another, so the break after the first
    // hundred shows in the extracted text.
    const QString calculo = QString(100, QLatin1Char('a')) + QString(50, QLatin1Char('b'));
    insert("OPERA",
        { { "OperaNro", I(35) }, { "OperaConcepto", QStringLiteral("compraventa") },
            { "OperaNorma1", QStringLiteral("ley uno") },
            { "OperaNorma2", QStringLiteral("ley dos") }, { "OperaCalculo", calculo },
            { "OperaAlic", *Currency::fromText("0.0075") },
            { "OperaMinimo", *Currency::fromText("10") },
            { "OperaFijo2016", *Currency::fromText("-3.5") }, { "OperaInmue", I(1) } });
    // Codes of 0 and below are not printed.
    insert("OPERA", { { "OperaNro", I(0) }, { "OperaConcepto", QStringLiteral("CERO") } });
    insert("OPERA", { { "OperaNro", I(-2) }, { "OperaConcepto", QStringLiteral("NEGATIVA") } });

    // With a comma as decimal separator, the rate prints with four decimals as 0,0075. The amounts
    // print with two, as 10,00 and -3,50, the sign kept.
    regional::ScopedSeparators comma({ QLatin1Char(','), QLatin1Char('.') });
    RNOMENCLA_MOD::Execute();
    ASSERT_EQ(pages(), 1);
    const QString text = pdftools::text(path);
    for (const char *expected : { "Nomenclador de Operaciones", "ESCRIBANOS PÚBLICOS", "Fecha",
             "Hoja", "Nº Oper", "Importe Mínimo2016", "Cálculo", "COMPRAVENTA", "LEY UNO",
             "LEY DOS", "0,0075", "10,00", "-3,50", "Pie Final" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // The calculation text on two lines: its first hundred characters, then the rest.
    EXPECT_TRUE(text.contains(QString(100, QLatin1Char('a')) + QLatin1Char('\n')))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString(50, QLatin1Char('b')))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("CERO")));
    EXPECT_FALSE(text.contains(QStringLiteral("NEGATIVA")));
    EXPECT_FALSE(text.contains(QStringLiteral("NO ESTA")));
    EXPECT_FALSE(text.contains(QStringLiteral("Primero")));
}

// The operations print in the order of the nomenclator's list: the alphabet's, accents aside.
TEST_F(NomenclatorReportTest, PrintsTheOperationsInTheOrderOfTheList)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    // Given in the expected order: "CESION" before its accented longer form, and "DAÑOS" before
    // "DAR EN PAGO", which holds only if Ñ sorts as N.
    const QStringList listed { "CESION", "CESIÓN DE CRÉDITOS", "COMPRAVENTA", "DAÑOS",
        "DAR EN PAGO" };
    // Codes in the other order.
    int code = 45;
    // Codes rise from 45 in reverse list order, so "DAR EN PAGO" gets 45 and printing by code
    // would reverse the list.
    for (qsizetype i = listed.size() - 1; i >= 0; --i)
        insert("OPERA", { { "OperaNro", I(code++) }, { "OperaConcepto", listed[i] } });
    RNOMENCLA_MOD::Execute();
    const QString text = pdftools::text(path);
    qsizetype last = -1;
    for (const QString &name : listed) {
        // Word boundaries keep a name from matching inside a longer word. A name not found gives
        // -1, which fails the first comparison since last starts at -1.
        const qsizetype at = text.indexOf(QRegularExpression("\\b" + name + "\\b"));
        EXPECT_GT(at, last) << name.toStdString() << "\n" << text.toStdString();
        last = at;
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(NomenclatorReportTest, AnEmptyNomenclatorGivesOnePageAndACancelledPromptNone)
{
    if (!pdftools::available())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    // With no operations the single page still carries the title and column headings.
    RNOMENCLA_MOD::Execute();
    ASSERT_EQ(pages(), 1);
    const QString text = pdftools::text(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Nomenclador de Operaciones")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nº Oper")));

    QFile::remove(path);
    // A cancelled prompt means the file chooser is never called and no PDF is written.
    cancelPrompt = true;
    fileAsked = 0;
    RNOMENCLA_MOD::Execute();
    EXPECT_EQ(fileAsked, 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(NomenclatorReportTest, EveryPageCarriesTheLogoOfThePicturesFolderWhateverItsCase)
{
    if (!pdftools::available() || !pdftools::imagesAvailable())
        GTEST_SKIP() << "poppler tools not installed";
    // The source logo's pixel size is what every embedded image must match.
    const QString logo = QStringLiteral(KOLVA_GRAPH_DIR "Logo11.jpg");
    const QSize size = QImageReader(logo).size();
    ASSERT_TRUE(size.isValid());
    addOperations(6); // two pages
    struct Case
    {
        const char *fileName; // the logo as the pictures folder holds it; empty: not there
        int logos; // one a page
    };
    // Exact and upper-case file names both give one logo on each of the two pages; with the folder
    // empty, both pages print without an image.
    const Case cases[] = { { "Logo11.jpg", 2 }, { "LOGO11.JPG", 2 }, { "", 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName);
        QTemporaryDir pictures;
        if (*c.fileName) {
            ASSERT_TRUE(QFile::copy(logo, pictures.filePath(QString::fromLatin1(c.fileName))));
        }
        // The pictures folder is set with its trailing slash and reset after the run, so later
        // runs do not look in a deleted folder.
        qv_stdfu_mod::SetGraphPath(pictures.path() + QLatin1Char('/'));
        QFile::remove(path);
        RNOMENCLA_MOD::Execute();
        qv_stdfu_mod::SetGraphPath(QString());
        ASSERT_EQ(pages(), 2);
        const auto images = pdftools::images(path);
        ASSERT_EQ(images.size(), c.logos);
        for (int i = 0; i < images.size(); ++i) {
            // Image i lies on page i+1, one logo a page, embedded at the source's size.
            EXPECT_EQ(images[i].page, i + 1);
            EXPECT_EQ(QSize(images[i].width, images[i].height), size);
        }
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}
