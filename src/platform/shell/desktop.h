// Hands documents, folders and addresses (mailto:, http:) to the desktop's own programs.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace shell {

// A local file or folder becomes a file URL (relative names against the current folder); a text
// that starts with a scheme such as "mailto:" or "https:" is taken as an address.
QUrl urlFor(const QString &target);

// Opens the URL with the desktop's program without waiting; false when no program took it.
bool openUrl(const QUrl &url);

// Replaces what openUrl does (tests record the URLs instead of starting programs); an empty
// function puts the desktop back. Returns the one it replaces.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace shell
