// What the agent data form does with its values apart from showing them: reading an agent for
// change with its locality, the postal-code lookup on leaving that field, and the save with its
// tests and messages in their fixed order.
#pragma once

#include "pgrabamae_mod.h"

#include <functional>

namespace agent_form {

// The form's variables: the agent row and the locality shown beside it.
struct Values
{
    PGRABAMAE_MOD::Agent agent;
    QString LocPos;
    QString LocDes;
    qint16 LocProv = 0;
};

// Form modes, as the agent list passes them.
enum Mode { NewAgent = 1, ModifyAgent = 2 };

// Agent codes are upper case and begin with "S-" or "S6".
bool isAgentCode(const QString &code);

// The checks of the fields the user leaves. Each shows its message; true when it changed a value
// (the form then refreshes).
// The agent code: the hint, then a code without the agent prefix is cleared.
bool agentCodeLeft(Values &values);
// Titular or adscripto: anything but "T" or "A" is cleared.
bool titularLeft(Values &values);
void streetLeft(const Values &values);
// The last deed year of protocol "A" or "B".
void deedYearLeft(qint16 year, QChar protocol);
// The title of the other person's section, and its type ("A" for the titular's adscripto, "T"
// otherwise) into MaeTipo; empty while titular or adscripto is blank.
QString sectionTitle(Values &values);

// Modify mode: reads the agent and shows the locality it has stored (LocCod is kept as stored;
// no postal-code search runs). False when the agent does not exist: the values stay as they were.
bool loadForModify(const QString &code, Values &values);

enum class PostalOutcome {
    Unchanged, // the postal code is blank or as it was: nothing looked up
    Found, // LocCod, LocDes and LocProv now hold the locality of the new postal code
    NotFound, // no locality has it: the form opens the locality picker
};
// Leaving the postal-code field: looks the locality up only when the user changed the code.
PostalOutcome postalCodeLeft(Values &values, const QString &previousLocPos);

// The save tests in order; each failure calls redisplay (when given) and shows its message.
// Returns true when every test passed. In new mode the code is first put in upper case.
bool validate(int mode, Values &values, const std::function<void()> &redisplay = {});

// The whole save: the tests, then the store (insert in new mode, update in modify mode), then
// "Grabado". True means stored: the form closes. On false the form stays open with every value;
// a duplicate code shows "Ya existe el registro", an agent deleted meanwhile shows
// GoneMessage, any other failure the database error box.
bool save(int mode, Values &values, const std::function<void()> &redisplay = {});

inline const QString SavedMessage = QStringLiteral("Grabado");
inline const QString GoneMessage
    = QStringLiteral("El agente ya no existe: fue eliminado por otro usuario.");

} // namespace agent_form
