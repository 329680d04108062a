#include "agents/weliminaagente.h"

#include "agents/pborraagente_mod.h"
#include "agents/wagentes.h"
#include "agents/whole_text.h"
#include "frame/picture_box.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *shownField(const QString &name, int chars, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Nothing to type here: the fields never become the field being edited.
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaxLength(chars);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * chars * 3 / 4 + 16);
    return e;
}

} // namespace

WELIMINAAGENTE::WELIMINAAGENTE()
    : ParamPanel(QStringLiteral("WELIMINAAGENTE"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Elimina Agente"));

    auto *code = shownField(QStringLiteral("edtQVVMaeagente"), 10, this);
    auto *name = shownField(QStringLiteral("edtQVVMaenombre"), 40, this);
    // A name of forty of the widest capitals shows whole.
    whole_text::fitLetters(*name, 40);
    auto *cuit = shownField(QStringLiteral("edtQVVMaecuit"), 13, this);
    cuit->setAlignment(Qt::AlignRight);
    cuit->setFixedWidth(cuit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 13 + 16);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    const QList<QPair<QString, QLineEdit *>> rows = { { QStringLiteral("Agente :"), code },
        { QStringLiteral("Apellido y Nombre"), name }, { QStringLiteral("C.U.I.T."), cuit } };
    for (int r = 0; r < rows.size(); ++r) {
        auto *l = new QLabel(rows[r].first, this);
        l->setObjectName(QStringLiteral("lbl%1").arg(r + 1));
        fields->addWidget(l, r, 0);
        fields->addWidget(rows[r].second, r, 1, Qt::AlignLeft);
    }
    fields->setColumnStretch(1, 1);

    auto *warning = new QLabel(
        QStringLiteral(
            "Está por ELIMINAR todos los Datos del Agente, incluyendo Declaraciones Juradas"),
        this);
    warning->setObjectName(QStringLiteral("lbl4"));
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignCenter);
    warning->setFrameShape(QFrame::Box);
    warning->setMargin(8);
    warning->setStyleSheet(QStringLiteral(
        "QLabel { color: #c00000; background: #e4e4e4; font-weight: bold; border: 1px solid "
        "#808080; }"));

    // The panel is the confirmation: it says how much goes with the agent.
    m_extent = new QLabel(this);
    m_extent->setObjectName(QStringLiteral("lbl5"));
    m_extent->setWordWrap(true);
    m_extent->setAlignment(Qt::AlignCenter);
    QFont extentFont = m_extent->font();
    extentFont.setBold(true);
    m_extent->setFont(extentFont);
    // Room for three lines, so that the panel keeps its size whatever the counts.
    m_extent->setMinimumHeight(m_extent->fontMetrics().lineSpacing() * 3 + 4);

    // Enter presses the focused button: a reflex Enter must not delete the agent with all its
    // declarations, so the cancel button comes first in the focus order and starts with it.
    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction("Cancela Eliminación"));
    m_cancel = cancel;
    // The panel itself is the confirmation: the button deletes with no further question.
    auto *remove = addButton(QStringLiteral("Btn_borrar"),
        { .caption = QStringLiteral("Borra"),
            .id = QStringLiteral("Borra"),
            .handler = [this] { deleteAgent(); },
            .picture = QStringLiteral(".\\Grabar.jpg"),
            .text = QStringLiteral("Eliminar"),
            .toolTip = QStringLiteral("Confirma Eliminación") });
    remove->setMinimumSize(72, 34);
    cancel->setMinimumSize(72, 34);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(warning);
    left->addWidget(m_extent);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    bindText(code, &params.MaeAgente, QStringLiteral(">"));
    bindText(name, &params.MaeNombre, QStringLiteral(">"));
    bindCurrency(cuit, &params.MaeCuit, 11, 0, QStringLiteral("##-########-0;-#-########-0"));

    // 8955 x 2580 twips, widened for the name's forty characters and the counts.
    setFixedSize(sizeHint().expandedTo(QSize(597, 172)));
}

int WELIMINAAGENTE::QVObjDsp(QString &MaeAgente, Currency &MaeCuit, QString &MaeNombre)
{
    WEliminaAgenteParams p { MaeAgente, MaeCuit, MaeNombre };
    const int result = QVObjDsp(p);
    MaeAgente = p.MaeAgente;
    MaeCuit = p.MaeCuit;
    MaeNombre = p.MaeNombre;
    return result;
}

void WELIMINAAGENTE::initAll()
{
    params = WEliminaAgenteParams();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

void WELIMINAAGENTE::onStart()
{
    PBORRAAGENTE_MOD::Extent extent;
    m_extent->setText(PBORRAAGENTE_MOD::measure(params.MaeAgente, extent)
            ? PBORRAAGENTE_MOD::describe(extent)
            : QString());
    display();
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void WELIMINAAGENTE::onRefresh()
{
    display();
}

void WELIMINAAGENTE::deleteAgent()
{
    const QString code = params.MaeAgente;
    callProcedure([&code] { PBORRAAGENTE_MOD::Execute(code); });
    requestExit();
}
