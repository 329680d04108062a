// Renders a 100-page report through the report-output object to a PDF file, as the nomenclator
// and the declaration detail do: the whole run must stay under two seconds.
#include "bench_run.h"
#include "platform/report/output_choice.h"
#include "runtime/report/qvrview.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Drives one report through the QVRView calls in order: attributes and language, print setup,
// document name, the pages, then page, document and printer end. If the document name is refused,
// the printer is closed and nothing is drawn.
void drawReport(QVRView &v, int pages)
{
    int32_t px = 96, py = 96;
    v.QVAttris(QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    QString language = QStringLiteral("spa");
    v.SetLang(language);
    v.QVPrintInit(2, px, py, QStringLiteral("QVPRN.INI"), QString(), QString(), 2, 1, 9, 16838,
        11906, 0, 1, 1, 0, 1, 1);
    if (!v.QVSetDocName(QStringLiteral("Nomenclador"))) {
        v.QVEndPrinter();
        return;
    }
    const int lineHeight = 15;
    // Body rows start at y = 85 and advance by 15 while a whole row still fits above bottom. The
    // footer rule sits at bottom + 5 and the page number at bottom + 8.
    const int bottom = QVRView::PageBottom(py, lineHeight);
    for (int page = 1; page <= pages; ++page) {
        v.QVNewPage();
        v.QVAttris(QStringLiteral("Calibri"), 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        v.QVDrawText(QStringLiteral("Nomenclador de Operaciones"), 40, 30, 754, 55, 257);
        v.QvDrawRect(40, 60, 754, 78, 1, 0, 0, 0, 1, 220, 220, 220);
        v.QVAttris(QStringLiteral("Tahoma"), 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        v.QVDrawText(QStringLiteral("Código"), 44, 62, 120, 76, 256);
        v.QVDrawText(QStringLiteral("Descripción"), 130, 62, 500, 76, 256);
        v.QVDrawText(QStringLiteral("Alícuota"), 600, 62, 750, 76, 258);
        v.QVAttris(QStringLiteral("Tahoma"), 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (int y = 85; y + lineHeight <= bottom; y += lineHeight) {
            // For example, page 2 at y = 85 gives 200 + 85 / 15 = 205.
            const int code = page * 100 + y / lineHeight;
            v.QVDrawText(QString::number(code), 44, y, 120, y + lineHeight, 256);
            v.QVDrawText(
                QStringLiteral("Compraventa de inmuebles, cesión de derechos nº %1").arg(code), 130,
                y, 560, y + lineHeight, 256);
            // Code 205 gives 205 % 7 = 2, so the text is "2.500".
            v.QVDrawText(QStringLiteral("%1.500").arg(code % 7), 600, y, 750, y + lineHeight, 258);
        }
        v.QvDrawLine(40, bottom + 5, 754, bottom + 5, 1, 0, 0, 0);
        v.QVDrawText(QStringLiteral("Página %1").arg(page), 600, bottom + 8, 750,
            bottom + 8 + lineHeight, 258);
    }
    // Called once after the loop; each page after the first is started by QVNewPage alone.
    v.QVEndPage();
    v.QVEndDocument();
    v.QVEndPrinter();
}

// The chooser always answers the temporary path, so the PDF lands in dir. It is cleared at the end
// so it does not outlive the directory. A missing or empty file is reported as an error, and
// runRegistered turns that error into exit code 1.
void BM_HundredPageReportToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nomenclador.pdf"));
    report::setFileChooser([path](const QString &) { return path; });
    for (auto _ : state)
        drawReport(ReportViewer(), bench::sized(100, 5));
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        state.SkipWithError("no PDF was written");
    report::setFileChooser({});
}
// Exactly three iterations, whatever the library would choose on its own.
BENCHMARK(BM_HundredPageReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is already set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runRegistered(argc, argv) ? 0 : 1;
}
