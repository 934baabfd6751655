#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>

// The language the interface speaks: the one --lang names, else the first of
// the system's languages that the program has, else English. It is chosen
// before anything is printed or shown, since --help's own lines are
// translated too. Qt's own translation (QCommandLineParser's lines, the file
// dialog) comes with the program's.
class InterfaceLanguage
{
public:
    enum class Language
    {
        English,
        Russian,
        Chinese // in Simplified characters
    };

    // The language a --lang value names: en, ru or zh.
    static std::optional<Language> named(const QString &name);
    // The language of the last --lang among `arguments`, the program's name
    // first, before any "--"; none when it names no language of ours, which
    // the command line then refuses.
    static std::optional<Language> requested(const QStringList &arguments);
    // The first of `uiLanguages` (most preferred first, as
    // QLocale::uiLanguages() lists them) that the program has; English when
    // none is. Chinese of any region or script reads Simplified characters,
    // which its readers know far better than English.
    static Language ofSystem(const QStringList &uiLanguages);
    static Language chosen(const QStringList &arguments, const QStringList &uiLanguages);

    // Loads the program's translation from the resources and Qt's from its
    // translations folder; either may be missing, and leaves those lines in
    // English.
    explicit InterfaceLanguage(Language language);

    // Into the running application object, which must exist; the translators
    // stay in use while this object lives.
    void install();
    // `source` in this language without an application object, for what is
    // said when none can be made.
    QString translated(const char *context, const char *source) const;

private:
    // The suffix of the translation files: "ru", "zh_CN"; empty for English.
    static QString fileSuffix(Language language);

    Language language;
    QTranslator own;
    QTranslator qt;
};
