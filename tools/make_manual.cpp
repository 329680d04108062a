// Writes the user manual MANUAL.pdf, the same pages the program shows from its Help menu:
// make_manual <output.pdf>.
#include "frame/user_manual.h"
#include "platform/report/output_choice.h"
#include "platform/report/page_sink.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manual <output.pdf>\n");
        // Wrong usage exits with 2, and a failed write exits with 1.
        return 2;
    }
    // The offscreen platform lets it run without a display; a platform the caller set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString path = QString::fromLocal8Bit(argv[1]);
    // The chooser ignores what it is asked and returns the path from the command line, so the file
    // sink writes there without a dialog.
    report::setFileChooser([path](const QString &) { return path; });
    const auto sink = report::makeSink(report::Destination::File, report::PageFormat(), {});
    // Any result other than Yes is reported with the sink's error text.
    if (report::replayPages(*sink, user_manual::title(), user_manual::pages())
        != report::PageSink::Opened::Yes) {
        std::fprintf(stderr, "make_manual: %s\n", qPrintable(sink->errorText()));
        return 1;
    }
    return 0;
}
