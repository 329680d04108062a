// The real program, started as the user starts it, on a fresh data folder: every way out ends
// the process. The clerk's steps are played by a library loaded into the program (LD_PRELOAD,
// tests/harness/clerk.cpp), so nothing in the program is there for the test.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class ProgramEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("program")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("copia")));
        // The program reads the settings file beside itself: a link to it (or a copy) gets its
        // own.
        if (::link(KOLVA_PROGRAM, program().toLocal8Bit().constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KOLVA_PROGRAM), program()));
        }
        QFile ini(home.filePath(QStringLiteral("program/kolva.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[QVFiles]\nDataPath=%1/\nGraphPath=%2\nDbPassword=una clave\n")
                      .arg(home.filePath(QStringLiteral("data")), QStringLiteral(KOLVA_GRAPH_DIR))
                      .toUtf8());
    }

    QString program() const { return home.filePath(QStringLiteral("program/kolva")); }
    QString backupFolder() const { return home.filePath(QStringLiteral("copia")); }

    struct Run
    {
        bool walked = false; // the clerk took the last step
        bool ended = false; // the process ended within the time after it
        int exitCode = -1;
        QString told; // what the clerk said
    };

    // Starts the program with the clerk's walk, waits for the walk to be done and then, for a
    // few seconds, for the process to end; a process still running is killed.
    Run run(const QString &walk, const QString &file = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KOLVA_CLERK));
        env.insert(QStringLiteral("KOLVA_CLERK_WALK"), walk);
        env.insert(QStringLiteral("KOLVA_CLERK_FILE"), file);
        p.setProcessEnvironment(env);
        p.start(program(), {});
        Run r;
        if (!p.waitForStarted(10000))
            return r;
        QElapsedTimer clock;
        clock.start();
        while (!r.walked && p.state() == QProcess::Running && clock.elapsed() < 90000) {
            p.waitForReadyRead(200);
            r.told += QString::fromUtf8(p.readAllStandardError());
            r.walked = r.told.contains(QLatin1String("clerk: done"));
        }
        r.ended = p.state() == QProcess::NotRunning || p.waitForFinished(5000);
        r.told += QString::fromUtf8(p.readAllStandardError());
        if (!r.ended) {
            p.kill();
            p.waitForFinished(5000);
        } else {
            r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        }
        return r;
    }

    QTemporaryDir home;
};

} // namespace

TEST_F(ProgramEndTest, EveryWayOutEndsTheProcess)
{
    const char *walks[] = {
        "salir", // the main panel's Salir
        "archivo-salir", // Archivo > Salir
        "manual", // the manual's preview opened and closed, then Salir
        "manual-open", // Salir with the preview open, which is then closed
        "manual-lost", // Salir once the preview's window left the screen without closing
    };
    for (const char *walk : walks) {
        SCOPED_TRACE(walk);
        const Run r = run(QString::fromLatin1(walk));
        EXPECT_TRUE(r.walked) << r.told.toStdString();
        EXPECT_TRUE(r.ended) << r.told.toStdString();
        EXPECT_EQ(r.exitCode, 0) << r.told.toStdString();
    }
}

TEST_F(ProgramEndTest, ARestoreEndsTheProcess)
{
    // A backup made by the program, then restored.
    const Run saved = run(QStringLiteral("backup"), backupFolder());
    ASSERT_TRUE(saved.walked) << saved.told.toStdString();
    ASSERT_TRUE(saved.ended) << saved.told.toStdString();
    const QString backup = QDir(backupFolder()).filePath(QStringLiteral("QV_DATABKP.MDB"));
    ASSERT_TRUE(QFile::exists(backup));

    // Restored alone, and after the manual's preview left the screen without closing.
    for (const char *walk : { "restore", "restore-manual-lost" }) {
        SCOPED_TRACE(walk);
        const Run restored = run(QString::fromLatin1(walk), backup);
        EXPECT_TRUE(restored.walked) << restored.told.toStdString();
        EXPECT_TRUE(restored.told.contains("told \"Datos Restaurados."))
            << restored.told.toStdString();
        EXPECT_TRUE(restored.ended) << restored.told.toStdString();
        EXPECT_EQ(restored.exitCode, 0) << restored.told.toStdString();
    }
}
