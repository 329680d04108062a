/*
 * Lists a deed's stored parcel lines for one operation without changing them. The constructor
 * builds the list and a single close button, and onStart copies the deed and the operation from
 * the params before display fills the list.
 */
#include "operations/wpartidainmobi2.h"

#include <QPushButton>

WPARTIDAINMOBI2::WPARTIDAINMOBI2()
    : DeedFramePanel(QStringLiteral("WPARTIDAINMOBI2"))
{
    buildList(QStringLiteral("Fecha Registro"));
    Action close = cancelAction(QStringLiteral("Cerrar"));
    close.text = QStringLiteral("Cerrar");
    close.picture.clear();
    auto *button = addButton(QStringLiteral("qvBtn42"), close);
    place(button, 4600, ListBottom + 180, 1350, 420);
}

WPARTIDAINMOBI2::~WPARTIDAINMOBI2() = default;

void WPARTIDAINMOBI2::onStart()
{
    deed = params.deed;
    OperaDescrip = params.OperaDescrip;
    OperaNro = params.OperaNro;
    display();
}
