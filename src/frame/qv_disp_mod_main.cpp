#include "frame/qv_disp_mod_main.h"

#include "runtime/data/qv_stdfu_mod_work.h"
#include "runtime/dialogs/qv_locfu_mod.h"

#include "frame/app_start.h"
#include "frame/mainform.h"
#include "frame/pinicio_mod.h"
#include "frame/qv_disp_mod.h"
#include "frame/sistema_version.h"
#include "frame/ukolva.h"
#include "frame/wacerca.h"
#include "platform/delimited/windows1252.h"
#include "platform/fonts/font_map.h"
#include "platform/report/preview_window.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/wqvabout.h"
#include "runtime/fields/qv_axfun_forms.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/report/qvrview.h"
#include "runtime/settings/language.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "runtime/settings/regional.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace QV_DISP_MOD {

namespace {

app_start::Settings g_settings;
std::unique_ptr<db::Database> g_db;

QString fileFor(const QString &dataPath)
{
    return dataPath + QStringLiteral("QV_DATA.MDB");
}

void closeWorkDatabase()
{
    // In memory only: closing it drops whatever work tables are left.
    qv_stdfu_mod::WorkDatabase(0);
}

} // namespace

QString DataPath()
{
    return g_settings.dataPath;
}

QString DatabaseFile()
{
    return fileFor(g_settings.dataPath);
}

QString DatabasePassword()
{
    return g_settings.dbPassword;
}

void setInstallation(const QString &dataPath, const QString &password)
{
    g_settings.dataPath
        = dataPath.endsWith(QLatin1Char('/')) ? dataPath : dataPath + QLatin1Char('/');
    g_settings.dbPassword = password;
}

void CloseAppDb()
{
    setAppDb(nullptr);
    g_db.reset();
}

bool ReopenAppDb(QString *message)
{
    CloseAppDb();
    g_db = app_start::openAppDatabase(g_settings, message);
    setAppDb(g_db.get());
    return g_db != nullptr;
}

void HideFormsAndWait(const std::function<void(int)> &pause)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->inherits("report::PreviewWindow"))
            w->hide();
    while (ReportViewer().IsAlive().toInt64() != 0) {
        if (pause)
            pause(800);
        else
            qv_stdfu_mod::SleepMs(800);
        QCoreApplication::processEvents();
        // A preview that is no longer on the screen cannot be closed by the user: waiting for
        // it would keep the process running with no window left.
        if (report::PreviewWindow::onScreenCount() == 0)
            break;
    }
}

void EndProgram()
{
    CloseAppDb();
    closeWorkDatabase();
    HideFormsAndWait();
    // Nothing further runs: no window's closing code, no unwinding of nested event loops into
    // code that would use the closed database.
    std::_Exit(0);
}

void RunFrameCommand(int code)
{
    if (code == 0) {
        if (MainForm *main = MainForm::instance())
            main->close();
    } else if (code >= 50) {
        if (QWidget *w = QApplication::focusWidget()) {
            QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
            QApplication::postEvent(
                w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
        }
    }
}

void registerFrameOpeners()
{
    registerOpener(QStringLiteral("PINICIO"), [] {
        if (db::Database *d = AppDb()) {
            db::DbError e;
            if (!PINICIO_MOD::UpgradeDatabase(*d, &e))
                messages::show(QStringLiteral("Error No. %1 : %2").arg(e.number).arg(e.text));
        }
    });
    registerOpener(QStringLiteral("WACERCA"), [] { WACERCA::QVObjDsp(); });
    registerOpener(QStringLiteral("WQVABOUT"), [] {
        // The program's version is the one the database's version row records, as on the main
        // panel.
        SistemaVersion v;
        if (db::Database *d = AppDb(); d && readSistemaVersion(*d, &v))
            QCoreApplication::setApplicationVersion(
                qv_stdfu_mod::FormatPicture(Variant(v.version), QStringLiteral("#0.0;-0.0")));
        WQVABOUT::QVObjDsp(MainForm::instance());
    });
    registerOpener(QStringLiteral("UKOLVA"), [] { UKOLVA::QVObjDsp(); });
}

int Start(const QString &programPath, std::function<void()> programEnd)
{
    // Settings: only the data and image folders and the password matter.
    g_settings = app_start::readSettings(programPath);
    qv_stdfu_mod::SetGraphPath(g_settings.graphPath);
    // Every window the program opens, the toolkit's own (file dialogs, progress) included, shows
    // the program's icon rather than the toolkit's.
    QApplication::setWindowIcon(MainForm::programIcon());
    QV_AXFUN::LoadSystemMetrics();
    regional::setFromSystem();
    fonts::installSubstitutions();
    messages::setDefaultTitle(QStringLiteral("KOLVA"));

    if (!windows1252::available()) {
        messages::error(QStringLiteral("Esta instalación no puede convertir texto "
                                       "Windows-1252, que usan los archivos de importación y de "
                                       "presentación. Instale el soporte ICU de Qt."));
        return 2;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString message;
    g_db = app_start::openAppDatabase(g_settings, &message);
    if (!g_db) {
        QApplication::restoreOverrideCursor();
        messages::error(message);
        return 1;
    }
    setAppDb(g_db.get());

    registerFrameOpeners();
    setProgramEnd(programEnd ? std::move(programEnd) : std::function<void()>(EndProgram));
    // The one database error that ends the program ends it the same way.
    QV_LOCFU_MOD::setProgramEnd([] { QV_DISP_MOD::EndProgramNow(); });

    auto *main = new MainForm();
    main->setWindowIcon(MainForm::programIcon());
    // Without a window manager to maximise it, the window still covers the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();

    // The +1 keeps the count above zero while the main panel opens; if it closes itself
    // meanwhile, the -1 ends the program.
    AppRefCount(+1);
    UKOLVA::QVObjDsp();
    QApplication::restoreOverrideCursor();
    AppRefCount(-1);
    return 0;
}

int Main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOLVA"));
    if (!language::useSpanish())
        qWarning("Qt's Spanish translations are missing: its own texts stay in English.");
    const int rc = Start(QCoreApplication::applicationFilePath());
    if (rc != 0)
        return rc;
    app.exec();
    // The main window closed with no panel left to end the program.
    CloseAppDb();
    closeWorkDatabase();
    std::_Exit(0);
}

} // namespace QV_DISP_MOD
