#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The translation engine. German is built in: every text is asked for by a key with its
// German text as default. A language file (Windows-1252, INI-like) supplies the texts of
// a second language under keys that end with "_X"; German keys end with "_D".
//
// The engine knows nothing of widgets. Windows register themselves and are translated by
// the form translator that the widget layer installs (see widgets/formtranslator.h).
class TBabylon {
public:
    using FormTranslator = std::function<void(TBabylon &, QObject *form)>;

    // An empty or missing file leaves every text German.
    explicit TBabylon(const QString &fileName);
    // The language file's content as read from `fileName`.
    TBabylon(const QByteArray &content, const QString &fileName);

    // Sets the language (0 German, 1 the file's language) and translates the registered
    // windows again.
    void SetLanguage(int index);

    // A message text of section "Babylon".
    QString Translate(const QString &key, const QString &germanDefault) const;
    // The core lookup; "\n" and "\t" in texts become CR LF and a tab.
    QString TranslateEntry(const QString &section, const QString &key,
                           const QString &germanDefault) const;
    // The value stored under "[section]key_letter", empty when there is none.
    QString FindEntry(const QString &name) const;

    // The characters the lookup table holds (headers, keys and values): at most the file's
    // own, as every header is kept once however many keys it holds.
    qsizetype StoredLength() const { return m_storedLength; }

    int LanguageIndex() const { return m_languageIndex; }
    bool Switched() const { return m_switched; }
    QString LanguageName() const { return m_languageName; }
    QString FileName() const { return m_fileName; }
    // The language letter that ends every key of the current language.
    QChar LanguageLetter() const;

    // Windows that translated themselves with the register flag, by component name; the
    // first window of a name stays.
    void RegisterForm(const QString &name, QObject *form);
    QList<QObject *> Forms() const;

    void setFormTranslator(FormTranslator translator) { m_formTranslator = std::move(translator); }

    // Replaces every "\n" by CR LF, then every "\t" by a tab.
    static QString ConvertEscapes(QString text);

private:
    friend void SwitchGlobalBabylon(const QString &fileName);

    struct Form {
        QString name;
        QPointer<QObject> form;
    };

    QString m_fileName;
    int m_languageIndex = 0;
    bool m_switched = false;
    QString m_languageName;
    // Section header line (as it stands, letter case folded) -> key (folded) -> value.
    QHash<QString, QHash<QString, QString>> m_sections;
    QList<qsizetype> m_headerLengths; // of the headers above, each once, ascending
    qsizetype m_storedLength = 0;
    QList<Form> m_forms; // sorted by name
    FormTranslator m_formTranslator;
};

// The one engine of the program, made by the start-up routine.
extern TBabylon *GlobalBabylon;
void CreateGlobalBabylon(const QString &fileName);
// Switches the program to the language of another file (empty: German): a new engine
// takes over the registered windows and translates them at once.
void SwitchGlobalBabylon(const QString &fileName);

// Translate through the global engine, or the German default (escapes converted) when no
// engine exists yet.
QString Translate(const QString &key, const QString &germanDefault);

// The locale of the program's language, for names the windows show in it (months): German,
// or the language the active language file declares (English when Qt does not know it).
QLocale LanguageLocale();

// Fills a message of the language file: each "%d" or "%s" in turn takes the next
// argument; "%%" stands for "%".
QString FormatMessage(const QString &pattern, const QStringList &args);
