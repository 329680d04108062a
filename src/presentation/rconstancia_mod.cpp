/*
 * Prints the perception certificate that an agent's deed versions carry. readCertificates walks
 * the agent's PERCABE headers, keeps those whose certificate year, number and version match, and
 * fills each one with its agent, taxpayer, locality and perceived PERDETA lines. Execute hands the
 * list to Drawing, which draws two identical copies side by side. Each deed version starts a new
 * page with its header, and a further page follows whenever a line block would pass the page end.
 * One closing block, taken from the last version, ends the document.
 */
#include "presentation/rconstancia_mod.h"

#include "deeds/deed_store.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/report/form_printout.h"
#include "runtime/report/qvrview.h"

#include <algorithm>

namespace RCONSTANCIA_MOD {

namespace {

using form_printout::Centred;
using form_printout::Left;
using form_printout::Right;

const QString Calibri = QStringLiteral("Calibri");
const QString Logo = QStringLiteral(".\\Logo11.jpg");
// Picture for the taxpayer's door number inside the address, which has one format for positive
// values and one for negative values.
const QString DoorPicture = QStringLiteral("####0;-###0");
constexpr int LineHeight = 15;
// Height of the header block, whose frames reach 303. Lines start at this y on every page that
// carries a header.
constexpr int HeaderHeight = 304;
// Each line's frame is 70 high, so each block of 71 leaves a one-unit gap before the next block.
constexpr int LineBlockHeight = 71;
// The closing frames reach 96, and this height is what pageCheck demands before the closing is
// drawn.
constexpr int ClosingHeight = 97;
// X offset of the right copy. Each copy's frames are 364 wide, which leaves 6 units between the
// copies.
constexpr int RightCopy = 370;

// One perceived operation. Its description is printed on two rows of at most 50 characters each.
struct Line
{
    qint32 PDetNro = 0;
    qint16 PDetOperaNro = 0;
    QString description1;
    QString description2;
    Date PDetFecInst = EmptyDate;
    Date PDetFecVen = EmptyDate;
    Currency PDetBImp;
    Currency PDetImpSel;
};

// One deed version that carries the certificate, with all that its copies print.
struct Certificate
{
    // Identifies the deed version; its indexValues select the version's PERDETA lines.
    deed_store::DeedKey key;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
    Date PCabFecha = EmptyDate;
    qint16 PCabPadNro = 0;
    Currency PCabTotalSel;
    qint32 PCabCantOper = 0;
    // "ANULADA" when PCabAnula is S, and otherwise empty, so the closing box prints nothing.
    QString annulledText;
    QString printText;
    QString MaeAgente;
    QString MaeNombre;
    Currency MaeCuit;
    QString taxpayerName;
    Currency PadronCuitCont;
    QString address;
    QString LocDes;
    QList<Line> lines; // the perceived ones
};

// If no MAESTRO row matches, the agent code from the key still prints and the name and CUIT stay
// empty. The result is false only when the cursor cannot open or a read error occurs.
bool readAgent(db::Database &database, Certificate &c)
{
    db::TableCursor agents(database, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    if (!agents.open())
        return false;
    // Set before the lookup so that the code is present even when the agent row is missing.
    c.MaeAgente = c.key.MaeAgente;
    if (record_access::find(agents, { c.key.MaeAgente })) {
        c.MaeAgente = agents.text(QStringLiteral("MaeAgente"));
        c.MaeNombre = agents.text(QStringLiteral("MaeNombre"));
        c.MaeCuit = agents.currency(QStringLiteral("MaeCuit"));
    }
    return !agents.readError();
}

// A missing PADRON row is not a failure: the taxpayer, address and locality fields stay empty, and
// only a read error gives false.
bool readTaxpayer(db::Database &database, Certificate &c)
{
    db::TableCursor roll(database, QStringLiteral("PADRON"), QStringLiteral("IPADRON"), true);
    db::TableCursor places(
        database, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"), true);
    if (!roll.open() || !places.open())
        return false;
    if (!record_access::find(roll, { Variant::integer(c.PCabPadNro) }))
        return !roll.readError();
    // Cut to 38 characters so that the name fits its box in the header.
    c.taxpayerName = roll.text(QStringLiteral("PadronNomCont")).left(38);
    c.PadronCuitCont = roll.currency(QStringLiteral("PadronCuitCont"));
    // Empty parts keep their blanks, so the door number always stands in its place.
    c.address = QStringList { roll.text(QStringLiteral("PadronCalleCont")).trimmed(),
        form_printout::givenNumber(roll.value(QStringLiteral("PadronPuertaCont")), DoorPicture),
        roll.text(QStringLiteral("PadronPisoCont")).trimmed(),
        roll.text(QStringLiteral("PadronDptoCont")).trimmed(),
        roll.text(QStringLiteral("PadronOficCont")).trimmed() }
                    .join(QLatin1Char(' '));
    const qint64 locality = roll.number(QStringLiteral("PadronLocCod"));
    // The locality code is narrowed to qint16 to form the LOCALIDAD key. A missing locality leaves
    // LocDes empty.
    if (record_access::find(places, { Variant::integer(qint16(locality)) }))
        c.LocDes = places.text(QStringLiteral("LocDes"));
    return !places.readError();
}

// Collects only the deed version's lines marked as perceived and sorts them by line number.
bool readLines(db::Database &database, Certificate &c)
{
    db::TableCursor lines(database, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA1"), true);
    if (!lines.open())
        return false;
    const int walked
        = record_access::forEachMatching(lines, c.key.indexValues(), [&](db::TableCursor &row) {
              // The mark is trimmed on the right so that a padded "S" still counts. Returning true
              // skips the line and lets the walk go on.
              if (trimRight(row.text(QStringLiteral("PDetPercibe"))) != QLatin1String("S"))
                  return true;
              const QString description = row.text(QStringLiteral("PDetOperaDesc"));
              // The description is split at 50 characters: an 80-character text gives a first row
              // of 50 and a second row of 30.
              c.lines.append({ qint32(row.number(QStringLiteral("PDetNro"))),
                  qint16(row.number(QStringLiteral("PDetOperaNro"))), description.mid(0, 50),
                  description.mid(50, 50), row.date(QStringLiteral("PDetFecInst")),
                  row.date(QStringLiteral("PDetFecVen")), row.currency(QStringLiteral("PDetBImp")),
                  row.currency(QStringLiteral("PDetImpSel")) });
              return true;
          });
    // A negative count means the walk failed. The read error is handed to reportReadError, and its
    // answer decides the result.
    if (walked < 0)
        return !record_access::reportReadError(lines.readError());
    // The index holds only the deed key: the lines print in the order they were entered.
    std::stable_sort(c.lines.begin(), c.lines.end(),
        [](const Line &a, const Line &b) { return a.PDetNro < b.PDetNro; });
    return true;
}

// Every deed version of the agent that carries the certificate number and year on version sec.
bool readCertificates(db::Database &database, const QString &agent, qint32 number, qint16 year,
    qint16 sec, QList<Certificate> &out)
{
    // The index is searched by agent only. Certificate year, number and version are filtered row
    // by row in the callback.
    db::TableCursor headers(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    if (!headers.open())
        return false;
    const int walked = record_access::forEachMatching(headers, { agent }, [&](db::TableCursor &h) {
        // Skips the headers of other certificates or versions and keeps walking.
        if (h.number(QStringLiteral("PCabAnoCons")) != year
            || h.number(QStringLiteral("PCabNroCons")) != number
            || h.number(QStringLiteral("PCabEsSec")) != sec)
            return true;
        Certificate c;
        c.key = deed_store::deedKey(h.text(QStringLiteral("MaeAgente")),
            qint16(h.number(QStringLiteral("PCabEsAno"))),
            qint16(h.number(QStringLiteral("PCabEsBis"))),
            qint32(h.number(QStringLiteral("PCabEsNro"))), h.text(QStringLiteral("PCabEsPro")),
            qint16(h.number(QStringLiteral("PCabEsSec"))));
        c.DecAno = qint16(h.number(QStringLiteral("DecAno")));
        c.DecMes = qint16(h.number(QStringLiteral("DecMes")));
        c.DecSec = qint16(h.number(QStringLiteral("DecSec")));
        c.PCabFecha = h.date(QStringLiteral("PCabFecha"));
        c.PCabPadNro = qint16(h.number(QStringLiteral("PCabPadNro")));
        c.PCabTotalSel = h.currency(QStringLiteral("PCabTotalSel"));
        c.PCabCantOper = qint32(h.number(QStringLiteral("PCabCantOper")));
        c.annulledText = trimRight(h.text(QStringLiteral("PCabAnula"))) == QLatin1String("S")
            ? QStringLiteral("ANULADA")
            : QString();
        // A PCabImpreso value of 1 marks a reprint. Any other value prints as the original.
        c.printText = h.number(QStringLiteral("PCabImpreso")) == 1 ? QStringLiteral("ReImpresión")
                                                                   : QStringLiteral("Original");
        out.append(c);
        return true;
    });
    if (walked < 0)
        return !record_access::reportReadError(headers.readError());
    // Details are read only after the header walk is over, with fresh cursors for each
    // certificate. The first failure stops the loop and returns false.
    for (Certificate &c : out)
        if (!readAgent(database, c) || !readTaxpayer(database, c) || !readLines(database, c))
            return false;
    return true;
}

// The drawing of the two copies; Y runs down the page as in a printed form.
class Drawing
{
public:
    // numberText is the certificate number and year, printed in the header of every deed version.
    Drawing(form_printout::Run &run, const QString &numberText)
        : m_run(run)
        , m_numberText(numberText)
    { }

    // Execute calls this only with at least one certificate. After the loop, m_current is the last
    // certificate, and the closing block reads its totals.
    void print(const QList<Certificate> &certificates)
    {
        // Starting beyond the page length, together with m_firstPage, makes the first pageCheck
        // open a page.
        m_y = m_run.pageLength() + 3;
        m_headerMode = true;
        for (const Certificate &c : certificates) {
            m_current = &c;
            // Each deed version begins its own page with its header, lines or not.
            m_firstPage = true;
            pageCheck(0);
            for (const Line &line : c.lines) {
                pageCheck(LineBlockHeight);
                drawLine(line);
                m_y += LineBlockHeight;
            }
        }
        // With header mode off, a closing block that does not fit goes to a fresh page without a
        // header.
        m_headerMode = false;
        pageCheck(ClosingHeight);
        drawClosing();
        m_y += ClosingHeight;
    }

private:
    // Opens a page when the current deed version has not drawn yet, or when need more units would
    // pass the page length. For example, with a page length of 1000 and y at 950, a line block
    // needs 950+71=1021, so a new page starts with the header and y set to 304.
    void pageCheck(int need)
    {
        if (!m_firstPage && m_y + need <= m_run.pageLength())
            return;
        m_firstPage = false;
        m_y = 0;
        m_run.newPage();
        if (m_headerMode) {
            drawHeader();
            m_y = HeaderHeight;
        }
    }

    // Runs the drawing once for each copy, the left one first.
    template <class F> void bothCopies(F draw)
    {
        // The origin moves to each copy's offset and the current y, so all drawing coordinates are
        // relative to the top of the block. The origin is reset afterwards so that later direct
        // draws are not shifted.
        for (int dx : { 0, RightCopy }) {
            m_run.setOrigin(dx, m_y);
            draw(dx);
        }
        m_run.setOrigin(0, 0);
    }

    void regular(int size = 10) { m_run.font(Calibri, size); }
    void bold(int size = 10) { m_run.font(Calibri, size, true); }

    // Frames are drawn in one pass and text in a second pass. Both passes draw the same content on
    // both copies, and the block spans 0 to 303, which matches HeaderHeight.
    void drawHeader()
    {
        const Certificate &c = *m_current;
        bothCopies([&](int) {
            m_run.rect(0, 54, 364, 105, true);
            m_run.rect(0, 0, 364, 54);
            m_run.bitmap(Logo, 2, 2, 47, 53);
            m_run.rect(0, 105, 364, 130);
            m_run.rect(0, 130, 364, 176);
            m_run.rect(0, 176, 364, 253);
            m_run.line(298, 1, 298, 53);
            m_run.rect(0, 253, 364, 278);
            m_run.rect(0, 278, 364, 303);
        });
        bothCopies([&](int) {
            regular();
            // Fonts are set before each group of texts and stay in effect for the texts after
            // them.
            m_run.text(QStringLiteral("Nro Agente"), 5, 137, 63, 151);
            m_run.text(m_numberText, 98, 110, 174, 124);
            m_run.text(form_printout::date(c.PCabFecha), 295, 110, 360, 124);
            m_run.text(c.MaeAgente.toUpper(), 70, 137, 139, 151);
            m_run.text(form_printout::givenNumber(
                           c.MaeCuit, QStringLiteral("##-########-0;-#-########-0")),
                259, 137, 349, 151, Right);
            m_run.text(QStringLiteral("CUIT"), 227, 137, 251, 151);
            m_run.text(QStringLiteral("Nombre"), 5, 157, 47, 171);
            m_run.text(c.MaeNombre.toUpper(), 70, 157, 349, 171);
            m_run.text(QStringLiteral("Nombre Contrib"), 5, 181, 91, 195);
            m_run.text(c.taxpayerName, 95, 181, 360, 195);
            m_run.text(QStringLiteral("CUIT/Nº Doc"), 5, 198, 70, 212);
            m_run.text(form_printout::givenNumber(
                           c.PadronCuitCont, QStringLiteral("##########0;-#########0")),
                97, 199, 173, 213, Right);
            m_run.text(QStringLiteral("Domicilio"), 5, 218, 58, 232);
            m_run.text(c.address, 64, 218, 357, 232);
            m_run.text(c.LocDes.toUpper(), 64, 235, 273, 249);
            m_run.text(c.key.PCabEsPro, 64, 283, 75, 297);
            m_run.text(form_printout::number(c.key.PCabEsNro, QStringLiteral("#####0;-####0")), 171,
                283, 212, 297, Right);
            m_run.text(QStringLiteral("/"), 216, 283, 220, 297);
            m_run.text(form_printout::number(c.key.PCabEsAno, QStringLiteral("###0;-##0")), 224,
                283, 251, 297, Right);
            m_run.text(form_printout::number(c.key.PCabEsBis, QStringLiteral("##0;-#0")), 306, 283,
                326, 297, Right);
            m_run.text(
                form_printout::number(c.DecMes, QStringLiteral("#0;-0")), 66, 258, 79, 272, Right);
            m_run.text(QStringLiteral("/"), 83, 258, 87, 272);
            m_run.text(form_printout::number(c.DecAno, QStringLiteral("###0;-##0")), 92, 258, 119,
                272, Right);
            m_run.text(
                form_printout::number(c.DecSec, QStringLiteral("0")), 156, 258, 162, 272, Right);
            bold();
            m_run.text(QStringLiteral("CONSTANCIA Nº"), 5, 110, 93, 124);
            m_run.text(QStringLiteral("FECHA"), 255, 110, 289, 124);
            m_run.text(QStringLiteral("Protocolo"), 4, 283, 56, 297);
            m_run.text(QStringLiteral("Nº Escritura"), 102, 283, 166, 297);
            m_run.text(QStringLiteral("Bis"), 284, 283, 298, 297);
            m_run.text(QStringLiteral("Periodo"), 4, 258, 46, 272);
            m_run.text(QStringLiteral("Sec."), 131, 258, 151, 272);
            bold(12);
            m_run.text(QStringLiteral("DIRECCION PROVINCIAL DE VARNEO"), 54, 6, 291, 24);
            m_run.text(
                QStringLiteral("Agentes de Percepción de Impuesto de Sellos"), 29, 58, 337, 76);
            bold(14);
            m_run.text(QStringLiteral("ESCRIBANOS PÚBLICOS"), 92, 77, 275, 99);
            bold(16);
            m_run.text(QStringLiteral("PROVINCIA DE CELVA"), 72, 23, 256, 48);
            m_run.text(QStringLiteral("F-0185"), 302, 11, 361, 36);
        });
    }

    // Draws one 70-high frame per copy, with the two description rows above the dates and amounts.
    void drawLine(const Line &line)
    {
        bothCopies([&](int) { m_run.rect(0, 0, 364, 70); });
        bothCopies([&](int) {
            // Italic 8-point, so that 50 characters fit on one row.
            m_run.font(Calibri, 8, false, true);
            m_run.text(line.description1, 66, 3, 365, 15);
            m_run.text(line.description2, 66, 19, 365, 31);
            regular();
            m_run.text(QStringLiteral("Operación"), 4, 2, 61, 16);
            m_run.text(form_printout::number(line.PDetOperaNro, QStringLiteral("###0;-##0")), 19,
                18, 46, 32, Centred);
            m_run.text(QStringLiteral("Fecha Inst."), 4, 34, 62, 48);
            m_run.text(QStringLiteral("Fecha Venc."), 164, 34, 226, 48);
            m_run.text(form_printout::date(line.PDetFecInst), 81, 34, 146, 48);
            m_run.text(form_printout::date(line.PDetFecVen), 236, 34, 301, 48);
            m_run.text(
                form_printout::number(line.PDetImpSel, QStringLiteral("######0.00;-#####0.00")),
                232, 51, 301, 65, Right);
            m_run.text(
                form_printout::number(line.PDetBImp, QStringLiteral("#######0.00;-######0.00")), 77,
                51, 153, 65, Right);
            bold();
            m_run.text(QStringLiteral("Monto Oper."), 4, 51, 73, 65);
            m_run.text(QStringLiteral("Percibido"), 164, 51, 214, 65);
        });
    }

    // Uses the totals, annulled mark and print mark of the last certificate drawn.
    void drawClosing()
    {
        const Certificate &c = *m_current;
        bothCopies([&](int) {
            m_run.bitmap(Logo, 317, 47, 362, 94);
            m_run.rect(0, 0, 364, 25, true);
            m_run.rect(0, 25, 364, 96);
            m_run.line(10, 73, 209, 73);
        });
        bothCopies([&](int dx) {
            m_run.font(Calibri, 8);
            m_run.text(QStringLiteral("Firma y Sello del Agente de Percepción"), 20, 77, 199, 89);
            regular();
            m_run.text(QStringLiteral("Cantidad Oper."), 4, 5, 84, 19);
            m_run.text(form_printout::number(c.PCabCantOper, QStringLiteral("###0;-##0")), 90, 5,
                117, 19, Right);
            bold();
            // The offset tells the copies apart: the left copy is for the taxpayer and the right
            // copy is for the agent.
            if (dx == 0)
                m_run.text(QStringLiteral("Para el Contribuyente"), 238, 28, 357, 42);
            else
                m_run.text(QStringLiteral("Para el Agente"), 278, 28, 357, 42);
            bold(12);
            m_run.text(QStringLiteral("TOTAL PERCIBIDO"), 153, 3, 271, 21);
            m_run.text(
                form_printout::number(c.PCabTotalSel, QStringLiteral("######0.00;-#####0.00")), 278,
                3, 357, 21, Right);
            m_run.text(c.annulledText, 57, 28, 161, 46, Centred);
            // The print mark is written in a gray Tahoma font, set after all the bold texts.
            m_run.font(QStringLiteral("Tahoma"), 10, false, false, QColor(64, 64, 64));
            m_run.text(c.printText, 238, 74, 303, 89);
        });
    }

    form_printout::Run &m_run;
    QString m_numberText;
    const Certificate *m_current = nullptr;
    int m_y = 0;
    bool m_firstPage = true;
    bool m_headerMode = true;
};

} // namespace

// Adding 1000000 and keeping six characters after the first pads the number with zeros. For
// example, 123 becomes 1000123, which gives "000123", and the year is written in four digits.
QString certificateText(qint32 number, qint16 year)
{
    return qv_stdfu_mod::NumToText(Variant::longValue(number + 1000000), 7, 0).mid(1, 6)
        + QLatin1Char('/') + qv_stdfu_mod::NumToText(Variant::integer(year), 4, 0);
}

QString notFoundText(qint32 number, qint16 year)
{
    return QStringLiteral("No hay escritura con la Constancia Nro %1.")
        .arg(certificateText(number, year));
}

// Reads everything first and opens the report only when there is something to print, so a missing
// certificate never starts a run.
bool Execute(const QString &MaeAgente, qint32 PCabNroCons, qint16 PCabAnoCons, qint16 &PCabEsSec)
{
    QList<Certificate> certificates;
    // Without a database, the function returns false and shows no message.
    if (!AppDb()
        || !readCertificates(
            *AppDb(), MaeAgente, PCabNroCons, PCabAnoCons, PCabEsSec, certificates))
        return false;
    if (certificates.isEmpty()) {
        messages::info(notFoundText(PCabNroCons, PCabAnoCons));
        return false;
    }
    form_printout::Run run(ReportViewer());
    if (!run.start(Title, LineHeight, 70, 67))
        return false;
    // The Drawing is a temporary that draws the whole document before finish is called.
    Drawing(run, certificateText(PCabNroCons, PCabAnoCons)).print(certificates);
    if (!run.finish())
        return false;
    // Every certificate passed the version filter, so the value written back equals the PCabEsSec
    // that was passed in.
    PCabEsSec = certificates.last().key.PCabEsSec;
    return true;
}

} // namespace RCONSTANCIA_MOD
