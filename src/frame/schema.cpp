/*
 * Holds the program's table definitions, built once by build() and cached in tables(), with every
 * field of a unique index marked required. belongsToProgram decides whether an opened database
 * holds only tables, fields and indexes these definitions know. ensure brings a database up to
 * them inside one transaction: it creates missing tables (seeding PADRONULT), rebuilds ARCHIVO
 * when its field types changed, adds missing fields, and replaces indexes whose shape differs.
 * Once every table has its shape, it fills in the fields it added. Index comparisons go through
 * effectiveCollation, so a definition without a collation matches the collation a column gets by
 * default.
 */
#include "frame/schema.h"

#include "platform/db/table_cursor.h"

namespace schema {

using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::TableDef;

namespace {

FieldDef text(const char *name, int width)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = FieldType::Text;
    f.width = width;
    return f;
}

FieldDef typed(const char *name, FieldType type)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    return f;
}

FieldDef integer(const char *name)
{
    return typed(name, FieldType::Integer);
}
FieldDef longf(const char *name)
{
    return typed(name, FieldType::Long);
}
FieldDef money(const char *name)
{
    return typed(name, FieldType::Currency);
}
FieldDef date(const char *name)
{
    return typed(name, FieldType::Date);
}

// The default is stored as the text "0".
FieldDef withDefaultZero(FieldDef f)
{
    f.defaultValue = QStringLiteral("0");
    return f;
}

// descendingLast counts trailing columns that sort descending; collateFirst applies only to the
// first column.
IndexDef index(const char *name, std::initializer_list<const char *> fields, bool unique,
    int descendingLast = 0, const char *collateFirst = nullptr)
{
    IndexDef ix;
    ix.name = QString::fromLatin1(name);
    ix.unique = unique;
    int i = 0;
    const int n = int(fields.size());
    for (const char *f : fields) {
        db::IndexColumn c;
        c.field = QString::fromLatin1(f);
        // Example: IPERCABUSU1 has n 4 and descendingLast 1, so only i 3 (PCabEsNro) is
        // descending.
        c.descending = descendingLast > 0 && i >= n - descendingLast;
        if (i == 0 && collateFirst)
            c.collation = QString::fromLatin1(collateFirst);
        ix.columns << c;
        ++i;
    }
    return ix;
}

// The six fields that identify a deed, in the same order as DEED_KEY.
QList<FieldDef> deedKey(bool secondDefaultZero = true)
{
    return { text("MaeAgente", 10), text("PCabEsPro", 1), longf("PCabEsNro"), integer("PCabEsAno"),
        integer("PCabEsBis"),
        secondDefaultZero ? withDefaultZero(integer("PCabEsSec")) : integer("PCabEsSec") };
}

// Expands inside index lists to the deed key's field names.
#define DEED_KEY "MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCabEsSec"

// Fields of unique indexes may not be Null.
void markKeyFields(TableDef &t)
{
    // Fields of non-unique indexes keep their required flag as it was.
    for (const auto &ix : t.indexes) {
        if (!ix.unique)
            continue;
        for (const auto &c : ix.columns)
            if (auto i = t.fieldIndex(c.field); i >= 0)
                t.fields[i].required = true;
    }
}

// The list's order is the order in which ensure creates missing tables, so PADRON and PERCABE
// exist before PADRONULT is seeded from them.
QList<TableDef> build()
{
    QList<TableDef> all;

    TableDef maestro { QStringLiteral("MAESTRO"),
        { text("MaeAgente", 10), text("MaeNombre", 40), money("MaeCuit"), text("MaeTit_ads", 2),
            integer("MaeNroReg"), text("MaeLet", 2), integer("MaeRec"), longf("MaeReg"),
            date("MaeFecIni"), text("MaeCalle", 30), longf("MaePuerta"), text("MaePiso", 3),
            text("MaeDpto", 3), text("MaeOfic", 3), integer("LocCod"), text("MaeTel", 15),
            text("MaeMail", 60), text("MaeTNom", 40), money("MaeTCuit"), text("MaeTAgente", 10),
            text("MaeTipo", 1), longf("MaeEscNro"), integer("MaeEscAno"), longf("MAEESCBNRO"),
            integer("MAEESCBANO"), integer("MaeBolPago"), longf("MaeConsNro"),
            integer("MaeConsAno"), text("MaeGrupo", 2), integer("MaeDia") },
        { index("IMAESTRO", { "MaeAgente" }, true), index("IMAESTRO2", { "LocCod" }, false) } };
    all << maestro;

    TableDef padron { QStringLiteral("PADRON"),
        { integer("PadronNro"), text("MaeAgente", 10), text("PadronNomCont", 40),
            integer("PadronTipo"), money("PadronCuitCont"), text("PadronCalleCont", 30),
            longf("PadronPuertaCont"), text("PadronPisoCont", 3), text("PadronDptoCont", 3),
            text("PadronOficCont", 3), integer("PadronLocCod") },
        { index("IPADRON", { "PadronNro" }, true), index("IPADRON2", { "PadronLocCod" }, false),
            index("IPADRONUS1", { "PadronNomCont", "PadronNro" }, false, 0, "NOCASE") } };
    all << padron;

    TableDef localidad { QStringLiteral("LOCALIDAD"),
        { integer("LocCod"), integer("LocProv"), text("LocDes", 30), text("LocPos", 10) },
        { index("ILOCALIDAD", { "LocCod" }, true),
            index("ILOC1", { "LocDes", "LocCod" }, false, 0, "NOCASE") } };
    all << localidad;

    TableDef opera { QStringLiteral("OPERA"),
        { integer("OperaNro"), text("OperaConcepto", 40), text("OperaDescrip", 100),
            text("OperaNorma1", 50), text("OperaNorma2", 65), text("OperaCalculo", 200),
            money("OperaBaseImp"), integer("OperaTipo"), money("OperaAlic"), money("OperaMinimo"),
            money("OperaImpFijo"), money("OperaAlic2015"), money("OperaMin2015"),
            money("OperaFijo2015"), money("OperaAlic2016"), money("OperaMin2016"),
            money("OperaFijo2016"), money("OperaAlic2017"), money("OperaMin2017"),
            money("OperaFijo2017"), integer("OperaInmue") },
        { index("IOPERA", { "OperaNro" }, true),
            index("IOPER1", { "OperaConcepto" }, false, 0, "NOCASE") } };
    all << opera;

    TableDef venagente { QStringLiteral("VENAGENTE"),
        { integer("VenAno"), integer("VenMes"), integer("VenDia"), date("VenFecha"),
            text("VenDesc", 20) },
        { index("IVENAGENTE", { "VenAno", "VenMes", "VenDia" }, true) } };
    all << venagente;

    TableDef feriado { QStringLiteral("FERIADO"), { date("FeriadoFecha"), text("FeriadoDesc", 40) },
        { index("IFERIADO", { "FeriadoFecha" }, true) } };
    all << feriado;

    TableDef sistema { QStringLiteral("SISTEMA"),
        { integer("SistemaNro"), money("SistemaVs"), date("SistemaFecAct"),
            text("SistemaDescrip", 50) },
        { index("ISISTEMA", { "SistemaNro" }, true) } };
    all << sistema;

    // PERCABE begins with the deed key, matching IPERCABE.
    TableDef percabe { QStringLiteral("PERCABE"), deedKey(), {} };
    percabe.fields << integer("DecAno") << integer("DecMes") << integer("DecSec")
                   << date("PCabFecha") << integer("PCabMes") << integer("PCabAno")
                   << money("PCabTotalSel") << integer("PCabCantOper") << text("PCabAnula", 1)
                   << date("PCabFecGraba") << integer("PCabImpreso") << longf("PCabBoleta")
                   << date("PCabBolFPago") << longf("PCabBolNLiq") << integer("PCabBolALiq")
                   << longf("PCabNroCons") << integer("PCabAnoCons") << integer("PCabPadNro")
                   << money("PCabPadCuit") << text("PCabPadNom", 40);
    percabe.indexes = { index("IPERCABE", { DEED_KEY }, true),
        index("IPERCABE1",
            { "MaeAgente", "DecAno", "DecMes", "DecSec", "PCabEsPro", "PCabEsNro", "PCabEsAno",
                "PCabEsBis", "PCabEsSec" },
            false),
        index("IPERCABUSU1", { "MaeAgente", "PCabEsPro", "PCabEsAno", "PCabEsNro" }, false, 1),
        index("IPERCABUSU2", { "MaeAgente", "PCabBoleta" }, false, 1) };
    all << percabe;

    // PDetNro comes before the deed key, which is the column order of IPERDETA.
    TableDef perdeta { QStringLiteral("PERDETA"), { longf("PDetNro") }, {} };
    perdeta.fields << deedKey();
    perdeta.fields << integer("PDetOperaNro") << text("PDetOperaDesc", 100) << integer("PDetTipo")
                   << money("PDetAlic") << integer("PDetSujeto") << text("PDetProvin", 2)
                   << date("PDetFecInst") << date("PDetFecVen") << money("PDetValFis")
                   << integer("PDetCantAno") << integer("PDetMasDe") << money("PDetBImp")
                   << money("PDetImpCalc") << integer("PDetTipExe") << longf("PDetResNro")
                   << integer("PDetResAno") << date("PDetFecRes") << integer("PDetPerDes")
                   << integer("PDetPerHas") << text("PDetObs", 80) << money("PDetPorExe")
                   << longf("PDetLiqNro") << integer("PDetLiqAno") << longf("PDetPlanNro")
                   << integer("PDetPlanAno") << money("PDetImpDeu") << money("PDetImpSel")
                   << integer("PDetAnula") << text("PDetPercibe", 1) << integer("PDetNoPerc")
                   << text("PDetOperaCalc", 200) << integer("PDetOtorga")
                   << integer("PDetPartidas");
    perdeta.indexes = { index("IPERDETA", { "PDetNro", DEED_KEY }, true),
        index("IPERDETA1", { DEED_KEY }, false) };
    all << perdeta;

    TableDef declara { QStringLiteral("DECLARA"),
        { text("MaeAgente", 10), integer("DecAno"), integer("DecMes"), integer("DecSec"),
            text("DecPeriodo", 9), longf("DecPeriNro"), date("DecFecVenc"),
            money("DecTotalPercibido"), money("DecPagosAdelan"), money("DecMontoPagado"),
            money("DecMontoDepositar"), longf("DecCantEsc"), integer("DecCantEscAnu"),
            integer("DecConsEmitidas"), integer("DecConsAnuladas"), integer("DecCantPagosAdelan"),
            longf("DecEscNroP"), longf("DecEscNroU"), longf("DecNroConsP"), longf("DecNroConsU"),
            integer("DecPresentada") },
        { index("IDECLARA", { "MaeAgente", "DecAno", "DecMes", "DecSec" }, true) } };
    all << declara;

    TableDef constancia { QStringLiteral("CONSTANCIA"),
        { text("MaeAgente", 10), integer("ConstaAno"), longf("ConstaNro"), text("PCabEsPro", 1),
            longf("PCabEsNro"), integer("PCabEsAno"), integer("PCabEsBis"),
            withDefaultZero(integer("PCabEsSec")), integer("ConstaAnu") },
        { index("ICONSTANCIA", { "MaeAgente", "ConstaAno", "ConstaNro" }, true),
            index("ICONSTUS1", { "MaeAgente", "ConstaAno", "ConstaNro" }, false, 1),
            index("ICONSTANCIA1", { DEED_KEY }, false) } };
    all << constancia;

    TableDef archivo { QStringLiteral("ARCHIVO"),
        { text("MaeAgente", 10), integer("DecAno"), integer("DecMes"), integer("DecSec"),
            longf("ArchivoNro"), integer("ArchivoLin"), typed("ArchivoChar", FieldType::Memo) },
        { index("IARCHIVO", { "MaeAgente", "DecAno", "DecMes", "DecSec", "ArchivoNro" }, false) } };
    all << archivo;

    TableDef perpadron { QStringLiteral("PERPADRON"), { integer("PPadNro") }, {} };
    perpadron.fields << deedKey();
    perpadron.fields << integer("PPadOperaNro") << money("PPadTotal") << text("PPadConfir", 1);
    perpadron.indexes = { index("IPERPADRON", { "PPadNro", DEED_KEY }, true) };
    all << perpadron;

    TableDef perpadron1 { QStringLiteral("PERPADRON1"), { integer("PPadNro") }, {} };
    perpadron1.fields << deedKey();
    perpadron1.fields << integer("PPadLin") << longf("PPadCert") << date("PPadFecReg")
                      << text("PPadPadLet", 1) << integer("PPadPadReg") << longf("PPadPadPad")
                      << integer("PPadPadPH") << text("PPadTInmue", 1) << money("PPadVIR")
                      << money("PPadValFis") << money("PPadPrecCon") << money("PPadParteInd")
                      << money("PPadImporte");
    perpadron1.indexes = { index("IPERPADRON11", { "PPadNro", DEED_KEY, "PPadLin" }, true) };
    all << perpadron1;

    // One row: the highest taxpayer number ever given, so that a number whose taxpayer left the
    // roll is not given again.
    TableDef padronult { QStringLiteral("PADRONULT"), { integer("PadronUltNro") },
        { index("IPADRONULT", { "PadronUltNro" }, true) } };
    all << padronult;

    // Runs after all indexes are defined, so every unique column is covered.
    for (auto &t : all)
        markKeyFields(t);
    return all;
}

#undef DEED_KEY

// Example: IMAESTRO on MaeAgente (Text) yields RTRIM, IPADRON on PadronNro yields BINARY, and the
// first column of IPADRONUS1 yields NOCASE.
QString effectiveCollation(const TableDef &t, const db::IndexColumn &c)
{
    if (!c.collation.isEmpty())
        return c.collation.toUpper();
    const FieldDef *f = t.field(c.field);
    if (f && (f->type == FieldType::Text || f->type == FieldType::Memo))
        return QStringLiteral("RTRIM");
    return QStringLiteral("BINARY");
}

// The staging table of the presentation file holds only the lines of the last file made, which
// the next one replaces: an upgrade that changes its fields makes it anew.
bool isStaging(const QString &table)
{
    return table.compare(QLatin1String("ARCHIVO"), Qt::CaseInsensitive) == 0;
}

// A stored field of another type than the program's: the staging table's 16-bit line counter
// of older files is one the upgrade widens.
bool typeDiffers(const QString &table, const FieldDef &have, const FieldDef &want)
{
    if (have.type == want.type)
        return false;
    // Only ARCHIVO's Integer to Long widening is accepted; any other type change is a difference.
    return !(isStaging(table) && have.type == FieldType::Integer && want.type == FieldType::Long);
}

// Compares only fields present in both definitions, and unlike typeDiffers it counts the ARCHIVO
// widening as well, which is what makes ensure rebuild that table.
bool typesDiffer(const TableDef &have, const TableDef &want)
{
    for (const FieldDef &f : have.fields)
        if (const FieldDef *w = want.field(f.name); w && w->type != f.type)
            return true;
    return false;
}

// The first row of a table made now: the taxpayer number counter starts at the highest number
// the roll or a deed holds (0 when there is none), so that an older file keeps its numbers.
bool seed(db::Database &database, const QString &table, db::DbError *error)
{
    // Every other table starts empty.
    if (table != QLatin1String("PADRONULT"))
        return true;
    // With both tables empty the inner MAX values are NULL and COALESCE makes them 0. Example:
    // PADRON up to 120 and PERCABE up to 130 give 130.
    return database.execute(
        QStringLiteral("INSERT INTO PADRONULT (PadronUltNro) SELECT MAX(COALESCE(MAX(n), 0), 0) "
                       "FROM (SELECT MAX(PadronNro) AS n FROM PADRON "
                       "UNION ALL SELECT MAX(PCabPadNro) FROM PERCABE)"),
        {}, error);
}

// A field added now to a file written before it: an operation line of an older file stands on
// its deed's parcels when its valuation is the total every set of the deed records, that total is
// the sum of the deed's parcel lines, and it is a real-estate operation (or the one the parcels
// were recorded for), as a line that took their total carries it.
bool seedField(
    db::Database &database, const QString &table, const QString &field, db::DbError *error)
{
    // A file without parcel sets has no line standing on any.
    if (table != QLatin1String("PERDETA") || field != QLatin1String("PDetPartidas")
        || !database.hasTable(QStringLiteral("PERPADRON"))
        || !database.hasTable(QStringLiteral("PERPADRON1")))
        return true;
    // %1 is replaced by a table alias; the result matches all six deed-key columns to the PERDETA
    // row being updated.
    const QString ofTheDeed = QStringLiteral(
        "%1.MaeAgente = PERDETA.MaeAgente AND %1.PCabEsPro = PERDETA.PCabEsPro "
        "AND %1.PCabEsNro = PERDETA.PCabEsNro AND %1.PCabEsAno = PERDETA.PCabEsAno "
        "AND %1.PCabEsBis = PERDETA.PCabEsBis AND %1.PCabEsSec = PERDETA.PCabEsSec");
    // Example: parcel lines of 600 and 400 sum to 1000, so a line with PDetValFis 1000 whose
    // deed's sets all record a total of 1000 gets 1; a single set with a NULL or different total
    // keeps the line out.
    return database.execute(
        QStringLiteral("UPDATE PERDETA SET PDetPartidas = 1 WHERE PDetNro > 0 AND PDetValFis > 0 "
                       "AND PDetValFis = (SELECT SUM(l.PPadImporte) FROM PERPADRON1 l WHERE %1) "
                       "AND EXISTS (SELECT 1 FROM PERPADRON s WHERE %2 "
                       "AND (s.PPadOperaNro = PERDETA.PDetOperaNro OR EXISTS (SELECT 1 FROM "
                       "OPERA o WHERE o.OperaNro = PERDETA.PDetOperaNro AND o.OperaInmue = 1))) "
                       "AND NOT EXISTS (SELECT 1 FROM PERPADRON s WHERE %2 "
                       "AND (s.PPadTotal IS NULL OR s.PPadTotal <> PERDETA.PDetValFis))")
            .arg(ofTheDeed.arg(QStringLiteral("l")), ofTheDeed.arg(QStringLiteral("s"))),
        {}, error);
}

} // namespace

const QList<TableDef> &tables()
{
    // Built on the first call; the pointers table() returns point into this list and stay valid.
    static const QList<TableDef> all = build();
    return all;
}

const TableDef *table(const QString &name)
{
    // Case-insensitive; the first match is returned.
    for (const auto &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Compares the unique flag and each column's name, direction and collation, but never the index
// name. The stored collation is uppercased and compared against the effective one.
bool sameIndex(const TableDef &table, const IndexDef &have, const IndexDef &want)
{
    if (have.unique != want.unique || have.columns.size() != want.columns.size())
        return false;
    for (int i = 0; i < have.columns.size(); ++i) {
        const auto &h = have.columns[i];
        const auto &w = want.columns[i];
        if (h.field.compare(w.field, Qt::CaseInsensitive) != 0 || h.descending != w.descending
            || h.collation.toUpper() != effectiveCollation(table, w))
            return false;
    }
    return true;
}

bool belongsToProgram(db::Database &database, QString *difference)
{
    // Records the reason and returns false, so each check can return it directly.
    auto differs = [&](const QString &what) {
        if (difference)
            *difference = what;
        return false;
    };
    const QStringList names = database.tableNames();
    // Only these two must exist; other missing tables are left for ensure to create.
    for (const char *required : { "SISTEMA", "MAESTRO" })
        if (!names.contains(QLatin1String(required), Qt::CaseInsensitive))
            return differs(QStringLiteral("falta la tabla %1").arg(QLatin1String(required)));
    for (const QString &name : names) {
        const TableDef *want = table(name);
        if (!want)
            return differs(QStringLiteral("la tabla %1 no es del programa").arg(name));
        db::DbError e;
        const TableDef *have = database.tableDef(name, &e);
        if (!have)
            return differs(e.text);
        for (const FieldDef &f : have->fields) {
            const FieldDef *w = want->field(f.name);
            // A Text field narrower than the program's passes; a wider one, or one without a
            // width, does not. Fields that only the program has are not checked, because ensure
            // adds them.
            if (!w || typeDiffers(name, f, *w)
                || (f.type == FieldType::Text && (f.width <= 0 || f.width > w->width)))
                return differs(QStringLiteral("el campo %1 de la tabla %2 no es del programa")
                                   .arg(f.name, name));
        }
        // Indexes are matched only by name; a different shape is left for ensure to replace.
        for (const IndexDef &ix : have->indexes)
            if (!want->index(ix.name))
                return differs(QStringLiteral("el índice %1 de la tabla %2 no es del programa")
                                   .arg(ix.name, name));
    }
    return true;
}

bool ensure(db::Database &database, db::DbError *error)
{
    // Changes are committed only at the end; every failure returns before commit().
    db::Transaction t(database);
    if (!t.begin(error))
        return false;
    // Fields added now are filled in once every table has its shape.
    QList<QPair<QString, QString>> added;
    for (const TableDef &want : tables()) {
        if (!database.hasTable(want.name)) {
            // A newly created table already has its full shape, so the field and index checks are
            // skipped.
            if (!database.createTable(want, error) || !seed(database, want.name, error))
                return false;
            continue;
        }
        const TableDef *have = database.tableDef(want.name, error);
        if (!have)
            return false;
        // ARCHIVO is dropped and recreated, losing its lines; this table is not seeded.
        if (isStaging(want.name) && typesDiffer(*have, want)) {
            if (!database.dropTable(want.name, error) || !database.createTable(want, error))
                return false;
            continue;
        }
        // The checks below use the shape read before any field is added.
        const TableDef current = *have;
        for (const FieldDef &f : want.fields) {
            if (current.fieldIndex(f.name) >= 0)
                continue;
            if (!database.addField(current.name, f, error))
                return false;
            added.append({ want.name, f.name });
        }
        for (const IndexDef &ix : want.indexes) {
            // An index with the same name and shape is kept, one with a different shape is dropped
            // and recreated, and a missing one is created. Indexes the program does not define are
            // left in place.
            const IndexDef *old = current.index(ix.name);
            if (old && sameIndex(want, *old, ix))
                continue;
            if (old && !database.dropIndex(old->name, error))
                return false;
            if (!database.createIndex(current.name, ix, error))
                return false;
        }
    }
    // This waits for the loop to finish because PDetPartidas is filled from PERPADRON, PERPADRON1
    // and OPERA.OperaInmue, and the PERPADRON tables come after PERDETA in the list.
    for (const auto &[table, field] : std::as_const(added))
        if (!seedField(database, table, field, error))
            return false;
    return t.commit(error);
}

} // namespace schema
