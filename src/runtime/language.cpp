/*
 * Switches the application between Argentine Spanish and the system locale. useSpanish sets the
 * default locale and installs Qt's base translations once; useDefault restores the system locale
 * and removes them. Both share one file-scope translator.
 */
#include "runtime/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace language {

namespace {
std::unique_ptr<QTranslator> g_translator;
}

bool useSpanish()
{
    const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
    QLocale::setDefault(spanish);
    // A repeated call only sets the locale again; the translator already installed stays.
    if (g_translator)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    g_translator = std::move(translator);
    return true;
}

void useDefault()
{
    QLocale::setDefault(QLocale::system());
    if (g_translator) {
        QCoreApplication::removeTranslator(g_translator.get());
        g_translator.reset();
    }
}

} // namespace language
