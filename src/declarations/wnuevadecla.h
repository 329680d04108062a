// WNUEVADECLA: the small dialog "Nueva Declaración" in which the user types the year and month of
// a period of one agent and creates its original declaration or, after confirming, its next
// rectification. Modal: the declarations panel waits for it and reloads afterwards.
#pragma once

#include "declarations/new_declaration.h"
#include "frame/workpanel.h"

#include <QString>

class QLineEdit;

// The agent of the new declaration; handed back unchanged.
struct WNuevaDeclaParams
{
    QString frAV8Maeagen;
};

class WNUEVADECLA : public ParamPanel<WNUEVADECLA, WNuevaDeclaParams, WorkPanel>
{
    Q_OBJECT
public:
    WNUEVADECLA();

    using ParamPanel::QVObjDsp;
    // Opens the dialog and returns when it has closed.
    static int QVObjDsp(QString &frAV8Maeagen);

    const new_declaration::Period &period() const { return m_period; }

    // "Grabo": creates what the period check made ready, then closes.
    void save();

protected:
    void initAll() override;
    void onStart() override;

private:
    void monthLeft();
    void yearLeft();
    void runCheck();

    new_declaration::Period m_period;
    QString m_agentCode;
    QString m_agentName;
};
