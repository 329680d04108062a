/*
 * Shows finished report pages one at a time in a top-level window, with page navigation, fixed
 * zoom steps or fit modes, and print and save-as-PDF commands that replay the same page list
 * through a fresh sink. PageView paints the current QPicture on a grey desk at its unit-to-pixel
 * factor times the zoom. PreviewWindow holds the pages, the current index, the fit mode and the
 * factor; every change goes through showPage or applyZoom, which update the view and then the
 * toolbar. Each window is kept in a static list of guarded pointers for the class's counters.
 * Texts come from two fixed tables chosen by a language code, and messages go to a hook when one
 * is set.
 */
#include "platform/report/preview_window.h"

#include "platform/report/page_sink.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <array>

namespace report {

namespace {

// Grey border in pixels on each side of the page; the view is the page size plus twice this.
constexpr int kMargin = 16;
// Ascending zoom factors. zoomIn and zoomOut move between them, setZoom clamps to the first and
// the last, and the zoom box lists them after its two fit entries, so box index i + 2 is
// kSteps[i].
constexpr std::array<double, 9> kSteps = { 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0 };

// Indexes into both text tables. TextCount sizes the tables, so a new text needs an entry at the
// same place in each.
enum TextId {
    TitlePrefix,
    First,
    Previous,
    Next,
    Last,
    PageWord,
    OfTotal,
    ZoomOut,
    ZoomIn,
    FitWidthText,
    FitPageText,
    PrintText,
    PrintTip,
    SaveText,
    SaveTip,
    SavedIn,
    TextCount
};

const char *const kSpanish[TextCount] = { "Vista previa", "Primera página", "Página anterior",
    "Página siguiente", "Última página", "Página", "de %1", "Alejar", "Acercar", "Ancho de página",
    "Página entera", "Imprimir...", "Imprimir el documento (Ctrl+P)", "Guardar PDF...",
    "Guardar el documento como archivo PDF (Ctrl+S)",
    "El documento se guardó en el archivo %1\nde la carpeta %2" };
const char *const kEnglish[TextCount] = { "Print preview", "First page", "Previous page",
    "Next page", "Last page", "Page", "of %1", "Zoom out", "Zoom in", "Page width", "Whole page",
    "Print...", "Print the document (Ctrl+P)", "Save PDF...",
    "Save the document as a PDF file (Ctrl+S)", "The document was saved as %1\nin the folder %2" };

QString &language()
{
    static QString code = QStringLiteral("spa");
    return code;
}

QString text(TextId id)
{
    // Any code other than "eng" selects the Spanish table, which is also the default.
    // setPreviewLanguage lowercases the code, so "ENG" works too.
    const auto *table = language() == QLatin1String("eng") ? kEnglish : kSpanish;
    return QString::fromUtf8(table[id]);
}

PreviewNotice &previewNotice()
{
    static PreviewNotice notice;
    return notice;
}

void tell(QWidget *window, const QString &text, bool failure)
{
    // With a hook set, no message box opens; the hook gets the text and whether it reports a
    // failure.
    if (previewNotice()) {
        previewNotice()(text, failure);
        return;
    }
    if (failure)
        QMessageBox::critical(window, window->windowTitle(), text);
    else
        QMessageBox::information(window, window->windowTitle(), text);
}

QList<QPointer<PreviewWindow>> &windows()
{
    static QList<QPointer<PreviewWindow>> list;
    // QPointer becomes null when its window is deleted. Those entries are dropped on every access,
    // so the counters only ever dereference live windows.
    list.removeAll(nullptr);
    return list;
}

} // namespace

void setPreviewLanguage(const QString &code)
{
    language() = code.toLower();
}

void setPreviewNotice(PreviewNotice notice)
{
    previewNotice() = std::move(notice);
}

// One page on a grey desk, drawn at the window's zoom.
class PageView : public QWidget
{
public:
    PageView(const QSize &pageUnits, double unitsToPixels, QWidget *parent)
        : QWidget(parent)
        , m_pageUnits(pageUnits)
        , m_unitsToPixels(unitsToPixels)
    {
        // paintEvent fills every pixel, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setPage(const QPicture *page)
    {
        m_page = page;
        update();
    }
    void setZoom(double zoom)
    {
        m_zoom = zoom;
        const QSize page = pagePixels();
        // The fixed size follows the zoom, and that size is what gives the scroll area its scroll
        // range.
        setFixedSize(page.width() + 2 * kMargin, page.height() + 2 * kMargin);
        update();
    }
    QSize pagePixels() const
    {
        // Example: a page of 2100 by 2970 units at 96/254 pixels per unit and zoom 1.5 comes to
        // 1191 by 1684 pixels.
        return QSize(qRound(m_pageUnits.width() * m_unitsToPixels * m_zoom),
            qRound(m_pageUnits.height() * m_unitsToPixels * m_zoom));
    }
    QSizeF pageAtFullSize() const { return QSizeF(m_pageUnits) * m_unitsToPixels; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QRect page(QPoint(kMargin, kMargin), pagePixels());
        // The dark rectangle is drawn first, offset by 3 pixels, so it shows as a shadow to the
        // right of and below the white page.
        p.fillRect(page.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(page, Qt::white);
        if (!m_page)
            return;
        p.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // The clip keeps anything recorded outside the page off the desk.
        p.setClipRect(page);
        p.translate(page.topLeft());
        scaleForPicture(p, *m_page, m_unitsToPixels * m_zoom, m_unitsToPixels * m_zoom);
        p.drawPicture(0, 0, *m_page);
    }

private:
    QSize m_pageUnits;
    double m_unitsToPixels;
    double m_zoom = 1.0;
    const QPicture *m_page = nullptr;
};

PreviewWindow::PreviewWindow(const QString &title, const QList<QPicture> &pages,
    const PageFormat &format, const PrinterSetup &setup, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_title(title)
    , m_pages(pages)
    , m_format(format)
    , m_setup(setup)
{
    // The window frees itself on close, since the preview sink creates it with no parent and keeps
    // no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(
        title.isEmpty() ? text(TitlePrefix) : text(TitlePrefix) + QStringLiteral(" - ") + title);
    // An empty report still shows its one blank page, as the printed copy would.
    if (m_pages.isEmpty())
        m_pages.append(QPicture());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar(layout);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Ninety-six screen pixels per inch divided by the format's units per inch. At zoom 1 the page
    // therefore shows at paper size on a 96 dpi screen. A format with no positive units per inch
    // is taken as 96, one pixel per unit.
    m_view = new PageView(format.sizeInUnits(),
        96.0 / (format.unitsPerInchX > 0 ? format.unitsPerInchX : 96), m_scroll);
    m_scroll->setWidget(m_view);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #808080; }"));
    layout->addWidget(m_scroll);
    // Watching the scroll area's resizes lets a fit mode follow the window size.
    m_scroll->installEventFilter(this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Without a primary screen, a 1024 by 768 area is assumed. The width takes nine tenths of the
    // screen but at most 960 pixels, and the height takes nine tenths.
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1024, 768);
    resize(qMin(960, screen.width() * 9 / 10), screen.height() * 9 / 10);

    // Listed for the static counters, which count the window only once it is visible.
    windows().append(this);
    showPage(0);
    applyZoom();
}

int PreviewWindow::openCount()
{
    int n = 0;
    for (const auto &w : windows())
        n += w->isVisible() ? 1 : 0;
    return n;
}

int PreviewWindow::onScreenCount()
{
    int n = 0;
    for (const auto &w : windows())
        n += w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() ? 1 : 0;
    return n;
}

QList<PreviewWindow *> PreviewWindow::openWindows()
{
    QList<PreviewWindow *> list;
    for (const auto &w : windows()) {
        if (w->isVisible())
            list.append(w.data());
    }
    return list;
}

void PreviewWindow::buildToolBar(QVBoxLayout *layout)
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *st = style();

    // The two ways out of the preview come first, with their words beside the picture.
    const auto command = [this, bar](const char *name, const QIcon &icon, TextId caption,
                             TextId tip, const QKeySequence &key, bool (PreviewWindow::*run)()) {
        auto *action = new QAction(icon, text(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(text(tip));
        action->setShortcut(key);
        // The member pointer lets print and saveAsPdf, which return bool, run from triggered;
        // their result is dropped here.
        connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(button);
        // Adding the action to the window as well keeps its shortcut active throughout the window.
        addAction(action);
    };
    command("previewPrint",
        QIcon::fromTheme(
            QStringLiteral("document-print"), st->standardIcon(QStyle::SP_FileDialogDetailedView)),
        PrintText, PrintTip, QKeySequence::Print, &PreviewWindow::print);
    command("previewSave",
        QIcon::fromTheme(
            QStringLiteral("document-save-as"), st->standardIcon(QStyle::SP_DialogSaveButton)),
        SaveText, SaveTip, QKeySequence::Save, &PreviewWindow::saveAsPdf);
    bar->addSeparator();

    m_first = bar->addAction(st->standardIcon(QStyle::SP_MediaSkipBackward), text(First), this,
        &PreviewWindow::firstPage);
    m_first->setShortcut(Qt::CTRL | Qt::Key_Home);
    m_previous = bar->addAction(
        st->standardIcon(QStyle::SP_ArrowLeft), text(Previous), this, &PreviewWindow::previousPage);
    m_previous->setShortcut(Qt::Key_PageUp);

    bar->addWidget(new QLabel(QStringLiteral(" ") + text(PageWord) + QStringLiteral(" "), bar));
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("previewPage"));
    // The box is 1-based while m_current is 0-based, hence v - 1 in the slot below.
    m_pageBox->setRange(1, pageCount());
    m_pageBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageBox->setAlignment(Qt::AlignRight);
    m_pageBox->setMinimumWidth(
        m_pageBox->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    bar->addWidget(m_pageBox);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    m_pageTotal = new QLabel(
        QStringLiteral(" ") + text(OfTotal).arg(pageCount()) + QStringLiteral(" "), bar);
    m_pageTotal->setObjectName(QStringLiteral("previewPageTotal"));
    bar->addWidget(m_pageTotal);

    m_next = bar->addAction(
        st->standardIcon(QStyle::SP_ArrowRight), text(Next), this, &PreviewWindow::nextPage);
    m_next->setShortcut(Qt::Key_PageDown);
    m_last = bar->addAction(
        st->standardIcon(QStyle::SP_MediaSkipForward), text(Last), this, &PreviewWindow::lastPage);
    m_last->setShortcut(Qt::CTRL | Qt::Key_End);
    bar->addSeparator();

    auto *out = bar->addAction(text(ZoomOut), this, &PreviewWindow::zoomOut);
    out->setShortcut(QKeySequence::ZoomOut);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("previewZoom"));
    // Entry 0 is fit to width and entry 1 fit to page, then one entry per step. zoomChosen and
    // updateControls both rely on this order.
    m_zoomBox->addItem(text(FitWidthText));
    m_zoomBox->addItem(text(FitPageText));
    for (double step : kSteps)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(qRound(step * 100)));
    m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
    auto *in = bar->addAction(text(ZoomIn), this, &PreviewWindow::zoomIn);
    in->setShortcuts({ QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal) });

    layout->addWidget(bar);
}

double PreviewWindow::zoom() const
{
    // A fit mode is recomputed from the scroll area on every call; otherwise the chosen factor is
    // returned.
    if (m_fit == Fit::None || !m_scroll)
        return m_factor;
    const QSizeF full = m_view->pageAtFullSize();
    // Measured on the whole scroll area, so that a scroll bar coming or going does not change it.
    const QSize room = m_scroll->contentsRect().size() - QSize(2 * kMargin, 2 * kMargin);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Fit width subtracts a scroll bar's width, since a page taller than the view brings one up;
    // fit page does not, since it needs none. Example: an 800 pixel wide area leaves 768 after the
    // margins. A 16 pixel bar leaves 752, so a page 794 pixels wide at full size fits at about
    // 0.947. Fit factors are not held to the steps and only floored at 0.1.
    const double byWidth = (room.width() - scrollBar) / full.width();
    if (m_fit == Fit::Width)
        return qMax(0.1, byWidth);
    return qMax(0.1, qMin(room.width() / full.width(), room.height() / full.height()));
}

void PreviewWindow::showPage(int index)
{
    // An out-of-range index leaves the current page unchanged.
    if (index < 0 || index >= pageCount())
        return;
    m_current = index;
    m_view->setPage(&m_pages[index]);
    // Each newly shown page starts scrolled to its top.
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void PreviewWindow::zoomIn()
{
    // Steps from the effective zoom: from a fit factor of 0.947, zoomIn goes to 1.0 and zoomOut to
    // 0.75. The 0.001 tolerance stops a factor equal to a step from picking that same step. At
    // either end of the steps nothing happens.
    const double now = zoom();
    for (double step : kSteps) {
        if (step > now + 0.001) {
            setZoom(step);
            return;
        }
    }
}

void PreviewWindow::zoomOut()
{
    const double now = zoom();
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it) {
        if (*it < now - 0.001) {
            setZoom(*it);
            return;
        }
    }
}

void PreviewWindow::fitWidth()
{
    m_fit = Fit::Width;
    applyZoom();
}

void PreviewWindow::fitPage()
{
    m_fit = Fit::Page;
    applyZoom();
}

void PreviewWindow::setZoom(double factor)
{
    m_fit = Fit::None;
    // Choosing a factor leaves the fit modes; the factor is clamped to 0.25 through 4.0.
    m_factor = qBound(kSteps.front(), factor, kSteps.back());
    applyZoom();
}

bool PreviewWindow::print()
{
    return replayTo(Destination::Printer);
}

bool PreviewWindow::saveAsPdf()
{
    return replayTo(Destination::File);
}

bool PreviewWindow::replayTo(Destination destination)
{
    // Each command builds a new sink from the preview's own format and printer setup and replays
    // the same page list. A cancel returns false with no message, and a failure shows the sink's
    // error text.
    const auto sink = makeSink(destination, m_format, m_setup);
    const auto done = replayPages(*sink, m_title, m_pages);
    if (done == PageSink::Opened::Cancelled)
        return false;
    if (done == PageSink::Opened::Failed) {
        tell(this, sink->errorText(), true);
        return false;
    }
    // Only saving reports where the document went, splitting the sink's target into the file name
    // and its folder in native form.
    if (destination == Destination::File) {
        const QFileInfo file(sink->target());
        tell(this,
            text(SavedIn).arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
            false);
    }
    return true;
}

void PreviewWindow::zoomChosen(int index)
{
    // Index 2 onward maps to kSteps[index - 2], so index 2 is 25 % and index 10 is 400 %.
    if (index == 0)
        fitWidth();
    else if (index == 1)
        fitPage();
    else
        setZoom(kSteps[size_t(index - 2)]);
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the scroll area in a fit mode recompute the zoom; a fixed factor keeps its
    // size. Every event is still passed on.
    if (watched == m_scroll && event->type() == QEvent::Resize && m_fit != Fit::None)
        applyZoom();
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::applyZoom()
{
    m_view->setZoom(zoom());
    updateControls();
}

void PreviewWindow::updateControls()
{
    // Does nothing until the toolbar has created the page box.
    if (!m_pageBox)
        return;
    // Blocked so that setValue does not emit valueChanged and run showPage again.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_current + 1);
    m_first->setEnabled(m_current > 0);
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current < pageCount() - 1);
    m_last->setEnabled(m_current < pageCount() - 1);
    // A fixed factor that matches no step keeps the index at -1, so the zoom box shows no entry.
    int item = m_fit == Fit::Width ? 0 : m_fit == Fit::Page ? 1 : -1;
    for (size_t i = 0; item < 0 && i < kSteps.size(); ++i) {
        if (qFuzzyCompare(kSteps[i], m_factor))
            item = int(i) + 2;
    }
    const QSignalBlocker blockZoom(m_zoomBox);
    m_zoomBox->setCurrentIndex(item);
}

} // namespace report
