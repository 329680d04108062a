// A two-button message form placed near the bottom of the screen: the caller sets the message
// and the captions, and reads the answer from Tag ("1" the default button, "0" the cancel one).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class QV_MsgBox : public QDialog
{
    Q_OBJECT

public:
    explicit QV_MsgBox(QWidget *parent = nullptr);

    QLabel *M() const { return m_message; }
    // Index 1 is the default button (Enter, lower left), 0 the cancel button (Escape, lower right).
    QPushButton *CM1(int index) const { return index == 1 ? m_default : m_cancel; }
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // Sets the texts, shows the form modally and gives Tag back (empty when it was closed
    // through its title bar).
    static QString Ask(const QString &message, const QString &defaultCaption,
        const QString &cancelCaption, QWidget *parent = nullptr);

    // Centred across the screen, its top edge 500 twips above the screen's bottom less its height.
    void placeOnScreen();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buttonClicked(int index);

    QLabel *m_message;
    QPushButton *m_default;
    QPushButton *m_cancel;
    QString m_tag;
};
