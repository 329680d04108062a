// WELIMINAAGENTE: the confirmation panel "Elimina Agente" that shows one agent under a warning
// and, on the user's confirmation, deletes the agent with everything recorded for it.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/currency.h"

#include <QString>

class QLabel;
class QPushButton;

// The agent to delete; shown only, and handed back unchanged.
struct WEliminaAgenteParams
{
    QString MaeAgente;
    Currency MaeCuit;
    QString MaeNombre;
};

class WELIMINAAGENTE : public ParamPanel<WELIMINAAGENTE, WEliminaAgenteParams, WorkPanel>
{
    Q_OBJECT
public:
    WELIMINAAGENTE();

    using ParamPanel::QVObjDsp;
    // Opens the panel on the agent and returns when it has closed.
    static int QVObjDsp(QString &MaeAgente, Currency &MaeCuit, QString &MaeNombre);

    // Deletes the shown agent (the confirm button and the menu entry "Borra"); the panel then
    // closes.
    void deleteAgent();

protected:
    void initAll() override;
    void onStart() override;
    void onRefresh() override;

private:
    QLabel *m_extent; // what the deletion takes with it
    QPushButton *m_cancel;
};
