// Opens the deed entry panels on a sample database in a real window, so that they can be looked
// at: "new" records a deed with three operations (one not perceived, one with a base), "bis"
// shows the bis picker over a new deed, "modify" opens a stored deed, "lastline" presses Borrar
// on the only operation of a stored deed that has a certificate, "replaced" the same deed of a
// declaration a rectification replaced, with Grabar pressed, "agregar" opens the real
// operation entry from a new deed's Agregar with a code typed.
#include "deeds/deed_panel.h"
#include "deeds/deeds_panels.h"
#include "deeds/wbis.h"
#include "frame/mainform.h"
#include "frame/panelgrid.h"
#include "frame/qv_disp_mod.h"
#include "operations/pgrabadatospadron_mod.h"
#include "operations/pgrabadetalle_mod.h"
#include "operations/wnuevaopera.h"
#include "operations/wpartidainmobiliaria.h"
#include "operations/wpercibe.h"
#include "presentation/deed_certificates.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"
#include "support/deed_rows.h"
#include "support/frame_fixture.h"
#include "support/in_transaction.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace deed_rows;

namespace {

struct Operation
{
    qint16 code;
    const char *description;
    const char *impSel;
    const char *percibe;
    const char *base;
};

QList<Operation> g_pending;

// Each call takes the first operation left in g_pending and stores it as a detail line of the
// given deed. When nothing is pending it stores nothing, so in "new" mode the three Agregar clicks
// store the three pending operations in their order and any later call has no effect.
void storeOperation(const operations::DeedKey &deed)
{
    if (g_pending.isEmpty())
        return;
    const Operation op = g_pending.takeFirst();
    PGRABADETALLE_MOD::Line line;
    line.deed = deed;
    line.OperaNro = op.code;
    line.OperaDescrip = QString::fromUtf8(op.description);
    line.PDetImpSel = *Currency::fromText(QString::fromLatin1(op.impSel));
    line.PDetBImp = *Currency::fromText(QString::fromLatin1(op.base));
    // The calculated amount is copied from the selected one, and every line gets the rate 1.5 and
    // the instrument date 2 Sep 2024, whatever operation it is.
    line.PDetImpCalc = line.PDetImpSel;
    line.PDetAlic = *Currency::fromText(QStringLiteral("1.5"));
    line.PDetPercibe = QString::fromLatin1(op.percibe);
    line.PDetFecInst = *Date::fromYmd(2024, 9, 2);
    PGRABADETALLE_MOD::Execute(line);
}

// Agent S-1 gets one MAESTRO row, three PADRON rows and three deed headers: 120 (dated 3 Sep
// 2024), 120 bis 1 and 121.
void seed(db::Database &d)
{
    insert(d, "MAESTRO",
        { { "MaeAgente", "S-1" }, { "MaeNombre", "ESCRIBANIA PEREZ" }, { "MaeEscAno", I(2024) },
            { "MaeEscNro", L(1500) }, { "MaeConsAno", I(2024) }, { "MaeConsNro", L(40) } });
    // names[i] goes with PadronNro 15 + i and CUIT 27111111150 + i. For example, i = 1 gives 16,
    // "PEREZ JUAN CARLOS", 27111111151.
    const char *names[] = { "GOMEZ ANA MARIA", "PEREZ JUAN CARLOS", "RODRIGUEZ LUISA" };
    for (int i = 0; i < 3; ++i)
        insert(d, "PADRON",
            { { "PadronNro", I(15 + i) }, { "MaeAgente", "S-1" },
                { "PadronNomCont", QString::fromLatin1(names[i]) },
                { "PadronCuitCont", Currency::fromInt(27111111150LL + i) } });
    addHeader(d, Deed().withNro(120), { { "PCabFecha", *Date::fromYmd(2024, 9, 3) } });
    addHeader(d, Deed().withNro(120).withBis(1));
    addHeader(d, Deed().withNro(121));
}

// inmue defaults to 0. Only code 5 in "agregar" passes 1.
void addOpera(db::Database &d, qint16 code, const char *descrip, const char *calc, int inmue = 0)
{
    insert(d, "OPERA",
        { { "OperaNro", I(code) }, { "OperaDescrip", QString::fromUtf8(descrip) },
            { "OperaCalculo", QString::fromUtf8(calc) }, { "OperaTipo", I(1) },
            { "OperaInmue", I(qint16(inmue)) }, { "OperaAlic", *Currency::fromText("0.01") },
            { "OperaAlic2017", *Currency::fromText("0.01") } });
}

// Types into a field as the user does and moves on to the next control.
void typeInto(QWidget *panel, const char *name, const QString &text, const char *next)
{
    // findChild returns null for an unknown name, so name and next must both exist on the panel.
    auto *e = panel->findChild<QLineEdit *>(QString::fromLatin1(name));
    e->setFocus(Qt::TabFocusReason);
    // Lets the focus-in handling run before the text is selected and typed, so the typed text
    // replaces what that handling put in the field.
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
    // Moving the focus away is what makes the panel handle the field as left.
    panel->findChild<QWidget *>(QString::fromLatin1(next))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void clickIn(QWidget *panel, const char *name)
{
    panel->findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

// One operation through the real operation entry: the code, the instrument, the amount typed
// into its field (the parcels' total already there when amount is null), and the perceive
// question answered.
void enterOperation(
    DeedPanel &deed, const QString &code, const char *field, const char *amount, bool perceived)
{
    // Handlers are registered with FrameFixture::whenOpen before the click at the end opens the
    // entry. They run as each panel opens: first the parcels panel, where qvBtn43 is pressed.
    FrameFixture::whenOpen<WPARTIDAINMOBILIARIA>(
        [](WPARTIDAINMOBILIARIA &parcels) { clickIn(&parcels, "qvBtn43"); });
    FrameFixture::whenOpen<WNUEVAOPERA>([code, field, amount, perceived](WNUEVAOPERA &op) {
        typeInto(&op, "edtQVVOperanro", code, "edtQVVOperacalculo");
        // Focus passes through the province list between the code and the date, as a user tabbing
        // through the entry would.
        op.findChild<QWidget *>(QStringLiteral("cmbQVVPdetprovin"))->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        typeInto(&op, "edtQVVPdetfecinst", QStringLiteral("01/09/2024"), field);
        auto *edit = op.findChild<QLineEdit *>(QString::fromLatin1(field));
        // With a null amount the field's own text is typed back. That text is the parcels' total
        // the entry already shows.
        typeInto(
            &op, field, amount ? QString::fromLatin1(amount) : edit->text(), "cmbQVVPdetsujeto");
        // Registered inside the entry's handler and before its Grabo, so the perceive question
        // that Grabo brings up is answered.
        FrameFixture::whenOpen<WPERCIBE>([perceived](WPERCIBE &answer) {
            // A perceived operation is just accepted. Otherwise the answer is N with reason 4.
            if (!perceived) {
                answer.chooseAnswer(QStringLiteral("N"));
                answer.chooseReason(4);
            }
            clickIn(&answer, "Grabo");
        });
        clickIn(&op, "Grabo");
    });
    clickIn(&deed, "qvBtn70");
}

void addOperations(DeedPanel &p)
{
    // The date is put both into the field and into the panel's entry, so the stored operations see
    // it without the field being left.
    QLineEdit *date = p.findChild<QLineEdit *>(QStringLiteral("edtQVVPcabfecha"));
    date->setText(QStringLiteral("02/09/2024"));
    p.entry().PCabFecha = *Date::fromYmd(2024, 9, 2);
    auto *add = p.findChild<QPushButton *>(QStringLiteral("qvBtn70"));
    // Each click goes through the opener set in main, which stores the next pending operation
    // instead of opening an entry.
    for (int i = 0; i < 3; ++i)
        add->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("new");
    TestDatabase data;
    seed(data.db());
    qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR "/"));
    presentation::registerDeedCertificates();
    // The first opener stands in for the operation entry by storing from g_pending. The second is
    // given nothing to do.
    deeds::setOperationOpeners([](const operations::DeedKey &deed, Date) { storeOperation(deed); },
        [](const operations::DeedKey &, qint32, Date) {});
    // The order matters, since storeOperation takes these from the front: the first has a base of
    // 83333.33 and the third is not perceived.
    g_pending = { { 101, "COMPRAVENTA DE INMUEBLES (con partidas)", "1250.00", "S", "83333.33" },
        { 205, "MUTUO CON GARANTIA HIPOTECARIA", "25.50", "S", "0" },
        { 310, "PODER ESPECIAL", "30.00", "N", "0" } };
    // Ending the program from its own exit path quits the event loop, so main returns.
    QV_DISP_MOD::setProgramEnd([] { QCoreApplication::quit(); });
    MainForm main;
    main.resize(1100, 720);
    main.show();

    if (mode == QLatin1String("agregar")) {
        addOpera(data.db(), 1, "COMPRAVENTA DE INMUEBLES", "Precio convenido o valuación fiscal");
        addOpera(data.db(), 5, "HIPOTECAS SOBRE INMUEBLES", "Monto del crédito garantizado", 1);
        addOpera(data.db(), 7, "LOCACION DE SERVICIOS", "Monto del contrato");
        // The deed's parcels, as the parcels panel stored them.
        const operations::DeedKey deed { QStringLiteral("S-1"), 2024, 0, 1501, QStringLiteral("A"),
            0 };
        // Two parcel lines, 45000 and 12500.5, each stored in its own transaction. set and line
        // start at 0 for every line.
        for (const char *amount : { "45000", "12500.5" }) {
            qint16 set = 0, line = 0;
            PGRABADATOSPADRON_MOD::ParcelLine l;
            l.PPadImporte = *Currency::fromText(QString::fromLatin1(amount));
            l.PPadTInmue = QStringLiteral("U");
            test_data::inTransaction([&](db::Database &dbase) {
                return PGRABADATOSPADRON_MOD::storeOn(dbase, deed, set, l, line);
            });
        }
        deeds::registerPanels();
    }

    // g_pending is replaced so that deed 120 gets exactly one stored line before its certificate
    // 2024/41 is added.
    if (mode == QLatin1String("lastline")) {
        const Deed deed = Deed().withNro(120);
        g_pending = { { 101, "COMPRAVENTA DE INMUEBLES", "1250.00", "S", "83333.33" } };
        storeOperation({ deed.agent, deed.ano, deed.bis, deed.nro, deed.pro, deed.sec });
        addCertificate(data.db(), deed, 2024, 41);
        // At 700 ms, after the modify panel has been opened at 200 ms, the only row is selected
        // and qvBtn71 is pressed. If no modify panel is open, nothing happens.
        QTimer::singleShot(700, [] {
            if (auto *p = Panel::openedInstance<WMODFICAPERCEPCION>()) {
                p->operations()->setCurrentRow(0);
                clickIn(p, "qvBtn71");
            }
        });
    }

    if (mode == QLatin1String("replaced")) {
        // Two declarations for September 2024, with sequences 0 and 1.
        for (int sec : { 0, 1 })
            insert(data.db(), "DECLARA",
                { { "MaeAgente", "S-1" }, { "DecAno", I(2024) }, { "DecMes", I(9) },
                    { "DecSec", I(sec) } });
        FrameFixture::whenOpen<WMODFICAPERCEPCION>(
            [](WMODFICAPERCEPCION &p) { QTimer::singleShot(300, [&p] { clickIn(&p, "Grabo"); }); });
    }

    QTimer::singleShot(200, [mode] {
        // These three modes open the stored deed 120 (agent S-1, protocol A, 2024, bis 0, sequence
        // 0) against declaration 2024/9 sequence 0.
        if (mode == QLatin1String("modify") || mode == QLatin1String("lastline")
            || mode == QLatin1String("replaced")) {
            QString agent = QStringLiteral("S-1"), pro = QStringLiteral("A");
            qint16 ano = 2024, bis = 0, sec = 0, decAno = 2024, mes = 9, decSec = 0;
            qint32 nro = 120;
            WMODFICAPERCEPCION::QVObjDsp(agent, ano, bis, nro, pro, sec, decAno, mes, decSec);
            return;
        }
        // Queued before the new deed panel is opened below. When it fires it finds that panel
        // through openedInstance and does nothing if none is open.
        QTimer::singleShot(300, [mode] {
            auto *p = Panel::openedInstance<WNUEVAPERCEPCION>();
            if (!p)
                return;
            // The bis box is fixed once the deed has its first operation.
            if (mode == QLatin1String("bis")) {
                p->findChild<QCheckBox *>(QStringLiteral("chkQVVXbis"))->click();
            } else if (mode == QLatin1String("agregar")) {
                typeInto(p, "edtQVVPcabfecha", QStringLiteral("02/09/2024"), "qvBtn70");
                // Code 1 gets a fiscal value of 80000, code 5 the parcels' total, code 7 a base of
                // 3000 and is answered as not perceived. Only code 5 was added with inmue set, so
                // only it comes with parcels.
                enterOperation(*p, QStringLiteral("1"), "edtQVVPdetvalfis", "80000", true);
                enterOperation(*p, QStringLiteral("5"), "edtQVVPdetbimp", nullptr, true);
                enterOperation(*p, QStringLiteral("7"), "edtQVVPdetbimp", "3000", false);
                // Prints columns 9, 11, 13 and 24 of each operation row, one line per row.
                if (qEnvironmentVariableIsSet("KOLVA_HARNESS_DUMP"))
                    for (int r = 0; r < p->operations()->rowCount(); ++r)
                        qInfo("%s",
                            qPrintable(QStringLiteral("%1 %2 %3 %4")
                                           .arg(p->operations()->value(r, 9).toText(),
                                               p->operations()->value(r, 11).toText(),
                                               p->operations()->value(r, 13).toText(),
                                               p->operations()->value(r, 24).toText())));
            } else
                addOperations(*p);
        });
        QString agent = QStringLiteral("S-1");
        qint16 ano = 2024, mes = 9, sec = 0;
        // The new deed panel for agent S-1, September 2024, sequence 0.
        WNUEVAPERCEPCION::QVObjDsp(agent, ano, mes, sec);
    });
    return app.exec();
}
