/*
 * Evaluates calculator input left to right with nested parenthesis levels. Each level has an
 * accumulator and a pending operation, and m_state records what the display holds. Typed keys
 * build m_display as text; setOperation, closeParen and equals fold the display's number into the
 * current level's accumulator through calcRes and show the result. start() resets every level and
 * sets the memory.
 */
#include "runtime/dialogs/calc_engine.h"

#include "runtime/dialogs/messages.h"

#include <cmath>

void CalcEngine::start(double memory)
{
    // Starting after an operator with no pending operation makes the first number typed simply
    // replace the accumulator, since calcRes returns the value for NoOperation.
    m_state = AfterOperator;
    m_depth = 0;
    m_accumulators.fill(0);
    m_pending.fill(NoOperation);
    m_memory = memory;
    m_display = QStringLiteral("0");
}

double CalcEngine::calcRes(double accumulator, double value, int operation)
{
    switch (operation) {
    case Add:
        return accumulator + value;
    case Subtract:
        return accumulator - value;
    case Multiply:
        return accumulator * value;
    case Divide:
    case Remainder: {
        // The remainder works on whole numbers, rounded as the platform rounds (half to even).
        const double divisor = operation == Remainder ? std::nearbyint(value) : value;
        if (divisor == 0) {
            messages::show(QStringLiteral("División por cero"),
                QStringLiteral("[Calculadora] ERROR"), messages::Buttons::Ok,
                messages::Icon::Question);
            return 0;
        }
        if (operation == Divide)
            return accumulator / divisor;
        return std::fmod(std::nearbyint(accumulator), divisor);
    }
    default:
        return value;
    }
}

// Parses the longest numeric prefix: optional blanks, a sign, ASCII digits with at most one point,
// and an exponent only when a digit follows it. For example, ' -12.5e3x' gives -12500 and '1e'
// gives 1; text with no digit, or an overflow to infinity, gives 0.
double CalcEngine::leadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    int end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && text[j].isDigit()) {
            while (j < n && text[j].isDigit())
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = text.mid(start, end - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString CalcEngine::numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Uses fifteen significant digits in 'g' form, upper-cased so exponents show as E (1E+20);
    // zero is handled first so negative zero prints as 0.
    return QString::number(value, 'g', 15).toUpper();
}

void CalcEngine::applyPending()
{
    m_accumulators[m_depth] = calcRes(m_accumulators[m_depth], displayNumber(), m_pending[m_depth]);
}

void CalcEngine::key(QChar k)
{
    const char16_t c = k.unicode();
    switch (c) {
    case u'\b':
        if (m_state <= Reset)
            return;
        if (m_display.endsWith(u'.'))
            m_state = Whole;
        m_display.chop(1);
        if (m_display.isEmpty() || m_display == u"0") {
            m_display = QStringLiteral("0");
            m_state = Reset;
        }
        return;
    case u'\r':
        equals();
        return;
    case u'\x1b':
        clearEntry();
        return;
    case u'0':
        if (m_state < Whole || m_state == ShowingResult) {
            m_display = QStringLiteral("0");
            m_state = Reset;
        } else {
            m_display += u'0';
        }
        return;
    case u':':
        if (m_state == Whole || m_state == Decimals)
            m_display += QStringLiteral("00");
        return;
    case u'+':
        setOperation(Add);
        return;
    case u'-':
        setOperation(Subtract);
        return;
    case u'*':
        setOperation(Multiply);
        return;
    case u'/':
        setOperation(Divide);
        return;
    case u'%':
        // Percent replaces the display with that percentage of the accumulator without applying
        // the pending operation: an accumulator of 200 and a display of 15 show 30.
        show(m_accumulators[m_depth] * displayNumber() / 100);
        return;
    case u'.':
        if (m_state <= Reset || m_state == ShowingResult) {
            m_display = QStringLiteral("0.");
        } else if (m_state == Whole) {
            m_display += u'.';
        }
        m_state = Decimals;
        return;
    default:
        break;
    }
    if (c >= u'1' && c <= u'9') {
        if (m_state < Whole || m_state == ShowingResult) {
            m_display = QString(k);
            m_state = Whole;
        } else {
            m_display += k;
        }
    }
}

void CalcEngine::setOperation(Operation op)
{
    // The display's number is folded in only when one was typed or shown; pressing two operators
    // in a row just replaces the pending one.
    if (m_state > AfterOperator) {
        applyPending();
        show(m_accumulators[m_depth]);
    }
    m_pending[m_depth] = op;
    m_state = AfterOperator;
}

void CalcEngine::clearEntry()
{
    m_display = QStringLiteral("0");
    m_state = Reset;
}

void CalcEngine::clearAll()
{
    m_depth = 0;
    m_accumulators[0] = 0;
    m_pending[0] = Add;
    m_display = QStringLiteral("0");
    m_state = AfterOperator;
}

void CalcEngine::openParen()
{
    if (m_depth > MaxDepth - 1) {
        messages::show(QStringLiteral("Sólo se admiten 10 niveles de paréntesis"));
        return;
    }
    ++m_depth;
    m_accumulators[m_depth] = 0;
    m_pending[m_depth] = NoOperation;
    m_display = QStringLiteral("(");
    m_state = AfterOperator;
}

void CalcEngine::closeParen()
{
    if (m_depth <= 0)
        return;
    // For example, in 2 + ( 3 * 4 ): closing folds 4 into the inner level to give 12 and shows it;
    // the outer Add is applied to that 12 only at the next operator or equals.
    applyPending();
    show(m_accumulators[m_depth]);
    --m_depth;
    m_state = ShowingResult;
}

void CalcEngine::memoryStore()
{
    m_memory = displayNumber();
}

void CalcEngine::memoryRecall()
{
    show(m_memory);
    m_state = ShowingResult;
}

void CalcEngine::negate()
{
    show(-displayNumber());
    m_state = ShowingResult;
}

void CalcEngine::equals()
{
    applyPending();
    show(m_accumulators[m_depth]);
    m_pending[m_depth] = NoOperation;
    m_state = ShowingResult;
}
