// TLOCALIDAD: the one-locality editor over LOCALIDAD (code, province, name, postal code) that the
// locality list opens to add or change a locality; it refuses a postal code another locality
// already uses, and a delete while a taxpayer or an agent still refers to the locality.
#pragma once

#include "frame/transactionform.h"
#include "runtime/fields/qvdcjet.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

// The caller gives the mode and the locality code; the mode in
// force at closing comes back, the code as given.
struct TLocalidadParams
{
    TransactionForm::Mode mode = TransactionForm::Mode::Update;
    qint16 LocCod = 0;
};

class TLOCALIDAD : public ParamPanel<TLOCALIDAD, TLocalidadParams, TransactionForm>
{
public:
    TLOCALIDAD();
    ~TLOCALIDAD() override;

    // Screen values.
    qint64 LocCod = 0;
    qint64 LocProv = 0;
    QString LocDes;
    QString LocPos;

protected:
    void initAll() override;
    QList<Variant> keyParameters() const override;
    void resetKeyFlags() override;
    bool checkField(int k) override;
    bool deleteChecks() override;

private:
    void buildControls();
    bool postalCodeValid();

    QVDCJET m_provinces;
    QLineEdit *m_code = nullptr;
    QComboBox *m_province = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_postal = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_padron = -1;
    int m_maestro = -1;
    int m_postalInUse = 0; // the answer of the postal-code check
};
