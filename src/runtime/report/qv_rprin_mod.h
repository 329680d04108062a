// Short forwards to the report-output object, for the reports that only set its language.
#pragma once

#include <QString>
#include <cstdint>

namespace QV_RPRIN_MOD {

void ConfigureReportPrinter();
int32_t SetReportDocName(const QString &name);
int32_t SetReportDocFormat(int32_t format);
// Lower-cases the caller's text, as the viewer does.
int32_t SetReportLanguage(QString &language);
int32_t SetReportLanguage(const QString &language);

} // namespace QV_RPRIN_MOD
