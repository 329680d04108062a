/*
 * Drives the program's start-up and end against temporary folders. A settings file beside the
 * program path names the data folder, the database password and the image folder.
 * QV_DISP_MOD::Start then either opens the database, the maximized main window and the main panel
 * and returns 0, or returns non-zero after exactly one critical message, with no window, no open
 * database and the data folder unchanged. StartupTest owns both folders and writes the settings;
 * endProgram undoes a successful start so that a later Start in the same test begins afresh. The
 * callback given to Start is counted in ends.
 */
#include "frame/mainform.h"
#include "frame/qv_disp_mod.h"
#include "frame/qv_disp_mod_main.h"
#include "frame/ukolva.h"
#include "platform/db/table_cursor.h"
#include "platform/report/preview_window.h"
#include "runtime/data/app_database.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/disk_faults.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Hashes the file's whole content with SHA-256. A file that cannot be opened, such as one that
// does not exist, gives an empty array, so "no file before, no file after" also compares equal.
QByteArray digest(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A program folder with its settings file, and a data folder.
class StartupTest : public ::testing::Test
{
protected:
    // Start receives this path, but only its folder is ever made. The settings file is written
    // there, named kolva.INI unless a test says otherwise.
    QString program() const { return programDir.filePath(QStringLiteral("kolva")); }
    QString dataFile() const { return dataDir.filePath(QStringLiteral("QV_DATA.MDB")); }

    // WriteOnly truncates, so each call replaces the whole settings file. An ASSERT failure here
    // returns from this helper only, and the calling test goes on.
    void writeSettings(const QString &password, const QString &name = QStringLiteral("kolva.INI"))
    {
        QFile ini(programDir.filePath(name));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // DataPath without its closing separator on purpose.
        ini.write(QStringLiteral("[QVFiles]\nDataPath=%1\nGraphPath=%2/img\nDbPassword=%3\n")
                      .arg(dataDir.path(), programDir.path(), password)
                      .toUtf8());
    }

    // Ends what a successful start-up opened, as the program's end would.
    void endProgram()
    {
        // The sub-windows are deleted before the main window, and CloseAppDb releases the
        // database, so a second Start in the same test opens it again. setProgramEnd({}) drops the
        // end callback, whose lambdas here capture this fixture. processEvents flushes what the
        // close queued.
        if (MainForm *main = MainForm::instance()) {
            main->close();
            for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
                delete w;
            delete main;
        }
        QV_DISP_MOD::CloseAppDb();
        QV_DISP_MOD::setProgramEnd({});
        QCoreApplication::processEvents();
    }

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    // Records every message the program shows instead of displaying it. Tests read the texts and,
    // through shown(), the icon.
    ScriptedMessages messages;
    // Counts calls of the end callback handed to Start; a failed start must leave it at 0.
    int ends = 0;
};

} // namespace

TEST_F(StartupTest, NewDataFolderStartsWithTheMainWindowAndTheMainPanel)
{
    // The settings are written as KOLVA.ini here, unlike the default kolva.INI, and the icon is
    // copied to img/VARNEO.ICO; the start is still expected to succeed and to show that icon.
    writeSettings(QStringLiteral("una clave"), QStringLiteral("KOLVA.ini"));
    ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("img")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOLVA_GRAPH_DIR "Varneo.ico"),
        programDir.filePath(QStringLiteral("img/VARNEO.ICO"))));
    ASSERT_EQ(QV_DISP_MOD::Start(program(), [this] { ++ends; }), 0);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    // DataPath was written without a closing separator, yet the file lands directly inside the
    // data folder, and GraphPath comes back with a closing separator.
    EXPECT_EQ(QV_DISP_MOD::DatabaseFile(), dataFile());
    EXPECT_EQ(qv_stdfu_mod::GraphPath(), programDir.path() + QStringLiteral("/img/"));
    ASSERT_NE(AppDb(), nullptr);
    MainForm *main = MainForm::instance();
    ASSERT_NE(main, nullptr);
    // Every window, the toolkit's own dialogs included, shows the program's icon.
    const QImage icon = QIcon(QStringLiteral(KOLVA_GRAPH_DIR "Varneo.ico")).pixmap(16).toImage();
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(QApplication::windowIcon().pixmap(16).toImage(), icon);
    EXPECT_EQ(main->windowIcon().pixmap(16).toImage(), icon);
    // Resets the application-wide icon so tests that follow do not inherit it.
    QApplication::setWindowIcon(QIcon());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->windowTitle(), "KOLVA * KOLVA *");
    auto *panel = Panel::openedInstance<UKOLVA>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("edtQVVVs"))->text(), "1.4");
    EXPECT_EQ(QV_DISP_MOD::openPanels(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Closing the main panel ends the program.
    panel->closePanel();
    // Closing the main panel calls the end callback exactly once.
    EXPECT_EQ(ends, 1);
    endProgram();
}

TEST_F(StartupTest, ADatabaseThatCannotBeOpenedIsNamedAndNothingIsWritten)
{
    // A database of this folder made with another password, a file that is no database, and a
    // settings file without a password.
    writeSettings(QStringLiteral("la buena"));
    // The first start creates the database in the data folder with the password "la buena"; each
    // case below then runs against that file.
    ASSERT_EQ(QV_DISP_MOD::Start(program(), [this] { ++ends; }), 0);
    endProgram();
    ends = 0;
    ASSERT_TRUE(QFileInfo::exists(dataFile()));
    struct Case
    {
        const char *password;
        QByteArray replaceFileWith; // empty: keep the database
    };
    // Cases run in order and build on each other: the third finds the data file already replaced
    // by the second case's text. With an empty password, the message names the settings file
    // instead of the data file.
    const Case cases[]
        = { { "otra clave", {} }, { "la buena", "no es una base de datos" }, { "", {} } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        if (!c.replaceFileWith.isEmpty()) {
            QFile f(dataFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.replaceFileWith);
        }
        writeSettings(QString::fromUtf8(c.password));
        const QByteArray before = digest(dataFile());
        const QStringList filesBefore = QDir(dataDir.path()).entryList(QDir::Files);
        messages.clear();
        EXPECT_NE(QV_DISP_MOD::Start(program(), [this] { ++ends; }), 0);
        ASSERT_EQ(messages.texts().size(), 1);
        // *c.password is false only for the empty password.
        const QString named = *c.password ? dataFile() : programDir.filePath("kolva.INI");
        EXPECT_TRUE(messages.texts()[0].contains(named)) << messages.texts()[0].toStdString();
        // The wrong password never appears in the message.
        EXPECT_FALSE(messages.texts()[0].contains("otra clave"));
        EXPECT_EQ(messages.shown()[0].icon, messages::Icon::Critical);
        EXPECT_EQ(MainForm::instance(), nullptr);
        EXPECT_EQ(AppDb(), nullptr);
        // The data file's bytes and the folder's file list are unchanged, so a failed start
        // neither rebuilds the file nor leaves other files behind.
        EXPECT_EQ(digest(dataFile()), before);
        EXPECT_EQ(QDir(dataDir.path()).entryList(QDir::Files), filesBefore);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(ends, 0);
}

TEST_F(StartupTest, SecondStartKeepsTheVersionRowsFirstDate)
{
    writeSettings(QStringLiteral("una clave"));
    ASSERT_EQ(QV_DISP_MOD::Start(program(), [this] { ++ends; }), 0);
    // Sets an old date on the version row numbered 5. After ending and starting again it must
    // still read that date, so the second start leaves the existing row's SistemaFecAct alone.
    ASSERT_TRUE(AppDb()->execute(
        QStringLiteral("UPDATE SISTEMA SET SistemaFecAct = '2013-06-10' WHERE SistemaNro = 5")));
    endProgram();
    ASSERT_EQ(QV_DISP_MOD::Start(program(), [this] { ++ends; }), 0);
    db::TableCursor c(*AppDb(), QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"), true);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(c.seek(db::TableCursor::Seek::Equal, { Variant::integer(5) }));
    EXPECT_EQ(c.date(QStringLiteral("SistemaFecAct")).toQDate(), QDate(2013, 6, 10));
    c.close();
    endProgram();
}

TEST_F(StartupTest, NoDatabaseIsMadeWhereItWouldHideTheRealOneOrCannotBeWritten)
{
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        QString named;
        bool fullDisk = false;
        bool writeProtected = false;
    };
    // A nested path under the data folder that is never created; only the first case points
    // DataPath at it.
    const QString missingFolder = dataDir.filePath(QStringLiteral("unidad/no/montada"));
    const Case cases[] = {
        { "missing data folder", [] {}, missingFolder },
        { "empty file", [&] { QFile(dataFile()).open(QIODevice::WriteOnly); }, dataFile() },
        { "full disk", [] {}, dataFile(), true },
        { "write-protected file",
            [&] {
                // The write-protected case first lets a start create a valid database, then clears
                // its messages, so only the protected second start is judged.
                ASSERT_EQ(QV_DISP_MOD::Start(program(), [] {}), 0);
                endProgram();
                messages.clear();
            },
            dataFile(), false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with an empty data folder; prepare runs after this, so what it makes is
        // all the folder holds.
        QDir(dataDir.path()).removeRecursively();
        QDir().mkpath(dataDir.path());
        QFile ini(programDir.filePath(QStringLiteral("kolva.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[QVFiles]\nDataPath=%1\nDbPassword=una clave\n")
                      .arg(c.named == missingFolder ? missingFolder : dataDir.path())
                      .toUtf8());
        ini.close();
        c.prepare();
        const QStringList before = QDir(dataDir.path()).entryList(QDir::Files);
        // Empty for cases with no data file, which must still have none afterwards.
        const QByteArray content = digest(dataFile());
        int rc = 0;
        {
            // The faults live only in this block, so they are lifted before the checks below read
            // the folder.
            std::optional<disk_faults::FullDisk> full;
            std::optional<disk_faults::WriteProtected> readOnly;
            if (c.fullDisk)
                full.emplace();
            if (c.writeProtected)
                readOnly.emplace();
            rc = QV_DISP_MOD::Start(program(), [this] { ++ends; });
        }
        EXPECT_NE(rc, 0);
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join('|').toStdString();
        EXPECT_TRUE(messages.texts()[0].contains(c.named)) << messages.texts()[0].toStdString();
        EXPECT_EQ(MainForm::instance(), nullptr);
        EXPECT_EQ(AppDb(), nullptr);
        // No case creates the missing folder, not even the case whose settings point at it.
        EXPECT_FALSE(QFileInfo::exists(missingFolder));
        EXPECT_EQ(QDir(dataDir.path()).entryList(QDir::Files), before);
        EXPECT_EQ(digest(dataFile()), content);
        messages.clear();
    }
    EXPECT_EQ(ends, 0);
}

TEST(ProgramEnd, WaitsOnlyWhileAReportPreviewIsOpenOnTheScreen)
{
    struct Case
    {
        const char *name;
        int previewOpenForRounds; // -1: no preview
        bool offScreen; // the preview's window left the screen without closing
        int rounds;
    };
    const Case cases[] = {
        { "no preview", -1, false, 0 },
        { "preview closed on the second wait", 2, false, 2 },
        // Nobody can close what is not there: the program ends after one look.
        { "preview gone from the screen", 20, true, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QPointer turns null if the window is destroyed, so the check inside the wait and the
        // delete below stay valid then, as in the no-preview case.
        QPointer<report::PreviewWindow> preview;
        if (c.previewOpenForRounds >= 0) {
            preview = new report::PreviewWindow(QStringLiteral("Prueba"), {});
            // With WA_DontShowOnScreen set, show() leaves the window off the screen although it is
            // never closed.
            preview->setAttribute(Qt::WA_DontShowOnScreen, c.offScreen);
            preview->show();
        }
        int rounds = 0;
        // The wait function stands in for the real pause and checks that each requested pause is
        // 800 ms. With 2, the second call closes the preview and the loop stops, giving 2 rounds.
        // With 20 and the window off screen, the loop stops after its first look, giving 1. With
        // no preview it is never called, giving 0.
        QV_DISP_MOD::HideFormsAndWait([&](int ms) {
            EXPECT_EQ(ms, 800);
            // -1 never matches a count that starts at 1, and preview is null in that case anyway.
            if (++rounds == c.previewOpenForRounds && preview)
                preview->close();
        });
        EXPECT_EQ(rounds, c.rounds);
        delete preview;
    }
}
