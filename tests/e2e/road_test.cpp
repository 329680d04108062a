// The whole road of one month's work, on a real database file in a fresh data folder, through the
// real panels with the user's answers scripted: a new agent, the reference imports, a declaration,
// a deed with a real-estate operation and its parcels, its certificate, an advance-payment slip
// and its payment, the declaration generated, its form printed and its presentation file written.
#include "agents/wagentes.h"
#include "agents/wdatos.h"
#include "agents/wpadron.h"
#include "declarations/wdeclaracionmensual.h"
#include "declarations/wnuevadecla.h"
#include "deedlist/woperaciones.h"
#include "deeds/deed_panel.h"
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

#include "presentation/printout_fixture.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace deed_rows;
using messages::Answer;

namespace {

const QString Agent = QStringLiteral("S-101");

QString fixture(const char *name)
{
    return QStringLiteral(E2E_DIR "/fixtures/") + QString::fromLatin1(name);
}

template <class W> W *child(QWidget *panel, const char *name)
{
    W *w = panel->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Types into a field as the user does and moves on to the next control, where the field's check
// runs.
void type(QWidget *panel, const char *name, const QString &text, const char *next)
{
    auto *e = child<QLineEdit>(panel, name);
    if (!e)
        return;
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    if (auto *n = child<QWidget>(panel, next))
        n->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
}

void click(QWidget *panel, const char *name)
{
    if (auto *b = child<QPushButton>(panel, name))
        b->click();
    QApplication::processEvents();
}

// Runs the steps once the modal panel T is open (inside its wait); a panel T the steps leave open
// is closed after them, so that a failed expectation cannot leave the road waiting.
template <class T> void inside(std::function<void(T &)> steps)
{
    FrameFixture::whenOpen<T>([steps](T &panel) {
        steps(panel);
        if (T *left = Panel::openedInstance<T>())
            left->closePanel();
    });
}

QString text(QWidget *panel, const char *name)
{
    auto *e = child<QLineEdit>(panel, name);
    return e ? e->text().trimmed() : QString();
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
            "Proceso Terminado: 3 vencimientos importados.",
            "Actualizado! 2 operaciones importadas." }));
    EXPECT_EQ(samples::count(data.db(), "FERIADO"), 2);
    EXPECT_EQ(samples::count(data.db(), "VENAGENTE"), 3);
    EXPECT_EQ(samples::count(data.db(), "OPERA"), 2);
}

} // namespace

TEST_F(Road, FromANewAgentToThePresentationFile)
{
    // The agent list stays open under the road, as it does for the user.
    QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES"));
    QApplication::processEvents();
    WAGENTES *agents = Panel::openedInstance<WAGENTES>();
    ASSERT_NE(agents, nullptr);
    newAgent(agents);
    importReferenceTables();

    // Safety net: a road stuck in a modal wait is closed, and fails below.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { FrameFixture::closeOpenPanels(); });
    guard.start(60000);

    bool generated = false;
    inside<WDECLARACIONMENSUAL>([&](WDECLARACIONMENSUAL &list) {
        // A declaration through the new-declaration dialog. The period's due date lies far
        // ahead, so that a slip can still be issued on whatever day the test runs.
        inside<WNUEVADECLA>([](WNUEVADECLA &d) {
            type(&d, "edtQVVDecano", "2017", "edtQVVDecmes");
            type(&d, "edtQVVDecmes", "3", "Grabo");
            EXPECT_EQ(text(&d, "edtQVVVenfecha"), "08/04/2099");
            click(&d, "Grabo");
        });
        click(&list, "Btn_nuevo");
        EXPECT_EQ(shown(), QStringList {});
        PanelGrid *g = list.panelGrid();
        ASSERT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->value(0, 5).toText(), "2017/03-0");
        g->grid()->setCurrentCell(0, 5);
        QApplication::processEvents();

        // Its deed list, with a new deed.
        inside<WOPERACIONES>([&](WOPERACIONES &deeds) {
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
            click(&deeds, "Btn_emision");
            EXPECT_EQ(shown(), QStringList {});
            EXPECT_EQ(print.documents, 1);
            if (pdftools::available()) {
                // Both copies, with the deadline the non-working day moved.
                const QString cert = print.pdfText();
                EXPECT_EQ(cert.count("CONSTANCIA Nº 000007/2017"), 2);
                EXPECT_TRUE(cert.contains("Para el Contribuyente"));
                EXPECT_TRUE(cert.contains("Para el Agente"));
                EXPECT_FALSE(cert.contains("ReImpresión"));
                EXPECT_EQ(cert.count("Fecha Venc. 23/03/2017"), 2);
                EXPECT_GE(cert.count("2700.00"), 2);
            }

            // The deed opened again, looked at and saved: its header stays as it was saved,
            // and its certificate prints again as a reprint.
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
            click(&deeds, "Btn_emision");
            EXPECT_EQ(shown(), QStringList {});
            EXPECT_EQ(print.documents, 2);
            if (pdftools::available()) {
                const QString again = print.pdfText();
                EXPECT_EQ(again.count("CONSTANCIA Nº 000007/2017"), 2);
                EXPECT_TRUE(again.contains("ReImpresión"));
            }

            // An advance-payment slip, then its payment.
            inside<WPAGOSADELANTADOS>([&](WPAGOSADELANTADOS &slips) {
                frame.messages().answer(Answer::Yes);
                click(&slips, "Btn_refresh4");
                EXPECT_EQ(
                    shown(), QStringList { "Esta por Generar un Pago Anticipado. Confirma?" });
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
            click(&deeds, "Btn_cancel");
        });
        click(&list, "Btn_modificar");
        g->grid()->setCurrentCell(0, 5);
        QApplication::processEvents();

        // Genera DDJJ: the form printed, the file written into the chosen folder.
        modal::setRunner([this](QDialog &d) {
            auto &fd = static_cast<QFileDialog &>(d);
            d.show();
            fd.setDirectory(out.path());
            fd.selectFile(out.path());
            d.accept();
            return fd.result();
        });
        inside<WGENERAR>([&](WGENERAR &p) {
            click(&p, "Btn_refresh3");
            EXPECT_EQ(print.documents, 4);
            if (pdftools::available()) {
                const QString form = print.pdfText();
                EXPECT_TRUE(form.contains("F-0184"));
                EXPECT_TRUE(form.contains("A-1501-2017-0"));
                EXPECT_TRUE(form.contains("123 / 2017"));
                EXPECT_EQ(form.count("2700.00"), 3);
            }
            click(&p, "Btn_refresh4");
            generated = Panel::openedInstance<WGENERAR>() == nullptr;
        });
        click(&list, "Btn_genera");
        modal::setRunner({});
        EXPECT_EQ(shown(),
            QStringList { "Generado el archivo \"" + Agent + "_2017030.dat\"\nen la carpeta \""
                + QDir::toNativeSeparators(QDir(out.path()).absolutePath()) + "\"." });
        click(&list, "Btn_cancel");
    });
    click(agents, "Btn_trabajar");
    agents->closePanel();
    EXPECT_TRUE(generated);

    QFile file(QDir(out.path()).filePath(Agent + "_2017030.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QFile golden(QStringLiteral(E2E_DIR "/golden/S-101_2017030.dat"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected = golden.readAll();
    // The day the deed was recorded is the day the test runs.
    expected.replace(
        "{TODAY}", QDate::currentDate().toString(QStringLiteral("dd/MM/yy")).toLatin1());
    EXPECT_EQ(written, expected) << written.toStdString();

    QString report;
    EXPECT_TRUE(data.db().integrityCheck(&report)) << report.toStdString();
}
