/*
 * Covers the settings helpers: reading folder paths from an INI file named after the running
 * program, finding image files under the image folder, waits that keep handling events, running
 * programs, Windows-1252 text files and the control-key test. ScopedGraphPath swaps the image
 * folder for one test and puts the old one back, so later tests see it unchanged.
 */
#include "runtime/fields/qv_stdfu_mod_keys.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/scripted_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE here returns only from this helper, not from the calling test. The QFile destructor
// closes the file, so the bytes are on disk when the helper returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The settings file bears the name of the running program.
QString settingsName(const QString &extension)
{
    // completeBaseName keeps everything before the last dot, so "/usr/bin/settings_test" gives
    // "settings_test.INI".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + "." + extension;
}

// Keeps the image folder in force at construction and restores it on destruction. Two nested
// guards, as in ResolveImagePath, unwind in reverse, so the value saved first comes back last.
class ScopedGraphPath
{
public:
    explicit ScopedGraphPath(const QString &p)
        : m_old(qv_stdfu_mod::GraphPath())
    {
        qv_stdfu_mod::SetGraphPath(p);
    }
    ~ScopedGraphPath() { qv_stdfu_mod::SetGraphPath(m_old); }

private:
    QString m_old;
};

} // namespace

// With no settings file, SettingsFilePath is empty and any key falls back to the folder itself.
// Each fallback ends in exactly one "/", whether or not the folder argument ended with one.
TEST(ReadPathSetting, MissingFileOrKeyGivesTheProgramFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path(); // without the closing "/"
    EXPECT_EQ(qv_stdfu_mod::ReadPathSetting(folder, "DataPath"), folder + "/");
    EXPECT_EQ(qv_stdfu_mod::SettingsFilePath(folder), QString());

    // The file now exists but has no DataPath, so DataPath still falls back, while "/img" gains
    // the separator.
    writeFile(dir.filePath(settingsName("INI")), "[QVFiles]\nGraphPath=/img\n");
    EXPECT_EQ(qv_stdfu_mod::ReadPathSetting(folder + "/", "DataPath"), folder + "/");
    EXPECT_EQ(qv_stdfu_mod::ReadPathSetting(folder + "/", "GraphPath"), "/img/");
}

TEST(ReadPathSetting, FoldersEndWithTheSeparatorWhateverTheExtensionCase)
{
    QTemporaryDir dir;
    // DataPath in the [Other] section must be ignored, so only [QVFiles] is read. The lowercase
    // extension and the mixed LF and CRLF endings must still be handled.
    writeFile(dir.filePath(settingsName("ini")),
        "[Other]\n"
        "DataPath=/elsewhere\n"
        "[QVFiles]\r\n"
        "DataPath=/data\r\n"
        "GraphPath=/data/images/\r\n"
        "MenuPath=\r\n");
    struct Case
    {
        const char *key;
        QString expected;
    };
    // Key names match without regard to case. An empty value gives "/" rather than the fallback,
    // and only an absent key gives the folder.
    const Case cases[] = {
        { "DataPath", "/data/" },
        { "datapath", "/data/" },
        { "GraphPath", "/data/images/" },
        { "MenuPath", "/" }, // present but empty: the root, as the settings have always read
        { "AuxPath", dir.path() + "/" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(qv_stdfu_mod::ReadPathSetting(dir.path(), c.key), c.expected) << c.key;
}

TEST(ResolveImagePath, FindsTheImageWhateverTheCaseOfItsName)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("logo.bmp"), "x");
    QDir().mkdir(dir.filePath("sub"));
    writeFile(dir.filePath("sub/Kolva3.jpg"), "x");
    // The trailing "/" matters because names are resolved relative to this folder.
    ScopedGraphPath graph(dir.path() + "/");

    EXPECT_EQ(qv_stdfu_mod::ResolveImagePath("logo.bmp"), dir.filePath("logo.bmp"));
    // Blanks around the name are trimmed and case is ignored, and the result carries the name as
    // it is stored on disk.
    EXPECT_EQ(qv_stdfu_mod::ResolveImagePath(" LOGO.BMP "), dir.filePath("logo.bmp"));
    // Backslash separators and a leading ".\" are accepted, and the file name inside a folder is
    // matched without regard to case.
    EXPECT_EQ(qv_stdfu_mod::ResolveImagePath(".\\sub\\kolva3.JPG"), dir.filePath("sub/Kolva3.jpg"));
    EXPECT_EQ(qv_stdfu_mod::ResolveImagePath("missing.bmp"), QString());
    EXPECT_EQ(qv_stdfu_mod::ResolveImagePath("nofolder/logo.bmp"), QString());
    EXPECT_EQ(qv_stdfu_mod::ResolveImagePath("   "), QString());
    // An absolute name is not put under the image folder.
    EXPECT_EQ(qv_stdfu_mod::ResolveImagePath(dir.filePath("sub/KOLVA3.jpg")),
        dir.filePath("sub/Kolva3.jpg"));
    // An absolute name still resolves when the image folder points nowhere, so it does not depend
    // on the folder.
    ScopedGraphPath elsewhere("/nonexistent/");
    EXPECT_EQ(qv_stdfu_mod::ResolveImagePath(dir.filePath("logo.bmp")), dir.filePath("logo.bmp"));
}

TEST(Waits, SleepRunsItsTimeOrEndsOnAnEvent)
{
    // A pending event would end the first SleepMs early and fail the 90 ms check.
    QCoreApplication::processEvents(); // nothing left over from earlier tests
    QElapsedTimer clock;
    clock.start();
    qv_stdfu_mod::SleepMs(100);
    // The 90 ms bound leaves room for timer granularity.
    EXPECT_GE(clock.elapsed(), 90);

    bool delivered = false;
    QTimer::singleShot(10, [&] { delivered = true; });
    clock.restart();
    // SleepMs returns as soon as an event is handled. The 10 ms timer therefore ends the 5000 ms
    // sleep, and the 4000 ms bound proves it did not run its full time.
    while (!delivered && clock.elapsed() < 5000)
        qv_stdfu_mod::SleepMs(5000);
    EXPECT_TRUE(delivered);
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST(Waits, WaitForProcessReturnsWhenTheHandleIsSignalled)
{
    qv_stdfu_mod::WaitHandle handle;
    int ticks = 0;
    QTimer ticker;
    // The ticker only fires while WaitForProcess pumps events. Signalling on the third tick, and
    // then finding exactly three ticks, shows the wait returned before handling a fourth.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 3)
            handle.signal();
    });
    ticker.start(5);
    qv_stdfu_mod::WaitForProcess(handle);
    EXPECT_TRUE(handle.isSignalled());
    EXPECT_EQ(ticks, 3);
    qv_stdfu_mod::WaitForProcess(handle); // already signalled: at once
}

TEST(Processes, ShellAndWaitRunsOrFailsAtOnce)
{
    QTemporaryDir dir;
    // The name with spaces reaches touch as one argument, which is why a file with exactly that
    // name appears.
    EXPECT_TRUE(qv_stdfu_mod::ShellAndWait("touch", { dir.filePath("made by touch") }));
    EXPECT_TRUE(QFile::exists(dir.filePath("made by touch")));
    EXPECT_FALSE(qv_stdfu_mod::ShellAndWait(dir.filePath("absent"), {}));
    EXPECT_FALSE(qv_stdfu_mod::NetworkUserName(64).isEmpty());
    // WorkstationName's argument caps the length of the returned name.
    EXPECT_LE(qv_stdfu_mod::WorkstationName(2).size(), 2);
}

TEST(TextFiles, ReadAndWriteWindows1252)
{
    // Captures the messages that would be shown, so the one error can be checked at the end.
    ScriptedMessages messages;
    QTemporaryDir dir;
    // A missing file, a blank name and empty text all give an empty result without raising any
    // message.
    EXPECT_EQ(qv_stdfu_mod::ReadTextFile(dir.filePath("none.txt")), QString());
    EXPECT_EQ(qv_stdfu_mod::ReadTextFileIfNamed(" "), QString());
    EXPECT_EQ(qv_stdfu_mod::WriteTextToTempFile(QString(), dir.path()), QString());

    const QString text = QString::fromUtf8("Año\r\nÑandú");
    const QString name = qv_stdfu_mod::WriteTextToTempFile(text, dir.path());
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(name.startsWith(dir.path()));
    // "Año\r\nÑandú" has 10 characters and becomes a 10-byte file.
    EXPECT_EQ(QFileInfo(name).size(), text.size()); // one byte per character
    EXPECT_EQ(qv_stdfu_mod::ReadTextFileIfNamed(name), text);
    // Each call makes a new file, so a second write never reuses the first name.
    EXPECT_NE(qv_stdfu_mod::WriteTextToTempFile("x", dir.path()), name);

    // Only this unwritable folder produces a message, and it names the folder.
    EXPECT_EQ(qv_stdfu_mod::WriteTextToTempFile("x", dir.filePath("no/such/folder")), QString());
    EXPECT_EQ(messages.texts(),
        QStringList(
            { "Error: no se puede abrir un archivo en " + dir.filePath("no/such/folder") }));
}

TEST(Keys, ControlKeysAreTheCodesBelowBlank)
{
    // IsControlKey is checked at compile time: 0, 8, 13 and 27 count as control keys, while 32 and
    // letters do not.
    static_assert(qv_stdfu_mod::IsControlKey(8) && qv_stdfu_mod::IsControlKey(13)
        && qv_stdfu_mod::IsControlKey(27) && qv_stdfu_mod::IsControlKey(0));
    static_assert(!qv_stdfu_mod::IsControlKey(32) && !qv_stdfu_mod::IsControlKey('a'));
}
