/*
 * Works out a report page's size in output units, and builds a page format from the numeric paper
 * arguments that reports pass when they open an output.
 */
#include "platform/report/report_types.h"

#include <cmath>

namespace report {

QSize PageFormat::sizeInUnits() const
{
    // Millimetres over 25.4 give inches, and inches times units per inch, rounded, give units;
    // landscape then swaps the two, so A4 becomes 1123 x 794.
    const QSizeF inches = paper.size(QPageSize::Millimeter) / 25.4;
    QSize size(int(std::lround(inches.width() * unitsPerInchX)),
        int(std::lround(inches.height() * unitsPerInchY)));
    if (orientation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

PageFormat PageFormat::fromPrinterArguments(int paperCode, int orientation, int lengthTwips,
    int widthTwips, int unitsPerInchX, int unitsPerInchY)
{
    PageFormat format;
    // A resolution of 0 or less falls back to 96, and any orientation other than 2 is portrait.
    format.unitsPerInchX = unitsPerInchX > 0 ? unitsPerInchX : 96;
    format.unitsPerInchY = unitsPerInchY > 0 ? unitsPerInchY : 96;
    format.orientation = orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    switch (paperCode) {
    case 1:
        format.paper = QPageSize(QPageSize::Letter);
        break;
    case 5:
        format.paper = QPageSize(QPageSize::Legal);
        break;
    case 8:
        format.paper = QPageSize(QPageSize::A3);
        break;
    case 9:
        format.paper = QPageSize(QPageSize::A4);
        break;
    case 11:
        format.paper = QPageSize(QPageSize::A5);
        break;
    // An unlisted code takes the twips as a custom size, width before length, at 1440 per inch:
    // 12240 by 15840 twips gives 8.5 by 11 inches. Without both values the paper stays A4.
    default:
        if (lengthTwips > 0 && widthTwips > 0)
            format.paper = QPageSize(QSizeF(widthTwips / 1440.0, lengthTwips / 1440.0),
                QPageSize::Inch, QString(), QPageSize::ExactMatch);
        break;
    }
    return format;
}

} // namespace report
