// The arithmetic of the calculator without its window: the display, the entry state, up to ten
// parenthesis levels each with its running value and waiting operation, and the memory.
// Operations apply in the order typed, without precedence.
#pragma once

#include <QString>
#include <array>

class CalcEngine
{
public:
    static constexpr int MaxDepth = 10;
    enum Operation { NoOperation = -1, Add = 0, Subtract, Multiply, Divide, Remainder };
    enum EntryState { AfterOperator = 0, Reset = 1, Whole = 2, Decimals = 3, ShowingResult = 4 };

    // Starts a prompt: display "0", level 0 with nothing waiting, the memory given.
    void start(double memory);

    // A key of the keyboard (the "00" button sends ':'): '\b', '\r', '\x1b', '0'-'9', ':', '+',
    // '-', '*', '/', '%', '.'. Any other key does nothing.
    void key(QChar k);

    // The function buttons.
    void clearEntry(); // "C"
    void clearAll(); // "CE"
    void openParen(); // "("
    void closeParen(); // ")"
    void memoryStore(); // "M"
    void memoryRecall(); // "MR"
    void negate(); // "+/-"
    void equals(); // "="
    void setOperation(Operation op); // "+", "-", "*", "/"

    QString display() const { return m_display; }
    double displayNumber() const { return leadingNumber(m_display); }
    int entryState() const { return m_state; }
    int depth() const { return m_depth; }
    double memory() const { return m_memory; }

    // One step of the arithmetic; a division or remainder by zero is shown and gives 0.
    static double calcRes(double accumulator, double value, int operation);
    // The number at the start of a text, "." as decimal point; 0 when there is none.
    static double leadingNumber(const QString &text);
    // A number as the display writes it: "." as decimal point, no leading blank.
    static QString numberText(double value);

private:
    void show(double value) { m_display = numberText(value); }
    void applyPending();

    QString m_display = QStringLiteral("0");
    int m_state = AfterOperator;
    int m_depth = 0;
    std::array<double, MaxDepth + 1> m_accumulators {};
    std::array<int, MaxDepth + 1> m_pending {};
    double m_memory = 0;
};
