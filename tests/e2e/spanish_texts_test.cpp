// Every text a clerk sees is Spanish: each panel of the program is opened on a small sample
// database and its captions, labels, buttons, tool tips, lists, grid headers, the main window's
// menus and every message it shows are read; so are the dialogs the program opens (message
// boxes, file and folder dialogs, the print prompt and the print dialog, the calculator, the
// calendar, the about box). A word of English fails the test, with the panel that shows it.
#include "agents/pgrabamae_mod.h"
#include "agents/tlocalidad.h"
#include "agents/wagentes.h"
#include "agents/wdatos.h"
#include "agents/wdatoscontrib.h"
#include "agents/weliminaagente.h"
#include "agents/wlocalidad.h"
#include "agents/wpadron.h"
#include "declarations/wdeclaracionmensual.h"
#include "declarations/wnuevadecla.h"
#include "deedlist/woperaciones.h"
#include "deeds/deed_panel.h"
#include "deeds/wbis.h"
#include "frame/mainform.h"
#include "frame/ukolva.h"
#include "frame/wacerca.h"
#include "operations/wcargapadron.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobi2.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "operations/wvisualizaopera.h"
#include "platform/report/output_choice.h"
#include "presentation/all_panels.h"
#include "presentation/wcargapago.h"
#include "presentation/wgenerar.h"
#include "presentation/wpagosadelantados.h"
#include "reference/tvenagente.h"
#include "reference/wconsultanomenclador.h"
#include "reference/wferiados.h"
#include "reference/wqv00j0.h"
#include "reference/wvencimientos.h"
#include "runtime/dialogs/cmddlgs.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/qv_mcal_mod.h"
#include "runtime/dialogs/qvcalc_mod.h"
#include "runtime/dialogs/qvcmddlg_mod.h"
#include "runtime/dialogs/wqvabout.h"
#include "runtime/report/qv_askm_mod.h"
#include "runtime/settings/language.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/readable_texts.h"
#include "support/sample_rows.h"
#include "support/test_database.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

// Words that are English and not Spanish, as whole words with their case: the file and print
// dialogs' words, the standard buttons, the calculator's captions. "No" and "Error" are Spanish
// words too; an English "No" comes with a "Yes", which is caught.
const QStringList EnglishWords = { "OK", "Cancel", "File", "Files", "Folder", "All Files", "Yes",
    "Open", "Save", "Look in", "Directory", "Drive", "Computer", "Select", "Calculator", "Memory",
    "Reset", "Value", "Version", "Close", "Print", "Printer", "Printing", "Name", "Size", "Type",
    "Kind", "Date Modified", "Back", "Forward", "Parent", "Detail View", "List View", "New Folder",
    "Apply", "Help", "Delete", "Rename", "Retry", "Invalid", "Divide", "Only", "Menu", "Entry",
    "Properties", "Options", "Copies", "Pages", "Preview", "Advanced", "Off", "binding", "Specify",
    "Please", "the" };

// A date written in English: "15 Dec 2023", "Dec 15, 2023".
const QRegularExpression EnglishDate(QStringLiteral(
    "\\b(\\d{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* \\d{4}"
    "|(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* \\d{1,2},? \\d{4})\\b"));

// The English words of a text ("All Files (*.*)" gives "All Files").
QStringList englishIn(const QString &text)
{
    // One pattern per entry of EnglishWords, in the same order, so a match at index i reports
    // EnglishWords[i]. A word counts only when no letter or digit touches it on either side,
    // letters including accented ones: "Menú" does not match "Menu", and "File" does not match
    // inside "Files", though "Files" does. Matching keeps case, so "the" is caught but "The" is
    // not.
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> out;
        for (const QString &w : EnglishWords)
            out << QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}])%1(?![\\p{L}\\p{N}])")
                                          .arg(QRegularExpression::escape(w)),
                QRegularExpression::UseUnicodePropertiesOption);
        return out;
    }();
    // Mnemonic ampersands are dropped first, so "Can&cel" is read as "Cancel" and matches.
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    QStringList found;
    for (int i = 0; i < patterns.size(); ++i)
        if (patterns[i].match(plain).hasMatch())
            found << EnglishWords[i];
    // Only the first English date in the text is reported, as the matched text itself, e.g. "15
    // Dec 2023" from a file list's date column.
    if (const QRegularExpressionMatch m = EnglishDate.match(plain); m.hasMatch())
        found << m.captured(0);
    return found;
}

// Blank and whitespace-only texts are skipped; the others are kept as shown, untrimmed.
void addText(QStringList &out, const QString &text)
{
    if (!text.trimmed().isEmpty())
        out << text;
}

// Walks submenus depth first: a submenu's own action gives its title, and its actions follow.
void addActions(QStringList &out, const QList<QAction *> &actions)
{
    for (QAction *a : actions) {
        addText(out, a->text());
        addText(out, a->toolTip());
        if (QMenu *m = a->menu())
            addActions(out, m->actions());
    }
}

// Every text the widget and the widgets under it show: captions, labels, buttons, tool tips,
// list items, grid headers and cells, tabs and actions.
QStringList shownTexts(QWidget *root)
{
    // The caption is read only from the root; the children's captions are not read.
    QStringList out;
    addText(out, root->windowTitle());
    // findChildren searches the whole tree, not only direct children; the root is put first so its
    // own tips and actions are read too.
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    for (QWidget *w : all) {
        addText(out, w->toolTip());
        addText(out, w->statusTip());
        addText(out, w->whatsThis());
        // The checks are independent, so a widget that is several of these types is read for each.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            addText(out, b->text());
        if (auto *l = qobject_cast<QLabel *>(w))
            addText(out, l->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            addText(out, g->title());
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            addText(out, e->text());
            addText(out, e->placeholderText());
        }
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                addText(out, c->itemText(i));
        if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                addText(out, t->tabText(i));
        // Item views give their column headers and the cells of at most 50 rows, under the view's
        // root index; a file dialog's list is read for the folder it shows. Vertical headers are
        // not read.
        if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
            const QModelIndex root = v->rootIndex();
            if (QAbstractItemModel *m = v->model()) {
                for (int c = 0; c < m->columnCount(root); ++c)
                    addText(out, m->headerData(c, Qt::Horizontal).toString());
                for (int r = 0; r < std::min(m->rowCount(root), 50); ++r)
                    for (int c = 0; c < m->columnCount(root); ++c)
                        addText(out, m->index(r, c, root).data().toString());
            }
        }
        addActions(out, w->actions());
    }
    return out;
}

// What failed: the window and its English texts.
struct Finding
{
    // The panel's object name or the label given to read().
    QString where;
    // The whole text that held the English words.
    QString text;
    QStringList words;
};

class SpanishTexts : public ::testing::Test
{
protected:
    // Spanish must be on before panels are registered and rows are seeded; if it cannot be turned
    // on, the test stops here.
    void SetUp() override
    {
        ASSERT_TRUE(language::useSpanish());
        qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR));
        presentation::registerAllPanels();
        seed();
        frame.main().activateWindow();
        QApplication::processEvents();
        // A panel that closes itself at its start is read as it goes.
        QObject::connect(frame.main().mdiArea(), &QMdiArea::subWindowActivated, &frame.main(),
            [this](QMdiSubWindow *w) {
                // Each panel is hooked once, however often its window is activated; the watched
                // list prevents double connections and so double reads on unload.
                auto *p = w ? qobject_cast<Panel *>(w->widget()) : nullptr;
                if (p && !watched.contains(p)) {
                    watched << p;
                    QObject::connect(p, &Panel::panelUnloaded, p, [this, p] { read(p); });
                }
            });
    }
    void TearDown() override
    {
        // Any panel still open is closed and its events run before the language is set back, so no
        // later test starts with Spanish on.
        FrameFixture::closeOpenPanels();
        QApplication::processEvents();
        language::useDefault();
    }

    // An agent with its locality, a taxpayer, a declaration with one deed of one operation line
    // with its parcels, and a nomenclator code.
    void seed()
    {
        // The locality is number 5 with code "3000", the ones WLOCALIDAD and TLOCALIDAD are later
        // opened on.
        db::Database &d = data.db();
        samples::addLocality(d, 5, "3000", "SANTA FE", 21);
        PGRABAMAE_MOD::Agent a = samples::sampleAgent();
        int mode = 1;
        ASSERT_TRUE(PGRABAMAE_MOD::Execute(mode, a));
        // Taxpayer 15 of agent "S-1" is the one WDATOSCONTRIB is opened on; it is also opened on
        // 16, which is not seeded.
        insert(d, "PADRON",
            { { "PadronNro", I(15) }, { "MaeAgente", "S-1" }, { "PadronNomCont", "GOMEZ ANA" },
                { "PadronCuitCont", Currency::fromInt(27111111150LL) } });
        // DecPeriNro holds the same year, month and sequence as DecPeriodo, written as digits:
        // 2024, 09, 0 give 2024090.
        insert(d, "DECLARA",
            { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(9) }, { "DecSec", I(0) },
                { "DecPeriodo", "2024/09-0" }, { "DecPeriNro", L(2024090) } });
        insert(d, "OPERA",
            { { "OperaNro", I(1) }, { "OperaDescrip", "COMPRAVENTA DE INMUEBLES" },
                { "OperaInmue", I(1) } });
        // The deed's date, 2024-09-10, is the deedDate the operation panels are later given.
        addHeader(d, Deed(), { { "PCabFecha", *Date::fromYmd(2024, 9, 10) } });
        // The line's amount "540" matches the Currency of 540 given to WPERCIBE, WGENERAR and
        // WPAGOSADELANTADOS.
        addLine(d, Deed(), 1, "540");
        addParcels(d, Deed(), 1, 1, 1);
    }

    static operations::DeedKey deedKey()
    {
        // A default Deed is the one seed() wrote, so this key finds the seeded deed.
        const Deed d;
        return { d.agent, d.ano, d.bis, d.nro, d.pro, d.sec };
    }

    void read(QWidget *w, const QString &where = QString())
    {
        // An empty where falls back to the widget's object name.
        const QString name = where.isEmpty() ? w->objectName() : where;
        QStringList texts = shownTexts(w);
        // The main window's menus and toolbar as this panel leaves them.
        addActions(texts, frame.main().menuBar()->actions());
        addActions(texts, frame.main().toolBar()->actions());
        for (int i = 1; i <= 3; ++i)
            addText(texts, frame.main().statusText(i));
        for (const QString &t : texts)
            if (const QStringList words = englishIn(t); !words.isEmpty())
                findings.append({ name, t, words });
        // Counted whether or not anything English was found.
        ++windowsRead;
    }
    void readMessages()
    {
        // Both the text and the title of each message the frame recorded are checked, all under
        // the label "mensaje".
        for (const messages::Message &m : frame.messages().shown())
            for (const QString &t : { m.text, m.title })
                if (const QStringList words = englishIn(t); !words.isEmpty())
                    findings.append({ QStringLiteral("mensaje"), t, words });
        // Cleared so that the next panel's messages are not read again.
        frame.messages().clear();
    }

    // Opens a modal panel, reads it once it has started, and closes it.
    template <class T> void walk(typename T::Params p)
    {
        // The callback is set up before QVObjDsp, which opens the panel; events are run first so
        // the panel has started before it is read.
        FrameFixture::whileOpen<T>([this](T &panel) {
            QApplication::processEvents();
            read(&panel);
        });
        T::QVObjDsp(p);
        // Messages the panel showed while open are read after it has closed.
        readMessages();
    }
    // Opens a modeless panel, reads it and closes it.
    template <class T> void walkModeless()
    {
        // QVObjDsp returns with the panel open; after the events run, the panel is read and closed
        // only if it is still open.
        T::QVObjDsp();
        QApplication::processEvents();
        if (T *panel = Panel::openedInstance<T>()) {
            read(panel);
            panel->closePanel();
        }
        readMessages();
    }

    // Runs an action that opens a modal dialog; the dialog is read once it is up and then
    // closed with Escape, as a clerk who only looked.
    void readDialog(const QString &where, const std::function<void()> &open,
        const std::function<void(QWidget &)> &whileUp = {})
    {
        // seen keeps the dialog from being read twice, since the timer can fire again before it
        // stops.
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        // open() runs the dialog's own event loop, and the timer fires inside it; the active modal
        // widget is then the dialog just opened.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || seen)
                return;
            seen = true;
            poll.stop();
            // whileUp runs before the read, so a dialog whose lists fill later can be waited for.
            if (whileUp)
                whileUp(*dialog);
            read(dialog, where);
            // reject() is what Escape does on a QDialog; other modal widgets are closed.
            if (auto *d = qobject_cast<QDialog *>(dialog))
                d->reject();
            else
                dialog->close();
        });
        poll.start();
        // Gone with the wait: it must not close a dialog of a later test.
        QTimer::singleShot(5000, &poll, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        open();
        // Fails when open() returned without a modal widget having come up.
        EXPECT_TRUE(seen) << where.toStdString();
    }

    void expectAllSpanish()
    {
        // One line per finding: where, the quoted text, and its English words in brackets.
        std::string report;
        for (const Finding &f : findings)
            report += f.where.toStdString() + ": \"" + f.text.toStdString() + "\" ("
                + f.words.join(QStringLiteral(", ")).toStdString() + ")\n";
        EXPECT_TRUE(findings.isEmpty()) << report;
    }

    // Holds the sample database that seed() fills.
    TestDatabase data;
    FrameFixture frame;
    // Panels already hooked to be read on unload.
    QList<Panel *> watched;
    QList<Finding> findings;
    // Raised by every read(); the tests check it against a floor.
    int windowsRead = 0;
};

} // namespace

TEST_F(SpanishTexts, EveryPanel)
{
    // The main panel is read first; if it did not open, the test stops.
    UKOLVA::QVObjDsp();
    ASSERT_NE(Panel::openedInstance<UKOLVA>(), nullptr);
    read(Panel::openedInstance<UKOLVA>());
    readMessages();

    walkModeless<WAGENTES>();
    walkModeless<WFERIADOS>();
    walkModeless<WVENCIMIENTOS>();
    // WACERCA is read through whileOpen and, unlike walk(), its messages are not read afterwards.
    FrameFixture::whileOpen<WACERCA>([this](WACERCA &p) { read(&p); });
    WACERCA::QVObjDsp();

    walk<WDATOS>({ QString(), 1 });
    // The second WDATOS is opened on the seeded agent "S-1".
    walk<WDATOS>({ QStringLiteral("S-1"), 2 });
    walk<WELIMINAAGENTE>(
        { QStringLiteral("S-1"), Currency::fromInt(20111111112LL), QStringLiteral("PEREZ JUAN") });
    walk<WLOCALIDAD>({ QString(), 0, 0, QString(), 0 });
    walk<WLOCALIDAD>({ QStringLiteral("3000"), 1, 0, QString(), 0 });
    walk<TLOCALIDAD>({ TransactionForm::Mode::Insert, 0 });
    walk<TLOCALIDAD>({ TransactionForm::Mode::Update, 5 });
    walk<WPADRON>({ 0, 0 });
    walk<WDATOSCONTRIB>({ 16, 1 });
    walk<WDATOSCONTRIB>({ 15, 2 });

    walk<TVENAGENTE>({ 2024, 9, 8 });
    walk<WQV00J0>({ 2024, 9, 8 });
    walk<WCONSULTANOMENCLADOR>({ 1, 0 });
    walk<WCONSULTANOMENCLADOR>({ 2, 1 });

    walk<WDECLARACIONMENSUAL>({ 0, QStringLiteral("S-1") });
    walk<WDECLARACIONMENSUAL>({ 1, QString() });
    walk<WNUEVADECLA>({ QStringLiteral("S-1") });
    walk<WOPERACIONES>({ 0, QStringLiteral("S-1"), 2024, 9, 0 });

    const Deed d;
    {
        // The hook is set up before QVObjDsp, the same way walk() does it, with the seeded deed's
        // agent and the declaration's period.
        FrameFixture::whileOpen<WNUEVAPERCEPCION>([this](WNUEVAPERCEPCION &p) { read(&p); });
        QString agent = d.agent;
        qint16 year = 2024, month = 9, sec = 0;
        WNUEVAPERCEPCION::QVObjDsp(agent, year, month, sec);
        readMessages();
    }
    {
        FrameFixture::whileOpen<WMODFICAPERCEPCION>([this](WMODFICAPERCEPCION &p) { read(&p); });
        QString agent = d.agent, pro = d.pro;
        qint16 ano = d.ano, bis = d.bis, sec = d.sec, year = 2024, month = 9, decSec = 0;
        qint32 nro = d.nro;
        WMODFICAPERCEPCION::QVObjDsp(agent, ano, bis, nro, pro, sec, year, month, decSec);
        readMessages();
    }
    // Opened on the seeded deed's agent and period.
    walk<WBIS>({ d.agent, 2024, 9, QString(), 0, 0, 0, 0 });

    const Date deedDate = *Date::fromYmd(2024, 9, 10);
    walk<WNUEVAOPERA>({ deedKey(), deedDate, QString() });
    walk<WVISUALIZAOPERA>({ deedKey(), 1, deedDate });
    walk<WPERCIBE>({ 0, {}, 0, 0, 0, {}, Currency::fromInt(540) });
    walk<WPARTIDAINMOBILIARIA>(
        { deedKey(), QStringLiteral("COMPRAVENTA DE INMUEBLES"), 1, {}, {} });
    walk<WPARTIDAINMOBI2>({ deedKey(), QStringLiteral("COMPRAVENTA DE INMUEBLES"), 1 });
    walk<WCARGAPADRON>({ deedKey(), 1, 1, QStringLiteral("UPD"), {}, {} });

    walk<WGENERAR>({ d.agent, 2024, 9, 0, Currency::fromInt(540) });
    walk<WCARGAPAGO>({ d.agent, d.ano, d.bis, d.nro, d.pro, d.sec, 0 });
    walk<WPAGOSADELANTADOS>({ d.agent, d.ano, d.bis, d.nro, d.pro, d.sec,
        *Date::fromYmd(2024, 10, 15), 0, Currency::fromInt(540), EmptyDate });

    // The reads requested above come to 35; reads made by the unload hook from SetUp also raise
    // the count, so this is a floor that catches panels that were never read.
    EXPECT_GE(windowsRead, 38);
    expectAllSpanish();
}

TEST_F(SpanishTexts, EveryDialog)
{
    // A folder with a subfolder and files of December: the file lists show their type and date.
    QTemporaryDir folder;
    // The folder holds three entries: the subfolder "copias" and two files of one byte each.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("copias")));
    for (const char *name : { "FERIADOS.TXT", "QV_DATABKP.MDB" }) {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // A December date, so a date column written in English shows "Dec" and is caught by
        // EnglishDate.
        f.setFileTime(
            QDateTime(QDate(2023, 12, 15), QTime(10, 30)), QFileDevice::FileModificationTime);
    }
    // The file lists fill in the background: read them once they show the folder.
    const auto filled = [](QWidget &dialog) {
        // Waits up to 3 seconds until any item view in the dialog shows at least 2 rows under its
        // root; the lists fill in the background.
        const bool shown = QTest::qWaitFor(
            [&dialog] {
                for (auto *v : dialog.findChildren<QAbstractItemView *>())
                    if (v->model() && v->model()->rowCount(v->rootIndex()) >= 2)
                        return true;
                return false;
            },
            3000);
        EXPECT_TRUE(shown) << dialog.windowTitle().toStdString();
    };

    // With no recorder installed, the message calls below show real message boxes, whose button
    // texts are read.
    messages::install(nullptr); // the real message boxes
    // A yes-or-no question, so English "Yes" and "No" buttons are caught.
    readDialog(QStringLiteral("pregunta"),
        [] { messages::askYesNo(QStringLiteral("¿Realmente desea eliminar estos datos? ")); });
    readDialog(QStringLiteral("mensaje con Cancelar"), [] {
        messages::show(QStringLiteral("Listo"), QString(), messages::Buttons::OkCancel,
            messages::Icon::Information);
    });
    // Retry and Cancel buttons, each caught by an English word.
    readDialog(QStringLiteral("mensaje con Reintentar"), [] {
        messages::show(QStringLiteral("La base de datos está ocupada."), QString(),
            messages::Buttons::RetryCancel, messages::Icon::Warning);
    });
    // From here on, messages are recorded again and read by readMessages().
    messages::install(&frame.messages());

    readDialog(
        QStringLiteral("archivo a importar"),
        [&folder] {
            QString chosen;
            int rc = 0;
            // The choice and return code are discarded: the dialog is rejected.
            CMDDLGS::QvSelFile(
                chosen, folder.path(), QStringLiteral("TXT"), QString(), QString(), 1, rc);
        },
        filled);
    readDialog(
        QStringLiteral("copia a restaurar"),
        [&folder] {
            QString chosen;
            int rc = 0;
            CMDDLGS::QvNewFile(
                chosen, folder.path(), QString(), QStringLiteral("MDB"), QString(), rc);
        },
        filled);
    readDialog(
        QStringLiteral("carpeta"),
        [&folder] {
            QString path;
            int rc = 0;
            QVCMDDLG_MOD::BrowseFolder(path, folder.path(),
                QStringLiteral("Seleccione una Carpeta para SALVAR DATOS DEL SISTEMA"), &rc);
        },
        [](QWidget &dialog) {
            // The folder dialog is given 200 ms to fill before it is read, not the row check of
            // the file dialogs.
            QTest::qWait(200);
            Q_UNUSED(dialog);
        });
    // Offers a.pdf inside the temporary folder; no file is written because the dialog is rejected.
    readDialog(
        QStringLiteral("informe como PDF"),
        [&folder] { report::chooseFile(QDir(folder.path()).filePath(QStringLiteral("a.pdf"))); },
        filled);
    readDialog(QStringLiteral("destino de impresión"), [] {
        QString destination;
        qv_askm_mod::AskDestination(QStringLiteral("Nomenclador"), destination);
    });
    readDialog(
        QStringLiteral("impresora"),
        [] {
            // A local printer only gives the print dialog something to set up.
            QPrinter printer;
            report::choosePrinter(printer);
        },
        [this](QWidget &dialog) {
            // Its printer's properties, a dialog of their own.
            if (auto *properties
                = dialog.findChild<QAbstractButton *>(QStringLiteral("properties")))
                if (properties->isEnabled())
                    readDialog(QStringLiteral("propiedades de la impresora"),
                        [properties] { properties->click(); });
        });
    // The calculator is opened on 1234.5.
    readDialog(QStringLiteral("calculadora"), [] {
        Variant value(1234.5);
        QVCALC_MOD::PromptCalculator(value);
    });
    // The calendar is opened on a date written in the dd/mm/yyyy form given with it.
    readDialog(QStringLiteral("calendario"), [] {
        qv_mcal_mod::PromptDate(
            QStringLiteral("15/03/2024"), QStringLiteral("dd/mm/yyyy"), nullptr);
    });
    // The about box is not run modally: after events run, it is found among the top-level windows
    // by its object name, read, and closed.
    WQVABOUT::QVObjDsp(&frame.main());
    QApplication::processEvents();
    for (auto *about : QApplication::topLevelWidgets())
        if (about->objectName() == QLatin1String("WQVABOUT") && about->isVisible()) {
            read(about, QStringLiteral("acerca de"));
            about->close();
        }
    readMessages();
    // The dialogs above come to 12 reads: three message boxes, four file and folder dialogs, the
    // print prompt, the print dialog, the calculator, the calendar and the about box. The printer
    // properties dialog is read only when its button exists and is enabled.
    EXPECT_GE(windowsRead, 12);
    expectAllSpanish();
}
