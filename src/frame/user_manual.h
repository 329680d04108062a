// The user manual: its text, laid out on A4 pages in the output units of the reports (1/96 inch),
// so that the Help menu shows it in the program's own preview and tools/make_manual writes the
// very same pages to MANUAL.pdf.
#pragma once

#include <QList>
#include <QPicture>
#include <QString>

namespace user_manual {

QString title();
// The pages, each drawn from the top left corner of the paper.
QList<QPicture> pages();

} // namespace user_manual
