/*
 * Implements the agent form's field checks, its loading and its save. The leave checks show their
 * message and return true only when they cleared a value. loadForModify reads the agent through
 * PGRABAMAE_MOD and then its stored locality. postalCodeLeft looks up a changed postal code
 * through PPOSTALTRAE_MOD. save runs validate first and stores only when every test passed.
 * validate does not stop at the first failed test, so one save can show several messages in turn.
 */
#include "agent_form_logic.h"

#include "agents_support.h"
#include "ppostaltrae_mod.h"
#include "ptraepostal_mod.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"

namespace agent_form {

namespace {

// The locality of a code, for the form's name and province fields.
void readLocality(qint16 code, Values &v)
{
    // Without an open application database the values stay as they are.
    db::Database *dbase = AppDb();
    if (!dbase)
        return;
    db::TableCursor cursor(*dbase, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true);
    // Only a found code fills LocDes and LocProv; otherwise they keep what the caller put there,
    // which loadForModify has cleared first.
    if (cursor.open() && record_access::find(cursor, { Variant::integer(code) })) {
        v.LocDes = cursor.text("LocDes");
        v.LocProv = qint16(cursor.number("LocProv"));
    }
    // Locks are freed whether or not the code was found.
    dbase->freeLocks();
}

} // namespace

bool isAgentCode(const QString &code)
{
    // Blanks at either end are ignored, but the prefix test is case-sensitive: "s-12" fails here,
    // which is why validate upper-cases a new code first.
    const QString c = code.trimmed();
    return c.startsWith(QLatin1String("S-")) || c.startsWith(QLatin1String("S6"));
}

bool agentCodeLeft(Values &values)
{
    // The hint shows every time the field is left, before the code is checked.
    messages::info(QStringLiteral(
        "Ingrese Nro Agente según figura en su último Acuse de Recibo de Declaración Jurada!"));
    // A valid code changes nothing, so the form needs no refresh.
    if (isAgentCode(values.agent.MaeAgente))
        return false;
    values.agent.MaeAgente.clear();
    messages::info(QStringLiteral("Nro Agente Erróneo!"));
    return true;
}

bool titularLeft(Values &values)
{
    // Only trailing blanks are dropped, so " T" with a leading blank is cleared.
    const QString t = trimRight(values.agent.MaeTit_ads);
    if (t == QLatin1String("T") || t == QLatin1String("A"))
        return false;
    values.agent.MaeTit_ads.clear();
    messages::info(QStringLiteral("Ingreso Erróneo!"));
    return true;
}

void streetLeft(const Values &values)
{
    // A blank or all-space street only warns; nothing is cleared.
    if (trimRight(values.agent.MaeCalle).trimmed().isEmpty())
        messages::info(QStringLiteral("Ingrese Domicilio!"));
}

void deedYearLeft(qint16 year, QChar protocol)
{
    // Years up to 2012 warn; for example, year 2012 with protocol 'A' shows "Ingrese Año Escritura
    // A…".
    if (year <= 2012)
        messages::info(QStringLiteral("Ingrese Año Escritura %1. Debe ser mayor o igual a 2013")
                           .arg(protocol));
}

QString sectionTitle(Values &values)
{
    const QString t = trimRight(values.agent.MaeTit_ads);
    if (t.isEmpty())
        return QString();
    const bool titular = t == QLatin1String("T");
    // The type is the opposite of the choice. "T" sets MaeTipo to "A" and returns the adscripto's
    // title. Any other non-blank value sets "T".
    values.agent.MaeTipo = titular ? QStringLiteral("A") : QStringLiteral("T");
    return titular ? QStringLiteral("D a t o s   d e l   A d s c r i p t o")
                   : QStringLiteral("D a t o s   d e l   T i t u l a r");
}

bool loadForModify(const QString &code, Values &values)
{
    // Works on a copy, so a failed read leaves the caller's values untouched.
    Values v = values;
    v.agent.MaeAgente = code;
    int mode = PGRABAMAE_MOD::Read;
    if (!PGRABAMAE_MOD::Execute(mode, v.agent))
        return false;
    // The stored locality stays: a search by postal code could pick another locality whose
    // postal code merely contains this one.
    v.LocPos.clear();
    v.LocDes.clear();
    v.LocProv = 0;
    // The name and province are read only when the postal code for the stored locality code was
    // found.
    if (PTRAEPOSTAL_MOD::Execute(v.agent.LocCod, v.LocPos))
        readLocality(v.agent.LocCod, v);
    values = v;
    return true;
}

PostalOutcome postalCodeLeft(Values &values, const QString &previousLocPos)
{
    // Trailing blanks are ignored in both tests, so "3000 " against "3000" counts as unchanged.
    if (trimRight(values.LocPos).trimmed().isEmpty()
        || trimRight(values.LocPos) == trimRight(previousLocPos))
        return PostalOutcome::Unchanged;
    int found = 0;
    PPOSTALTRAE_MOD::Execute(
        values.LocPos, values.agent.LocCod, values.LocDes, values.LocProv, found);
    // Only a found value of 1 counts as Found; any other value, including the 0 it starts at,
    // gives NotFound.
    return found == 1 ? PostalOutcome::Found : PostalOutcome::NotFound;
}

bool validate(int mode, Values &values, const std::function<void()> &redisplay)
{
    PGRABAMAE_MOD::Agent &a = values.agent;
    // Upper-casing before the tests lets a typed "s-12" pass the agent-code test.
    if (mode == NewAgent)
        a.MaeAgente = a.MaeAgente.toUpper();
    bool ok = true;
    // Each failure clears ok, redisplays and shows its message; later tests still run.
    auto fail = [&](const QString &message) {
        ok = false;
        if (redisplay)
            redisplay();
        messages::info(message);
    };
    auto empty = [](const QString &s) { return trimRight(s).isEmpty(); };
    // Set only for exactly "A" after trimming; it switches on the three titular tests below.
    const bool adscripto = trimRight(a.MaeTit_ads) == QLatin1String("A");

    // A new code must have the agent code's form; a stored one is taken as it is.
    if (empty(a.MaeAgente) || (mode == NewAgent && !isAgentCode(a.MaeAgente)))
        fail(QStringLiteral("Nro Agente Erróneo!"));
    if (a.MaeCuit == Currency())
        fail(QStringLiteral("CUIT Incorrecto"));
    if (empty(a.MaeTit_ads))
        fail(QStringLiteral("Ingrese Titular ó Adscripto"));
    if (empty(a.MaeNombre))
        fail(QStringLiteral("Ingrese Nombre"));
    if (a.MaeNroReg == 0)
        fail(QStringLiteral("Ingrese Nro Registro"));
    if (empty(a.MaeLet))
        fail(QStringLiteral("Ingrese Letra"));
    // MaeRec must lie from 1 to 5; 0 and 6 both fail.
    if (a.MaeRec == 0 || a.MaeRec > 5)
        fail(QStringLiteral("Nro de Registro Incorrecto"));
    if (a.MaeReg <= 0)
        fail(QStringLiteral("Nro de Registro Incorrecto"));
    if (a.MaeFecIni.isEmpty())
        fail(QStringLiteral("Ingrese Fecha de Inicio"));
    if (empty(a.MaeCalle))
        fail(QStringLiteral("Ingrese Calle"));
    if (empty(values.LocPos))
        fail(QStringLiteral("Ingrese Localidad"));
    if (a.LocCod == 0)
        fail(QStringLiteral("Ingrese Localidad"));
    if (empty(a.MaeTel))
        fail(QStringLiteral("Ingrese Nro Teléfono"));
    if (adscripto && empty(a.MaeTNom))
        fail(QStringLiteral("Ingrese Nombre del Titular"));
    if (adscripto && a.MaeTCuit == Currency())
        fail(QStringLiteral("Ingrese CUIT del Titular"));
    if (adscripto && empty(a.MaeTAgente))
        fail(QStringLiteral("Ingrese Nro Agente del Titular"));
    // A deed number of 0 fails only together with a year of 2012 or earlier, and then both
    // messages show, number first; number 0 with year 2013 passes.
    if (a.MaeEscNro == 0 && a.MaeEscAno <= 2012)
        fail(QStringLiteral("Ingrese Nro Escritura A"));
    if (a.MaeEscAno <= 2012)
        fail(QStringLiteral("Ingrese Año Escritura A. Debe ser mayor o igual a 2013"));
    if (a.MAEESCBNRO == 0 && a.MAEESCBANO <= 2012)
        fail(QStringLiteral("Ingrese Nro Escritura B"));
    if (a.MAEESCBANO <= 2012)
        fail(QStringLiteral("Ingrese Año Escritura B. Debe ser mayor o igual a 2013"));
    return ok;
}

bool save(int mode, Values &values, const std::function<void()> &redisplay)
{
    // Any other mode stores nothing and shows nothing.
    if (mode != NewAgent && mode != ModifyAgent)
        return false;
    if (!validate(mode, values, redisplay)) {
        // Redisplays once more after the validation messages.
        if (redisplay)
            redisplay();
        return false;
    }
    record_access::WriteStatus st;
    int storeMode = mode == NewAgent ? PGRABAMAE_MOD::Insert : PGRABAMAE_MOD::Update;
    const bool stored = PGRABAMAE_MOD::Execute(storeMode, values.agent, &st);
    if (redisplay)
        redisplay();
    if (!stored) {
        // Not found with no database error means the agent was gone at the update. Every other
        // failure goes to the database error box.
        if (st.notFound && !st.error)
            messages::warning(GoneMessage);
        else
            agents_support::showDbError(st.error);
        return false;
    }
    messages::info(SavedMessage);
    return true;
}

} // namespace agent_form
