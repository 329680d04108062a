/*
 * Produces the user manual as a list of pages for the report preview. The HTML text is laid out in
 * a QTextDocument at the reports' 96-dots-per-inch resolution and split into pages the size of the
 * report paper less the margins. Each page is recorded into a QPicture together with a centred
 * "Página i de n" footer.
 */
#include "frame/user_manual.h"

#include "platform/report/report_types.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace user_manual {

namespace {

const char *const Manual = R"(
<h1>KOLVA &mdash; Manual del Usuario</h1>
<p class="sub">Agentes de Percepción del Impuesto de Sellos &mdash; Versión 1.4</p>

<h2>1. Qué hace el programa</h2>
<p>KOLVA lleva los datos del agente de percepción, registra cada escritura con sus operaciones,
calcula el impuesto percibido según el nomenclador del año, reúne las escrituras de un mes en la
declaración jurada, emite constancias y boletas de pago adelantado, imprime formularios e informes
y escribe el archivo de presentación. Todos los datos se guardan en un único archivo de base de
datos encriptado, <b>QV_DATA.MDB</b>.</p>

<h2>2. Configuración</h2>
<p>El programa lee el archivo <b>kolva.INI</b> que está junto al programa, sección
<b>[QVFiles]</b>:</p>
<ul>
<li><b>DataPath</b>: carpeta de la base de datos QV_DATA.MDB.</li>
<li><b>GraphPath</b>: carpeta de las imágenes de las pantallas y de los formularios.</li>
<li><b>DbPassword</b>: contraseña de la base de datos de esta instalación.</li>
</ul>
<p>Si la carpeta de datos está vacía, el programa crea una base de datos nueva. Si la base de
datos no puede abrirse (contraseña equivocada, archivo dañado o bloqueado), el programa lo
informa nombrando el archivo y se cierra sin modificar nada. Guarde una copia de kolva.INI junto
con sus copias de seguridad: sin la contraseña la base de datos no puede leerse.</p>

<h2>3. Panel principal</h2>
<p>Al iniciar, el programa actualiza la base de datos si hace falta y muestra la versión.</p>
<ul>
<li><b>Datos del Agente</b>: la lista de agentes de percepción, con sus datos y declaraciones.</li>
<li><b>Declaraciones Juradas</b>: las declaraciones mensuales; se elige el agente en el panel.</li>
<li><b>Salir</b> (o Esc): cierra el panel principal; el programa termina cuando no queda ningún
panel abierto.</li>
</ul>

<h2>4. Menú</h2>
<table cellspacing="0" cellpadding="4" border="1">
<tr><th>Menú</th><th>Opciones</th></tr>
<tr><td>Archivo</td><td>Salir.</td></tr>
<tr><td>Consultas</td><td>Padrón de Contribuyentes; Nomenclador de Operaciones.</td></tr>
<tr><td>Mantenimiento</td><td>Tabla de Vencimientos; Tabla de Días No Laborables; Localidades;
Salvar Datos del Sistema; Restaurar Datos del Sistema.</td></tr>
<tr><td>Ayuda</td><td>Acerca de; Manual del Usuario (este documento, que se muestra en la vista
previa del programa).</td></tr>
</table>

<h2>5. Trabajo habitual</h2>
<ol>
<li>Cargue el agente en <i>Datos del Agente</i>.</li>
<li>Importe o consulte las tablas de vencimientos, días no laborables y el nomenclador.</li>
<li>En <i>Declaraciones Juradas</i> cree la declaración del período y trabaje con ella.</li>
<li>Agregue cada escritura con su contribuyente y sus operaciones; el programa calcula el
impuesto y verifica el plazo del instrumento.</li>
<li>Imprima la declaración y genere el archivo de presentación.</li>
</ol>

<h2>6. Informes y vista previa</h2>
<p>Cada informe pregunta primero su destino: <b>Pantalla</b>, <b>Impresora</b> o <b>Archivo</b>
(un documento PDF cuyo nombre y carpeta se eligen). En la pantalla el informe se muestra en la
vista previa, con sus páginas y el zoom; sus botones <b>Imprimir</b> (Ctrl+P) y <b>Guardar
PDF</b> (Ctrl+S) lo envían a la impresora o lo guardan, y el programa informa en qué carpeta quedó
el archivo. <b>Esc</b> cierra la vista previa. Este manual se muestra y se imprime de la misma
manera.</p>

<h2>7. Copias de seguridad</h2>
<p><b>Salvar Datos del Sistema</b>: elija una carpeta; el programa escribe en ella una copia
completa y encriptada con la misma contraseña, <b>QV_DATABKP.MDB</b>, y muestra
&laquo;Datos Salvados&raquo;. Una copia anterior en esa carpeta sólo se reemplaza cuando la nueva
está completa y verificada.</p>
<p><b>Restaurar Datos del Sistema</b>: cierre antes los demás paneles y elija el archivo de
copia. El programa comprueba que se abre con la contraseña de esta instalación y que no está
dañado; si es así reemplaza la base de datos, muestra &laquo;Datos Restaurados&raquo; y se cierra.
Vuelva a iniciarlo para trabajar con los datos restaurados. Un archivo dañado o de otra
instalación se rechaza y no se modifica nada.</p>

<h2>8. Teclas</h2>
<ul>
<li><b>Enter</b> pasa al campo siguiente, como Tab.</li>
<li><b>F5</b> vuelve a leer la lista del panel.</li>
<li><b>Clic derecho</b> sobre un campo numérico abre la calculadora; sobre una fecha, el
calendario.</li>
<li><b>Esc</b> cierra el panel que tiene un botón de cancelar.</li>
</ul>
)";

// Margins of the text on the paper, in output units (20 mm at the sides, 18 mm top and bottom).
constexpr int kSide = 76;
// At 96 dots per inch, 20 mm is 75.6 units and 18 mm is 68.0 units, rounded here to 76 and 68.
constexpr int kTopBottom = 68;

} // namespace

QString title()
{
    return QStringLiteral("KOLVA - Manual del Usuario");
}

QList<QPicture> pages()
{
    // The text is laid out at the output units' own resolution, whatever the screen's.
    QImage unitDevice(1, 1, QImage::Format_RGB32);
    // 3780 dots per metre is 96 dots per inch (3780 × 0.0254 ≈ 96). Font sizes in points therefore
    // become output units: a 10 pt font is about 13.3 units high.
    unitDevice.setDotsPerMeterX(3780);
    unitDevice.setDotsPerMeterY(3780);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&unitDevice);
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setDefaultStyleSheet(QStringLiteral(
        "h1 { color: #1f3a5f; font-size: 20pt; } h2 { color: #1f3a5f; font-size: 13pt; "
        "margin-top: 14px; } p.sub { color: #2c7a7b; } th { background-color: #dfe7f0; }"));
    doc.setHtml(QString::fromUtf8(Manual));
    // The body is the paper less both margins. For A4, about 794 × 1123 units, that gives about
    // 642 × 987.
    const QSize paper = report::PageFormat().sizeInUnits();
    const QSizeF body(paper.width() - 2 * kSide, paper.height() - 2 * kTopBottom);
    // Setting the page size makes the layout break the text into pages of body height, and
    // pageCount then reports how many.
    doc.setPageSize(body);

    QList<QPicture> out;
    const int count = doc.pageCount();
    for (int i = 0; i < count; ++i) {
        QPicture page;
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        p.save();
        // Page i shows the document slice from i × h to (i + 1) × h, where h is the body height.
        // The upward shift by i × h puts the slice's top at the top margin. Example: page 2 (i =
        // 1) draws the document from h to 2h, starting at y = 68.
        p.translate(kSide, kTopBottom - i * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * body.height(), body.width(), body.height());
        // Clipping both the layout's context and the painter keeps lines from the neighbouring
        // slices out of this page's margins.
        p.setClipRect(context.clip);
        doc.documentLayout()->draw(&p, context);
        // The state is restored before the footer, so the footer is neither shifted nor clipped.
        p.restore();
        QFont small(QStringLiteral("DejaVu Sans"));
        // A pixel size rather than a point size keeps the footer at 11 units whatever device
        // replays the picture.
        small.setPixelSize(11);
        p.setFont(small);
        p.setPen(QColor(0x55, 0x55, 0x55));
        // The footer sits 16 units into the bottom margin and spans the body width. It reads
        // "Página 1 de n" on the first of n pages.
        p.drawText(QRectF(kSide, paper.height() - kTopBottom + 16, body.width(), 20),
            Qt::AlignHCenter | Qt::AlignTop,
            QStringLiteral("Página %1 de %2").arg(i + 1).arg(count));
        // The painter must end before the picture is copied into the list; until then the
        // recording is not complete.
        p.end();
        out << page;
    }
    return out;
}

} // namespace user_manual
