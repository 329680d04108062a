// Reads back a PDF written by a test through poppler's pdfinfo and pdftotext; tests skip their
// PDF checks when the tools are not installed.
#pragma once

#include <QString>

namespace pdftools {

bool available();
// pdfinfo's report ("Pages: 2", "Page size: ... (A4)"); empty when it failed.
QString info(const QString &path);
// The text of pages first..last (0 for all), as pdftotext lays it out.
QString text(const QString &path, int first = 0, int last = 0);
// The text of every page with its lines as they stand on the page.
QString layoutText(const QString &path);
int pageCount(const QString &path);

} // namespace pdftools
