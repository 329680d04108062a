#include "presentation/deed_certificates.h"

#include "deeds/deed_entry.h"
#include "presentation/pgeneraconstancia_mod.h"

namespace presentation {

void registerDeedCertificates()
{
    deeds::setCertificateIssuer([](const operations::DeedKey &key) {
        qint32 number = 0;
        qint16 year = 0;
        return PGENERACONSTANCIA_MOD::Execute(key.MaeAgente, key.PCabEsAno, key.PCabEsBis,
            key.PCabEsNro, key.PCabEsPro, key.PCabEsSec, number, year);
    });
}

} // namespace presentation
