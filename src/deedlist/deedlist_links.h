// What the deed list calls in the subsystems above it (the certificate printout, the advance
// payments, the declaration's recomputation), and in deed entry, through functions those
// subsystems set when they register their panels; tests set their own. A call nobody has set
// answers "Opcion no disponible" (the recomputation is then skipped).
#pragma once

#include "deedlist/deed_list_rows.h"
#include "platform/values/currency.h"
#include "platform/values/date.h"

#include <QString>
#include <functional>

namespace deedlist {

struct DeedListLinks
{
    // WNUEVAPERCEPCION: a new deed of the declaration.
    std::function<void(QString &MaeAgente, qint16 &DecAno, qint16 &DecMes, qint16 &DecSec)> newDeed;
    // WMODFICAPERCEPCION: the deed version, then the declaration it belongs to.
    std::function<void(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis, qint32 &PCabEsNro,
        QString &PCabEsPro, qint16 &PCabEsSec, qint16 &DecAno, qint16 &DecMes, qint16 &DecSec)>
        modifyDeed;
    // RCONSTANCIA_MOD: prints the deed's certificate; true when a document was produced (not
    // when the destination prompt or the file dialog was cancelled).
    std::function<bool(
        QString &MaeAgente, qint32 &PCabNroCons, qint16 &PCabAnoCons, qint16 &PCabEsSec)>
        printCertificate;
    // PACTUALCONSTANCIA_MOD: marks the deed's certificate printed.
    std::function<void(const QString &MaeAgente, qint16 PCabEsAno, qint16 PCabEsBis,
        qint32 PCabEsNro, const QString &PCabEsPro, qint16 PCabEsSec)>
        markCertificatePrinted;
    // WPAGOSADELANTADOS: the deed version, the declaration's due date, then the deed's slip,
    // total and payment date.
    std::function<void(QString &MaeAgente, qint16 &PCabEsAno, qint16 &PCabEsBis, qint32 &PCabEsNro,
        QString &PCabEsPro, qint16 &PCabEsSec, Date &DecFecVenc, qint32 &PCabBoleta,
        Currency &PCabTotalSel, Date &PCabBolFPago)>
        advancePayments;
    // PACTUALDECLARA_MOD: the declaration's counters and amounts worked out again.
    std::function<void(const QString &MaeAgente, qint16 DecAno, qint16 DecMes, qint16 DecSec)>
        recomputeDeclaration;
};

DeedListLinks &links();

// The links called with the listed declaration or deed, each given the values it takes in its
// own order. An opener nobody has set says "Opcion no disponible"; a printout, mark or
// recomputation nobody has set does nothing (the printout answers false).
void openNewDeed(const Declaration &declaration);
void openModifyDeed(const ListedDeed &deed);
void openAdvancePayments(const ListedDeed &deed, const Date &DecFecVenc);
bool printCertificate(const ListedDeed &deed);
void markCertificatePrinted(const ListedDeed &deed);
void recomputeDeclaration(const Declaration &declaration);

// The entry the declarations panel opens the deed list through: WOPERACIONES unless a test has
// put its own in (an empty function puts the panel back).
using DeedListOpener = std::function<void(qint16 &frAV10Forma, QString &frAV11Maeage,
    qint16 &frAV12Decano, qint16 &frAV13Decmes, qint16 &frAV14Decsec)>;
void setDeedListOpener(DeedListOpener opener);
void openDeedList(qint16 &frAV10Forma, QString &frAV11Maeage, qint16 &frAV12Decano,
    qint16 &frAV13Decmes, qint16 &frAV14Decsec);

} // namespace deedlist
