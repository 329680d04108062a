// Makes Enter in a panel's fields move on to the next field as Tab does. Buttons keep Enter
// (it presses them) and multi-line text boxes keep it for new lines.
#pragma once

#include <QObject>

class QWidget;

class EnterMovesOn : public QObject
{
    Q_OBJECT

public:
    explicit EnterMovesOn(QObject *parent = nullptr);

    // Watches the widget and every widget under it at the time of the call; the filter belongs
    // to the root.
    static EnterMovesOn *install(QWidget *root);
    // Watches one more widget (one added after install).
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
