/*
 * Reads text of sections and key=value lines into one hash keyed by a lower-cased "section\nkey"
 * slot, so lookups ignore the case and surrounding blanks of both names. load reads the file as
 * UTF-8 and passes the text to parse, and value builds the same slot to look a key up. The two
 * finders look in a folder for a name, trying the exact spelling first and then scanning the
 * entries for a match without regard to case.
 */
#include "platform/shell/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

// A newline never occurs in a parsed name, because parse splits the text on it, so two different
// section and key pairs never share a slot; for example, section " Main " and key "Path" give
// "main\npath".
QString slot(const QString &section, const QString &key)
{
    return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}

} // namespace

std::optional<IniFile> IniFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(QString::fromUtf8(file.readAll()));
}

IniFile IniFile::parse(const QString &text)
{
    IniFile ini;
    QString section;
    // Splitting on '\n' alone leaves a '\r' at the end of CRLF lines, and the trim below removes
    // it.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('#')))
            continue;
        // A header with no ']' after the '[' keeps the previous section, and "[]" sets the empty
        // section, which is also where lines before any header go.
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            if (end > 0)
                section = line.mid(1, end - 1);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no '=' (-1) or with an empty key ("=x", 0) is ignored.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a lone quote character from being stripped; mismatched quotes such
        // as "x' stay as written.
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
            value = value.mid(1, value.size() - 2);
        }
        const QString k = slot(section, line.left(eq));
        // The first occurrence wins, so later duplicates are dropped, including ones that differ
        // only in case.
        if (!ini.m_values.contains(k))
            ini.m_values.insert(k, value);
    }
    return ini;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const auto it = m_values.constFind(slot(section, key));
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QString findFileAnyCase(const QString &folder, const QString &fileName)
{
    // An empty folder means the current directory.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (fileName.isEmpty() || !dir.exists())
        return QString();
    // The exact spelling wins over entries that differ from it only in case.
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

QString findFileAnyExtensionCase(
    const QString &folder, const QString &baseName, const QString &extension)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString exact = baseName + QLatin1Char('.') + extension;
    if (QFileInfo(dir.filePath(exact)).isFile())
        return dir.filePath(exact);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        // Equal length and the same base name with its dot (matched case-sensitively) leave only
        // the extension to differ; with base "Data" and extension "ini", "Data.INI" matches but
        // "data.ini" does not.
        if (entry.size() != exact.size() || !entry.startsWith(baseName + QLatin1Char('.')))
            continue;
        if (entry.mid(baseName.size() + 1).compare(extension, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

} // namespace shell
