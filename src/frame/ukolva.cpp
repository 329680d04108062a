/*
 * Builds the fixed layout of the main panel: the title and logo pictures, the read-only version
 * field, the three buttons in a frame and the four authority lines. The constructor also turns
 * every application menu id into a panel action. initAll blanks the version and points the
 * pictures at their files; onStart brings the database up to date, reads the version and date from
 * SISTEMA and shows the panel. Each menu entry and button opens its subsystem through
 * callAndReturn or callProcedure. Entries opened through callAndReturn ask for a redisplay, and
 * every menu id also calls display() once its entry returns.
 */
#include "frame/ukolva.h"

#include "frame/mainform.h"
#include "frame/picture_box.h"
#include "frame/pinicio_mod.h"
#include "frame/psalvabase_mod.h"
#include "frame/qv_disp_mod.h"
#include "frame/sistema_version.h"
#include "frame/user_manual.h"
#include "frame/wacerca.h"
#include "runtime/data/app_database.h"
#include "runtime/dialogs/messages.h"
#include "runtime/format/qv_stdfu_mod.h"
#include "runtime/report/qvrview.h"
#include "runtime/settings/qv_stdfu_mod_settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Display picture for the version: a positive and a negative section, each with one decimal.
const QString VersionPicture = QStringLiteral("#0.0;-0.0");

// The issuing authority, as this installation names it.
const char *const AuthorityLines[]
    = { "Administración Tributaria Provincial", "Dirección de Recaudación",
          "Departamento Impuesto de Sellos", "Régimen de Agentes de Percepción" };

// Creates a label with an object name so that it can be found by name like the other controls.
QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

UKOLVA::UKOLVA()
    : WorkPanel(QStringLiteral("UKOLVA"), Menu::Application, false)
{
    setPlainFrame(true);
    setStaysBelowOthers(true);
    setWindowTitle(QStringLiteral("KOLVA * KOLVA *"));
    // 9555 x 6855 twips.
    setFixedSize(637, 457);

    m_title = new PictureBox(QStringLiteral("bmp14"), this);
    m_title->setGeometry(18, 12, 601, 96);
    m_title->setKeepAspect(true);
    m_logoLeft = new PictureBox(QStringLiteral("bmp7"), this);
    m_logoLeft->setGeometry(18, 345, 110, 96);
    m_logoLeft->setKeepAspect(true);
    m_logoRight = new PictureBox(QStringLiteral("bmp11"), this);
    m_logoRight->setGeometry(509, 345, 110, 96);
    m_logoRight->setKeepAspect(true);

    auto *versionLabel = label(QStringLiteral("lbl16"), QStringLiteral("Versión"), this);
    versionLabel->setGeometry(452, 118, 70, 24);
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The version is only shown: it is read-only, takes no focus, and holds at most four
    // characters.
    m_versionField = new QLineEdit(this);
    m_versionField->setObjectName(QStringLiteral("edtQVVVs"));
    m_versionField->setReadOnly(true);
    m_versionField->setMaxLength(4);
    m_versionField->setAlignment(Qt::AlignRight);
    m_versionField->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_versionField->font();
    bold.setBold(true);
    m_versionField->setFont(bold);
    m_versionField->setGeometry(528, 118, 56, 24);
    bindCurrency(m_versionField, &m_version, 4, 1, VersionPicture);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Rect3"));
    frame->setGeometry(178, 140, 281, 190);
    auto *buttons = new QVBoxLayout(frame);
    buttons->setContentsMargins(24, 20, 24, 20);
    buttons->setSpacing(14);
    m_agents = new QPushButton(QStringLiteral("&Datos del Agente"), frame);
    m_agents->setObjectName(QStringLiteral("qvBtn4"));
    m_declarations = new QPushButton(QStringLiteral("Declaraciones &Juradas"), frame);
    m_declarations->setObjectName(QStringLiteral("qvBtn6"));
    m_exit = new QPushButton(QStringLiteral("Salir"), frame);
    m_exit->setObjectName(QStringLiteral("qvBtn5"));
    // With autoDefault off, none of the buttons becomes a default button that Enter would press;
    // the manual has Enter move on like Tab.
    for (QPushButton *b : { m_agents, m_declarations, m_exit }) {
        b->setMinimumHeight(36);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    // Four lines stacked 22 apart from y = 350 (350, 372, 394, 416), named lblAutoridad1 to
    // lblAutoridad4. They are centred between the left logo, which ends at x = 128, and the right
    // logo, which starts at x = 509.
    int y = 350;
    int n = 0;
    for (const char *line : AuthorityLines) {
        auto *l = label(QStringLiteral("lblAutoridad%1").arg(++n), QString::fromUtf8(line), this);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(140, y, 357, 20);
        y += 22;
    }

    addAction({ .handler = [this] { agents(); }, .button = m_agents });
    addAction({ .handler = [this] { declarations(); }, .button = m_declarations });
    // The exit button gets no handler; it is only marked as the panel's cancel action.
    addAction({ .button = m_exit, .cancel = true });

    // The application menu has no place for panel actions: these only route its ids.
    const auto route = [this](const char *id, std::function<void()> run) {
        // Every routed id calls display() after its entry returns, so the main panel is shown
        // again whatever the entry did.
        addAction({ .id = QString::fromLatin1(id), .handler = [this, run] {
                       run();
                       display();
                   } });
    };
    // The id and panel captured here are string literals, so the lambda still holds valid pointers
    // when the menu fires later.
    const auto open = [this, route](const char *id, const char *panel) {
        route(id, [this, id, panel] {
            openMenuEntry(QString::fromLatin1(id), QString::fromLatin1(panel));
        });
    };
    open("Id_contribuyentes", "WPADRON");
    open("Id_nomenclador_de_actividades", "WCONSULTANOMENCLADOR");
    open("Id_tabla_de_vencimientos", "WVENCIMIENTOS");
    open("Id_tabla_de_das_no_laborables", "WFERIADOS");
    open("Id_localidades", "WLOCALIDAD");
    // Save and restore share one procedure: mode 1 for the save entry and 2 for the restore entry,
    // as passed to PSALVABASE_MOD::Execute.
    route("Id_salvar_datos_del_sistema", [this] { runBackup(1); });
    route("Id_restaurar_datos_del_sistema", [this] { runBackup(2); });
    route("Acerca", [this] { callAndReturn([] { WACERCA::QVObjDsp(); }, AfterCall::Redisplay); });
    route("Id_manual_del_usuario", [this] { openManual(); });
    route("Agentes", [this] { agents(); });
    route("Declara", [this] { declarations(); });
    route("Salir", [this] { exitPanel(); });
}

void UKOLVA::initAll()
{
    // Version and date start blank and only take values when onStart reads SISTEMA successfully.
    m_version = Currency();
    m_lastUpdate = EmptyDate;
    // Pictures are looked up each time the panel opens: a missing file leaves its box empty.
    setBackground(QStringLiteral("Kolva3.jpg"));
    m_title->setPictureFile(QStringLiteral("Título3.jpg"));
    m_logoRight->setPictureFile(QStringLiteral("logovarneo11.jpg"));
    m_logoLeft->setPictureFile(QStringLiteral("LOGOCELVA.JPG"));
}

void UKOLVA::onStart()
{
    // Without a database, both the upgrade and the version read are skipped and the panel shows a
    // blank version.
    if (db::Database *d = AppDb()) {
        db::DbError e;
        // The schema upgrade runs before the version read, so the version shown is the one
        // recorded after any upgrade. A failed upgrade still lets the read go ahead.
        callProcedure([&] {
            if (!PINICIO_MOD::UpgradeDatabase(*d, &e))
                messages::show(QStringLiteral("Error No. %1 : %2").arg(e.number).arg(e.text));
        });
        SistemaVersion v;
        if (readSistemaVersion(*d, &v, &e)) {
            m_version = v.version;
            m_lastUpdate = v.lastUpdate;
        } else {
            messages::show(QStringLiteral("Error No. %1 : %2").arg(e.number).arg(e.text));
        }
    }
    // displayAfterStart returns false, so the panel is shown only here, after the upgrade and the
    // read have finished.
    display();
}

void UKOLVA::agents()
{
    callAndReturn(
        [] { QV_DISP_MOD::RunObjectByName(QStringLiteral("WAGENTES")); }, AfterCall::Redisplay);
}

void UKOLVA::declarations()
{
    // The declarations panel opened for the user to choose the agent.
    callAndReturn([] { QV_DISP_MOD::OpenRegistered(QStringLiteral("WDECLARACIONMENSUAL")); },
        AfterCall::Redisplay);
}

void UKOLVA::exitPanel()
{
    display();
}

void UKOLVA::openMenuEntry(const QString &id, const QString &panel)
{
    // A subsystem registers its entry under the menu id, or under the panel's name when the
    // panel opens the same way from everywhere.
    const QString name = QV_DISP_MOD::hasOpener(id) ? id : panel;
    callAndReturn([&] { QV_DISP_MOD::OpenRegistered(name); }, AfterCall::Redisplay);
}

void UKOLVA::runBackup(int mode)
{
    callProcedure([mode] { PSALVABASE_MOD::Execute(mode); });
}

void UKOLVA::openManual()
{
    // The manual is shown in the program's own preview: no other program is needed to read,
    // print or save it.
    ReportViewer().ShowPages(user_manual::title(), user_manual::pages());
}
