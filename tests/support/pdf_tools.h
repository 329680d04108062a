// Reads back a PDF written by a test through poppler's pdfinfo, pdftotext and pdfimages; tests
// skip their PDF checks when the tools are not installed.
#pragma once

#include <QList>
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

// One picture drawn in the PDF, as pdfimages -list reports it.
struct Image
{
    int page = 0;
    int width = 0; // pixels of the picture itself
    int height = 0;
};
// The pictures of every page, in page order; empty when pdfimages is missing or failed.
QList<Image> images(const QString &path);
bool imagesAvailable();

} // namespace pdftools
