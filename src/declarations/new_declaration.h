// What the new-declaration dialog decides, free of widgets: the check of the period typed (is it
// new, or does the user want its next rectification, and what is its due date) and the creation
// of the declaration the check made ready.
#pragma once

#include "platform/values/date.h"

#include <QString>
#include <functional>

namespace new_declaration {

struct Period
{
    QString agent;
    qint16 Decano = 0;
    qint16 Decmes = 0;
    qint16 Decsec = 0; // 0 for an original, the next sequence for a rectification
    Date Venfecha = EmptyDate;
    qint16 exists = 0; // the period check found the declaration (agent, year, month, 0)
    qint16 found = 0; // the check made the dialog ready to create
    // The year and month the last check was made for: readiness belongs to them only.
    bool checked = false;
    qint16 checkedAno = 0;
    qint16 checkedMes = 0;
};

enum class Check {
    ReadyOriginal, // a new period: sequence 0 and its due date
    ReadyRectification, // the user asked for the next rectification: its sequence and due date
    NotReady, // the period exists and no rectification was prepared
    Close, // no due date for the period: the user was told and the dialog closes
};

// Whether the year and month on the screen are not those the last check was made for.
bool stale(const Period &p);

// Checks the period from scratch (sequence 0), whatever an earlier check prepared. display runs
// before a message, so the dialog shows what the message is about.
Check checkPeriod(Period &p, const std::function<void()> &display);

// Creates the declaration the check made ready; otherwise tells "Ya existe Periodo!". The dialog
// closes afterwards either way. True when a declaration was created.
bool save(Period &p, const std::function<void()> &display);

inline const QString RectificationQuestion
    = QStringLiteral("Ya existe Periodo!. Genera Rectificativa?");
inline const QString UpdateDueDatesMessage
    = QStringLiteral("Actualize Tabla de Fechas Vencimiento!");
inline const QString ExistsMessage = QStringLiteral("Ya existe Periodo!");
inline const QString NoPeriodMessage = QStringLiteral("No existe Periodo!");

} // namespace new_declaration
