// Peak memory of the program with its three long lists open at once, each in a fresh process:
// the agent list, the deed list of a declaration and the taxpayer roll over the same database,
// next to the main window alone. The peak is the process's high-water mark of resident memory
// (VmHWM of /proc/self/status), read once everything has been shown.
#include "agents/wagentes.h"
#include "agents/wpadron.h"
#include "bench_lists.h"
#include "bench_run.h"
#include "deedlist/woperaciones.h"
#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "frame/ukolva.h"
#include "runtime/data/app_database.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

// A line of /proc/self/status in megabytes.
double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

[[noreturn]] void reportAndEnd(int rows)
{
    QApplication::processEvents();
    std::printf("%.1f %.1f %d\n", statusMb("VmHWM:"), statusMb("VmRSS:"), rows);
    std::fflush(stdout);
    std::_Exit(0);
}

// The child: the program's main window and main panel, and with "lists" the three lists.
int child(const QString &what, const QString &dataPath)
{
    app_start::Settings settings;
    settings.dataPath = dataPath;
    settings.graphPath = dataPath;
    settings.dbPassword = QStringLiteral("bench-password");
    QString message;
    auto d = app_start::openAppDatabase(settings, &message);
    if (!d)
        return 2;
    setAppDb(d.release());
    QV_DISP_MOD::setProgramEnd([] {});
    registerAgentListPanels();
    registerTaxpayerPanels();
    auto *main = new MainForm();
    main->resize(1200, 800);
    main->show();
    QV_DISP_MOD::AppRefCount(+1);
    UKOLVA::QVObjDsp();
    QV_DISP_MOD::AppRefCount(-1);
    QApplication::processEvents();
    if (what != QLatin1String("lists"))
        reportAndEnd(0);

    QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
    QApplication::processEvents();
    // The deed list and the roll wait for their callers: the roll opens inside the deed list's
    // wait, and the count is taken inside the roll's.
    QTimer::singleShot(0, [] {
        QTimer::singleShot(0, [] {
            int rows = 0;
            if (auto *agents = Panel::openedInstance<WAGENTES>())
                rows += agents->panelGrid()->rowCount();
            if (auto *deeds = Panel::openedInstance<WOPERACIONES>())
                rows += deeds->list()->rowCount();
            if (auto *roll = Panel::openedInstance<WPADRON>())
                rows += roll->list()->rowCount();
            reportAndEnd(rows);
        });
        qint16 number = 0, option = 0;
        WPADRON::QVObjDsp(number, option);
    });
    qint16 form = 0, year = 2024, month = 1, sequence = 0;
    QString agent = QString::fromLatin1(bench::ListsAgent);
    WOPERACIONES::QVObjDsp(form, agent, year, month, sequence);
    return 3;
}

QList<double> measure(const QString &what, const QString &dataPath)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), what, dataPath });
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        bench::fail(QStringLiteral("the %1 run failed").arg(what));
    QList<double> out;
    for (const QByteArray &n : p.readAllStandardOutput().trimmed().split(' '))
        out << n.toDouble();
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    struct Sizes
    {
        int taxpayers, agents, deeds;
    };
    const QList<Sizes> sets = bench::small()
        ? QList<Sizes> { { 500, 500, 500 } }
        : QList<Sizes> { { 50000, 50000, 50000 }, { 60000, 100000, 100000 } };
    std::printf("peak resident memory (VmHWM), each in a fresh process; goal: the three lists "
                "under 80 MB\n");
    for (const auto &s : sets) {
        bench::ListsInstallation data(s.taxpayers, s.agents, s.deeds);
        data.db.reset();
        const auto empty = measure(QStringLiteral("empty"), data.settings.dataPath);
        const auto lists = measure(QStringLiteral("lists"), data.settings.dataPath);
        const int rows = s.taxpayers + s.agents + s.deeds;
        if (int(lists.value(2)) != rows)
            bench::fail(QStringLiteral("the lists show %1 rows, not %2")
                            .arg(int(lists.value(2)))
                            .arg(rows));
        std::printf("roll %d, agents %d, deeds %d: main window %.1f MB; the three lists open "
                    "%.1f MB (%s)\n",
            s.taxpayers, s.agents, s.deeds, empty.value(0), lists.value(0),
            bench::verdict(lists.value(0) <= 80));
        std::fflush(stdout);
    }
    return 0;
}
