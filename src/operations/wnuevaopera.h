// WNUEVAOPERA: the entry of one operation of a deed ("Nueva Operación"): the code with its
// nomenclator picker, the instrument, the subject and its exemption and the values the stamp tax
// is worked out from; it shows the fields the code needs, takes the deed's parcels for
// real-estate codes, asks whether the tax was perceived and stores the line.
#pragma once

#include "operations/operation_form_panel.h"
#include "operations/operation_host.h"

class QCheckBox;
class QLineEdit;

// The deed the operation belongs to and its date; all come back unchanged.
struct WNuevaOperaParams
{
    operations::DeedKey deed;
    Date PCabFecha = EmptyDate;
    QString Xinmue;
};

class WNUEVAOPERA : public DeedFramePanel<WNUEVAOPERA, WNuevaOperaParams, OperationFormPanel>,
                    public operations::OperationHost
{
    Q_OBJECT
public:
    WNUEVAOPERA();
    ~WNUEVAOPERA() override;

    using ParamPanel::QVObjDsp;
    static int QVObjDsp(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis, qint32 &PCabEsNro,
        QString &PCabEsPro, qint16 &PCabEsSec, Date &PCabFecha, QString &Xinmue);

    const operations::OperationEntry &entry() const { return m_e; }

    // The user events behind the buttons.
    void pickCode();
    void save();

    // What the rules ask of the panel.
    void takeParcels(operations::OperationEntry &e) override;
    bool askPerceive(operations::OperationEntry &e) override;
    void setStatusText(const QString &text) override;

protected:
    void initAll() override;
    void resetWorking() override;
    void onStart() override;
    void onRefresh() override;
    void activated() override;

private:
    void buildControls();
    void declareExits();
    // Shows what a rule decided: the fields, then the focus move, a refresh or the close.
    void apply(const operations::Outcome &out);
    void showAll();

    operations::OperationEntry m_e;
    QString m_status;
    QVDCJET m_provincial;
    QLineEdit *m_code = nullptr, *m_fecInst = nullptr;
};
