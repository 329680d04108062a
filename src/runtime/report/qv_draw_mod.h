// A second drawing toolkit that prints straight on the program's printer object (destination
// "PRN", in twips) rather than through the report-output object, with a writer of absolutely
// positioned HTML pages. Every text the HTML writer puts into a page is escaped.
#pragma once

#include "platform/values/variant.h"
#include "runtime/report/printer_object.h"

#include <QColor>
#include <QPainter>
#include <QString>
#include <cstdint>

namespace QV_DRAW_MOD {

// The printer object behind destination "PRN" (compared without regard to case). Other
// destinations name a preview surface the program does not have: drawing on them does nothing.
PrinterObject &Printer();

// Pixel drawing on a device context, positions in twips turned into pixels.
void Draw3DFrame(QPainter &dc, int32_t left, int32_t top, int32_t width, int32_t height, bool fill,
    bool sunken, const QColor &fillColour);
// Fills the rectangle (pixels) with the colour, which becomes the background colour; gives back
// the one before.
QColor FillSolid(
    QPainter &dc, int32_t x, int32_t y, int32_t width, int32_t height, const QColor &colour);

void SetFont(const QString &dest, bool firstCall, const QString &name, double size, bool bold,
    bool italic, bool underline, bool strikeOut, const QColor &fore, const QColor &fill,
    int fillStyle);

struct FontFace
{
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
// The face the device would really use for the font asked.
FontFace ResolveFont(QPaintDevice *dc, const FontFace &asked);

// Alignment 1 right, 2 centred, anything else left.
void PrintAligned(const QString &dest, double vBase, double hBase, const QString &text,
    int alignment, double left, double top, double width);
// Narrows the box to the picture's proportions.
void FitAspect(int16_t &left, int16_t &top, int16_t &right, int16_t &bottom, double pictureWidth,
    double pictureHeight);
void DrawLineBox(const QString &dest, double vBase, int drawWidth, int fillStyle,
    const QColor &fillColour, double x1, double y1, double x2, double y2, const QColor &colour,
    bool box, bool filled);
// Mode -1 saves fill colour, fill style and drawing width; any other mode puts them back.
void SaveDrawState(int mode, const QString &dest);
// The picture is found by its name in the pictures folder (ResolveImagePath).
void DrawPicture(const QString &dest, double vBase, double hBase, const QString &path, double left,
    double top, double width, double height);
bool FitsWidth(const QString &dest, const QString &text, int n, double width);
void SplitLine(
    const QString &dest, const QString &text, double width, QString &line, QString &rest);
void PrintWrapped(const QString &dest, double vBase, double hBase, const QString &text,
    int alignment, double left, double top, double width, double height);
// Prints the text as one line on a document of its own; false when it could not be printed.
bool SendToPrinterPort(const QString &text);

struct PrinterSettings
{
    QString printer;
    int mode = 0;
    int orientation = 1; // 1 portrait, 2 landscape
    int paperSize = 9; // 9 A4; 256 takes the length and width below
    int paperLength = 0; // twips
    int paperWidth = 0;
    int scale = 100;
    int copies = 1;
    int defaultSource = 0;
    int printQuality = 0; // dots per inch when positive
    int color = 2; // 1 monochrome, 2 colour
    int duplex = 1;
};
// Reads the printer settings of a section, each key with its default, and applies them to the
// printer object; every setting that cannot be applied is skipped. Gives 0.
int ApplyPrinterSettings(
    const QString &file, const QString &section, const PrinterSettings &defaults);
// A key of a settings file: the program's own ".ini" when no file is named, a bare name beside
// the program. Text when the default is text, a whole number when it is a number.
Variant ReadSetting(
    const QString &file, const QString &section, const QString &key, const Variant &defaultValue);

void HtmlText(const QString &id, int32_t vBase, const QString &text, int32_t left, int32_t top,
    int32_t borderWidth);
// Colours as six hexadecimal digits.
void HtmlStyle(const QString &name, const QString &family, double size, bool bold, bool italic,
    bool underline, bool strikeOut, const QString &colour, const QString &backColour);
// Part 0 opens the page and its style block, 1 closes the head, 2 closes the page.
void HtmlFrame(int part, const QString &title);
// Writes one line of markup as given (the caller's markup, not escaped).
void HtmlWriteLine(const QString &line);
// Opens a new temporary file for the page; gives its number, 0 when it cannot be made.
int HtmlOpen();
void HtmlClose();
QString HtmlPath();

} // namespace QV_DRAW_MOD
