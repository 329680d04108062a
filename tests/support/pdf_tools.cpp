/*
 * Runs the poppler command-line tools on a PDF and returns or parses their standard output. run is
 * the only path to the tools: on a timeout, a failed start or a nonzero exit it returns an empty
 * string, so every caller sees a failure as empty text. pageCount and images parse that text.
 */
#include "pdf_tools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pdftools {

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Waits at most 30 seconds; waitForFinished also gives false when the program never started.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString info(const QString &path)
{
    return run(QStringLiteral("pdfinfo"), { path });
}

QString text(const QString &path, int first, int last)
{
    QStringList args { QStringLiteral("-enc"), QStringLiteral("UTF-8") };
    // Zero or negative leaves the bound out, so pdftotext starts at the first page or runs to the
    // last.
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    // "-" as the output file makes pdftotext write to standard output, which run reads.
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

QString layoutText(const QString &path)
{
    return run(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
            QStringLiteral("-") });
}

int pageCount(const QString &path)
{
    // For example, "Pages:          2" gives 2; -1 when pdfinfo failed or printed no such line.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(path));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool imagesAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty();
}

QList<Image> images(const QString &path)
{
    QList<Image> out;
    // pdfimages -list prints header lines, then a dashed rule, then one row per image; every line
    // before the rule is skipped.
    bool table = false;
    for (const QString &line : run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path })
                                   .split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("----"))) {
            table = true;
            continue;
        }
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        // A mask that goes with a picture is not a picture of its own.
        if (!table || f.size() < 5 || f[2] != QLatin1String("image"))
            continue;
        // The fields are page, number, type, width and height; for example "1 0 image 640 480 ..."
        // gives {1, 640, 480}.
        out.append({ f[0].toInt(), f[3].toInt(), f[4].toInt() });
    }
    return out;
}

} // namespace pdftools
