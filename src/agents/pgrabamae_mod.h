// The agent store: inserts, updates or reads one row of MAESTRO (one perception agent). Sets
// the group "RS" on every write and the due-day group MaeDia from the CUIT when the agent is
// created; later updates keep MaeDia.
#pragma once

#include "platform/values/currency.h"
#include "platform/values/date.h"
#include "runtime/data/record_access.h"

#include <QString>

namespace PGRABAMAE_MOD {

enum Mode { Insert = 1, Update = 2, Read = 3 };

// One agent as the data form holds it, in the store's parameter order: one line per column of
// MAESTRO (the member is named after its column) declares the member and its place in the row.
#define PGRABAMAE_MOD_AGENT_COLUMNS(X)                                                             \
    X(QString, MaeAgente)                                                                          \
    X(qint16, MaeBolPago)                                                                          \
    X(QString, MaeCalle)                                                                           \
    X(qint16, MaeConsAno)                                                                          \
    X(qint32, MaeConsNro)                                                                          \
    X(Currency, MaeCuit)                                                                           \
    X(QString, MaeDpto)                                                                            \
    X(qint16, MaeEscAno)                                                                           \
    X(qint32, MaeEscNro)                                                                           \
    X(Date, MaeFecIni)                                                                             \
    X(QString, MaeLet)                                                                             \
    X(QString, MaeMail)                                                                            \
    X(QString, MaeNombre)                                                                          \
    X(qint16, MaeNroReg)                                                                           \
    X(QString, MaeOfic)                                                                            \
    X(QString, MaePiso)                                                                            \
    X(qint32, MaePuerta)                                                                           \
    X(qint16, MaeRec)                                                                              \
    X(qint32, MaeReg)                                                                              \
    X(QString, MaeTel)                                                                             \
    X(QString, MaeTit_ads)                                                                         \
    X(qint16, LocCod)                                                                              \
    X(QString, MaeTAgente)                                                                         \
    X(Currency, MaeTCuit)                                                                          \
    X(QString, MaeTipo)                                                                            \
    X(QString, MaeTNom)                                                                            \
    X(qint16, MAEESCBANO)                                                                          \
    X(qint32, MAEESCBNRO)

struct Agent
{
#define PGRABAMAE_MOD_MEMBER(type, name) type name = record_access::blank<type>();
    PGRABAMAE_MOD_AGENT_COLUMNS(PGRABAMAE_MOD_MEMBER)
#undef PGRABAMAE_MOD_MEMBER
};

// The due-day group of a CUIT: its last digit 0-3 gives 8, 4-6 gives 9, 7-9 gives 10.
qint16 dueDayGroup(const Currency &cuit);

// Mode 1 inserts the row, 2 updates the row of row.MaeAgente, 3 reads it into row (MaeAgente
// is always the key and is never changed). Returns true when the row was written or read; on
// false, status tells why: a duplicate code on insert (duplicate 1, "Ya existe el registro"),
// no such agent on update or read (notFound), a lock the user gave up on, or the engine's error.
// A read that finds nothing leaves row as it was. Any other mode does nothing. Shows nothing.
bool Execute(int &mode, Agent &row, record_access::WriteStatus *status = nullptr);

} // namespace PGRABAMAE_MOD
