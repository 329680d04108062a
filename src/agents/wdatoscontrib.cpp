/*
 * Builds and runs the taxpayer form. The constructor lays out fixed-position controls and binds
 * each one to a member variable. initAll clears those variables and fills the agent list from the
 * MAESTRO table. For modify and delete, onStart reads the stored row through PGRABAPADRON_MOD, and
 * onRefresh selects that row's agent in the list. Saving reads the edited fields back and checks
 * that a name, type and number are given. It then asks the delete question or the duplicate-number
 * question before handing the row to PGRABAPADRON_MOD::Execute with the caller's mode. The name
 * and number kept by onStart feed the delete question and the duplicate check.
 */
#include "agents/wdatoscontrib.h"

#include "agents/agents_support.h"
#include "agents/pcuit_mod.h"
#include "agents/pgrabapadron_mod.h"
#include "agents/whole_text.h"
#include "frame/picture_box.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/fields/qv_axfun_fields.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Two sections, positive and negative, are split at the semicolon; the positive one has eleven
// digit places, matching the field's eleven-character limit and the eleven passed to bindCurrency.
const QString CuitPicture = QStringLiteral("##########0;-#########0");

// The label is created with parent as its Qt parent, so it is deleted with the form; callers that
// need it later keep the returned pointer, and the others drop it.
QLabel *label(const QString &name, const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

// Maps the mode to the text of the read-only title field: 1 new, 2 modify, 3 delete; any other
// value gives an empty title.
QString modeTitle(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("NUEVOS DATOS");
    case 2:
        return QStringLiteral("MODIFICA DATOS");
    case 3:
        return QStringLiteral("ELIMINA DATOS");
    default:
        return QString();
    }
}

} // namespace

WDATOSCONTRIB::WDATOSCONTRIB()
    : ParamPanel(QStringLiteral("WDATOSCONTRIB"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Datos del Contribuyente"));

    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("edtQVVTitulo"));
    m_titleEdit->setReadOnly(true);
    m_titleEdit->setMaxLength(14);
    m_titleEdit->setFocusPolicy(Qt::NoFocus);
    m_titleEdit->setFrame(false);
    QFont titleFont = m_titleEdit->font();
    // Six points over the inherited size, bold; with no frame and a transparent base, only the
    // blue text shows over the background.
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    m_titleEdit->setFont(titleFont);
    QPalette titlePalette = m_titleEdit->palette();
    titlePalette.setColor(QPalette::Text, QColor(0, 0, 192));
    titlePalette.setColor(QPalette::Base, Qt::transparent);
    m_titleEdit->setPalette(titlePalette);
    m_titleEdit->setGeometry(12, 10, 250, 36);

    QLabel *heading = label(QStringLiteral("lbl3"),
        QStringLiteral("D a t o s    P e r s o n a l e s"), this, QRect(276, 16, 300, 24));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    label(QStringLiteral("lbl4"), QStringLiteral("Nombre Agente"), this, QRect(12, 62, 170, 24));
    m_agentList = new QComboBox(this);
    m_agentList->setObjectName(QStringLiteral("dynQVVMaeagente"));

    label(QStringLiteral("lbl5"), QStringLiteral("Apellido Nombre / R.S."), this,
        QRect(12, 98, 170, 24));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("edtQVVPadronnomcont"));
    m_nameEdit->setMaxLength(40);
    // A name of forty capitals shows whole, and so does an agent's; the two boxes line up.
    whole_text::fitLetters(*m_nameEdit, 40);
    whole_text::fitLetters(*m_agentList, 40);
    // Both boxes share the widest fitted width, never under 380 pixels; e.g. fitted widths of 352
    // and 410 give both boxes 410, and the button column starts at 190 + 410 + 16 = 616.
    const int names = std::max({ 380, m_nameEdit->width(), m_agentList->width() });
    m_agentList->setFixedWidth(names);
    m_nameEdit->setFixedWidth(names);
    m_agentList->setGeometry(190, 62, names, 26);
    m_nameEdit->setGeometry(190, 98, names, 26);
    const int buttons = 190 + names + 16;
    // 10440 x 3390 twips, widened for the names.
    setFixedSize(buttons + 110, 226);

    label(QStringLiteral("lbl6"), QStringLiteral("Tipo Identificación"), this,
        QRect(12, 134, 170, 24));
    m_typeList = new QComboBox(this);
    m_typeList->setObjectName(QStringLiteral("cmbQVVPadrontipo"));
    m_typeList->setGeometry(190, 134, 100, 26);
    label(QStringLiteral("lbl7"), QStringLiteral("Nro"), this, QRect(318, 134, 36, 24));
    m_numberEdit = new QLineEdit(this);
    m_numberEdit->setObjectName(QStringLiteral("edtQVVPadroncuitcont"));
    // Eleven characters, the same eleven digits the bindCurrency call below allows.
    m_numberEdit->setMaxLength(11);
    m_numberEdit->setAlignment(Qt::AlignRight);
    m_numberEdit->setGeometry(358, 134, 130, 26);

    // The handler calls save(); the button is kept so that onStart can turn it into the delete
    // button.
    Action save = saveAction([this] { this->save(); });
    save.caption = save.id = QStringLiteral("Grabar");
    m_saveButton = addButton(QStringLiteral("Grabo"), save);
    m_saveButton->setGeometry(buttons, 62, 96, 36);
    addButton(QStringLiteral("Btn_cancel"), cancelAction())->setGeometry(buttons, 106, 96, 36);

    // The type list offers the identification types by code; checkNumber skips the CUIT check for
    // code 3, and code 0 means none chosen, which save rejects.
    m_types.SourceControl(m_typeList);
    m_types.AddItem(Variant::integer(1), QStringLiteral("CUIT"));
    m_types.AddItem(Variant::integer(2), QStringLiteral("CUIL"));
    m_types.AddItem(Variant::integer(3), QStringLiteral("CDI"));

    bindText(m_titleEdit, &m_titulo);
    // On leaving the name field, trailing spaces are trimmed and the form is redisplayed, so the
    // field shows the trimmed value.
    onLeave(bindText(m_nameEdit, &m_padronNomCont, QStringLiteral(">")), [this] {
        m_padronNomCont = trimRight(m_padronNomCont);
        display();
    });
    // bindKeyList returns the field's index, kept so that the type list's activation handler can
    // read that field back at once.
    m_typeField = bindKeyList(m_typeList, m_types, &m_padronTipo);
    onLeave(bindCurrency(m_numberEdit, &m_padronCuitCont, 11, 0, CuitPicture),
        [this] { checkNumber(); });
    // This form filters the agent list's events; eventFilter turns Enter there into Tab.
    m_agentList->installEventFilter(this);

    // A choice made in a list is the variable's value at once, whether or not the list is left.
    connect(m_typeList, &QComboBox::activated, this, [this] {
        if (!m_types.InSet())
            readBack(m_typeField - 1, false);
    });
    // The agent changes only when the user picks one: a code missing from the list is kept.
    connect(m_agentList, &QComboBox::activated, this, [this] {
        if (!m_agents.InSet())
            m_maeAgente = trimRight(m_agents.Value().toText());
    });
}

// Packs the two references into the parameter struct, runs the modal form, then copies the struct
// back into the references.
int WDATOSCONTRIB::QVObjDsp(qint16 &PadronNro, qint16 &mode)
{
    WDATOSCONTRIBParams p { PadronNro, mode };
    const int r = QVObjDsp(p);
    PadronNro = p.PadronNro;
    mode = p.mode;
    return r;
}

void WDATOSCONTRIB::initAll()
{
    // Every variable and the stored copies are reset before each opening, so a new taxpayer starts
    // empty and the delete question never names an earlier row.
    m_titulo.clear();
    m_maeAgente.clear();
    m_padronNomCont.clear();
    m_padronTipo = 0;
    m_padronCuitCont = Currency();
    m_storedName.clear();
    m_storedCuit = Currency();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
    // Refilled on every opening from the MAESTRO table's MaeAgente and MaeNombre columns.
    m_agents.FillFromTable(m_agentList, AppDb(), QStringLiteral("MAESTRO"),
        QStringLiteral("MaeAgente"), QStringLiteral("MaeNombre"));
}

void WDATOSCONTRIB::onStart()
{
    const int mode = params.mode;
    m_titulo = modeTitle(mode);
    // Only modify and delete read the stored row; a new taxpayer keeps what initAll cleared. The
    // name and number are also kept as read, for the delete question and for confirmNumber's
    // comparison.
    if (mode == PGRABAPADRON_MOD::Update || mode == PGRABAPADRON_MOD::Delete) {
        int read = PGRABAPADRON_MOD::Read;
        qint16 number = params.PadronNro;
        PGRABAPADRON_MOD::Taxpayer row;
        PGRABAPADRON_MOD::Execute(read, number, row);
        m_maeAgente = trimRight(row.MaeAgente);
        m_padronCuitCont = row.PadronCuitCont;
        m_padronNomCont = row.PadronNomCont;
        m_padronTipo = row.PadronTipo;
        m_storedName = trimRight(row.PadronNomCont);
        m_storedCuit = row.PadronCuitCont;
    }
    // The button that deletes shows so.
    if (mode == PGRABAPADRON_MOD::Delete) {
        Panel::setButtonPicture(m_saveButton, Panel::deletePicture(), QStringLiteral("Eliminar"));
        m_saveButton->setToolTip(QStringLiteral("Eliminar Contribuyente"));
    }
}

void WDATOSCONTRIB::onRefresh()
{
    showAgent();
}

// Selects the entry of the agent list whose value is the current agent code.
void WDATOSCONTRIB::showAgent()
{
    m_agents.SetIdx(Variant(m_maeAgente));
}

void WDATOSCONTRIB::checkNumber()
{
    // Type 3 and a zero number are skipped; a number PCUIT_MOD rejects is cleared and redisplayed,
    // so the field shows empty and save later asks for a number.
    if (m_padronTipo == 3 || m_padronCuitCont == Currency())
        return;
    int valid = 0;
    if (!PCUIT_MOD::Execute(m_padronCuitCont, valid)) {
        m_padronCuitCont = Currency();
        display();
    }
}

void WDATOSCONTRIB::save()
{
    // The fields are read back first so that a field still being edited counts; each missing value
    // shows its own message, so an empty form shows all three in turn.
    ReadEditedFields();
    bool complete = true;
    const auto missing = [&](const QString &text) {
        display();
        messages::info(text);
        complete = false;
    };
    if (trimRight(m_padronNomCont).isEmpty())
        missing(NameMissing);
    if (m_padronTipo == 0)
        missing(TypeMissing);
    if (m_padronCuitCont == Currency())
        missing(NumberMissing);
    // The form stays open with what the user typed, to be completed.
    if (!complete)
        return;

    int mode = params.mode;
    // A delete refused by mayDelete or by the user closes the form without deleting; a number the
    // user does not confirm leaves the form open for correction.
    if (mode == PGRABAPADRON_MOD::Delete) {
        if (!confirmDelete()) {
            requestExit();
            return;
        }
    } else if (!confirmNumber()) {
        return;
    }
    qint16 number = params.PadronNro;
    // The row carries the trimmed name; the status tells whether the write went through.
    PGRABAPADRON_MOD::Taxpayer row { m_maeAgente, m_padronCuitCont, trimRight(m_padronNomCont),
        qint16(m_padronTipo) };
    record_access::WriteStatus status;
    PGRABAPADRON_MOD::Execute(mode, number, row, &status);
    // A write the database refused was shown; the values stay for another try.
    if (status.error || status.cancelled)
        return;
    requestExit();
}

bool WDATOSCONTRIB::confirmDelete()
{
    // mayDelete is asked first; the question names the taxpayer as read when the form opened, not
    // as edited.
    return PGRABAPADRON_MOD::mayDelete(params.PadronNro)
        && messages::askYesNo(DeleteQuestion.arg(m_storedName));
}

bool WDATOSCONTRIB::confirmNumber()
{
    // A modified taxpayer that keeps its own number is not asked about again.
    if (params.mode == PGRABAPADRON_MOD::Update && m_padronCuitCont == m_storedCuit)
        return true;
    QString other;
    // In modify mode the form's own number is passed, so that otherWithNumber can leave this row
    // out; a new taxpayer passes none. other comes back with another taxpayer's name, or empty.
    const std::optional<qint16> self = params.mode == PGRABAPADRON_MOD::Update
        ? std::optional<qint16>(params.PadronNro)
        : std::nullopt;
    // A failed lookup returns false and blocks the save.
    if (!PGRABAPADRON_MOD::otherWithNumber(m_padronCuitCont, self, other))
        return false;
    return other.isEmpty() || messages::askYesNo(SameNumberQuestion.arg(other));
}

bool WDATOSCONTRIB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_agentList && event->type() == QEvent::KeyPress) {
        // Enter in the agent list moves on like in the other fields.
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Return or Enter with no Shift, Control or Alt is taken; every other key goes on to
        // WorkPanel.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            QV_AXFUN::PressTab();
            // Returning true marks the key as handled, so the combo box never sees it.
            return true;
        }
    }
    return WorkPanel::eventFilter(watched, event);
}
