// The data of the three long lists for the benchmarks: a data folder whose database holds a
// taxpayer roll, the agents and one declaration (2024/01-0 of agent ListsAgent) with its deeds.
#pragma once

#include "frame/app_start.h"
#include "frame/pinicio_mod.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench {

inline const char *const ListsAgent = "S-1234";

struct ListsInstallation
{
    QTemporaryDir dir;
    app_start::Settings settings;
    std::unique_ptr<db::Database> db;

    ListsInstallation(int taxpayers, int agents, int deeds)
    {
        settings.dataPath = dir.path() + QLatin1Char('/');
        settings.graphPath = settings.dataPath;
        settings.dbPassword = QStringLiteral("bench-password");
        QString message;
        db = app_start::openAppDatabase(settings, &message);
        db::DbError e;
        if (!db || !PINICIO_MOD::UpgradeDatabase(*db, &e)) {
            std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(message + e.text));
            std::abort();
        }
        auto n = [](int rows) {
            return QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                .arg(rows - 1);
        };
        // Names in an order of their own, so the walk by name visits the table's pages out of
        // order as the real roll does.
        const QString roll = n(taxpayers)
            + QStringLiteral(
                "INSERT INTO PADRON SELECT i - %2, 'S-1', 'CONTRIBUYENTE ' || ((i * 7919) % "
                "%1), 1 + i % 3, 200000000000000 + i * 10000, 'AVENIDA SIEMPRE VIVA', 100 + i % "
                "900, '1', 'A', '', 1 + i % 50 FROM n")
                  .arg(taxpayers)
                  .arg(taxpayers - 32768); // the roll's numbers are 16-bit, up to 32767
        const QString agentRows = n(agents)
            + QStringLiteral(
                "INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeTit_ads, MaeNroReg, "
                "MaeCalle, LocCod, MaeTel, MaeMail) SELECT 'S-' || i, 'ESCRIBANO ' || ((i * "
                "7919) % %1), 203000000000000 + i * 10000, 'T', i % 900, 'CALLE 9 DE JULIO', 1 + "
                "i % 50, '0342-4550000', 'escribania' || i || '@correo.com.ar' FROM n")
                  .arg(agents);
        // Every deed in the declaration 2024/01-0 of one agent, a tenth annulled and a third
        // with an advance-payment slip, so the rows take their colours.
        const QString deedRows = n(deeds)
            + QStringLiteral(
                "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                "PCabEsSec, DecAno, DecMes, DecSec, PCabFecha, PCabMes, PCabAno, PCabTotalSel, "
                "PCabCantOper, PCabAnula, PCabFecGraba, PCabImpreso, PCabBoleta, PCabBolFPago, "
                "PCabBolNLiq, PCabBolALiq, PCabNroCons, PCabAnoCons, PCabPadNro, PCabPadCuit, "
                "PCabPadNom) SELECT '%2', CASE WHEN i % 7 = 0 THEN 'B' ELSE 'A' END, i + 1, "
                "2024, 0, 0, 2024, 1, 0, '2024-01-1' || (i % 10), 1, 2024, 1234567 + i * 31, "
                "1 + i % 4, CASE WHEN i % 10 = 3 THEN 'S' ELSE '' END, '2024-01-2' || (i % 9), "
                "i % 2, CASE WHEN i % 3 = 0 THEN 800000 + i ELSE 0 END, CASE WHEN i % 6 = 0 "
                "THEN '2024-02-0' || (1 + i % 9) ELSE '0100-01-01' END, 70000 + i, 2024, "
                "9000 + i, 2024, i % 500, 200000000000000 + i * 10000, 'CONTRIBUYENTE NUMERO ' "
                "|| ((i * 7) % %1) FROM n")
                  .arg(deeds)
                  .arg(QLatin1String(ListsAgent));
        if (!db->beginTrans(&e) || !db->execute(roll, {}, &e) || !db->execute(agentRows, {}, &e)
            || !db->execute(deedRows, {}, &e) || !db->commitTrans(&e)) {
            std::fprintf(stderr, "cannot fill the database: %s\n", qPrintable(e.text));
            std::abort();
        }
    }
};

} // namespace bench
