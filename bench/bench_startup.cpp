// Start-up to the main panel on a database of realistic size (100,000 deeds with 300,000
// operation lines): opening the encrypted file, the schema upgrade of every start, the main
// window and the main panel with its version, in turns with a keyed open of the same file and an
// empty MDI window. The data set is built once. Then a cold start: a new process of this program
// until the main panel's first paint, in turns with a new process that paints an empty MDI
// window after a keyed open of the same file. Medians and the median of the rounds' ratios.
#include "frame/app_start.h"
#include "frame/mainform.h"
#include "frame/pinicio_mod.h"
#include "frame/qv_disp_mod.h"
#include "frame/schema.h"
#include "frame/ukolva.h"
#include "platform/db/statement.h"
#include "runtime/data/app_database.h"

#include "bench_side_by_side.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const int Deeds = bench::sized(100000, 1000);
constexpr int LinesPerDeed = 3;

struct Installation
{
    QTemporaryDir dir;
    app_start::Settings settings;

    Installation()
    {
        settings.dataPath = dir.path() + QLatin1Char('/');
        settings.graphPath = settings.dataPath;
        settings.dbPassword = QStringLiteral("bench-password");
        QString message;
        auto d = app_start::openAppDatabase(settings, &message);
        db::DbError e;
        if (!d || !PINICIO_MOD::UpgradeDatabase(*d, &e)) {
            std::fprintf(stderr, "cannot build the data set: %s\n", qPrintable(message + e.text));
            std::abort();
        }
        // Ten agents, each with its deeds of protocol "A" over several years.
        const QString deeds = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
            "PCabEsSec, DecAno, DecMes, DecSec, PCabFecha, PCabMes, PCabAno, PCabTotalSel, "
            "PCabCantOper, PCabAnula) "
            "SELECT 'S-' || (i % 10), 'A', i / 10 + 1, 2010 + (i / 10) % 8, 0, 0, "
            "2010 + (i / 10) % 8, i % 12 + 1, 0, '2013-05-02', i % 12 + 1, "
            "2010 + (i / 10) % 8, 1234500, %2, 'N' FROM n")
                                  .arg(Deeds - 1)
                                  .arg(LinesPerDeed);
        const QString lines = QStringLiteral(
            "WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1) "
            "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, "
            "PCabEsBis, PCabEsSec, PDetOperaNro, PDetOperaDesc, PDetAlic, PDetBImp, "
            "PDetImpCalc, PDetImpSel, PDetPercibe) "
            "SELECT j, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
            "100 + j, 'Compraventa de inmuebles', 15000, 1000000000, 1500000, 1500000, 'S' "
            "FROM PERCABE, k")
                                  .arg(LinesPerDeed);
        if (!d->beginTrans(&e) || !d->execute(deeds, {}, &e) || !d->execute(lines, {}, &e)
            || !d->commitTrans(&e)) {
            std::fprintf(stderr, "cannot build the data set: %s\n", qPrintable(e.text));
            std::abort();
        }
        if (count(*d, "PERCABE") != Deeds || count(*d, "PERDETA") != Deeds * LinesPerDeed) {
            std::fprintf(stderr, "the data set is incomplete\n");
            std::abort();
        }
    }

    static qint64 count(db::Database &d, const char *table)
    {
        db::Statement stmt(d, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
        return stmt.step() == db::Statement::Step::Row ? stmt.int64(0) : -1;
    }
};

Installation &installation()
{
    static Installation i;
    return i;
}

// Start-up in this process to the main panel: open, upgrade, main window and main panel; the
// close afterwards is not timed.
double startToMainPanel()
{
    Installation &inst = installation();
    std::unique_ptr<db::Database> d;
    MainForm *main = nullptr;
    const double ms = bench::timed([&] {
        QString message;
        d = app_start::openAppDatabase(inst.settings, &message);
        if (!d) {
            std::fprintf(stderr, "cannot open: %s\n", qPrintable(message));
            std::abort();
        }
        setAppDb(d.get());
        main = new MainForm();
        main->show();
        QV_DISP_MOD::AppRefCount(+1);
        UKOLVA::QVObjDsp();
        QV_DISP_MOD::AppRefCount(-1);
        QCoreApplication::processEvents();
    });
    if (!Panel::openedInstance<UKOLVA>()) {
        std::fprintf(stderr, "the main panel did not open\n");
        std::abort();
    }
    main->close();
    for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
        delete w;
    delete main;
    setAppDb(nullptr);
    d.reset();
    QCoreApplication::processEvents();
    return ms;
}

// The least a start needs: a keyed open of the same file and an empty MDI window shown.
double openAndEmptyWindow()
{
    Installation &inst = installation();
    std::unique_ptr<db::Database> d;
    QMainWindow *main = nullptr;
    const double ms = bench::timed([&] {
        db::DbError e;
        d = db::Database::open(inst.settings.dataPath + QStringLiteral("QV_DATA.MDB"),
            inst.settings.dbPassword, db::Database::OpenMode::ReadWrite, &e);
        if (!d)
            std::abort();
        main = new QMainWindow();
        auto *area = new QMdiArea(main);
        main->setCentralWidget(area);
        area->addSubWindow(new QLabel(QStringLiteral("KOLVA")))->show();
        main->show();
        QCoreApplication::processEvents();
    });
    delete main;
    d.reset();
    QCoreApplication::processEvents();
    return ms;
}

// Says "painted" and ends the process at the first paint of the watched widget.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            std::printf("painted\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

// The child processes of the cold start: "main" starts as the program does, "empty" paints an
// empty MDI window after a keyed open of the same file.
int coldChild(const QString &mode, const QString &dataPath)
{
    app_start::Settings settings;
    settings.dataPath = dataPath;
    settings.graphPath = dataPath;
    settings.dbPassword = QStringLiteral("bench-password");
    FirstPaint watch;
    if (mode == QLatin1String("main")) {
        QString message;
        auto d = app_start::openAppDatabase(settings, &message);
        if (!d)
            return 2;
        setAppDb(d.release());
        QV_DISP_MOD::setProgramEnd([] {});
        auto *main = new MainForm();
        main->show();
        QV_DISP_MOD::AppRefCount(+1);
        UKOLVA::QVObjDsp();
        QV_DISP_MOD::AppRefCount(-1);
        Panel *panel = Panel::openedInstance<UKOLVA>();
        if (!panel)
            return 3;
        panel->installEventFilter(&watch);
    } else {
        db::DbError e;
        auto d = db::Database::open(dataPath + QStringLiteral("QV_DATA.MDB"), settings.dbPassword,
            db::Database::OpenMode::ReadWrite, &e);
        if (!d)
            return 2;
        d.release();
        auto *main = new QMainWindow();
        auto *area = new QMdiArea(main);
        main->setCentralWidget(area);
        auto *panel = new QLabel(QStringLiteral("KOLVA"));
        area->addSubWindow(panel);
        main->show();
        panel->show();
        panel->installEventFilter(&watch);
    }
    return QApplication::exec();
}

// Milliseconds from starting a child until it says it painted.
double coldStart(const QString &mode)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--cold"), mode, installation().settings.dataPath });
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (child.canReadLine() && child.readLine().startsWith("painted"))
            break;
        if (t.elapsed() > 30000) {
            child.kill();
            std::fprintf(stderr, "the %s start never painted\n", qPrintable(mode));
            std::abort();
        }
        child.waitForReadyRead(5);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    child.waitForFinished();
    if (child.exitCode() != 0) {
        std::fprintf(stderr, "the %s start failed (%d)\n", qPrintable(mode), child.exitCode());
        std::abort();
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--cold")
        return coldChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    installation();
    QV_DISP_MOD::setProgramEnd([] {});
    bench::header("program", "empty MDI");
    bench::sideBySide("start-up in this process to the main panel", bench::rounds(7),
        startToMainPanel, openAndEmptyWindow);
    bench::sideBySide(
        "cold start to the first paint of the main panel", bench::rounds(7),
        [] { return coldStart(QStringLiteral("main")); },
        [] { return coldStart(QStringLiteral("empty")); });
    return 0;
}
