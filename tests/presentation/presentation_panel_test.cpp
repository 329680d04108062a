/*
 * Drives the WGENERAR panel against a database holding agent S-1 and its March 2016 declaration,
 * with the modal runner answering the folder browser. run registers a script with FrameFixture,
 * then opens the panel through QVObjDsp; the script presses buttons or menu entries while the
 * panel is open. The tests check that generating writes S-1_2016030.dat into the chosen folder,
 * shows where it went and closes the panel, that a cancelled choice closes it with "Cancelado",
 * and that printing leaves the panel open.
 */
#include "presentation/wgenerar.h"
#include "printout_fixture.h"
#include "runtime/dialogs/modal.h"
#include "support/frame_fixture.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>

using namespace deed_rows;

namespace {

class PresentationPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        insert(tdb.db(), "MAESTRO", { { "MaeAgente", "S-1" }, { "MaeNombre", "PEREZ JUAN" } });
        insert(tdb.db(), "DECLARA",
            { { "MaeAgente", "S-1" }, { "DecAno", I(2016) }, { "DecMes", I(3) }, { "DecSec", I(0) },
                { "DecMontoDepositar", *Currency::fromText("10") } });
    }

    // Opens the panel for March 2016 of S-1 and runs the script while it waits.
    void run(std::function<void(WGENERAR &)> script)
    {
        bool opened = false;
        // The script has to be registered before QVObjDsp, because QVObjDsp is the call that opens
        // the panel; opened shows that the script really ran.
        FrameFixture::whileOpen<WGENERAR>([&](WGENERAR &panel) {
            opened = true;
            script(panel);
        });
        QString agent = "S-1";
        qint16 year = 2016, month = 3, sec = 0;
        Currency amount = *Currency::fromText("1500.25");
        // The arguments are passed as variables so the test can check afterwards that the panel
        // did not change them.
        WGENERAR::QVObjDsp(agent, year, month, sec, amount);
        EXPECT_TRUE(opened);
        // The parameters come back as they were handed in.
        EXPECT_EQ(agent, "S-1");
        EXPECT_EQ(amount, *Currency::fromText("1500.25"));
    }

    // The folder browser answers the test's folder, or is cancelled.
    void answerFolder(bool choose)
    {
        // Every modal dialog goes through this runner while it is set, and the cast assumes the
        // only one shown is the folder browser; foldersAsked counts the calls.
        modal::setRunner([this, choose](QDialog &d) {
            auto &fd = static_cast<QFileDialog &>(d);
            ++foldersAsked;
            if (!choose) {
                d.reject();
                return int(QDialog::Rejected);
            }
            d.show();
            fd.setDirectory(folder.path());
            fd.selectFile(folder.path());
            d.accept();
            // After accept() the result is QDialog::Accepted, so the panel reads the choice as
            // made.
            return fd.result();
        });
    }

    // Clearing the runner keeps this test's answers from reaching later tests.
    void TearDown() override { modal::setRunner({}); }

    static void press(WGENERAR &panel, const char *name)
    {
        // findChild returns null when no button has that object name, so a renamed button shows up
        // here as a crash.
        panel.findChild<QPushButton *>(QString::fromLatin1(name))->click();
    }
    QStringList shown() { return frame.messages().texts(); }

    TestDatabase tdb;
    FrameFixture frame;
    PrintAnswers print;
    QTemporaryDir folder;
    int foldersAsked = 0;
};

TEST_F(PresentationPanel, GeneratingWritesTheFileIntoTheChosenFolderAndCloses)
{
    answerFolder(true);
    run([&](WGENERAR &panel) {
        EXPECT_EQ(panel.windowTitle(), "Presentación de Declaración Jurada");
        press(panel, "Btn_refresh4");
        // Generating closes the panel, so no WGENERAR instance is left open.
        EXPECT_EQ(Panel::openedInstance<WGENERAR>(), nullptr);
    });
    EXPECT_EQ(foldersAsked, 1);
    // The message says which file and where.
    EXPECT_EQ(shown(),
        QStringList { "Generado el archivo \"S-1_2016030.dat\"\nen la carpeta \""
            + QDir::toNativeSeparators(QDir(folder.path()).absolutePath()) + "\"." });
    QFile file(QDir(folder.path()).filePath("S-1_2016030.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting on LF leaves the CR at the end of each line, which is why the expected header ends
    // in "\r".
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 5);
    // The amount handed in is the header's; the lines end CR LF.
    EXPECT_EQ(lines[0], QByteArray("1|S-1|2016|03|0|    150025|         0\r"));
    // Records 1 to 4 come first (header and agent), so the fifth line is the declaration record.
    EXPECT_TRUE(lines[4].startsWith("5|"));
}

TEST_F(PresentationPanel, ACancelledFolderChoiceClosesToo)
{
    answerFolder(false);
    run([&](WGENERAR &panel) {
        // The "Archivo" menu entry leads to the same folder choice as the generate button.
        panel.QVDspMnu("Archivo");
        EXPECT_EQ(Panel::openedInstance<WGENERAR>(), nullptr);
    });
    EXPECT_EQ(shown(), QStringList { "Cancelado" });
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PresentationPanel, PrintingTheFormLeavesThePanelOpenForTheFile)
{
    answerFolder(true);
    run([&](WGENERAR &panel) {
        press(panel, "Btn_refresh3");
        EXPECT_NE(Panel::openedInstance<WGENERAR>(), nullptr);
        EXPECT_EQ(print.documents, 1);
        // The PDF text is read only when pdftools is available; the count of documents is checked
        // either way.
        if (pdftools::available()) {
            EXPECT_TRUE(print.pdfText().contains("F-0184"));
        }
        panel.QVDspMnu("Imprimir");
        EXPECT_EQ(print.documents, 2);
        press(panel, "Btn_refresh4");
        EXPECT_EQ(Panel::openedInstance<WGENERAR>(), nullptr);
    });
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath("S-1_2016030.dat")));
}

} // namespace
