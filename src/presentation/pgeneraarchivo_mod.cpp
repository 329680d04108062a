/*
 * Builds a declaration's presentation file. Stager reads the agent, the declaration, the deed
 * headers and their lines, and turns them into typed lines through presentation_layout.
 * insertLines stages those lines in ARCHIVO and stagedLines reads them back as file text; stage
 * runs build, staging and read-back in one write run and keeps no lines on failure. writeFile then
 * writes the text through a delimited writer into a folder. generate and Execute differ only in
 * where the folder comes from and whether the outcome is shown.
 */
#include "presentation/pgeneraarchivo_mod.h"

#include "declarations/declaration_store.h"
#include "frame/qv_disp_mod_main.h"
#include "platform/db/dynaset.h"
#include "platform/delimited/delimited_writer.h"
#include "platform/values/text.h"
#include "presentation/presentation_layout.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/dialogs/qvcmddlg_mod.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace PGENERAARCHIVO_MOD {

namespace {

using presentation_layout::Line;
using presentation_layout::RowValues;

// The deed-key fields other than MaeAgente. DeedId reads them by position, so this order is the
// one it expects, and every deed query adds them so its rows can be grouped by deed.
const QStringList DeedKeyFields { QStringLiteral("PCabEsPro"), QStringLiteral("PCabEsNro"),
    QStringLiteral("PCabEsAno"), QStringLiteral("PCabEsBis"), QStringLiteral("PCabEsSec") };

// The current row of a table cursor: the fields asked for, or every field of the table.
class CursorRows
{
public:
    // Keeps a reference to the cursor, so it must not outlive it; each current() reads whatever
    // row the cursor stands on at that moment.
    explicit CursorRows(const db::TableCursor &cursor, QStringList fields = {})
        : m_cursor(cursor)
        , m_fields(std::move(fields))
    {
        // Duplicates are dropped so each name maps to one position; an empty list means every
        // field of the table's definition.
        m_fields.removeDuplicates();
        if (m_fields.isEmpty())
            for (const db::FieldDef &f : cursor.definition().fields)
                m_fields << f.name;
        // The name-to-position map is built once and shared by every row that current() produces.
        auto names = std::make_shared<QHash<QString, int>>();
        for (int i = 0; i < m_fields.size(); ++i)
            names->insert(m_fields[i], i);
        m_names = std::move(names);
    }
    RowValues current() const
    {
        QList<Variant> values;
        values.reserve(m_fields.size());
        for (const QString &f : m_fields)
            values << m_cursor.value(f);
        return RowValues(m_names, std::move(values));
    }

private:
    const db::TableCursor &m_cursor;
    QStringList m_fields;
    RowValues::Shape m_names;
};

// A table read by whole keys on one index, the cursor kept open between look-ups.
class Lookup
{
public:
    Lookup(db::Database &database, const QString &table, const QString &index)
        : m_cursor(database, table, index, true)
    { }
    // The row reader is made only once the cursor has opened; find before a successful open would
    // use an empty optional.
    bool open(db::DbError *error)
    {
        if (!m_cursor.open(error))
            return false;
        m_rows.emplace(m_cursor);
        return true;
    }
    // The row with the key, or a missing row.
    bool find(const QList<Variant> &key, RowValues *row, db::DbError *error)
    {
        *row = record_access::find(m_cursor, key) ? m_rows->current() : RowValues();
        // Returns the cursor's read status, not whether the key was found: a missing key gives an
        // empty RowValues and true.
        return deed_store::readOk(m_cursor, error);
    }

private:
    db::TableCursor m_cursor;
    std::optional<CursorRows> m_rows;
};

// Opens a fresh cursor for a single key; a row that does not exist is not a failure.
bool rowByKey(db::Database &database, const QString &table, const QString &index,
    const QList<Variant> &key, RowValues *row, db::DbError *error)
{
    Lookup lookup(database, table, index);
    return lookup.open(error) && lookup.find(key, row, error);
}

// The deed key of a row; the protocol without trailing blanks, as the key compares it.
struct DeedId
{
    QString pro;
    qint64 nro = 0;
    qint64 ano = 0;
    qint64 bis = 0;
    qint64 sec = 0;

    // Every field is read by name, so any row carrying the five key fields gives the same id
    // whatever its table. The protocol is trimmed so that padded and unpadded texts group
    // together.
    explicit DeedId(const RowValues &row)
        : pro(trimRight(row.value(DeedKeyFields[0]).toText()))
        , nro(row.value(DeedKeyFields[1]).toInt64())
        , ano(row.value(DeedKeyFields[2]).toInt64())
        , bis(row.value(DeedKeyFields[3]).toInt64())
        , sec(row.value(DeedKeyFields[4]).toInt64())
    { }
    bool operator==(const DeedId &) const = default;
};

// Found by QHash through argument-dependent lookup; it hashes the same five members that
// operator== compares.
size_t qHash(const DeedId &id, size_t seed = 0)
{
    return qHashMulti(seed, id.pro, id.nro, id.ano, id.bis, id.sec);
}

// Rows of a statement grouped by the deed they belong to, in the statement's order.
class RowsByDeed
{
public:
    // Reads the whole statement into memory and files each row under its DeedId; within a deed,
    // rows keep the statement's ORDER BY. The statement must select the five key fields, as
    // ofTheDeclaration makes sure.
    bool load(db::Database &database, const QString &sql, const QList<Variant> &params,
        db::DbError *error)
    {
        db::Dynaset rows(database, sql, params);
        if (!rows.open(error))
            return false;
        auto names = std::make_shared<QHash<QString, int>>();
        for (int i = 0; i < rows.fieldCount(); ++i)
            names->insert(rows.fieldName(i), i);
        for (; !rows.eof(); rows.moveNext()) {
            QList<Variant> values;
            values.reserve(rows.fieldCount());
            for (int i = 0; i < rows.fieldCount(); ++i)
                values << rows.value(i);
            RowValues row(names, std::move(values));
            m_rows[DeedId(row)].append(row);
        }
        // Rows read before a read error stay grouped, but the load still returns false.
        if (rows.readError()) {
            *error = rows.readError();
            return false;
        }
        return true;
    }
    // A deed with no rows gives an empty list.
    QList<RowValues> of(const RowValues &deed) const { return m_rows.value(DeedId(deed)); }

private:
    QHash<DeedId, QList<RowValues>> m_rows;
};

// The fields of a table's rows that belong to the declaration's deeds, joined on the six key
// fields. The names come from the layout, never from outside.
QString ofTheDeclaration(
    const QString &table, QStringList fields, const QString &where, const QString &order)
{
    // The key fields are appended and duplicates removed, so a layout field that is also a key
    // field is selected once.
    fields << DeedKeyFields;
    fields.removeDuplicates();
    // Example: fields A and B on PERDETA with order t.PDetNro give "SELECT t.A, t.B, t.PCabEsPro,
    // ... FROM PERDETA t JOIN PERCABE c ON ... ORDER BY t.PDetNro". where is pasted right after
    // the DecSec test, so it must be empty or begin with AND. ?1 to ?4 take the declaration key.
    return QStringLiteral("SELECT t.%1 FROM %2 t JOIN PERCABE c ON t.MaeAgente = c.MaeAgente "
                          "AND t.PCabEsPro = c.PCabEsPro AND t.PCabEsNro = c.PCabEsNro "
                          "AND t.PCabEsAno = c.PCabEsAno AND t.PCabEsBis = c.PCabEsBis "
                          "AND t.PCabEsSec = c.PCabEsSec WHERE c.MaeAgente = ?1 "
                          "AND c.DecAno = ?2 AND c.DecMes = ?3 AND c.DecSec = ?4%3 ORDER BY %4")
        .arg(fields.join(QStringLiteral(", t.")), table, where, order);
}

// "A-125-2016-0", as the printouts name a deed.
QString deedReference(const RowValues &header)
{
    // Each part is in its toText form, so the protocol keeps any trailing blanks it is stored
    // with.
    return header.value(QStringLiteral("PCabEsPro")).toText() + QLatin1Char('-')
        + header.value(QStringLiteral("PCabEsNro")).toText() + QLatin1Char('-')
        + header.value(QStringLiteral("PCabEsAno")).toText() + QLatin1Char('-')
        + header.value(QStringLiteral("PCabEsBis")).toText();
}

QString badTextMessage(const QString &owner, const QString &field)
{
    return QStringLiteral("%1 tiene en el campo %2 un carácter que el archivo de presentación no "
                          "admite (\"|\", un salto de línea o un carácter fuera de "
                          "Windows-1252). Corríjalo: no se generó el archivo.")
        .arg(owner, field);
}

// Builds the lines of one declaration's file in order: heading, agent lines, declaration line,
// then each deed's lines. Database failures go to the shared DbError, and a text the file cannot
// carry goes to the message. Taxpayer and locality look-ups stay open across deeds and are cached
// by taxpayer number.
class Stager
{
public:
    Stager(db::Database &database, const declaration_store::DeclarationKey &key,
        const presentation_layout::Heading &heading, db::DbError *error)
        : m_db(database)
        , m_key(key)
        , m_heading(heading)
        , m_error(error)
        , m_taxpayers(database, QStringLiteral("PADRON"), QStringLiteral("IPADRON"))
        , m_localities(database, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"))
    { }

    bool build(QList<Line> *lines, QString *message)
    {
        presentation_layout::BadText bad;
        // Names the agent in the message when one of its fields holds a text the file cannot
        // carry.
        const QString agent = QStringLiteral("El agente ") + m_key.MaeAgente;
        RowValues agentRow, declaration;
        // version() runs first because it fills the heading's SistemaVs before headerLine reads
        // it; a missing agent or declaration row is not a failure here.
        if (!version()
            || !rowByKey(m_db, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"),
                { m_key.MaeAgente }, &agentRow, m_error)
            || !rowByKey(m_db, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"),
                m_key.indexValues(), &declaration, m_error))
            return false;
        const auto header = presentation_layout::headerLine(m_heading, &bad);
        // A null heading or false from agentLines means a text the file cannot carry, and
        // bad.field names the field.
        if (!header || !presentation_layout::agentLines(agentRow, lines, &bad)) {
            *message = badTextMessage(agent, bad.field);
            return false;
        }
        // The heading goes in front of the agent lines that agentLines has already appended.
        lines->prepend(*header);
        lines->append(*presentation_layout::declarationLine(declaration, &bad));
        return deeds(lines, message);
    }

private:
    bool version()
    {
        // The row with the highest positive SistemaNro gives the version; with no such row the
        // version is a default Currency.
        db::Dynaset rows(m_db,
            QStringLiteral("SELECT SistemaVs FROM SISTEMA WHERE SistemaNro > 0 "
                           "ORDER BY SistemaNro DESC LIMIT 1"));
        if (!rows.open(m_error))
            return false;
        m_heading.SistemaVs = rows.eof() ? Currency() : rows.value(0).toCurrency();
        return true;
    }

    bool taxpayer(presentation_layout::Deed *deed)
    {
        // Each taxpayer number is read once per file. A number whose taxpayer is not found is
        // cached too, as a pair of missing rows.
        const qint64 number = deed->header.value(QStringLiteral("PCabPadNro")).toInt64();
        const auto known = m_known.constFind(number);
        if (known != m_known.constEnd()) {
            deed->taxpayer = known->first;
            deed->locality = known->second;
            return true;
        }
        // The index key is a 16-bit Integer, so the number is narrowed before the look-up.
        if (!m_taxpayers.find({ Variant::integer(qint16(number)) }, &deed->taxpayer, m_error))
            return false;
        deed->locality = RowValues();
        const auto locality = deed->taxpayer.value(QStringLiteral("PadronLocCod")).toInt64();
        // The locality is looked up only for a taxpayer that was found; otherwise it stays a
        // missing row.
        if (deed->taxpayer.found()
            && !m_localities.find({ Variant::integer(qint16(locality)) }, &deed->locality, m_error))
            return false;
        m_known.insert(number, { deed->taxpayer, deed->locality });
        return true;
    }

    bool deeds(QList<Line> *lines, QString *message)
    {
        using presentation_layout::fieldsRead;
        // The four declaration key values fill ?1 to ?4 of every statement below and are also the
        // prefix walked on IPERCABE1.
        const QList<Variant> params = m_key.indexValues();
        RowsByDeed operationLines, parcelSets, parcelLines;
        // All lines of the declaration's deeds are read up front with three statements, one per
        // table, instead of one query per deed; the two field sets for PERDETA go into one
        // statement.
        if (!m_taxpayers.open(m_error) || !m_localities.open(m_error)
            || !operationLines.load(m_db,
                ofTheDeclaration(QStringLiteral("PERDETA"), fieldsRead(8) + fieldsRead(9),
                    QString(), QStringLiteral("t.PDetNro")),
                params, m_error)
            || !parcelSets.load(m_db,
                ofTheDeclaration(QStringLiteral("PERPADRON"), fieldsRead(10), QString(),
                    QStringLiteral("t.PPadNro")),
                params, m_error)
            || !parcelLines.load(m_db,
                ofTheDeclaration(QStringLiteral("PERPADRON1"),
                    fieldsRead(11) << QStringLiteral("PPadNro"), QString(),
                    QStringLiteral("t.PPadNro, t.PPadLin")),
                params, m_error))
            return false;

        db::TableCursor headers(m_db, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE1"), true);
        if (!headers.open(m_error))
            return false;
        // The header fields the layout reads, plus the key fields that DeedId and deedReference
        // need.
        const CursorRows headerRows(headers, fieldsRead(6) << DeedKeyFields);
        bool ok = true;
        // Visits each header whose IPERCABE1 key begins with the declaration key; returning false
        // stops the walk, and ok records that the stop came from a failure inside.
        const int visited = record_access::forEachMatching(headers, params, [&](db::TableCursor &) {
            presentation_layout::Deed deed;
            deed.header = headerRows.current();
            if (!taxpayer(&deed)) {
                ok = false;
                return false;
            }
            deed.lines = operationLines.of(deed.header);
            const QList<RowValues> setLines = parcelLines.of(deed.header);
            // Each parcel set takes the lines with its PPadNro. Those lines already come in
            // PPadNro, PPadLin order, so each set's lines keep their line order.
            for (const RowValues &set : parcelSets.of(deed.header)) {
                const Variant number = set.value(QStringLiteral("PPadNro"));
                presentation_layout::ParcelSet parcels { set, {} };
                for (const RowValues &line : setLines)
                    if (line.value(QStringLiteral("PPadNro")) == number)
                        parcels.lines << line;
                deed.parcels << parcels;
            }
            presentation_layout::BadText bad;
            // Appends to the shared list, so the deeds follow the declaration line in index order.
            if (!presentation_layout::deedLines(deed, lines, &bad)) {
                *message = badTextMessage(
                    QStringLiteral("La escritura ") + deedReference(deed.header), bad.field);
                ok = false;
                return false;
            }
            return true;
        });
        // A negative count is taken as a read error on the header cursor; failures inside the
        // callback have already set the error or the message and cleared ok.
        if (visited < 0) {
            *m_error = headers.readError();
            return false;
        }
        return ok;
    }

    db::Database &m_db;
    // Held by reference, so the key must outlive the Stager, as it does in stage where both are
    // locals.
    const declaration_store::DeclarationKey &m_key;
    presentation_layout::Heading m_heading;
    db::DbError *m_error;
    Lookup m_taxpayers;
    Lookup m_localities;
    // Taxpayer and locality rows by taxpayer number, including numbers whose taxpayer was not
    // found.
    QHash<qint64, QPair<RowValues, RowValues>> m_known;
};

// Empties the whole ARCHIVO table, not only this declaration's rows, then adds one row per line,
// with ArchivoNro counting from 1 in list order.
bool insertLines(db::Database &database, const declaration_store::DeclarationKey &key,
    const QString &MaeAgente, const QList<Line> &lines, db::DbError *error)
{
    if (!database.execute(QStringLiteral("DELETE FROM ARCHIVO"), {}, error))
        return false;
    db::TableCursor archivo(database, QStringLiteral("ARCHIVO"));
    if (!archivo.open(error))
        return false;
    qint32 number = 0;
    for (const Line &line : lines) {
        archivo.addNew();
        if (!archivo.setValue(QStringLiteral("MaeAgente"), MaeAgente, error)
            || !archivo.setValue(QStringLiteral("DecAno"), Variant::integer(key.DecAno), error)
            || !archivo.setValue(QStringLiteral("DecMes"), Variant::integer(key.DecMes), error)
            || !archivo.setValue(QStringLiteral("DecSec"), Variant::integer(key.DecSec), error)
            || !archivo.setValue(QStringLiteral("ArchivoNro"), Variant::longValue(++number), error)
            || !archivo.setValue(QStringLiteral("ArchivoLin"), Variant::integer(line.type), error)
            || !archivo.setValue(QStringLiteral("ArchivoChar"), line.text, error)
            || !archivo.update(error)) {
            // The pending new row is cancelled so that a row that failed is not left half filled.
            archivo.cancelUpdate();
            return false;
        }
    }
    return true;
}

// The declaration's staged rows in ArchivoNro order, each as its file line.
bool stagedLines(db::Database &database, const QString &MaeAgente,
    const declaration_store::DeclarationKey &key, QStringList *lines, db::DbError *error)
{
    db::TableCursor archivo(database, QStringLiteral("ARCHIVO"), QStringLiteral("IARCHIVO"), true);
    if (!archivo.open(error))
        return false;
    const QList<Variant> prefix { MaeAgente, Variant::integer(key.DecAno),
        Variant::integer(key.DecMes), Variant::integer(key.DecSec) };
    // Each row is rebuilt as a Line from its type and text, and only the text that fileText gives
    // is kept.
    const int n = record_access::forEachMatching(archivo, prefix, [&](db::TableCursor &row) {
        *lines << Line { qint16(row.number(QStringLiteral("ArchivoLin"))),
            row.text(QStringLiteral("ArchivoChar")) }
                      .fileText();
        return true;
    });
    if (n < 0) {
        *error = archivo.readError();
        return false;
    }
    return true;
}

// Rejects an agent code that would not stay a plain file name: blank, containing "..", a slash of
// either kind or a control character.
bool validAgentForFileName(const QString &agent)
{
    if (agent.trimmed().isEmpty() || agent.contains(QLatin1String("..")))
        return false;
    for (QChar c : agent)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

// Example: agent A07, year 2016, month 3, sequence 1 give A07_2016031.dat. The month is padded to
// two digits but the sequence is not, so sequence 12 gives A07_20160312.dat; an unusable agent
// gives an empty name.
QString fileName(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    if (!validAgentForFileName(MaeAgente))
        return QString();
    return MaeAgente + QLatin1Char('_')
        + presentation_layout::wholeNumber(Variant::integer(DecAno), 4)
        + QStringLiteral("%1").arg(DecMes, 2, 10, QLatin1Char('0')) + QString::number(DecSec)
        + QStringLiteral(".dat");
}

// Both outputs are cleared first, so a caller sees empty lines and message unless a step sets
// them.
bool stage(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, Currency amount, QStringList *lines, QString *message, db::DbError *error)
{
    const auto key = declaration_store::declarationKey(MaeAgente, DecAno, DecMes, DecSec);
    const presentation_layout::Heading heading { MaeAgente, DecAno, DecMes, DecSec, amount, {} };
    lines->clear();
    message->clear();
    // An amount beyond the range is never written.
    if (amount.isOverflow()) {
        *error = db::overflowError();
        return false;
    }
    // Build, staging and read-back share one write run on the given database; any step that
    // returns false ends the run with that step's error or message.
    const bool staged = deed_store::runWrite(
        database,
        [&](db::Database &d, db::DbError *e) {
            QList<Line> built;
            Stager stager(d, key, heading, e);
            if (!stager.build(&built, message) || !insertLines(d, key, MaeAgente, built, e)
                || !stagedLines(d, MaeAgente, key, lines, e))
                return false;
            // A read-back count that differs from the built count is an error even when every step
            // succeeded.
            if (lines->size() != built.size()) {
                *e = { db::ErrGeneral,
                    QStringLiteral("El archivo de presentación no se armó completo.") };
                return false;
            }
            return true;
        },
        error);
    // On failure any lines read so far are dropped, so only a complete staging ever reaches
    // writeFile.
    if (!staged)
        lines->clear();
    return staged;
}

bool writeFile(const QString &folder, const QString &name, const QStringList &lines, QString *path,
    QString *message)
{
    // The folder is trimmed; a blank folder or one that is not a directory stops before any file
    // is touched.
    const QString dir = folder.trimmed();
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        *message = QStringLiteral("No existe la carpeta %1. No se generó el archivo.")
                       .arg(QDir::toNativeSeparators(dir));
        return false;
    }
    *path = QDir(dir).filePath(name);
    const QString shown = QDir::toNativeSeparators(*path);
    // Writing through a link would put the file somewhere other than the folder chosen.
    if (QFileInfo(*path).isSymLink()) {
        *message = QStringLiteral("%1 es un enlace simbólico y no se reemplaza. No se generó el "
                                  "archivo.")
                       .arg(shown);
        return false;
    }
    // Each line goes out as one text field with "|" as delimiter and is ended by next(). The first
    // failure stops the loop, and cancel() is called after any failure.
    delimited::Writer writer;
    bool ok = writer.open(*path, QStringLiteral("|"));
    for (qsizetype i = 0; ok && i < lines.size(); ++i) {
        writer.putText(lines[i]);
        ok = writer.next();
    }
    if (ok && writer.close())
        return true;
    *message = QStringLiteral("No se pudo grabar el archivo %1: %2").arg(shown, writer.errorText());
    writer.cancel();
    return false;
}

namespace {

// The file name, then the staged lines; false with the result saying why.
bool nameAndStage(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, Currency amount, QString *name, QStringList *lines, Result *r)
{
    *name = fileName(MaeAgente, DecAno, DecMes, DecSec);
    // An empty name means fileName rejected the agent code.
    if (name->isEmpty()) {
        r->message = QStringLiteral("El código de agente \"%1\" no sirve para nombrar el archivo "
                                    "(está vacío o tiene separadores de carpeta, \"..\" o "
                                    "caracteres de control). No se generó el archivo.")
                         .arg(MaeAgente);
        return false;
    }
    return stage(
        database, MaeAgente, DecAno, DecMes, DecSec, amount, lines, &r->message, &r->error);
}

} // namespace

// Writes to the given folder without dialog or message, and the caller reads the Result; written
// is set only after naming and staging succeeded.
Result generate(db::Database &database, const QString &MaeAgente, qint16 DecAno, qint16 DecMes,
    qint16 DecSec, Currency amount, const QString &folder)
{
    Result r;
    QString name;
    QStringList lines;
    if (nameAndStage(database, MaeAgente, DecAno, DecMes, DecSec, amount, &name, &lines, &r))
        r.written = writeFile(folder, name, lines, &r.path, &r.message);
    return r;
}

// Shows the file's name and, apart from it, its absolute folder in native separators.
QString generatedMessage(const QString &path)
{
    const QFileInfo file(path);
    return QStringLiteral("Generado el archivo \"%1\"\nen la carpeta \"%2\".")
        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

// Success comes first; otherwise a message from naming, staging or writing; only without one is
// the database error shown.
void show(const Result &result)
{
    if (result.written)
        messages::info(generatedMessage(result.path));
    else if (!result.message.isEmpty())
        messages::warning(result.message);
    else
        deed_store::showError(result.error);
}

// Stages before asking for the folder, so a declaration that cannot be staged never opens the
// dialog; cancelling the dialog leaves ARCHIVO staged but writes no file.
void Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec, Currency amount)
{
    Result r;
    db::Database *database = AppDb();
    if (!database) {
        r.error = noAppDbError();
        show(r);
        return;
    }
    QString name;
    QStringList lines;
    if (!nameAndStage(*database, MaeAgente, DecAno, DecMes, DecSec, amount, &name, &lines, &r)) {
        show(r);
        return;
    }
    QString folder;
    // The data folder stands for the installation folder the dialog started in.
    if (QVCMDDLG_MOD::BrowseFolder(folder, QV_DISP_MOD::DataPath(), FolderTitle) != 1) {
        messages::info(CancelledMessage);
        return;
    }
    r.written = writeFile(folder, name, lines, &r.path, &r.message);
    show(r);
}

} // namespace PGENERAARCHIVO_MOD
