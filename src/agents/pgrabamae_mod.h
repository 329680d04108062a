// The agent store: inserts, updates or reads one row of MAESTRO (one perception agent). Sets
// the group "RS" on every write and the due-day group MaeDia from the CUIT when the agent is
// created; later updates keep MaeDia.
#pragma once

#include "platform/values/currency.h"
#include "platform/values/date.h"
#include "runtime/record_access.h"

#include <QString>

namespace PGRABAMAE_MOD {

enum Mode { Insert = 1, Update = 2, Read = 3 };

// One agent as the data form holds it, in the store's parameter order.
struct Agent
{
    QString MaeAgente;
    qint16 MaeBolPago = 0;
    QString MaeCalle;
    qint16 MaeConsAno = 0;
    qint32 MaeConsNro = 0;
    Currency MaeCuit;
    QString MaeDpto;
    qint16 MaeEscAno = 0;
    qint32 MaeEscNro = 0;
    Date MaeFecIni = EmptyDate;
    QString MaeLet;
    QString MaeMail;
    QString MaeNombre;
    qint16 MaeNroReg = 0;
    QString MaeOfic;
    QString MaePiso;
    qint32 MaePuerta = 0;
    qint16 MaeRec = 0;
    qint32 MaeReg = 0;
    QString MaeTel;
    QString MaeTit_ads;
    qint16 LocCod = 0;
    QString MaeTAgente;
    Currency MaeTCuit;
    QString MaeTipo;
    QString MaeTNom;
    qint16 MAEESCBANO = 0;
    qint32 MAEESCBNRO = 0;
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
