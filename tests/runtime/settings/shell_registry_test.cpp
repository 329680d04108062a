/*
 * Tests clsQVShell, which hands documents and addresses to the desktop or runs programs and waits,
 * and QVRegAcc, which stores registry-style keys in a settings file. RecordedUrls swaps in a URL
 * opener that records what it is given and reports success, so nothing is really opened.
 * ScopedStore points the settings store at a file in a temporary folder for the test's life.
 */
#include "platform/shell/desktop.h"
#include "platform/shell/settings_store.h"
#include "runtime/settings/clsqvshell.h"
#include "runtime/settings/qvregacc.h"
#include "support/scripted_messages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Records what would have been handed to the desktop.
class RecordedUrls
{
public:
    RecordedUrls()
    {
        // setUrlOpener returns the previous opener, which the destructor puts back.
        m_old = shell::setUrlOpener([this](const QUrl &u) {
            urls << u;
            return true;
        });
    }
    ~RecordedUrls() { shell::setUrlOpener(m_old); }
    QList<QUrl> urls;

private:
    shell::UrlOpener m_old;
};

class ScopedStore
{
public:
    // m_dir is declared before m_old, so it already exists here. The destructor body restores the
    // old file before m_dir and its contents are removed.
    ScopedStore()
        : m_old(shell::SettingsStore::defaultFile())
    {
        shell::SettingsStore::setDefaultFile(m_dir.filePath("registry.ini"));
    }
    ~ScopedStore() { shell::SettingsStore::setDefaultFile(m_old); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

} // namespace

TEST(clsQVShell, ShellAppOpensDocumentsOrRunsAndWaits)
{
    RecordedUrls desktop;
    clsQVShell shell;
    // Mode " 0" and a mode that is not a number both hand the target to the desktop and return 0.
    // Local paths are handed on as file URLs.
    EXPECT_EQ(shell.QVShellApp("mailto:info@example.org", " 0"), 0);
    EXPECT_EQ(shell.QVShellApp("/opt/kolva/MANUAL.pdf", "not a number"), 0);
    EXPECT_EQ(desktop.urls,
        QList<QUrl>(
            { QUrl("mailto:info@example.org"), QUrl::fromLocalFile("/opt/kolva/MANUAL.pdf") }));

    // " 3": runs the program and returns only when it has ended, window events going on.
    bool ticked = false;
    QTimer::singleShot(20, [&] { ticked = true; });
    QElapsedTimer clock;
    clock.start();
    // During the 0.3 s run the 20 ms timer still fires, which shows events keep being handled. The
    // 250 ms bound shows the call waited for the program to end.
    EXPECT_EQ(shell.QVShellApp(QStandardPaths::findExecutable("sleep"), " 3", { "0.3" }), 0);
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(desktop.urls.size(), 2) << "a program run is not handed to the desktop";
}

TEST(clsQVShell, ModalRunOfAMissingProgramFailsAtOnce)
{
    QTemporaryDir dir;
    clsQVShell shell;
    // A missing program, or an empty name, gives ENOENT from both the modal run and mode 3.
    EXPECT_EQ(shell.QVShellModal(dir.filePath("KOLVA2.bat"), { "QV_DATA.MDB" }), ENOENT);
    EXPECT_EQ(shell.QVShellModal(""), ENOENT);
    EXPECT_EQ(shell.QVShellApp(dir.filePath("KOLVA2.bat"), "3"), ENOENT);
}

TEST(clsQVShell, OpenDocWantsAnExistingFileOrAnAddress)
{
    RecordedUrls desktop;
    QTemporaryDir dir;
    clsQVShell shell;
    // QVOpenDoc returns -1 for a file that does not exist or an empty name, and hands nothing to
    // the desktop.
    EXPECT_EQ(shell.QVOpenDoc(dir.filePath("missing.pdf")), -1);
    EXPECT_EQ(shell.QVOpenDoc(""), -1);
    EXPECT_TRUE(desktop.urls.isEmpty());

    QFile f(dir.filePath("MANUAL.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(shell.QVOpenDoc(dir.filePath("MANUAL.pdf")), 0);
    EXPECT_EQ(shell.QVOpenDoc("http://example.org/x"), 0);
    EXPECT_EQ(shell.QVExploreFolder(dir.path()), 0);
    EXPECT_EQ(shell.QVPrintDoc(dir.filePath("MANUAL.pdf")), 0);
    // The order shows that each call hands exactly one URL. Printing also hands on the file's URL.
    EXPECT_EQ(desktop.urls,
        QList<QUrl>({ QUrl::fromLocalFile(dir.filePath("MANUAL.pdf")), QUrl("http://example.org/x"),
            QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(dir.filePath("MANUAL.pdf")) }));
}

TEST(QVRegAcc, SplitKeyFindsRootPathAndValueName)
{
    ScriptedMessages messages;
    quint32 root = 0;
    QString path, name;
    // Blanks are trimmed and the root is matched without regard to case. The last part becomes the
    // value name and the parts between become the path.
    QVRegAcc::SplitKey(
        "  hkey_local_machine\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\PATH ", root, path, name);
    EXPECT_EQ(root, QVRegAcc::LocalMachine);
    EXPECT_EQ(path, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    EXPECT_EQ(name, "PATH");
    EXPECT_TRUE(messages.texts().isEmpty());

    // A key with only one part after the root still fills the root and path, but leaves the name
    // empty and shows the first message. The empty key shows the second.
    QVRegAcc::SplitKey("HKEY_USERS\\NoValue", root, path, name);
    EXPECT_EQ(root, QVRegAcc::Users);
    EXPECT_EQ(path, "NoValue");
    EXPECT_EQ(name, "");
    QVRegAcc::SplitKey("", root, path, name);
    EXPECT_EQ(root, QVRegAcc::NoRoot);
    EXPECT_EQ(messages.texts(),
        QStringList({ "Clave de Registro inválida", "Clave de Registro inválida" }));
}

TEST(QVRegAcc, WrittenValuesReadBackWithTheirTypes)
{
    ScopedStore store;
    ScriptedMessages messages;
    const QString key = "HKEY_CURRENT_USER\\Software\\Kolva\\Settings\\";
    // A value that was never written reads back as empty text.
    EXPECT_EQ(QVRegAcc::ReadRegKey(key + "Name"), "");

    EXPECT_EQ(QVRegAcc::WriteRegKey(key + "Name", Variant("Escribanía 12")), 0);
    EXPECT_EQ(QVRegAcc::WriteRegKey(key + "Count", Variant(42)), 0);
    EXPECT_EQ(QVRegAcc::ReadRegKey(key + "Name"), QString::fromUtf8("Escribanía 12"));
    // Value names match without regard to case, and integers read back through ReadRegKey as their
    // text.
    EXPECT_EQ(QVRegAcc::ReadRegKey(key + "COUNT"), "42");

    QVRegAcc::KeyHandle h;
    ASSERT_EQ(QVRegAcc::CreateRegKeyNoCl(key + "Count", h), 0);
    Variant v;
    ASSERT_EQ(QVRegAcc::ReadValue(h, "Count", v), 0);
    // ReadValue keeps the stored kind: the integer comes back as Long and the text as Text.
    EXPECT_EQ(v.kind(), Variant::Kind::Long);
    EXPECT_EQ(v.toInt64(), 42);
    ASSERT_EQ(QVRegAcc::ReadValue(h, "Name", v), 0);
    EXPECT_EQ(v.kind(), Variant::Kind::Text);
    EXPECT_EQ(QVRegAcc::ReadValue(h, "Missing", v), QVRegAcc::ErrorNotFound);
    EXPECT_EQ(QVRegAcc::WriteValue(h, "Other", 3, v), 0); // another type writes nothing
    EXPECT_EQ(QVRegAcc::ReadValue(h, "Other", v), QVRegAcc::ErrorNotFound);

    // 5e9 is too large for the stored integer, so it is refused and nothing is written.
    EXPECT_EQ(QVRegAcc::WriteRegKey(key + "Big", Variant(5e9)), QVRegAcc::ErrorInvalidParameter);
    // Creating a key makes no value, so reading that name gives empty text.
    EXPECT_EQ(QVRegAcc::CreateRegKey("HKEY_USERS\\A\\B\\Value"), 0);
    EXPECT_EQ(QVRegAcc::ReadRegKey("HKEY_USERS\\A\\B\\Value"), "");
    // An unknown root gives an invalid-handle error. Unlike SplitKey, none of these errors raises
    // a message.
    EXPECT_EQ(
        QVRegAcc::WriteRegKey("NOROOT\\Key\\Value", Variant("x")), QVRegAcc::ErrorInvalidHandle);
    EXPECT_TRUE(messages.texts().isEmpty());
}
