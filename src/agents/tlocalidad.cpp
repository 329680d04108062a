/*
 * Builds the fixed-size editor for one LOCALIDAD row and the checks that the transaction frame
 * calls on it. The constructor lays out the code, province, name and postal-code fields and binds
 * each one to a screen variable and a column name. Provinces come from a fixed list keyed 1 to 23.
 * A postal code is checked through PCHEQUEACODPOS_MOD, whose answer lands in m_postalInUse. A
 * delete is refused while PADRON or MAESTRO, sought by the locality code, still has a row for it.
 */
#include "agents/tlocalidad.h"
#include "platform/values/text.h"

#include "agents/pchequeacodpos_mod.h"
#include "agents/whole_text.h"
#include "agents/wlocalidad.h"
#include "frame/picture_box.h"
#include "platform/db/table_cursor.h"
#include "runtime/dialogs/messages.h"
#include "runtime/fields/field_look.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

const QString PostalInUse = QStringLiteral("Ya existe Código Postal");
const QString PadronRefused
    = QStringLiteral("Eliminación inválida, hay información en \"Padron\".");
const QString MaestroRefused
    = QStringLiteral("Eliminación inválida, hay información en \"Maestro\".");

// Every caption is bold 8.25 pt DejaVu Sans, parented to the form that owns it.
QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TLOCALIDAD::TLOCALIDAD()
    : ParamPanel(QStringLiteral("TLOCALIDAD"),
        { QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), false, false })
{
    buildControls();
    bindModeParameter(&params.mode);
}

TLOCALIDAD::~TLOCALIDAD() = default;

void TLOCALIDAD::buildControls()
{
    setWindowTitle(QStringLiteral("Localidad"));
    setWindowIcon(QIcon(qv_stdfu_mod::ResolveImagePath(QStringLiteral("Varneo.ico"))));
    // 6330 x 2460 twips, wider when the name's 30 characters and the buttons need it.
    const int labelX = 12, fieldX = 112, rowH = 26;
    // This is only a first size: it is widened once the name field and the buttons are measured,
    // and the background is fitted again then.
    setFixedSize(422, 164);

    auto *background = new PictureBox(QStringLiteral("bmpFondo"), this);
    background->setGeometry(rect());
    background->setPictureFile(QStringLiteral(".\\fondokolva.JPG"));

    int y = 12;
    // Each call lays out one row: a label from x 12, 94 px wide (112 - 12 - 6), buddied to its
    // field at x 112. It then moves down 30 px, so the four rows start at y 12, 42, 72 and 102.
    auto place = [&](const QString &caption, QWidget *field, int width) {
        QLabel *l = fieldLabel(caption, this);
        l->setGeometry(labelX, y, fieldX - labelX - 6, rowH - 2);
        l->setBuddy(field);
        field->setGeometry(fieldX, y, width, rowH - 2);
        y += rowH + 4;
    };

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtQVA35"));
    m_code->setMaxLength(2);
    m_code->setAlignment(Qt::AlignRight);
    place(QStringLiteral("Código"), m_code, field_look::widthForCharacters(*this, 2));

    m_province = new QComboBox(this);
    m_province->setObjectName(QStringLiteral("cmbQVA36"));
    m_province->setEditable(false);
    place(QStringLiteral("Provincia"), m_province, 200);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtQVA37"));
    m_name->setMaxLength(30);
    // A name of thirty of the widest capitals shows whole.
    whole_text::fitLetters(*m_name, 30);
    // Kept because the form width computed below must leave room for this measured field.
    const int nameW = m_name->width();
    place(QStringLiteral("Localidad"), m_name, nameW);

    m_postal = new QLineEdit(this);
    m_postal->setObjectName(QStringLiteral("edtQVA38"));
    m_postal->setMaxLength(10);
    place(QStringLiteral("Cód. Postal"), m_postal, field_look::widthForCharacters(*this, 10));

    m_confirm = new QPushButton(this);
    m_confirm->setObjectName(QStringLiteral("Btn_enter"));
    m_confirm->setToolTip(QStringLiteral("Grabar"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Btn_cancel"));
    m_cancel->setToolTip(QStringLiteral("Cancelar"));

    // The list is cleared before the 23 provinces are added. Each key is the province number that
    // LocProv stores.
    m_provinces.SourceControl(m_province);
    m_provinces.Clear();
    for (int k = 1; k <= 23; ++k)
        m_provinces.AddItem(Variant::integer(int16_t(k)), WLOCALIDAD::provinceName(k));

    keyField(bindInteger(m_code, &LocCod, 2, QStringLiteral("#0;-0")), QStringLiteral("LocCod"));
    field(bindKeyList(m_province, m_provinces, &LocProv), QStringLiteral("LocProv"));
    field(bindText(m_name, &LocDes, QStringLiteral(">")), QStringLiteral("LocDes"));
    field(bindText(m_postal, &LocPos), QStringLiteral("LocPos"));
    setButtons(m_confirm, m_cancel);
    // The buttons take the size of their pictures (a missing one leaves a small button).
    auto buttonSize = [](const QPushButton *b) {
        return QSize(std::max(44, b->icon().isNull() ? 0 : b->iconSize().width() + 12),
            std::max(36, b->icon().isNull() ? 0 : b->iconSize().height() + 12));
    };
    const int buttonsW = std::max(buttonSize(m_confirm).width(), buttonSize(m_cancel).width());
    // The width is the larger of 422 and the fields plus the button column: with a 250 px name and
    // 44 px buttons, 112 + 250 + 12 + 44 + 12 = 430.
    setFixedSize(std::max(width(), fieldX + nameW + 12 + buttonsW + 12), height());
    background->setGeometry(rect());
    int y0 = 14;
    for (QPushButton *b : { m_confirm, m_cancel }) {
        const QSize size = buttonSize(b);
        b->setGeometry(width() - 12 - size.width(), y0, size.width(), size.height());
        y0 += size.height() + 8;
    }
    // Handles used by deleteChecks; IMAESTRO2 and IPADRON2 are sought by the locality code.
    m_maestro = checkTable(QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO2"));
    m_padron = checkTable(QStringLiteral("PADRON"), QStringLiteral("IPADRON2"));
}

void TLOCALIDAD::initAll()
{
    LocCod = LocProv = 0;
    LocDes.clear();
    LocPos.clear();
    m_postalInUse = 0;
}

// The key comes from the caller's params.LocCod, not from the screen's LocCod.
QList<Variant> TLOCALIDAD::keyParameters() const
{
    return { Variant::integer(params.LocCod) };
}

void TLOCALIDAD::resetKeyFlags()
{
    m_postalInUse = 0;
}

bool TLOCALIDAD::checkField(int k)
{
    if (k == 4)
        return postalCodeValid();
    return true;
}

// Trims the postal code, then asks whether another locality uses it. Insert always asks. Update
// and delete ask only when the trimmed code differs from the stored one, so a row that keeps its
// own code is not reported as in use. An answer of 1 warns, moves the focus to the postal field
// and refuses the field.
bool TLOCALIDAD::postalCodeValid()
{
    LocPos = trimRight(LocPos);
    display();
    const bool check = mode == Mode::Insert
        || ((mode == Mode::Update || mode == Mode::Delete)
            && LocPos.trimmed() != storedValue(QStringLiteral("LocPos")).toText().trimmed());
    // A skipped check must not keep the answer of an earlier one.
    m_postalInUse = 0;
    if (check)
        callProcedure([this] { PCHEQUEACODPOS_MOD::Execute(LocPos, m_postalInUse); });
    display();
    if (m_postalInUse == 1) {
        messages::warning(PostalInUse);
        m_postal->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Refuses the delete when the seek by this code succeeds and the found row's code equals LocCod. A
// table with no cursor is passed over. PADRON is tried first, so only its message shows when both
// tables refer to the locality.
bool TLOCALIDAD::deleteChecks()
{
    const Variant code = Variant::integer(int16_t(LocCod));
    if (db::TableCursor *padron = checkCursor(m_padron)) {
        if (padron->seek(db::TableCursor::Seek::Equal, { code })
            && padron->value(QStringLiteral("PadronLocCod")).toInt64() == LocCod) {
            messages::warning(PadronRefused);
            return false;
        }
    }
    if (db::TableCursor *maestro = checkCursor(m_maestro)) {
        if (maestro->seek(db::TableCursor::Seek::Equal, { code })
            && maestro->value(QStringLiteral("LocCod")).toInt64() == LocCod) {
            messages::warning(MaestroRefused);
            return false;
        }
    }
    return true;
}
