// WDATOSCONTRIB: "Datos del Contribuyente", one taxpayer of the roll as a small form to enter,
// change or delete it (mode 1, 2 or 3). Opened by the roll list; stores through PGRABAPADRON_MOD
// and tests the identification number with the CUIT check when the number field is left.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/currency.h"
#include "runtime/fields/qvdcjet.h"

class QComboBox;
class QLineEdit;
class QPushButton;

struct WDATOSCONTRIBParams
{
    qint16 PadronNro = 0; // the number to give a new taxpayer, or of the row to change/delete
    qint16 mode = 0; // 1 new, 2 modify, 3 delete
};

class WDATOSCONTRIB : public ParamPanel<WDATOSCONTRIB, WDATOSCONTRIBParams, WorkPanel>
{
public:
    static inline const QString NameMissing = QStringLiteral("Ingrese Nombre de Contribuyente!");
    static inline const QString TypeMissing = QStringLiteral("Ingrese Tipo de Identificación!");
    static inline const QString NumberMissing = QStringLiteral("Ingrese Nro de Identificación!");
    // Before a taxpayer leaves the roll; %1 is its name.
    static inline const QString DeleteQuestion
        = QStringLiteral("¿Realmente desea eliminar el contribuyente %1?");
    // Before a taxpayer takes an identification number another one has; %1 is the other's name.
    static inline const QString SameNumberQuestion
        = QStringLiteral("Ya existe un contribuyente con ese CUIT: %1. ¿Graba igual?");

    WDATOSCONTRIB();

    using ParamPanel::QVObjDsp;
    // Opens the form modal; returns once it has closed. The parameters come back unchanged.
    static int QVObjDsp(qint16 &PadronNro, qint16 &mode);

    // The user events.
    void save();
    void checkNumber();

    // The form's variables.
    QString maeAgente() const { return m_maeAgente; }
    QString padronNomCont() const { return m_padronNomCont; }
    qint64 padronTipo() const { return m_padronTipo; }
    Currency padronCuitCont() const { return m_padronCuitCont; }

protected:
    void initAll() override;
    void onStart() override;
    void onRefresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAgent();
    // The delete mode's own steps: the deeds' check and the question; false when nothing goes.
    bool confirmDelete();
    // A number another taxpayer has is stored only when the user says so.
    bool confirmNumber();

    QLineEdit *m_titleEdit;
    QComboBox *m_agentList;
    QLineEdit *m_nameEdit;
    QComboBox *m_typeList;
    QLineEdit *m_numberEdit;
    QPushButton *m_saveButton;
    QVDCJET m_agents;
    QVDCJET m_types;
    int m_typeField = 0;

    QString m_titulo;
    QString m_maeAgente;
    QString m_padronNomCont;
    qint64 m_padronTipo = 0;
    Currency m_padronCuitCont;
    // The row as read when the form opened (modify and delete).
    QString m_storedName;
    Currency m_storedCuit;
};
