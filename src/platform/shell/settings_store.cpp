/*
 * Keeps registry-like keys and values in an INI file through QSettings, opening the file again for
 * each call. group normalises key paths to lower case with "/" between their parts, and entry adds
 * the value name as the last part. Each value is stored as text with a type prefix, which value
 * reads back to tell text from numbers. createKey writes a marker entry so that a key with no
 * values still exists. A process-wide static can replace the default file.
 */
#include "platform/shell/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace shell {

namespace {

// When empty, defaultFile falls back to the user's configuration folder.
QString g_defaultFile;

const QString KeyMark = QStringLiteral("@key");
const QString DefaultValue = QStringLiteral("@default");
const QString TextPrefix = QStringLiteral("sz:");
const QString NumberPrefix = QStringLiteral("dword:");

QString group(const QString &keyPath)
{
    // For example, " Software\\App//Sub " becomes "software/app/sub", so case, the kind of
    // separator, and doubled or leading separators never make distinct keys.
    QString g = keyPath.trimmed().toLower();
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = g.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

QString entry(const QString &keyPath, const QString &name)
{
    // With key path "App", an empty name gives "app/@default" and "Size" gives "app/size"; an
    // empty path puts the value at the top level of the file.
    const QString n = name.isEmpty() ? DefaultValue : name.toLower();
    const QString g = group(keyPath);
    return g.isEmpty() ? n : g + QLatin1Char('/') + n;
}

} // namespace

SettingsStore::SettingsStore(const QString &filePath)
    : m_file(filePath)
{ }

QString SettingsStore::defaultFile()
{
    if (!g_defaultFile.isEmpty())
        return g_defaultFile;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/registry.ini");
}

void SettingsStore::setDefaultFile(const QString &filePath)
{
    g_defaultFile = filePath;
}

bool SettingsStore::hasKey(const QString &keyPath) const
{
    const QSettings s(m_file, QSettings::IniFormat);
    const QString g = group(keyPath);
    // The root path always exists.
    if (g.isEmpty())
        return true;
    if (s.contains(g + QLatin1Char('/') + KeyMark))
        return true;
    // A key under it being there implies it, as in a registry.
    const QString prefix = g + QLatin1Char('/');
    // This scans every key in the file, so its cost grows with the size of the store.
    const QStringList keys = s.allKeys();
    for (const QString &k : keys)
        if (k.startsWith(prefix))
            return true;
    return false;
}

bool SettingsStore::createKey(const QString &keyPath)
{
    if (hasKey(keyPath))
        return true;
    QSettings s(m_file, QSettings::IniFormat);
    // Only the marker's presence is tested by hasKey; its value is never read.
    s.setValue(entry(keyPath, KeyMark), true);
    // Syncing at once lets status report a failed write to the caller here rather than when the
    // object is destroyed.
    s.sync();
    return s.status() == QSettings::NoError;
}

SettingsStore::ValueType SettingsStore::value(
    const QString &keyPath, const QString &name, QString *text, qint32 *number) const
{
    const QSettings s(m_file, QSettings::IniFormat);
    const QString k = entry(keyPath, name);
    if (!s.contains(k))
        return ValueType::Missing;
    // A stored value that has neither prefix comes back as Other.
    const QString stored = s.value(k).toString();
    if (stored.startsWith(TextPrefix)) {
        if (text)
            *text = stored.mid(TextPrefix.size());
        return ValueType::Text;
    }
    if (stored.startsWith(NumberPrefix)) {
        bool ok = false;
        // A number prefix followed by text that is not a 32-bit integer, such as "dword:abc", also
        // gives Other.
        const qint32 n = stored.mid(NumberPrefix.size()).toInt(&ok);
        if (ok) {
            if (number)
                *number = n;
            return ValueType::Number;
        }
    }
    return ValueType::Other;
}

bool SettingsStore::setText(const QString &keyPath, const QString &name, const QString &text)
{
    // The prefix keeps text that looks like a number a Text value; "42" is stored as "sz:42".
    return write(keyPath, name, TextPrefix + text);
}

bool SettingsStore::setNumber(const QString &keyPath, const QString &name, qint32 number)
{
    return write(keyPath, name, NumberPrefix + QString::number(number));
}

bool SettingsStore::write(const QString &keyPath, const QString &name, const QString &stored)
{
    QSettings s(m_file, QSettings::IniFormat);
    s.setValue(entry(keyPath, name), stored);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace shell
