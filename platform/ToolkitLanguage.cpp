/*
 * Keeps at most one translation of the toolkit's texts installed, and remembers the locale last
 * asked for even when its load failed.
 */
#include "platform/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>

namespace {
std::unique_ptr<QTranslator> installed;
QString installedLocale;
}  // namespace

QString LocaleName(const QByteArray &text)
{
    // After trimming, "pt_BR" passes, while "pt-BR" or "PT" gives an empty name.
    static const QRegularExpression shape(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    const QString name = QString::fromLatin1(text.trimmed());
    return shape.match(name).hasMatch() ? name : QString();
}

bool UseToolkitLanguage(const QString &locale)
{
    // A locale that failed to load leaves no translator, so asking for it again tries the load
    // again.
    if (locale == installedLocale && (installed || locale.isEmpty())) return bool(installed);
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    installedLocale = locale;
    if (locale.isEmpty()) return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}
