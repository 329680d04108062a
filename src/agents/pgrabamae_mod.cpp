#include "pgrabamae_mod.h"

#include "agents_support.h"
#include "runtime/app_database.h"

namespace PGRABAMAE_MOD {

namespace {

Variant I(qint16 v)
{
    return Variant::integer(v);
}
Variant L(qint32 v)
{
    return Variant::longValue(v);
}

const QString Group = QStringLiteral("RS");

// The fields both writes set, in the order of the update.
bool assignCommon(db::TableCursor &c, const Agent &a)
{
    return c.setValue("LocCod", I(a.LocCod)) && c.setValue("MaeBolPago", I(a.MaeBolPago))
        && c.setValue("MaeCalle", a.MaeCalle) && c.setValue("MaeConsAno", I(a.MaeConsAno))
        && c.setValue("MaeConsNro", L(a.MaeConsNro)) && c.setValue("MaeCuit", a.MaeCuit)
        && c.setValue("MaeDpto", a.MaeDpto) && c.setValue("MaeEscAno", I(a.MaeEscAno))
        && c.setValue("MaeEscNro", L(a.MaeEscNro)) && c.setValue("MAEESCBANO", I(a.MAEESCBANO))
        && c.setValue("MAEESCBNRO", L(a.MAEESCBNRO)) && c.setValue("MaeFecIni", a.MaeFecIni)
        && c.setValue("MaeGrupo", Group) && c.setValue("MaeLet", a.MaeLet)
        && c.setValue("MaeMail", a.MaeMail) && c.setValue("MaeNombre", a.MaeNombre)
        && c.setValue("MaeNroReg", I(a.MaeNroReg)) && c.setValue("MaeOfic", a.MaeOfic)
        && c.setValue("MaePiso", a.MaePiso) && c.setValue("MaePuerta", L(a.MaePuerta))
        && c.setValue("MaeRec", I(a.MaeRec)) && c.setValue("MaeReg", L(a.MaeReg))
        && c.setValue("MaeTel", a.MaeTel) && c.setValue("MaeTit_ads", a.MaeTit_ads)
        && c.setValue("MaeTAgente", a.MaeTAgente) && c.setValue("MaeTCuit", a.MaeTCuit)
        && c.setValue("MaeTipo", a.MaeTipo) && c.setValue("MaeTNom", a.MaeTNom);
}

void loadRow(const db::TableCursor &c, Agent &a)
{
    a.MaeBolPago = qint16(c.number("MaeBolPago"));
    a.MaeCalle = c.text("MaeCalle");
    a.MaeConsAno = qint16(c.number("MaeConsAno"));
    a.MaeConsNro = qint32(c.number("MaeConsNro"));
    a.MaeCuit = c.currency("MaeCuit");
    a.MaeDpto = c.text("MaeDpto");
    a.MaeEscAno = qint16(c.number("MaeEscAno"));
    a.MaeEscNro = qint32(c.number("MaeEscNro"));
    a.MaeFecIni = c.date("MaeFecIni");
    a.MaeLet = c.text("MaeLet");
    a.MaeMail = c.text("MaeMail");
    a.MaeNombre = c.text("MaeNombre");
    a.MaeNroReg = qint16(c.number("MaeNroReg"));
    a.MaeOfic = c.text("MaeOfic");
    a.MaePiso = c.text("MaePiso");
    a.MaePuerta = qint32(c.number("MaePuerta"));
    a.MaeRec = qint16(c.number("MaeRec"));
    a.MaeReg = qint32(c.number("MaeReg"));
    a.MaeTel = c.text("MaeTel");
    a.MaeTit_ads = c.text("MaeTit_ads");
    a.LocCod = qint16(c.number("LocCod"));
    a.MaeTAgente = c.text("MaeTAgente");
    a.MaeTCuit = c.currency("MaeTCuit");
    a.MaeTipo = c.text("MaeTipo");
    a.MaeTNom = c.text("MaeTNom");
    a.MAEESCBANO = qint16(c.number("MAEESCBANO"));
    a.MAEESCBNRO = qint32(c.number("MAEESCBNRO"));
}

} // namespace

qint16 dueDayGroup(const Currency &cuit)
{
    const int u = agents_support::elevenDigitText(cuit).at(10).digitValue();
    if (u <= 3)
        return 8;
    if (u <= 6)
        return 9;
    return 10;
}

bool Execute(int &mode, Agent &row, record_access::WriteStatus *status)
{
    record_access::WriteStatus st;
    db::Database *dbase = AppDb();
    if (!dbase) {
        st.error = { db::ErrGeneral, QStringLiteral("La base de datos no está abierta.") };
    } else if (mode == Insert || mode == Update || mode == Read) {
        db::TableCursor cursor(
            *dbase, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), mode == Read);
        if (!cursor.open(&st.error)) {
            // reported below
        } else if (mode == Insert) {
            const qint16 dia = dueDayGroup(row.MaeCuit);
            st = record_access::insertRow(cursor, [&](db::TableCursor &c) {
                return c.setValue("MaeAgente", row.MaeAgente) && assignCommon(c, row)
                    && c.setValue("MaeDia", I(dia));
            });
        } else if (mode == Update) {
            st = record_access::updateRow(cursor, { row.MaeAgente },
                [&](db::TableCursor &c) { return assignCommon(c, row); });
        } else if (record_access::find(cursor, { row.MaeAgente })) {
            loadRow(cursor, row);
        } else {
            st.notFound = true;
        }
    } else {
        st.notFound = true;
    }
    if (dbase)
        dbase->freeLocks();
    const bool done = st.ok();
    if (status)
        *status = st;
    return done;
}

} // namespace PGRABAMAE_MOD
