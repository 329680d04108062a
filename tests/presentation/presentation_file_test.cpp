/*
 * Tests how PGENERAARCHIVO_MOD turns a stored declaration into its presentation file. addFixture
 * fills SISTEMA, MAESTRO, DECLARA, PADRON, LOCALIDAD and the deed tables PERCABE, PERDETA,
 * PERPADRON and PERPADRON1, placing neighbouring rows around the declaration. generate then writes
 * a pipe-separated file with CRLF line ends into a temporary folder and stages the same lines in
 * ARCHIVO. The tests compare that file byte for byte with a reference, and check refusals of bad
 * agent codes, text, links and missing folders, which leave both the folder and ARCHIVO as they
 * were. Other tests cover rectifications, schema upgrades and the folder dialog.
 */
#include "declarations/declarations_panels.h"
#include "declarations/pactualdeclara_mod.h"
#include "declarations/pgenerarectif_mod.h"
#include "frame/panelgrid.h"
#include "frame/schema.h"
#include "operations/wpartidainmobiliaria.h"
#include "presentation/pgeneraarchivo_mod.h"
#include "runtime/dialogs/modal.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace deed_rows;

namespace {

// Dereferences the optional from fromYmd without a check, so callers must pass a real calendar
// date.
Variant D(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}
// Also builds plain numbers such as CUITs and version numbers as currency. The text must parse,
// because the optional is dereferenced unchecked.
Variant M(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

// An unreadable file yields "<missing>" rather than an empty array, so a comparison with expected
// content fails visibly.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The parcel records (types 10 and 11) of a file, in order.
std::vector<std::string> parcelRecords(const QByteArray &file)
{
    std::vector<std::string> out;
    // Splitting on '\n' leaves the '\r' of each CRLF line, and trimmed() removes it, so records
    // compare as plain text.
    for (const QByteArray &line : file.split('\n'))
        if (line.startsWith("10|") || line.startsWith("11|"))
            out.push_back(line.trimmed().toStdString());
    return out;
}

class PresentationFile : public ::testing::Test
{
protected:
    // Three deeds of one agent in 2016: A-120 and A-125 in protocol A, and B-135 in protocol B.
    // The file lists them in that key order.
    const Deed first { "A0123", "A", 120, 2016 };
    const Deed annulled { "A0123", "A", 125, 2016 };
    const Deed protocolB { "A0123", "B", 135, 2016 };

    // Ties the deed header to declaration 2016/mes under the deed's own sec. A withSec(1) copy
    // therefore belongs to the sec 1 declaration and not to sec 0.
    void addDeed(const Deed &d, const Row &fields, int mes = 3)
    {
        insert(tdb.db(), "PERCABE",
            d.key() + Row { { "DecAno", I(2016) }, { "DecMes", I(mes) }, { "DecSec", I(d.sec) } }
                + fields);
    }
    // PDetNro is stored as a long, and the file follows it rather than insertion order.
    void addLine(const Deed &d, int nro, const Row &fields)
    {
        insert(tdb.db(), "PERDETA", d.key() + Row { { "PDetNro", L(nro) } } + fields);
    }
    void addParcelSet(const Deed &d, int set, const Row &fields)
    {
        insert(tdb.db(), "PERPADRON", d.key() + Row { { "PPadNro", I(set) } } + fields);
    }
    void addParcelLine(const Deed &d, int set, int lin, const Row &fields = {})
    {
        insert(tdb.db(), "PERPADRON1",
            d.key() + Row { { "PPadNro", I(set) }, { "PPadLin", I(lin) } } + fields);
    }

    // The declaration of the golden file, with rows of other declarations around it.
    void addFixture()
    {
        using Version = std::pair<int, const char *>;
        // The three version rows are inserted out of number order.
        for (const auto &[nro, vs] :
            { Version { 0, "1.0" }, Version { 2, "1.4" }, Version { 1, "1.3" } })
            insert(tdb.db(), "SISTEMA", { { "SistemaNro", I(nro) }, { "SistemaVs", M(vs) } });
        insert(tdb.db(), "MAESTRO",
            { { "MaeAgente", "A0123" }, { "MaeNombre", "GÓMEZ MARÍA ÑUÑEZ" },
                { "MaeCuit", M("27123456789") }, { "MaeTit_ads", "T" }, { "MaeNroReg", I(12) },
                { "MaeDia", I(9) }, { "MaeFecIni", D(2015, 3, 1) }, { "MaeLet", "B" },
                { "MaeRec", I(2) }, { "MaeReg", L(4567) }, { "LocCod", I(5) },
                { "MaeCalle", "SAN MARTÍN" }, { "MaePuerta", L(1234) }, { "MaeDpto", "B" },
                { "MaeOfic", "3" }, { "MaePiso", "2" }, { "MaeTipo", "A" },
                { "MaeTel", "0342-4561234" }, { "MaeMail", "escribania@example.com" } });
        // Type 5 takes these amounts in hundredths, rounded: 150.25 becomes 15025, 2345.678
        // becomes 234568 and 2195.43 becomes 219543. DecFecVenc is written as 11/04/16.
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", "A0123" }, { "DecAno", I(2016) }, { "DecMes", I(3) },
                { "DecSec", I(0) }, { "DecCantEsc", L(3) }, { "DecCantEscAnu", I(1) },
                { "DecEscNroP", L(120) }, { "DecEscNroU", L(135) }, { "DecConsEmitidas", I(2) },
                { "DecConsAnuladas", I(1) }, { "DecNroConsP", L(45) }, { "DecNroConsU", L(0) },
                { "DecCantPagosAdelan", I(1) }, { "DecPagosAdelan", M("150.25") },
                { "DecFecVenc", D(2016, 4, 11) }, { "DecTotalPercibido", M("2345.678") },
                { "DecMontoDepositar", M("2195.43") } });
        insert(tdb.db(), "PADRON",
            { { "PadronNro", I(7) }, { "PadronNomCont", "PÉREZ JUAN" }, { "PadronTipo", I(1) },
                { "PadronCuitCont", M("20123456789") }, { "PadronCalleCont", "BELGRANO" },
                { "PadronPuertaCont", L(250) }, { "PadronPisoCont", "1" },
                { "PadronDptoCont", "A" }, { "PadronLocCod", I(5) } });
        // This padron has a zero door, an empty floor and department, and a locality code with no
        // LOCALIDAD row.
        insert(tdb.db(), "PADRON",
            { { "PadronNro", I(8) }, { "PadronNomCont", "ACME S.A." }, { "PadronTipo", I(2) },
                { "PadronCuitCont", M("30712345678") }, { "PadronCalleCont", "RIVADAVIA" },
                { "PadronPuertaCont", L(0) }, { "PadronPisoCont", "" }, { "PadronDptoCont", "" },
                { "PadronOficCont", "12" }, { "PadronLocCod", I(99) } });
        insert(tdb.db(), "LOCALIDAD",
            { { "LocCod", I(5) }, { "LocPos", "3000" }, { "LocDes", "SANTA FE" } });

        // Stored out of order: the file follows the deed key and the line numbers.
        addDeed(protocolB,
            { { "PCabFecha", D(2016, 3, 28) }, { "PCabTotalSel", M("845.178") },
                { "PCabCantOper", I(1) }, { "PCabFecGraba", D(2016, 3, 29) },
                { "PCabImpreso", I(1) }, { "PCabBoleta", L(17) },
                { "PCabBolFPago", D(2016, 3, 30) }, { "PCabBolNLiq", L(98765) },
                { "PCabBolALiq", I(2016) }, { "PCabNroCons", L(47) }, { "PCabAnoCons", I(2016) },
                { "PCabPadNro", I(8) } });
        addLine(protocolB, 4,
            { { "PDetOperaNro", I(9999) }, { "PDetOperaDesc", "OTRO ACTO NO NOMENCLADO" },
                { "PDetTipo", I(3) }, { "PDetAlic", M("1") }, { "PDetSujeto", I(1) },
                { "PDetProvin", "S" }, { "PDetFecInst", D(2016, 3, 28) }, { "PDetValFis", M("0") },
                { "PDetBImp", M("84517.8") }, { "PDetImpCalc", M("845.178") },
                { "PDetImpSel", M("845.178") }, { "PDetAnula", I(0) }, { "PDetPercibe", "S" },
                { "PDetNoPerc", I(0) }, { "PDetOperaCalc", "  Base 84517,80 x 1% = 845,18 " } });

        // An empty PCabAnula marks the deed as not annulled, unlike the "S" of deed A-125.
        addDeed(first,
            { { "PCabFecha", D(2016, 3, 10) }, { "PCabTotalSel", M("1500.5") },
                { "PCabCantOper", I(2) }, { "PCabAnula", "" }, { "PCabFecGraba", D(2016, 3, 11) },
                { "PCabImpreso", I(1) }, { "PCabBoleta", L(0) }, { "PCabNroCons", L(45) },
                { "PCabAnoCons", I(2016) }, { "PCabPadNro", I(7) } });
        addLine(first, 2,
            { { "PDetOperaNro", I(205) }, { "PDetOperaDesc", "HIPOTECA" }, { "PDetTipo", I(2) },
                { "PDetAlic", M("0.0625") }, { "PDetSujeto", I(2) }, { "PDetProvin", "N" },
                { "PDetFecInst", D(2016, 3, 10) }, { "PDetFecVen", D(2026, 3, 10) },
                { "PDetValFis", M("0") }, { "PDetCantAno", I(10) }, { "PDetMasDe", I(1) },
                { "PDetBImp", M("50000") }, { "PDetImpCalc", M("31.25") }, { "PDetTipExe", I(1) },
                { "PDetResNro", L(123) }, { "PDetResAno", I(2015) }, { "PDetPorExe", M("0") },
                { "PDetLiqNro", L(555) }, { "PDetLiqAno", I(2016) }, { "PDetPlanNro", L(77) },
                { "PDetPlanAno", I(2016) }, { "PDetImpDeu", M("0.005") }, { "PDetImpSel", M("0") },
                { "PDetAnula", I(0) }, { "PDetPercibe", "N" }, { "PDetNoPerc", I(1) },
                { "PDetOperaCalc", " " } });
        addLine(first, 1,
            { { "PDetOperaNro", I(101) }, { "PDetOperaDesc", "COMPRAVENTA DE INMUEBLES  " },
                { "PDetTipo", I(1) }, { "PDetAlic", M("2.5") }, { "PDetSujeto", I(1) },
                { "PDetProvin", "S" }, { "PDetFecInst", D(2016, 3, 10) },
                { "PDetValFis", M("100000") }, { "PDetCantAno", I(0) }, { "PDetMasDe", I(0) },
                { "PDetBImp", M("60000.02") }, { "PDetImpCalc", M("1500.0005") },
                { "PDetTipExe", I(0) }, { "PDetResNro", L(0) }, { "PDetResAno", I(0) },
                { "PDetPorExe", M("7.5") }, { "PDetLiqNro", L(0) }, { "PDetLiqAno", I(0) },
                { "PDetPlanNro", L(0) }, { "PDetPlanAno", I(0) }, { "PDetImpDeu", M("0") },
                { "PDetImpSel", M("1500.5") }, { "PDetAnula", I(0) }, { "PDetPercibe", "S" },
                { "PDetNoPerc", I(0) }, { "PDetOperaCalc", " " } });
        addParcelSet(first, 1, { { "PPadOperaNro", I(101) }, { "PPadTotal", M("98765.4321") } });
        addParcelLine(first, 1, 2,
            { { "PPadCert", L(0) }, { "PPadPadLet", "B" }, { "PPadPadReg", I(2) },
                { "PPadPadPad", L(7) }, { "PPadPadPH", I(0) }, { "PPadTInmue", "R" },
                { "PPadVIR", M("0") }, { "PPadValFis", M("0") }, { "PPadPrecCon", M("0") },
                { "PPadParteInd", M("33.3333") }, { "PPadImporte", M("0") } });
        addParcelLine(first, 1, 0);
        addParcelLine(first, 1, 1,
            { { "PPadCert", L(12345678) }, { "PPadFecReg", D(2015, 12, 1) }, { "PPadPadLet", "A" },
                { "PPadPadReg", I(1) }, { "PPadPadPad", L(123456) }, { "PPadPadPH", I(12) },
                { "PPadTInmue", "U" }, { "PPadVIR", M("50000") }, { "PPadValFis", M("60000.02") },
                { "PPadPrecCon", M("100000") }, { "PPadParteInd", M("50") },
                { "PPadImporte", M("1500.5") } });

        // Annulled, with PCabPadNro 0. In the full file this deed gets no type 7 record.
        addDeed(annulled,
            { { "PCabFecha", D(2016, 3, 15) }, { "PCabTotalSel", M("0") }, { "PCabCantOper", I(1) },
                { "PCabAnula", "S" }, { "PCabFecGraba", D(2016, 3, 16) }, { "PCabImpreso", I(0) },
                { "PCabBoleta", L(0) }, { "PCabNroCons", L(46) }, { "PCabAnoCons", I(2016) },
                { "PCabPadNro", I(0) } });
        addLine(annulled, 3,
            { { "PDetOperaNro", I(101) }, { "PDetOperaDesc", "COMPRAVENTA" }, { "PDetTipo", I(1) },
                { "PDetAlic", M("2.5") }, { "PDetSujeto", I(1) }, { "PDetProvin", "S" },
                { "PDetFecInst", D(2016, 3, 15) }, { "PDetValFis", M("2000") },
                { "PDetBImp", M("2000") }, { "PDetImpCalc", M("50") }, { "PDetImpSel", M("50") },
                { "PDetAnula", I(1) }, { "PDetPercibe", "S" }, { "PDetNoPerc", I(0) },
                { "PDetOperaCalc", " " } });

        // Neighbours that must stay out: the rectification's copy, another month, another
        // agent, each with lines and parcels of the same numbers.
        using Neighbour = std::pair<Deed, int>;
        for (const auto &[other, mes] :
            { Neighbour { first.withSec(1), 3 }, Neighbour { first.withNro(90), 2 },
                Neighbour { Deed { "A0124", "A", 120, 2016 }, 3 } }) {
            addDeed(other, { { "PCabPadNro", I(7) } }, mes);
            addLine(other, 1, { { "PDetOperaDesc", "NO VA" } });
            addParcelSet(other, 1, {});
            addParcelLine(other, 1, 1);
        }
        // A parcel set keyed like deed 120 but in 2015, with no header. The six parcel records
        // counted later show it stays out of the 2016 file.
        addParcelSet(Deed { "A0123", "A", 120, 2015 }, 1, {});
    }

    // Year is fixed at 2016. Month and sec are narrowed to qint16. The amount must be valid
    // currency text. The file goes to the test's temporary folder.
    PGENERAARCHIVO_MOD::Result generate(const QString &agent = QStringLiteral("A0123"), int mes = 3,
        int sec = 0, const QString &amount = QStringLiteral("2195.43"))
    {
        return PGENERAARCHIVO_MOD::generate(tdb.db(), agent, 2016, qint16(mes), qint16(sec),
            *Currency::fromText(amount), out.path());
    }
    // Each staged ARCHIVO row as text, beginning with the declaration key.
    QStringList staged() { return rowsOf(tdb.db(), "ARCHIVO"); }

    TestDatabase tdb;
    ScriptedMessages msgs;
    // Removed with its contents when the test ends, so each test starts from an empty folder.
    QTemporaryDir out;
};

TEST_F(PresentationFile, TheFullDeclarationMatchesTheGoldenFileByteForByte)
{
    addFixture();
    const auto r = generate();
    ASSERT_TRUE(r.written) << r.message.toStdString() << r.error.text.toStdString();
    // Name pattern: agent, underscore, year, two-digit month, sec, then ".dat".
    EXPECT_EQ(r.path, QDir(out.path()).filePath("A0123_2016030.dat"));
    const QByteArray golden = readAll(QStringLiteral(PRESENTATION_GOLDEN_DIR "/A0123_2016030.dat"));
    const QByteArray written = readAll(r.path);
    EXPECT_EQ(written, golden) << written.toStdString();
    // ARCHIVO holds those lines, numbered from 1, with their record types.
    db::Dynaset rows(tdb.db(), "SELECT ArchivoNro, ArchivoLin FROM ARCHIVO ORDER BY ArchivoNro");
    ASSERT_TRUE(rows.open());
    QList<qint64> types;
    // ArchivoNro must run 1, 2, 3 without gaps, in the same order as the file's lines.
    for (qint64 n = 1; !rows.eof(); rows.moveNext(), ++n) {
        EXPECT_EQ(rows.value(0).toInt64(), n);
        types << rows.value(1).toInt64();
    }
    // Header records 1 to 5. Then A-120 as 6, 7 and, for each of its two operations, an 8 followed
    // by a set 10 and two 11 lines, then its two 9s. A-125 gives 6, 8, 9 with no 7, and B-135
    // gives 6, 7, 8, 9.
    EXPECT_EQ(types,
        (QList<qint64> {
            1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 11, 8, 10, 11, 11, 9, 9, 6, 8, 9, 6, 7, 8, 9 }));
    // A successful generation shows no message.
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(PresentationFile, ADeclarationWithoutDeedsGivesFiveLines)
{
    // No agent row, no declaration row, no version: the lines still stand, empty.
    const auto r = generate("S-9", 12, 0, "0");
    ASSERT_TRUE(r.written);
    // Numeric fields keep their padded widths filled with zeros, text fields stay empty, and every
    // record still ends in CRLF.
    EXPECT_EQ(readAll(QDir(out.path()).filePath("S-9_2016120.dat")),
        QByteArray("1|S-9|2016|12|0|         0|         0\r\n"
                   "2||          0||  0| 0|||0|     0\r\n"
                   "3| 0||    0||||||          0|\r\n"
                   "4||\r\n"
                   "5|     0|   0|     0|     0|   0|   0|     0|     0|   0||||\r\n"));
}

TEST_F(PresentationFile, TheFileNameComesFromTheDeclarationAndAValidAgentCode)
{
    // Sec is appended as it is after the two-digit month: month 11 and sec 10 give 20171110.
    EXPECT_EQ(PGENERAARCHIVO_MOD::fileName("A0123", 2016, 3, 0), "A0123_2016030.dat");
    EXPECT_EQ(PGENERAARCHIVO_MOD::fileName("A0123", 2016, 3, 2), "A0123_2016032.dat");
    EXPECT_EQ(PGENERAARCHIVO_MOD::fileName("S-1", 2017, 11, 10), "S-1_20171110.dat");
    // fromLatin1 with length 3 keeps the embedded NUL, which a plain literal would stop at.
    for (const QString &bad : QStringList {
             "", "  ", "../x", "a/b", "a\\b", "..", "a\tb", QString::fromLatin1("a\0b", 3) })
        EXPECT_EQ(PGENERAARCHIVO_MOD::fileName(bad, 2016, 3, 0), "") << bad.toStdString();

    const auto r = generate("../A0123");
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message,
        "El código de agente \"../A0123\" no sirve para nombrar el archivo (está vacío o tiene "
        "separadores de carpeta, \"..\" o caracteres de control). No se generó el archivo.");
    // A refused agent code leaves the output folder empty.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(PresentationFile, AGenerationReplacesTheFileAndTheStagedLinesOfAnyOther)
{
    addFixture();
    // A generation for another declaration, whose lines stay staged.
    ASSERT_TRUE(generate("A0124").written);
    // An older file already sitting at the target name must be replaced, not appended to.
    QFile old(QDir(out.path()).filePath("A0123_2016030.dat"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file\r\n");
    old.close();

    const auto r = generate("A0123", 3, 0, "1");
    ASSERT_TRUE(r.written);
    const QByteArray written = readAll(r.path);
    // The 24 lines of the full declaration arrive as 24 CRLF ends and 24 staged rows. The 5 header
    // and 19 deed records come from the fixture.
    EXPECT_TRUE(written.startsWith("1|A0123|2016|03|0|       100|       140\r\n"));
    // Type 5 carries the stored amount, whatever the caller held.
    EXPECT_TRUE(written.contains("\r\n5|     3|   1|   120|   135|   2|   1|    45|     0|   1|"
                                 "     15025|11/04/16|    234568|    219543\r\n"));
    EXPECT_FALSE(written.contains("NO VA"));
    EXPECT_EQ(written.count("\r\n"), 24);
    EXPECT_EQ(staged().size(), 24);
    // The A0124 generation's staged lines are gone: every row now starts with this declaration's
    // key.
    for (const QString &row : staged())
        EXPECT_TRUE(row.startsWith("A0123|2016|3|0|")) << row.toStdString();
}

TEST_F(PresentationFile, TheAmountToDepositIsTheSameWhicheverDeedComesFirst)
{
    // An active deed of 100.00 and an annulled one whose 30.00 slip was paid, in both orders.
    for (const bool annulledFirst : { false, true }) {
        SCOPED_TRACE(annulledFirst ? "annulled first" : "annulled last");
        // Both tables are emptied on each pass, so the second order starts from the same state as
        // the first.
        for (const char *t : { "PERCABE", "DECLARA" })
            ASSERT_TRUE(tdb.db().execute(QStringLiteral("DELETE FROM ") + t));
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", "A0123" }, { "DecAno", I(2016) }, { "DecMes", I(3) },
                { "DecSec", I(0) } });
        // withNro(130) sorts the active deed after the annulled A-125, so the two passes put the
        // deeds in opposite orders.
        addDeed(annulledFirst ? first.withNro(130) : first, { { "PCabTotalSel", M("100") } });
        addDeed(annulled,
            { { "PCabTotalSel", M("30") }, { "PCabAnula", "S" }, { "PCabBoleta", L(3) },
                { "PCabBolFPago", D(2016, 3, 20) } });
        // Execute recomputes the stored DECLARA row from the deeds, and the file takes its type 5
        // amounts from that row.
        ASSERT_EQ(
            PACTUALDECLARA_MOD::Execute("A0123", 2016, 3, 0), PACTUALDECLARA_MOD::Result::Updated);
        const auto r = generate("A0123", 3, 0, "70");
        ASSERT_TRUE(r.written);
        // Traced: 30.00 paid on the annulled deed appears as 3000 and 100.00 as 10000. The amount
        // to deposit, 100.00 - 30.00, appears as 7000 in both passes.
        EXPECT_TRUE(readAll(r.path).contains("|      3000||     10000|      7000\r\n6|"))
            << readAll(r.path).toStdString();
    }
}

TEST_F(PresentationFile, AFolderEndingInASeparatorStillGetsTheFile)
{
    // The folder is given with spaces around it and a trailing separator, yet it resolves to the
    // same file path.
    const auto r = PGENERAARCHIVO_MOD::generate(
        tdb.db(), "S-1", 2016, 3, 0, Currency(), " " + out.path() + "/ ");
    ASSERT_TRUE(r.written) << r.message.toStdString();
    EXPECT_EQ(r.path, QDir(out.path()).filePath("S-1_2016030.dat"));
    EXPECT_TRUE(QFile::exists(r.path));
}

TEST_F(PresentationFile, ATextTheFileCannotCarryStopsItNamingTheDeedAndField)
{
    addFixture();
    ASSERT_TRUE(generate("A0124").written);
    const QStringList before = staged();
    ASSERT_TRUE(tdb.db().execute("UPDATE PERDETA SET PDetOperaDesc = 'VENTA | PERMUTA' "
                                 "WHERE MaeAgente = 'A0123' AND PDetNro = 3"));
    auto r = generate();
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message,
        "La escritura A-125-2016-0 tiene en el campo PDetOperaDesc un carácter que el archivo de "
        "presentación no admite (\"|\", un salto de línea o un carácter fuera de Windows-1252). "
        "Corríjalo: no se generó el archivo.");
    // The refusal leaves the earlier A0124 staging untouched and writes no file.
    EXPECT_EQ(staged(), before);
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath("A0123_2016030.dat")));

    ASSERT_TRUE(tdb.db().execute("UPDATE PERDETA SET PDetOperaDesc = 'VENTA' WHERE PDetNro = 3"));
    // Greek letters lie outside Windows-1252. Binding them as a parameter keeps them intact in the
    // database.
    ASSERT_TRUE(tdb.db().execute(
        "UPDATE MAESTRO SET MaeNombre = ? WHERE MaeAgente = 'A0123'", { Variant("ΓΩ") }));
    r = generate();
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.message.startsWith("El agente A0123 tiene en el campo MaeNombre un carácter"))
        << r.message.toStdString();
    EXPECT_EQ(staged(), before);
}

TEST_F(PresentationFile, ALinkAtTheFileNameOrAMissingFolderIsRefused)
{
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("kept.txt");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("kept");
    t.close();
    const QString link = QDir(out.path()).filePath("S-1_2016030.dat");
    // The link sits exactly at the name generate would write, and it points outside the output
    // folder.
    ASSERT_TRUE(QFile::link(target, link));

    auto r = generate("S-1");
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message,
        QDir::toNativeSeparators(link)
            + " es un enlace simbólico y no se reemplaza. No se generó el archivo.");
    // The target keeps its content and the link stays a link, so nothing was written through it or
    // over it.
    EXPECT_EQ(readAll(target), "kept");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A folder that does not exist is refused rather than created.
    r = PGENERAARCHIVO_MOD::generate(
        tdb.db(), "S-1", 2016, 3, 0, Currency(), out.path() + "/missing");
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message,
        "No existe la carpeta " + QDir::toNativeSeparators(out.path() + "/missing")
            + ". No se generó el archivo.");
}

TEST_F(PresentationFile, AStagingFailureWritesNoFileAndKeepsTheTable)
{
    addFixture();
    ASSERT_TRUE(generate("A0124").written);
    const QStringList before = staged();
    // The trigger fails one row partway through the 24 staged rows. The whole staging must roll
    // back, not only that row.
    ASSERT_TRUE(tdb.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON ARCHIVO "
                                 "WHEN NEW.ArchivoNro = 20 "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    const auto r = generate();
    EXPECT_FALSE(r.written);
    // A database failure leaves message empty and reports through error instead. show then
    // displays that error.
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(r.error);
    PGENERAARCHIVO_MOD::show(r);
    EXPECT_EQ(msgs.texts(), table_rows::forcedFailureShown(tdb.path()));
    EXPECT_EQ(staged(), before);
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath("A0123_2016030.dat")));
    // No transaction is left open after the failure.
    EXPECT_FALSE(tdb.db().inTransaction());
}

TEST_F(PresentationFile, MoreLinesThanA16BitCounterHoldsAreAllWritten)
{
    // One deed with 16,400 operation lines: a type 8 and a type 9 line each.
    const Deed big { "S-1", "A", 1, 2016 };
    addDeed(big, {});
    // Inserts 16,400 lines, with PDetOperaNro set to i % 1000, so the first line carries 1 and the
    // last carries 400.
    ASSERT_TRUE(tdb.db().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16400) "
        "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
        "PCabEsSec, PDetOperaNro) SELECT i, 'S-1', 'A', 1, 2016, 0, 0, i % 1000 FROM n"));
    const auto r = generate("S-1");
    ASSERT_TRUE(r.written) << r.message.toStdString() << r.error.text.toStdString();
    const QList<QByteArray> lines = readAll(r.path).split('\n');
    // That is 5 header records, one type 6 and 2 × 16400 = 32800 operation records, plus the empty
    // piece after the final '\n'. The resulting 32806 lines pass the 32767 a signed 16-bit counter
    // holds.
    ASSERT_EQ(lines.size(), 5 + 1 + 2 * 16400 + 1);
    // Index 5 is the type 6 record. No type 7 follows, since the deed has no PCabPadNro.
    EXPECT_TRUE(lines[6].startsWith("8|A|     1|2016|  0|   1|"));
    EXPECT_TRUE(lines[5 + 1 + 16400 - 1].startsWith("8|A|     1|2016|  0| 400|"));
    EXPECT_TRUE(lines[5 + 1 + 2 * 16400 - 1].startsWith("9|A|     1|2016|  0| 400|"));
    EXPECT_EQ(staged().size(), 5 + 1 + 2 * 16400);
}

TEST_F(PresentationFile, ARectificationsFileCarriesItsDeedsParcelsWhichChangeOnlyThere)
{
    addFixture();
    // The fixture's stand-in for a rectification goes: the rectification makes its own copy.
    for (const char *t : { "PERCABE", "PERDETA", "PERPADRON", "PERPADRON1" })
        ASSERT_TRUE(tdb.db().execute(QStringLiteral("DELETE FROM %1 WHERE PCabEsSec = 1").arg(t)));
    db::DbError error;
    // Builds the sec 1 declaration as a copy of sec 0's deeds, lines and parcels, with its due
    // date.
    ASSERT_TRUE(PGENERARECTIF_MOD::generate(tdb.db(),
        declaration_store::declarationKey("A0123", 2016, 3, 1), *Date::fromYmd(2016, 4, 11),
        &error))
        << error.text.toStdString();

    const auto original = generate();
    const auto rectification = generate("A0123", 3, 1);
    ASSERT_TRUE(original.written && rectification.written);
    const QByteArray originalFile = readAll(original.path);
    const auto parcels = parcelRecords(originalFile);
    ASSERT_EQ(parcels.size(), 6); // a set and two lines under each of the deed's two operations
    // Right after copying, the rectification's parcel records match the original's exactly.
    EXPECT_EQ(parcelRecords(readAll(rectification.path)), parcels);

    // In the rectification the deed's parcels are there to change: the sale stands on them
    // there, the parcels panel lists them; one line goes and the parcels are stored.
    const QList<Variant> sale { M("1500.5") };
    // Only the sec 1 rows change, so the original's file must stay the same.
    ASSERT_TRUE(tdb.db().execute("UPDATE PERPADRON SET PPadTotal = ? WHERE PCabEsNro = 120 AND "
                                 "PCabEsSec = 1",
        sale));
    ASSERT_TRUE(tdb.db().execute("UPDATE PERDETA SET PDetValFis = ?, PDetPartidas = 1 WHERE "
                                 "PCabEsNro = 120 AND PCabEsSec = 1 AND PDetOperaNro = 101",
        sale));
    declarations::registerPanels();
    FrameFixture frame;
    using Parcels = WPARTIDAINMOBILIARIA;
    // The same deed key as first, but with sec 1, which addresses the rectification's copy.
    const operations::DeedKey copy { first.agent, first.ano, first.bis, first.nro, first.pro, 1 };
    WPartidaParams p { copy, QStringLiteral("COMPRAVENTA DE INMUEBLES"), 101, Currency(),
        Currency() };
    FrameFixture::whileOpen<Parcels>([&](Parcels &panel) {
        EXPECT_EQ(panel.Xson, 3); // the fixture's line 0 is listed too
        EXPECT_EQ(panel.Xtotal, *Currency::fromText("1500.50"));
        panel.panelGrid()->setCurrentRow(2);
        panel.findChild<QPushButton *>("qvBtn40")->click(); // Eliminar line 2
        EXPECT_EQ(panel.Xson, 2);
        panel.findChild<QPushButton *>("qvBtn43")->click(); // Grabar
    });
    Parcels::QVObjDsp(p);
    // The panel writes its total back into the params it was given.
    EXPECT_EQ(p.PPadTotal, *Currency::fromText("1500.50"));
    EXPECT_TRUE(frame.messages().texts().isEmpty());

    // The rectification's file follows; the original's stays as it was.
    const auto changed = generate("A0123", 3, 1);
    ASSERT_TRUE(changed.written);
    const auto now = parcelRecords(readAll(changed.path));
    ASSERT_EQ(now.size(), 4);
    EXPECT_EQ(now[0], "10|   1| 101|    150050");
    EXPECT_EQ(now[1].rfind("11|   1|12345678|", 0), 0u) << now[1];
    EXPECT_EQ(now[2], now[0]); // under each of the deed's two operations
    EXPECT_EQ(now[3], now[1]);
    // Generating sec 0 again gives the original bytes, so the rectification's edits stayed in its
    // own copy.
    EXPECT_EQ(readAll(generate().path), originalFile);
}

TEST_F(PresentationFile, AnEarlierDeclarationsFileIsTheSameOnceItsLinesAreMarked)
{
    // A database from before the operation lines recorded whether they stand on their deed's
    // parcels, with the golden declaration, whose sale took its parcels' total.
    db::TableDef lines = *schema::table("PERDETA");
    // Rebuilds PERDETA without its PDetPartidas column to reproduce the earlier schema.
    lines.fields.removeAt(lines.fieldIndex("PDetPartidas"));
    ASSERT_TRUE(tdb.db().dropTable("PERDETA"));
    ASSERT_TRUE(tdb.db().createTable(lines));
    addFixture();
    // The sale took its parcels' total, which their lines make.
    for (const char *update :
        { "UPDATE PERPADRON SET PPadTotal = ? WHERE MaeAgente = 'A0123' AND PCabEsNro = 120 AND "
          "PCabEsAno = 2016 AND PCabEsSec = 0",
            "UPDATE PERDETA SET PDetValFis = ? WHERE MaeAgente = 'A0123' AND PCabEsNro = 120 AND "
            "PCabEsAno = 2016 AND PCabEsSec = 0 AND PDetOperaNro = 101" })
        ASSERT_TRUE(tdb.db().execute(QString::fromLatin1(update), { M("1500.5") }));
    const auto before = generate();
    ASSERT_TRUE(before.written) << before.message.toStdString() << before.error.text.toStdString();
    const QByteArray earlier = readAll(before.path);
    ASSERT_EQ(parcelRecords(earlier).size(), 6);

    // The program's start marks the sale as standing on the parcels, the mortgage not.
    db::DbError error;
    // ensure brings the table to the current schema and fills PDetPartidas for rows already
    // present.
    ASSERT_TRUE(schema::ensure(tdb.db(), &error)) << error.text.toStdString();
    db::Dynaset marks(tdb.db(),
        "SELECT PDetPartidas FROM PERDETA WHERE MaeAgente = 'A0123' AND PCabEsNro = 120 AND "
        "PCabEsSec = 0 ORDER BY PDetNro");
    ASSERT_TRUE(marks.open());
    QList<qint64> marked;
    for (; !marks.eof(); marks.moveNext())
        marked << marks.value(0).toInt64();
    ASSERT_EQ(marked, (QList<qint64> { 1, 0 }));

    // Its file, generated again, is the one it gave before, byte for byte.
    const auto again = generate();
    ASSERT_TRUE(again.written) << again.message.toStdString() << again.error.text.toStdString();
    EXPECT_EQ(readAll(again.path), earlier);
}

TEST_F(PresentationFile, TheProcedureAsksForTheFolderAndSaysHowItEnded)
{
    addFixture();
    QString title;
    bool choose = false;
    // The runner answers each modal dialog without showing it. It assumes a QFileDialog, and
    // choose decides between cancelling and picking the temporary folder.
    modal::ScopedRunner runner([&](QDialog &d) {
        auto &browser = static_cast<QFileDialog &>(d);
        title = browser.windowTitle();
        if (!choose) {
            d.reject();
            return d.result();
        }
        browser.setDirectory(out.path());
        browser.selectFile(out.path());
        d.accept();
        return d.result();
    });
    // Cancelled: no file, and the lines stay staged until the next generation.
    PGENERAARCHIVO_MOD::Execute("A0123", 2016, 3, 0, *Currency::fromText("2195.43"));
    EXPECT_EQ(title, PGENERAARCHIVO_MOD::FolderTitle);
    EXPECT_EQ(msgs.texts(), QStringList { "Cancelado" });
    // Staging happens before the folder is asked for: the 24 rows are present although no file was
    // written.
    EXPECT_EQ(staged().size(), 24);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    msgs.clear();
    choose = true;
    PGENERAARCHIVO_MOD::Execute("A0123", 2016, 3, 0, *Currency::fromText("2195.43"));
    EXPECT_EQ(msgs.texts(),
        QStringList { "Generado el archivo \"A0123_2016030.dat\"\nen la carpeta \""
            + QDir::toNativeSeparators(QDir(out.path()).absolutePath()) + "\"." });
    EXPECT_EQ(readAll(QDir(out.path()).filePath("A0123_2016030.dat")),
        readAll(QStringLiteral(PRESENTATION_GOLDEN_DIR "/A0123_2016030.dat")));
}

// A parcel line numbered 0 (older or hand-made data) that carries an amount is counted by its
// set's total: the file lists it, so each type 10 total is the sum of the type 11 lines after it.
TEST_F(PresentationFile, ASetsTotalIsTheSumOfTheParcelLinesWrittenAfterIt)
{
    addFixture();
    const QString deedOfFirst = QStringLiteral(
        " WHERE MaeAgente = 'A0123' AND PCabEsNro = 120 AND PCabEsAno = 2016 AND PCabEsSec = 0");
    ASSERT_TRUE(tdb.db().execute(
        "UPDATE PERPADRON1 SET PPadImporte = ?" + deedOfFirst + " AND PPadLin = 0", { M("200") }));
    ASSERT_TRUE(tdb.db().execute("UPDATE PERPADRON SET PPadTotal = ?" + deedOfFirst,
        { M("1700.5") })); // 200.00 + 1500.50 + 0
    const auto r = generate();
    ASSERT_TRUE(r.written) << r.message.toStdString() << r.error.text.toStdString();
    const auto records = parcelRecords(readAll(r.path));
    const auto amount = [](const std::string &record) {
        // Reads a record's last field as an integer in hundredths, so 1700.50 reads as 170050.
        return std::stoll(QString::fromStdString(record).section('|', -1).trimmed().toStdString());
    };
    int sets = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].rfind("10|", 0) != 0)
            continue;
        ++sets;
        long long sum = 0;
        QStringList numbers;
        // Sums the type 11 lines up to the next record of another type, collecting their line
        // numbers.
        for (size_t j = i + 1; j < records.size() && records[j].rfind("11|", 0) == 0; ++j) {
            sum += amount(records[j]);
            numbers << QString::fromStdString(records[j]).section('|', 1, 1).trimmed();
        }
        EXPECT_EQ(amount(records[i]), 170050) << records[i];
        EXPECT_EQ(sum, amount(records[i])) << records[i];
        EXPECT_EQ(numbers, (QStringList { "0", "1", "2" }));
    }
    EXPECT_EQ(sets, 2); // after each of the deed's two operation lines
}

} // namespace
