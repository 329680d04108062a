/*
 * File and text helpers of the standard functions: NextArgument splits a command text one token at
 * a time, a few checks wrap QFileInfo, and ExecuteSqlQuiet runs a statement on AppDb.
 * SaveLoadArray writes values one per line through written and reads them back through read, so
 * the two must keep the same text form. When the path names no file, SaveLoadArray reads the path
 * text itself as values, token by token through NextArgument.
 */
#include "runtime/settings/qv_stdfu_mod_files.h"

#include "runtime/data/app_database.h"
#include "runtime/data/qv_stdfu_mod_work.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace qv_stdfu_mod {

QString NextArgument(QString &text)
{
    // Example: "a""b" c gives the token a"b and leaves " c" in text; an unterminated quote takes
    // the whole rest as the token and leaves a single blank.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    QString token;
    int next = 0;
    if (t.startsWith(QLatin1Char('"'))) {
        int i = 1;
        for (; i < t.size(); ++i) {
            if (t[i] == QLatin1Char('"')) {
                if (i + 1 < t.size() && t[i + 1] == QLatin1Char('"')) {
                    token += QLatin1Char('"');
                    ++i;
                    continue;
                }
                break;
            }
            token += t[i];
        }
        next = i + 1;
    } else {
        const int blank = t.indexOf(QLatin1Char(' '));
        token = blank < 0 ? t : t.left(blank);
        next = blank < 0 ? int(t.size()) : blank;
    }
    text = QLatin1Char(' ') + t.mid(next).trimmed();
    return token;
}

QString FileNameIfExists(const QString &path)
{
    const QFileInfo info(path);
    // Only regular files count; a directory of that name gives an empty result.
    return !path.isEmpty() && info.isFile() ? info.fileName() : QString();
}

bool FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

int FileExistsFlag(const QString &path)
{
    return FileExists(path) ? -1 : 0;
}

bool DeleteFileQuiet(const QString &path)
{
    // Also false when no such file existed.
    return QFile::remove(path);
}

void ExecuteSqlQuiet(const QString &sql)
{
    // With no application database nothing runs.
    if (db::Database *app = AppDb())
        app->execute(sql, {}, nullptr);
}

namespace {

// Text is quoted with inner quotes doubled, so read can tell it from numbers, dates and #NULL#;
// Empty writes an empty line; numbers and other kinds go through toText.
QString written(const Variant &v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
        return QString();
    case Variant::Kind::Null:
        return QStringLiteral("#NULL#");
    case Variant::Kind::Text:
        return QLatin1Char('"') + v.toText().replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
    case Variant::Kind::Date:
        return QLatin1Char('#') + v.toDate().toIso() + QLatin1Char('#');
    default:
        return v.toText();
    }
}

Variant read(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return Variant();
    if (t == QLatin1String("#NULL#"))
        return Variant::null();
    // The order of checks decides the kind: quoted text, then #date#, then a whole number that
    // fits 32 bits as Long, then any other number as double, else the bare text. So 12 reads as
    // Long, 3000000000 as double and abc as text.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return Variant(
            t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")));
    // A #...# line that is not an ISO date falls through to the number and text checks.
    if (t.size() > 2 && t.startsWith(QLatin1Char('#')) && t.endsWith(QLatin1Char('#')))
        if (const auto d = Date::fromIso(t.mid(1, t.size() - 2)))
            return Variant(*d);
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok && n >= INT32_MIN && n <= INT32_MAX)
        return Variant::longValue(int32_t(n));
    const double d = t.toDouble(&ok);
    if (ok)
        return Variant(d);
    return Variant(t);
}

} // namespace

bool SaveLoadArray(QList<ArrayItem> &values, QString &path, bool save, bool deleteAfterLoad)
{
    static const QRegularExpression arrayLine(QStringLiteral("^#ARRAY (\\d+)#$"));
    if (save) {
        if (path.trimmed().isEmpty())
            path = TempFileName();
        // QSaveFile writes to a temporary copy and replaces the target only on commit, so a failed
        // write leaves any earlier file as it was.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QTextStream out(&f);
        for (const ArrayItem &item : std::as_const(values)) {
            if (item.nested) {
                out << QStringLiteral("#ARRAY %1#").arg(item.items.size()) << '\n';
                for (const Variant &v : item.items)
                    out << written(v) << '\n';
            } else {
                out << written(item.value) << '\n';
            }
        }
        out.flush();
        return f.commit();
    }

    values.clear();
    // In this case path is left unchanged and deleteAfterLoad does not apply.
    if (!QFileInfo(path).isFile()) {
        QString rest = path;
        for (QString token = NextArgument(rest); !token.isEmpty(); token = NextArgument(rest))
            values << ArrayItem { read(token), false, {} };
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const auto m = arrayLine.match(line.trimmed());
        if (m.hasMatch()) {
            ArrayItem item;
            item.nested = true;
            // A nested block takes the next n lines, fewer if the file ends first; a count of 0
            // gives an empty nested item.
            for (int n = m.captured(1).toInt(); n > 0 && !in.atEnd(); --n)
                item.items << read(in.readLine());
            values << item;
        } else {
            values << ArrayItem { read(line), false, {} };
        }
    }
    f.close();
    if (deleteAfterLoad)
        f.remove();
    return true;
}

} // namespace qv_stdfu_mod
