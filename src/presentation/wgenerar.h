// WGENERAR: "Presentación de Declaración Jurada", the small modal panel of
// three picture buttons from which the agent writes the presentation file of a
// declaration and prints its form F-0184. The declarations panel opens it after
// "Genera DDJJ" has checked the declaration.
#pragma once

#include "frame/workpanel.h"
#include "platform/values/currency.h"

struct WGENERARParams
{
    QString frAV8Maeagen; // MaeAgente
    qint16 frAV5Decano = 0; // DecAno
    qint16 frAV6Decmes = 0; // DecMes
    qint16 frAV7Decsec = 0; // DecSec
    Currency frAV9Decmont; // the amount to deposit, written in the file's first line
};

class WGENERAR : public ParamPanel<WGENERAR, WGENERARParams, WorkPanel>
{
public:
    WGENERAR();

    using ParamPanel::QVObjDsp;
    // Opens the panel modal; returns 0 once it has closed, the parameters
    // unchanged.
    static int QVObjDsp(QString &frAV8Maeagen, qint16 &frAV5Decano, qint16 &frAV6Decmes,
        qint16 &frAV7Decsec, Currency &frAV9Decmont);

    // The file action: writes the presentation file into a folder the user
    // chooses, then the panel closes whether or not a folder was chosen.
    void generateFile();
    // The print action: the declaration form; the panel stays open.
    void printForm();

protected:
    void initAll() override;
};
