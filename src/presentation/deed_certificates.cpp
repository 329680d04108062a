/*
 * Installs the deeds subsystem's certificate issuer as a function that allocates a certificate
 * number through PGENERACONSTANCIA_MOD. It turns each outcome into success, success with a notice,
 * or false with a notice or an error.
 */
#include "presentation/deed_certificates.h"

#include "deeds/deed_entry.h"
#include "presentation/pgeneraconstancia_mod.h"

namespace presentation {

void registerDeedCertificates()
{
    deeds::setCertificateIssuer([](db::Database &database, const operations::DeedKey &key,
                                    QString *notice, db::DbError *error) {
        using PGENERACONSTANCIA_MOD::Outcome;
        qint32 number = 0;
        qint16 year = 0;
        switch (PGENERACONSTANCIA_MOD::allocate(database, key, number, year, error)) {
        case Outcome::Allocated:
            return true;
        case Outcome::Existing:
            *notice = PGENERACONSTANCIA_MOD::existingText(number, year);
            return true;
        case Outcome::NoHeader:
            *notice = PGENERACONSTANCIA_MOD::NoHeaderMessage;
            return false;
        case Outcome::Failed:
            break;
        }
        // A failure that set no error of its own still reports one, so the caller never gets false
        // with an empty error and no notice.
        if (!*error)
            *error = { db::ErrGeneral, QStringLiteral("La constancia no se grabó.") };
        return false;
    });
}

} // namespace presentation
