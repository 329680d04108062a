/*
 * Replaces the OPERA rows with codes up to 9000 by the operations of a pipe-separated file.
 * readRecord reads the 21 fields of each line, rejects extra fields and codes that are not above
 * 0, and keys the values by code in a QMap. Because of that map, a repeated code keeps its last
 * line and rows are written in code order. store runs inside reference_import::storeAll's
 * transaction: it deletes the replaced range, then edits or adds each row and sets its values
 * through nomenclator_row::assign.
 */
#include "pimportanomen_mod.h"

#include "nomenclator_row.h"
#include "platform/db/table_cursor.h"
#include "reference_import.h"
#include "runtime/data/qvdfapi_mod.h"

#include <QMap>

namespace PIMPORTANOMEN_MOD {

namespace {

// Codes up to this one belong to the nomenclator that each import replaces.
constexpr qint16 LastReplacedCode = 9000;
// The code plus the 20 values that readRecord reads; used only in the message for a line with too
// many fields.
constexpr int FieldCount = 21;

using Operations = QMap<qint16, PTRAENOMENCLA_MOD::OperaValues>;

// All 21 fields are read before RecordReadOk is asked, and a bad line returns before insert, so
// operations only ever holds good lines.
qvdfapi_mod::RecordResult readRecord(Operations &operations)
{
    using namespace qvdfapi_mod;
    qint16 code = 0;
    PTRAENOMENCLA_MOD::OperaValues v;
    DfReadNumber(code);
    DfReadText(v.OperaConcepto, 40);
    DfReadText(v.OperaDescrip, 100);
    DfReadText(v.OperaNorma1, 50);
    DfReadText(v.OperaNorma2, 65);
    DfReadText(v.OperaCalculo, 200);
    DfReadNumber(v.OperaBaseImp);
    DfReadNumber(v.OperaTipo);
    DfReadNumber(v.OperaAlic);
    DfReadNumber(v.OperaMinimo);
    DfReadNumber(v.OperaImpFijo);
    DfReadNumber(v.OperaAlic2015);
    DfReadNumber(v.OperaMin2015);
    DfReadNumber(v.OperaFijo2015);
    DfReadNumber(v.OperaAlic2016);
    DfReadNumber(v.OperaMin2016);
    DfReadNumber(v.OperaFijo2016);
    DfReadNumber(v.OperaAlic2017);
    DfReadNumber(v.OperaMin2017);
    DfReadNumber(v.OperaFijo2017);
    DfReadNumber(v.OperaInmue);
    if (!RecordReadOk())
        return RecordResult::Unreadable;
    // A delimiter after the last field is harmless; more fields mean another layout.
    while (FieldsLeft() > 0) {
        QString extra;
        DfReadText(extra, 1);
        if (!extra.isEmpty()) {
            RecordFailed(QStringLiteral("La línea tiene más de %1 campos").arg(FieldCount));
            return RecordResult::Unreadable;
        }
    }
    // This check comes after the field-count check, so a line with both faults reports the extra
    // fields.
    if (code <= 0) {
        RecordFailed(QStringLiteral("El código %1 no es mayor que 0").arg(code));
        return RecordResult::Unreadable;
    }
    operations.insert(code, v); // a code met again takes the later line
    return RecordResult::Stored;
}

// Runs inside storeAll's transaction, so a false return also rolls back the delete and the old
// nomenclator stays whole.
bool store(const Operations &operations, db::Database &dbase, db::DbError &error)
{
    // Deleting first removes every code up to 9000 that the file no longer carries; codes above
    // 9000 stay and are edited in place when the file has them.
    if (!dbase.execute(QStringLiteral("DELETE FROM OPERA WHERE OperaNro <= ?"),
            { Variant::integer(LastReplacedCode) }, &error))
        return false;
    db::TableCursor cursor(dbase, QStringLiteral("OPERA"), QStringLiteral("IOPERA"));
    if (!cursor.open(&error))
        return false;
    for (auto it = operations.cbegin(); it != operations.cend(); ++it) {
        const Variant code = Variant::integer(it.key());
        // Only codes above the replaced ones can still be there.
        const bool stored
            = it.key() > LastReplacedCode && cursor.seek(db::TableCursor::Seek::Equal, { code });
        // A seek that misses has to be told apart from one that failed before deciding to add a
        // row.
        if (cursor.lastError()) {
            error = cursor.lastError();
            return false;
        }
        if (stored) {
            if (!cursor.edit(&error))
                return false;
        } else {
            cursor.addNew();
            // OperaNro is set only on a new row because assign leaves it alone; an edited row
            // keeps its code.
            if (!cursor.setValue(QStringLiteral("OperaNro"), code, &error))
                return false;
        }
        // assign writes the other 20 fields on both paths, so an edited row takes every value of
        // its line.
        if (!nomenclator_row::assign(cursor, it.value(), &error) || !cursor.update(&error))
            return false;
    }
    return true;
}

} // namespace

void Execute()
{
    reference_import::chooseAndImport(
        QStringLiteral("ACTUALIZACION DE NOMENCLADOR DE OPERACIONES"), ImportFrom);
}

bool ImportFrom(const QString &fileName)
{
    Operations operations;
    const auto storeFile = [&]() -> std::optional<QString> {
        if (!reference_import::storeAll([&](db::Database &dbase, db::DbError &error) {
                return store(operations, dbase, error);
            }))
            return std::nullopt;
        // The count is the number of distinct codes: 5 lines with one code repeated give
        // "Actualizado! 4 operaciones importadas.".
        return QStringLiteral("Actualizado! %1.")
            .arg(reference_import::counted(int(operations.size()),
                QStringLiteral("operación importada"), QStringLiteral("operaciones importadas")));
    };
    // The last argument is the message for a file that yields no operations.
    const auto outcome = qvdfapi_mod::ImportFile(
        fileName, 506, QStringLiteral("|"), [&] { return readRecord(operations); }, storeFile,
        QStringLiteral("El archivo no tiene operaciones. El nomenclador no cambió."));
    return outcome.errorFlag == 0;
}

} // namespace PIMPORTANOMEN_MOD
