/*
 * Prints the operations detail of one declaration. `readReport` first loads the DECLARA totals,
 * the agent's name and, for each PERCABE header of the period, its PERDETA lines into a list of
 * Deed, all before anything is drawn. The drawing lambda then prints a heading band, every line of
 * the non-annulled deeds, then under a separate heading the annulled deeds, and finally the count
 * of operation rows. Page state sits in the file-wide `g_run`, reset by each `Execute`. Every band
 * asks `EnsureRoom` for its full height before drawing at `g_run.y` and then advances it by that
 * height. `deedReference` is also used by RDDJJ_MOD for its payment rows.
 */
#include "declarations/rdetalle_mod.h"

#include "declarations/declaration_printout.h"
#include "deeds/deed_store.h"
#include "platform/db/table_cursor.h"
#include "platform/values/text.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/report/qvrview.h"

#include <QList>

namespace RDETALLE_MOD {

namespace {

using form_printout::Left;
using form_printout::Right;
const QString Calibri = QStringLiteral("Calibri");
const QString Title = QStringLiteral("Detalle de Operaciones");

struct Run : declaration_printout::Pages
{
    Date today = EmptyDate;
    QString agentName;
    // DecCantEsc as stored in DECLARA, not a count of the rows printed.
    qint32 deedCount = 0;
    Currency amount;
    // Counts each row drawn by `operationRow`, annulled deeds' lines included; rows from `deedRow`
    // are not counted.
    int operations = 0;
};

Run g_run;

struct Line
{
    qint16 opera = 0;
    Currency impSel;
    QString desc;
    QString percibe;
    Currency alic;
    Currency bImp;
    qint16 otorga = 0; // the grantors stored with the line, 0 when none were
};

struct Deed
{
    deed_store::DeedKey key;
    Date fecha = EmptyDate;
    qint16 ano = 0; // PCabAno, the year of the deed's date
    // True only when PCabAnula is "S" after right-trimming; headers with any other non-empty mark
    // are skipped when reading.
    bool annulled = false;
    QList<Line> lines;
};

void font(const QString &name, int size, bool bold, int r = 0, int g = 0, int b = 0)
{
    g_run.printer->font(name, size, bold, false, QColor(r, g, b));
}

void text(const QString &s, int l, int t, int r, int b, int align = Left)
{
    g_run.printer->text(s, l, t, r, b, align);
}

void rect(int l, int t, int r, int b)
{
    g_run.printer->rect(l, t, r, b);
}

using form_printout::number;

QString dateText(const Date &d)
{
    return form_printout::date(Variant(d));
}

// Everything drawn lies within y 0 to 60, which is why the header callback returns 61. The page
// number comes from `g_run.pageCount` at the time the header is drawn.
void pageHeader()
{
    // The logo is named as it stands, not looked up in the image folder.
    ReportViewer().QvDrawBitmap(QStringLiteral(".\\Logo11.jpg"), 6, 5, 51, 56);
    rect(0, 0, 729, 60);
    font(Calibri, 12, false);
    text(QStringLiteral("Fecha"), 606, 6, 643, 24);
    text(QStringLiteral("Hoja"), 606, 33, 635, 51);
    text(dateText(g_run.today), 650, 6, 725, 24);
    text(number(Variant::longValue(g_run.pageCount), QStringLiteral("#####0;-####0")), 678, 33, 725,
        51, Right);
    font(Calibri, 14, true, 0, 0, 192);
    text(Title, 272, 4, 457, 26);
    font(QStringLiteral("Tahoma"), 14, true, 0, 0, 128);
    text(QStringLiteral("ESCRIBANOS PÚBLICOS"), 251, 32, 480, 53);
}

void headingBand(const QString &agent, qint16 year, qint16 month, qint16 sequence)
{
    EnsureRoom(0, false, 57);
    const int y = g_run.y;
    rect(0, y, 729, y + 56);
    // Switches back to regular after each label, so the value `text` calls that follow print
    // unbolded.
    const auto label = [](const QString &s, int l, int t, int r, int b) {
        font(Calibri, 12, true);
        text(s, l, t, r, b);
        font(Calibri, 12, false);
    };
    label(QStringLiteral("Nº Agente"), 8, y + 5, 78, y + 23);
    text(agent.toUpper(), 96, y + 5, 175, y + 23);
    label(QStringLiteral("Apellido y Nombre"), 266, y + 5, 394, y + 23);
    text(g_run.agentName.toUpper(), 406, y + 5, 725, y + 23);
    label(QStringLiteral("Periodo"), 8, y + 28, 61, y + 46);
    text(number(Variant::integer(month), QStringLiteral("#0;-0")), 96, y + 28, 111, y + 46, Right);
    text(QStringLiteral("/"), 116, y + 28, 121, y + 46);
    text(number(Variant::integer(year), QStringLiteral("###0;-##0")), 126, y + 28, 157, y + 46,
        Right);
    text(QStringLiteral("-"), 163, y + 28, 167, y + 46);
    text(number(Variant::integer(sequence), QStringLiteral("0")), 170, y + 28, 177, y + 46, Right);
    label(QStringLiteral("Cant. Escrituras"), 266, y + 28, 370, y + 46);
    // This is the stored deed count and amount, left at 0 when DECLARA had no row.
    text(number(Variant::longValue(g_run.deedCount), QStringLiteral("#####0;-####0")), 406, y + 28,
        453, y + 46, Right);
    label(QStringLiteral("Monto a Depositar"), 508, y + 28, 636, y + 46);
    text(number(g_run.amount, QStringLiteral("######0.00;-#####0.00")), 646, y + 28, 725, y + 46,
        Right);
    g_run.y += 57;
}

void columnTitles(int top, int bottom)
{
    font(Calibri, 10, true);
    text(QStringLiteral("Nº Escritura"), 8, top, 72, bottom);
    text(QStringLiteral("Fecha"), 116, top, 146, bottom);
    text(QStringLiteral("Tipo de Operación"), 165, top, 263, bottom);
    text(QStringLiteral("Percibe"), 520, top, 560, bottom);
    text(QStringLiteral("Base Imp."), 568, top, 619, bottom);
    text(QStringLiteral("Alic."), 635, top, 656, bottom);
    text(QStringLiteral("Importe"), 673, top, 717, bottom);
}

void columnHeaderBand()
{
    EnsureRoom(0, false, 28);
    rect(0, g_run.y, 729, g_run.y + 27);
    columnTitles(g_run.y + 5, g_run.y + 19);
    g_run.y += 28;
}

void annulledHeadingBand()
{
    // 55 units: the title bar (0–27) and a column-title row (27–54) like `columnHeaderBand`'s.
    EnsureRoom(0, false, 55);
    const int y = g_run.y;
    rect(0, y + 27, 729, y + 54);
    rect(0, y, 729, y + 27);
    columnTitles(y + 32, y + 46);
    font(Calibri, 12, true);
    text(QStringLiteral("Escrituras Desistidas"), 297, y + 4, 432, y + 22);
    g_run.y += 55;
}

// Shared by operation rows and deed rows, so every line of a deed repeats its reference and date.
void deedCells(const Deed &deed, int y)
{
    font(Calibri, 8, false);
    text(deedReference(
             deed.key.PCabEsPro, deed.key.PCabEsNro, deed.key.PCabEsAno, deed.key.PCabEsBis)
             .toUpper(),
        8, y + 7, 97, y + 19);
    text(dateText(deed.fecha), 104, y + 7, 159, y + 19);
}

// Each operation line takes a 27-unit row and adds one to `operations`. The grantor count passed
// to the description is worked out from the stored grantors, the line amount and the deed's year.
void operationRow(const Deed &deed, const Line &line)
{
    EnsureRoom(0, false, 27);
    const int y = g_run.y;
    rect(0, y, 729, y + 26);
    deedCells(deed, y);
    font(Calibri, 7, false);
    text(operationDescription(
             line.desc, line.opera, grantorCount(line.otorga, line.impSel, deed.ano)),
        165, y + 7, 464, y + 17);
    font(Calibri, 8, false);
    text(line.percibe, 536, y + 7, 545, y + 19);
    text(number(line.bImp, QStringLiteral("#######0.00;-######0.00")), 564, y + 7, 629, y + 19,
        Right);
    text(number(line.alic, QStringLiteral("0.000;-.000")), 631, y + 7, 660, y + 19, Right);
    text(number(line.impSel, QStringLiteral("######0.00;-#####0.00")), 666, y + 7, 725, y + 19,
        Right);
    g_run.y += 27;
    ++g_run.operations;
}

// Used only for an annulled deed with no lines, so it still shows; it does not add to
// `operations`.
void deedRow(const Deed &deed)
{
    EnsureRoom(0, false, 27);
    rect(0, g_run.y, 729, g_run.y + 26);
    deedCells(deed, g_run.y);
    g_run.y += 27;
}

void totalsBand()
{
    EnsureRoom(0, false, 20);
    const int y = g_run.y;
    g_run.printer->line(0, y, 729, y);
    font(Calibri, 12, false);
    text(number(Variant::longValue(g_run.operations), QStringLiteral("###0;-##0")), 162, y + 1, 193,
        y + 19, Right);
    font(Calibri, 12, true);
    text(QStringLiteral("Cantidad Operaciones"), 8, y + 1, 156, y + 19);
    g_run.y += 20;
}

// What the report reads, all before the output opens.
bool readReport(db::Database &data, const QString &agent, qint16 year, qint16 month,
    qint16 sequence, QList<Deed> *deeds, db::DbError *error)
{
    // When DECLARA has no row, the deed count, amount and name stay at their reset values, but the
    // headers of the period are still read and printed.
    const QString code = trimRight(agent);
    db::TableCursor declara(data, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    if (!declara.open(error))
        return false;
    if (declara.seek(db::TableCursor::Seek::Equal,
            { code, Variant::integer(year), Variant::integer(month),
                Variant::integer(sequence) })) {
        g_run.deedCount = qint32(declara.number(QStringLiteral("DecCantEsc")));
        g_run.amount = declara.currency(QStringLiteral("DecMontoDepositar"));
        db::TableCursor maestro(data, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
        if (!maestro.open(error))
            return false;
        if (maestro.seek(db::TableCursor::Seek::Equal, { code }))
            g_run.agentName = maestro.text(QStringLiteral("MaeNombre"));
        if (!deed_store::readOk(maestro, error))
            return false;
    }
    if (!deed_store::readOk(declara, error))
        return false;

    db::TableCursor header(data, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    db::TableCursor line(data, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"), true);
    if (!header.open(error) || !line.open(error))
        return false;
    // The scan covers all of the agent's headers in IPERCABE order and filters by period, so deeds
    // print in index order.
    header.seek(db::TableCursor::Seek::GreaterOrEqual, { code });
    for (; !header.eof() && trimRight(header.text(QStringLiteral("MaeAgente"))) == code;
         header.moveNext()) {
        if (header.number(QStringLiteral("DecAno")) != year
            || header.number(QStringLiteral("DecMes")) != month
            || header.number(QStringLiteral("DecSec")) != sequence)
            continue;
        const QString anula = trimRight(header.text(QStringLiteral("PCabAnula")));
        // A mark other than "S" or none belongs to neither section.
        if (!anula.isEmpty() && anula != QLatin1String("S"))
            continue;
        Deed d;
        d.key.MaeAgente = header.text(QStringLiteral("MaeAgente"));
        d.key.PCabEsPro = header.text(QStringLiteral("PCabEsPro"));
        d.key.PCabEsNro = qint32(header.number(QStringLiteral("PCabEsNro")));
        d.key.PCabEsAno = qint16(header.number(QStringLiteral("PCabEsAno")));
        d.key.PCabEsBis = qint16(header.number(QStringLiteral("PCabEsBis")));
        d.key.PCabEsSec = qint16(header.number(QStringLiteral("PCabEsSec")));
        d.fecha = header.date(QStringLiteral("PCabFecha"));
        d.ano = qint16(header.number(QStringLiteral("PCabAno")));
        d.annulled = !anula.isEmpty();
        // Lines are found on IPERDETA1 by the deed's full key, sequence included, and read while
        // `matches` holds. Each header gets a fresh seek, so the single line cursor is reused.
        line.seek(db::TableCursor::Seek::GreaterOrEqual, d.key.indexValues());
        for (; !line.eof() && d.key.matches(line); line.moveNext())
            d.lines.append({ qint16(line.number(QStringLiteral("PDetOperaNro"))),
                line.currency(QStringLiteral("PDetImpSel")),
                line.text(QStringLiteral("PDetOperaDesc")),
                line.text(QStringLiteral("PDetPercibe")), line.currency(QStringLiteral("PDetAlic")),
                line.currency(QStringLiteral("PDetBImp")),
                qint16(line.number(QStringLiteral("PDetOtorga"))) });
        // A read error on the lines aborts the whole read, before this deed is added.
        if (!deed_store::readOk(line, error))
            return false;
        deeds->append(d);
    }
    return deed_store::readOk(header, error);
}

} // namespace

// Joins protocol, number, year and bis with '-'. The number and bis are trimmed; the year is used
// as `NumToText` returns it.
QString deedReference(
    const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno, qint16 PCabEsBis)
{
    using qv_stdfu_mod::NumToText;
    return PCabEsPro + QLatin1Char('-') + NumToText(Variant::longValue(PCabEsNro), 6, 0).trimmed()
        + QLatin1Char('-') + NumToText(Variant::integer(PCabEsAno), 4, 0) + QLatin1Char('-')
        + NumToText(Variant::integer(PCabEsBis), 3, 0).trimmed();
}

// Takes the first 60 characters of the description, trimmed. Only operations 20 to 22 get a
// grantor suffix, with no space before it: 1 gives "(1 otorgante)", 3 gives "(3 otorgantes)", and
// 0 gives "(0 otorgantes)".
QString operationDescription(const QString &PDetOperaDesc, qint16 PDetOperaNro, qint64 grantors)
{
    QString out = PDetOperaDesc.left(60).trimmed();
    if (PDetOperaNro < 20 || PDetOperaNro > 22)
        return out;
    if (grantors == 1)
        return out + QStringLiteral("(1 otorgante)");
    return out + QLatin1Char('(') + QString::number(grantors) + QStringLiteral(" otorgantes)");
}

void EnsureRoom(int advance, bool final, int needed)
{
    g_run.ensureRoom(advance, final, needed);
}

void Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    g_run = Run();
    g_run.header = [] {
        pageHeader();
        return 61;
    };
    // The foot is an 18-high box below `top`; returning 19 leaves one unit of gap.
    g_run.foot = [](int top) {
        rect(0, top, 729, top + 18);
        g_run.drawFootText(top, 8, 367);
        return 19;
    };
    QList<Deed> deeds;
    const auto read = [&](db::Database &data, db::DbError *error) {
        return readReport(data, MaeAgente, DecAno, DecMes, DecSec, &deeds, error);
    };
    declaration_printout::run(g_run, Title, read, [&] {
        // Set before the first band, because the first `EnsureRoom` starts page 1 and the header
        // prints this date.
        g_run.today = declaration_printout::today();
        headingBand(MaeAgente, DecAno, DecMes, DecSec);
        columnHeaderBand();
        // Non-annulled deeds come first, in read order; a deed with no lines prints nothing here.
        for (const Deed &d : std::as_const(deeds))
            if (!d.annulled)
                for (const Line &l : d.lines)
                    operationRow(d, l);
        // The annulled heading is drawn only once, and only when at least one annulled deed
        // exists.
        bool headingDrawn = false;
        for (const Deed &d : std::as_const(deeds)) {
            if (!d.annulled)
                continue;
            if (!headingDrawn) {
                annulledHeadingBand();
                headingDrawn = true;
            }
            if (d.lines.isEmpty())
                deedRow(d);
            for (const Line &l : d.lines)
                operationRow(d, l);
        }
        // Always printed, so a declaration without deeds still shows a count of 0.
        totalsBand();
    });
}

} // namespace RDETALLE_MOD
