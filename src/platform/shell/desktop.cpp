#include "platform/shell/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace shell {

namespace {
UrlOpener g_opener;
}

QUrl urlFor(const QString &target)
{
    const QString t = target.trimmed();
    // Two letters at least, so that nothing like a drive letter is taken for a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(t).hasMatch())
        return QUrl(t, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath());
}

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener old = std::move(g_opener);
    g_opener = std::move(opener);
    return old;
}

} // namespace shell
