// The whole road of one month's work and what follows it, on a real database file in a fresh data
// folder, through the real panels with the user's answers scripted: a new agent, the reference
// imports, a declaration, a deed with a real-estate operation and its parcels, its certificate, an
// advance-payment slip and its payment, two more deeds, the declaration generated, its form printed
// and its presentation file written; then the month's rectification (a deed left without effect,
// another losing its last line, a bis deed), its file, the original refusing changes; then the next
// month's declaration, whose deeds number on and get certificates of their own.
#include "agents/wagentes.h"
#include "agents/wdatos.h"
#include "agents/wpadron.h"
#include "declarations/wdeclaracionmensual.h"
#include "declarations/wnuevadecla.h"
#include "deedlist/woperaciones.h"
#include "deeds/deed_panel.h"
#include "deeds/wbis.h"
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "operations/wcargapadron.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "platform/grid/datagrid.h"
#include "presentation/all_panels.h"
#include "presentation/wcargapago.h"
#include "presentation/wgenerar.h"
#include "presentation/wpagosadelantados.h"
#include "reference/reference_fixture.h"
#include "reference/wconsultanomenclador.h"
#include "reference/wferiados.h"
#include "reference/wvencimientos.h"
#include "runtime/dialogs/modal.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/sample_rows.h"

#include "clerk_steps.h"
#include "presentation/printout_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace clerk_steps;
using namespace deed_rows;
using messages::Answer;

namespace {

const QString Agent = QStringLiteral("S-101");

QString fixture(const char *name)
{
    return QStringLiteral(E2E_DIR "/fixtures/") + QString::fromLatin1(name);
}

// The row of the grid whose cells in those columns show those values, -1 without one.
int rowWith(const PanelGrid *grid, const QList<QPair<int, QString>> &cells)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        bool all = true;
        for (const auto &[column, value] : cells)
            all = all && grid->value(r, column).toText().trimmed() == value;
        if (all)
            return r;
    }
    return -1;
}

// The deed list's columns the road looks at.
enum DeedColumn { DeedNro = 2, DeedBis = 4, DeedSec = 5, DeedCons = 12, DeedAnula = 20 };

// The deed list's line of the deed of that number and bis, -1 without one.
int deedRow(WOPERACIONES &deeds, int nro, int bis)
{
    return rowWith(
        deeds.list(), { { DeedNro, QString::number(nro) }, { DeedBis, QString::number(bis) } });
}

// What the deed list shows in that column for the deed of that number and bis.
QString listed(WOPERACIONES &deeds, int nro, int bis, DeedColumn column)
{
    const int row = deedRow(deeds, nro, bis);
    return row < 0 ? QStringLiteral("<none>") : deeds.list()->value(row, column).toText().trimmed();
}

void selectDeed(WOPERACIONES &deeds, int nro, int bis = 0)
{
    const int row = deedRow(deeds, nro, bis);
    ASSERT_GE(row, 0) << nro;
    deeds.list()->setCurrentRow(row);
    QApplication::processEvents();
}

// The records of one type of a presentation file, each as its fields without the padding.
QList<QStringList> records(const QByteArray &file, const QString &type)
{
    QList<QStringList> out;
    for (const QByteArray &line : file.split('\n')) {
        QStringList fields = QString::fromLatin1(line).trimmed().split(QLatin1Char('|'));
        if (fields.first() != type)
            continue;
        for (QString &f : fields)
            f = f.trimmed();
        out << fields.mid(1);
    }
    return out;
}

// The lines of a presentation file of those record types, as they stand.
QList<QByteArray> linesOf(const QByteArray &file, const QList<QByteArray> &types)
{
    QList<QByteArray> out;
    for (const QByteArray &line : file.split('\n'))
        for (const QByteArray &t : types)
            if (line.startsWith(t + '|'))
                out << line;
    return out;
}

class Road : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(out.isValid());
        presentation::registerAllPanels();
        frame.main().activateWindow();
        QApplication::processEvents();
        // The localities come with the program's data; the taxpayer is in the agent's roll.
        samples::addLocality(data.db(), 5, "3000", "SANTA FE", 21);
    }
    void TearDown() override { modal::setRunner({}); }

    QStringList shown()
    {
        QStringList t = frame.messages().texts();
        frame.messages().clear();
        return t;
    }

    void newAgent(WAGENTES *agents);
    void importReferenceTables();

    // The road's stages, in order, in the open declarations panel.
    void recordMarch(WDECLARACIONMENSUAL &list);
    void rectifyMarch(WDECLARACIONMENSUAL &list);
    void recordApril(WDECLARACIONMENSUAL &list);

    // The clerk's moves the stages repeat.
    void newDeclaration(WDECLARACIONMENSUAL &list, const QString &month, const QString &sequence,
        const QString &due);
    void selectPeriod(WDECLARACIONMENSUAL &list, const QString &period);
    void workWith(WDECLARACIONMENSUAL &list, const QString &period,
        const std::function<void(WOPERACIONES &)> &steps);
    void newContractDeed(WOPERACIONES &deeds, const QString &proposed, const QString &date,
        const QString &amount, const QString &tax,
        const std::function<void(WNUEVAPERCEPCION &)> &first = {});
    QByteArray generate(WDECLARACIONMENSUAL &list, const QString &period,
        const std::function<void(const QString &)> &checkForm);
    QString printCertificate(WOPERACIONES &deeds);
    // One field of a certificate of the agent's 2017 numbering.
    Variant certificate(int number, const char *name);

    TestDatabase data;
    FrameFixture frame;
    PrintAnswers print;
    QTemporaryDir out;
};

void Road::newAgent(WAGENTES *agents)
{
    inside<WDATOS>([this](WDATOS &f) {
        type(&f, "edtQVVMaeagente", Agent, "edtQVVMaenombre");
        type(&f, "edtQVVMaenombre", "PEREZ JUAN", "edtQVVMaecuit");
        type(&f, "edtQVVMaecuit", "20111111112", "edtQVVMaetit_ads");
        type(&f, "edtQVVMaetit_ads", "T", "edtQVVMaenroreg");
        type(&f, "edtQVVMaenroreg", "12", "edtQVVMaelet");
        type(&f, "edtQVVMaelet", "A", "edtQVVMaerec");
        type(&f, "edtQVVMaerec", "3", "edtQVVMaereg");
        type(&f, "edtQVVMaereg", "123456", "edtQVVMaefecini");
        type(&f, "edtQVVMaefecini", "01/03/2014", "edtQVVMaecalle");
        type(&f, "edtQVVMaecalle", "SAN MARTIN", "edtQVVMaepuerta");
        type(&f, "edtQVVMaepuerta", "1234", "edtQVVLocpos");
        type(&f, "edtQVVLocpos", "3000", "edtQVVMaetel");
        type(&f, "edtQVVMaetel", "4221234", "edtQVVMaemail");
        type(&f, "edtQVVMaeescnro", "1500", "edtQVVMaeescano");
        type(&f, "edtQVVMaeescano", "2017", "edtQVVMaeescbnro");
        type(&f, "edtQVVMaeescbnro", "0", "edtQVVMaeescbano");
        type(&f, "edtQVVMaeescbano", "2017", "edtQVVMaebolpago");
        type(&f, "edtQVVMaebolpago", "40", "edtQVVMaeconsnro");
        type(&f, "edtQVVMaeconsnro", "6", "edtQVVMaeconsano");
        type(&f, "edtQVVMaeconsano", "2017", "edtQVVMaeescnro");
        EXPECT_EQ(shown(),
            QStringList { "Ingrese Nro Agente según figura en su último Acuse de Recibo de "
                          "Declaración Jurada!" });
        click(&f, "Grabo");
        EXPECT_EQ(shown(), QStringList { "Grabado" });
        EXPECT_EQ(Panel::openedInstance<WDATOS>(), nullptr);
    });
    click(agents, "Btn_nuevo");
    EXPECT_EQ(samples::count(data.db(), "MAESTRO"), 1);
    // The taxpayer the deed is for, in the agent's roll.
    insert(data.db(), "PADRON",
        { { "PadronNro", I(15) }, { "MaeAgente", Agent }, { "PadronNomCont", "GOMEZ ANA" },
            { "PadronCuitCont", Currency::fromInt(27111111150LL) } });
}

void Road::importReferenceTables()
{
    // Each list panel's import button, the file chosen in the dialog.
    const auto importInto = [](const char *panel, const char *file) {
        reference_test::FileChoice choice(fixture(file));
        QV_DISP_MOD::OpenRegistered(QString::fromLatin1(panel));
        Panel *open = Panel::openedInstance<WFERIADOS>();
        if (!open)
            open = Panel::openedInstance<WVENCIMIENTOS>();
        ASSERT_NE(open, nullptr) << panel;
        click(open, "Btnactualizar");
        open->closePanel();
    };
    importInto("WFERIADOS", "feriados.txt");
    importInto("WVENCIMIENTOS", "vencimientos.txt");
    {
        reference_test::FileChoice choice(fixture("nomenclador.txt"));
        inside<WCONSULTANOMENCLADOR>([](WCONSULTANOMENCLADOR &p) { click(&p, "Btn_actual"); });
        QV_DISP_MOD::OpenRegistered(QStringLiteral("WCONSULTANOMENCLADOR"));
    }
    EXPECT_EQ(shown(),
        (QStringList { "Proceso Terminado: 2 días no laborables importados.",
            "Proceso Terminado: 6 vencimientos importados.",
            "Actualizado! 3 operaciones importadas." }));
    EXPECT_EQ(samples::count(data.db(), "FERIADO"), 2);
    EXPECT_EQ(samples::count(data.db(), "VENAGENTE"), 6);
    EXPECT_EQ(samples::count(data.db(), "OPERA"), 3);
}

// "Nueva" in the declarations panel: a month of 2017 typed, the sequence and due date the dialog
// shows checked, then Grabar. A month that has its declaration asks whether to rectify it: Sí.
void Road::newDeclaration(
    WDECLARACIONMENSUAL &list, const QString &month, const QString &sequence, const QString &due)
{
    const bool rectification = sequence != "0";
    if (rectification)
        frame.messages().answer(Answer::Yes);
    inside<WNUEVADECLA>([&](WNUEVADECLA &d) {
        type(&d, "edtQVVDecano", "2017", "edtQVVDecmes");
        type(&d, "edtQVVDecmes", month, "Grabo");
        EXPECT_EQ(shown(),
            rectification ? QStringList { "Ya existe Periodo!. Genera Rectificativa?" }
                          : QStringList {});
        EXPECT_EQ(text(&d, "edtQVVDecsec"), sequence);
        EXPECT_EQ(text(&d, "edtQVVVenfecha"), due);
        click(&d, "Grabo");
    });
    click(&list, "Btn_nuevo");
    EXPECT_EQ(shown(), QStringList {});
}

void Road::selectPeriod(WDECLARACIONMENSUAL &list, const QString &period)
{
    PanelGrid *g = list.panelGrid();
    const int row = rowWith(g, { { 5, period } });
    ASSERT_GE(row, 0) << period.toStdString();
    g->grid()->setCurrentCell(row, 5);
    QApplication::processEvents();
}

// "Trabajar" on the declaration of that period: the steps run in its deed list, which closes
// after them (its figures recounted).
void Road::workWith(WDECLARACIONMENSUAL &list, const QString &period,
    const std::function<void(WOPERACIONES &)> &steps)
{
    ASSERT_NO_FATAL_FAILURE(selectPeriod(list, period));
    inside<WOPERACIONES>(steps);
    click(&list, "Btn_modificar");
}

// A new deed with one contract (code 8) of that amount, for the taxpayer of the roll,
// saved: the number it proposes is checked first, then the first steps run (the bis box).
void Road::newContractDeed(WOPERACIONES &deeds, const QString &proposed, const QString &date,
    const QString &amount, const QString &tax, const std::function<void(WNUEVAPERCEPCION &)> &first)
{
    inside<WNUEVAPERCEPCION>([&](WNUEVAPERCEPCION &deed) {
        EXPECT_EQ(text(&deed, "edtQVVPcabesnro"), proposed);
        EXPECT_EQ(text(&deed, "edtQVVPcabesbis"), "0");
        if (first)
            first(deed);
        type(&deed, "edtQVVPcabfecha", date, "qvBtn70");
        inside<WNUEVAOPERA>([&](WNUEVAOPERA &op) {
            type(&op, "edtQVVOperanro", "8", "cmbQVVPdetprovin");
            type(&op, "edtQVVPdetfecinst", date, "edtQVVPdetbimp");
            type(&op, "edtQVVPdetbimp", amount, "cmbQVVPdetsujeto");
            EXPECT_EQ(text(&op, "edtQVVPdetimpcalc"), tax);
            inside<WPERCIBE>([](WPERCIBE &answer) { click(&answer, "Grabo"); });
            click(&op, "Grabo");
            EXPECT_EQ(shown(), QStringList {});
        });
        click(&deed, "qvBtn70");
        EXPECT_EQ(text(&deed, "edtQVVXtotal"), tax);
        inside<WPADRON>([](WPADRON &roll) { click(&roll, "Btn_seleccionar"); });
        click(&deed, "Btn_bactividad");
        click(&deed, "Grabo");
        EXPECT_EQ(shown(), QStringList {});
        EXPECT_EQ(Panel::openedInstance<WNUEVAPERCEPCION>(), nullptr);
    });
    click(&deeds, "Btn_nuevaop");
}

// "Genera DDJJ" on the declaration of that period: the form printed (its text handed to the
// check), the file written into the folder chosen; the file as written.
QByteArray Road::generate(WDECLARACIONMENSUAL &list, const QString &period,
    const std::function<void(const QString &)> &checkForm)
{
    selectPeriod(list, period);
    if (::testing::Test::HasFatalFailure())
        return {};
    modal::setRunner([this](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        d.show();
        fd.setDirectory(out.path());
        fd.selectFile(out.path());
        d.accept();
        return fd.result();
    });
    const int printed = print.documents;
    bool written = false;
    inside<WGENERAR>([&](WGENERAR &p) {
        click(&p, "Btn_refresh3");
        EXPECT_EQ(print.documents, printed + 1);
        if (pdftools::available())
            checkForm(print.pdfText());
        click(&p, "Btn_refresh4");
        written = Panel::openedInstance<WGENERAR>() == nullptr;
    });
    click(&list, "Btn_genera");
    modal::setRunner({});
    // The window manager hands the activation back to the program once the file dialog is gone.
    frame.main().activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(written) << period.toStdString();
    const QString name = Agent + '_' + QString(period).remove('/').remove('-') + ".dat";
    EXPECT_EQ(shown(),
        QStringList { "Generado el archivo \"" + name + "\"\nen la carpeta \""
            + QDir::toNativeSeparators(QDir(out.path()).absolutePath()) + "\"." });
    QFile file(QDir(out.path()).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// "Const." on the current deed: one document printed, without a message; its text, when the PDF
// tools are there to read it.
QString Road::printCertificate(WOPERACIONES &deeds)
{
    const int printed = print.documents;
    click(&deeds, "Btn_emision");
    EXPECT_EQ(shown(), QStringList {});
    EXPECT_EQ(print.documents, printed + 1);
    return pdftools::available() ? print.pdfText() : QString();
}

Variant Road::certificate(int number, const char *name)
{
    return field(data.db(), "CONSTANCIA", "ICONSTANCIA", { Agent, I(2017), L(number) },
        QString::fromLatin1(name));
}

void Road::recordMarch(WDECLARACIONMENSUAL &list)
{
    // A declaration through the new-declaration dialog. The period's due date lies far ahead,
    // so that a slip can still be issued on whatever day the test runs.
    newDeclaration(list, "3", "0", "08/04/2099");
    PanelGrid *g = list.panelGrid();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->value(0, 5).toText(), "2017/03-0");

    // Its deed list, with a new deed.
    workWith(list, "2017/03-0", [&](WOPERACIONES &deeds) {
        inside<WNUEVAPERCEPCION>([&](WNUEVAPERCEPCION &deed) {
            EXPECT_EQ(text(&deed, "edtQVVPcabesnro"), "1501");
            type(&deed, "edtQVVPcabfecha", "02/03/2017", "qvBtn70");
            // A real-estate operation: its parcel goes through the parcels panel.
            inside<WNUEVAOPERA>([&](WNUEVAOPERA &op) {
                inside<WPARTIDAINMOBILIARIA>([&](WPARTIDAINMOBILIARIA &parcels) {
                    inside<WCARGAPADRON>([&](WCARGAPADRON &line) {
                        type(&line, "edtQVVPpadpadreg", "2", "edtQVVPpadpadpad");
                        type(&line, "edtQVVPpadpadpad", "4455", "edtQVVPpadcert");
                        type(&line, "edtQVVPpadcert", "778", "edtQVVPpadfecreg");
                        type(&line, "edtQVVPpadfecreg", "01/03/2017", "edtQVVPpadpreccon");
                        type(&line, "edtQVVPpadvalfis", "100000", "edtQVVPpadparteind");
                        type(&line, "edtQVVPpadparteind", "100", "edtQVVPpadpreccon");
                        click(&line, "qvBtn26");
                        EXPECT_EQ(shown(), QStringList {});
                    });
                    EXPECT_EQ(shown(), QStringList {});
                    click(&parcels, "qvBtn38");
                    EXPECT_EQ(shown(), QStringList {});
                    click(&parcels, "qvBtn43");
                    EXPECT_EQ(shown(), QStringList {});
                });
                type(&op, "edtQVVOperanro", "1", "edtQVVOperacalculo");
                // The tax of the parcels' valuation shows at once.
                EXPECT_EQ(text(&op, "edtQVVPdetimpcalc"), "2700.00");
                // Out of tab order: the subject, then back through the code, where the
                // parcels show again and keep their total, and only then the instrument.
                for (const char *f : { "cmbQVVPdetsujeto", "edtQVVPdetvalfis" }) {
                    child<QWidget>(&op, f)->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                }
                inside<WPARTIDAINMOBILIARIA>(
                    [](WPARTIDAINMOBILIARIA &again) { click(&again, "qvBtn43"); });
                type(&op, "edtQVVOperanro", "1", "cmbQVVPdetprovin");
                EXPECT_EQ(text(&op, "edtQVVPdetvalfis"), "300000.00");
                child<QWidget>(&op, "cmbQVVPdetprovin")->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                type(&op, "edtQVVPdetfecinst", "01/03/2017", "edtQVVPdetbimp");
                EXPECT_EQ(text(&op, "edtQVVPdetimpcalc"), "2700.00");
                inside<WPERCIBE>([](WPERCIBE &answer) { click(&answer, "Grabo"); });
                click(&op, "Grabo");
                EXPECT_EQ(shown(), QStringList {});
            });
            click(&deed, "qvBtn70");
            EXPECT_EQ(text(&deed, "edtQVVXcant"), "1");
            // The taxpayer from the roll, then Grabar gives the certificate number.
            inside<WPADRON>([](WPADRON &roll) { click(&roll, "Btn_seleccionar"); });
            click(&deed, "Btn_bactividad");
            click(&deed, "Grabo");
            EXPECT_EQ(shown(), QStringList {});
        });
        click(&deeds, "Btn_nuevaop");
        ASSERT_EQ(deeds.list()->rowCount(), 1);
        deeds.list()->setCurrentRow(0);

        // Its certificate.
        const QString cert = printCertificate(deeds);
        if (pdftools::available()) {
            // Both copies, with the deadline the non-working day moved.
            EXPECT_EQ(cert.count("CONSTANCIA Nº 000007/2017"), 2);
            EXPECT_TRUE(cert.contains("Para el Contribuyente"));
            EXPECT_TRUE(cert.contains("Para el Agente"));
            EXPECT_FALSE(cert.contains("ReImpresión"));
            EXPECT_EQ(cert.count("Fecha Venc. 23/03/2017"), 2);
            EXPECT_GE(cert.count("2700.00"), 2);
        }

        // The deed opened again, looked at and saved: its header stays as it was saved, and
        // its certificate prints again as a reprint.
        const QStringList savedHeader = rowsOf(data.db(), "PERCABE");
        inside<WMODFICAPERCEPCION>([&](WMODFICAPERCEPCION &deed) {
            EXPECT_EQ(text(&deed, "edtQVVPcabfecha"), "02/03/2017");
            EXPECT_EQ(text(&deed, "edtQVVXcant"), "1");
            EXPECT_EQ(text(&deed, "edtQVVPcabpadcuit"), "27111111150");
            click(&deed, "Grabo");
            EXPECT_EQ(shown(), QStringList {});
        });
        click(&deeds, "Btn_modifica");
        EXPECT_EQ(rowsOf(data.db(), "PERCABE"), savedHeader);
        const QString again = printCertificate(deeds);
        if (pdftools::available()) {
            EXPECT_EQ(again.count("CONSTANCIA Nº 000007/2017"), 2);
            EXPECT_TRUE(again.contains("ReImpresión"));
        }

        // An advance-payment slip, then its payment.
        inside<WPAGOSADELANTADOS>([&](WPAGOSADELANTADOS &slips) {
            frame.messages().answer(Answer::Yes);
            click(&slips, "Btn_refresh4");
            EXPECT_EQ(shown(), QStringList { "Esta por Generar un Pago Anticipado. Confirma?" });
            EXPECT_EQ(print.documents, 3);
            if (pdftools::available()) {
                EXPECT_TRUE(print.pdfText().contains("2700.00"));
            }
        });
        click(&deeds, "Btn_pago");
        // The payment, once the bank has the slip.
        inside<WPAGOSADELANTADOS>([&](WPAGOSADELANTADOS &slips) {
            inside<WCARGAPAGO>([&](WCARGAPAGO &pay) {
                type(&pay, "edtQVVPcabbolfpago", "05/03/2017", "edtQVVPcabbolnliq");
                type(&pay, "edtQVVPcabbolnliq", "123", "edtQVVPcabbolaliq");
                type(&pay, "edtQVVPcabbolaliq", "2017", "Grabo");
                click(&pay, "Grabo");
                EXPECT_EQ(shown(),
                    QStringList { "Esta por Grabar Datos del Pago Anticipado. Confirma?" });
            });
            frame.messages().answer(Answer::Yes);
            click(&slips, "Btn_pago");
            EXPECT_EQ(shown(), QStringList {});
            EXPECT_EQ(Panel::openedInstance<WPAGOSADELANTADOS>(), nullptr);
        });
        click(&deeds, "Btn_pago");

        // Two contracts later in the month, numbered on, each with its certificate.
        newContractDeed(deeds, "1502", "09/03/2017", "20000", "100.00");
        newContractDeed(deeds, "1503", "16/03/2017", "10000", "50.00");
        ASSERT_EQ(deeds.list()->rowCount(), 3);
        EXPECT_EQ(listed(deeds, 1502, 0, DeedCons), "8");
        EXPECT_EQ(listed(deeds, 1503, 0, DeedCons), "9");
        click(&deeds, "Btn_cancel");
    });

    const QByteArray written = generate(list, "2017/03-0", [](const QString &form) {
        EXPECT_TRUE(form.contains("F-0184"));
        // The advance payment, the perceived total and the rest to deposit.
        EXPECT_TRUE(form.contains("A-1501-2017-0"));
        EXPECT_TRUE(form.contains("123 / 2017"));
        EXPECT_EQ(form.count("2700.00"), 2);
        EXPECT_TRUE(form.contains("2850.00"));
        EXPECT_TRUE(form.contains("150.00"));
    });
    QFile golden(QStringLiteral(E2E_DIR "/golden/S-101_2017030.dat"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected = golden.readAll();
    // The day the deeds were recorded is the day the test runs.
    expected.replace(
        "{TODAY}", QDate::currentDate().toString(QStringLiteral("dd/MM/yy")).toLatin1());
    EXPECT_EQ(written, expected);
}

void Road::rectifyMarch(WDECLARACIONMENSUAL &list)
{
    QFile originalFile(QDir(out.path()).filePath(Agent + "_2017030.dat"));
    ASSERT_TRUE(originalFile.open(QIODevice::ReadOnly));
    const QByteArray original = originalFile.readAll();
    const auto originalDeeds = [this] {
        QStringList all;
        for (const char *t : { "PERCABE", "PERDETA", "PERPADRON", "PERPADRON1" })
            all << QString::fromLatin1(t) << rowsOf(data.db(), t, "PCabEsSec = 0");
        return all;
    };
    const QStringList originalBefore = originalDeeds();

    // The month again in the new-declaration dialog: the clerk asks for its rectification.
    newDeclaration(list, "3", "1", "08/04/2099");

    workWith(list, "2017/03-1", [&](WOPERACIONES &deeds) {
        ASSERT_EQ(deeds.list()->rowCount(), 3);
        // 1502 did not happen: Sin Efecto.
        ASSERT_NO_FATAL_FAILURE(selectDeed(deeds, 1502));
        frame.messages().answer(Answer::Yes);
        inside<WMODFICAPERCEPCION>([](WMODFICAPERCEPCION &deed) { click(&deed, "qvBtn77"); });
        click(&deeds, "Btn_modifica");
        EXPECT_EQ(shown(), QStringList { "Esta por dejar Sin Efecto la Escritura!. Confirma?" });

        // 1503's only operation goes: the question says what becomes of a deed with a
        // certificate.
        ASSERT_NO_FATAL_FAILURE(selectDeed(deeds, 1503));
        frame.messages().answer(Answer::Yes);
        inside<WMODFICAPERCEPCION>([](WMODFICAPERCEPCION &deed) {
            deed.operations()->setCurrentRow(0);
            QApplication::processEvents();
            click(&deed, "qvBtn71");
            EXPECT_EQ(Panel::openedInstance<WMODFICAPERCEPCION>(), nullptr);
        });
        click(&deeds, "Btn_modifica");
        EXPECT_EQ(shown(),
            QStringList { "Es la última Operación de una Escritura con Constancia. Esta por "
                          "dejar Sin Efecto la Escritura!. Confirma?" });

        // A bis of 1501, picked where the month's deeds list it with the original's sequence.
        newContractDeed(deeds, "1504", "20/03/2017", "40000", "200.00", [](WNUEVAPERCEPCION &deed) {
            inside<WBIS>([](WBIS &bis) {
                const int row = rowWith(bis.list(), { { 5, "1501" }, { 7, "0" }, { 8, "0" } });
                ASSERT_GE(row, 0);
                bis.list()->setCurrentRow(row);
                click(&bis, "Btn_seleccionar");
            });
            child<QCheckBox>(&deed, "chkQVVXbis")->click();
            EXPECT_EQ(text(&deed, "edtQVVPcabesnro"), "1501");
            EXPECT_EQ(text(&deed, "edtQVVPcabesbis"), "1");
        });

        // Both deeds stay listed without effect, their certificate numbers kept; the bis deed
        // is the rectification's, with a certificate of its own.
        ASSERT_EQ(deeds.list()->rowCount(), 4);
        EXPECT_EQ(listed(deeds, 1502, 0, DeedAnula), "S");
        EXPECT_EQ(listed(deeds, 1502, 0, DeedCons), "8");
        EXPECT_EQ(listed(deeds, 1503, 0, DeedAnula), "S");
        EXPECT_EQ(listed(deeds, 1503, 0, DeedCons), "9");
        EXPECT_EQ(listed(deeds, 1501, 1, DeedAnula), "");
        EXPECT_EQ(listed(deeds, 1501, 1, DeedSec), "1");
        EXPECT_EQ(listed(deeds, 1501, 1, DeedCons), "10");
        EXPECT_EQ(deeds.totals().PCabTotalSel, *Currency::fromText("2900.00"));
        click(&deeds, "Btn_cancel");
    });

    // The certificates of both deeds are annulled, whichever sequence issued them.
    for (const auto &[number, annulled] : { std::pair { 7, 0 }, { 8, 1 }, { 9, 1 }, { 10, 0 } })
        EXPECT_EQ(certificate(number, "ConstaAnu").toInt64(), annulled) << number;
    // Header, line and certificate of the bis deed carry the rectification's sequence.
    const Deed bis { Agent, "A", 1501, 2017, 1, 1 };
    EXPECT_EQ(headerField(data.db(), bis, "DecSec").toInt64(), 1);
    EXPECT_EQ(certificate(10, "PCabEsSec").toInt64(), 1);
    EXPECT_EQ(certificate(10, "PCabEsBis").toInt64(), 1);
    const QString ofTheBis = "PCabEsNro = 1501 AND PCabEsBis = 1";
    EXPECT_EQ(rowsOf(data.db(), "PERDETA", ofTheBis + " AND PCabEsSec = 1").size(), 1);
    for (const char *table : { "PERCABE", "PERDETA", "CONSTANCIA" })
        EXPECT_EQ(rowsOf(data.db(), table, ofTheBis + " AND PCabEsSec <> 1"), QStringList {})
            << table;
    // The original's deeds are as they were.
    EXPECT_EQ(originalDeeds(), originalBefore);

    // The recount, as the declarations panel lists it.
    const int rectification = rowWith(list.panelGrid(), { { 5, "2017/03-1" } });
    ASSERT_GE(rectification, 0);
    const auto shownFor = [&list](int row, int column) {
        return list.panelGrid()->value(row, column).toText().trimmed();
    };
    EXPECT_EQ(list.panelGrid()->value(rectification, 6).toCurrency(),
        *Currency::fromText("2900.00")); // perceived
    EXPECT_EQ(list.panelGrid()->value(rectification, 9).toCurrency(),
        *Currency::fromText("200.00")); // to pay
    EXPECT_EQ(shownFor(rectification, 10), "4"); // deeds
    EXPECT_EQ(shownFor(rectification, 11), "2"); // without effect
    EXPECT_EQ(shownFor(rectification, 12), "4"); // certificates issued
    EXPECT_EQ(shownFor(rectification, 13), "2"); // certificates annulled

    const QByteArray file = generate(list, "2017/03-1", [](const QString &form) {
        EXPECT_TRUE(form.contains("Presentación : Rectificativa"));
        EXPECT_TRUE(form.contains("2900.00"));
        EXPECT_TRUE(form.contains("200.00"));
    });
    ASSERT_EQ(records(file, "1").size(), 1);
    EXPECT_EQ(records(file, "1")[0].mid(0, 4), (QStringList { Agent, "2017", "03", "1" }));
    // Deeds 4, 2 without effect, numbers 1501-1503; certificates 4, 2 annulled, 7-10; one
    // payment of 2700.00; perceived 2900.00, to pay 200.00.
    const QList<QStringList> rectified { { "4", "2", "1501", "1503", "4", "2", "7", "10", "1",
        "270000", "08/04/99", "290000", "20000" } };
    EXPECT_EQ(records(file, "5"), rectified);
    // Each deed with its bis, annulment and certificate.
    QStringList deeds;
    for (const QStringList &d : records(file, "6")) {
        ASSERT_GE(d.size(), 15) << d.join('|').toStdString();
        deeds << d[1] + '/' + d[3] + ' ' + d[7] + ' ' + d[14];
    }
    EXPECT_EQ(deeds, (QStringList { "1501/0  7", "1501/1  10", "1502/0 S 8", "1503/0 S 9" }));
    // The parcels of 1501 come along with it, as in the original's file.
    EXPECT_FALSE(linesOf(original, { "10", "11" }).isEmpty());
    EXPECT_EQ(linesOf(file, { "10", "11" }), linesOf(original, { "10", "11" }));

    // The original is history now: its deeds can be looked at, not changed.
    const QString replaced = "Declaración Jurada Rectificada. Trabaje con la DDJJ 2017/03-1. No "
                             "puede Modificar!";
    const int originalRow = rowWith(list.panelGrid(), { { 5, "2017/03-0" } });
    ASSERT_GE(originalRow, 0);
    QStringList originalListed;
    for (int c = 0; c < int(list.panelGrid()->columns().size()); ++c)
        originalListed << shownFor(originalRow, c);
    workWith(list, "2017/03-0", [&](WOPERACIONES &deeds) {
        click(&deeds, "Btn_nuevaop");
        EXPECT_EQ(shown(), QStringList { replaced });
        ASSERT_NO_FATAL_FAILURE(selectDeed(deeds, 1502));
        inside<WMODFICAPERCEPCION>([&](WMODFICAPERCEPCION &deed) {
            EXPECT_EQ(text(&deed, "edtQVVXcant"), "1");
            click(&deed, "qvBtn77");
            EXPECT_EQ(shown(), QStringList { replaced });
        });
        click(&deeds, "Btn_modifica");
        EXPECT_EQ(listed(deeds, 1502, 0, DeedAnula), "");
        click(&deeds, "Btn_cancel");
    });
    // Looking at it changed nothing: not its deeds, not its figures, not its file.
    EXPECT_EQ(originalDeeds(), originalBefore);
    QStringList originalAfter;
    for (int c = 0; c < int(list.panelGrid()->columns().size()); ++c)
        originalAfter << shownFor(rowWith(list.panelGrid(), { { 5, "2017/03-0" } }), c);
    EXPECT_EQ(originalAfter, originalListed);
    const QByteArray again = generate(list, "2017/03-0",
        [](const QString &form) { EXPECT_TRUE(form.contains("Presentación : Original")); });
    EXPECT_EQ(again, original);
}

void Road::recordApril(WDECLARACIONMENSUAL &list)
{
    // The next month, a new declaration of its own.
    newDeclaration(list, "4", "0", "08/05/2099");

    // The numbers go on from the highest of March in any sequence; each deed gets the next
    // certificate, and prints it as its own.
    workWith(list, "2017/04-0", [&](WOPERACIONES &deeds) {
        newContractDeed(deeds, "1504", "04/04/2017", "30000", "150.00");
        newContractDeed(deeds, "1505", "11/04/2017", "60000", "300.00");
        ASSERT_EQ(deeds.list()->rowCount(), 2);
        for (const auto &[nro, cons] : { std::pair { 1504, "11" }, { 1505, "12" } }) {
            EXPECT_EQ(listed(deeds, nro, 0, DeedCons), cons);
            ASSERT_NO_FATAL_FAILURE(selectDeed(deeds, nro));
            const QString printed = printCertificate(deeds);
            if (pdftools::available()) {
                const QString title = QStringLiteral("CONSTANCIA Nº %1/2017").arg(cons, 6, '0');
                EXPECT_EQ(printed.count(title), 2) << cons;
            }
        }
        click(&deeds, "Btn_cancel");
    });

    const QByteArray file = generate(list, "2017/04-0", [](const QString &form) {
        EXPECT_TRUE(form.contains("Presentación : Original"));
        EXPECT_TRUE(form.contains("Venc. Periodo 08/05/2099"));
        EXPECT_EQ(form.count("450.00"), 2);
    });
    const QList<QStringList> april { { "2", "0", "1504", "1505", "2", "0", "11", "12", "0", "0",
        "08/05/99", "45000", "45000" } };
    EXPECT_EQ(records(file, "5"), april);
    QStringList deeds;
    for (const QStringList &d : records(file, "6")) {
        ASSERT_GE(d.size(), 15) << d.join('|').toStdString();
        deeds << d[1] + '/' + d[3] + ' ' + d[14];
    }
    EXPECT_EQ(deeds, (QStringList { "1504/0 11", "1505/0 12" }));

    // Across the declarations every deed is one number of one month, with one certificate of
    // its own.
    const auto repeats = [this](const QString &sql) {
        db::Dynaset rows(data.db(), sql);
        EXPECT_TRUE(rows.open());
        QStringList found;
        for (; !rows.eof(); rows.moveNext())
            found << rows.value(0).toText();
        return found;
    };
    EXPECT_EQ(repeats("SELECT PCabEsNro FROM PERCABE GROUP BY PCabEsPro, PCabEsNro, PCabEsAno, "
                      "PCabEsBis HAVING COUNT(DISTINCT DecMes) > 1 "
                      "OR COUNT(DISTINCT PCabNroCons) > 1 OR MIN(PCabNroCons) = 0"),
        QStringList {});
    EXPECT_EQ(repeats("SELECT PCabNroCons FROM PERCABE GROUP BY PCabNroCons "
                      "HAVING COUNT(DISTINCT PCabEsNro * 10 + PCabEsBis) > 1"),
        QStringList {});
    EXPECT_EQ(repeats("SELECT ConstaNro FROM CONSTANCIA ORDER BY ConstaNro"),
        (QStringList { "7", "8", "9", "10", "11", "12" }));
}

} // namespace

TEST_F(Road, FromANewAgentThroughAMonthItsRectificationAndTheNextMonth)
{
    // The agent list stays open under the road, as it does for the user.
    QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
    QApplication::processEvents();
    WAGENTES *agents = Panel::openedInstance<WAGENTES>();
    ASSERT_NE(agents, nullptr);
    ASSERT_NO_FATAL_FAILURE(newAgent(agents));
    ASSERT_NO_FATAL_FAILURE(importReferenceTables());

    // Safety net: a road stuck in a modal wait is closed, and fails below.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { FrameFixture::closeOpenPanels(); });
    guard.start(60000);

    bool walked = false;
    inside<WDECLARACIONMENSUAL>([&](WDECLARACIONMENSUAL &list) {
        ASSERT_NO_FATAL_FAILURE(recordMarch(list));
        ASSERT_NO_FATAL_FAILURE(rectifyMarch(list));
        ASSERT_NO_FATAL_FAILURE(recordApril(list));
        click(&list, "Btn_cancel");
        walked = true;
    });
    click(agents, "Btn_trabajar");
    agents->closePanel();
    EXPECT_TRUE(walked);

    QString report;
    EXPECT_TRUE(data.db().integrityCheck(&report)) << report.toStdString();
}
