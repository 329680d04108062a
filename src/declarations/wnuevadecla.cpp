/*
 * Builds and runs the new-declaration panel for one agent. At start it looks up the agent's code
 * and name in MAESTRO; the user then types a year and a month, while the sequence and due date are
 * shown but not edited. new_declaration::checkPeriod runs when the period goes stale, on leaving a
 * field or on saving, and it may ask the panel to close. Saving hands the period to
 * new_declaration::save and then closes the panel.
 */
#include "declarations/wnuevadecla.h"

#include "agents/whole_text.h"
#include "frame/form_parts.h"
#include "platform/db/table_cursor.h"
#include "platform/values/text.h"
#include "runtime/data/app_database.h"
#include "runtime/data/record_access.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bold caption used only within this form.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

WNUEVADECLA::WNUEVADECLA()
    : ParamPanel(QStringLiteral("WNUEVADECLA"), Menu::Default, true)
{
    setWindowTitle(QStringLiteral("Nueva Declaración"));

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("frmPeriodo"));
    box->setStyleSheet(QStringLiteral("#frmPeriodo { background: #96b4d3; }"));
    auto *name = textField(QStringLiteral("edtQVA7"), 40, &m_agentName, QStringLiteral(">"));
    auto *code = textField(QStringLiteral("edtQVA4"), 10, &m_agentCode, QStringLiteral(">"));
    auto *year = numberField(
        QStringLiteral("edtQVVDecano"), 4, &m_period.Decano, QStringLiteral("###0;-##0"));
    auto *month
        = numberField(QStringLiteral("edtQVVDecmes"), 2, &m_period.Decmes, QStringLiteral("#0;-0"));
    auto *sequence
        = numberField(QStringLiteral("edtQVVDecsec"), 1, &m_period.Decsec, QStringLiteral("0"));
    auto *due = dateField(
        QStringLiteral("edtQVVVenfecha"), &m_period.Venfecha, QStringLiteral("dd/mm/yyyy"));
    // These four are shown but not edited, so year and month are the only fields the user can type
    // in.
    for (QLineEdit *e : { name, code, sequence, due })
        form_parts::showOnly(e);
    // The agent's name shows whole, even in forty of the widest capitals.
    whole_text::fitLetters(*name, 40);
    for (QLineEdit *e : { name, code, year, month, sequence, due })
        e->setParent(box);

    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(9, 8, 9, 8);
    grid->setHorizontalSpacing(8);
    grid->addWidget(caption(QStringLiteral("Agente"), box), 0, 0);
    auto *agentRow = new QHBoxLayout;
    agentRow->addWidget(name);
    agentRow->addWidget(code);
    agentRow->addStretch(1);
    grid->addLayout(agentRow, 0, 1, 1, 7);
    const QList<QPair<QString, QLineEdit *>> periodRow
        = { { QStringLiteral("Año"), year }, { QStringLiteral("Mes"), month },
              { QStringLiteral("Sec."), sequence }, { QStringLiteral("Vencimiento"), due } };
    int column = 0;
    // Each pair takes two columns: captions sit right-aligned in columns 0, 2, 4 and 6 and fields
    // left-aligned in 1, 3, 5 and 7, matching the agent row's span of columns 1 to 7.
    for (const auto &[text, edit] : periodRow) {
        grid->addWidget(caption(text, box), 1, column++, Qt::AlignRight);
        grid->addWidget(edit, 1, column++, Qt::AlignLeft);
    }
    // The last column takes any extra width, so the period fields keep their size when the box
    // grows.
    grid->setColumnStretch(7, 1);

    auto *cancel = addButton(QStringLiteral("Btn_cancel"), cancelAction());
    auto *grabo = addButton(
        QStringLiteral("Grabo"), saveAction([this] { save(); }, QStringLiteral("Grabar")));
    // The menu entry of the same save.
    addAction({ .caption = QStringLiteral("Grabo"),
        .id = QStringLiteral("Grabo"),
        .handler = [this] { save(); } });
    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("frmBotones"));
    buttons->setStyleSheet(QStringLiteral("#frmBotones { background: #c3c3c3; }"));
    auto *buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(5, 5, 5, 5);
    // The loop order puts "Grabo" above the cancel button, whatever the order in which they were
    // created.
    for (QPushButton *b : { grabo, cancel }) {
        b->setParent(buttons);
        form_parts::sizeButton(b, { 41, 41 });
        buttonColumn->addWidget(b);
    }

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(13, 9, 13, 9);
    layout->setSpacing(15);
    layout->addWidget(box, 1);
    layout->addWidget(buttons);

    onLeave(year, [this] { yearLeft(); });
    onLeave(month, [this] { monthLeft(); });
}

int WNUEVADECLA::QVObjDsp(QString &frAV8Maeagen)
{
    // Unlike the monthly panel's wrapper, this one does not copy the agent back to the caller.
    WNuevaDeclaParams p { frAV8Maeagen };
    return QVObjDsp(p);
}

void WNUEVADECLA::initAll()
{
    m_period = new_declaration::Period();
    m_agentCode.clear();
    m_agentName.clear();
    setBackground(QStringLiteral(".\\fondokolva.JPG"));
}

void WNUEVADECLA::onStart()
{
    // The trimmed agent key, used both to look up MAESTRO and later by checkPeriod and save
    // through m_period.
    m_period.agent = trimRight(params.frAV8Maeagen);
    if (db::Database *data = AppDb()) {
        db::TableCursor maestro(*data, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"), true);
        // If the agent is not found, the code and name stay empty as set by initAll, and the panel
        // still opens.
        if (maestro.open() && maestro.seek(db::TableCursor::Seek::Equal, { m_period.agent })) {
            m_agentCode = maestro.text(QStringLiteral("MaeAgente"));
            m_agentName = maestro.text(QStringLiteral("MaeNombre"));
        }
        // Any read error is reported whether or not the seek succeeded, and locks are then freed
        // before the form is shown.
        record_access::reportReadError(maestro.readError());
        data->freeLocks();
    }
    display();
}

void WNUEVADECLA::runCheck()
{
    const new_declaration::Check outcome
        = new_declaration::checkPeriod(m_period, [this] { display(); });
    // Shown again after the check so the fields reflect its outcome; a Close outcome then ends the
    // panel.
    display();
    if (outcome == new_declaration::Check::Close)
        requestExit();
}

void WNUEVADECLA::monthLeft()
{
    // Leaving the month checks a stale period even before any check has run, so the first check
    // happens when the month is left.
    if (new_declaration::stale(m_period))
        runCheck();
}

void WNUEVADECLA::yearLeft()
{
    // A year changed after a check makes that check's outcome belong to another period.
    if (m_period.checked && new_declaration::stale(m_period))
        runCheck();
}

void WNUEVADECLA::save()
{
    // Takes in text still being typed, so that the staleness test sees the period as it appears on
    // screen.
    ReadEditedFields();
    if (m_period.checked && new_declaration::stale(m_period)) {
        runCheck();
        // When the check has closed the panel, nothing is saved.
        if (ExitRequested)
            return;
    }
    callProcedure([this] { new_declaration::save(m_period, [this] { display(); }); });
    // The panel closes after the save procedure, whatever that procedure reported.
    requestExit();
}
