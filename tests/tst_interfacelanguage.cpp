// The interface's language: how --lang and the system's languages, as Qt
// lists them, choose it; that the program's translation (here the fixture's,
// in the resources where the program's are) and Qt's follow it; and
// that the real executable's --help speaks it for the locale variables a
// user sets, with no display, and refuses a --lang of no language of ours.
#include "app/InterfaceLanguage.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QtTest>

namespace {

using Language = InterfaceLanguage::Language;

// What the arguments and the locale's variables of a row leave out, so that
// the tester's own locale never takes part.
const QStringList localeVariables = {QStringLiteral("LANGUAGE"), QStringLiteral("LC_ALL"),
                                     QStringLiteral("LC_MESSAGES"), QStringLiteral("LANG")};

// QCommandLineParser's usage line, as Qt's own translations (qtbase_ru.qm,
// qtbase_zh_CN.qm of qttranslations) write it.
const QString englishUsage = QStringLiteral("Usage: ");
const QString russianUsage = QStringLiteral("Использование: ");
const QString chineseUsage = QStringLiteral("用法：");

// Only builds the path; haveQtTranslationFor() checks that the file is there. The suffix is the
// one in Qt's file name, so Chinese needs "zh_CN": "ru" gives qtbase_ru.qm in Qt's translations
// folder.
QString qtTranslation(const QString &suffix)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    return folder + QStringLiteral("/qtbase_") + suffix + QStringLiteral(".qm");
}

// Qt's translations come from a package of their own, which a build machine
// may lack: the rows that need them skip there.
bool haveQtTranslationFor(const QString &usage)
{
    // The expected usage line itself serves as the key to the language, so the rows must pass
    // these same constants; a text typed differently would fall through to true and never skip.
    if (usage == russianUsage)
        return QFileInfo::exists(qtTranslation(QStringLiteral("ru")));
    if (usage == chineseUsage)
        return QFileInfo::exists(qtTranslation(QStringLiteral("zh_CN")));
    // English is the source text inside Qt and needs no .qm file.
    return true;
}

// What run() brings back. The defaults stand for a process that did not start or did not finish in
// time.
struct Finished
{
    // Stays -1 unless the process exits normally, so a crash or a timeout can equal neither the 0
    // nor the 2 that the tests expect.
    int status = -1;
    QString output;
    QString errors;
};

// The executable with the locale's variables of `settings` alone
// ("NAME=value"), and no display.
Finished run(const QStringList &arguments, const QStringList &settings)
{
    // Starts from the tester's environment, since the executable may need its other variables,
    // such as library paths, to run at all.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : localeVariables + QStringList{"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    // A platform set here, such as offscreen, would let a windowed program start without a display
    // and so hide that --help needed one.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const QString &setting : settings)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    // VIEWER_EXECUTABLE has to expand to a string literal, as QStringLiteral takes nothing else.
    // start() does not report a failure to launch; that shows in the wait below.
    process.start(QStringLiteral(VIEWER_EXECUTABLE), arguments);
    Finished finished;
    // False after a minute without an end, and also when the program could not be started. The
    // second wait lets the killed process end before QProcess is destroyed; whatever it had
    // printed is dropped.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return finished;
    }
    // exitCode() means something only after a normal exit, so a crash becomes -1.
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The rows that expect Russian or Chinese name a UTF-8 locale in their settings, which this
    // decoding relies on.
    finished.output = QString::fromUtf8(process.readAllStandardOutput());
    finished.errors = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

} // namespace

// Test tables store their values by meta type, which Qt 5 knows for an enum only once it is
// declared so. The macro specializes a Qt template, so it stands outside the unnamed namespace and
// ahead of the first addColumn<Language>().
Q_DECLARE_METATYPE(InterfaceLanguage::Language)

class InterfaceLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a test with its table by the _data suffix and runs the test once for each row,
    // so the two slots of a pair must be renamed together.
    void chosen_data();
    void chosen();
    void ownTranslationComesFirst_data();
    void ownTranslationComesFirst();
    void qtSpeaksTheLanguageInstalled_data();
    void qtSpeaksTheLanguageInstalled();
    void helpSpeaksTheLocalesLanguage_data();
    void helpSpeaksTheLocalesLanguage();
    void langOfNoLanguageIsRefused_data();
    void langOfNoLanguageIsRefused();
};

void InterfaceLanguageTest::chosen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<Language>("language");

    const QStringList none;
    // The system's languages as Qt lists them: LANGUAGE's list as written,
    // else the one of LC_ALL, LC_MESSAGES or LANG.
    QTest::newRow("LANG=en_US.UTF-8") << none << QStringList{"en-US"} << Language::English;
    QTest::newRow("no language at all") << none << QStringList{} << Language::English;
    QTest::newRow("LANG=C") << none << QStringList{"C"} << Language::English;
    QTest::newRow("LC_ALL=ru_RU.UTF-8") << none << QStringList{"ru-RU"} << Language::Russian;
    // The list may hold either separator, "ru_UA" or "ru-RU", and any territory: the language part
    // alone decides.
    QTest::newRow("LANGUAGE=ru_UA") << none << QStringList{"ru_UA"} << Language::Russian;
    QTest::newRow("LANGUAGE=ru") << none << QStringList{"ru"} << Language::Russian;
    QTest::newRow("LANGUAGE=RU_RU, in capitals")
        << none << QStringList{"RU_RU"} << Language::Russian;
    QTest::newRow("LC_MESSAGES=zh_CN.UTF-8") << none << QStringList{"zh-CN"} << Language::Chinese;
    QTest::newRow("LANG=zh_SG") << none << QStringList{"zh-SG"} << Language::Chinese;
    QTest::newRow("zh-Hans-CN") << none << QStringList{"zh-Hans-CN"} << Language::Chinese;
    QTest::newRow("LANG=zh_TW, Traditional") << none << QStringList{"zh-TW"} << Language::Chinese;
    QTest::newRow("zh-Hant-HK") << none << QStringList{"zh-Hant-HK"} << Language::Chinese;
    QTest::newRow("LANGUAGE=de:ru, the first we have")
        << none << QStringList{"de", "ru"} << Language::Russian;
    // English counts as a match, not just as the last resort: "en_GB" ends the search, or the "ru"
    // behind it would win.
    QTest::newRow("LANGUAGE=en_GB:ru, English first")
        << none << QStringList{"en_GB", "ru"} << Language::English;
    QTest::newRow("LANGUAGE=fr:zh_CN:ru")
        << none << QStringList{"fr", "zh_CN", "ru"} << Language::Chinese;
    QTest::newRow("LANG=fr_FR, none of ours") << none << QStringList{"fr-FR"} << Language::English;
    // The whole language part must match. "rue" begins with "ru", and "za-CN" below shares its
    // territory with Chinese, yet both end at the English default.
    QTest::newRow("Rusyn is not Russian") << none << QStringList{"rue-UA"} << Language::English;
    QTest::newRow("Zhuang is not Chinese") << none << QStringList{"za-CN"} << Language::English;

    // Russian is neither the default nor what most rows below ask for, so a result tells whether
    // it came from the option, the system or the default.
    const QStringList russianSystem{"ru-RU"};
    QTest::newRow("--lang en") << QStringList{"--lang", "en"} << russianSystem << Language::English;
    QTest::newRow("--lang=zh") << QStringList{"--lang=zh"} << russianSystem << Language::Chinese;
    QTest::newRow("-lang ru, one dash")
        << QStringList{"-lang", "ru"} << QStringList{"en-US"} << Language::Russian;
    QTest::newRow("among other options")
        << QStringList{"--view", "2", "model.obj", "--lang", "zh", "--size", "300x300"}
        << russianSystem << Language::Chinese;
    QTest::newRow("the last --lang")
        << QStringList{"--lang", "zh", "--lang=en"} << russianSystem << Language::English;
    QTest::newRow("--lang of no language: the system's")
        << QStringList{"--lang", "xx"} << russianSystem << Language::Russian;
    // The bad last value also cancels the good one before it: the answer is the system's Russian,
    // not "zh".
    QTest::newRow("the last --lang of no language: the system's")
        << QStringList{"--lang", "zh", "--lang", "de"} << russianSystem << Language::Russian;
    // The option is the last argument here, with nothing behind it to read as a value.
    QTest::newRow("--lang without its value")
        << QStringList{"--lang"} << russianSystem << Language::Russian;
    QTest::newRow("after --, a model's name")
        << QStringList{"--", "--lang", "zh"} << russianSystem << Language::Russian;
    QTest::newRow("a name that only begins so")
        << QStringList{"--language=zh"} << russianSystem << Language::Russian;
}

void InterfaceLanguageTest::chosen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, uiLanguages);
    // The program's name takes the first place, as in QCoreApplication::arguments(), so the row's
    // own arguments begin at index 1.
    QTEST(InterfaceLanguage::chosen(QStringList{"stencil-outlining"} + arguments, uiLanguages),
          "language");
}

// The fixture's two lines, tests/fixtures/translations/*.ts: one of the
// program's, and one that Qt's own translation has too.
void InterfaceLanguageTest::ownTranslationComesFirst_data()
{
    QTest::addColumn<Language>("language");
    // The whole sentence with xx already filled in, compared character for character, the
    // language's own quotation marks included.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("options");
    QTest::newRow("Russian") << Language::Russian
                             << QStringLiteral("--lang принимает en, ru или zh, а не «xx»")
                             << QStringLiteral("Ключи:");
    QTest::newRow("Chinese") << Language::Chinese
                             << QStringLiteral("--lang 只接受 en、ru 或 zh，而不是“xx”")
                             << QStringLiteral("开关：");
    QTest::newRow("English") << Language::English
                             << QStringLiteral("--lang takes en, ru or zh, not \"xx\"")
                             << QStringLiteral("Options:");
}

void InterfaceLanguageTest::ownTranslationComesFirst()
{
    QFETCH(Language, language);
    // Has to live to the end of the test, as the translators go with it and the parser below looks
    // its texts up late, in helpText().
    InterfaceLanguage interface(language);
    // Before it is installed too, for what is said when no application
    // object can be made.
    QTEST(interface.translated("CommandLine", "--lang takes en, ru or zh, not \"%1\"")
              .arg(QStringLiteral("xx")),
          "refusal");
    interface.install();
    // The context and the English text together are the key of the lookup, so both must match the
    // translation file exactly; %1 is filled in only afterwards.
    QTEST(QCoreApplication::translate("CommandLine", "--lang takes en, ru or zh, not \"%1\"")
              .arg(QStringLiteral("xx")),
          "refusal");
    QCommandLineParser parser;
    // The parser prints its options heading only when it has an option to list; this one serves no
    // other purpose.
    parser.addOption(QCommandLineOption(QStringLiteral("x")));
    QFETCH(QString, options);
    // The line breaks on both sides make the heading stand alone on its line. Qt asks the
    // translator installed last first, so the fixture's word appears only if it stands ahead of
    // Qt's own.
    QVERIFY2(parser.helpText().contains(QLatin1Char('\n') + options + QLatin1Char('\n')),
             qPrintable(parser.helpText()));
}

// In this process: the translators installed make Qt's parser speak the
// language, and go with the object.
void InterfaceLanguageTest::qtSpeaksTheLanguageInstalled_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("usage");
    QTest::newRow("English") << Language::English << englishUsage;
    QTest::newRow("Russian") << Language::Russian << russianUsage;
    QTest::newRow("Chinese") << Language::Chinese << chineseUsage;
}

void InterfaceLanguageTest::qtSpeaksTheLanguageInstalled()
{
    QFETCH(Language, language);
    QFETCH(QString, usage);
    if (!haveQtTranslationFor(usage))
        QSKIP("Qt's translations are not installed");
    {
        // The inner block ends the object's life before the second parser is asked.
        InterfaceLanguage interface(language);
        interface.install();
        QCommandLineParser parser;
        parser.addHelpOption();
        QVERIFY2(parser.helpText().startsWith(usage), qPrintable(parser.helpText()));
    }
    // English again for the Russian and Chinese rows too: a translator left installed would show
    // here, and would also colour the rows that follow.
    QCommandLineParser afterwards;
    QVERIFY(afterwards.helpText().startsWith(englishUsage));
}

void InterfaceLanguageTest::helpSpeaksTheLocalesLanguage_data()
{
    // Each entry is "NAME=value", as run() splits it.
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");

    const QStringList help{"--help"};
    QTest::newRow("nothing set") << QStringList{} << help << englishUsage;
    QTest::newRow("LANG=ru_RU.UTF-8") << QStringList{"LANG=ru_RU.UTF-8"} << help << russianUsage;
    QTest::newRow("LC_ALL over LANG")
        << QStringList{"LANG=en_US.UTF-8", "LC_ALL=zh_CN.UTF-8"} << help << chineseUsage;
    QTest::newRow("LC_MESSAGES over LANG")
        << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"} << help << russianUsage;
    QTest::newRow("LANGUAGE over LC_ALL")
        << QStringList{"LC_ALL=C.UTF-8", "LANGUAGE=zh_CN"} << help << chineseUsage;
    QTest::newRow("LANGUAGE=fr:ru")
        << QStringList{"LANG=C.UTF-8", "LANGUAGE=fr:ru"} << help << russianUsage;
    QTest::newRow("LANG=zh_TW.UTF-8") << QStringList{"LANG=zh_TW.UTF-8"} << help << chineseUsage;
    QTest::newRow("LANG=de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << help << englishUsage;
    QTest::newRow("--lang en over the locale")
        << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{"--lang", "en", "--help"} << englishUsage;
    // Asking for help first must not stop the reading of a --lang that comes later.
    QTest::newRow("--lang=zh after --help")
        << QStringList{"LANG=C.UTF-8"} << QStringList{"-h", "--lang=zh"} << chineseUsage;
    QTest::newRow("--help-all in Russian")
        << QStringList{"LANG=C.UTF-8"} << QStringList{"--lang", "ru", "--help-all"} << russianUsage;
}

void InterfaceLanguageTest::helpSpeaksTheLocalesLanguage()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    if (!haveQtTranslationFor(usage))
        QSKIP("Qt's translations are not installed");
    const Finished finished = run(arguments, settings);
    QCOMPARE(finished.status, 0);
    // Nothing at all may be said on the error stream, so a complaint about the missing display
    // fails the row even with status 0.
    QCOMPARE(finished.errors, QString());
    QVERIFY2(finished.output.startsWith(usage), qPrintable(finished.output));
}

void InterfaceLanguageTest::langOfNoLanguageIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("value");
    QTest::newRow("xx") << QStringList{"--lang", "xx"} << "xx";
    // Stricter than the system's list, where chosen() takes "ru-RU" for Russian: the option
    // accepts the bare codes alone.
    QTest::newRow("joined, a locale's name") << QStringList{"--lang=ru_RU"} << "ru_RU";
    QTest::newRow("empty") << QStringList{"--lang="} << "";
    QTest::newRow("before a capture")
        << QStringList{"--lang", "fr", "--capture", "never.png"} << "fr";
}

// Refused before anything is drawn: status 2 and the one line of any bad
// value, here in English.
void InterfaceLanguageTest::langOfNoLanguageIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, value);
    // For a value it does not know, chosen() falls back to the system's language, so this locale
    // is what makes the refusal English.
    const Finished finished = run(arguments, {"LANG=C.UTF-8"});
    QCOMPARE(finished.status, 2);
    QCOMPARE(finished.output, QString());
    // Compared whole, so a second line or a warning from Qt would fail the row as well.
    QCOMPARE(finished.errors, QStringLiteral("stencil-outlining: --lang takes en, ru or zh, not "
                                             "\"%1\" (try --help)\n")
                                  .arg(value));
}

// Makes a QCoreApplication, which installing translators needs, but no GUI application, so the
// test itself runs without a display.
QTEST_GUILESS_MAIN(InterfaceLanguageTest)
#include "tst_interfacelanguage.moc"
