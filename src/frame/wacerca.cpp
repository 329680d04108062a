/*
 * Builds the modal about panel from fixed-position labels, three pictures, two read-only fields
 * and a close button, all children of the panel. The constructor binds the two fields to m_version
 * and m_lastUpdate through the base panel's field list. initAll empties those values, gives the
 * pictures their files and gives the close button its action. onStart reads the version row from
 * the application database when there is one, then calls display so the fields show what was read.
 * Clicks on the two contact labels go to writeTo, which hands a mailto address to the shell.
 */
#include "frame/wacerca.h"

#include "frame/picture_box.h"
#include "frame/sistema_version.h"
#include "runtime/data/app_database.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/settings/clsqvshell.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Entries 0 and 1 match the two link labels built in the constructor and the only indexes writeTo
// accepts.
const WACERCA::Contact WACERCA::Contacts[2]
    = { { QStringLiteral("Mesa de Ayuda KOLVA"), QStringLiteral("ayuda@kolva.example") },
          { QStringLiteral("Consultas Técnicas"), QStringLiteral("consultas@kolva.example") } };

namespace {

QLabel *label(const QString &name, const QString &text, QWidget *parent, int x, int y, int w,
    int h = 20, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

// Display-only field: it is read-only and takes no focus, so neither typing nor tabbing reaches
// it. width caps the text length, and the text is right-aligned.
QLineEdit *readOnlyField(const QString &name, int width, QWidget *parent, int x, int y, int w)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMaxLength(width);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    e->setGeometry(x, y, w, 22);
    return e;
}

} // namespace

// The third argument is WorkPanel's modal flag.
WACERCA::WACERCA()
    : WorkPanel(QStringLiteral("WACERCA"), Menu::None, true)
{
    setPlainFrame(true);
    setWindowTitle(QStringLiteral("Acerca de ..."));
    // 8520 x 6405 twips.
    setFixedSize(568, 427);

    m_logo = new PictureBox(QStringLiteral("bmp21"), this);
    m_logo->setGeometry(14, 14, 104, 90);
    m_logo->setKeepAspect(true);
    auto *shieldFrame = new QFrame(this);
    shieldFrame->setObjectName(QStringLiteral("Rect15"));
    shieldFrame->setFrameShape(QFrame::Box);
    shieldFrame->setGeometry(446, 10, 110, 100);
    m_shield = new PictureBox(QStringLiteral("bmp14"), this);
    m_shield->setGeometry(451, 15, 100, 90);
    m_shield->setKeepAspect(true);
    m_picture = new PictureBox(QStringLiteral("bmp4"), this);
    m_picture->setGeometry(184, 150, 200, 110);
    m_picture->setKeepAspect(true);

    const Qt::Alignment centre = Qt::AlignCenter;
    QLabel *name
        = label(QStringLiteral("lbl5"), QStringLiteral("KOLVA"), this, 134, 12, 300, 38, centre);
    // The title font is derived from the label's own font, 10 points larger, so it follows the
    // default font size.
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 10);
    big.setBold(true);
    big.setUnderline(true);
    name->setFont(big);
    QLabel *longName = label(
        QStringLiteral("lbl6"), QStringLiteral("Aplicativo KOLVA"), this, 134, 52, 300, 22, centre);
    QFont bold = longName->font();
    bold.setBold(true);
    longName->setFont(bold);
    label(QStringLiteral("lbl7"), QStringLiteral("Agentes de Percepción"), this, 134, 76, 300, 20,
        centre);
    label(QStringLiteral("lbl9"), QStringLiteral("Impuesto de Sellos"), this, 134, 98, 300, 20,
        centre);
    label(QStringLiteral("lbl8"), QStringLiteral("ESCRIBANOS PÚBLICOS"), this, 134, 120, 300, 20,
        centre)
        ->setFont(bold);

    label(QStringLiteral("lbl17"), QStringLiteral("Versión"), this, 150, 270, 60, 22);
    // The maximum length of 4 matches the width of 4 given to bindCurrency below.
    m_versionField = readOnlyField(QStringLiteral("edtQVVVs"), 4, this, 214, 270, 50);
    m_versionField->setFont(bold);
    label(QStringLiteral("lbl20"), QStringLiteral("Año 2013"), this, 310, 270, 100, 22);
    label(QStringLiteral("lbl22"), QStringLiteral("Ultima Fecha Actualización"), this, 150, 298,
        170, 22);
    m_dateField = readOnlyField(QStringLiteral("edtQVVSistemafecact"), 10, this, 322, 298, 92);
    // Binding adds both fields to the panel's field list, so display() writes the variables into
    // them. The picture and the decimals argument both give one decimal place.
    bindCurrency(m_versionField, &m_version, 4, 1, QStringLiteral("#0.0;-0.0"));
    bindDate(m_dateField, &m_lastUpdate, QStringLiteral("dd/mm/yyyy"));

    label(QStringLiteral("lbl12"), QStringLiteral("Correo electrónico de Consultas"), this, 14, 332,
        260, 20)
        ->setFont(bold);
    // The loop index picks both the contact and the object name, "Veo" for 0 and "Veo1" for 1.
    for (int i = 0; i < 2; ++i) {
        const Contact &c = Contacts[i];
        // Name and address are HTML-escaped so a character such as < or & cannot break the
        // rich-text link.
        QLabel *link = label(i == 0 ? QStringLiteral("Veo") : QStringLiteral("Veo1"),
            QStringLiteral("<a href=\"mailto:%1\">© %2</a>")
                .arg(c.address.toHtmlEscaped(), c.name.toHtmlEscaped()),
            this, 24, 354 + i * 20, 260, 20);
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // Qt does not open the link itself; the click goes through linkActivated to writeTo.
        link->setOpenExternalLinks(false);
        link->setToolTip(c.address);
        // i is captured by value, so each label opens its own contact.
        connect(link, &QLabel::linkActivated, this, [this, i] { writeTo(i); });
    }
    label(QStringLiteral("lbl10"), QStringLiteral("Administración Tributaria Provincial"), this,
        244, 354, 250, 20, Qt::AlignRight | Qt::AlignVCenter);
    label(QStringLiteral("lbl11"), QStringLiteral("Dirección de Recaudación"), this, 244, 374, 250,
        20, Qt::AlignRight | Qt::AlignVCenter);

    // A square picture button, as the close button of every panel.
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("qvBtn18"));
    // Not auto-default, so the button does not take Return when it has the focus.
    m_close->setAutoDefault(false);
    m_close->setGeometry(506, 372, 44, 44);
}

void WACERCA::initAll()
{
    // If onStart finds no database or no version row, these empty values are what the fields show.
    m_version = Currency();
    m_lastUpdate = EmptyDate;
    setBackground(QStringLiteral("Kolva3.jpg"));
    m_logo->setPictureFile(QStringLiteral("logovarneo10.jpg"));
    m_shield->setPictureFile(QStringLiteral("Escudo.jpg"));
    m_picture->setPictureFile(QStringLiteral("Acerca.jpg"));
    // Registers m_close with its picture, caption and tooltip as the panel's cancel action.
    addAction({ .button = m_close,
        .picture = QStringLiteral("cancelar2.jpg"),
        .text = QStringLiteral("Cerrar"),
        .toolTip = QStringLiteral("Cerrar"),
        .cancel = true });
}

void WACERCA::onStart()
{
    // Without a database, or when readSistemaVersion returns false, the values set by initAll
    // stay.
    if (db::Database *d = AppDb()) {
        SistemaVersion v;
        if (readSistemaVersion(*d, &v)) {
            m_version = v.version;
            m_lastUpdate = v.lastUpdate;
        }
    }
    // Writes the variables into the two bound fields.
    display();
}

void WACERCA::writeTo(int contact)
{
    // Keeps the index inside Contacts[2]; any other value does nothing.
    if (contact < 0 || contact > 1)
        return;
    // The mailto: prefix makes the address a mail link for the shell to open.
    clsQVShell().QVShellApp(
        QStringLiteral("mailto:") + Contacts[contact].address, QStringLiteral("0"));
    display();
}
