// TVENAGENTE: the one-row editor of the due dates ("Vencimiento de Presentaciones"): the due date
// of a year, month and due-day group. It starts on the row the due-date list hands it, moves
// through the table, picks a key from the selection list, and changes, adds or deletes the row.
#pragma once

#include "frame/transactionform.h"
#include "platform/values/date.h"

#include <QString>

class QLineEdit;
class QPushButton;

// The key of the row to open on; handed back unchanged.
struct TVenAgenteParams
{
    qint16 VenAno = 0;
    qint16 VenMes = 0;
    qint16 VenDia = 0;
};

class TVENAGENTE : public ParamPanel<TVENAGENTE, TVenAgenteParams, TransactionForm>
{
public:
    TVENAGENTE();

    using ParamPanel::QVObjDsp;
    static int QVObjDsp(qint16 &VenAno, qint16 &VenMes, qint16 &VenDia);

    // Screen values.
    qint16 A163VenAno = 0;
    qint16 A164VenMes = 0;
    qint16 A166VenDia = 0;
    Date A165VenFec = EmptyDate;
    QString A167VenDes;

protected:
    void initAll() override;
    QList<Variant> keyParameters() const override;
    bool selectKey() override;
};
