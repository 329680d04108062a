// Shared words of the page device: where a report goes, the page it is drawn on, and the text
// attributes and alignment bits its drawing calls carry.
#pragma once

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QSize>
#include <QString>

namespace report {

// Numbers as the reports pass them.
enum class Destination { Printer = 0, Preview = 1, File = 2 };

// Any number other than the printer's or the preview's goes to a file.
inline Destination destinationFromNumber(int number)
{
    switch (number) {
    case 0:
        return Destination::Printer;
    case 1:
        return Destination::Preview;
    default:
        return Destination::File;
    }
}

// The page of a report: its paper, and the output units it is drawn in (1/96 inch for every
// report of the program, measured from the top left corner of the paper).
struct PageFormat
{
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int unitsPerInchX = 96;
    int unitsPerInchY = 96;

    // The page in output units (A4 portrait at 96 per inch: 794 x 1123).
    QSize sizeInUnits() const;

    // From the paper arguments of the output's opening: paper size code (9 is A4), orientation
    // (2 is landscape), length and width in twips for other codes, resolution in units per inch.
    static PageFormat fromPrinterArguments(int paperCode, int orientation, int lengthTwips,
        int widthTwips, int unitsPerInchX, int unitsPerInchY);
};

struct TextAttributes
{
    QString fontName;
    int size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor fore = Qt::black;
    bool opaque = false; // background mode 1 fills the text's box with the back colour
    QColor back = Qt::white;
};

// Alignment bits of the text calls.
namespace align {
constexpr int Center = 1;
constexpr int Right = 2;
constexpr int VCenter = 4;
constexpr int Bottom = 8;
constexpr int WordBreak = 16;
constexpr int SingleLine = 32;
constexpr int NoClip = 256;
} // namespace align

} // namespace report
