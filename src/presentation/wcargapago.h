// WCARGAPAGO: "Carga Datos del Pago", the small modal dialog in which the agent
// records that a deed's advance-payment slip was paid: the payment date and the
// settlement's number and year. It checks that the three are given and stores
// them through PGRABAPAGOBOLETA_MOD.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/date.h"

class QLineEdit;

struct WCARGAPAGOParams
{
    QString MaeAgente;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint32 PCabEsNro = 0;
    QString PCabEsPro;
    qint16 PCabEsSec = 0;
    qint32 PCabBoleta = 0; // shown only
};

class WCARGAPAGO : public ParamPanel<WCARGAPAGO, WCARGAPAGOParams, WorkPanel>
{
public:
    static inline const QString InvalidDate = QStringLiteral("Fecha inválida");
    static inline const QString DateMissing = QStringLiteral("Ingrese Fecha de Pago");
    static inline const QString NumberMissing = QStringLiteral("Ingrese Nro Liq!");
    static inline const QString YearMissing = QStringLiteral("Ingrese Año Liq!");

    WCARGAPAGO();

    using ParamPanel::QVObjDsp;
    // Opens the dialog modal; returns 0 once it has closed, the parameters
    // unchanged.
    static int QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis, qint32 &PCabEsNro,
        QString &PCabEsPro, qint16 &PCabEsSec, qint32 &PCabBoleta);

    // The store action: checks the three values, stores them and closes.
    void save();

protected:
    void initAll() override;

private:
    void dateLeft();

    QLineEdit *m_date = nullptr;
    Date m_PCabBolFPago = EmptyDate;
    qint32 m_PCabBolNLiq = 0;
    qint16 m_PCabBolALiq = 0;
};
