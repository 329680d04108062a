// Every window the program opens, opened as the clerk opens it (offscreen) on the program's own
// pictures: every panel's window carries the program's icon, no grid column is narrower than the
// widest value its picture can show or than its caption, no caption is cut off, no button shrinks
// its picture, and every picture a window names is found in the pictures folder. With
// KOLVA_SHOT_DIR set, each window is saved there as a picture to be looked at.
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
#include "frame/panelgrid.h"
#include "frame/ukolva.h"
#include "frame/wacerca.h"
#include "operations/deed_parcels.h"
#include "operations/wcargapadron.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobi2.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "operations/wvisualizaopera.h"
#include "platform/grid/datagrid.h"
#include "presentation/all_panels.h"
#include "presentation/wcargapago.h"
#include "presentation/wgenerar.h"
#include "presentation/wpagosadelantados.h"
#include "reference/tvenagente.h"
#include "reference/wconsultanomenclador.h"
#include "reference/wferiados.h"
#include "reference/wqv00j0.h"
#include "reference/wvencimientos.h"
#include "runtime/dialogs/modal.h"
#include "runtime/dialogs/qvcalc_mod.h"
#include "runtime/dialogs/wqvabout.h"
#include "runtime/format/qvdtfun_mod.h"
#include "runtime/grids/work_table_model.h"
#include "runtime/report/askdia2.h"
#include "runtime/report/qv_askm_mod.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace deed_rows;

namespace {

// The deed's first stored parcel line, as the parcels panel hands it to the line form to change.
PGRABADATOSPADRON_MOD::ParcelLine storedParcel(const operations::DeedKey &deed)
{
    // EXPECT rather than ASSERT: a failed read is reported, yet an empty default line is still
    // returned so the window still opens.
    deed_parcels::Stored stored;
    EXPECT_TRUE(deed_parcels::read(deed, stored));
    return stored.parcels.isEmpty() ? PGRABADATOSPADRON_MOD::ParcelLine()
                                    : stored.parcels.first().values;
}

} // namespace

namespace {

// Agent code shared by every row addData inserts and by the parameters the tests pass to the
// windows.
const QString Agent = QStringLiteral("S-9999");

// Drops the single ampersands that mark a keyboard shortcut and keeps a doubled one as a literal
// ampersand, so text is measured as drawn. For example, "&Grabar && salir" becomes "Grabar &
// salir".
QString withoutMnemonic(QString text)
{
    // Doubled ampersands are parked as \x01 first; otherwise the remove below would drop both of
    // them.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Names a widget in problem reports by class and object name, such as "QPushButton Grabo".
QString describe(const QWidget *w)
{
    return QStringLiteral("%1 %2").arg(
        QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Fixture for every test here. Each test opens windows and look records what it finds. TearDown
// then fails the test if an announced window never opened, or if any problem was recorded.
class Desk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All panels are registered and the pictures folder is set before any window opens.
        presentation::registerAllPanels();
        qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR));
        // Every picture lookup is watched. A missing picture counts only once look has named a
        // window, and it is reported under the last window named.
        qv_stdfu_mod::SetImageLookupObserver([this](const QString &name, const QString &path) {
            if (path.isEmpty() && !m_window.isEmpty())
                m_problems << QStringLiteral("%1: no picture %2").arg(m_window, name);
        });
        // Events are processed so the activation takes effect before the rows are added.
        frame.main().activateWindow();
        QApplication::processEvents();
        addData();
    }
    void TearDown() override
    {
        // The observer is cleared first because it captures this.
        qv_stdfu_mod::SetImageLookupObserver({});
        qv_stdfu_mod::SetGraphPath(QString());
        // Every window the test meant to look at did open.
        EXPECT_EQ(m_seen.join(QLatin1Char(' ')).toStdString(),
            m_expected.join(QLatin1Char(' ')).toStdString());
        EXPECT_TRUE(m_problems.isEmpty()) << m_problems.join(QLatin1Char('\n')).toStdString();
    }

    // Rows with the widest values the windows show.
    void addData()
    {
        // The rows carry values at the widths the windows must show, such as 9999, 999999 and
        // 9999999.99, for the period 2088/12.
        db::Database &d = tdb.db();
        // Locality 99 has a long name, so any column or field showing it is measured at that
        // width.
        samples::addLocality(d, 99, "9999", "VILLA GOBERNADOR GALVEZ NORTE", 21);
        auto agent = samples::sampleAgent(Agent, 20111111112LL);
        agent.LocCod = 99;
        int mode = PGRABAMAE_MOD::Insert;
        // A failed insert ends addData with a fatal failure in SetUp, and gtest then skips the
        // test body.
        ASSERT_TRUE(PGRABAMAE_MOD::Execute(mode, agent));
        insert(d, "PADRON",
            { { "PadronNro", I(9999) }, { "PadronNomCont", "GOMEZ MARIA" },
                { "PadronCuitCont", Currency::fromInt(27222222223LL) }, { "PadronTipo", I(1) },
                { "PadronLocCod", I(99) } });
        // Operation 9999 with rate 0.015 and the real-estate flag set. The detail line below and
        // the parcel windows refer to it.
        insert(d, "OPERA",
            { { "OperaNro", I(9999) }, { "OperaConcepto", "COMPRAVENTA DE INMUEBLES" },
                { "OperaAlic", *Currency::fromText("0.015") }, { "OperaInmue", I(1) } });
        // Due date for 2088/12 on day 10, the row TVENAGENTE is opened on with {2088, 12, 10}.
        insert(d, "VENAGENTE",
            { { "VenAno", I(2088) }, { "VenMes", I(12) }, { "VenDia", I(10) },
                { "VenFecha", *Date::fromYmd(2088, 12, 28) }, { "VenDesc", "DICIEMBRE" } });
        insert(d, "FERIADO",
            { { "FeriadoFecha", *Date::fromYmd(2088, 12, 25) }, { "FeriadoDesc", "NAVIDAD" } });
        // Declaration 2088/12 sequence 0 for the agent, the period the deed rows and list windows
        // use.
        insert(d, "DECLARA",
            { { "MaeAgente", Agent }, { "DecAno", I(2088) }, { "DecMes", I(12) },
                { "DecSec", I(0) }, { "DecPeriodo", "2088/12-0" }, { "DecPeriNro", L(2088120) },
                { "DecFecVenc", *Date::fromYmd(2088, 12, 28) } });
        // deed.key() supplies the key columns of the fixture's deed; the rest of the header is
        // joined to it.
        insert(d, "PERCABE",
            deed.key()
                + Row { { "DecAno", I(2088) }, { "DecMes", I(12) }, { "DecSec", I(0) },
                    { "PCabFecha", *Date::fromYmd(2088, 12, 28) }, { "PCabPadNro", I(9999) },
                    { "PCabPadNom", "GOMEZ MARIA" },
                    { "PCabTotalSel", *Currency::fromText("9999999.99") } });
        insert(d, "PERDETA",
            deed.key()
                + Row { { "PDetNro", L(999999) }, { "PDetOperaNro", I(9999) },
                    { "PDetOperaDesc", "COMPRAVENTA DE INMUEBLES" },
                    { "PDetImpSel", *Currency::fromText("9999999.99") },
                    { "PDetFecInst", *Date::fromYmd(2088, 12, 28) }, { "PDetPercibe", "S" },
                    { "PDetAnula", I(0) } });
        // Stored parcels for the deed, which storedParcel later reads back for the parcel line
        // form.
        addParcels(d, deed, 1, 9999, 2);
    }

    // Looks over one window as it stands on the screen.
    void look(QWidget &window, const QString &name)
    {
        // Events are processed first so layouts have settled before any size is measured.
        QApplication::processEvents();
        // m_window names the window in every problem found until the next look.
        m_window = name;
        m_seen << name;
        // Only panels are checked for the program icon in their child window; runtime dialogs skip
        // this check.
        if (auto *panel = qobject_cast<Panel *>(&window))
            lookAtIcon(*panel);
        for (auto *grid : window.findChildren<PanelGrid *>())
            lookAtGrid(*grid);
        for (auto *label : window.findChildren<QLabel *>())
            lookAtLabel(*label);
        for (auto *button : window.findChildren<QAbstractButton *>())
            lookAtButton(*button);
        for (auto *box : window.findChildren<QGroupBox *>()) {
            // A group box needs its title width plus 16 px for the frame around the title.
            if (box->isVisible() && !box->title().isEmpty()
                && box->fontMetrics().horizontalAdvance(withoutMnemonic(box->title())) + 16
                    > box->width())
                problem(box, QStringLiteral("title \"%1\" cut off").arg(box->title()));
        }
        // With the variable set, the whole top-level window is saved under the lowercased name,
        // for example wdatos.png.
        const QString dir = qEnvironmentVariable("KOLVA_SHOT_DIR");
        if (!dir.isEmpty())
            window.window()->grab().save(dir + QLatin1Char('/') + name.toLower() + ".png");
    }
    // Announces the window and has look run on the next T through FrameFixture::whileOpen. The
    // caller must open T afterwards, as each test does.
    template <class T> void lookWhenOpen(const char *name)
    {
        m_expected << QString::fromLatin1(name);
        FrameFixture::whileOpen<T>([this, name](T &panel) { look(panel, name); });
    }
    // A window that opens without waiting: looked at, then closed.
    template <class T> void lookAtModeless(const char *name)
    {
        // Opens T without parameters, looks at it and closes it. A window that did not open is a
        // fatal failure and is not looked at.
        m_expected << QString::fromLatin1(name);
        T::QVObjDsp();
        T *panel = Panel::openedInstance<T>();
        ASSERT_NE(panel, nullptr) << name;
        look(*panel, name);
        panel->closePanel();
        // Lets the close take effect before the next window opens.
        QApplication::processEvents();
    }
    // A dialog of the runtime, looked at while it is shown.
    modal::Runner dialogLook(const char *name)
    {
        // Returns a runner that modal code calls instead of running the dialog. It shows the
        // dialog, looks at it, hides it and answers 0.
        m_expected << QString::fromLatin1(name);
        return [this, name](QDialog &dialog) {
            dialog.show();
            look(dialog, name);
            dialog.hide();
            return 0;
        };
    }

    // Problems are gathered and reported together in TearDown, so one run lists them all.
    void problem(const QWidget *w, const QString &what)
    {
        m_problems << QStringLiteral("%1: %2 %3").arg(m_window, describe(w), what);
    }

    // The child window's title bar shows the program's icon, never the toolkit's own.
    void lookAtIcon(Panel &panel)
    {
        // Reports a missing program icon or child window. Otherwise it compares the 16-pixel
        // images of the two icons.
        const QIcon program = MainForm::programIcon();
        QMdiSubWindow *w = panel.subWindow();
        if (program.isNull() || !w)
            m_problems << QStringLiteral("%1: no program icon or no child window").arg(m_window);
        else if (w->windowIcon().pixmap(16).toImage() != program.pixmap(16).toImage())
            m_problems << QStringLiteral("%1: not the program's icon").arg(m_window);
    }

    // Checks each shown column's width against its widest possible values and its caption; absent
    // or hidden grids are skipped.
    void lookAtGrid(PanelGrid &panelGrid)
    {
        DataGrid *grid = panelGrid.grid();
        if (!grid || !grid->isVisible())
            return;
        const auto &columns = panelGrid.columns();
        QHeaderView *header = grid->horizontalHeader();
        // Room a cell takes besides its text: twice the focus frame margin plus one, and one more
        // pixel when grid lines are drawn. With a margin of 2 and lines shown, that is 2*(2+1)+1 =
        // 7.
        const int textMargin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1)
            + (grid->showGrid() ? 1 : 0);
        for (int c = 0; c < columns.size(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const int width = grid->columnWidth(c);
            QFont font = grid->font();
            // A column with its own style set is measured in that style's font, with unset
            // attributes taken from the grid font.
            if (auto *model = panelGrid.model()) {
                const QString style = model->columnStyleSet(c);
                if (!style.isEmpty())
                    font = model->styleSetFont(style).resolve(font);
            }
            const QFontMetrics fm(font);
            // Every text widestTexts gives for the column's picture must fit with the cell margin.
            for (const QString &text : PanelGrid::widestTexts(columns[c])) {
                const int needed = fm.horizontalAdvance(text) + textMargin;
                if (needed > width)
                    problem(grid,
                        QStringLiteral("column \"%1\" shows %2 in %3 px, needs %4")
                            .arg(columns[c].caption, text)
                            .arg(width)
                            .arg(needed));
            }
            // The header's style is asked for the size of a section holding the caption, so the
            // style's own padding is counted.
            QStyleOptionHeader option;
            option.initFrom(header);
            option.section = c;
            option.text = grid->columnCaption(c);
            option.fontMetrics = header->fontMetrics();
            const int captionWidth
                = header->style()
                      ->sizeFromContents(QStyle::CT_HeaderSection, &option, {}, header)
                      .width();
            if (captionWidth > width)
                problem(grid,
                    QStringLiteral("caption \"%1\" in %2 px, needs %3")
                        .arg(option.text)
                        .arg(width)
                        .arg(captionWidth));
        }
    }

    // Labels that wrap words are skipped. Any other visible label with text must be as wide as its
    // size hint and as tall as one line of its font.
    void lookAtLabel(QLabel &label)
    {
        if (!label.isVisible() || label.text().isEmpty() || label.wordWrap())
            return;
        const QSize hint = label.sizeHint();
        if (hint.width() > label.width() || label.fontMetrics().height() > label.height())
            problem(&label,
                QStringLiteral("\"%1\" in %2x%3, needs %4x%5")
                    .arg(label.text())
                    .arg(label.width())
                    .arg(label.height())
                    .arg(hint.width())
                    .arg(label.fontMetrics().height()));
    }

    void lookAtButton(QAbstractButton &button)
    {
        if (!button.isVisible())
            return;
        const QString text = withoutMnemonic(button.text());
        // Check boxes and radio buttons are judged only by their size hint, which includes their
        // indicator.
        if (qobject_cast<QCheckBox *>(&button) || qobject_cast<QRadioButton *>(&button)) {
            if (button.sizeHint().width() > button.width())
                problem(&button,
                    QStringLiteral("\"%1\" in %2 px, needs %3")
                        .arg(text)
                        .arg(button.width())
                        .arg(button.sizeHint().width()));
            return;
        }
        QStyle *st = button.style();
        // Needed width is the text, two frame widths and the style's button margin, plus the icon
        // width and 4 px when there is an icon. Text of 50, frame 1, margin 6 and icon 16 give
        // 50+2+6+16+4 = 78.
        const int frame = 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
        const QIcon icon = button.icon();
        // A null icon counts as no picture, so its size is never used.
        const QSize iconSize = icon.isNull() ? QSize() : button.iconSize();
        if (!text.isEmpty()) {
            int needed = button.fontMetrics().horizontalAdvance(text) + frame
                + st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
            if (!icon.isNull())
                needed += iconSize.width() + 4;
            if (needed > button.width())
                problem(&button,
                    QStringLiteral("\"%1\" in %2 px, needs %3")
                        .arg(text)
                        .arg(button.width())
                        .arg(needed));
        }
        if (icon.isNull())
            return;
        // A picture shown at less than three quarters of the size it was drawn at loses what is
        // written on it.
        const QList<QSize> drawn = icon.availableSizes();
        // Compared only with the first drawn size, in integers: shown below three quarters fails.
        // A picture drawn 32 wide fails at 16 (64 < 96) and passes at 24 (96 is not below 96).
        if (!drawn.isEmpty()
            && (4 * iconSize.width() < 3 * drawn.first().width()
                || 4 * iconSize.height() < 3 * drawn.first().height()))
            problem(&button,
                QStringLiteral("picture shrunk from %1x%2 to %3x%4")
                    .arg(drawn.first().width())
                    .arg(drawn.first().height())
                    .arg(iconSize.width())
                    .arg(iconSize.height()));
        // The picture as shown must also fit inside the button.
        if (iconSize.width() > button.width() || iconSize.height() > button.height())
            problem(&button,
                QStringLiteral("picture of %1x%2 in %3x%4")
                    .arg(iconSize.width())
                    .arg(iconSize.height())
                    .arg(button.width())
                    .arg(button.height()));
    }

    // Tab from the dialog's last field, where the focus goes: "WNAME field -> button".
    template <class T>
    void tabFrom(const char *name, const char *lastField, std::function<void(T &)> before = {})
    {
        // Runs before if given, puts the focus on lastField as a tab would, and presses Tab. It
        // then records which widget holds the focus, as "name field -> objectName".
        FrameFixture::whileOpen<T>([this, name, lastField, before](T &panel) {
            if (before)
                before(panel);
            // Stays "no field" when lastField is not found, and becomes "nothing" when no widget
            // holds the focus after Tab; either shows up in the final comparison.
            QString reached = QStringLiteral("no field");
            if (auto *field = panel.template findChild<QWidget *>(QString::fromLatin1(lastField))) {
                field->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                // A failure here returns from the callback before m_tabs is appended, so the final
                // comparison also shows the missing line.
                ASSERT_NE(QApplication::focusWidget(), nullptr) << name;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QApplication::processEvents();
                const QWidget *now = QApplication::focusWidget();
                reached = now ? now->objectName() : QStringLiteral("nothing");
            }
            m_tabs << QStringLiteral("%1 %2 -> %3").arg(name, lastField, reached);
        });
    }

    // gtest builds a new fixture for each test, so each test gets its own database and frame.
    TestDatabase tdb;
    FrameFixture frame;
    // The deed every deed, operation, parcel and payment window here is opened on.
    Deed deed { Agent, QStringLiteral("A"), 999999, 2088, 0, 0 };
    // Lines of the form "name field -> reached", compared as one block at the end of the tab test.
    QStringList m_tabs;
    QStringList m_seen;
    QStringList m_expected;

private:
    // Name of the window being looked at, set by look and used to prefix every problem.
    QString m_window;
    QStringList m_problems;
};

// Copies a Deed's fields into the operations key that the operation and parcel windows take.
operations::DeedKey deedKey(const Deed &d)
{
    operations::DeedKey k;
    k.MaeAgente = d.agent;
    k.PCabEsAno = d.ano;
    k.PCabEsBis = d.bis;
    k.PCabEsNro = d.nro;
    k.PCabEsPro = d.pro;
    k.PCabEsSec = d.sec;
    return k;
}

} // namespace

// Windows that open without waiting are opened and closed directly. The others are announced with
// lookWhenOpen and then opened, and all are expected in the order announced.
TEST_F(Desk, TheMainPanelTheReferenceTablesAndTheRuntimeDialogs)
{
    lookAtModeless<UKOLVA>("UKOLVA");
    lookAtModeless<WAGENTES>("WAGENTES");
    lookAtModeless<WFERIADOS>("WFERIADOS");
    lookAtModeless<WVENCIMIENTOS>("WVENCIMIENTOS");

    lookWhenOpen<WACERCA>("WACERCA");
    WACERCA::QVObjDsp();
    lookWhenOpen<WCONSULTANOMENCLADOR>("WCONSULTANOMENCLADOR");
    WConsultaNomencladorParams nomenclator;
    WCONSULTANOMENCLADOR::QVObjDsp(nomenclator);
    lookWhenOpen<WQV00J0>("WQV00J0");
    WQV00J0Params dueDates;
    WQV00J0::QVObjDsp(dueDates);
    lookWhenOpen<TVENAGENTE>("TVENAGENTE");
    TVenAgenteParams dueDate { 2088, 12, 10 };
    TVENAGENTE::QVObjDsp(dueDate);

    // WQVABOUT is looked at by finding the visible top-level widget of its type once it has
    // opened.
    m_expected << QStringLiteral("WQVABOUT");
    WQVABOUT::QVObjDsp();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *about = qobject_cast<WQVABOUT *>(w); about && about->isVisible()) {
            look(*about, "WQVABOUT");
            about->close();
        }
    }
    {
        // The scoped runner looks at the calculator dialog in place of running it, and only for
        // the length of this block.
        modal::ScopedRunner runner(dialogLook("Calc"));
        Variant value(*Currency::fromText("1234.5"));
        QVCALC_MOD::ShowCalculator(value);
    }
    m_expected << QStringLiteral("AskDia2");
    // The destination dialog is shown, looked at and answered by clicking its button at index 1.
    // The runner is cleared right after the one call.
    qv_askm_mod::setDialogRunner([this](AskDia2 &dialog) {
        dialog.show();
        look(dialog, "AskDia2");
        dialog.AskBtn[1]->click();
    });
    QString destination;
    qv_askm_mod::AskDestination(QStringLiteral("Nomenclador"), destination);
    qv_askm_mod::setDialogRunner({});
}

TEST_F(Desk, TheAgentsTaxpayersAndLocalities)
{
    lookWhenOpen<WDATOS>("WDATOS");
    WDatosParams agent { Agent, 2 };
    WDATOS::QVObjDsp(agent);
    lookWhenOpen<WELIMINAAGENTE>("WELIMINAAGENTE");
    WEliminaAgenteParams removal { Agent, Currency::fromInt(20111111112LL), "PEREZ JUAN" };
    WELIMINAAGENTE::QVObjDsp(removal);
    lookWhenOpen<WPADRON>("WPADRON");
    WPADRONParams roll;
    roll.selecting = 1;
    WPADRON::QVObjDsp(roll);
    lookWhenOpen<WDATOSCONTRIB>("WDATOSCONTRIB");
    WDATOSCONTRIBParams taxpayer { 9999, 2 };
    WDATOSCONTRIB::QVObjDsp(taxpayer);
    lookWhenOpen<WLOCALIDAD>("WLOCALIDAD");
    WLocalidadParams localities;
    localities.choosing = 1;
    WLOCALIDAD::QVObjDsp(localities);
    lookWhenOpen<TLOCALIDAD>("TLOCALIDAD");
    TLocalidadParams locality { TransactionForm::Mode::Update, 99 };
    TLOCALIDAD::QVObjDsp(locality);
}

TEST_F(Desk, TheDeclarationsDeedsOperationsAndPayments)
{
    lookWhenOpen<WDECLARACIONMENSUAL>("WDECLARACIONMENSUAL");
    WDeclaracionMensualParams declarations { 0, Agent };
    WDECLARACIONMENSUAL::QVObjDsp(declarations);
    lookWhenOpen<WNUEVADECLA>("WNUEVADECLA");
    WNuevaDeclaParams newDeclaration { Agent };
    WNUEVADECLA::QVObjDsp(newDeclaration);
    lookWhenOpen<WOPERACIONES>("WOPERACIONES");
    WOPERACIONESParams list { 0, Agent, 2088, 12, 0 };
    WOPERACIONES::QVObjDsp(list);

    QString agent = Agent, protocol = deed.pro;
    qint16 year = 2088, month = 12, sequence = 0, bis = 0, ano = deed.ano;
    qint32 number = deed.nro;
    lookWhenOpen<WNUEVAPERCEPCION>("WNUEVAPERCEPCION");
    WNUEVAPERCEPCION::QVObjDsp(agent, year, month, sequence);
    lookWhenOpen<WMODFICAPERCEPCION>("WMODFICAPERCEPCION");
    // The same sequence variable serves as both the deed's and the declaration's sequence, which
    // are 0 here.
    WMODFICAPERCEPCION::QVObjDsp(
        agent, ano, bis, number, protocol, sequence, year, month, sequence);
    lookWhenOpen<WBIS>("WBIS");
    WBISParams bisDeeds;
    bisDeeds.MaeAgente = Agent;
    bisDeeds.DecAno = 2088;
    bisDeeds.DecMes = 12;
    WBIS::QVObjDsp(bisDeeds);

    const operations::DeedKey key = deedKey(deed);
    lookWhenOpen<WNUEVAOPERA>("WNUEVAOPERA");
    WNuevaOperaParams entry { key, *Date::fromYmd(2088, 12, 28), QString() };
    WNUEVAOPERA::QVObjDsp(entry);
    lookWhenOpen<WVISUALIZAOPERA>("WVISUALIZAOPERA");
    WVisualizaOperaParams view { key, 999999, *Date::fromYmd(2088, 12, 28) };
    WVISUALIZAOPERA::QVObjDsp(view);
    lookWhenOpen<WPERCIBE>("WPERCIBE");
    WPercibeParams perceive { 1, QStringLiteral("S"), 0, 999999, 2088,
        *Currency::fromText("9999999.99"), *Currency::fromText("9999999.99") };
    WPERCIBE::QVObjDsp(perceive);
    lookWhenOpen<WPARTIDAINMOBILIARIA>("WPARTIDAINMOBILIARIA");
    WPartidaParams parcels { key, QStringLiteral("COMPRAVENTA DE INMUEBLES"), 9999, Currency(),
        *Currency::fromText("9999999.99") };
    WPARTIDAINMOBILIARIA::QVObjDsp(parcels);
    lookWhenOpen<WPARTIDAINMOBI2>("WPARTIDAINMOBI2");
    WPartida2Params parcelView { key, QStringLiteral("COMPRAVENTA DE INMUEBLES"), 9999 };
    WPARTIDAINMOBI2::QVObjDsp(parcelView);
    lookWhenOpen<WCARGAPADRON>("WCARGAPADRON");
    WCargaPadronParams parcelLine { key, 1, 1, QStringLiteral("UPD"), Currency() };
    // The line form is given the parcel that addParcels stored, so it shows the widest stored
    // values.
    parcelLine.line = storedParcel(key);
    WCARGAPADRON::QVObjDsp(parcelLine);

    lookWhenOpen<WPAGOSADELANTADOS>("WPAGOSADELANTADOS");
    WPAGOSADELANTADOSParams payments { Agent, 2088, 0, 999999, "A", 0, *Date::fromYmd(2088, 12, 28),
        999999, *Currency::fromText("9999999.99"), EmptyDate };
    WPAGOSADELANTADOS::QVObjDsp(payments);
    lookWhenOpen<WCARGAPAGO>("WCARGAPAGO");
    WCARGAPAGOParams payment { Agent, 2088, 0, 999999, "A", 0, 999999 };
    WCARGAPAGO::QVObjDsp(payment);
    lookWhenOpen<WGENERAR>("WGENERAR");
    WGENERARParams generation { Agent, 2088, 12, 0, *Currency::fromText("9999999.99") };
    WGENERAR::QVObjDsp(generation);
}

// Each dialog is queued with tabFrom and then opened. The results are compared as one block, so
// any mismatch names the window and field.
TEST_F(Desk, TabFromTheLastFieldOfEveryDialogGoesToTheButtonThatTakesTheEntry)
{
    // A new period, its year typed: the month is the last field.
    ASSERT_TRUE(tdb.db().execute(QStringLiteral("UPDATE MAESTRO SET MaeDia = 10")));
    insert(tdb.db(), "VENAGENTE",
        { { "VenAno", I(2088) }, { "VenMes", I(11) }, { "VenDia", I(10) },
            { "VenFecha", *Date::fromYmd(2088, 12, 12) }, { "VenDesc", "NOVIEMBRE" } });
    // Year and month are typed as a clerk would, each after its field takes the focus, before Tab
    // is pressed from the month.
    tabFrom<WNUEVADECLA>("WNUEVADECLA", "edtQVVDecmes", [](WNUEVADECLA &d) {
        auto *year = d.findChild<QLineEdit *>(QStringLiteral("edtQVVDecano"));
        year->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(year, QStringLiteral("2088"));
        auto *month = d.findChild<QLineEdit *>(QStringLiteral("edtQVVDecmes"));
        month->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(month, QStringLiteral("11"));
    });
    WNuevaDeclaParams newDeclaration { Agent };
    WNUEVADECLA::QVObjDsp(newDeclaration);
    tabFrom<WCARGAPAGO>("WCARGAPAGO", "edtQVVPcabbolaliq");
    WCARGAPAGOParams payment { Agent, 2088, 0, 999999, "A", 0, 999999 };
    WCARGAPAGO::QVObjDsp(payment);
    tabFrom<WPERCIBE>("WPERCIBE", "edtQVVPdetobs");
    WPercibeParams perceive { 1, QStringLiteral("S"), 0, 999999, 2088,
        *Currency::fromText("9999999.99"), *Currency::fromText("9999999.99") };
    WPERCIBE::QVObjDsp(perceive);
    tabFrom<TLOCALIDAD>("TLOCALIDAD", "edtQVA38");
    TLocalidadParams locality { TransactionForm::Mode::Update, 99 };
    TLOCALIDAD::QVObjDsp(locality);
    tabFrom<TVENAGENTE>("TVENAGENTE", "edtQVA165");
    TVenAgenteParams dueDate { 2088, 12, 10 };
    TVENAGENTE::QVObjDsp(dueDate);
    // A new agent, its code given: the form keeps the focus on a code it refuses.
    tabFrom<WDATOS>("WDATOS", "edtQVVMaeconsano", [](WDATOS &form) {
        QTest::keyClicks(
            form.findChild<QLineEdit *>(QStringLiteral("edtQVVMaeagente")), QStringLiteral("S-1"));
    });
    WDatosParams newAgent { QString(), 1 };
    WDATOS::QVObjDsp(newAgent);
    tabFrom<WDATOSCONTRIB>("WDATOSCONTRIB", "edtQVVPadroncuitcont");
    WDATOSCONTRIBParams taxpayer { 9999, 2 };
    WDATOSCONTRIB::QVObjDsp(taxpayer);
    tabFrom<WCARGAPADRON>("WCARGAPADRON", "edtQVVPpadimporte");
    WCargaPadronParams parcelLine { deedKey(deed), 1, 1, QStringLiteral("UPD"), Currency() };
    parcelLine.line = storedParcel(deedKey(deed));
    WCARGAPADRON::QVObjDsp(parcelLine);
    tabFrom<WNUEVAPERCEPCION>("WNUEVAPERCEPCION", "dynQVVPcabpadnro");
    QString agent = Agent;
    qint16 year = 2088, month = 12, sequence = 0;
    WNUEVAPERCEPCION::QVObjDsp(agent, year, month, sequence);

    // Most dialogs should tab to their Grabo button; TLOCALIDAD tabs to Btn_enter and WCARGAPADRON
    // to qvBtn26.
    EXPECT_EQ(m_tabs.join(QLatin1Char('\n')).toStdString(),
        QStringList({ "WNUEVADECLA edtQVVDecmes -> Grabo", "WCARGAPAGO edtQVVPcabbolaliq -> Grabo",
                        "WPERCIBE edtQVVPdetobs -> Grabo", "TLOCALIDAD edtQVA38 -> Btn_enter",
                        "TVENAGENTE edtQVA165 -> Grabo", "WDATOS edtQVVMaeconsano -> Grabo",
                        "WDATOSCONTRIB edtQVVPadroncuitcont -> Grabo",
                        "WCARGAPADRON edtQVVPpadimporte -> qvBtn26",
                        "WNUEVAPERCEPCION dynQVVPcabpadnro -> Grabo" })
            .join(QLatin1Char('\n'))
            .toStdString());
}

TEST_F(Desk, TheSubjectAndExemptionListsShowTheirLongestItemWhole)
{
    // Its width: the longest item's text, and the frame and arrow of the list around it.
    const auto check = [this](QWidget &panel, const char *name, const char *listName, int items,
                           const char *inside) {
        // A missing list is a fatal failure that ends this check for that list only.
        auto *list = panel.findChild<QComboBox *>(QString::fromLatin1(listName));
        ASSERT_NE(list, nullptr) << name << " " << listName;
        int longest = 0;
        // Longest item text, measured in the list's own font.
        for (int k = 0; k < list->count(); ++k)
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(k)));
        QStyleOptionComboBox option;
        option.initFrom(list);
        // The style's size for a combo box holding text that wide and one line high adds the frame
        // and the arrow.
        const int needed = list->style()
                               ->sizeFromContents(QStyle::CT_ComboBox, &option,
                                   QSize(longest, list->fontMetrics().height()), list)
                               .width();
        EXPECT_GE(list->width(), needed) << name << " " << listName;
        // The subject list has 4 items and the exemption list has 2.
        EXPECT_EQ(list->count(), items) << name << " " << listName;
        // Nothing lies over its end; a list in a box stays inside it.
        const QRect mine = list->geometry();
        // Only direct children of the panel are compared. The box named by inside must contain the
        // list, while bmp2 and widgets whose names start with "Rect" may lie under it.
        for (QWidget *other : panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (inside && other->objectName() == QLatin1String(inside)) {
                EXPECT_TRUE(other->geometry().contains(mine)) << name << " " << listName;
                continue;
            }
            if (other != list && other->isVisible() && other->objectName() != QLatin1String("bmp2")
                && !other->objectName().startsWith(QLatin1String("Rect"))) {
                EXPECT_FALSE(mine.intersects(other->geometry()))
                    << name << " " << listName << " " << describe(other).toStdString();
            }
        }
    };
    const auto both = [&](QWidget &panel, const char *name) {
        m_seen << QString::fromLatin1(name);
        // The subject list sits in no box, so it must clear every other visible child.
        check(panel, name, "cmbQVVPdetsujeto", 4, nullptr);
        // The group shows as for an exempt subject.
        for (const char *c : { "Cuadro1", "Tit_exento", "cmbQVVPdettipexe" })
            if (auto *w = panel.findChild<QWidget *>(QString::fromLatin1(c)))
                w->show();
        check(panel, name, "cmbQVVPdettipexe", 2, "Cuadro1");
    };
    const operations::DeedKey key = deedKey(deed);
    // Both window names are announced up front, since the both lambda adds each name to m_seen
    // when its window opens.
    m_expected << QStringLiteral("WNUEVAOPERA") << QStringLiteral("WVISUALIZAOPERA");
    FrameFixture::whileOpen<WNUEVAOPERA>([&](WNUEVAOPERA &p) { both(p, "WNUEVAOPERA"); });
    WNuevaOperaParams entry { key, *Date::fromYmd(2088, 12, 28), QString() };
    WNUEVAOPERA::QVObjDsp(entry);
    FrameFixture::whileOpen<WVISUALIZAOPERA>(
        [&](WVISUALIZAOPERA &p) { both(p, "WVISUALIZAOPERA"); });
    WVisualizaOperaParams view { key, 999999, *Date::fromYmd(2088, 12, 28) };
    WVISUALIZAOPERA::QVObjDsp(view);
}
