// WPAGOSADELANTADOS: "Pagos Anticipados", the small modal panel from which the
// agent handles the advance-payment slip of one deed: number and print it,
// print it again, record its payment. Everything it shows comes in through its
// parameters; it changes the database only through the slip store, the slip
// printout and the payment dialog.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

class QAbstractButton;

struct WPAGOSADELANTADOSParams
{
    QString MaeAgente;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint32 PCabEsNro = 0;
    QString PCabEsPro;
    qint16 PCabEsSec = 0;
    Date DecFecVenc = EmptyDate; // due date of the deed's declaration
    qint32 PCabBoleta = 0; // 0: no slip
    Currency PCabTotalSel;
    Date PCabBolFPago = EmptyDate; // empty: not paid
};

class WPAGOSADELANTADOS : public ParamPanel<WPAGOSADELANTADOS, WPAGOSADELANTADOSParams, WorkPanel>
{
public:
    static inline const QString Confirm
        = QStringLiteral("Esta por Generar un Pago Anticipado. Confirma?");
    static inline const QString ConfirmReprint
        = QStringLiteral("Desea ReImprimir Boleta de Pago Anticipado?");
    static inline const QString ConfirmPayment
        = QStringLiteral("Esta por Grabar Datos del Pago Anticipado. Confirma?");
    static inline const QString TooLate
        = QStringLiteral("Solo puede Emitir Boletas de Pago hasta un día antes del "
                         "vencimiento del Periodo!");
    static inline const QString HasSlip = QStringLiteral("Ya tiene Generada Boleta Nro:");
    static inline const QString HasPayment = QStringLiteral("Ya tiene cargado Fecha de Pago!:");

    WPAGOSADELANTADOS();

    using ParamPanel::QVObjDsp;
    // Opens the panel modal; returns 0 once it has closed, the parameters copied
    // back (the slip number is the one the deed holds after a generation).
    static int QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis, qint32 &PCabEsNro,
        QString &PCabEsPro, qint16 &PCabEsSec, Date &DecFecVenc, qint32 &PCabBoleta,
        Currency &PCabTotalSel, Date &PCabBolFPago);

    // The user events.
    void generate();
    void reprint();
    void recordPayment();

    // Whole days from today to the due date; 1 or more allows a slip to be issued
    // or printed.
    static qint32 daysLeft(Date dueDate, Date today);

protected:
    void onStart() override;

private:
    // The due-date rule of both printing actions; false when the action must
    // stop.
    bool withinDueDate();
    void printSlip();
    // Reprint and payment are there while the deed has a slip.
    void followSlip();

    QAbstractButton *m_print = nullptr;
    QAbstractButton *m_payment = nullptr;
    QString m_protocol;
};
