/*
 * Tests the common dialog wrappers in QVCMDDLG_MOD and CMDDLGS for files, folders, fonts, colours,
 * printers and file copies. Each test installs a modal::ScopedRunner lambda that inspects and
 * drives the dialog the wrapper opens, then returns its result code. HomeFolder points the home
 * and documents locations into the temporary folder, and ScriptedMessages captures message boxes
 * and beeps while scripting their answers.
 */
#include "runtime/dialogs/cmddlgs.h"
#include "runtime/dialogs/modal.h"
#include "runtime/dialogs/qvcmddlg_mod.h"
#include "support/home_folder.h"
#include "support/scripted_messages.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Creates or truncates the file and writes the content. A failed open aborts only this helper.
void touch(const QString &path, const QByteArray &content = QByteArray("x"))
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// An unreadable or absent file reads as an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CommonDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts with a sub folder, a .TXT file and a .md file in a fresh temporary
        // folder.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        touch(dir.filePath(QStringLiteral("VENCIM.TXT")));
        touch(dir.filePath(QStringLiteral("notes.md")));
    }
    QTemporaryDir dir;
};

TEST_F(CommonDialogs, SelectFileListsTheExtensionFirstAndKeepsTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    QStringList filters;
    QString shownFolder;
    modal::ScopedRunner runner([&](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        filters = fd.nameFilters();
        shownFolder = fd.directory().absolutePath();
        // Changing the current folder inside the dialog checks that SelectFile puts the process's
        // current folder back afterwards.
        QDir::setCurrent(dir.filePath(QStringLiteral("sub"))); // the user wandered off
        fd.selectFile(dir.filePath(QStringLiteral("VENCIM.TXT")));
        d.accept();
        return fd.result();
    });
    QString chosen;
    int rc = -1;
    EXPECT_EQ(QVCMDDLG_MOD::SelectFile(chosen, dir.path(), QStringLiteral("TXT"),
                  QStringLiteral("IMPORTACION"), QString(), 1, rc),
        1);
    EXPECT_EQ(rc, 1);
    // The chosen path comes back with native separators.
    EXPECT_EQ(chosen, QDir::toNativeSeparators(dir.filePath(QStringLiteral("VENCIM.TXT"))));
    // The asked extension's filter comes first, followed by the all-files filter.
    EXPECT_EQ(filters, (QStringList { "*.TXT", "Todos los Archivos (*.*)" }));
    EXPECT_EQ(shownFolder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(CommonDialogs, AFolderThatDoesNotExistStartsInTheDocumentsFolderOrElseTheHomeFolder)
{
    HomeFolder at(dir.path());
    const QString home = dir.path();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location must lie under the faked home for the expected folders to hold.
    ASSERT_TRUE(documents.startsWith(home));
    const QString missing = dir.filePath(QStringLiteral("no-such-folder"));
    const QString existing = dir.filePath(QStringLiteral("sub"));
    const struct
    {
        const char *what;
        QString asked;
        bool withDocuments;
        QString expected;
    } cases[] = {
        { "an existing folder", existing, false, existing },
        { "missing, without documents", missing, false, home },
        { "a folder of another platform", QStringLiteral("C:\\KOLVA"), false, home },
        { "none asked", QString(), false, QDir::currentPath() },
        { "missing, with documents", missing, true, documents },
        { "a folder of another platform, with documents", QStringLiteral("C:\\KOLVA"), true,
            documents },
    };
    for (const auto &c : cases) {
        if (c.withDocuments) {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        EXPECT_EQ(CMDDLGS::StartFolder(c.asked), c.expected) << c.what;
    }
}

TEST_F(CommonDialogs, TheFirstImportOpensInTheHomeFolderWhenThereIsNoDocumentsFolder)
{
    HomeFolder at(dir.path());
    // The imports start where the documents folder is, whether it exists or not.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(dir.path()));
    QString shownFolder;
    modal::ScopedRunner runner([&](QDialog &d) {
        shownFolder = static_cast<QFileDialog &>(d).directory().absolutePath();
        d.reject();
        return d.result();
    });
    QString chosen = QStringLiteral("old");
    int rc = -1;
    // Cancelling returns 0, sets rc to 0 and clears the chosen name that held "old".
    EXPECT_EQ(QVCMDDLG_MOD::SelectFile(
                  chosen, documents, QStringLiteral("TXT"), QString(), QString(), 1, rc),
        0);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(shownFolder, QDir(dir.path()).absolutePath());

    ASSERT_TRUE(QDir().mkpath(documents));
    // The same runner still handles this second dialog, which now opens in the documents folder
    // because it exists.
    QVCMDDLG_MOD::SelectFile(chosen, documents, QStringLiteral("TXT"), QString(), QString(), 1, rc);
    EXPECT_EQ(shownFolder, QDir(documents).absolutePath());
}

TEST_F(CommonDialogs, NewFileProposesNonameWhenNoNameIsGiven)
{
    QString proposed;
    modal::ScopedRunner runner([&](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        proposed = QFileInfo(fd.selectedFiles().value(0)).fileName();
        EXPECT_EQ(fd.acceptMode(), QFileDialog::AcceptSave);
        fd.reject();
        return fd.result();
    });
    QString chosen;
    int rc = -1;
    QVCMDDLG_MOD::NewFile(chosen, dir.path(), QString(), QString(), QString(), rc);
    // Without a name, the save dialog proposes NONAME.EXT.
    EXPECT_EQ(proposed, QStringLiteral("NONAME.EXT"));
    EXPECT_EQ(rc, 0);
}

TEST_F(CommonDialogs, BrowseFolderStaysOpenOnANameThatIsNoFolder)
{
    ScriptedMessages msgs;
    bool stayedOpen = false;
    QString startFolder;
    modal::ScopedRunner runner([&](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        // The dialog is shown first, so isVisible can reveal whether accepting a non-folder left
        // it open.
        d.show();
        startFolder = fd.directory().absolutePath();
        fd.selectFile(dir.filePath(QStringLiteral("no-such-folder")));
        d.accept();
        stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
        fd.setDirectory(dir.path());
        fd.selectFile(dir.filePath(QStringLiteral("sub")));
        d.accept();
        return fd.result();
    });
    QString path;
    int rc = -1;
    EXPECT_EQ(QVCMDDLG_MOD::BrowseFolder(path, QString(), QStringLiteral("Carpeta"), &rc), 1);
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(stayedOpen);
    // The refused name costs exactly one beep before the real folder is accepted.
    EXPECT_EQ(msgs.beeps(), 1);
    EXPECT_EQ(startFolder, QDir::currentPath()); // empty initial folder: the current one
    EXPECT_EQ(QDir::fromNativeSeparators(path), dir.filePath(QStringLiteral("sub")));
    // With a null handle, message 3 returns 1 and message 2 returns 0.
    EXPECT_EQ(QVCMDDLG_MOD::BrowseCallback(nullptr, 3, QString()), 1);
    EXPECT_EQ(QVCMDDLG_MOD::BrowseCallback(nullptr, 2, QString()), 0);
}

TEST(CommonDialogsFont, StyleLettersFollowTheChosenFont)
{
    modal::ScopedRunner runner([](QDialog &d) {
        auto &fd = static_cast<QFontDialog &>(d);
        QFont f(QStringLiteral("DejaVu Sans"), 11);
        f.setBold(true);
        f.setUnderline(true);
        fd.setCurrentFont(f);
        d.accept();
        return fd.result();
    });
    QString name, style;
    float size = 0;
    int rc = -1;
    EXPECT_EQ(QVCMDDLG_MOD::SelectFont(name, size, style, rc), 1);
    // Style letters follow the font's attributes, here B for bold then U for underline. The name
    // and size are only checked as non-empty and positive.
    EXPECT_EQ(style, QStringLiteral("BU"));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_GT(size, 0);
}

TEST(CommonDialogsColour, StartsOnTheGivenColourAndGivesRgbNumbers)
{
    QColor shown;
    modal::ScopedRunner runner([&](QDialog &d) {
        auto &cd = static_cast<QColorDialog &>(d);
        shown = cd.currentColor();
        cd.setCurrentColor(QColor(0, 0, 255));
        cd.accept();
        return cd.result();
    });
    qint32 colour = -1;
    int rc = -1;
    EXPECT_EQ(QVCMDDLG_MOD::SelectColor(colour, 0x0000FF, rc), 1);
    // The colour number holds red in its low byte, so 0x0000FF opens as pure red. Choosing blue
    // returns 0xFF0000.
    EXPECT_EQ(shown, QColor(255, 0, 0));
    EXPECT_EQ(colour, 0xFF0000);

    modal::ScopedRunner cancel([](QDialog &d) {
        d.reject();
        return d.result();
    });
    // Cancelling returns 0 and sets the colour to 0.
    EXPECT_EQ(QVCMDDLG_MOD::SelectColor(colour, 0x0000FF, rc), 0);
    EXPECT_EQ(colour, 0);
}

TEST(CommonDialogsPrinter, CancelOrNoPrinterGivesZeroAndAnEmptyName)
{
    modal::ScopedRunner runner([](QDialog &d) {
        d.reject();
        return d.result();
    });
    QString name = QStringLiteral("old");
    int rc = -1;
    // A cancelled printer dialog returns 0, sets rc to 0 and empties the name that held "old".
    EXPECT_EQ(QVCMDDLG_MOD::SelectPrinter(name, rc), 0);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(CommonDialogs, CopyFileOverwritesAndAsksToRetryOnFailure)
{
    const QString source = dir.filePath(QStringLiteral("src.bin"));
    const QString target = dir.filePath(QStringLiteral("copy.bin"));
    touch(source, QByteArray("new content"));
    touch(target, QByteArray("old"));
    int rc = -1;
    // An existing target is overwritten with the source's bytes.
    EXPECT_EQ(QVCMDDLG_MOD::CopyFile(source, target, rc), 1);
    EXPECT_EQ(readAll(target), QByteArray("new content"));

    ScriptedMessages msgs;
    // Yes makes the copy try again and No gives up, so two critical retry boxes appear before it
    // returns 0.
    msgs.answer(messages::Answer::Yes).answer(messages::Answer::No);
    const QString missing = dir.filePath(QStringLiteral("missing.bin"));
    EXPECT_EQ(QVCMDDLG_MOD::CopyFile(missing, target, rc), 0);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(msgs.shown().size(), 2); // Yes tried again, No gave up
    EXPECT_EQ(msgs.shown()[0].title, QStringLiteral("[Velmora] Error al Copiar el Archivo"));
    EXPECT_TRUE(msgs.shown()[0].text.endsWith(QStringLiteral("\n\n¿Reintentar?")));
    EXPECT_EQ(msgs.shown()[0].icon, messages::Icon::Critical);
    EXPECT_EQ(readAll(target), QByteArray("new content")); // the target is untouched
}

TEST(CommonDialogsMisc, PictureAndCalculatorSlots)
{
    int rc = 7;
    // The picture selector returns empty text and leaves rc at 7.
    EXPECT_TRUE(CMDDLGS::QvSelPict(QString(), QString(), QString(), QString(), rc).isEmpty());
    EXPECT_EQ(rc, 7);
    bool calculatorShown = false;
    modal::ScopedRunner runner([&](QDialog &d) {
        calculatorShown = d.objectName() == u"Calc";
        d.reject();
        return d.result();
    });
    // QvCalculator opens the dialog named Calc and returns 1 even though it was rejected.
    EXPECT_EQ(CMDDLGS::QvCalculator(rc), 1);
    EXPECT_TRUE(calculatorShown);
    // PassAddress returns its argument unchanged.
    EXPECT_EQ(QVCMDDLG_MOD::PassAddress(1234), 1234);
}

} // namespace
