/*
 * Forwards a few report calls to the one shared report viewer, so callers that only set up the
 * viewer need not use it directly.
 */
#include "runtime/report/qv_rprin_mod.h"

#include "runtime/report/qvrview.h"

namespace QV_RPRIN_MOD {

void ConfigureReportPrinter()
{
    ReportViewer().QvSetFrm1();
}

int32_t SetReportDocName(const QString &name)
{
    return ReportViewer().QVSetDocName(name);
}

int32_t SetReportDocFormat(int32_t format)
{
    return ReportViewer().QVSetDocFormat(format);
}

int32_t SetReportLanguage(QString &language)
{
    return ReportViewer().SetLang(language);
}

int32_t SetReportLanguage(const QString &language)
{
    // A copy is made so the viewer lower-cases the copy, and the caller's constant text is left as
    // it was.
    QString copy = language;
    return ReportViewer().SetLang(copy);
}

} // namespace QV_RPRIN_MOD
