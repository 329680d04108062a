/*
 * Builds and runs a panel for entering one parcel line of a deed, with every field bound to a
 * member of m_line. onStart fills the line from params for the UPD option and from defaults
 * otherwise. save hands the line back through params only when parcel_line::accept passes it.
 * Leaving the valuation, share or kind field runs the matching parcel_line rule on m_line and
 * redisplays, so the values that depend on them stay current.
 */
#include "operations/wcargapadron.h"

#include "platform/values/text.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using deed_frame::ListItem;
using deed_frame::lockControl;

namespace {

const QString Amount12 = QStringLiteral("########0.00;-#######0.00");

// The letter list offers A through P, each value equal to its caption.
QList<ListItem> letterItems()
{
    QList<ListItem> items;
    for (char c = 'A'; c <= 'P'; ++c)
        items.append({ Variant(QString(QLatin1Char(c))), QString(QLatin1Char(c)) });
    return items;
}

QList<ListItem> kindItems()
{
    return { { Variant(QStringLiteral("R")), QStringLiteral("R") },
        { Variant(QStringLiteral("U")), QStringLiteral("U") } };
}

} // namespace

WCARGAPADRON::WCARGAPADRON()
    : DeedFramePanel(QStringLiteral("WCARGAPADRON"))
{
    buildControls();
}

WCARGAPADRON::~WCARGAPADRON() = default;

void WCARGAPADRON::buildControls()
{
    // Fields bind to members of m_line by address, so assigning a whole new line in initAll or
    // onStart keeps every binding pointing at the same object.
    parcel_line::ParcelLine &l = m_line;
    const QString bold = QStringLiteral("font-weight: bold;");
    const QString blue = QStringLiteral("color: #000080; font-weight: bold;");
    const auto label = [&](const char *name, const char *text, int left, int top,
                           const QString &style) {
        return addLabel(QString::fromLatin1(name), QString::fromUtf8(text), left, top, 0, 0, style);
    };
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::TypeWriter);

    // The roll entry: letter, region, number and horizontal-property unit.
    label("lblPadron", "Nro. Padrón", 2900, 150, blue);
    addBand(QStringLiteral("Rect1"), QColor(192, 192, 192), 300, 480, 6600, 840);
    label("lblLetra", "Letra", 450, 540, bold);
    auto *letter
        = listField(QStringLiteral("cmbQVVPpadpadlet"), m_letters, letterItems(), &l.PPadPadLet);
    place(letter, 450, 840, 900, 360);
    label("lblReg", "Reg.", 1650, 540, bold);
    auto *reg = numberField(QStringLiteral("edtQVVPpadpadreg"), 1, &l.PPadPadReg, "0");
    place(reg, 1650, 870, 600, 330);
    // Every change selects the digit again, so the next key replaces it.
    connect(reg, &QLineEdit::textEdited, reg, [reg] { reg->selectAll(); });
    label("lblNro", "Nro.", 2600, 540, bold);
    auto *pad = numberField(QStringLiteral("edtQVVPpadpadpad"), 6, &l.PPadPadPad, "#####0;-####0");
    place(pad, 2600, 870, 1300, 330);
    label("lblPH", "PH", 4250, 540, bold);
    auto *ph = numberField(QStringLiteral("edtQVVPpadpadph"), 3, &l.PPadPadPH, "##0;-#0");
    place(ph, 4250, 870, 800, 330);

    const int labelLeft = 300;
    const int fieldLeft = 3900;
    int top = 1450;
    // Each row sets its label slightly below the field's top and moves the next row 400 down. The
    // help label after the kind row steps back by those 400 to sit beside the kind field.
    const auto row = [&](const char *name, const char *text, QWidget *field, int width) {
        label(name, text, labelLeft, top + 45, bold);
        place(field, fieldLeft, top, width, 330);
        top += 400;
    };
    auto *cert = numberField(QStringLiteral("edtQVVPpadcert"), 8, &l.PPadCert, "#######0;-######0");
    row("lblCert", "Certificado Catastral Nro.:", cert, 1400);
    m_fecReg = dateField(QStringLiteral("edtQVVPpadfecreg"), &l.PPadFecReg, "dd/mm/yyyy");
    row("lblFecReg", "Fecha de Certificado:", m_fecReg, 1400);
    auto *kind = listField(QStringLiteral("cmbQVVPpadtinmue"), m_kinds, kindItems(), &l.PPadTInmue);
    row("lblTipo", "Tipo de Inmueble :", kind, 700);
    label("lblTipoAyuda", "(R=Rural ó U=Urbano)", fieldLeft + 800, top - 400 + 45, blue);
    auto *price
        = moneyField(QStringLiteral("edtQVVPpadpreccon"), 12, &l.PPadPrecCon, 12, 2, Amount12);
    row("lblPrecio", "Precio de Operación:", price, 1900);
    auto *valFis
        = moneyField(QStringLiteral("edtQVVPpadvalfis"), 12, &l.PPadValFis, 12, 2, Amount12);
    row("lblValFis", "Valuación Fiscal:", valFis, 1900);
    auto *vir = moneyField(QStringLiteral("edtQVVPpadvir"), 12, &l.PPadVIR, 12, 2, Amount12);
    row("lblVIR", "Valuación Inmob Referencia (VIR):", vir, 1900);
    auto *share = moneyField(
        QStringLiteral("edtQVVPpadparteind"), 6, &l.PPadParteInd, 6, 2, "##0.00;-#0.00");
    row("lblParte", "% Parte Indivisa:", share, 900);
    auto *base
        = moneyField(QStringLiteral("edtQVVPpadimporte"), 12, &l.PPadImporte, 12, 2, Amount12);
    row("lblBase", "Base Imponible:", base, 1900);
    // VIR and base are locked and left out of the focus order, so they can be seen but not typed
    // into or tabbed to.
    for (QLineEdit *e : { vir, base }) {
        lockControl(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit *e : { reg, pad, ph, cert, m_fecReg, price, valFis, vir, share, base })
        e->setFont(courier);
    m_fecReg->setAlignment(Qt::AlignLeft);

    // The save action's caption, id and text are replaced and its picture dropped, so the button
    // shows text only.
    Action save = saveAction([this] { this->save(); }, QStringLiteral("Grabar"));
    save.caption = QStringLiteral("&Grabar");
    save.id = QStringLiteral("Grabar");
    save.picture.clear();
    save.text = QStringLiteral("&Grabar");
    auto *grabar = addButton(QStringLiteral("qvBtn26"), save);
    place(grabar, 2000, top + 100, 1350, 450);
    Action close = cancelAction(QStringLiteral("Cerrar"));
    close.picture.clear();
    close.text = QStringLiteral("Cerrar");
    auto *cerrar = addButton(QStringLiteral("Btn_cancel"), close);
    place(cerrar, 3800, top + 100, 1350, 450);

    // Each leave handler changes m_line first and then redisplays, since display shows what m_line
    // holds.
    const auto redisplay = [this] { display(); };
    onLeave(valFis, [this, redisplay] {
        parcel_line::valuationLeft(m_line);
        redisplay();
    });
    onLeave(share, [this, redisplay] {
        // The share rule also takes the operation's base amount from params.
        parcel_line::shareLeft(m_line, params.OperaBaseImp);
        redisplay();
    });
    onLeave(kind, [this, redisplay] {
        parcel_line::kindLeft(m_line);
        redisplay();
    });
    setDateRefusalTitle(QStringLiteral("CargaPadron"));
}

void WCARGAPADRON::initAll()
{
    m_line = parcel_line::ParcelLine();
}

void WCARGAPADRON::onStart()
{
    // The defaults are set before the UPD check, so an update replaces them entirely with the
    // stored line.
    m_line.PPadPadLet = QStringLiteral("A");
    m_line.PPadTInmue = QStringLiteral("R");
    if (trimRight(params.Opc) == QLatin1String("UPD"))
        m_line = params.line;
    // accepted starts false each time, so closing with Cerrar reports nothing as taken.
    params.accepted = false;
    display();
}

void WCARGAPADRON::onRefresh()
{
    display();
}

void WCARGAPADRON::save()
{
    // Edited text is read into m_line before the check, so accept works on what is on screen.
    ReadEditedFields();
    const bool accepted = parcel_line::accept(m_line, params.OperaBaseImp, [this] { display(); });
    display();
    if (!accepted)
        return;
    // Only an accepted line reaches params, and only then does the panel close; a refused line
    // keeps it open.
    params.line = m_line;
    params.accepted = true;
    requestExit();
}
