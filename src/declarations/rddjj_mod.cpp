/*
 * Prints form F-0184 for one declaration in two phases handed to `declaration_printout::run`.
 * `readForm` first fills a Form from DECLARA, MAESTRO, LOCALIDAD and PERCABE; then the drawing
 * lambda lays out the blocks from that Form alone. Page state lives in the file-wide `g_run`,
 * which `Execute` resets and gives a header callback (the logo band, 178 units) and a foot
 * callback (a rule and the foot text, 20 units). Each block calls `EnsureRoom` with its full
 * height, draws at offsets from `g_run.y`, then advances `y` by the same height, so a block moves
 * whole to a new page instead of splitting. `CountDeedsByProtocol` is also public and reads
 * PERCABE on its own.
 */
#include "declarations/rddjj_mod.h"

#include "declarations/declaration_printout.h"
#include "declarations/rdetalle_mod.h"
#include "deeds/deed_store.h"
#include "platform/db/table_cursor.h"
#include "platform/values/text.h"
#include "runtime/format/qv_stdfu_mod.h"

namespace RDDJJ_MOD {

namespace {

using form_printout::Left;
using form_printout::Right;
// Every block's outline and shading spans 0 to Width, so this is the form's full width in printer
// units.
constexpr int Width = 724;
const QString Calibri = QStringLiteral("Calibri");
const QString Tahoma = QStringLiteral("Tahoma");
const QString Title = QStringLiteral("Presentación DDJJ");
// Each picture has a positive and a negative section separated by ';'.
const QString Amount = QStringLiteral("######0.00;-#####0.00");
const QString Six = QStringLiteral("#####0;-####0");
const QString Four = QStringLiteral("###0;-##0");

// One advance payment, taken from a PERCABE header of the declaration whose PCabBoleta is above 0.
// `deed` is the reference text built by `RDETALLE_MOD::deedReference`.
struct Payment
{
    QString deed;
    qint32 PCabBoleta = 0;
    Currency PCabTotalSel;
    Date PCabBolFPago = EmptyDate;
    qint32 PCabBolNLiq = 0;
    qint16 PCabBolALiq = 0;
};

// Everything the form shows, read before the output opens.
struct Form
{
    // False when DECLARA has no row with the key. Then every other member keeps its default and
    // only the closing block is printed.
    bool found = false;
    QString kind;
    // Empty for the original (sequence 0), otherwise the sequence as text.
    QString sequenceDigit;
    Currency cuit;
    QString name;
    qint16 registry = 0;
    QString titAds;
    Date due = EmptyDate;
    qint32 consFirst = 0;
    qint32 consLast = 0;
    qint16 consIssued = 0;
    qint16 consAnnulled = 0;
    // Figures for protocol "A" (a) and protocol "B" (b) as counted by `CountDeedsByProtocol`.
    ProtocolFigures a;
    ProtocolFigures b;
    Currency total;
    Currency payments;
    Currency deposit;
    // The locality description, ", " and today's date as dd/mm/yy. When the locality is not found,
    // the text begins with the comma.
    QString placeAndDate;
    QList<Payment> paymentRows;
};

// Shared by every drawing helper and by both callbacks; reset at the start of each `Execute` so no
// position or page count carries over.
declaration_printout::Pages g_run;

void font(const QString &name, int size, bool bold)
{
    g_run.printer->font(name, size, bold);
}

void text(const QString &s, int l, int t, int r, int b, int align = Left)
{
    g_run.printer->text(s, l, t, r, b, align);
}

// Values in Calibri 12; labels in Calibri 12 bold.
void value(const QString &s, int l, int t, int r, int b, int align = Left)
{
    font(Calibri, 12, false);
    text(s, l, t, r, b, align);
}

// Always left-aligned; right-aligned figures go through `value`.
void label(const QString &s, int l, int t, int r, int b)
{
    font(Calibri, 12, true);
    text(s, l, t, r, b);
}

void shaded(int l, int t, int r, int b)
{
    // The final true asks the printer for a filled rectangle, used for the title bars.
    g_run.printer->rect(l, t, r, b, true);
}

// The outline of a whole block, or of a box inside one.
void outline(int l, int t, int r, int b)
{
    g_run.printer->rect(l, t, r, b);
}

using form_printout::number;

// Narrows to `qint32` before formatting. Every caller passes a `qint16` or `qint32`, so nothing is
// cut.
QString whole(qint64 v, const QString &picture)
{
    return number(Variant::longValue(qint32(v)), picture);
}

// A number that says which one: none given (0) prints nothing.
QString given(qint64 v, const QString &picture)
{
    return form_printout::givenNumber(Variant::longValue(qint32(v)), picture);
}

// Two decimals, with the same layout for positive and negative amounts.
QString money(const Currency &c)
{
    return number(Variant(c), Amount);
}

// The closing block passes dd/mm/yy instead of this default.
QString dateText(const Date &d, const QString &picture = QStringLiteral("dd/mm/yyyy"))
{
    return form_printout::date(Variant(d), picture);
}

// Everything drawn here lies within y 0 to 177, which is why the header callback returns 178. The
// logo path is relative to the working directory.
void pageHeader()
{
    outline(279, 0, 543, 177);
    g_run.printer->bitmap(QStringLiteral(".\\logof2.jpg"), 1, 1, 277, 173);
    outline(0, 0, 279, 177);
    outline(543, 0, Width, 177);
    font(Calibri, 10, false);
    text(QStringLiteral("Sello Fechador"), 593, 158, 673, 172);
    font(Calibri, 14, true);
    text(QStringLiteral("Impuestos de Sellos"), 333, 104, 490, 126);
    text(QStringLiteral("Agentes de Percepción"), 321, 79, 502, 101);
    font(Calibri, 20, true);
    text(QStringLiteral("F-0184"), 596, 8, 671, 40);
    font(Tahoma, 14, true);
    text(QStringLiteral("DECLARACION JURADA"), 299, 33, 524, 55);
    text(QStringLiteral("ESCRIBANOS PÚBLICOS"), 297, 133, 526, 154);
}

// 119 units: a 27-high shaded bar, a box to 118, and one unit of gap. `agent` is the code as the
// caller gave it, untrimmed, shown upper-cased. The CUIT goes through `givenNumber` like `given`,
// so a CUIT of 0 prints nothing.
void agentBlock(const Form &f, const QString &agent)
{
    EnsureRoom(0, false, 119);
    const int y = g_run.y;
    shaded(0, y, Width, y + 27);
    outline(0, y + 27, Width, y + 118);
    label(QStringLiteral("Presentación :"), 265, y + 4, 361, y + 22);
    value(f.kind, 364, y + 4, 467, y + 22);
    value(f.sequenceDigit, 471, y + 4, 484, y + 22);
    label(QStringLiteral("Nº Agente"), 14, y + 36, 84, y + 54);
    value(agent.toUpper(), 102, y + 36, 181, y + 54);
    label(QStringLiteral("CUIT"), 518, y + 36, 547, y + 54);
    value(
        form_printout::givenNumber(Variant(f.cuit), QStringLiteral("##-########-0;-#-########-0")),
        596, y + 36, 699, y + 54, Right);
    label(QStringLiteral("Apellido y Nombre"), 14, y + 64, 142, y + 82);
    value(f.name.toUpper(), 155, y + 64, 474, y + 82);
    label(QStringLiteral("Nº Registro"), 14, y + 92, 91, y + 110);
    value(given(f.registry, QStringLiteral("##0;-#0")), 102, y + 92, 125, y + 110, Right);
    label(QStringLiteral("Titular/Adscripto"), 518, y + 92, 634, y + 110);
    value(f.titAds.toUpper(), 672, y + 92, 699, y + 110);
    g_run.y += 119;
}

// The four column titles above the certificates and the deeds.
void columnTitles(int top, int bottom, const QString &fourth, int fourthLeft, int fourthRight)
{
    // The first three columns are fixed. Only the fourth's text and box vary: "Anuladas" at
    // 512–574 for certificates, "Anuladas/Desistidas" at 476–611 for deeds.
    label(QStringLiteral("Primer Nº"), 135, top, 202, bottom);
    label(QStringLiteral("Ultimo Nº"), 264, top, 330, bottom);
    label(QStringLiteral("Emitidas"), 393, top, 449, bottom);
    label(fourth, fourthLeft, top, fourthRight, bottom);
}

// First and last are blank when 0; the deed and annulled counts print even when zero.
void protocolRow(const QString &title, int titleRight, const ProtocolFigures &p, int top)
{
    label(title, 78, top, titleRight, top + 18);
    value(given(p.first, Six), 145, top, 192, top + 18, Right);
    value(given(p.last, Six), 274, top, 321, top + 18, Right);
    value(whole(p.deeds, Six), 406, top, 453, top + 18, Right);
    value(whole(p.annulled, Four), 528, top, 559, top + 18, Right);
}

// 280 units hold the period line (0–34), the certificates title bar (34–61), the certificate
// columns (67–129), the deeds title bar (135–162) and the two protocol rows (169–268), all inside
// a frame from 61 to 279. The period prints as month/year-sequence.
void periodBlock(const Form &f, qint16 year, qint16 month, qint16 sequence)
{
    EnsureRoom(0, false, 280);
    const int y = g_run.y;
    outline(0, y, Width, y + 34);
    shaded(0, y + 34, Width, y + 61);
    outline(61, y + 92, 664, y + 129);
    outline(61, y + 67, 664, y + 92);
    shaded(0, y + 135, Width, y + 162);
    outline(61, y + 169, 664, y + 194);
    outline(61, y + 194, 664, y + 231);
    outline(0, y + 61, Width, y + 279);
    outline(61, y + 231, 664, y + 268);

    label(QStringLiteral("Periodo"), 14, y + 8, 67, y + 26);
    value(whole(month, QStringLiteral("#0;-0")), 102, y + 8, 117, y + 26, Right);
    value(QStringLiteral("/"), 122, y + 8, 127, y + 26);
    value(whole(year, Four), 132, y + 8, 163, y + 26, Right);
    value(QStringLiteral("-"), 169, y + 8, 173, y + 26);
    value(whole(sequence, QStringLiteral("0")), 176, y + 8, 183, y + 26, Right);
    label(QStringLiteral("Venc. Periodo"), 518, y + 8, 611, y + 26);
    value(dateText(f.due), 624, y + 8, 699, y + 26);

    font(Tahoma, 12, true);
    text(QStringLiteral("Constancias de Percepción"), 255, y + 38, 470, y + 56);
    columnTitles(y + 70, y + 88, QStringLiteral("Anuladas"), 512, 574);
    value(given(f.consFirst, Six), 145, y + 101, 192, y + 119, Right);
    value(given(f.consLast, Six), 274, y + 101, 321, y + 119, Right);
    value(whole(f.consIssued, Four), 406, y + 101, 437, y + 119, Right);
    value(whole(f.consAnnulled, Four), 528, y + 101, 559, y + 119, Right);

    font(Tahoma, 12, true);
    text(QStringLiteral("Escrituras"), 324, y + 139, 401, y + 157);
    columnTitles(y + 172, y + 190, QStringLiteral("Anuladas/Desistidas"), 476, 611);
    protocolRow(QStringLiteral("Prot. A"), 125, f.a, y + 203);
    protocolRow(QStringLiteral("Prot. B"), 124, f.b, y + 240);
    g_run.y += 280;
}

// Drawn only for an original with nothing to deposit; `Execute` decides.
void noActivityBlock()
{
    EnsureRoom(0, false, 28);
    const int y = g_run.y;
    shaded(0, y, Width, y + 27);
    label(
        QStringLiteral("* * *    S I N    M O V I M I E N T O    * * *"), 226, y + 4, 498, y + 22);
    g_run.y += 28;
}

// A 27-high title bar over a 27-high row of column labels; each payment row then takes 28 units.
void paymentsHeadingBlock()
{
    EnsureRoom(0, false, 55);
    const int y = g_run.y;
    shaded(0, y, Width, y + 27);
    outline(0, y + 27, Width, y + 54);
    font(Tahoma, 12, true);
    text(QStringLiteral("Detalle de Pagos Anticipados"), 252, y + 4, 473, y + 22);
    label(QStringLiteral("Nro Escritura"), 12, y + 31, 101, y + 49);
    label(QStringLiteral("Nro Boleta"), 153, y + 31, 226, y + 49);
    label(QStringLiteral("Importe"), 280, y + 31, 334, y + 49);
    label(QStringLiteral("Fecha Pago"), 404, y + 31, 480, y + 49);
    label(QStringLiteral("Nro Liquidación"), 530, y + 31, 638, y + 49);
    g_run.y += 55;
}

// The liquidation prints as number "/" year. Either part is blank when 0, but the slash always
// prints.
void paymentRowBlock(const Payment &p)
{
    EnsureRoom(0, false, 28);
    const int y = g_run.y;
    outline(0, y, Width, y + 27);
    const int t = y + 4;
    const int b = y + 22;
    value(p.deed.toUpper(), 12, t, 131, b);
    value(given(p.PCabBoleta, Six), 166, t, 213, b, Right);
    value(money(p.PCabTotalSel), 268, t, 347, b, Right);
    value(dateText(p.PCabBolFPago), 405, t, 480, b);
    value(given(p.PCabBolNLiq, Six), 537, t, 584, b, Right);
    label(QStringLiteral("/"), 588, t, 594, b);
    value(given(p.PCabBolALiq, Four), 597, t, 628, b, Right);
    g_run.y += 28;
}

// 319 units are reserved though the frame ends at 295, leaving space below the signature. The
// vertical line at x 590 splits labels from amounts across the three amount rows (27 to 138); the
// line at 273 is the signature line. The block prints even when the declaration was not found,
// with an empty name and default amounts.
void closingBlock(const Form &f)
{
    EnsureRoom(0, false, 319);
    const int y = g_run.y;
    shaded(0, y, Width, y + 27);
    outline(0, y + 27, Width, y + 64);
    outline(0, y + 64, Width, y + 101);
    shaded(0, y + 101, Width, y + 138);
    g_run.printer->line(590, y + 27, 590, y + 138);
    g_run.printer->line(467, y + 273, 696, y + 273);
    outline(0, y + 138, Width, y + 295);

    font(Tahoma, 12, true);
    text(QStringLiteral("Percepciones"), 309, y + 4, 415, y + 22);
    label(QStringLiteral("Total Percibido"), 14, y + 36, 116, y + 54);
    value(money(f.total), 620, y + 36, 699, y + 54, Right);
    label(QStringLiteral("Pagos Anticipados"), 14, y + 73, 137, y + 91);
    value(money(f.payments), 620, y + 73, 699, y + 91, Right);
    label(QStringLiteral("MONTO A DEPOSITAR"), 14, y + 110, 162, y + 128);
    value(money(f.deposit), 620, y + 110, 699, y + 128, Right);

    value(QStringLiteral("El que suscribe"), 268, y + 153, 365, y + 171);
    value(f.name.toUpper(), 372, y + 153, 691, y + 171);
    value(QStringLiteral(","), 692, y + 153, 695, y + 171);
    value(QStringLiteral("en carácter de Agente, declara que los datos consignados en este "
                         "formulario son correctos y completos y"),
        14, y + 171, 695, y + 189);
    value(QStringLiteral("que se ha  confeccionado esta Declaración  Jurada sin omitir ni  "
                         "falsear dato alguno que  deba contener y"),
        14, y + 189, 696, y + 207);
    value(QStringLiteral("ser fiel expresión de la verdad.-"), 14, y + 207, 216, y + 225);
    value(QStringLiteral("Lugar y Fecha"), 14, y + 272, 102, y + 290);
    value(f.placeAndDate, 109, y + 272, 508, y + 290);
    font(Calibri, 10, false);
    text(QStringLiteral("Firma del Agente"), 536, y + 274, 626, y + 288);
    g_run.y += 319;
}

// When MAESTRO has no row for the code, the agent fields keep their defaults and locality stays 0,
// which is then looked up in LOCALIDAD like any other code. `readOk` after each seek separates a
// clean miss from a read error.
bool readAgent(db::Database &data, const QString &code, Form *f, db::DbError *error)
{
    db::TableCursor maestro(data, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    if (!maestro.open(error))
        return false;
    qint64 locality = 0;
    if (maestro.seek(db::TableCursor::Seek::Equal, { code })) {
        f->cuit = maestro.currency(QStringLiteral("MaeCuit"));
        f->name = maestro.text(QStringLiteral("MaeNombre"));
        f->registry = qint16(maestro.number(QStringLiteral("MaeNroReg")));
        f->titAds = maestro.text(QStringLiteral("MaeTit_ads"));
        locality = maestro.number(QStringLiteral("LocCod"));
    }
    if (!deed_store::readOk(maestro, error))
        return false;
    db::TableCursor localidad(
        data, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true);
    if (!localidad.open(error))
        return false;
    QString place;
    // The locality code is narrowed to `qint16` to match the LOCALIDAD key.
    if (localidad.seek(db::TableCursor::Seek::Equal, { Variant::integer(qint16(locality)) }))
        place = localidad.text(QStringLiteral("LocDes")).trimmed();
    if (!deed_store::readOk(localidad, error))
        return false;
    f->placeAndDate = place + QStringLiteral(", ")
        + dateText(declaration_printout::today(), QStringLiteral("dd/mm/yy"));
    return true;
}

// Scans all of the agent's headers from the first key at or above the code, stopping when the
// right-trimmed MaeAgente differs. Only headers of this period and sequence with PCabBoleta above
// 0 are kept. Rows arrive in IPERCABE order, so payments print in that order.
bool readPayments(db::Database &data, const QString &code, qint16 year, qint16 month,
    qint16 sequence, Form *f, db::DbError *error)
{
    db::TableCursor header(data, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!header.open(error))
        return false;
    // The seek's result is not needed: a seek past the agent leaves either eof or another agent's
    // row, and the loop test stops on both.
    header.seek(db::TableCursor::Seek::GreaterOrEqual, { code });
    for (; !header.eof() && trimRight(header.text(QStringLiteral("MaeAgente"))) == code;
         header.moveNext()) {
        if (header.number(QStringLiteral("DecAno")) != year
            || header.number(QStringLiteral("DecMes")) != month
            || header.number(QStringLiteral("DecSec")) != sequence
            || header.number(QStringLiteral("PCabBoleta")) <= 0)
            continue;
        Payment p;
        p.deed = RDETALLE_MOD::deedReference(header.text(QStringLiteral("PCabEsPro")),
            qint32(header.number(QStringLiteral("PCabEsNro"))),
            qint16(header.number(QStringLiteral("PCabEsAno"))),
            qint16(header.number(QStringLiteral("PCabEsBis"))));
        p.PCabBoleta = qint32(header.number(QStringLiteral("PCabBoleta")));
        p.PCabTotalSel = header.currency(QStringLiteral("PCabTotalSel"));
        p.PCabBolFPago = header.date(QStringLiteral("PCabBolFPago"));
        p.PCabBolNLiq = qint32(header.number(QStringLiteral("PCabBolNLiq")));
        p.PCabBolALiq = qint16(header.number(QStringLiteral("PCabBolALiq")));
        f->paymentRows.append(p);
    }
    return deed_store::readOk(header, error);
}

// A missing declaration is not an error: `found` stays false and true is returned, so the form
// still prints its closing block.
bool readForm(db::Database &data, const QString &agent, qint16 year, qint16 month, qint16 sequence,
    Form *f, db::DbError *error)
{
    const QString code = trimRight(agent);
    db::TableCursor declara(data, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    if (!declara.open(error))
        return false;
    f->found = declara.seek(db::TableCursor::Seek::Equal,
        { code, Variant::integer(year), Variant::integer(month), Variant::integer(sequence) });
    if (!deed_store::readOk(declara, error))
        return false;
    if (!f->found)
        return true;
    f->due = declara.date(QStringLiteral("DecFecVenc"));
    f->consFirst = qint32(declara.number(QStringLiteral("DecNroConsP")));
    f->consLast = qint32(declara.number(QStringLiteral("DecNroConsU")));
    f->consIssued = qint16(declara.number(QStringLiteral("DecConsEmitidas")));
    f->consAnnulled = qint16(declara.number(QStringLiteral("DecConsAnuladas")));
    f->total = declara.currency(QStringLiteral("DecTotalPercibido"));
    f->payments = declara.currency(QStringLiteral("DecPagosAdelan"));
    f->deposit = declara.currency(QStringLiteral("DecMontoDepositar"));
    f->kind = sequence == 0 ? QStringLiteral("Original") : QStringLiteral("Rectificativa");
    if (sequence != 0)
        f->sequenceDigit = qv_stdfu_mod::NumToText(Variant::integer(sequence), 1, 0);
    // The agent is read with DECLARA's own MaeAgente, trimmed, rather than the caller's text.
    if (!readAgent(data, trimRight(declara.text(QStringLiteral("MaeAgente"))), f, error))
        return false;
    if (!CountDeedsByProtocol(data, code, year, month, sequence, &f->a, &f->b, error))
        return false;
    // Payment rows are read only when DecPagosAdelan is positive, so `paymentRows` stays empty
    // otherwise.
    if (f->payments > Currency())
        return readPayments(data, code, year, month, sequence, f, error);
    return true;
}

} // namespace

// Walks the agent's PERCABE headers in IPERCABE order, keeps those of the given year, month and
// sequence, and counts them under protocol "A" or "B" after right-trimming; any other protocol,
// lower case included, is skipped. `first` is set on the first counted deed and `last` on every
// one. Numbers read in the order 12, 15, 13 give first 12, last 13, deeds 3. A deed with PCabAnula
// "S" adds to `annulled` and still counts in `deeds`.
bool CountDeedsByProtocol(db::Database &database, const QString &MaeAgente, qint16 DecAno,
    qint16 DecMes, qint16 DecSec, ProtocolFigures *a, ProtocolFigures *b, db::DbError *error)
{
    *a = ProtocolFigures();
    *b = ProtocolFigures();
    const QString code = trimRight(MaeAgente);
    db::TableCursor header(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!header.open(error))
        return false;
    header.seek(db::TableCursor::Seek::GreaterOrEqual, { code });
    for (; !header.eof() && trimRight(header.text(QStringLiteral("MaeAgente"))) == code;
         header.moveNext()) {
        if (header.number(QStringLiteral("DecAno")) != DecAno
            || header.number(QStringLiteral("DecMes")) != DecMes
            || header.number(QStringLiteral("DecSec")) != DecSec)
            continue;
        const QString protocol = trimRight(header.text(QStringLiteral("PCabEsPro")));
        ProtocolFigures *p
            = protocol == QLatin1String("A") ? a : (protocol == QLatin1String("B") ? b : nullptr);
        if (!p)
            continue;
        const qint32 nro = qint32(header.number(QStringLiteral("PCabEsNro")));
        if (p->deeds == 0)
            p->first = nro;
        p->last = nro;
        ++p->deeds;
        if (trimRight(header.text(QStringLiteral("PCabAnula"))) == QLatin1String("S"))
            ++p->annulled;
    }
    return deed_store::readOk(header, error);
}

// Every block in this file goes through `g_run`, so this is the same page step the drawing helpers
// rely on.
void EnsureRoom(int advance, bool final, int needed)
{
    g_run.ensureRoom(advance, final, needed);
}

// The header callback returns 178 because `pageHeader` draws down to 177. The foot callback
// returns 20, the height it uses below `top`.
void Execute(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)
{
    g_run = {};
    g_run.header = [] {
        pageHeader();
        return 178;
    };
    g_run.foot = [](int top) {
        g_run.printer->line(0, top, Width, top);
        g_run.drawFootText(top, 14, 373);
        return 20;
    };
    Form form;
    const auto read = [&](db::Database &data, db::DbError *error) {
        return readForm(data, MaeAgente, DecAno, DecMes, DecSec, &form, error);
    };
    declaration_printout::run(g_run, Title, read, [&] {
        if (form.found) {
            agentBlock(form, MaeAgente);
            periodBlock(form, DecAno, DecMes, DecSec);
            // Only an original (DecSec 0) with a deposit of zero or less gets the no-activity
            // band; a rectification never does.
            if (DecSec == 0 && form.deposit <= Currency())
                noActivityBlock();
            // Keyed on the DECLARA amount, not on the rows found, so the heading prints even when
            // no header carries a slip.
            if (form.payments > Currency()) {
                paymentsHeadingBlock();
                for (const Payment &p : std::as_const(form.paymentRows))
                    paymentRowBlock(p);
            }
        }
        // Printed whether or not the declaration was found.
        closingBlock(form);
    });
}

} // namespace RDDJJ_MOD
