// The state and rules of the deed entry panels, new deed and modify deed alike (the mode is
// data): numbering on entry and per protocol, the bis choice, the taxpayer, the date checks,
// the counters of the listed lines, what the header's controls take (a declaration a later
// sequence replaced takes nothing), and what adding, deleting, saving, annulling and leaving do
// to the stored deed. No widgets: the panel shows the values and opens the called panels.
#pragma once

#include "deeds/deed_lines.h"
#include "operations/deed_key.h"
#include "platform/db/table_cursor.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QString>
#include <functional>

namespace deeds {

enum class DeedMode { New, Modify };

// A deed picked in the bis picker: its key with the bis number to take.
struct BisKey
{
    QString PCabEsPro;
    qint32 PCabEsNro = 0;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint16 PCabEsSec = 0;
};

// Certificate numbering lives above the deeds: the program registers it at start-up. Run on the
// connection given, inside the save's write transaction, it gives the deed its certificate or
// finds the one it has. False undoes the whole save: *error says why, or *notice when the
// database did not refuse. A notice on true is shown once the save stands.
using CertificateIssuer = std::function<bool(
    db::Database &, const operations::DeedKey &, QString *notice, db::DbError *error)>;
void setCertificateIssuer(CertificateIssuer issuer);

class DeedEntry
{
public:
    explicit DeedEntry(DeedMode mode);

    DeedMode mode() const { return m_mode; }
    bool isNew() const { return m_mode == DeedMode::New; }
    // The title of "Fecha inválida" in this panel ("NuevaPercepcion", "ModficaPercepcion"); its
    // other messages and questions carry the program's title, as everywhere else.
    QString dateRefusalTitle() const;

    // The declaration.
    QString MaeAgente;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
    QString Mescara;
    QString Mesdesc;

    // The deed.
    Date PCabFecha = EmptyDate;
    QString PCabEsPro;
    qint32 PCabEsNro = 0;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint16 PCabEsSec = 0;
    qint16 Xbis = 0; // the "Escritura Bis" box: 0, 1
    BisKey bisKey; // the last deed picked in the bis picker

    // The taxpayer.
    qint16 PCabPadNro = 0;
    Currency PCabPadCuit;
    QString PCabPadNom;
    bool nameShown = false; // a roll search put the name box in place of the roll list

    // The listed lines.
    deed_lines::Totals totals;

    // What the actions left.
    qint16 HeaderStored = 0;
    qint16 DeedSaved = 0;
    bool headerInsertedHere = false;

    // A later sequence of the month replaced the declaration: the deed only shows, and every
    // change is refused.
    bool replaced = false;

    operations::DeedKey deedKey() const;
    // Protocol, number, year, bis and the box are fixed once the header is stored.
    bool keyLocked() const { return HeaderStored != 0; }
    // The operations were worked out on the deed date: it stays while the deed has lines.
    bool dateLocked() const { return totals.Xcant > 0; }
    // A listed line has a base and no taxpayer is chosen yet: "Debe ingresar Nombre del
    // Percibido!" shows, and Grabar refuses.
    bool nameMissing() const { return totals.NameRequired == 1 && PCabPadNro == 0; }

    // What the header's controls take from the user now.
    struct Controls
    {
        bool dateLocked = false;
        bool protocolLocked = false;
        bool bisOpen = false; // the "Escritura Bis" box takes clicks
        bool rollLocked = false;
        bool searchOpen = false; // the roll search
    };
    Controls controls() const;

    // The panel's parameters: the agent and the declaration; a deed being modified, its key too
    // (a new deed's key is the rules' to give).
    void takeParameters(
        const operations::DeedKey &deed, qint16 decAno, qint16 decMes, qint16 decSec);

    // The start: the month's texts; a new deed the next number of protocol "A" in the
    // declaration's sequence; a deed being modified its date and taxpayer as stored.
    void start();
    // Sets replaced from the declarations on the program's database. Declarations that cannot
    // be read replace nothing here; each change asks again, and is refused.
    void readReplaced();
    // Asked before an action that changes the deed: false, the user told which declaration to
    // work in (or why the declarations could not be read), when nothing may change.
    bool mayChange() const;

    // The protocol list was left: without the bis box, the next number of the protocol now
    // chosen (the year the declaration's); with it, the picked key stays.
    void protocolLeft();
    // The same on the list's key (none: the protocol stays).
    void protocolLeft(const Variant &chosen);

    // The bis picker as the panel opens it on the last deed picked: true when a deed was chosen,
    // key then holding it.
    using BisPicker = std::function<bool(BisKey &key)>;
    // The bis box was clicked to checked or cleared. A new deed whose header is not stored takes
    // the change and asks the picker: a deed chosen is taken as takeBisChoice says, nothing
    // chosen puts the box back. Otherwise the box keeps what it had and nothing is asked. True
    // when the picker was asked.
    bool bisClicked(bool checked, const BisPicker &pick);
    // The bis picker's answer: a deed picked gives this deed its protocol, number, year and bis,
    // in the declaration's own sequence, unless that key is stored ("Ya existe Nro de Escritura
    // Bis!") or a deed of another declaration has the number; nothing picked leaves the key and
    // the box as they were. True when the key changed.
    bool takeBisChoice(bool picked, const BisKey &choice, qint16 boxBefore);

    // The taxpayer picked in the roll list by its key (none: 0): its CUIT and name, kept when it
    // is not in the roll.
    void taxpayerPicked(const Variant &key);
    // The roll search's answer: a taxpayer chosen replaces number, CUIT and name together;
    // none chosen, or one no longer in the roll, keeps the current taxpayer whole.
    void taxpayerSearched(bool chosen, qint16 PadronNro);

    // The period check: a date outside the declared month gives the warning (the new deed
    // skips the empty date).
    void checkPeriod() const;

    // Agregar: stores the header on the first add (the deed date is required); false stops the
    // add (the reason was shown).
    bool prepareAdd();
    // Borrar: asks, and deletes the line when the answer is Yes; the last line of a deed that
    // has a certificate leaves the deed without effect instead, after a question that says so.
    // True when the deed was left without effect (the panel closes).
    bool deleteLine(qint32 PDetNro);
    // Visualizar: whether the view opens for the line.
    bool canView(qint32 PDetNro) const { return !isNew() || PDetNro > 0; }
    // Grabar: the header, and for a perceived deed without one the certificate, in one
    // transaction; true when the panel closes. A failure is shown and nothing is saved. A deed
    // without lines is deleted on Yes, or left without effect when it has a certificate.
    bool save();
    // Anular (new) or Sin Efecto (modify): true when the panel closes.
    bool annul();
    // The new deed's cancel button: true when the panel closes.
    bool cancel();
    // The new deed's panel unloads: an unsaved deed this panel stored goes with its lines and
    // parcels.
    void discardUnsaved();
    bool hasUnsavedDeed() const { return isNew() && DeedSaved == 0 && headerInsertedHere; }

    // Messages and questions of the panels.
    static inline const QString OutOfPeriod
        = QStringLiteral("Fecha de Operación no corresponde al Periodo Declarado!");
    static inline const QString BisExists = QStringLiteral("Ya existe Nro de Escritura Bis!");
    static inline const QString DeedExists = QStringLiteral("Ya existe Nro de Escritura!");
    static inline const QString NameRequired
        = QStringLiteral("Debe ingresar Nombre del Percibido!");
    static inline const QString AskDeleteLine = QStringLiteral("Esta seguro de Borrar Operación?");
    static inline const QString AskDeleteEmpty = QStringLiteral("Desea Borrar esta Operación?");
    static inline const QString AskNoEffectLastLine
        = QStringLiteral("Es la última Operación de una Escritura con Constancia. Esta por dejar "
                         "Sin Efecto la Escritura!. Confirma?");
    static inline const QString AskNoEffectEmpty
        = QStringLiteral("La Escritura no tiene Operaciones y tiene Constancia. Esta por dejar "
                         "Sin Efecto la Escritura!. Confirma?");
    static inline const QString AskAnnul
        = QStringLiteral("Esta por ANULAR la Escritura!. Confirma?");
    static inline const QString AskNoEffect
        = QStringLiteral("Esta por dejar Sin Efecto la Escritura!. Confirma?");
    static inline const QString AskLeave = QStringLiteral("¿Está seguro de Salir sin Grabar?");

private:
    DeedMode m_mode;
};

} // namespace deeds
