#include "frame/app_start.h"
#include "frame/pinicio_mod.h"
#include "runtime/app_database.h"
#include "runtime/messages.h"
#include "runtime/regional.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    regional::setFromSystem();
    const auto settings = app_start::readSettings(QCoreApplication::applicationFilePath());
    QString message;
    auto database = app_start::openAppDatabase(settings, &message);
    if (!database) {
        messages::error(message);
        return 1;
    }
    db::DbError e;
    if (!PINICIO_MOD::UpgradeDatabase(*database, &e)) {
        messages::error(QStringLiteral("Error No. %1 : %2").arg(e.number).arg(e.text));
        return 1;
    }
    setAppDb(database.get());
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("KOLVA"));
    w.resize(1024, 700);
    w.show();
    const int rc = app.exec();
    setAppDb(nullptr);
    return rc;
}
