// The program's printer object: a printer drawn on directly in twips, with a current font,
// colours, fill and drawing width and a current position, as the printer-object drawing
// toolkit expects. It starts its document on the first output and ends it on endDoc().
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <memory>

class PrinterObject
{
public:
    PrinterObject();
    ~PrinterObject();

    QPrinter &printer() { return *m_printer; }

    // Font and colours, as the toolkit sets them one by one.
    QString fontName = QStringLiteral("Tahoma");
    double fontSize = 10; // points
    bool fontBold = false;
    bool fontItalic = false;
    bool fontUnderline = false;
    bool fontStrikethru = false;
    QColor foreColor = Qt::black;
    QColor fillColor = Qt::black;
    int fillStyle = 1; // 0 solid, 1 transparent, 2-7 hatches
    int drawWidth = 1; // in 1/96 inch
    bool opaqueText = false; // text drawn on the fill colour
    double currentX = 0; // twips
    double currentY = 0;

    QFont font() const;
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;

    // Prints the text at the current position, then moves to the start of the next line.
    void print(const QString &text);
    void line(double x1, double y1, double x2, double y2, const QColor &colour);
    // A box; filled with its line colour when asked, else as the fill style says.
    void box(double x1, double y1, double x2, double y2, const QColor &colour, bool filled);
    void paintPicture(const QImage &image, double x, double y, double width, double height);
    bool newPage();
    // Ends the document: the printer prints it. False when it could not be printed.
    bool endDoc();
    // Drops the document.
    void killDoc();
    bool active() const { return m_painter.isActive(); }

private:
    bool ensureStarted();

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
};
