/*
 * Draws report output straight onto the shared printer object, and writes one absolutely
 * positioned HTML page at a time to a temporary file. Drawing calls reach the device only for
 * destination "PRN"; every other destination turns them into no-ops. Font, colour and fill state
 * lives in one shared record, refreshed from the device after each font change so that later calls
 * only touch what differs. The HTML writer keeps one open file at a time. Its pieces must be
 * written in order: HtmlOpen, HtmlFrame 0, the style rules, HtmlFrame 1, the text, HtmlFrame 2,
 * then HtmlClose.
 */
#include "runtime/report/qv_draw_mod.h"

#include "platform/fonts/font_map.h"
#include "platform/report/report_types.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cmath>
#include <memory>

namespace QV_DRAW_MOD {

namespace {

// Divisor that turns twip positions into pixels in Draw3DFrame; for example, a left of 150 becomes
// pixel 10, and any remainder is dropped.
constexpr int kTwipsPerPixel = 15;

// The font, colours and fill last set on the destination, and a saved copy of the fill and width.
struct DrawRecord
{
    // What the device reported after the last SetFont; SetFont compares each request against these
    // fields.
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor fore = Qt::black;
    QColor fill = Qt::black;
    int fillStyle = 1;
    // Single save slot used by SaveDrawState, so a second save overwrites the first.
    QColor savedFill = Qt::black;
    int savedFillStyle = 1;
    int savedDrawWidth = 1;
};

// Created once on first use and shared by every function below; there is one record for the whole
// program.
DrawRecord &record()
{
    static DrawRecord r;
    return r;
}

// The picture holder pictures are loaded into before they are painted.
QImage &pictureHolder()
{
    // Reused by every DrawPicture call; a failed load leaves it as a null image rather than the
    // previous picture.
    static QImage holder;
    return holder;
}

// The one HTML page being written: the open file, its path (kept after closing so it can be
// shown), and how many pages have been opened so far.
struct HtmlOutput
{
    std::unique_ptr<QTemporaryFile> file;
    QString path;
    int number = 0;
};

HtmlOutput &html()
{
    static HtmlOutput h;
    return h;
}

// Only "PRN", in any case, gives the printer object; callers treat a null result as "do nothing".
PrinterObject *target(const QString &dest)
{
    return dest.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0 ? &Printer() : nullptr;
}

// Copies back what the device actually holds, which may differ from what was asked (a substituted
// family, for example).
void readRecordFrom(const PrinterObject &p)
{
    auto &r = record();
    r.fontName = p.fontName;
    r.fontSize = p.fontSize;
    r.bold = p.fontBold;
    r.italic = p.fontItalic;
    r.underline = p.fontUnderline;
    r.strikeOut = p.fontStrikethru;
    r.fore = p.foreColor;
    r.fill = p.fillColor;
    r.fillStyle = p.fillStyle;
}

// Strips only plain blanks, so tabs and line breaks survive at either end.
QString trimBlanks(const QString &s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == u' ')
        ++from;
    while (to > from && s.at(to - 1) == u' ')
        --to;
    return s.mid(from, to - from);
}

// Every character outside printable ASCII becomes a numeric reference; for example, "é" is written
// as "&#233;".
QString htmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Iterates code points rather than UTF-16 units, so a character outside the basic plane gives
    // one reference instead of two.
    for (char32_t c : text.toUcs4()) {
        switch (c) {
        case U'&':
            out += QStringLiteral("&amp;");
            break;
        case U'<':
            out += QStringLiteral("&lt;");
            break;
        case U'>':
            out += QStringLiteral("&gt;");
            break;
        case U'"':
            out += QStringLiteral("&quot;");
            break;
        case U'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            // Numeric references keep the page readable whatever encoding a browser assumes.
            if (c < 0x20 || c > 0x7e)
                out += QStringLiteral("&#%1;").arg(uint(c));
            else
                out += QChar(char16_t(c));
        }
    }
    return out;
}

// Escapes all but letters, digits, '-' and '_' (and blanks in family names) for a style sheet.
QString cssEscape(const QString &text, bool keepBlanks)
{
    // Each escaped character is written as a backslash, its hex code and a blank; for example, "."
    // becomes "\2e ".
    QString out;
    for (char32_t c : text.toUcs4()) {
        const bool plain = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')
            || (c >= U'0' && c <= U'9') || c == U'-' || c == U'_' || (keepBlanks && c == U' ');
        if (plain)
            out += QChar(char16_t(c));
        else
            out += QStringLiteral("\\%1 ").arg(uint(c), 0, 16);
    }
    return out;
}

// Keeps the first six hex digits and drops everything else, then pads on the left with zeros; for
// example, "#ff00" gives "00ff00", and an empty text gives "000000".
QString hexColour(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (out.size() < 6 && QStringLiteral("0123456789abcdefABCDEF").contains(c))
            out += c;
    }
    return out.rightJustified(6, u'0');
}

// Lines written while no page is open are silently dropped; each line is written as UTF-8 followed
// by a newline.
void writeRaw(const QString &line)
{
    auto &h = html();
    if (h.file && h.file->isOpen())
        h.file->write(line.toUtf8() + '\n');
}

// With no name, the file is the program's base name plus ".ini" in the program's folder; a bare
// name is looked for in that folder; a name containing a slash is used as given. The result is
// empty when no file matches, even ignoring case.
QString settingsFile(const QString &file)
{
    const QString folder = QCoreApplication::applicationDirPath();
    QString path;
    if (file.trimmed().isEmpty())
        path = QDir(folder).filePath(
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().trimmed()
            + QStringLiteral(".ini"));
    else if (!file.contains(u'/') && !file.contains(u'\\'))
        path = QDir(folder).filePath(file);
    else
        path = file;
    if (QFileInfo::exists(path))
        return path;
    // Names are written as on a system that ignores case: find the file whatever its case.
    const QFileInfo info(path);
    // Only the folder the path points to is searched, and the first entry whose name matches
    // without regard to case wins.
    const auto entries = info.dir().entryList(QDir::Files);
    for (const QString &e : entries) {
        if (e.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(e);
    }
    return QString();
}

// The leading whole number of a text, 0 when there is none.
int64_t leadingNumber(const QString &text)
{
    // Reads an optional sign and then digits; for example, " -12abc" gives -12. Text with no
    // digits, or a lone sign, fails to convert and gives 0.
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toLongLong();
}

} // namespace

PrinterObject &Printer()
{
    // Created on first call and never destroyed, so it stays valid for the life of the program.
    static PrinterObject *printer = new PrinterObject;
    return *printer;
}

// Both branches draw two nested rings. A sunken frame has a grey top and left edge with white at
// the bottom and right, and black and light grey inside. A raised frame has an all-grey outer ring
// and an all-white inner ring.
void Draw3DFrame(QPainter &dc, int32_t left, int32_t top, int32_t width, int32_t height, bool fill,
    bool sunken, const QColor &fillColour)
{
    const int x = left / kTwipsPerPixel;
    const int y = top / kTwipsPerPixel;
    const int w = width / kTwipsPerPixel;
    const int h = height / kTwipsPerPixel;
    // The fill happens before save(), so the background colour that FillSolid sets outlasts this
    // call.
    if (fill)
        FillSolid(dc, x, y, w, h, fillColour);
    // Right and bottom are inclusive pixel edges; for example, x 10 with w 20 gives r 29.
    const int r = x + w - 1;
    const int b = y + h - 1;
    const QColor grey(128, 128, 128), white(255, 255, 255), black(0, 0, 0),
        lightGrey(192, 192, 192);
    auto line = [&dc](const QColor &c, int x1, int y1, int x2, int y2) {
        dc.setPen(QPen(c, 0));
        dc.drawLine(x1, y1, x2, y2);
    };
    dc.save();
    // Antialiasing is turned off so that the one-pixel cosmetic lines land on whole pixels.
    dc.setRenderHint(QPainter::Antialiasing, false);
    if (sunken) {
        line(grey, x, y, r, y);
        line(grey, x, y, x, b);
        line(white, x, b, r, b);
        line(white, r, y, r, b);
        line(black, x + 1, y + 1, r - 1, y + 1);
        line(black, x + 1, y + 1, x + 1, b - 1);
        line(lightGrey, x + 1, b - 1, r - 1, b - 1);
        line(lightGrey, r - 1, y + 1, r - 1, b - 1);
    } else {
        line(grey, x, y, r, y);
        line(grey, x, y, x, b);
        line(grey, x, b, r, b);
        line(grey, r, y, r, b);
        line(white, x + 1, y + 1, r - 1, y + 1);
        line(white, x + 1, y + 1, x + 1, b - 1);
        line(white, x + 1, b - 1, r - 1, b - 1);
        line(white, r - 1, y + 1, r - 1, b - 1);
    }
    dc.restore();
}

QColor FillSolid(
    QPainter &dc, int32_t x, int32_t y, int32_t width, int32_t height, const QColor &colour)
{
    // The painter's background is changed as well as the rectangle filled; the old colour is
    // returned so the caller can restore it.
    const QColor previous = dc.background().color();
    dc.setBackground(colour);
    dc.fillRect(QRect(x, y, width, height), colour);
    return previous;
}

FontFace ResolveFont(QPaintDevice *dc, const FontFace &asked)
{
    // The name is cut to 32 characters before it is mapped to a family, and the reported family is
    // cut the same way.
    QFont font(fonts::family(asked.name.left(32)));
    // The size is taken as pixels, rounded, and never less than 1.
    font.setPixelSize(qMax(1, int(std::lround(asked.size))));
    font.setWeight(asked.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(asked.italic);
    font.setUnderline(asked.underline);
    // Binding the font to the device makes QFontInfo describe what that device would really use;
    // without a device the result reflects screen matching.
    const QFontInfo used(dc ? QFont(font, dc) : font);
    FontFace face;
    face.name = used.family().left(32);
    // The size is passed through as asked, not as resolved.
    face.size = asked.size;
    // Weights above Medium count as bold.
    face.bold = used.weight() > QFont::Medium;
    face.italic = used.italic();
    face.underline = used.underline();
    return face;
}

void SetFont(const QString &dest, bool firstCall, const QString &name, double size, bool bold,
    bool italic, bool underline, bool strikeOut, const QColor &fore, const QColor &fill,
    int fillStyle)
{
    PrinterObject *p = target(dest);
    if (!p)
        return;
    auto &r = record();
    // The first call does not apply the arguments; it only loads the record from the device.
    if (firstCall) {
        // Settle the device on a font it has before reading its state back.
        const QStringList families = QFontDatabase::families();
        for (int i = 0; i < 2 && i < families.size(); ++i)
            p->fontName = families.at(i);
        readRecordFrom(*p);
    } else {
        QString face = name;
        // A family that is not installed is replaced by the face the printer would substitute, and
        // the record is reloaded before the comparison below.
        if (!QFontDatabase::hasFamily(fonts::family(face))) {
            face = ResolveFont(&p->printer(), { name, size, bold, italic, underline }).name;
            readRecordFrom(*p);
        }
        // A new face or size rewrites every attribute. Otherwise, only attributes that differ from
        // the record are set, which avoids needless device changes.
        if (face != r.fontName || size != r.fontSize) {
            p->fontSize = size;
            p->fontName = face;
            p->fontSize = size;
            p->fontBold = bold;
            p->fontItalic = italic;
            p->fontUnderline = underline;
            p->fontStrikethru = strikeOut;
            p->foreColor = fore;
            p->fillColor = fill;
            p->fillStyle = fillStyle;
        } else {
            if (bold != r.bold)
                p->fontBold = bold;
            if (italic != r.italic)
                p->fontItalic = italic;
            if (underline != r.underline)
                p->fontUnderline = underline;
            if (strikeOut != r.strikeOut)
                p->fontStrikethru = strikeOut;
            if (fore != r.fore)
                p->foreColor = fore;
            if (fill != r.fill)
                p->fillColor = fill;
            if (fillStyle != r.fillStyle)
                p->fillStyle = fillStyle;
        }
        // The record is reloaded so that the next call compares against the device's real state.
        readRecordFrom(*p);
    }
    // The text's own background follows the fill: opaque on a solid fill.
    p->opaqueText = 2 - p->fillStyle == 2;
}

void PrintAligned(const QString &dest, double vBase, double hBase, const QString &text,
    int alignment, double left, double top, double width)
{
    PrinterObject *p = target(dest);
    if (!p)
        return;
    // The vertical base shifts the row; the horizontal base and left shift the column.
    p->currentY = vBase + top;
    const double textWidth = p->textWidth(text);
    // For example, with a width of 2000 and text 500 wide, right alignment starts at left+1500 and
    // centring starts at left+750.
    if (alignment == 1)
        p->currentX = hBase + left + width - textWidth;
    else if (alignment == 2)
        p->currentX = hBase + left + width / 2 - textWidth / 2;
    else
        p->currentX = hBase + left;
    p->print(text);
}

void FitAspect(int16_t &left, int16_t &top, int16_t &right, int16_t &bottom, double pictureWidth,
    double pictureHeight)
{
    // A non-positive picture size leaves the box unchanged, which also avoids dividing by zero.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return;
    const double boxWidth = right - left;
    const double boxHeight = bottom - top;
    // Results are rounded and clamped into the int16 range rather than wrapping.
    auto toInt16 = [](double v) { return int16_t(qBound(-32768.0, std::nearbyint(v), 32767.0)); };
    // Whichever picture dimension exceeds the box by more is kept, and the other box edge is
    // pulled in. For example, a 100×100 box with a 200×100 picture gives 0 < 100, so bottom
    // becomes top+50.
    if (pictureHeight - boxHeight < pictureWidth - boxWidth)
        bottom = toInt16(top + boxWidth * pictureHeight / pictureWidth);
    else
        right = toInt16(left + boxHeight * pictureWidth / pictureHeight);
}

void SaveDrawState(int mode, const QString &dest)
{
    PrinterObject *p = target(dest);
    if (!p)
        return;
    auto &r = record();
    if (mode == -1) {
        r.savedFill = p->fillColor;
        r.savedFillStyle = p->fillStyle;
        r.savedDrawWidth = p->drawWidth;
    } else {
        p->fillColor = r.savedFill;
        p->fillStyle = r.savedFillStyle;
        p->drawWidth = r.savedDrawWidth;
    }
}

void DrawLineBox(const QString &dest, double vBase, int drawWidth, int fillStyle,
    const QColor &fillColour, double x1, double y1, double x2, double y2, const QColor &colour,
    bool box, bool filled)
{
    PrinterObject *p = target(dest);
    if (!p)
        return;
    // This save and the restore below use the shared single slot, so any state a caller saved
    // earlier is overwritten here.
    SaveDrawState(-1, dest);
    // A width of 0 or less keeps the device's current pen width.
    if (drawWidth > 0)
        p->drawWidth = drawWidth;
    // Both ends move with the base, so a box keeps its height wherever it is placed.
    if (box) {
        p->fillStyle = fillStyle;
        // The fill colour is only replaced for fill style 0; other styles keep the device's
        // colour.
        if (fillStyle == 0)
            p->fillColor = fillColour;
        p->box(x1, y1 + vBase, x2, y2 + vBase, colour, filled);
    } else {
        p->line(x1, y1 + vBase, x2, y2 + vBase, colour);
    }
    SaveDrawState(0, dest);
}

void DrawPicture(const QString &dest, double vBase, double hBase, const QString &path, double left,
    double top, double width, double height)
{
    PrinterObject *p = target(dest);
    // The path is resolved before the destination is checked; nothing is drawn when the picture
    // cannot be found.
    const QString file = qv_stdfu_mod::ResolveImagePath(path);
    if (!p || file.isEmpty())
        return;
    QImage &holder = pictureHolder();
    // An unreadable file still reaches paintPicture, as a null image.
    if (!holder.load(file))
        holder = QImage();
    p->paintPicture(holder, hBase + left, vBase + top, width, height);
}

bool FitsWidth(const QString &dest, const QString &text, int n, double width)
{
    PrinterObject *p = target(dest);
    if (!p)
        return false;
    // Measures the first n characters (a negative n counts as 0) and requires them to be more than
    // 15 narrower than the width.
    return width - 15 > p->textWidth(text.left(qMax(0, n)));
}

void SplitLine(const QString &dest, const QString &text, double width, QString &line, QString &rest)
{
    // A line ends at the first line break; CR LF counts as one.
    const qsizetype cr = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    // Only the text up to the break is measured, but the cuts in the second and third passes take
    // the rest from the whole text, so the break stays in rest for the next call.
    QString part = cr >= 0 ? text.left(cr) : text;
    QString after;
    if (cr >= 0) {
        qsizetype next = cr + 1;
        if (text.at(cr) == u'\r' && next < text.size() && text.at(next) == u'\n')
            ++next;
        after = text.mid(next);
    }
    // First pass: the whole line fits, and the text after the break becomes rest.
    if (FitsWidth(dest, part, int(part.size()), width)) {
        line = trimBlanks(part);
        rest = trimBlanks(after);
        return;
    }
    // Second pass: cut at the last blank whose preceding text fits; the blank itself is dropped.
    // Position 0 is never tried.
    for (qsizetype i = part.size() - 1; i > 0; --i) {
        if (part.at(i) == u' ' && FitsWidth(dest, part, int(i), width)) {
            line = trimBlanks(part.left(i));
            rest = trimBlanks(text.mid(i + 1));
            return;
        }
    }
    // Third pass: with no usable blank, cut at the longest prefix of at least one character that
    // fits, splitting a word.
    for (qsizetype n = part.size() - 1; n > 0; --n) {
        if (FitsWidth(dest, part, int(n), width)) {
            line = trimBlanks(part.left(n));
            rest = trimBlanks(text.mid(n));
            return;
        }
    }
    // Even one character fails to fit, so both outputs are empty, which PrintWrapped takes as the
    // signal to stop.
    line.clear();
    rest.clear();
}

void PrintWrapped(const QString &dest, double vBase, double hBase, const QString &text,
    int alignment, double left, double top, double width, double height)
{
    PrinterObject *p = target(dest);
    if (!p)
        return;
    QString remaining = text;
    double y = top;
    // The box test is made before a line is printed, so the last line may extend below top+height.
    while (!remaining.isEmpty() && y < top + height) {
        QString line, rest;
        SplitLine(dest, remaining, width, line, rest);
        // This guard stops the loop on text that cannot be placed, which would otherwise repeat
        // forever.
        if (line.isEmpty() && rest.isEmpty())
            break;
        PrintAligned(dest, vBase, hBase, line, alignment, left, y, width);
        // The next line goes below this one by its own measured height.
        y += p->textHeight(line);
        remaining = rest;
    }
}

bool SendToPrinterPort(const QString &text)
{
    QPrinter &shared = Printer().printer();
    // A separate printer carries over the shared printer's name, output format and, for PDF, its
    // file, so the shared printer's job is left untouched.
    QPrinter port(QPrinter::HighResolution);
    port.setPrinterName(shared.printerName());
    port.setOutputFormat(shared.outputFormat());
    if (shared.outputFormat() == QPrinter::PdfFormat)
        port.setOutputFileName(shared.outputFileName());
    port.setDocName(QStringLiteral("PRN"));
    QPainter painter;
    if (!painter.begin(&port))
        return false;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(10);
    painter.setFont(font);
    const int inch = port.logicalDpiY();
    // The baseline sits half an inch down plus the font ascent, so the top of the text lies half
    // an inch from the top and left.
    painter.drawText(QPointF(inch / 2.0, inch / 2.0 + QFontMetricsF(font, &port).ascent()), text);
    return painter.end();
}

int ApplyPrinterSettings(const QString &file, const QString &section, const PrinterSettings &d)
{
    // Each key is read with its default; text in the file is reduced to its leading whole number.
    auto number = [&](const char *key, int def) {
        return int(ReadSetting(file, section, QString::fromLatin1(key), def).toInt64());
    };
    const QString name
        = ReadSetting(file, section, QStringLiteral("Printer"), d.printer).toText().trimmed();
    const int orientation = number("Orientation", d.orientation);
    const int paperSize = number("PaperSize", d.paperSize);
    const int paperLength = number("PaperLength", d.paperLength);
    const int paperWidth = number("PaperWidth", d.paperWidth);
    // These three keys are read, but their values are not applied below.
    number("Mode", d.mode);
    number("Scale", d.scale);
    const int copies = number("Copies", d.copies);
    number("DefaultSource", d.defaultSource);
    const int quality = number("PrintQuality", d.printQuality);
    const int colour = number("Color", d.color);
    const int duplex = number("Duplex", d.duplex);

    QPrinter &printer = Printer().printer();
    const auto printers = QPrinterInfo::availablePrinters();
    // The printer is chosen by name without regard to case; if no installed printer matches, the
    // current one is kept.
    for (const auto &info : printers) {
        if (info.printerName().compare(name, Qt::CaseInsensitive) == 0) {
            printer.setPrinterName(info.printerName());
            break;
        }
    }
    if (copies > 0)
        printer.setCopyCount(copies);
    // Color 1 means grey scale; any other value means colour. Duplex 2 is long side, 3 is short
    // side, and anything else is none.
    printer.setColorMode(colour == 1 ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDuplex(duplex == 2 ? QPrinter::DuplexLongSide
            : duplex == 3         ? QPrinter::DuplexShortSide
                                  : QPrinter::DuplexNone);
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The resolution is only changed when the printer object is not active.
    if (quality > 0 && !Printer().active())
        printer.setResolution(quality);
    // The 96 by 96 units only shape this format; the size is applied only for the paper codes
    // listed below, and any other code leaves the page size as it was.
    const auto format = report::PageFormat::fromPrinterArguments(
        paperSize, orientation, paperLength, paperWidth, 96, 96);
    if (paperSize == 256 || paperSize == 1 || paperSize == 5 || paperSize == 8 || paperSize == 9
        || paperSize == 11)
        printer.setPageSize(format.paper);
    return 0;
}

Variant ReadSetting(
    const QString &file, const QString &section, const QString &key, const Variant &defaultValue)
{
    const QString path = settingsFile(file);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return defaultValue;
    // The file is read as Windows-1252, falling back to Latin-1 when that codec is not available.
    QStringDecoder decode("windows-1252");
    const QString content
        = decode.isValid() ? decode(f.readAll()) : QString::fromLatin1(f.readAll());
    bool inSection = false;
    // Lines are split on newline and trimmed, which also removes a carriage return at the end.
    for (QString lineText : content.split(u'\n')) {
        lineText = lineText.trimmed();
        if (lineText.startsWith(u'[')) {
            const qsizetype end = lineText.indexOf(u']');
            // Section names match without regard to case; a later section with the same name turns
            // matching back on.
            inSection = end > 0
                && lineText.mid(1, end - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Lines starting with ";" are comments; lines with no "=", or a key that does not match,
        // are skipped.
        if (!inSection || lineText.startsWith(u';'))
            continue;
        const qsizetype eq = lineText.indexOf(u'=');
        if (eq <= 0 || lineText.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = lineText.mid(eq + 1).trimmed();
        // One pair of surrounding double quotes is removed, then the value is cut to 255
        // characters.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        value = value.left(255);
        // A numeric default turns the text into its leading whole number; for example, "3 copies"
        // gives 3.
        if (defaultValue.isNumeric())
            return Variant(int(leadingNumber(value)));
        return Variant(value);
    }
    // The default is also returned when the section or key is missing, including a key with an
    // empty value that is quoted.
    return defaultValue;
}

void HtmlText(const QString &id, int32_t vBase, const QString &text, int32_t left, int32_t top,
    int32_t borderWidth)
{
    // The vertical base is added to top, so positions are pixels relative to the page, not the
    // row.
    QString style
        = QStringLiteral("position: absolute; top: %1px; left: %2px; ").arg(top + vBase).arg(left);
    if (borderWidth > 0)
        style += QStringLiteral("border-style: solid; border-width: %1px;").arg(borderWidth);
    // The id and the text are both escaped; the id identifies the inner span so that a style rule
    // from HtmlStyle can apply to it.
    writeRaw(QStringLiteral("<p><SPAN style=\"%1\"><SPAN ID=\"%2\">%3</SPAN></SPAN>")
                 .arg(style, htmlEscape(id), htmlEscape(text)));
}

void HtmlStyle(const QString &name, const QString &family, double size, bool bold, bool italic,
    bool underline, bool strikeOut, const QString &colour, const QString &backColour)
{
    QString words;
    if (bold)
        words += QStringLiteral("bold ");
    if (italic)
        words += QStringLiteral("italic ");
    if (underline)
        words += QStringLiteral("underline ");
    if (strikeOut)
        words += QStringLiteral("strike ");
    // Produces, for example, "#Title { font: bold 12pt Arial; color: #ff0000;
    // background-color:#ffffff; }"; each style word carries its own trailing blank.
    writeRaw(QStringLiteral("#%1 { font: %2%3pt %4; color: #%5; background-color:#%6; }")
                 .arg(cssEscape(name, false), words, QString::number(size), cssEscape(family, true),
                     hexColour(colour), hexColour(backColour)));
}

void HtmlFrame(int part, const QString &title)
{
    switch (part) {
    // Part 0 opens the style block that the HtmlStyle rules are written into.
    case 0:
        writeRaw(QString());
        writeRaw(QStringLiteral("<HTML>"));
        writeRaw(QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\">"));
        writeRaw(QString());
        writeRaw(QStringLiteral("<HEAD>"));
        writeRaw(QStringLiteral("<STYLE TYPE=\"text/css\"><!--"));
        break;
    // Part 1 closes the style block and the head; call it after the last HtmlStyle and before any
    // HtmlText.
    case 1:
        writeRaw(QString());
        writeRaw(QStringLiteral("--></STYLE>"));
        writeRaw(QStringLiteral("<TITLE>%1</TITLE>").arg(htmlEscape(title)));
        writeRaw(QStringLiteral("</HEAD>"));
        writeRaw(QStringLiteral("<P CLAss=hide>"));
        writeRaw(QStringLiteral("<BODY>"));
        break;
    case 2:
        writeRaw(QStringLiteral("</BODY>"));
        writeRaw(QStringLiteral("</HTML>"));
        writeRaw(QString());
        break;
    default:
        break;
    }
}

void HtmlWriteLine(const QString &line)
{
    writeRaw(line);
}

int HtmlOpen()
{
    auto &h = html();
    // Any page still open is closed first, so only one page is written at a time.
    HtmlClose();
    auto file = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("qvXXXXXX.htm")));
    // The file is kept after it is closed, so the finished page can be opened by its path.
    file->setAutoRemove(false);
    // On failure 0 is returned and the counter is not increased; HtmlPath still gives the previous
    // page's path.
    if (!file->open())
        return 0;
    h.path = file->fileName();
    h.file = std::move(file);
    // The counter starts at 0, so the first page opened is number 1.
    return ++h.number;
}

void HtmlClose()
{
    auto &h = html();
    if (h.file) {
        h.file->close();
        // Resetting the pointer makes writeRaw drop further lines until the next HtmlOpen; the
        // path stays readable.
        h.file.reset();
    }
}

QString HtmlPath()
{
    return html().path;
}

} // namespace QV_DRAW_MOD
