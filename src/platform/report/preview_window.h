// The preview of a report on the screen: a window of its own, not modal, that shows the recorded
// pages one at a time with page navigation and zoom, prints them or saves them as a PDF file, and
// lives on until the user closes it (Esc closes it too).
#pragma once

#include "platform/report/page_sink.h"
#include "platform/report/report_types.h"

#include <QList>
#include <QPicture>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace report {

class PageView;

// Language of the preview's own texts ("spa" Spanish, "eng" English).
void setPreviewLanguage(const QString &code);

// How the preview tells the user what came of printing or saving: where the file was saved, or
// why it could not be. The program sends it through its message service; an empty function puts
// back a plain message box.
using PreviewNotice = std::function<void(const QString &text, bool failure)>;
void setPreviewNotice(PreviewNotice notice);

class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    // The pages in the output units of the format; the printer starts from the setup.
    PreviewWindow(const QString &title, const QList<QPicture> &pages,
        const PageFormat &format = PageFormat(), const PrinterSetup &setup = PrinterSetup(),
        QWidget *parent = nullptr);

    // Preview windows now open (the program waits for them before it ends).
    static int openCount();
    // Open preview windows that are on the screen: not minimized away, nor left without their
    // window (destroyed by another program while the preview still counted as shown).
    static int onScreenCount();
    static QList<PreviewWindow *> openWindows();

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; } // from 0
    double zoom() const; // screen pixels per 1/96 inch

public slots:
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_current - 1); }
    void nextPage() { showPage(m_current + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void setZoom(double factor);
    // Every page to the printer the user picks, or to a PDF file the user names; false when the
    // user cancelled or it failed (which is told).
    bool print();
    bool saveAsPdf();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Fit { None, Width, Page };
    void buildToolBar(QVBoxLayout *layout);
    void applyZoom();
    void updateControls();
    void zoomChosen(int index);
    bool replayTo(Destination destination);

    QString m_title;
    QList<QPicture> m_pages;
    PageFormat m_format;
    PrinterSetup m_setup;
    int m_current = 0;
    Fit m_fit = Fit::Width;
    double m_factor = 1.0;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageTotal = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
};

} // namespace report
