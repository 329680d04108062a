// The monthly declarations of one agent as the declarations panel lists them: the row of each and
// the list's columns, the rows read in the order of their key, and the amount to deposit of one as
// it is stored now.
#pragma once

#include "declarations/declaration_store.h"
#include "frame/grid_column.h"
#include "platform/db/database.h"
#include "platform/values/currency.h"
#include "platform/values/variant.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <span>

namespace declaration_list {

// One listed declaration, in the order of the list's columns.
struct ListedDeclaration
{
    QString MaeAgente;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
    qint16 DecPresentada = 0;
    QString Periodo;
    Currency DecTotalPercibido;
    Currency DecPagosAdelan;
    Currency DecMontoPagado;
    Currency DecMontoDepositar;
    qint32 DecCantEsc = 0;
    qint16 DecCantEscAnu = 0;
    qint16 DecConsEmitidas = 0;
    qint16 DecConsAnuladas = 0;
    qint16 DecCantPagosAdelan = 0;
    qint32 DecEscNroP = 0;
    qint32 DecEscNroU = 0;
    qint32 DecNroConsP = 0;
    qint32 DecNroConsU = 0;

    static constexpr int FieldCount = 19;
    // The values in column order, and back (too few values give an empty row; a null reads as
    // 0).
    QList<Variant> values() const;
    static ListedDeclaration fromValues(const QList<Variant> &values);
};

// The list's columns in the order of the row's fields, sizes in pixels; the mark of a presented
// declaration and the period are the columns F1 explains.
std::span<const GridColumnSpec> columns();
constexpr int PresentedColumn = 4;
constexpr int PeriodColumn = 5;

// Reads the agent's declarations by year, month and sequence and hands each to the visitor, which
// may stop the walk by returning false; the read locks are let go afterwards. False with the
// error when a read failed.
using DeclarationVisitor = std::function<bool(const ListedDeclaration &declaration)>;
bool readDeclarations(db::Database &database, const QString &MaeAgente,
    const DeclarationVisitor &visit, db::DbError *error);

// "Monto a Pagar" of a list of declarations: each month counts once, by its latest sequence listed
// (a rectification replaces what the month declared before), and only when that one is not
// presented. The order in which the declarations come does not matter.
class AmountToPay
{
public:
    void add(const ListedDeclaration &declaration);
    Currency total() const;

private:
    struct Latest
    {
        qint16 DecSec = 0;
        bool presented = false;
        Currency amount;
    };
    QMap<QPair<qint16, qint16>, Latest> m_months;
};

// The declaration's amount to deposit as stored now, on the application's database; false when
// the row is gone or unreadable (a failed read is shown).
bool storedAmount(const declaration_store::DeclarationKey &key, Currency *amount);

} // namespace declaration_list

namespace declarations {

// What "Genera DDJJ" uses of the presentation subsystem above: the unpaid-slip check
// (PCHEQUEAPAGOS_MOD, true when a deed of the declaration has a slip without payment date) and
// the presentation panel (WGENERAR). That subsystem sets them when it registers its panels; while
// they are unset "Genera DDJJ" answers "Opcion no disponible" after the recomputation.
struct PresentationLinks
{
    std::function<bool(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)>
        hasUnpaidSlips;
    std::function<void(QString &MaeAgente, qint16 &DecAno, qint16 &DecMes, qint16 &DecSec,
        Currency &DecMontoDepositar)>
        openPresentation;
};
PresentationLinks &presentationLinks();

} // namespace declarations
