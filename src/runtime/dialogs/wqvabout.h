// The runtime library's generic about box: the program's title and version, a "Generado por"
// line above a picture, an OK button and a button for the system information.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class WQVABOUT : public QDialog
{
    Q_OBJECT

public:
    explicit WQVABOUT(QWidget *parent = nullptr);

    // Shows a new box without waiting; it deletes itself when closed.
    static int QVObjDsp(QWidget *owner = nullptr);
    static QString VersionText(int major, int minor, int revision);
    // There is no registry on this platform: nothing is found.
    static bool GetKeyValue(
        quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);
    void StartSysInfo();

protected:
    void showEvent(QShowEvent *event) override;
};
