/*
 * Sets the default locale to Spanish (Argentina) and installs two translators on the application:
 * Qt's own qtbase Spanish file, and MissingTexts, a fixed table for texts that file leaves in
 * English. Both are owned by g_translator and g_missing, so useSpanish can tell it has already run
 * and useDefault can remove and free exactly what was installed.
 */
#include "runtime/settings/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace language {

namespace {

// Texts of Qt's own widgets that its Spanish translation leaves in English: the file dialogs'
// "Folder", "File", "Drive" of the type column and the print dialog's double-sided printing and
// page range, among others.
class MissingTexts : public QTranslator
{
public:
    // No file is ever loaded into this translator, so isEmpty is overridden to keep it from
    // reporting itself empty as a plain QTranslator would.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
        int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        struct Entry
        {
            const char *context;
            const char *source;
            const char *spanish;
        };
        // Built once; lookup is a linear scan that needs an exact match of context and source text
        // and ignores disambiguation and plural count.
        static const Entry entries[] = {
            { "QAbstractFileIconProvider", "Folder", "Carpeta" },
            { "QAbstractFileIconProvider", "File", "Archivo" },
            { "QAbstractFileIconProvider", "Drive", "Unidad" },
            { "QAbstractFileIconProvider", "%1 File", "Archivo %1" },
            { "QFileIconProvider", "Folder", "Carpeta" },
            { "QFileIconProvider", "File", "Archivo" },
            { "QFileIconProvider", "Drive", "Unidad" },
            { "QFileIconProvider", "%1 File", "Archivo %1" },
            { "QFileDialog", "Files of type", "Archivos de tipo" },
            { "QFileDialog", "Directory", "Carpeta" },
            { "QFileDialog", "Computer", "Equipo" },
            { "QSideBar", "Remove", "Quitar" },
            { "QPrintSettingsOutput", "Pages", "Páginas" },
            { "QPrintSettingsOutput", "Double Sided Printing", "Impresión a Doble Cara" },
            { "QPrintSettingsOutput", "Off", "Desactivada" },
            { "QPrintSettingsOutput", "Long side binding", "Encuadernado por el lado largo" },
            { "QPrintSettingsOutput", "Short side binding", "Encuadernado por el lado corto" },
            { "QPrintSettingsOutput",
                "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
                "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
                "Indique páginas o intervalos separados por comas; un intervalo son dos números "
                "separados por un guion. Por ejemplo: 3,5-7,9 imprime las páginas 3, 5, 6, 7 y "
                "9." },
            { "QPrintPropertiesWidget", "Advanced", "Avanzado" },
            { "QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
                "Hay opciones en conflicto. Corríjalas." },
        };
        for (const Entry &e : entries)
            if (qstrcmp(context, e.context) == 0 && qstrcmp(sourceText, e.source) == 0)
                return QString::fromUtf8(e.spanish);
        // A null string means this translator has no answer, so Qt goes on to the next installed
        // translator or keeps the source text.
        return QString();
    }
};

// The application's translator list holds only plain pointers to these objects; owning them here
// keeps them alive while they are installed.
std::unique_ptr<QTranslator> g_translator;
std::unique_ptr<QTranslator> g_missing;

} // namespace

bool useSpanish()
{
    const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
    // Set on every call, even when the translation file then fails to load, so names of months and
    // days follow Spanish (Argentina) either way.
    QLocale::setDefault(spanish);
    // A repeated call finds the translators already installed and does not install them twice.
    if (g_translator)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // Qt's locale-based lookup searches its translations folder for qtbase files named with "_"
    // and the locale's language; on failure nothing is installed and a later call tries again.
    if (!translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The last installed is asked first; it answers only what Qt's own file lacks.
    QCoreApplication::installTranslator(translator.get());
    g_translator = std::move(translator);
    g_missing = std::make_unique<MissingTexts>();
    QCoreApplication::installTranslator(g_missing.get());
    return true;
}

void useDefault()
{
    QLocale::setDefault(QLocale::system());
    for (std::unique_ptr<QTranslator> *t : { &g_missing, &g_translator }) {
        if (*t) {
            // Each translator leaves the application's list before reset deletes it, so Qt never
            // asks a freed object.
            QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
    }
}

} // namespace language
