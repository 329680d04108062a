// WPERCIBE: the question "Percibe el Impuesto?" asked when an operation with stamp tax is saved:
// "Sí", or "No" with the reason, the settlement or payment plan and the amount paid. It hands its
// answers back and writes nothing.
#pragma once

#include "operations/deed_panel_frame.h"
#include "operations/perceive_answer.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

// The dialog opens on the answer passed in the next five (the line's; "S" or nothing: perceived);
// Avisa comes back 1 when accepted, with the answers in them; 0 when cancelled, with them as the
// caller passed them. PDetImpSel is the tax asked about.
struct WPercibeParams
{
    qint16 Avisa = 0;
    QString Xpercibe;
    qint16 Xrepu2 = 0;
    qint32 PDetLiqNro = 0;
    qint16 PDetLiqAno = 0;
    Currency PDetImpDeu;
    Currency PDetImpSel;
};

class WPERCIBE : public DeedFramePanel<WPERCIBE, WPercibeParams>
{
    Q_OBJECT
public:
    WPERCIBE();
    ~WPERCIBE() override;

    const perceive_answer::Answer &answer() const { return m_a; }

    // The user events.
    void accept();
    void chooseAnswer(const QString &answer);
    void chooseReason(qint16 reason);

protected:
    void initAll() override;
    void onStart() override;
    void onRefresh() override;

private:
    void buildControls();
    void showAll();

    perceive_answer::Answer m_a;
    bool m_observationsShown = false;
    QRadioButton *m_answers[2] = {};
    QRadioButton *m_reasons[4] = {};
    QFrame *m_reasonBand = nullptr;
    QFrame *m_reasonGroup = nullptr;
    QLabel *m_reasonTitle = nullptr, *m_numberLabel = nullptr, *m_amountLabel = nullptr,
           *m_obsLabel = nullptr, *m_slash = nullptr;
    QLineEdit *m_number = nullptr, *m_year = nullptr, *m_amount = nullptr, *m_obs = nullptr;
};
