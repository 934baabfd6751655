#include "app/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>

namespace {

// Where Debian's qttranslations5-l10n (or Qt 6's) puts qtbase_<language>.qm.
QString qtTranslationsFolder()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

// A name as the command line reads it, with one dash or two.
QString optionName(const QString &argument)
{
    if (argument.startsWith(QLatin1String("--")))
        return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-')))
        return argument.mid(1);
    return QString();
}

const QString langName = QStringLiteral("lang");

} // namespace

std::optional<InterfaceLanguage::Language> InterfaceLanguage::named(const QString &name)
{
    if (name == QLatin1String("en"))
        return Language::English;
    if (name == QLatin1String("ru"))
        return Language::Russian;
    if (name == QLatin1String("zh"))
        return Language::Chinese;
    return std::nullopt;
}

std::optional<InterfaceLanguage::Language>
InterfaceLanguage::requested(const QStringList &arguments)
{
    std::optional<QString> value;
    for (int index = 1; index < arguments.size(); ++index) {
        const QString name = optionName(arguments[index]);
        if (arguments[index] == QLatin1String("--"))
            break;
        if (name == langName)
            value = arguments.value(++index);
        else if (name.startsWith(langName + QLatin1Char('=')))
            value = name.mid(langName.size() + 1);
    }
    return value ? named(*value) : std::nullopt;
}

InterfaceLanguage::Language InterfaceLanguage::ofSystem(const QStringList &uiLanguages)
{
    // "ru-RU", "ru_RU.UTF-8", "zh-Hant-TW", "sr@latin": the language is the first part.
    static const QRegularExpression separator(QStringLiteral("[-_.@]"));
    for (const QString &tag : uiLanguages) {
        const QString language = tag.section(separator, 0, 0).toLower();
        if (language == QLatin1String("en"))
            return Language::English;
        if (language == QLatin1String("ru"))
            return Language::Russian;
        if (language == QLatin1String("zh"))
            return Language::Chinese;
    }
    return Language::English;
}

InterfaceLanguage::Language InterfaceLanguage::chosen(const QStringList &arguments,
                                                      const QStringList &uiLanguages)
{
    return requested(arguments).value_or(ofSystem(uiLanguages));
}

QString InterfaceLanguage::fileSuffix(Language language)
{
    switch (language) {
    case Language::Russian:
        return QStringLiteral("ru");
    case Language::Chinese:
        return QStringLiteral("zh_CN");
    case Language::English:
        break;
    }
    return QString();
}

InterfaceLanguage::InterfaceLanguage(Language language) : language(language)
{
    const QString suffix = fileSuffix(language);
    if (suffix.isEmpty())
        return;
    // A missing or unreadable file leaves the translator empty: those lines
    // stay in English, which is no reason to stop.
    (void)own.load(QStringLiteral(":/translations/stencil-outlining_%1.qm").arg(suffix));
    (void)qt.load(QStringLiteral("qtbase_%1.qm").arg(suffix), qtTranslationsFolder());
}

void InterfaceLanguage::install()
{
    // The translator installed last is asked first: the program's own words
    // before Qt's.
    for (QTranslator *translator : {&qt, &own})
        if (!translator->isEmpty())
            QCoreApplication::installTranslator(translator);
    // The import's child takes the language from LANGUAGE, as Qt reads the
    // system's first, and so speaks what --lang chose too.
    const QString suffix = fileSuffix(language);
    qputenv("LANGUAGE", suffix.isEmpty() ? QByteArray("en") : suffix.toLatin1());
}

QString InterfaceLanguage::translated(const char *context, const char *source) const
{
    const QString text = own.translate(context, source);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}
