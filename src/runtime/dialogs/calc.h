// The calculator window: a small tool window over CalcEngine that the user works with the mouse
// or the keyboard. Only a mouse click on "Select" hands the result back; "OFF" or the close box
// leave the caller's value as it was.
#pragma once

#include "platform/values/variant.h"
#include "runtime/dialogs/calc_engine.h"

#include <QDialog>

class QLabel;
class QPushButton;

class Calc : public QDialog
{
    Q_OBJECT

public:
    explicit Calc(QWidget *parent = nullptr);

    // Shows the calculator modally with the value in its memory; valor becomes the selected
    // result (a Double) unless the calculator was switched off.
    void Prompt(Variant &valor);
    static Variant CalcRes(const Variant &AccRes, const Variant &LetVal, int CodOpe);

    CalcEngine &engine() { return m_engine; }
    bool cancelled() const { return m_cancelled; }
    // Resets to a new prompt on the value without showing the window (Prompt does this first).
    void startOn(double memory);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QPushButton *addButton(
        const QString &name, const QString &caption, int row, int column, int columnSpan = 1);
    void clicked(QPushButton *button);
    void refresh();

    CalcEngine m_engine;
    QLabel *m_result;
    QPushButton *m_select = nullptr;
    QPushButton *m_off = nullptr;
    bool m_mouseArmed = false;
    bool m_cancelled = true;
};
