/*
 * Builds the about box from the application's own data: the window icon (or a standard computer
 * icon), the display name (or the application name) and the version read through QVersionNumber.
 * Everything sits on one three-column grid. The box gets a fixed size built from twips and grown
 * to what the grid needs. QVObjDsp shows it without blocking, and showEvent centres it on its
 * owner's window each time it appears.
 */
#include "runtime/dialogs/wqvabout.h"

#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/modal.h"
#include "runtime/fields/qv_axfun_forms.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVersionNumber>

namespace {

QFrame *separator(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPixmap programPicture(int size)
{
    // Without a window icon the style's computer icon is used, so both picture labels still get an
    // image.
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(size, size);
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(size, size);
}

} // namespace

WQVABOUT::WQVABOUT(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WQVABOUT"));
    setWindowTitle(QStringLiteral("Acerca de"));
    modal::setDialogFrame(*this);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(programPicture(32));
    picture->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    const QString name = QApplication::applicationDisplayName().isEmpty()
        ? QApplication::applicationName()
        : QApplication::applicationDisplayName();
    auto *title = new QLabel(name, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);

    // A version such as "2.5" parses with micro 0, giving "Versión 2.5.0"; text that does not
    // parse gives "Versión 0.0.0".
    const QVersionNumber v = QVersionNumber::fromString(QApplication::applicationVersion());
    auto *version
        = new QLabel(VersionText(v.majorVersion(), v.minorVersion(), v.microVersion()), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *description = new QLabel(this);
    description->setObjectName(QStringLiteral("lblDescription"));
    auto *disclaimer = new QLabel(QStringLiteral("Generado por"), this);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(programPicture(48));

    auto *ok = new QPushButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *sysInfo = new QPushButton(QStringLiteral("&Info. del Sistema..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &WQVABOUT::StartSysInfo);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 12);
    grid->setHorizontalSpacing(14);
    // Column 1 stretches, so the texts take the spare width while the picture column and the
    // button column keep their size; row 6 takes the spare height below the system-information
    // button.
    grid->addWidget(picture, 0, 0, 3, 1);
    grid->addWidget(title, 0, 1, 1, 2);
    grid->addWidget(version, 1, 1, 1, 2);
    grid->addWidget(description, 2, 1, 1, 2);
    grid->addWidget(separator(this, QStringLiteral("Line1(0)")), 3, 0, 1, 3);
    grid->addWidget(disclaimer, 4, 0, 1, 2);
    // The second picture spans rows 5-6 and columns 0-1, beside the two buttons stacked in column
    // 2.
    grid->addWidget(image, 5, 0, 2, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(ok, 5, 2);
    grid->addWidget(sysInfo, 6, 2, Qt::AlignTop);
    grid->addWidget(separator(this, QStringLiteral("Line1(1)")), 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    const int tppX = QV_AXFUN::ScreenTwipsPerPixelX();
    const int tppY = QV_AXFUN::ScreenTwipsPerPixelY();
    // A 5655 by 3525 twip box in pixels, each side raised to the grid's minimum if smaller: with
    // 15 twips per pixel on both axes that is 377 by 235 pixels.
    setFixedSize(QSize(5655 / tppX, 3525 / tppY).expandedTo(grid->minimumSize()));
}

int WQVABOUT::QVObjDsp(QWidget *owner)
{
    // With no owner the box is parented to the active window; WA_DeleteOnClose frees it once
    // closed, so the caller keeps no pointer, and the return is always 0.
    auto *box = new WQVABOUT(owner ? owner : QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return 0;
}

QString WQVABOUT::VersionText(int major, int minor, int revision)
{
    return QStringLiteral("Versión %1.%2.%3").arg(major).arg(minor).arg(revision);
}

bool WQVABOUT::GetKeyValue(
    quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    Q_UNUSED(KeyRoot);
    Q_UNUSED(KeyName);
    Q_UNUSED(SubKeyRef);
    // KeyVal is emptied so a caller never reads what it held before.
    KeyVal.clear();
    return false;
}

void WQVABOUT::StartSysInfo()
{
    // The system-information program and the registry keys that locate it belong to another
    // platform; here it is always missing.
    messages::show(QStringLiteral("Información del Sistema no disponible"));
}

void WQVABOUT::showEvent(QShowEvent *event)
{
    // Centred on its owner.
    if (QWidget *owner = parentWidget()) {
        const QRect o = owner->window()->frameGeometry();
        // Moves the box's centre onto the centre of the owner window's frame; with no parent the
        // position is left as it is.
        move(o.center() - rect().center());
    }
    QDialog::showEvent(event);
}
