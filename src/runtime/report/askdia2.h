// The report parameter dialog: one row per parameter, each a text box or a drop-down list,
// built at run time by qv_askm_mod::AskParameters.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

// A parameter's text box: lets through only the keys its kind allows (0 numeric, 1 date,
// 2 character, upper-cased by its picture) and selects its text on entry.
class AskTextBox : public QLineEdit
{
public:
    explicit AskTextBox(QWidget *parent = nullptr)
        : QLineEdit(parent)
    { }
    int kind = 2;
    QString picture;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

class AskDia2 : public QDialog
{
    Q_OBJECT
public:
    explicit AskDia2(QWidget *parent = nullptr);

    // Adds the controls of one more row (row 0 exists from the start).
    void loadRow();
    int rowCount() const { return int(AskTBox.size()); }

    QList<QLabel *> AskLabel;
    QList<AskTextBox *> AskTBox;
    QList<QComboBox *> AskCombo;
    QList<QLabel *> LType; // hidden: the row's kind
    QList<QLabel *> LPic; // hidden: the row's picture
    QPushButton *AskBtn[2] = { nullptr, nullptr }; // OK, Cancel
    QString linkTopic;
};
