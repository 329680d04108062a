// WDATOS: the data form "Datos del Agente" of one perception agent, opened empty to create an
// agent or filled to change one. It checks each field as the user leaves it (agent code, CUITs,
// titular or adscripto, street, postal code with the locality picker, years, start date) and
// saves through the agent form's rules and store.
#pragma once

#include "agents/agent_form_logic.h"
#include "frame/workpanel.h"
#include "runtime/fields/qvdcjet.h"

#include <QString>

class QComboBox;
class QLineEdit;

// The agent code (empty for a new agent) and the mode (agent_form::Mode); both come back
// unchanged.
struct WDatosParams
{
    QString MaeAgente;
    qint16 mode = 0;
};

class WDATOS : public ParamPanel<WDATOS, WDatosParams, WorkPanel>
{
    Q_OBJECT
public:
    WDATOS();
    ~WDATOS() override;

    using ParamPanel::QVObjDsp;
    // Opens the form and returns when it has closed.
    static int QVObjDsp(QString &MaeAgente, qint16 &mode);

    // The form's values: the agent row its store takes, and the locality shown beside it.
    const agent_form::Values &values() const { return m_values; }
    QString title() const { return m_title; }

    // The user events behind the buttons.
    void searchLocality();
    void save();

protected:
    void initAll() override;
    void onStart() override;
    void onRefresh() override;

private:
    void buildControls();
    void declareChecks();
    void setSectionTitle();
    void checkCuit(Currency &cuit, QLineEdit *field);
    void postalCodeLeft();
    void pickLocality();
    void fillLocalities();

    agent_form::Values m_values;
    QString m_title;
    QString m_settledPostalCode; // the postal code as last looked up or loaded

    QLineEdit *m_agente = nullptr, *m_cuit = nullptr, *m_titAds = nullptr, *m_calle = nullptr,
              *m_locPos = nullptr, *m_escAno = nullptr, *m_tCuit = nullptr, *m_escBAno = nullptr,
              *m_fecIni = nullptr;
    QList<QLineEdit *> m_lockedWhenModifying;
    QComboBox *m_localidad = nullptr;
    QVDCJET m_localities;
    QPushButton *m_search = nullptr;
};
