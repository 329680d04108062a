/*
 * Builds the calculator dialog: a result label on top and a grid of buttons. Each button carries a
 * dynamic property saying whether it is a digit key, an operation or a function, and each click
 * goes to clicked(), which maps that property onto a CalcEngine call and refreshes the label.
 * Keyboard input goes straight to CalcEngine::key. m_mouseArmed, set by the event filter on a
 * mouse press, tells a real click from a keyboard-triggered one. m_cancelled stays true unless
 * Select is clicked, and Prompt writes the display back only then.
 */
#include "runtime/dialogs/calc.h"

#include "runtime/dialogs/modal.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// Property names that tag each button with its role; clicked() tests which one is valid.
const char *const kDigitKey = "calcKey";
const char *const kFunction = "calcFunction";
const char *const kOperation = "calcOperation";

// Codes for the function buttons, stored in the kFunction property; any code clicked() does not
// match falls through to equals.
enum Function { FnC, FnCE, FnOpen, FnClose, FnM, FnMR, FnNegate, FnEquals };
} // namespace

Calc::Calc(QWidget *parent)
    : QDialog(parent)
    , m_result(new QLabel(this))
{
    setObjectName(QStringLiteral("Calc"));
    setWindowTitle(QStringLiteral("Calculadora"));
    modal::setDialogFrame(*this, Qt::Tool);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(4);
    grid->setContentsMargins(8, 8, 8, 8);

    m_result->setObjectName(QStringLiteral("Result"));
    m_result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(fixed.pointSizeF() * 1.3);
    m_result->setFont(fixed);
    m_result->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_result->setAutoFillBackground(true);
    m_result->setBackgroundRole(QPalette::Base);
    m_result->setMinimumHeight(m_result->fontMetrics().height() + 10);
    m_result->setText(QStringLiteral("0 "));
    grid->addWidget(m_result, 0, 0, 1, 5);

    // The three helpers differ only in the object name pattern and the property they set; that
    // property's value is what clicked() dispatches on.
    auto function = [this](int fn, const QString &caption, int row, int col) {
        QPushButton *b = addButton(QStringLiteral("Macros(%1)").arg(fn), caption, row, col);
        b->setProperty(kFunction, fn);
        return b;
    };
    auto operation = [this](int op, const QString &caption, int row, int col) {
        QPushButton *b = addButton(QStringLiteral("Operator(%1)").arg(op), caption, row, col);
        b->setProperty(kOperation, op);
        return b;
    };
    auto digit = [this](int d, const QString &caption, QChar key, int row, int col) {
        QPushButton *b = addButton(QStringLiteral("Digit(%1)").arg(d), caption, row, col);
        b->setProperty(kDigitKey, QString(key));
        return b;
    };

    function(FnC, QStringLiteral("C"), 1, 0);
    function(FnCE, QStringLiteral("CE"), 1, 1);
    function(FnM, QStringLiteral("M"), 1, 2)->setToolTip(QStringLiteral("Memoria"));
    function(FnMR, QStringLiteral("MR"), 1, 3)->setToolTip(QStringLiteral("Recuperar Memoria"));
    function(FnNegate, QStringLiteral("+/-"), 1, 4);
    for (int d = 1; d <= 9; ++d)
        digit(d, QString::number(d), QChar(u'0' + d), 4 - (d - 1) / 3, (d - 1) % 3);
    digit(0, QStringLiteral("0"), u'0', 5, 0);
    // The 00 button sends ':', which CalcEngine::key reads as appending two zeros.
    digit(10, QStringLiteral("00"), u':', 5, 1);
    QPushButton *point = addButton(QStringLiteral("Point"), QStringLiteral("."), 5, 2);
    point->setProperty(kDigitKey, QStringLiteral("."));
    operation(CalcEngine::Divide, QStringLiteral("/"), 2, 3);
    operation(CalcEngine::Multiply, QStringLiteral("*"), 3, 3);
    operation(CalcEngine::Subtract, QStringLiteral("-"), 4, 3);
    operation(CalcEngine::Add, QStringLiteral("+"), 5, 3);
    function(FnOpen, QStringLiteral("("), 2, 4);
    function(FnClose, QStringLiteral(")"), 3, 4);
    operation(CalcEngine::Remainder, QStringLiteral("%"), 4, 4);
    function(FnEquals, QStringLiteral("="), 5, 4);

    m_off = addButton(QStringLiteral("Cancel"), QStringLiteral("OFF"), 6, 0, 2);
    m_select = addButton(QStringLiteral("Select"), QStringLiteral("&Seleccionar"), 6, 2, 3);
    m_select->setToolTip(QStringLiteral("Seleccionar este Valor"));
    m_select->setDefault(true);
    grid->setRowMinimumHeight(6, 0);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton *Calc::addButton(
    const QString &name, const QString &caption, int row, int column, int columnSpan)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // The window takes every key itself; buttons act on the mouse.
    b->setFocusPolicy(Qt::NoFocus);
    // Square-ish keys as a desk calculator has; the style would make every key 80 wide.
    const int unit = qMax(46, b->fontMetrics().horizontalAdvance(QStringLiteral("+/-")) + 18);
    const int spacing = 4;
    // With a font where '+/-' is 20 wide, unit is max(46, 38) = 46, so a button spanning 3 columns
    // is 46*3 + 4*2 = 146 wide, matching the grid's spacing of 4.
    b->setFixedSize(
        unit * columnSpan + spacing * (columnSpan - 1), qMax(30, b->fontMetrics().height() + 14));
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, b] { clicked(b); });
    static_cast<QGridLayout *>(layout())->addWidget(b, row, column, 1, columnSpan);
    return b;
}

void Calc::startOn(double memory)
{
    m_engine.start(memory);
    m_mouseArmed = false;
    // The prompt counts as cancelled until Select is clicked, so leaving by any other route keeps
    // the caller's value.
    m_cancelled = true;
    refresh();
}

void Calc::Prompt(Variant &valor)
{
    startOn(valor.toDouble());
    modal::exec(*this);
    if (!m_cancelled)
        valor = Variant(m_engine.displayNumber());
}

Variant Calc::CalcRes(const Variant &AccRes, const Variant &LetVal, int CodOpe)
{
    return Variant(CalcEngine::calcRes(AccRes.toDouble(), LetVal.toDouble(), CodOpe));
}

bool Calc::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press on any button arms the next click; without it, clicked() treats the click as
    // keyboard-triggered.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QPushButton *>(watched))
        m_mouseArmed = true;
    return QDialog::eventFilter(watched, event);
}

void Calc::clicked(QPushButton *button)
{
    if (!m_mouseArmed) {
        // Pressed through the keyboard: only "=".
        m_engine.equals();
        refresh();
        return;
    }
    if (button == m_off || button == m_select) {
        m_cancelled = button == m_off;
        m_mouseArmed = false;
        hide();
        done(m_cancelled ? QDialog::Rejected : QDialog::Accepted);
        return;
    }
    const QVariant key = button->property(kDigitKey);
    const QVariant op = button->property(kOperation);
    const QVariant fn = button->property(kFunction);
    if (key.isValid()) {
        const QChar k = key.toString().at(0);
        m_engine.key(k);
        if (k != u'.')
            m_mouseArmed = false;
    } else if (op.isValid()) {
        // The button tagged Remainder is passed to the engine as the '%' key, which shows the
        // accumulator times the display over 100, instead of becoming a pending operation.
        if (op.toInt() == CalcEngine::Remainder)
            m_engine.key(u'%');
        else
            m_engine.setOperation(CalcEngine::Operation(op.toInt()));
    } else if (fn.isValid()) {
        switch (fn.toInt()) {
        // C maps to the engine's clearEntry and CE to its clearAll.
        case FnC:
            m_engine.clearEntry();
            break;
        case FnCE:
            m_engine.clearAll();
            break;
        case FnOpen:
            m_engine.openParen();
            break;
        case FnClose:
            m_engine.closeParen();
            break;
        case FnM:
            m_engine.memoryStore();
            break;
        case FnMR:
            m_engine.memoryRecall();
            break;
        case FnNegate:
            m_engine.negate();
            break;
        default:
            m_engine.equals();
            break;
        }
        m_mouseArmed = false;
    }
    refresh();
}

// Keys are mapped to the engine's control characters: Backspace to '\b', Return and Enter to '\r'
// (equals), Escape to '\x1b' (clear entry). Any other key that produces one character goes through
// as it is; keys that produce none are ignored so the dialog's default handling sees them.
void Calc::keyPressEvent(QKeyEvent *event)
{
    QChar k;
    switch (event->key()) {
    case Qt::Key_Backspace:
        k = u'\b';
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        k = u'\r';
        break;
    case Qt::Key_Escape:
        k = u'\x1b';
        break;
    default:
        if (event->text().size() == 1)
            k = event->text().at(0);
        break;
    }
    if (k.isNull()) {
        event->ignore();
        return;
    }
    m_engine.key(k);
    refresh();
    event->accept();
}

void Calc::closeEvent(QCloseEvent *event)
{
    m_cancelled = true;
    QDialog::closeEvent(event);
}

void Calc::reject()
{
    // Escape reaches keyPressEvent as "C"; only the close box ends here.
    m_cancelled = true;
    QDialog::reject();
}

void Calc::refresh()
{
    // The trailing space keeps the right-aligned digits one space from the label's edge.
    m_result->setText(m_engine.display() + u' ');
}
