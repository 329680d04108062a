// Points the home folder, and where the desktop keeps its folders' names, at a test's own folder
// while the object lives, so that its documents folder is the test's to make or leave out.
#pragma once

#include <QByteArray>
#include <QString>

class HomeFolder
{
public:
    explicit HomeFolder(const QString &path)
        : m_home(qgetenv("HOME"))
        , m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", path.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/.config")).toLocal8Bit());
    }
    ~HomeFolder()
    {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
    }
    HomeFolder(const HomeFolder &) = delete;
    HomeFolder &operator=(const HomeFolder &) = delete;

private:
    QByteArray m_home, m_config;
};
