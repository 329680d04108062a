/*
 * A panel for the advance-payment slip of one deed, fed entirely by its parameters, which the
 * static QVObjDsp copies in and back out. onStart strips the dates to whole days and enables
 * reprint and payment only when a slip number is present. Generate and reprint share the due-date
 * rule in withinDueDate and print through printSlip. Generate also asks PGENERABOLETA_MOD for a
 * number, then updates the buttons and prints. Recording a payment opens WCARGAPAGO and then
 * closes this panel.
 */
#include "presentation/wpagosadelantados.h"

#include "platform/values/text.h"
#include "presentation/pgeneraboleta_mod.h"
#include "presentation/rpagoadelantado_mod.h"
#include "presentation/wcargapago.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/format/qvdtfun_mod.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel *label(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

void lock(QLineEdit *edit, const QRect &geometry)
{
    edit->setReadOnly(true);
    edit->setGeometry(geometry);
}

} // namespace

WPAGOSADELANTADOS::WPAGOSADELANTADOS()
    : ParamPanel(QStringLiteral("WPAGOSADELANTADOS"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Pagos Anticipados"));
    // 5025 x 3135 twips, widened for the larger type of this desktop.
    setFixedSize(360, 214);

    label(QStringLiteral("Nro Escritura"), this, QRect(24, 16, 120, 22));
    // The protocol field shows m_protocol, a right-trimmed copy; every call below still passes the
    // untrimmed params.PCabEsPro.
    lock(textField(QStringLiteral("edtQVVPcabespro"), 1, &m_protocol), QRect(24, 40, 28, 24));
    label(QStringLiteral("-"), this, QRect(56, 40, 8, 24));
    lock(numberField(QStringLiteral("edtQVVPcabesnro"), 6, &params.PCabEsNro,
             QStringLiteral("#####0;-####0")),
        QRect(66, 40, 70, 24));
    label(QStringLiteral("-"), this, QRect(140, 40, 8, 24));
    lock(numberField(
             QStringLiteral("edtQVVPcabesano"), 4, &params.PCabEsAno, QStringLiteral("###0;-##0")),
        QRect(150, 40, 52, 24));
    label(QStringLiteral("-"), this, QRect(206, 40, 8, 24));
    lock(numberField(
             QStringLiteral("edtQVVPcabesbis"), 3, &params.PCabEsBis, QStringLiteral("##0;-#0")),
        QRect(216, 40, 42, 24));

    label(QStringLiteral("Importe"), this, QRect(24, 78, 120, 22));
    lock(moneyField(QStringLiteral("edtQVVPcabtotalsel"), 10, &params.PCabTotalSel, 10, 2,
             QStringLiteral("######0.00;-#####0.00")),
        QRect(24, 100, 112, 24));

    // All four buttons share one row at this height.
    const int top = 146;
    addButton(QStringLiteral("Btn_refresh4"),
        { .caption = QStringLiteral("Boleta"),
            .id = QStringLiteral("Boleta"),
            .handler = [this] { generate(); },
            .picture = QStringLiteral(".\\GENERARARCHIVO.JPG"),
            .text = QStringLiteral("Generar"),
            .toolTip = QStringLiteral("Genera Nro Boleta") })
        ->setGeometry(24, top, 72, 48);
    m_print = addButton(QStringLiteral("Btn_refresh3"),
        { .caption = QStringLiteral("Imprimir"),
            .id = QStringLiteral("Imprimir"),
            .handler = [this] { reprint(); },
            .picture = QStringLiteral(".\\Imprimir1.bmp"),
            .text = QStringLiteral("Imprimir"),
            .toolTip = QStringLiteral("Imprime Boleta") });
    m_print->setGeometry(104, top, 72, 48);
    m_payment = addButton(QStringLiteral("Btn_pago"),
        { .caption = QStringLiteral("CargaPago"),
            .id = QStringLiteral("CargaPago"),
            .handler = [this] { recordPayment(); },
            .picture = QStringLiteral(".\\Pago.jpg"),
            .text = QStringLiteral("Pago"),
            .toolTip = QStringLiteral("Carga Datos del Pago") });
    m_payment->setGeometry(184, top, 72, 48);
    addButton(QStringLiteral("Btn_cancel"), cancelAction())->setGeometry(264, top, 72, 48);
}

int WPAGOSADELANTADOS::QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis,
    qint32 &PCabEsNro, QString &PCabEsPro, qint16 &PCabEsSec, Date &DecFecVenc, qint32 &PCabBoleta,
    Currency &PCabTotalSel, Date &PCabBolFPago)
{
    WPAGOSADELANTADOSParams p { MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec,
        DecFecVenc, PCabBoleta, PCabTotalSel, PCabBolFPago };
    // All ten parameters are copied back once the panel closes, so the caller sees any slip number
    // set during generation.
    const int r = QVObjDsp(p);
    MaeAgente = p.MaeAgente;
    PCabEsAno = p.PCabEsAno;
    PCabEsBis = p.PCabEsBis;
    PCabEsNro = p.PCabEsNro;
    PCabEsPro = p.PCabEsPro;
    PCabEsSec = p.PCabEsSec;
    DecFecVenc = p.DecFecVenc;
    PCabBoleta = p.PCabBoleta;
    PCabTotalSel = p.PCabTotalSel;
    PCabBolFPago = p.PCabBolFPago;
    return r;
}

void WPAGOSADELANTADOS::onStart()
{
    params.DecFecVenc = qvdtfun_mod::DateOnly(params.DecFecVenc);
    params.PCabBolFPago = qvdtfun_mod::DateOnly(params.PCabBolFPago);
    // The trimmed copy is made once, here, from the key as received.
    m_protocol = trimRight(params.PCabEsPro);
    followSlip();
}

void WPAGOSADELANTADOS::followSlip()
{
    // Only 0 means no slip, so these two buttons follow that one test.
    const bool hasSlip = params.PCabBoleta != 0;
    m_print->setEnabled(hasSlip);
    m_payment->setEnabled(hasSlip);
}

qint32 WPAGOSADELANTADOS::daysLeft(Date dueDate, Date today)
{
    // The result is whole days between the two dates. For example, a due date of the 10th gives 1
    // on the 9th, and 0 on the 10th.
    return qint32(dueDate.wholeDay() - today.wholeDay());
}

bool WPAGOSADELANTADOS::withinDueDate()
{
    // A missing due date refuses the action silently, with no message.
    if (params.DecFecVenc.isEmpty())
        return false;
    // One full day is the least margin allowed: with a due date of the 10th, the 9th passes and
    // the 10th is refused with TooLate.
    if (daysLeft(params.DecFecVenc, Date::today()) >= 1)
        return true;
    display();
    messages::info(TooLate);
    return false;
}

void WPAGOSADELANTADOS::printSlip()
{
    const WPAGOSADELANTADOSParams &p = params;
    callProcedure([&] {
        RPAGOADELANTADO_MOD::Execute(
            p.MaeAgente, p.PCabEsPro, p.PCabEsNro, p.PCabEsAno, p.PCabEsBis, p.PCabEsSec);
    });
}

void WPAGOSADELANTADOS::generate()
{
    WPAGOSADELANTADOSParams &p = params;
    if (p.PCabBoleta != 0) {
        // A deed that already has a slip is never numbered again. The user is told its number
        // instead; trimming removes any blanks from the fixed width of six.
        messages::info(
            HasSlip + qv_stdfu_mod::NumToText(Variant::longValue(p.PCabBoleta), 6, 0).trimmed());
        display();
        return;
    }
    display();
    // The question comes first, so a No never reaches the due-date check or its message. The due
    // date is checked only after a Yes.
    if (!messages::askYesNo(Confirm) || !withinDueDate())
        return;
    bool numbered = false;
    callProcedure([&] {
        numbered = PGENERABOLETA_MOD::Execute(p.MaeAgente, p.PCabEsPro, p.PCabEsNro, p.PCabEsAno,
            p.PCabEsBis, p.PCabEsSec, p.PCabBoleta);
    });
    // Only after a successful numbering are the buttons re-evaluated against the number now in
    // params and the slip printed at once. The result of the print is not checked.
    if (numbered) {
        followSlip();
        printSlip();
    }
    display();
}

void WPAGOSADELANTADOS::reprint()
{
    display();
    // Reprinting needs a positive number, which is stricter than the nonzero test that enables the
    // button.
    if (params.PCabBoleta <= 0)
        return;
    if (!messages::askYesNo(ConfirmReprint) || !withinDueDate())
        return;
    printSlip();
    display();
}

void WPAGOSADELANTADOS::recordPayment()
{
    WPAGOSADELANTADOSParams &p = params;
    // Without a slip there is nothing to pay, so the action does nothing.
    if (p.PCabBoleta == 0)
        return;
    // A payment already recorded is shown with its date in dd/mm/yy format instead of opening the
    // dialog again.
    if (!p.PCabBolFPago.isEmpty()) {
        messages::info(HasPayment + qvdtfun_mod::DateToText(p.PCabBolFPago, "dd/mm/yy"));
        display();
        return;
    }
    display();
    if (messages::askYesNo(ConfirmPayment))
        callPanel([&] {
            // The dialog receives the key and the slip number and stores its three values itself;
            // nothing comes back into params.
            WCARGAPAGO::QVObjDsp(p.MaeAgente, p.PCabEsAno, p.PCabEsBis, p.PCabEsNro, p.PCabEsPro,
                p.PCabEsSec, p.PCabBoleta);
        });
    // The panel closes after the question whether the answer was Yes or No.
    requestExit();
}
