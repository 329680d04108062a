// Opens the deed entry panels on a sample database in a real window, so that they can be looked
// at: "new" records a deed with three operations (one not perceived, one with a base), "bis"
// shows the bis picker over a new deed, "modify" opens a stored deed.
#include "deeds/deed_panel.h"
#include "deeds/wbis.h"
#include "frame/mainform.h"
#include "frame/qv_disp_mod.h"
#include "operations/pgrabadetalle_mod.h"
#include "presentation/deed_certificates.h"
#include "runtime/qv_stdfu_mod_settings.h"
#include "support/deed_rows.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace deed_rows;

namespace {

// One operation to record when the deed panel asks to open an operation. The amounts are decimal
// text for Currency::fromText, and percibe is stored as given ("S" or "N" below).
struct Operation
{
    qint16 code;
    const char *description;
    const char *impSel;
    const char *percibe;
    const char *base;
};

// Operations still to record. storeOperation takes them from the front, one per call, so the three
// clicks in addOperations record them in list order.
QList<Operation> g_pending;

// Records the next pending operation straight against the deed without opening a form. Once the
// list is empty, any further request records nothing.
void storeOperation(const operations::DeedKey &deed)
{
    if (g_pending.isEmpty())
        return;
    const Operation op = g_pending.takeFirst();
    PGRABADETALLE_MOD::Line line;
    line.deed = deed;
    line.OperaNro = op.code;
    line.OperaDescrip = QString::fromUtf8(op.description);
    // Both texts must be values Currency::fromText accepts, since its result is dereferenced here
    // without a check.
    line.PDetImpSel = *Currency::fromText(QString::fromLatin1(op.impSel));
    line.PDetBImp = *Currency::fromText(QString::fromLatin1(op.base));
    // The computed amount equals the selected one, and every line gets the same rate, 1.5, and the
    // same date, 2024-09-02.
    line.PDetImpCalc = line.PDetImpSel;
    line.PDetAlic = *Currency::fromText(QStringLiteral("1.5"));
    line.PDetPercibe = QString::fromLatin1(op.percibe);
    line.PDetFecInst = *Date::fromYmd(2024, 9, 2);
    PGRABADETALLE_MOD::Execute(line);
}

// Seeds agent S-1 and three roll taxpayers numbered 15 to 17 with numbers 27111111150 to
// 27111111152. It also adds headers for deed 120, its bis 1 and deed 121.
void seed(db::Database &d)
{
    insert(d, "MAESTRO",
        { { "MaeAgente", "S-1" }, { "MaeNombre", "ESCRIBANIA PEREZ" }, { "MaeEscAno", I(2024) },
            { "MaeEscNro", L(1500) }, { "MaeConsAno", I(2024) }, { "MaeConsNro", L(40) } });
    const char *names[] = { "GOMEZ ANA MARIA", "PEREZ JUAN CARLOS", "RODRIGUEZ LUISA" };
    for (int i = 0; i < 3; ++i)
        insert(d, "PADRON",
            { { "PadronNro", I(15 + i) }, { "MaeAgente", "S-1" },
                { "PadronNomCont", QString::fromLatin1(names[i]) },
                { "PadronCuitCont", Currency::fromInt(27111111150LL + i) } });
    // Only deed 120 gets a header date; it is the deed the "modify" mode opens.
    addHeader(d, Deed().withNro(120), { { "PCabFecha", *Date::fromYmd(2024, 9, 3) } });
    addHeader(d, Deed().withNro(120).withBis(1));
    addHeader(d, Deed().withNro(121));
}

// Fills in the deed date and then clicks the qvBtn70 button three times, once for each pending
// operation.
void addOperations(DeedPanel &p)
{
    QLineEdit *date = p.findChild<QLineEdit *>(QStringLiteral("edtQVVPcabfecha"));
    date->setText(QStringLiteral("02/09/2024"));
    // The date goes both into the visible field and into the panel's entry.
    p.entry().PCabFecha = *Date::fromYmd(2024, 9, 2);
    auto *add = p.findChild<QPushButton *>(QStringLiteral("qvBtn70"));
    for (int i = 0; i < 3; ++i)
        add->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // With no argument the mode is "new". Any value other than "modify" or "bis" takes the same
    // path and adds operations.
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("new");
    TestDatabase data;
    seed(data.db());
    qv_stdfu_mod::SetGraphPath(QStringLiteral(KOLVA_GRAPH_DIR));
    presentation::registerDeedCertificates();
    // The first opener records the next pending operation for the deed; the second does nothing
    // with its arguments.
    deeds::setOperationOpeners([](const operations::DeedKey &deed, Date) { storeOperation(deed); },
        [](const operations::DeedKey &, qint32, Date) {});
    // Three operations in click order: the first has a base of 83333.33, and the third is not
    // perceived ("N").
    g_pending = { { 101, "COMPRAVENTA DE INMUEBLES (con partidas)", "1250.00", "S", "83333.33" },
        { 205, "MUTUO CON GARANTIA HIPOTECARIA", "25.50", "S", "0" },
        { 310, "PODER ESPECIAL", "30.00", "N", "0" } };
    // Ending the program quits the event loop, so app.exec below returns.
    QV_DISP_MOD::setProgramEnd([] { QCoreApplication::quit(); });
    MainForm main;
    main.resize(1100, 720);
    main.show();

    // The panel opens 200 ms after the main window is shown.
    QTimer::singleShot(200, [mode] {
        if (mode == QLatin1String("modify")) {
            QString agent = QStringLiteral("S-1"), pro = QStringLiteral("A");
            qint16 ano = 2024, bis = 0, sec = 0, decAno = 2024, mes = 9, decSec = 0;
            qint32 nro = 120;
            // Opens stored deed 120 of 2024 for agent S-1, protocol A, bis 0, in declaration
            // 2024/9 sequence 0.
            WMODFICAPERCEPCION::QVObjDsp(agent, ano, bis, nro, pro, sec, decAno, mes, decSec);
            return;
        }
        // Queued before the new-deed panel is opened below, to act on that panel 300 ms later. If
        // no such panel is open by then, it does nothing.
        QTimer::singleShot(300, [mode] {
            auto *p = Panel::openedInstance<WNUEVAPERCEPCION>();
            if (!p)
                return;
            // The bis box is fixed once the deed has its first operation.
            if (mode == QLatin1String("bis"))
                p->findChild<QCheckBox *>(QStringLiteral("chkQVVXbis"))->click();
            else
                addOperations(*p);
        });
        QString agent = QStringLiteral("S-1");
        qint16 ano = 2024, mes = 9, sec = 0;
        WNUEVAPERCEPCION::QVObjDsp(agent, ano, mes, sec);
    });
    return app.exec();
}
