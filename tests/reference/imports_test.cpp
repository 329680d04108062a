/*
 * Runs the three reference-table imports, non-working days into FERIADO, due dates into VENAGENTE
 * and operations into OPERA, through ImportFrom on a path or Execute, which asks for the file
 * through a dialog answered by FileChoice. Each test builds its own TestDatabase, writes its files
 * into a QTemporaryDir, captures every message with ScriptedMessages and compares a dump of the
 * table before and after. A refused file, whether for a bad line, bytes that are no text, a busy
 * database, a failed write or a failed commit, must leave the table as dumped before and end with
 * "No se importó nada."; theThreeImports gives the per-import data for the tests that run the same
 * check on all three, and refuseWrite makes chosen writes fail.
 */
#include "platform/delimited/windows1252.h"
#include "reference/pimportaferiados_mod.h"
#include "reference/pimportanomen_mod.h"
#include "reference/pimportavenc_mod.h"
#include "reference/ptraenomencla_mod.h"
#include "reference_fixture.h"
#include "runtime/dialogs/modal.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/disk_faults.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace reference_test;

namespace {

QStringList codes()
{
    QStringList out;
    // Walks OPERA through the IOPERA index, so the codes come out in that index's order, as
    // "number:concept".
    db::TableCursor c(*AppDb(), "OPERA", "IOPERA");
    EXPECT_TRUE(c.open());
    for (; !c.eof(); c.moveNext())
        out << QString::number(c.number("OperaNro")) + ":" + c.text("OperaConcepto");
    return out;
}

} // namespace

TEST(NonWorkingDaysImport, AddsNewDatesOnceAndKeepsStoredDescriptions)
{
    TestDatabase tdb;
    QTemporaryDir dir;
    ScriptedMessages msgs;
    // An existing 1 January row whose description must survive the import.
    addNonWorkingDay(day(2017, 1, 1), "AÑO NUEVO");
    // Line endings are mixed on purpose; "9/1/2017" and "09/01/2017" are the same date, so the
    // second is counted as already there.
    const QString path = writeFile(dir,
        "01/01/2017;Otro texto\r\n"
        "9/1/2017;Feriado puente\n"
        "09/01/2017;Repetido\r\n"
        "24/03/2017;Día Nacional de la Memoria por la Verdad y "
        "la Justicia\r\n");
    EXPECT_TRUE(PIMPORTAFERIADOS_MOD::ImportFrom(path));
    // Two new dates, 9 January and 24 March; two lines were already in the table, 1 January and
    // the repeated 9 January.
    EXPECT_EQ(msgs.texts(),
        QStringList {
            "Proceso Terminado: 2 días no laborables importados. 2 ya estaban en la tabla." });
    // The stored description of 1 January is kept, and the long one is cut to its first 40
    // characters, ending at "Verdad".
    EXPECT_EQ(dump("FERIADO"),
        (QStringList { "2017-01-01|AÑO NUEVO", "2017-01-09|Feriado puente",
            "2017-03-24|Día Nacional de la Memoria por la Verdad" }));
}

TEST(NonWorkingDaysImport, ABadLineOrAnEmptyFileChangesNothing)
{
    struct Case
    {
        const char *what;
        QString file;
        QString message;
    };
    // Every case puts the bad line after good ones, so the good lines before it must not be stored
    // either.
    const Case cases[] = {
        { "an impossible date", "10/10/2017;Uno\r\n31/02/2017;Dos\r\n11/10/2017;Tres\r\n",
            "Error de Importación en la línea 2: El campo 1 no es una fecha válida: "
            "\"31/02/2017\"" },
        { "no date", "10/10/2017;Uno\r\nFeriado;Dos\r\n", "Error de Importación en la línea 2" },
        { "an empty file", "", "El archivo no tiene días no laborables. La tabla no cambió." },
        { "blank lines only", "\r\n  \r\n",
            "El archivo no tiene días no laborables. La tabla no cambió." },
    };
    TestDatabase tdb;
    QTemporaryDir dir;
    addNonWorkingDay(day(2017, 1, 1), "AÑO NUEVO");
    const QStringList before = dump("FERIADO");
    for (const Case &c : cases) {
        ScriptedMessages msgs;
        // ImportFrom returns true only for a file with nothing in it after trimming: no change,
        // but no failure.
        const bool stored = PIMPORTAFERIADOS_MOD::ImportFrom(writeFile(dir, c.file));
        EXPECT_EQ(stored, c.file.trimmed().isEmpty()) << c.what;
        ASSERT_EQ(msgs.texts().size(), 1) << c.what;
        // Only the start of the message is compared, so the text after it may carry more detail.
        EXPECT_TRUE(msgs.texts().at(0).startsWith(c.message))
            << c.what << ": " << msgs.texts().at(0).toStdString();
        EXPECT_EQ(dump("FERIADO"), before) << c.what;
    }
}

TEST(NonWorkingDaysImport, TheUserPicksTheFileOrCancels)
{
    TestDatabase tdb;
    QTemporaryDir dir;
    const QString path = writeFile(dir, "10/10/2017;Uno\r\n");
    {
        ScriptedMessages msgs;
        QString title;
        // An empty path stands for a cancelled dialog; title receives the dialog's title.
        FileChoice choice("", &title);
        PIMPORTAFERIADOS_MOD::Execute();
        EXPECT_EQ(title, "ACTUALIZACION DE TABLAS DE DIAS NO LABORABLES");
        EXPECT_EQ(msgs.texts(), QStringList { "Cancela" });
        EXPECT_TRUE(dump("FERIADO").isEmpty());
    }
    ScriptedMessages msgs;
    FileChoice choice(path);
    PIMPORTAFERIADOS_MOD::Execute();
    // One row gives the singular wording, "1 día no laborable importado".
    EXPECT_EQ(msgs.texts(), QStringList { "Proceso Terminado: 1 día no laborable importado." });
    EXPECT_EQ(dump("FERIADO"), QStringList { "2017-10-10|Uno" });
}

TEST(DueDateImport, UpdatesTheDateOfStoredPeriodsAndAddsNewOnes)
{
    TestDatabase tdb;
    QTemporaryDir dir;
    ScriptedMessages msgs;
    // The stored period 2017-1-8, whose date the file changes while its description stays.
    addDueDate(2017, 1, 8, day(2017, 2, 8), "ENERO");
    // Five lines, four distinct keys: 2017-2-10 appears twice and its later date wins, while its
    // description stays the first one's, "Febrero".
    const QString path = writeFile(dir,
        "2017;1;8;13/02/2017;Enero corregido\r\n"
        "2017;1;9;14/02/2017;Vencimientos de enero\r\n"
        "2017;2;10;15/03/2017;Febrero\r\n"
        "2017;2;10;16/03/2017;Febrero otra vez\r\n"
        "2017;12;9;11/01/2018;Diciembre\r\n");
    EXPECT_TRUE(PIMPORTAVENC_MOD::ImportFrom(path));
    EXPECT_EQ(msgs.texts(), QStringList { "Proceso Terminado: 4 vencimientos importados." });
    // Descriptions are cut to 16 characters: "Vencimientos de enero" becomes "Vencimientos de ",
    // which is 16 including the trailing space.
    EXPECT_EQ(dump("VENAGENTE"),
        (QStringList { "2017|1|8|2017-02-13|ENERO", "2017|1|9|2017-02-14|Vencimientos de ",
            "2017|2|10|2017-03-16|Febrero", "2017|12|9|2018-01-11|Diciembre" }));
}

TEST(DueDateImport, ABadLineChangesNothingAndIsReportedWithItsNumber)
{
    struct Case
    {
        QString badLine;
        QString why;
    };
    // The months must be 1 to 12, the groups 8, 9 or 10, the date real and present, the month a
    // number, and at least the third field must be there.
    const Case cases[] = {
        { "2017;13;8;15/01/2018;Trece", "El mes 13 no está entre 1 y 12" },
        { "2017;0;8;15/01/2018;Cero", "El mes 0 no está entre 1 y 12" },
        { "2017;3;7;15/04/2017;Grupo", "El día de presentación 7 no es 8, 9 ni 10" },
        { "2017;3;11;15/04/2017;Grupo", "El día de presentación 11 no es 8, 9 ni 10" },
        { "2017;3;8;30/02/2017;Fecha", "El campo 4 no es una fecha válida" },
        { "2017;3;8;;Sin fecha", "El campo 4" },
        { "2017;marzo;8;15/04/2017;Mes", "El campo 2" },
        { "2017;3", "Falta el campo 3" },
    };
    TestDatabase tdb;
    QTemporaryDir dir;
    addDueDate(2017, 1, 8, day(2017, 2, 8), "ENERO");
    const QStringList before = dump("VENAGENTE");
    for (const Case &c : cases) {
        ScriptedMessages msgs;
        // Each case puts the bad line third, after two good ones and before a fourth, so the
        // reported line is always 3.
        const QString path = writeFile(dir,
            "2017;1;8;20/02/2017;Enero\r\n"
            "2017;2;8;15/03/2017;Febrero\r\n"
                + c.badLine + "\r\n2017;4;8;15/05/2017;Abril\r\n");
        EXPECT_FALSE(PIMPORTAVENC_MOD::ImportFrom(path)) << c.badLine.toStdString();
        ASSERT_EQ(msgs.texts().size(), 1);
        EXPECT_TRUE(msgs.texts().at(0).startsWith("Error de Importación en la línea 3: "))
            << msgs.texts().at(0).toStdString();
        EXPECT_TRUE(msgs.texts().at(0).contains(c.why)) << msgs.texts().at(0).toStdString();
        EXPECT_TRUE(msgs.texts().at(0).endsWith("\nNo se importó nada."))
            << msgs.texts().at(0).toStdString();
        // The two good lines before the bad one are not stored either.
        EXPECT_EQ(dump("VENAGENTE"), before) << c.badLine.toStdString();
    }
}

TEST(DueDateImport, AnEmptyFileACancelledChoiceAndAMissingFile)
{
    TestDatabase tdb;
    QTemporaryDir dir;
    addDueDate(2017, 1, 8, day(2017, 2, 8), "ENERO");
    const QStringList before = dump("VENAGENTE");
    struct Case
    {
        QString chosen;
        bool stored;
        QString message;
    };
    // An empty and a blank file both return true and only say the table did not change; an empty
    // chosen path is a cancelled dialog and returns false.
    const Case cases[] = {
        { writeFile(dir, "", "VACIO.TXT"), true,
            "El archivo no tiene vencimientos. La tabla no cambió." },
        { writeFile(dir, "\r\n\r\n", "BLANCO.TXT"), true,
            "El archivo no tiene vencimientos. La tabla no cambió." },
        { "", false, "Cancela" },
    };
    for (const Case &c : cases) {
        ScriptedMessages msgs;
        QString title;
        FileChoice choice(c.chosen, &title);
        EXPECT_EQ(PIMPORTAVENC_MOD::Execute(), c.stored) << c.message.toStdString();
        EXPECT_EQ(title, "ACTUALIZACION DE TABLAS DE VENCIMIENTOS");
        EXPECT_EQ(msgs.texts(), QStringList { c.message });
        EXPECT_EQ(dump("VENAGENTE"), before);
    }
    ScriptedMessages msgs;
    // A path that does not exist is refused with "Error de Apertura" alone, not followed by "No se
    // importó nada.".
    EXPECT_FALSE(PIMPORTAVENC_MOD::ImportFrom(dir.filePath("NOESTA.TXT")));
    EXPECT_EQ(msgs.texts(), QStringList { "Error de Apertura" });
}

TEST(DueDateImport, AWriteThatCannotTakeTheDatabaseEndsWithoutProcesoTerminado)
{
    TestDatabase tdb;
    QTemporaryDir dir;
    // The import's connection gives up after 50 ms instead of waiting on the lock the other
    // connection holds.
    tdb.db().setBusyTimeout(50);
    auto other = tdb.openSecond();
    // A transaction open on a second connection keeps the import from writing.
    ASSERT_TRUE(other->beginTrans()); // another copy of the program is writing
    ScriptedMessages msgs;
    const QString path = writeFile(dir, "2017;1;8;20/02/2017;Enero\r\n");
    EXPECT_FALSE(PIMPORTAVENC_MOD::ImportFrom(path));
    // Two messages: the database error first, never "Proceso Terminado", then the line saying
    // nothing was imported.
    ASSERT_EQ(msgs.texts().size(), 2);
    EXPECT_FALSE(msgs.texts().at(0).startsWith("Proceso Terminado"));
    EXPECT_EQ(msgs.texts().at(1), "No se importó nada.");
    // Rolled back before the dump so the check reads the table without the second connection's
    // transaction open.
    other->rollbackTrans();
    EXPECT_TRUE(dump("VENAGENTE").isEmpty());
}

TEST(NomenclatorImport, ReplacesTheCodesUpTo9000AndKeepsTheOthers)
{
    TestDatabase tdb;
    QTemporaryDir dir;
    ScriptedMessages msgs;
    // Codes -3, 5 and 9000 are within the range the import replaces and are gone afterwards; 9001
    // is kept; 9999 is in the file and is overwritten from it.
    addOperation(-3, "NEGATIVO", "0.5");
    addOperation(5, "VIEJO", "0.5");
    addOperation(9000, "HASTA 9000", "0.5");
    addOperation(9001, "PROPIO", "0.5");
    addOperation(9999, "TIPEADA", "0");
    const QString longConcept = "COMPRAVENTA DE INMUEBLES CON HIPOTECA EN PRIMER GRADO..";
    // 55 characters, so the cut to 40 below is visible.
    ASSERT_EQ(longConcept.size(), 55);
    // Five lines, four distinct codes: code 2 comes twice and the later line wins. The last line
    // ends with an extra "|" and a bare "\n", and is still taken.
    const QString path = writeFile(dir,
        operaLine(1, "MUTUO") + operaLine(2, "PRIMERA VEZ")
            + operaLine(9999, "OPERACION NO NOMENCLADA") + operaLine(2, "SEGUNDA VEZ", "0.02")
            + operaLine(3, longConcept).replace("\r\n", "|\n"));
    EXPECT_TRUE(PIMPORTANOMEN_MOD::ImportFrom(path));
    EXPECT_EQ(msgs.texts(), QStringList { "Actualizado! 4 operaciones importadas." });
    EXPECT_EQ(codes(),
        (QStringList { "1:MUTUO", "2:SEGUNDA VEZ", "3:" + longConcept.left(40), "9001:PROPIO",
            "9999:OPERACION NO NOMENCLADA" }));

    // Reads code 2 back with every field so the later line's values can be compared one by one.
    PTRAENOMENCLA_MOD::OperaValues v;
    ASSERT_TRUE(PTRAENOMENCLA_MOD::Execute(2, v));
    PTRAENOMENCLA_MOD::OperaValues expected;
    const auto c = [](const char *t) { return *Currency::fromText(t); };
    expected.OperaConcepto = "SEGUNDA VEZ";
    expected.OperaDescrip = "DESCRIPCION 2";
    expected.OperaNorma1 = "NORMA 1";
    expected.OperaNorma2 = "NORMA 2";
    expected.OperaCalculo = "CALCULO";
    expected.OperaBaseImp = c("100");
    expected.OperaTipo = 1;
    // 0.02 is the rate given by the second line for code 2, not the rate of its first line.
    expected.OperaAlic = c("0.02");
    expected.OperaMinimo = c("10");
    expected.OperaAlic2015 = c("0.015");
    expected.OperaMin2015 = c("15");
    expected.OperaAlic2016 = c("0.016");
    expected.OperaMin2016 = c("16");
    expected.OperaAlic2017 = c("0.017");
    expected.OperaMin2017 = c("17");
    expected.OperaFijo2017 = c("2.5");
    expected.OperaInmue = 1;
    EXPECT_EQ(v, expected) << "each year's triple comes as rate, minimum, fixed amount";
}

TEST(NomenclatorImport, ABadLineOrAnEmptyFileChangesNothing)
{
    struct Case
    {
        const char *what;
        QString badLines;
        QString message;
    };
    // operaLine ends with "|1" and the line end, so dropping "|1" leaves 20 fields, and adding
    // "|0" before the line end makes 22.
    QString twentyFields = operaLine(7, "VEINTE");
    twentyFields.replace("|1\r\n", "\r\n");
    QString twentyTwo = operaLine(7, "VEINTIDOS");
    twentyTwo.replace("\r\n", "|0\r\n");
    const Case cases[] = {
        { "twenty fields", twentyFields, "Error de Importación en la línea 3: Falta el campo 21" },
        { "twenty-two fields", twentyTwo,
            "Error de Importación en la línea 3: La línea tiene más de 21 campos" },
        { "a rate that is no number", operaLine(7, "TASA", "1,5"),
            "Error de Importación en la línea 3: El campo 9" },
        { "code 0", operaLine(0, "CERO"),
            "Error de Importación en la línea 3: El código 0 no es mayor que 0" },
        { "a negative code", operaLine(-7, "NEGATIVO"),
            "Error de Importación en la línea 3: El código -7 no es mayor que 0" },
        { "a rate beyond the range of amounts", operaLine(7, "ENORME", "922337203685477.9999"),
            "Error de Importación en la línea 3: El campo 9 está fuera de rango: "
            "\"922337203685477.9999\"" },
        { "a code out of range", operaLine(40000, "GRANDE"),
            "Error de Importación en la línea 3: El campo 1 está fuera de rango: \"40000\"" },
        { "an empty file", QString(),
            "El archivo no tiene operaciones. El nomenclador no cambió." },
    };
    TestDatabase tdb;
    QTemporaryDir dir;
    addOperation(5, "VIEJO", "0.5");
    addOperation(9001, "PROPIO", "0.5");
    const QStringList before = dump("OPERA");
    for (const Case &c : cases) {
        ScriptedMessages msgs;
        // A null badLines marks the empty-file case: the file is written with no text at all.
        const QString text = c.badLines.isNull()
            ? QString()
            : operaLine(1, "UNO") + operaLine(2, "DOS") + c.badLines + operaLine(4, "CUATRO");
        // An empty file is no failure: it only changes nothing.
        EXPECT_EQ(PIMPORTANOMEN_MOD::ImportFrom(writeFile(dir, text)), c.badLines.isNull())
            << c.what;
        ASSERT_EQ(msgs.texts().size(), 1) << c.what;
        EXPECT_TRUE(msgs.texts().at(0).startsWith(c.message))
            << c.what << ": " << msgs.texts().at(0).toStdString();
        // The replaced codes up to 9000, like 5, are still there, so nothing was deleted before
        // the bad line was found.
        EXPECT_EQ(dump("OPERA"), before) << c.what;
    }
}

TEST(NomenclatorImport, CancellingTheFileChoiceDeletesNothing)
{
    TestDatabase tdb;
    addOperation(5, "VIEJO", "0.5");
    ScriptedMessages msgs;
    QString title;
    FileChoice choice("", &title);
    PIMPORTANOMEN_MOD::Execute();
    EXPECT_EQ(title, "ACTUALIZACION DE NOMENCLADOR DE OPERACIONES");
    EXPECT_EQ(msgs.texts(), QStringList { "Cancela" });
    // Cancelling happens before anything is replaced, so code 5 survives even though it is within
    // the replaced range.
    EXPECT_EQ(codes(), QStringList { "5:VIEJO" });
}

TEST(ReferenceImports, TheFileDialogStartsInTheFolderOfTheLastFileImported)
{
    TestDatabase tdb;
    QTemporaryDir dir;
    const QString path = writeFile(dir, "10/10/2017;Uno\r\n");
    ScriptedMessages msgs;
    {
        // The scope ends the first choice before the second one is set up.
        FileChoice choice(path);
        PIMPORTAFERIADOS_MOD::Execute();
    }
    // Another import, another day: the same folder.
    QString folder;
    // The third argument receives the folder the dialog opens in; the empty path cancels.
    FileChoice cancel("", nullptr, &folder);
    PIMPORTANOMEN_MOD::Execute();
    // The folder of the file taken by the non-working-days import is where the nomenclator
    // import's dialog starts.
    EXPECT_EQ(folder, QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(msgs.texts(),
        (QStringList { "Proceso Terminado: 1 día no laborable importado.", "Cancela" }));
}

namespace {

// One of the three imports, with a file it takes and what that file leaves in its table.
struct Import
{
    const char *name;
    // Takes a path and returns whether the import stored what it meant to.
    std::function<bool(const QString &)> importFrom;
    QString table;
    std::function<void()> addRow; // a row stored before, that a refused file must leave alone
    QString good; // a line the import takes
    // A file that changes or replaces the stored row and adds new ones, and the rows written
    // (added, changed or deleted) in storing it.
    QString several;
    // Counted as the rows written in storing several; used to make each of those writes fail in
    // turn.
    int writes;
};

std::vector<Import> theThreeImports()
{
    // FERIADO: 1 January is already there and kept, so three new dates make three writes.
    // VENAGENTE: one date changed and two periods added, three writes. OPERA: code 5 deleted and
    // codes 1, 2 and 3 added, four writes.
    return {
        { "non-working days", PIMPORTAFERIADOS_MOD::ImportFrom, "FERIADO",
            [] { addNonWorkingDay(day(2017, 1, 1), "AÑO NUEVO"); }, "25/12/2017;Navidad\r\n",
            "01/01/2017;Año nuevo\r\n24/03/2017;Memoria\r\n02/04/2017;Malvinas\r\n"
            "25/12/2017;Navidad\r\n",
            3 },
        { "due dates", PIMPORTAVENC_MOD::ImportFrom, "VENAGENTE",
            [] { addDueDate(2017, 1, 8, day(2017, 2, 8), "ENERO"); },
            "2017;2;8;08/03/2017;Febrero\r\n",
            "2017;1;8;13/02/2017;Enero\r\n2017;2;8;08/03/2017;Febrero\r\n"
            "2017;3;8;10/04/2017;Marzo\r\n",
            3 },
        { "nomenclator", PIMPORTANOMEN_MOD::ImportFrom, "OPERA",
            [] { addOperation(5, "VIEJO", "0.5"); }, operaLine(7, "NUEVA"),
            operaLine(1, "UNO") + operaLine(2, "DOS") + operaLine(3, "TRES"), 4 },
    };
}

} // namespace

// The box that ends an import comes just after the file dialog closed, while no window is active:
// it carries the program's icon all the same, never the toolkit's.
TEST(ReferenceImports, TheBoxThatEndsAnImportCarriesTheProgramsIcon)
{
    // The graphics path is saved here and put back at the end so later tests see it unchanged.
    const QString graphPath = qv_stdfu_mod::GraphPath();
    qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR));
    // The program's icon at 16 pixels, the image every message box must match.
    const QImage program = QIcon(QStringLiteral(KOLVA_GRAPH_DIR "Varneo.ico")).pixmap(16).toImage();
    ASSERT_FALSE(program.isNull());
    const struct
    {
        const char *name;
        std::function<void()> execute;
        QString file;
        QString said;
    } imports[] = {
        { "nomenclator", PIMPORTANOMEN_MOD::Execute, operaLine(1, "UNO") + operaLine(2, "DOS"),
            "Actualizado! 2 operaciones importadas." },
        { "due dates", [] { PIMPORTAVENC_MOD::Execute(); }, "2017;2;8;08/03/2017;Febrero\r\n",
            "Proceso Terminado: 1 vencimiento importado." },
        { "non-working days", PIMPORTAFERIADOS_MOD::Execute, "25/12/2017;Navidad\r\n",
            "Proceso Terminado: 1 día no laborable importado." },
    };
    for (const auto &import : imports) {
        SCOPED_TRACE(import.name);
        TestDatabase tdb;
        QTemporaryDir dir;
        const QString path = writeFile(dir, import.file);
        QStringList shown; // each box's text, and whether its icon is another
        // Every modal dialog goes through this runner: a file dialog gets the path and is
        // accepted; any other is recorded with its text, marked " [otro icono]" when its 16-pixel
        // icon differs from the program's, and answered Ok.
        modal::ScopedRunner runner([&](QDialog &d) {
            if (auto *files = qobject_cast<QFileDialog *>(&d)) {
                files->selectFile(path);
                d.accept();
                return d.result();
            }
            const auto *box = qobject_cast<QMessageBox *>(&d);
            const bool ours = box && box->windowIcon().pixmap(16).toImage() == program;
            shown << (box ? box->text() : d.windowTitle()) + (ours ? "" : " [otro icono]");
            return int(QMessageBox::Ok);
        });
        import.execute();
        // Only the closing message appears, and it carries the program's icon.
        EXPECT_EQ(shown, QStringList { import.said });
    }
    qv_stdfu_mod::SetGraphPath(graphPath);
}

TEST(ReferenceImports, AFileSavedAsUtf8IsStoredAsTyped)
{
    struct Case
    {
        const char *what;
        std::function<bool(const QString &)> importFrom;
        QString text;
        QString table;
        QStringList rows;
    };
    // The nomenclator case has no rows and is checked through codes instead of a dump.
    const Case cases[] = {
        { "non-working days", PIMPORTAFERIADOS_MOD::ImportFrom,
            "01/01/2017;Año Nuevo\r\n24/03/2017;Día de la Memoria\r\n", "FERIADO",
            { "2017-01-01|Año Nuevo", "2017-03-24|Día de la Memoria" } },
        // The description is cut at 16 characters, not bytes.
        { "due dates", PIMPORTAVENC_MOD::ImportFrom, "2017;1;8;08/02/2017;Vencimiento año 2017\r\n",
            "VENAGENTE", { "2017|1|8|2017-02-08|Vencimiento año " } },
        { "nomenclator", PIMPORTANOMEN_MOD::ImportFrom, operaLine(1, "CESIÓN DE DERECHOS"), "OPERA",
            {} },
    };
    for (const Case &c : cases) {
        // Each file is written once with the byte order mark and once without, and must be read
        // the same way both times.
        for (bool mark : { true, false }) {
            SCOPED_TRACE(std::string(c.what) + (mark ? " with the mark" : " without the mark"));
            TestDatabase tdb;
            QTemporaryDir dir;
            ScriptedMessages msgs;
            EXPECT_TRUE(c.importFrom(writeUtf8File(dir, c.text, mark)));
            ASSERT_EQ(msgs.texts().size(), 1);
            // Only the shared "importad" is checked, since the three imports word their closing
            // message differently.
            EXPECT_TRUE(msgs.texts().at(0).contains("importad"))
                << msgs.texts().at(0).toStdString();
            if (c.rows.isEmpty())
                EXPECT_EQ(codes(), QStringList { "1:CESIÓN DE DERECHOS" });
            else
                EXPECT_EQ(dump(c.table), c.rows);
        }
    }
}

TEST(ReferenceImports, ARefusedLineIsQuotedAsTheFileHasItUnderTheErrorIcon)
{
    const struct
    {
        const char *what;
        std::function<bool(const QString &)> importFrom;
        QString file;
        QString message;
    } cases[] = {
        { "non-working days", PIMPORTAFERIADOS_MOD::ImportFrom,
            "10/10/2026;Uno\r\n  31/02/2026 ;Dos\r\n",
            "Error de Importación en la línea 2: El campo 1 no es una fecha válida: "
            "\"31/02/2026\".\n\"  31/02/2026 ;Dos\"\nNo se importó nada." },
        { "due dates", PIMPORTAVENC_MOD::ImportFrom,
            "2026;1;8;09/02/2026;Enero\r\n2026;02;8;29/02/2026;Febrero\r\n",
            "Error de Importación en la línea 2: El campo 4 no es una fecha válida: "
            "\"29/02/2026\".\n\"2026;02;8;29/02/2026;Febrero\"\nNo se importó nada." },
        { "due dates, a month out of range", PIMPORTAVENC_MOD::ImportFrom,
            "2026;013.0;8;09/02/2026;Trece\r\n",
            "Error de Importación en la línea 1: El mes 13 no está entre 1 y 12.\n"
            "\"2026;013.0;8;09/02/2026;Trece\"\nNo se importó nada." },
        { "nomenclator", PIMPORTANOMEN_MOD::ImportFrom, operaLine(1, "UNO") + "00040000|GRANDE\r\n",
            "Error de Importación en la línea 2: El campo 1 está fuera de rango: \"00040000\".\n"
            "\"00040000|GRANDE\"\nNo se importó nada." },
        // A long line is quoted from its start.
        { "nomenclator, a long line", PIMPORTANOMEN_MOD::ImportFrom,
            "0|" + QString(130, QLatin1Char('X')) + "\r\n",
            "Error de Importación en la línea 1: Falta el campo 3.\n\"0|"
                + QString(118, QLatin1Char('X')) + "...\"\nNo se importó nada." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase tdb;
        QTemporaryDir dir;
        ScriptedMessages msgs;
        EXPECT_FALSE(c.importFrom(writeFile(dir, c.file)));
        EXPECT_EQ(msgs.texts(), QStringList { c.message });
        ASSERT_EQ(msgs.shown().size(), 1);
        // Every refusal is shown under the Critical icon.
        EXPECT_EQ(msgs.shown().first().icon, messages::Icon::Critical);
    }
}

TEST(ReferenceImports, ALineThatIsNoTextIsToldByItsNumberAndPositionAndNothingIsImported)
{
    const struct
    {
        const char *what;
        QByteArray badLine;
        int line;
        int position;
    } files[] = {
        { "a NUL byte in a line", QByteArray("24/03/2017;D\0a", 14), 2, 13 },
        { "a binary file", QByteArray("PK\x03\x04\x14\0\x08\0", 8), 1, 3 },
    };
    for (const Import &import : theThreeImports()) {
        for (const auto &f : files) {
            SCOPED_TRACE(std::string(import.name) + ", " + f.what);
            TestDatabase tdb;
            QTemporaryDir dir;
            import.addRow();
            const QStringList before = dump(import.table);
            // The good line is encoded as Windows-1252 bytes so only the bad line carries bytes
            // that are no text.
            const QByteArray good = windows1252::encode(import.good);
            const QByteArray bytes
                = f.line == 1 ? f.badLine + "\r\n" + good : good + f.badLine + "\r\n" + good;
            ScriptedMessages msgs;
            EXPECT_FALSE(import.importFrom(writeBytes(dir, bytes)));
            EXPECT_EQ(msgs.texts(),
                QStringList { QStringLiteral(
                    "Error de Importación en la línea %1: La línea tiene un carácter que no es "
                    "texto en la posición %2.\nNo se importó nada.")
                                  .arg(f.line)
                                  .arg(f.position) });
            // The good line before the bad one is not stored either.
            EXPECT_EQ(dump(import.table), before);
        }
    }
}

namespace {

// From now on the engine refuses the nth row written to the table (added, changed or deleted),
// as a full disk refuses a write that cannot go into the cache.
void refuseWrite(const QString &table, int n)
{
    // Works on the application's connection; the temp table and triggers live only on that
    // connection, in SQLite's temp schema.
    db::Database &d = *AppDb();
    // A counter of the writes made to the table so far.
    ASSERT_TRUE(d.execute("CREATE TEMP TABLE written (n INTEGER)"));
    ASSERT_TRUE(d.execute("INSERT INTO written VALUES (0)"));
    for (const char *write : { "INSERT", "UPDATE", "DELETE" }) {
        // Each trigger bumps the counter before a write and aborts it once the counter reaches n.
        // With n = 2 the first write makes it 1 and passes, the second makes it 2 and fails. Since
        // the abort also undoes the counter's bump, it stays at 1, and every later write fails
        // too.
        ASSERT_TRUE(
            d.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON main.%2 BEGIN "
                                     "UPDATE written SET n = n + 1; "
                                     "SELECT RAISE(ABORT, 'database or disk is full') "
                                     "WHERE (SELECT n FROM written) >= %3; END")
                          .arg(QLatin1String(write), table)
                          .arg(n)));
    }
}

} // namespace

TEST(ReferenceImports, AnImportWhoseNthWriteFailsStoresNothingAndSaysSo)
{
    // Each file changes a stored row (the nomenclator deletes the code it replaces) and adds new
    // ones: every one of those writes is made to fail in turn.
    for (const Import &import : theThreeImports()) {
        // n runs one past the file's writes; that last pass has no write refused and checks that
        // the file does go in.
        for (int n = 1; n <= import.writes + 1; ++n) {
            SCOPED_TRACE(std::string(import.name) + ", write " + std::to_string(n));
            TestDatabase tdb;
            QTemporaryDir dir;
            import.addRow();
            const QStringList before = dump(import.table);
            // Set up after the existing row is added, so only the import's own writes are counted.
            refuseWrite(import.table, n);
            ScriptedMessages msgs;
            const bool stored = import.importFrom(writeFile(dir, import.several));
            if (n > import.writes) {
                // One more than the file's writes: every write went through.
                EXPECT_TRUE(stored) << msgs.texts().join('|').toStdString();
                EXPECT_NE(dump(import.table), before);
                continue;
            }
            EXPECT_FALSE(stored);
            // Two messages: first the database error, which starts with "Error No. ", then the
            // line saying nothing was imported.
            ASSERT_EQ(msgs.texts().size(), 2) << msgs.texts().join('|').toStdString();
            EXPECT_TRUE(msgs.texts().at(0).startsWith("Error No. "))
                << msgs.texts().at(0).toStdString();
            EXPECT_EQ(msgs.texts().at(1), "No se importó nada.");
            // Whichever write fails, the earlier ones made by the same import are gone too.
            EXPECT_EQ(dump(import.table), before);
        }
    }
}

TEST(ReferenceImports, AnImportWhoseCommitFailsSaysSoAndNeverThatItEnded)
{
    for (const Import &import : theThreeImports()) {
        SCOPED_TRACE(import.name);
        TestDatabase tdb;
        QTemporaryDir dir;
        import.addRow();
        const QStringList before = dump(import.table);
        // The same line twice, so the import counts one row.
        const QString path = writeFile(dir, import.good + import.good);
        ScriptedMessages msgs;
        {
            // While this FullDisk is in scope the import must fail with an error number and leave
            // the table as dumped before.
            disk_faults::FullDisk full;
            EXPECT_FALSE(import.importFrom(path));
        }
        ASSERT_EQ(msgs.texts().size(), 2) << msgs.texts().join('|').toStdString();
        EXPECT_TRUE(msgs.texts().at(0).startsWith("Error No. "))
            << msgs.texts().at(0).toStdString();
        EXPECT_EQ(msgs.texts().at(1), "No se importó nada.");
        EXPECT_EQ(dump(import.table), before);

        // The disk has room again: the same file goes in.
        msgs.clear();
        // Once the scope has ended the same file goes in, with a count of one: "Proceso Terminado:
        // 1 " for the first two imports and "Actualizado! 1 " for the nomenclator.
        EXPECT_TRUE(import.importFrom(path));
        ASSERT_EQ(msgs.texts().size(), 1);
        EXPECT_TRUE(msgs.texts().at(0).startsWith("Proceso Terminado: 1 ")
            || msgs.texts().at(0).startsWith("Actualizado! 1 "))
            << msgs.texts().at(0).toStdString();
        EXPECT_NE(dump(import.table), before);
    }
}
