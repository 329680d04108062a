#include "operations/wpartidainmobiliaria.h"

#include "frame/mainform.h"
#include "operations/operation_save.h"
#include "operations/parcel_texts.h"
#include "operations/wcargapadron.h"
#include "operations/wpercibe.h"
#include "runtime/dialogs/messages.h"

#include <QCloseEvent>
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
        // Esc asks as "Cancelar" does: corrections are never dropped unseen.
        a.cancel = QByteArray(b.name) == "qvBtn46";
        // Modificar and Eliminar act on the listed line; Eliminar is the menu's "Eliminar
        // Registro".
        a.needsRow = handler == &WPARTIDAINMOBILIARIA::modifyLine
            || handler == &WPARTIDAINMOBILIARIA::deleteLine;
        if (handler == &WPARTIDAINMOBILIARIA::deleteLine)
            a.entry = RowEntry::DeleteRecord;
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
    m_settled = false;
    // The lines are read once: from here on the panel lists its own corrections.
    m_loaded = deed_parcels::read(deed, m_stored);
    if (params.taken.held && m_loaded && m_stored == params.taken.before) {
        m_draft.reset(m_stored, params.taken.parcels);
    } else {
        if (params.taken.held && m_loaded)
            messages::info(deed_parcels::changedShownAsStored());
        m_draft.reset(m_stored);
    }
    m_listStored = false;
    display();
}

void WPARTIDAINMOBILIARIA::openLineForm(qint16 set, qint16 line, const QString &mode)
{
    callAndReturn(
        [&] {
            WCargaPadronParams p;
            p.deed = deed;
            p.PPadNro = set;
            p.PPadLin = line;
            p.Opc = mode;
            p.OperaBaseImp = params.OperaBaseImp;
            if (const deed_parcels::Parcel *parcel = m_draft.find(set, line))
                p.line = parcel->values;
            WCARGAPADRON::QVObjDsp(p);
            if (!p.accepted)
                return;
            if (mode == QLatin1String("UPD"))
                m_draft.change(set, line, p.line);
            else
                m_draft.add(p.line);
        },
        AfterCall::Refresh);
}

void WPARTIDAINMOBILIARIA::addLine()
{
    ReadGridRow();
    openLineForm(0, 0, QStringLiteral("INS"));
}

void WPARTIDAINMOBILIARIA::modifyLine()
{
    ReadGridRow();
    // Without a current line there is nothing to change.
    if (!m_draft.find(PPadNro, PPadLin))
        return;
    openLineForm(PPadNro, PPadLin, QStringLiteral("UPD"));
}

void WPARTIDAINMOBILIARIA::deleteLine()
{
    ReadGridRow();
    if (m_draft.remove(PPadNro, PPadLin))
        refresh();
}

void WPARTIDAINMOBILIARIA::store()
{
    ReadGridRow();
    if (!m_loaded) {
        // What is stored could not be read: nothing is written over it.
        m_settled = true;
        requestExit();
        return;
    }
    const Currency total = m_draft.total();
    if (m_stored.standing.isEmpty()) {
        // No stored line stands on them: they go with the line being entered, stored with it
        // when it is stored and stands on them, never without it.
        params.taken = { true, m_stored, m_draft.parcels() };
        params.PPadTotal = total;
        m_settled = true;
        requestExit();
        return;
    }
    if (!m_draft.changed()) {
        // Nothing to store: the line being entered takes the total as stored.
        params.PPadTotal = total;
        params.taken = {};
        m_settled = true;
        requestExit();
        return;
    }
    // A declaration that was replaced is told before anything is asked.
    QString refusal;
    if (!deed_parcels::mayChange(deed, &refusal)) {
        if (!refusal.isEmpty())
            messages::info(refusal);
        display();
        return;
    }
    QList<deed_parcels::Follower> followers;
    if (!deed_parcels::follow(m_stored, total, params.PCabFecha, &followers, &refusal)) {
        messages::info(refusal);
        display();
        return;
    }
    // The clerk sees which stored lines change, and how, before anything is written.
    if (!followers.isEmpty() && !messages::askYesNo(deed_parcels::followQuestion(followers))) {
        display();
        return;
    }
    if (!answerAgain(followers)) {
        messages::info(operation_save::NotStoredAfterQuestion);
        display();
        return;
    }
    deed_parcels::StoreResult result = deed_parcels::StoreResult::Failed;
    callProcedure([&] {
        result = deed_parcels::store({ deed, m_stored, m_draft.parcels(), followers });
    });
    if (result == deed_parcels::StoreResult::ChangedMeanwhile) {
        readAgain();
        return;
    }
    if (result != deed_parcels::StoreResult::Stored) {
        display();
        return;
    }
    // Stored: the line being entered takes their total from what is stored.
    params.PPadTotal = total;
    params.taken = {};
    m_settled = true;
    requestExit();
}

bool WPARTIDAINMOBILIARIA::answerAgain(QList<deed_parcels::Follower> &followers)
{
    for (deed_parcels::Follower &f : followers) {
        if (!f.needsAnswer)
            continue;
        messages::info(deed_parcels::answerAgain(f));
        // Asked on the line's stored answer, about its new tax.
        const deed_parcels::PerceiveAnswer &a = f.answer;
        WPercibeParams p { 0, a.PDetPercibe, a.PDetNoPerc, a.number(), a.year(), a.PDetImpDeu,
            f.PDetImpSel };
        callAndReturn([&p] { WPERCIBE::QVObjDsp(p); }, AfterCall::Redisplay);
        if (p.Avisa != 1)
            return false;
        f.answered(p.Xpercibe, p.Xrepu2, p.PDetLiqNro, p.PDetLiqAno, p.PDetImpDeu);
    }
    return true;
}

void WPARTIDAINMOBILIARIA::readAgain()
{
    // Corrections over what another user stored would undo theirs unseen: the clerk sees what
    // is stored now and corrects that.
    messages::info(deed_parcels::changedShownAsStored());
    deed_parcels::Stored now;
    if (!deed_parcels::read(deed, now)) {
        display();
        return;
    }
    m_stored = now;
    m_draft.reset(m_stored);
    refresh();
}

void WPARTIDAINMOBILIARIA::cancel()
{
    ReadGridRow();
    if (!messages::askYesNo(CancelQuestion)) {
        display();
        return;
    }
    // Nothing was written while the panel was open: the parcels stay as they were.
    m_settled = true;
    requestExit();
}

bool WPARTIDAINMOBILIARIA::hasUnsavedChanges()
{
    return !m_settled && m_draft.changed();
}

void WPARTIDAINMOBILIARIA::closeEvent(QCloseEvent *event)
{
    // Closed by its window with corrections not stored: asked as "Cancelar" asks (closing the
    // program has asked already).
    const MainForm *main = MainForm::instance();
    if (hasUnsavedChanges() && !Working && !(main && main->closingAll())) {
        if (!messages::askYesNo(CancelQuestion)) {
            event->ignore();
            return;
        }
        m_settled = true;
    }
    ParcelListPanel::closeEvent(event);
}
