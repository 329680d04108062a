/*
 * Asks whether the tax shown was perceived and, when it was not, asks why, together with the
 * liquidation number and year, the amount paid and an observation. The fields are bound to the
 * answer m_a. The radio buttons and the leave handlers call perceive_answer rules that change m_a,
 * and showAll then redraws the checks and what is visible from it. onStart loads m_a from the
 * params and sets Avisa to 0; only accept, once perceive_answer::accept finds the answer complete,
 * copies it back and sets Avisa to 1, so any other way out leaves the caller's values untouched
 * with Avisa 0.
 */
#include "operations/wpercibe.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using deed_frame::px;

WPERCIBE::WPERCIBE()
    : DeedFramePanel(QStringLiteral("WPERCIBE"))
{
    buildControls();
}

WPERCIBE::~WPERCIBE() = default;

void WPERCIBE::buildControls()
{
    // The tax asked about, over the question.
    auto *total = addLabel(QStringLiteral("TitTotal"), QStringLiteral("Total Calculado:"), 150, 180,
        1800, 0, QStringLiteral("font-weight: bold;"));
    total->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    auto *amount = moneyField(QStringLiteral("edtQVVPdetimpsel"), 10, &m_a.PDetImpSel, 10, 2,
        QStringLiteral("######0.00;-#####0.00"));
    place(amount, 2000, 150, 1650, 360);
    amount->setStyleSheet(QStringLiteral("QLineEdit { color: #0000c0; font-weight: bold; }"));
    // The tax asked about is shown only; it is never edited here.
    keepLocked(amount);

    auto *answers = new QFrame(this);
    answers->setObjectName(QStringLiteral("PnlradQVVXpercibe"));
    answers->setFrameShape(QFrame::StyledPanel);
    place(answers, 150, 660, 2300, 900);
    auto *answerRow = new QHBoxLayout(answers);
    const char *answerCaptions[] = { "Sí", "No" };
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(answerCaptions[i]), answers);
        r->setObjectName(QStringLiteral("radQVVXpercibe%1").arg(i));
        r->setStyleSheet(QStringLiteral("QRadioButton { font-weight: bold; }"));
        answerRow->addWidget(r);
        m_answers[i] = r;
        // The first button answers "S" and the second "N"; showAll checks them from Xpercibe.
        const QString value = i == 0 ? QStringLiteral("S") : QStringLiteral("N");
        connect(r, &QRadioButton::clicked, this,
            [this, value] { guarded([this, value] { chooseAnswer(value); }); });
    }

    m_reasonBand = addBand(QStringLiteral("Cuad_1"), QColor(150, 180, 211), 150, 1710, 4905, 1800);
    m_reasonTitle = addLabel(QStringLiteral("Tit1"), QStringLiteral("REPUESTO POR:"), 300, 1770, 0,
        0, QStringLiteral("font-weight: bold;"));
    m_reasonGroup = new QFrame(this);
    m_reasonGroup->setObjectName(QStringLiteral("PnlradQVVXrepu"));
    place(m_reasonGroup, 300, 2100, 4605, 1320);
    const char *reasonCaptions[]
        = { "Boleto CompraVenta", "Fac. de Pago", "Contado", "Otras Causas" };
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(reasonCaptions[i]), m_reasonGroup);
        r->setObjectName(QStringLiteral("radQVVXrepu%1").arg(i));
        // The reasons are laid out two to a row: i 0 at (0, 0), 1 at (2400, 0), 2 at (0, 600) and
        // 3 at (2400, 600), converted through px.
        r->setGeometry(px((i % 2) * 2400), px((i / 2) * 600), px(2300), px(480));
        m_reasons[i] = r;
        // Reasons are numbered 1 to 4, which leaves 0 to mean no reason chosen.
        const qint16 reason = qint16(i + 1);
        connect(r, &QRadioButton::clicked, this,
            [this, reason] { guarded([this, reason] { chooseReason(reason); }); });
    }

    m_numberLabel
        = addLabel(QStringLiteral("Tit2"), QStringLiteral("Nro. Liquidación"), 150, 3675, 1800);
    m_number = numberField(
        QStringLiteral("edtQVVPdetliqnro"), 6, &m_a.PDetLiqNro, QStringLiteral("#####0;-####0"));
    place(m_number, 2000, 3630, 1100, 330);
    m_slash = addLabel(QStringLiteral("lblBarra"), QStringLiteral("/"), 3150, 3675, 120);
    m_year = numberField(
        QStringLiteral("edtQVVPdetliqano"), 4, &m_a.PDetLiqAno, QStringLiteral("###0;-##0"));
    place(m_year, 3300, 3630, 800, 330);
    m_amountLabel
        = addLabel(QStringLiteral("Tit3"), QStringLiteral("Importe Pagado"), 150, 4125, 1800);
    m_amount = moneyField(QStringLiteral("edtQVVPdetimpdeu"), 10, &m_a.PDetImpDeu, 10, 2,
        QStringLiteral("######0.00;-#####0.00"));
    place(m_amount, 2000, 4080, 1500, 330);
    m_obsLabel = addLabel(QStringLiteral("Obs"), QStringLiteral("Obs"), 150, 4575, 600);
    m_obs = textField(QStringLiteral("edtQVVPdetobs"), 80, &m_a.PDetObs);
    m_obs->setMaxLength(80);
    place(m_obs, 800, 4530, 4305, 330);
    for (QLabel *l : { m_numberLabel, m_amountLabel, m_obsLabel })
        l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));

    addBand(QStringLiteral("Rect8"), QColor(200, 200, 200), 2550, 660, 2505, 900);
    Action save = saveAction([this] { accept(); }, QStringLiteral("Grabar"));
    save.caption = QStringLiteral("Grabar");
    save.id = QStringLiteral("Grabar");
    auto *grabo = addButton(QStringLiteral("Grabo"), save);
    place(grabo, 2650, 720, 900, 780);
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
    place(cancel, 3650, 720, 1300, 780);

    // A leave rule may change other values of the answer, so the panel is redrawn after it.
    onLeave(m_amount, [this] {
        perceive_answer::amountLeft(m_a);
        showAll();
    });
    onLeave(m_obs, [this] {
        perceive_answer::observationsLeft(m_a);
        showAll();
    });
}

void WPERCIBE::initAll()
{
    m_a = perceive_answer::Answer();
    m_observationsShown = false;
}

void WPERCIBE::onStart()
{
    // Opened on the answer the caller holds for the line, about the tax passed.
    m_a.Xpercibe = params.Xpercibe;
    m_a.Xrepu = params.Xrepu2;
    m_a.PDetLiqNro = params.PDetLiqNro;
    m_a.PDetLiqAno = params.PDetLiqAno;
    m_a.PDetImpDeu = params.PDetImpDeu;
    m_a.PDetImpSel = params.PDetImpSel;
    // Avisa is cleared before anything else, so a close through Cancel or the window reports no
    // answer.
    params.Avisa = 0;
    perceive_answer::start(m_a);
    m_observationsShown = false;
    // The captions and the observation's visibility follow the stored reason only when there is
    // one.
    if (m_a.Xrepu != 0) {
        const perceive_answer::ReasonLook look = perceive_answer::lookOf(m_a.Xrepu);
        m_numberLabel->setText(look.numberCaption);
        m_amountLabel->setText(look.amountCaption);
        m_observationsShown = look.observations;
    }
    showAll();
}

void WPERCIBE::onRefresh()
{
    showAll();
}

void WPERCIBE::showAll()
{
    display();
    // The reason band, its buttons and the number, year and amount fields are visible only while
    // the answer is "N".
    const bool notPerceived = m_a.Xpercibe == QLatin1String("N");
    m_answers[0]->setChecked(m_a.Xpercibe == QLatin1String("S"));
    m_answers[1]->setChecked(notPerceived);
    for (int i = 0; i < 4; ++i) {
        // Auto-exclusive buttons cannot be unchecked one by one, so exclusivity is lifted while
        // the checks are set; this lets all four show unchecked when Xrepu is 0.
        m_reasons[i]->setAutoExclusive(false);
        m_reasons[i]->setChecked(m_a.Xrepu == i + 1);
        m_reasons[i]->setAutoExclusive(true);
    }
    for (QWidget *w : std::initializer_list<QWidget *> { m_reasonBand, m_reasonTitle, m_reasonGroup,
             m_numberLabel, m_slash, m_amountLabel, m_number, m_year, m_amount })
        w->setVisible(notPerceived);
    m_obsLabel->setVisible(m_observationsShown);
    m_obs->setVisible(m_observationsShown);
}

void WPERCIBE::chooseAnswer(const QString &answer)
{
    ReadEditedFields();
    // Clicking the answer already chosen neither reruns the rule nor redraws the panel.
    if (answer == m_a.Xpercibe)
        return;
    m_a.Xpercibe = answer;
    perceive_answer::answerChosen(m_a);
    // Leaving "N" hides the observation and puts back the captions of reason 0.
    if (answer != QLatin1String("N")) {
        m_observationsShown = false;
        m_numberLabel->setText(perceive_answer::lookOf(0).numberCaption);
        m_amountLabel->setText(perceive_answer::lookOf(0).amountCaption);
    }
    showAll();
}

void WPERCIBE::chooseReason(qint16 reason)
{
    ReadEditedFields();
    // Clicking the reason already chosen does nothing, so the values it derived stay as they are.
    if (reason == m_a.Xrepu)
        return;
    m_a.Xrepu = reason;
    perceive_answer::reasonChosen(m_a);
    const perceive_answer::ReasonLook look = perceive_answer::lookOf(reason);
    m_numberLabel->setText(look.numberCaption);
    m_amountLabel->setText(look.amountCaption);
    m_observationsShown = look.observations;
    showAll();
}

void WPERCIBE::accept()
{
    ReadEditedFields();
    showAll();
    // The rule may change or refuse values; the second showAll makes its result visible even when
    // the answer is refused and the panel stays open.
    const bool complete = perceive_answer::accept(m_a);
    showAll();
    if (!complete)
        return;
    params.PDetImpDeu = m_a.PDetImpDeu;
    params.PDetLiqAno = m_a.PDetLiqAno;
    params.PDetLiqNro = m_a.PDetLiqNro;
    params.Xpercibe = m_a.Xpercibe;
    // The reason goes back as Xrepu2, and Avisa 1 tells the caller that the answer was accepted.
    params.Xrepu2 = m_a.Xrepu;
    params.Avisa = 1;
    requestExit();
}
