// WDATOS: the data form "Datos del Agente" of one perception agent, opened empty to create an
// agent or filled to change one. It checks each field as the user leaves it (agent code, CUITs,
// titular or adscripto, street, postal code with the locality picker, years, start date) and
// saves through the agent form's rules and store.
#pragma once

#include "agents/agent_form_logic.h"
#include "frame/workpanel.h"

#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVDCJET;

// The agent code (empty for a new agent) and the mode (1 new, 2 modify); both come back
// unchanged.
struct WDatosParams
{
    QString frAV40Maeage;
    qint16 frAV34Xdatos = 0;
};

class WDATOS : public ParamPanel<WDATOS, WDatosParams, WorkPanel>
{
    Q_OBJECT
public:
    WDATOS();
    ~WDATOS() override;

    using ParamPanel::QVObjDsp;
    // Opens the form and returns when it has closed.
    static int QVObjDsp(QString &frAV40Maeage, qint16 &frAV34Xdatos);

    // The form's values in the agent form's terms, and back.
    agent_form::Values values() const;
    void setValues(const agent_form::Values &v);
    QString title() const { return m_title; }

    // The user events behind the buttons.
    void searchLocality();
    void save();
    void refreshForm();

    // Runs the check of a field the user left, if one is still waiting.
    void runPendingExitRule();

protected:
    void initAll() override;
    void onStart() override;
    void onRefresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Rule {
        None,
        AgentCode,
        Cuit,
        TitAds,
        Street,
        PostalCode,
        YearA,
        TCuit,
        YearB,
        Date
    };

    void buildControls();
    Rule ruleOf(const QObject *control) const;
    void runExitRule(Rule rule);
    void refreshAfterRule();
    void setSectionTitle();
    void checkCuit(Currency &cuit);
    bool readStartDate();
    void pickLocality();
    void fillLocalities();

    // The variables behind the fields (numbers as the fields bind them).
    QString m_MaeAgente, m_MaeNombre, m_MaeTit_ads, m_MaeLet, m_MaeCalle, m_MaePiso, m_MaeDpto,
        m_MaeOfic, m_LocPos, m_MaeTel, m_MaeMail, m_title, m_MaeTNom, m_MaeTipo, m_MaeTAgente;
    Currency m_MaeCuit, m_MaeTCuit;
    qint64 m_MaeNroReg = 0, m_MaeRec = 0, m_MaeReg = 0, m_MaePuerta = 0, m_LocProv = 0,
           m_LocCod = 0, m_MaeEscNro = 0, m_MaeEscAno = 0, m_MaeBolPago = 0, m_MAEESCBNRO = 0,
           m_MAEESCBANO = 0, m_MaeConsNro = 0, m_MaeConsAno = 0;
    Date m_MaeFecIni = EmptyDate;
    QString m_LocDes;

    QList<QLineEdit *> m_inputs;
    QLineEdit *m_agente = nullptr, *m_cuit = nullptr, *m_titAds = nullptr, *m_calle = nullptr,
              *m_locPos = nullptr, *m_escAno = nullptr, *m_tCuit = nullptr, *m_escBAno = nullptr,
              *m_fecIni = nullptr, *m_escNro = nullptr, *m_bolPago = nullptr, *m_consNro = nullptr,
              *m_consAno = nullptr;
    QComboBox *m_localidad = nullptr;
    std::unique_ptr<QVDCJET> m_localities;
    QPushButton *m_search = nullptr, *m_save = nullptr, *m_refresh = nullptr, *m_cancel = nullptr;
    int m_dateField = 0;
    Rule m_pending = Rule::None;
    QString m_locPosOnEntry;
};
