/*
 * Tests the shell helpers that other parts of the program use for the outside world: INI parsing,
 * file lookup that ignores letter case, the choice of documents folder, a file-backed key/value
 * settings store, launching programs and waiting for them, and turning text into URLs to open.
 * Each test works in its own temporary folder or swaps a hook, as with the URL opener, and puts
 * the previous hook back. The process tests rely on the system's sleep, false and touch programs
 * being on the path.
 */
#include "platform/shell/desktop.h"
#include "platform/shell/file_dialogs.h"
#include "platform/shell/ini_file.h"
#include "platform/shell/process.h"
#include "platform/shell/settings_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Creates or truncates the file and writes the bytes. If the open fails, the ASSERT ends only this
// helper, and the failure is still recorded for the calling test.
void touch(const QString &path, const QByteArray &bytes = QByteArray())
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, SectionsAndKeysIgnoreCaseAndFirstKeyWins)
{
    // The text mixes CRLF and LF line ends, padded keys and values, a quoted value and an empty
    // one, and a duplicate key that differs only in case.
    const auto ini = shell::IniFile::parse("; comment\n"
                                           "[Other]\nDataPath=/wrong\n"
                                           "[qvfiles]\r\n"
                                           "  datapath = /data \r\n"
                                           "DATAPATH=/second\n"
                                           "GraphPath=\"/my images/\"\n"
                                           "Empty=\n");
    // Section and key match ignoring case, surrounding spaces and the trailing CR are dropped, and
    // the later DATAPATH=/second loses to the first key.
    EXPECT_EQ(ini.value("QVFiles", "DataPath"), QString("/data"));
    // The surrounding quotes are removed but the space inside is kept.
    EXPECT_EQ(ini.value("QVFILES", "graphpath"), QString("/my images/"));
    // A key with nothing after "=" is present with an empty value, unlike a key that is absent.
    EXPECT_EQ(ini.value("QVFiles", "Empty"), QString(""));
    EXPECT_FALSE(ini.value("QVFiles", "MenuPath").has_value());
    EXPECT_FALSE(ini.value("Missing", "DataPath").has_value());
}

TEST(IniFile, FilesAreFoundWhateverTheCaseOfTheirExtensionOrName)
{
    QTemporaryDir dir;
    // An empty folder gives an empty string, not an error.
    EXPECT_EQ(shell::findFileAnyExtensionCase(dir.path(), "kolva", "INI"), QString());
    touch(dir.filePath("kolva.ini"));
    touch(dir.filePath("KOLVA.INI")); // another program's name case: not ours
    // The base name must match exactly; only the extension's case may differ, so KOLVA.INI is
    // never returned.
    EXPECT_EQ(
        shell::findFileAnyExtensionCase(dir.path(), "kolva", "INI"), dir.filePath("kolva.ini"));
    touch(dir.filePath("kolva.INI"));
    // Once a file has the extension in exactly the case asked for, it is preferred to the
    // lower-case one.
    EXPECT_EQ(
        shell::findFileAnyExtensionCase(dir.path(), "kolva", "INI"), dir.filePath("kolva.INI"));

    touch(dir.filePath("logo.bmp"));
    EXPECT_EQ(shell::findFileAnyCase(dir.path(), "LOGO.BMP"), dir.filePath("logo.bmp"));
    EXPECT_EQ(shell::findFileAnyCase(dir.path(), "nologo.bmp"), QString());
    // A folder that does not exist gives the same empty result as a missing file.
    EXPECT_EQ(shell::findFileAnyCase(dir.filePath("nofolder"), "logo.bmp"), QString());
}

TEST(FileDialogs, FilesGoToTheDocumentsFolderOrElseTheHomeFolder)
{
    QTemporaryDir dir;
    const QString home = dir.path();
    const QString documents = dir.filePath("Documentos");
    ASSERT_TRUE(QDir(home).mkdir("Documentos"));
    const struct
    {
        const char *what;
        QString documents, expected;
    } cases[] = {
        { "made", documents, documents },
        { "named but never made", dir.filePath("Documents"), home },
        { "none on this desktop", QString(), home },
    };
    // The documents path is used only if that folder exists; a path never created, or no path at
    // all, falls back to home.
    for (const auto &c : cases)
        EXPECT_EQ(file_dialogs::documentsFolder(c.documents, home), c.expected) << c.what;
}

TEST(SettingsStore, KeepsTextAndNumberValuesWithTheirTypes)
{
    QTemporaryDir dir;
    shell::SettingsStore store(dir.filePath("reg.ini"));
    QString text;
    qint32 number = 0;
    EXPECT_FALSE(store.hasKey("HKEY_CURRENT_USER/Software/Kolva"));
    // Both output pointers are passed even when the key is missing, and the result type tells the
    // caller which one was filled, if any.
    EXPECT_EQ(store.value("HKEY_CURRENT_USER/Software/Kolva", "Name", &text, &number),
        shell::SettingsStore::ValueType::Missing);

    // The path uses backslashes here and slashes elsewhere; the value holds a comma, an equals
    // sign and quotes, which must all survive being stored in the file.
    ASSERT_TRUE(store.setText("HKEY_CURRENT_USER\\Software\\Kolva", "Name", "a, b = \"c\""));
    ASSERT_TRUE(store.setNumber("HKEY_CURRENT_USER\\Software\\Kolva", "Count", -5));
    // A parent path of a stored key counts as present, and its case is ignored.
    EXPECT_TRUE(store.hasKey("hkey_current_user/software"));

    // A second store on the same file proves the values were written to disk, not only held in
    // memory.
    shell::SettingsStore again(dir.filePath("reg.ini"));
    EXPECT_EQ(again.value("HKEY_CURRENT_USER/SOFTWARE/kolva", "name", &text, &number),
        shell::SettingsStore::ValueType::Text);
    EXPECT_EQ(text, "a, b = \"c\"");
    EXPECT_EQ(again.value("HKEY_CURRENT_USER/Software/Kolva", "Count", &text, &number),
        shell::SettingsStore::ValueType::Number);
    EXPECT_EQ(number, -5);

    EXPECT_TRUE(again.createKey("HKEY_USERS/Empty/Key"));
    EXPECT_TRUE(again.hasKey("HKEY_USERS\\Empty\\Key"));
    // A key created with no values has no value under an empty name.
    EXPECT_EQ(again.value("HKEY_USERS/Empty/Key", "", &text, &number),
        shell::SettingsStore::ValueType::Missing);
}

TEST(ShellProcess, StartedProgramIsWaitedForWithEventsDelivered)
{
    const QString sleepProgram = QStandardPaths::findExecutable("sleep");
    ASSERT_FALSE(sleepProgram.isEmpty());
    bool timerFired = false;
    // The timer is due well before the 0.3 s child exits, so it only fires if runAndWait keeps
    // delivering events while it waits.
    QTimer::singleShot(20, [&] { timerFired = true; });
    QElapsedTimer clock;
    clock.start();
    const shell::RunResult r = shell::runAndWait(sleepProgram, { "0.3" });
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    // Checked against 250 ms rather than 300 to leave room for timer rounding.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_TRUE(timerFired) << "the window system must stay alive during the wait";

    const QString falseProgram = QStandardPaths::findExecutable("false");
    ASSERT_FALSE(falseProgram.isEmpty());
    EXPECT_EQ(shell::runAndWait(falseProgram, {}).exitCode, 1);
}

TEST(ShellProcess, ArgumentsReachTheProgramUntouchedByAnyShell)
{
    QTemporaryDir dir;
    // The space, semicolon and redirection in the name would split the command or create x if a
    // shell read it.
    const QString target = dir.filePath("a b; echo hacked > x");
    const QString touchProgram = QStandardPaths::findExecutable("touch");
    ASSERT_FALSE(touchProgram.isEmpty());
    ASSERT_TRUE(shell::runAndWait(touchProgram, { target }).started);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

TEST(ShellProcess, MissingProgramReturnsAnErrorAtOnce)
{
    QTemporaryDir dir;
    const shell::RunResult r = shell::runAndWait(dir.filePath("no-such-program"), {});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.errorCode, ENOENT);
    // A bare name that cannot be found on the path gives the same ENOENT as a missing full path.
    EXPECT_EQ(shell::runAndWait("no-such-program-anywhere", {}).errorCode, ENOENT);
    touch(dir.filePath("plain.txt"));
    // A file that exists but is not executable gives EACCES.
    EXPECT_EQ(shell::runAndWait(dir.filePath("plain.txt"), {}).errorCode, EACCES);
    // A name that is only spaces is not started.
    EXPECT_FALSE(shell::runAndWait("  ", {}).started);
}

TEST(ShellDesktop, AddressesAndFilesBecomeTheRightUrls)
{
    // URLs with a scheme pass through unchanged, apart from trimming surrounding spaces.
    EXPECT_EQ(shell::urlFor("mailto:info@example.org"), QUrl("mailto:info@example.org"));
    EXPECT_EQ(shell::urlFor(" https://example.org/a "), QUrl("https://example.org/a"));
    EXPECT_EQ(shell::urlFor("/tmp/MANUAL.pdf"), QUrl::fromLocalFile("/tmp/MANUAL.pdf"));
    // A relative file name is resolved against the current folder.
    EXPECT_EQ(shell::urlFor("MANUAL.pdf"),
        QUrl::fromLocalFile(QDir::current().absoluteFilePath("MANUAL.pdf")));

    QList<QUrl> opened;
    // setUrlOpener returns the opener it replaced, so the test can put it back afterwards.
    auto old = shell::setUrlOpener([&](const QUrl &u) {
        opened << u;
        return true;
    });
    EXPECT_TRUE(shell::openUrl(QUrl("mailto:x@example.org")));
    // An empty URL fails without reaching the opener, so only the mailto URL is recorded.
    EXPECT_FALSE(shell::openUrl(QUrl()));
    shell::setUrlOpener(old);
    EXPECT_EQ(opened, QList<QUrl>({ QUrl("mailto:x@example.org") }));
}
