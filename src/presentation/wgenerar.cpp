/*
 * A small modal panel with two picture buttons and a cancel button on a grey band, all working on
 * the declaration key held in params. The file button passes the key and the amount to
 * PGENERAARCHIVO_MOD and then closes the panel. The print button passes only the four key values
 * to RDDJJ_MOD and leaves the panel open, so the form can be printed before the file is made, or
 * printed several times.
 */
#include "presentation/wgenerar.h"

#include "declarations/rddjj_mod.h"
#include "presentation/pgeneraarchivo_mod.h"

#include <QFrame>
#include <QPushButton>

namespace {

// The grey band behind the three buttons.
QFrame *band(QWidget *parent, const QRect &geometry)
{
    auto *f = new QFrame(parent);
    // The stylesheet selector QFrame#Rect3 matches only a frame with this object name, so the grey
    // fill and border do not spread to other frames.
    f->setObjectName(QStringLiteral("Rect3"));
    f->setGeometry(geometry);
    f->setStyleSheet(
        QStringLiteral("QFrame#Rect3 { background: #c3c3c3; border: 1px solid #404040; }"));
    return f;
}

} // namespace

WGENERAR::WGENERAR()
    : ParamPanel(QStringLiteral("WGENERAR"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Presentación de Declaración Jurada"));
    // Client area 4875 x 1440 twips; the buttons on a grey band, wide enough for their pictures.
    setFixedSize(325, 96);
    // The band is created before the buttons so that, as an earlier sibling, it is drawn beneath
    // them.
    band(this, QRect(26, 14, 272, 68));
    addButton(QStringLiteral("Btn_refresh4"),
        { .caption = QStringLiteral("Archivo"),
            .id = QStringLiteral("Archivo"),
            .handler = [this] { generateFile(); },
            .picture = QStringLiteral(".\\GENERARARCHIVO.JPG"),
            .text = QStringLiteral("Archivo"),
            .toolTip = QStringLiteral("Genera Archivo") })
        ->setGeometry(38, 24, 72, 48);
    addButton(QStringLiteral("Btn_refresh3"),
        { .caption = QStringLiteral("Imprimir"),
            .id = QStringLiteral("Imprimir"),
            .handler = [this] { printForm(); },
            .picture = QStringLiteral(".\\Imprimir1.bmp"),
            .text = QStringLiteral("Imprimir"),
            .toolTip = QStringLiteral("Imprime Formulario") })
        ->setGeometry(126, 24, 72, 48);
    addButton(QStringLiteral("Btn_cancel"), cancelAction())->setGeometry(214, 24, 72, 48);
}

int WGENERAR::QVObjDsp(QString &frAV8Maeagen, qint16 &frAV5Decano, qint16 &frAV6Decmes,
    qint16 &frAV7Decsec, Currency &frAV9Decmont)
{
    WGENERARParams p { frAV8Maeagen, frAV5Decano, frAV6Decmes, frAV7Decsec, frAV9Decmont };
    return QVObjDsp(p);
}

void WGENERAR::initAll()
{
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

void WGENERAR::generateFile()
{
    const WGENERARParams &p = params;
    callProcedure([&] {
        PGENERAARCHIVO_MOD::Execute(
            p.frAV8Maeagen, p.frAV5Decano, p.frAV6Decmes, p.frAV7Decsec, p.frAV9Decmont);
    });
    // The panel closes after the file call in every case.
    requestExit();
}

void WGENERAR::printForm()
{
    const WGENERARParams &p = params;
    // There is no requestExit here, so the panel stays open after printing; the amount is not
    // needed for the form.
    callProcedure(
        [&] { RDDJJ_MOD::Execute(p.frAV8Maeagen, p.frAV5Decano, p.frAV6Decmes, p.frAV7Decsec); });
}
