// The clerk at the real program: a library loaded into build/app/kolva with LD_PRELOAD by the
// tests that start the program, so that nothing in the program itself is there for them. Once
// the application object exists it plays the walk named by KOLVA_CLERK_WALK through the windows,
// one step at a time, and tells each step on the error output ("clerk: ..."); "clerk: done" once
// the last one is taken. A step that does not come about in time is told and ends the walk.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Step
{
    QString name;
    std::function<bool()> take; // true once taken; tried again until then
};

void tell(const QString &text)
{
    std::fprintf(stderr, "clerk: %s\n", qPrintable(text));
    std::fflush(stderr);
}

QWidget *shown(const QString &objectName)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == objectName)
            return top;
        if (auto *w = top->findChild<QWidget *>(objectName); w && w->isVisible())
            return w;
    }
    return nullptr;
}

// A menu entry of the main window, by the id it was made with.
Step menu(const QString &id)
{
    return { QStringLiteral("menu ") + id, [id] {
                QWidget *main = shown(QStringLiteral("MainForm"));
                QAction *a = main ? main->findChild<QAction *>(id) : nullptr;
                if (!a || !a->isEnabled() || !shown(QStringLiteral("UKOLVA")))
                    return false;
                // From the event loop, as a click on the menu comes.
                QTimer::singleShot(0, a, &QAction::trigger);
                return true;
            } };
}

Step click(const QString &button)
{
    return { QStringLiteral("click ") + button, [button] {
                auto *b = qobject_cast<QAbstractButton *>(shown(button));
                if (!b || !b->isEnabled())
                    return false;
                QTimer::singleShot(0, b, &QAbstractButton::click);
                return true;
            } };
}

Step closeWindow(const QString &objectName)
{
    return { QStringLiteral("close ") + objectName, [objectName] {
                QWidget *w = shown(objectName);
                if (!w)
                    return false;
                w->window()->close();
                return true;
            } };
}

// The window leaves the screen without closing, as when another program destroys it: the
// program still counts it as shown.
Step loseWindow(const QString &objectName)
{
    return { QStringLiteral("lose ") + objectName, [objectName] {
                QWidget *w = shown(objectName);
                if (!w)
                    return false;
                w = w->window();
                w->hide();
                w->setAttribute(Qt::WA_DontShowOnScreen);
                w->show();
                return true;
            } };
}

Step gone(const QString &objectName)
{
    return { QStringLiteral("gone ") + objectName, [objectName] { return !shown(objectName); } };
}

// Answers with OK the message box whose text starts so.
Step message(const QString &start)
{
    return { QStringLiteral("message ") + start, [start] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    auto *box = qobject_cast<QMessageBox *>(top);
                    if (!box || !box->isVisible() || !box->text().startsWith(start))
                        continue;
                    QTimer::singleShot(0, box, &QDialog::accept);
                    return true;
                }
                return false;
            } };
}

// Names the file (or opens the folder) in the file dialog and accepts it, again each round
// until the dialog goes.
Step chooseFile(const QString &file)
{
    auto chosen = std::make_shared<bool>(false);
    return { QStringLiteral("choose ") + file, [file, chosen] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    auto *dialog = qobject_cast<QFileDialog *>(top);
                    if (!dialog || !dialog->isVisible())
                        continue;
                    // Typed into the name box, as the clerk types it (the dialog does not
                    // overwrite the box while it has the focus).
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    if (dialog->fileMode() == QFileDialog::Directory)
                        dialog->setDirectory(file);
                    else if (name)
                        name->setText(file);
                    else
                        dialog->selectFile(file);
                    QTimer::singleShot(0, dialog, &QDialog::accept);
                    *chosen = true;
                    return false;
                }
                return *chosen;
            } };
}

std::vector<Step> walk(const QString &name)
{
    const QString file = qEnvironmentVariable("KOLVA_CLERK_FILE");
    const Step mainPanel = { QStringLiteral("main panel"),
        [] { return shown(QStringLiteral("UKOLVA")) != nullptr; } };
    if (name == QLatin1String("salir"))
        return { mainPanel, click(QStringLiteral("qvBtn5")) };
    if (name == QLatin1String("archivo-salir"))
        return { mainPanel, menu(QStringLiteral("Qv_exit")) };
    if (name == QLatin1String("manual"))
        return { mainPanel, menu(QStringLiteral("Id_manual_del_usuario")),
            closeWindow(QStringLiteral("ReportPreview")), gone(QStringLiteral("ReportPreview")),
            click(QStringLiteral("qvBtn5")) };
    if (name == QLatin1String("manual-open"))
        return { mainPanel, menu(QStringLiteral("Id_manual_del_usuario")),
            { QStringLiteral("preview"),
                [] { return shown(QStringLiteral("ReportPreview")) != nullptr; } },
            click(QStringLiteral("qvBtn5")), gone(QStringLiteral("MainForm")),
            closeWindow(QStringLiteral("ReportPreview")) };
    if (name == QLatin1String("manual-lost"))
        return { mainPanel, menu(QStringLiteral("Id_manual_del_usuario")),
            loseWindow(QStringLiteral("ReportPreview")), click(QStringLiteral("qvBtn5")) };
    if (name == QLatin1String("backup"))
        return { mainPanel, menu(QStringLiteral("Id_salvar_datos_del_sistema")), chooseFile(file),
            message(QStringLiteral("Datos Salvados")), click(QStringLiteral("qvBtn5")) };
    if (name == QLatin1String("restore"))
        return { mainPanel, menu(QStringLiteral("Id_restaurar_datos_del_sistema")),
            message(QStringLiteral("Para Restaurar")), chooseFile(file),
            message(QStringLiteral("Datos Restaurados")) };
    if (name == QLatin1String("restore-manual-lost"))
        return { mainPanel, menu(QStringLiteral("Id_manual_del_usuario")),
            loseWindow(QStringLiteral("ReportPreview")),
            menu(QStringLiteral("Id_restaurar_datos_del_sistema")),
            message(QStringLiteral("Para Restaurar")), chooseFile(file),
            message(QStringLiteral("Datos Restaurados")) };
    return {};
}

void start()
{
    const QString name = qEnvironmentVariable("KOLVA_CLERK_WALK");
    auto steps = std::make_shared<std::vector<Step>>(walk(name));
    if (steps->empty()) {
        tell(QStringLiteral("no walk named \"%1\"").arg(name));
        return;
    }
    auto *timer = new QTimer(qApp);
    auto next = std::make_shared<size_t>(0);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    auto toldBoxes = std::make_shared<QList<QPointer<QMessageBox>>>();
    QObject::connect(timer, &QTimer::timeout, [=] {
        // Every message the program shows is told, answered by a step or not.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (box && box->isVisible() && !toldBoxes->contains(box)) {
                toldBoxes->append(box);
                tell(QStringLiteral("told \"%1\"").arg(box->text()));
            }
        }
        const Step &step = (*steps)[*next];
        if (step.take()) {
            tell(step.name);
            since->restart();
            if (++*next == steps->size()) {
                tell(QStringLiteral("done"));
                timer->stop();
            }
        } else if (since->elapsed() > 30000) {
            tell(QStringLiteral("gave up waiting for ") + step.name);
            timer->stop();
        }
    });
    timer->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
