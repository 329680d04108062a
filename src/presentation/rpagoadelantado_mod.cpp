/*
 * Prints the advance-payment slip (form F-0186) of one deed version. readSlip reads the PERCABE
 * header by its full deed key, the agent's name and CUIT from MAESTRO, and the due date from the
 * DECLARA row of the header's period. drawSlip then draws the same slip twice on one page, one
 * copy above the other. Execute shows a message only when the deed is missing. It returns false
 * without printing when a read fails, the deed is missing or the run does not start; otherwise it
 * returns the result of finishing the run.
 */
#include "presentation/rpagoadelantado_mod.h"

#include "deeds/deed_store.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"
#include "runtime/dialogs/messages.h"
#include "runtime/report/form_printout.h"
#include "runtime/report/qvrview.h"

namespace RPAGOADELANTADO_MOD {

namespace {

using form_printout::Left;
using form_printout::Right;

const QString Calibri = QStringLiteral("Calibri");
// Y offset of the lower copy. The frames of one copy end at 432, which leaves a gap between the
// copies.
constexpr int SecondCopy = 453;

// What one slip prints.
struct Slip
{
    deed_store::DeedKey key;
    qint32 PCabBoleta = 0;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
    Currency PCabTotalSel;
    Date PCabFecha = EmptyDate;
    Currency MaeCuit;
    QString MaeNombre;
    Date DecFecVenc = EmptyDate;
};

// Missing is kept apart from Failed so that only a missing deed is told to the user.
enum class Read { Ok, Missing, Failed };

// A read error is shown where it is met.
Read readSlip(db::Database &database, Slip &s)
{
    db::TableCursor deeds(database, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"), true);
    db::TableCursor agents(database, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
    db::TableCursor declarations(
        database, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"), true);
    if (!deeds.open() || !agents.open() || !declarations.open())
        return Read::Failed;
    // readError tells a failed lookup apart from a deed that simply is not there.
    if (!record_access::find(deeds, s.key.indexValues()))
        return deeds.readError() ? Read::Failed : Read::Missing;
    s.PCabBoleta = qint32(deeds.number(QStringLiteral("PCabBoleta")));
    s.DecAno = qint16(deeds.number(QStringLiteral("DecAno")));
    s.DecMes = qint16(deeds.number(QStringLiteral("DecMes")));
    s.DecSec = qint16(deeds.number(QStringLiteral("DecSec")));
    s.PCabTotalSel = deeds.currency(QStringLiteral("PCabTotalSel"));
    s.PCabFecha = deeds.date(QStringLiteral("PCabFecha"));
    if (record_access::find(agents, { s.key.MaeAgente })) {
        s.MaeCuit = agents.currency(QStringLiteral("MaeCuit"));
        s.MaeNombre = agents.text(QStringLiteral("MaeNombre"));
    }
    // The declaration is keyed by the agent and by the year, month and sequence stored on the deed
    // header, so it is looked up only after the header is read.
    if (record_access::find(declarations,
            { s.key.MaeAgente, Variant::integer(s.DecAno), Variant::integer(s.DecMes),
                Variant::integer(s.DecSec) }))
        s.DecFecVenc = declarations.date(QStringLiteral("DecFecVenc"));
    return agents.readError() || declarations.readError() ? Read::Failed : Read::Ok;
}

void drawFrames(form_printout::Run &run)
{
    run.rect(21, 0, 363, 119);
    run.line(30, 120, 30, 172);
    run.rect(21, 119, 363, 228, true);
    run.bitmap(QStringLiteral(".\\Logo22.jpg"), 22, 1, 180, 118);
    run.rect(21, 308, 363, 341);
    run.rect(21, 228, 363, 261);
    run.rect(21, 341, 363, 374);
    run.rect(21, 374, 363, 399);
    run.rect(21, 399, 363, 432, true);
    run.rect(21, 261, 363, 308);
    run.line(182, 0, 182, 119);
}

// Drawn in the regular font that drawSlip sets before calling it. The total appears here and again
// in the bold line at the bottom of the slip.
void drawValues(form_printout::Run &run, const Slip &s)
{
    using form_printout::date;
    using form_printout::number;
    const QString money = QStringLiteral("######0.00;-#####0.00");
    run.text(number(s.PCabBoleta, QStringLiteral("#####0;-####0")), 89, 237, 130, 251, Right);
    run.text(date(s.PCabFecha), 292, 237, 357, 251);
    run.text(s.key.MaeAgente.toUpper(), 107, 267, 176, 281);
    run.text(form_printout::givenNumber(s.MaeCuit, QStringLiteral("##-########-0;-#-########-0")),
        267, 267, 357, 281, Right);
    run.text(s.MaeNombre.toUpper(), 78, 288, 357, 302);
    run.text(s.key.PCabEsPro, 89, 317, 100, 331);
    run.text(number(s.key.PCabEsNro, QStringLiteral("#####0;-####0")), 210, 317, 251, 331, Right);
    run.text(QStringLiteral("/"), 255, 317, 259, 331);
    run.text(number(s.key.PCabEsAno, QStringLiteral("###0;-##0")), 263, 317, 290, 331, Right);
    run.text(number(s.key.PCabEsBis, QStringLiteral("##0;-#0")), 327, 317, 347, 331, Right);
    run.text(number(s.DecMes, QStringLiteral("#0;-0")), 84, 350, 97, 364, Right);
    run.text(QStringLiteral("/"), 101, 350, 105, 364);
    run.text(number(s.DecAno, QStringLiteral("###0;-##0")), 110, 350, 137, 364, Right);
    run.text(number(s.DecSec, QStringLiteral("0")), 174, 350, 180, 364, Right);
    run.text(date(s.DecFecVenc), 291, 350, 356, 364);
    run.text(number(s.PCabTotalSel, money), 287, 379, 356, 393, Right);
    run.text(QStringLiteral("Sello Fechador"), 231, 100, 311, 114);
}

void drawLabels(form_printout::Run &run)
{
    run.text(QStringLiteral("BOLETA Nº"), 26, 237, 84, 251);
    run.text(QStringLiteral("Fecha"), 229, 237, 259, 251);
    run.text(QStringLiteral("AGENTE Nº"), 26, 267, 86, 281);
    run.text(QStringLiteral("CUIT"), 236, 267, 259, 281);
    run.text(QStringLiteral("Nombre"), 26, 288, 71, 302);
    run.text(QStringLiteral("Protocolo"), 26, 317, 78, 331);
    run.text(QStringLiteral("Nº Escritura"), 141, 317, 205, 331);
    run.text(QStringLiteral("Bis"), 305, 317, 319, 331);
    run.text(QStringLiteral("Periodo"), 28, 350, 70, 364);
    run.text(QStringLiteral("Sec."), 149, 350, 169, 364);
    run.text(QStringLiteral("Fecha Vencim."), 200, 350, 276, 364);
    run.text(QStringLiteral("Importe Percibido"), 28, 379, 126, 393);
}

// Runs the drawing for the upper copy, then for the lower one.
template <class F> void bothCopies(form_printout::Run &run, F draw)
{
    for (int dy : { 0, SecondCopy }) {
        run.setOrigin(0, dy);
        draw();
    }
    run.setOrigin(0, 0);
}

// Draws in groups by font: each font is set once, outside bothCopies, and stays in effect for both
// copies of every text in its group.
void drawSlip(form_printout::Run &run, const Slip &s)
{
    bothCopies(run, [&] { drawFrames(run); });
    run.font(Calibri, 10);
    bothCopies(run, [&] { drawValues(run, s); });
    run.font(Calibri, 10, true);
    bothCopies(run, [&] { drawLabels(run); });
    run.font(Calibri, 12, true);
    bothCopies(run, [&] {
        run.text(QStringLiteral("Agentes de Percepción de Impuesto de Sellos"), 38, 173, 346, 191);
        run.text(QStringLiteral("TOTAL A PAGAR POR ANTICIPADO"), 28, 406, 256, 424);
        run.text(form_printout::number(s.PCabTotalSel, QStringLiteral("######0.00;-#####0.00")),
            277, 406, 356, 424, Right);
    });
    run.font(Calibri, 14, true);
    bothCopies(run, [&] { run.text(QStringLiteral("ESCRIBANOS PÚBLICOS"), 101, 193, 284, 215); });
    run.font(Calibri, 16, true);
    bothCopies(run, [&] { run.text(QStringLiteral("PAGO ANTICIPADO"), 110, 137, 274, 162); });
    run.font(Calibri, 20, true);
    bothCopies(run, [&] { run.text(QStringLiteral("F-0186"), 234, 4, 309, 36); });
}

} // namespace

bool Execute(const QString &MaeAgente, const QString &PCabEsPro, qint32 PCabEsNro, qint16 PCabEsAno,
    qint16 PCabEsBis, qint16 PCabEsSec)
{
    Slip slip;
    slip.key
        = deed_store::deedKey(MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec);
    // A missing database counts as a failed read, so the function returns false without a message.
    const Read read = AppDb() ? readSlip(*AppDb(), slip) : Read::Failed;
    if (read == Read::Missing)
        messages::info(NoDeedMessage);
    if (read != Read::Ok)
        return false;
    form_printout::Run run(ReportViewer());
    if (!run.start(Title, 15, 60, 57))
        return false;
    // The slip occupies one page, and that page is opened here before anything is drawn.
    run.newPage();
    drawSlip(run, slip);
    return run.finish();
}

} // namespace RPAGOADELANTADO_MOD
