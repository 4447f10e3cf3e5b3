/*
 * Makes Japanese the default locale and installs Qt's own Japanese "qtbase" translation from Qt's
 * translations folder.
 */
#include "platform/ui/japanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* installJapaneseLocale()
{
    const QLocale ja(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(ja);
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(ja, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(t)) {
        delete t;
        return nullptr;
    }
    return t;
}
