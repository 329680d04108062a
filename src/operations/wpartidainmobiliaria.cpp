#include "operations/wpartidainmobiliaria.h"

#include "operations/peliminainmue_mod.h"
#include "operations/peliminalineainmue_mod.h"
#include "operations/pgrabainmue_mod.h"
#include "operations/wcargapadron.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"

#include <QPushButton>

WPARTIDAINMOBILIARIA::WPARTIDAINMOBILIARIA()
    : DeedFramePanel(QStringLiteral("WPARTIDAINMOBILIARIA"))
{
    buildList(QStringLiteral("Fecha Certif"));
    const struct
    {
        const char *name, *caption, *id;
        void (WPARTIDAINMOBILIARIA::*handler)();
        int left, top;
    } buttons[] = {
        { "qvBtn38", "&Agregar", "Agregar", &WPARTIDAINMOBILIARIA::addLine, 6000, 4700 },
        { "qvBtn39", "&Modificar", "Modificar", &WPARTIDAINMOBILIARIA::modifyLine, 7450, 4700 },
        { "qvBtn40", "&Eliminar", "Eliminar", &WPARTIDAINMOBILIARIA::deleteLine, 8900, 4700 },
        { "qvBtn43", "&Grabar", "Grabar", &WPARTIDAINMOBILIARIA::store, 3600, ListBottom + 270 },
        { "qvBtn46", "Cancelar", "Cancelar", &WPARTIDAINMOBILIARIA::cancel, 5400,
            ListBottom + 270 },
    };
    for (const auto &b : buttons) {
        const auto handler = b.handler;
        Action a { .caption = QString::fromUtf8(b.caption),
            .id = QString::fromUtf8(b.id),
            .handler = [this, handler] { (this->*handler)(); },
            .text = QString::fromUtf8(b.caption) };
        // Esc asks as "Cancelar" does: the parcels never disagree with the operation's base.
        a.cancel = QByteArray(b.name) == "qvBtn46";
        auto *button = addButton(QString::fromLatin1(b.name), a);
        place(button, b.left, b.top, 1350, 420);
    }
}

WPARTIDAINMOBILIARIA::~WPARTIDAINMOBILIARIA() = default;

void WPARTIDAINMOBILIARIA::onStart()
{
    deed = params.deed;
    OperaDescrip = params.OperaDescrip;
    OperaNro = params.OperaNro;
    m_setForNew = 0;
    m_settled = false;
    m_beforeKnown = PELIMINAINMUE_MOD::KeysOf(deed, m_before);
    display();
}

void WPARTIDAINMOBILIARIA::openLineForm(qint16 &setNumber, qint16 &lineNumber, const QString &mode)
{
    callAndReturn(
        [&] {
            WCargaPadronParams p { deed, setNumber, lineNumber, mode, params.OperaBaseImp };
            WCARGAPADRON::QVObjDsp(p);
            setNumber = p.PPadNro;
            lineNumber = p.PPadLin;
        },
        AfterCall::Refresh);
}

void WPARTIDAINMOBILIARIA::addLine()
{
    ReadGridRow();
    qint16 line = 0;
    openLineForm(m_setForNew, line, QStringLiteral("INS"));
}

void WPARTIDAINMOBILIARIA::modifyLine()
{
    ReadGridRow();
    // Without a current line there is nothing to change.
    if (PPadLin <= 0)
        return;
    qint16 set = PPadNro;
    qint16 line = PPadLin;
    openLineForm(set, line, QStringLiteral("UPD"));
}

void WPARTIDAINMOBILIARIA::deleteLine()
{
    ReadGridRow();
    if (PPadLin <= 0)
        return;
    callProcedure([this] { PELIMINALINEAINMUE_MOD::Execute(deed, PPadNro, PPadLin); });
    refresh();
}

void WPARTIDAINMOBILIARIA::store()
{
    ReadGridRow();
    bool stored = false;
    callProcedure([&] { stored = PGRABAINMUE_MOD::Execute(deed, OperaNro, Xtotal, 0); });
    if (!stored)
        return;
    params.PPadTotal = Xtotal;
    m_settled = true;
    requestExit();
}

void WPARTIDAINMOBILIARIA::cancel()
{
    ReadGridRow();
    if (!messages::askYesNo(QStringLiteral("Cancela esta Carga de Datos?"))) {
        display();
        return;
    }
    // Only what was entered while the panel was open goes: the parcels behind operation lines
    // already stored stay.
    bool deleted = !m_beforeKnown;
    if (m_beforeKnown)
        callProcedure([&] { deleted = PELIMINAINMUE_MOD::Execute(deed, m_before); });
    if (!deleted)
        return;
    m_settled = true;
    requestExit();
}

void WPARTIDAINMOBILIARIA::unloadPanel()
{
    // Closed by its window: the lines stay stored, so their total is recorded and handed back.
    if (!m_settled && AppDb() && PGRABAINMUE_MOD::Execute(deed, OperaNro, Xtotal, 0))
        params.PPadTotal = Xtotal;
    ParcelListPanel::unloadPanel();
}
