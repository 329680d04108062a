// The form that operation entry and the operation view share: the deed band, the code with its
// description and calculation text, the instrument, the subject and exemption group, the values
// the tax is worked out from and "Importe Sellado", each at the same place in both panels.
#pragma once

#include "operations/deed_panel_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class OperationFormPanel : public DeedPanelBase
{
    Q_OBJECT
public:
    using DeedPanelBase::DeedPanelBase;
    ~OperationFormPanel() override;

protected:
    // The variables the form's fields show.
    struct Fields
    {
        operations::DeedKey *deed;
        qint16 *OperaNro;
        QString *descrip;
        QString *calculo;
        Date *PDetFecInst;
        qint16 *PDetSujeto;
        qint16 *PDetTipExe;
        qint32 *PDetResNro;
        qint16 *PDetResAno;
        Currency *PDetPorExe;
        Currency *PDetValFis;
        qint16 *PDetCantAno;
        Currency *PDetBImp;
        qint16 *Xotorga;
        Currency *PDetAlic;
        Currency *PDetImpCalc;
        qint16 *Operatipo2;
        Currency *Operaimpfijo2;
        Currency *PDetImpSel;
        QString articleCaption; // the exemption by article, as the panel words it
    };
    struct Widgets
    {
        QLineEdit *code, *descrip, *calculo, *fecInst, *resNro, *resAno, *porExe, *valFis, *cantAno,
            *bImp, *otorga, *alic, *impCalc, *fijo2, *impSel;
        QComboBox *sujeto, *tipExe, *tipo2;
    };
    // Field and label columns, in twips, for what a panel adds to the form.
    static constexpr int LabelLeft = 735;
    static constexpr int FieldLeft = 2850;
    static constexpr int MiddleLabel = 4600;
    static constexpr int MiddleField = 6450;

    Widgets buildOperationForm(const Fields &f);
    QLabel *boldLabel(const QString &objectName, const char *text, int left, int top);
    // "Más de": 0 unchecked, 1 checked, any other value grey.
    void showMoreThan(qint16 value);
    QCheckBox *moreThanBox() const { return m_masDe; }
    QVDCJET &subjectList() { return m_subjects; }
    QVDCJET &exemptionKindList() { return m_exemptionKinds; }
    QVDCJET &typeList() { return m_types; }

private:
    void fitSubjectList(const Widgets &w, QLabel *caption, int exemptionLeft);
    static void fitExemptionKindList(QComboBox *list, QLabel *caption, QWidget *box);

    QVDCJET m_subjects, m_exemptionKinds, m_types;
    QCheckBox *m_masDe = nullptr;
};
