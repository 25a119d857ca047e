#include "startup/qtlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

bool ApplyQtLanguage(bool english)
{
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (english)
        return true;
    auto german = std::make_unique<QTranslator>();
    // "qtbase" holds the widgets' texts; "qt_de" only points to it and its siblings.
    if (!german->load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(german.get());
    installed = std::move(german);
    return true;
}
