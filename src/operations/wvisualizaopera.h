// WVISUALIZAOPERA: one stored operation line of a deed shown read-only ("Visualiza Operación"),
// laid out like the entry panel with the fields its code has, and the deed's parcels on request.
#pragma once

#include "operations/operation_form_panel.h"
#include "operations/ptraepercedeta_mod.h"

// The deed, the line's number and the deed date; all come back unchanged.
struct WVisualizaOperaParams
{
    operations::DeedKey deed;
    qint32 PDetNro = 0;
    Date PCabFecha = EmptyDate;
};

class WVISUALIZAOPERA
    : public DeedFramePanel<WVISUALIZAOPERA, WVisualizaOperaParams, OperationFormPanel>
{
    Q_OBJECT
public:
    WVISUALIZAOPERA();
    ~WVISUALIZAOPERA() override;

    const PTRAEPERCEDETA_MOD::StoredLine &line() const { return m_line; }

    // "Visualiza Inmue": the deed's parcels.
    void showParcels();

protected:
    void initAll() override;
    void onStart() override;
    void onRefresh() override;

private:
    void buildControls();
    void showAll();

    operations::DeedKey m_deed;
    PTRAEPERCEDETA_MOD::StoredLine m_line;
    QString m_descrip, m_calculo;
    // Shown and never filled: the line keeps neither.
    qint16 m_tipo2 = 0;
    Currency m_fijo2;
};
