/*
 * Finds the language catalogues among the program's resources, lists them in a table model and
 * installs the one whose number is stored in the settings. loadLanguageForApp builds the model,
 * looks for the row with the stored number and installs from that row's path. changeLanguage only
 * writes a new number and signals it; installed translators stay as they are. Lookups by row need
 * a built model: before that the index is -1 and the abbreviation empty, while settingsAbbrv needs
 * the settings alone.
 */
#include "languageSupport/languageManager.h"

#include "utilsDll/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ZYX_zox2 {

namespace {

const char* const g_languageKey = "ZyxAppLanguage";
const unsigned g_english = 1033;
const QString g_folder = QStringLiteral(":/translations/");

// Every catalogue names its language in its own words and gives its number.
const char* const g_nameEntry = QT_TRANSLATE_NOOP("CLanguageManager", "language name");
const char* const g_numberEntry = QT_TRANSLATE_NOOP("CLanguageManager", "language number");

} // namespace

CLanguageManager* CLanguageManager::instance()
{
    // Built at the first call and deleted when the process ends; callers do not own it.
    static const std::unique_ptr<CLanguageManager> manager(new CLanguageManager);
    return manager.get();
}

void CLanguageManager::loadLanguages()
{
    // Four columns are set even when no catalogue is found, so an empty result also counts as
    // built.
    if (m_model.rowCount() != 0 || m_model.columnCount() != 0)
        return;
    QStringList names;
    QStringList numbers;
    QStringList paths;
    QStringList abbreviations;
    // The sort fixes the row numbers that changeLanguage takes: with zyx_de, zyx_en, zyx_fr and
    // zyx_ja, German is row 0 and Japanese row 3.
    const QStringList files =
        QDir(g_folder).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        QTranslator translator;
        if (!translator.load(g_folder + file, QString(), QString(), QString()))
            continue;
        const QString name = translator.translate("CLanguageManager", g_nameEntry, nullptr);
        const QString number = translator.translate("CLanguageManager", g_numberEntry, nullptr);
        // Drops catalogues without these two entries, such as Qt's own in the same folder.
        if (name.isEmpty() || number.isEmpty())
            continue;
        const int p = file.lastIndexOf(QLatin1String("zyx_"));
        const int d = file.lastIndexOf(QLatin1Char('.'));
        names.append(name);
        numbers.append(number);
        paths.append(g_folder + file);
        // For "zyx_de.qm" p is 0 and d is 6, so two characters are taken from position 4: "de".
        abbreviations.append(file.mid(p + 4, d - p - 4));
    }
    createLanguageModel(names, numbers, paths, abbreviations);
}

void CLanguageManager::createLanguageModel(const QStringList& names, const QStringList& numbers,
                                           const QStringList& paths, const QStringList& abbreviations)
{
    if (m_model.rowCount() != 0 || m_model.columnCount() != 0)
        return;
    if (names.size() != numbers.size() || names.size() != paths.size())
        return;
    m_model.setColumnCount(4);
    m_model.setRowCount(names.size());
    int column = 0;
    for (const QStringList* list : {&names, &numbers, &paths, &abbreviations}) {
        // The number of abbreviations is not checked above, hence both bounds: extra ones are
        // ignored, lacking ones leave empty cells.
        for (int row = 0; row < list->size() && row < names.size(); ++row)
            m_model.setData(m_model.index(row, column), list->at(row), Qt::DisplayRole);
        ++column;
    }
}

void CLanguageManager::loadLanguageForApp()
{
    loadLanguages();
    const unsigned number = currentLanguageNumber();
    QCoreApplication* app = QCoreApplication::instance();
    for (int row = 0; row < m_model.rowCount(); ++row) {
        // When no row matches, nothing is installed and the default locale stays as it was.
        if (m_model.index(row, 1).data().toString().toInt() != int(number))
            continue;
        // Owned by the application, since an installed translator has to outlive this call.
        auto* translator = new QTranslator(app);
        translator->load(m_model.index(row, 2).data().toString());
        QCoreApplication::installTranslator(translator);
        m_lastTranslator = translator;
        const QString qtCatalogue = QStringLiteral(":/translations/qt_%1.qm").arg(currentLanguageAbbrv());
        if (QFile::exists(qtCatalogue)) {
            auto* qtTranslator = new QTranslator(app);
            qtTranslator->load(qtCatalogue);
            // Qt asks the translator installed last first, so this catalogue is searched before
            // the program's own.
            QCoreApplication::installTranslator(qtTranslator);
            m_lastTranslator = qtTranslator;
        }
        m_installedLanguage = int(currentLanguageNumber());
        QLocale::setDefault(QLocale(currentLanguageAbbrv()));
        return;
    }
}

unsigned CLanguageManager::currentLanguageNumber() const
{
    bool ok = false;
    const unsigned number = getSettingsValue(QLatin1String(g_languageKey), g_english).toUInt(&ok);
    // Only a value that does not convert, such as "French", falls back to 1033. A number without a
    // catalogue, such as 2052, is returned as it is: currentLanguageAbbrv then gives an empty
    // string, settingsAbbrv "en".
    return ok ? number : g_english;
}

void CLanguageManager::setCurrentLanguageNumber(unsigned number)
{
    setSettingsValue(QLatin1String(g_languageKey), number);
}

int CLanguageManager::currentLanguageIndex() const
{
    const unsigned number = currentLanguageNumber();
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (m_model.index(row, 1).data().toString().toInt() == int(number))
            return row;
    }
    return -1;
}

QString CLanguageManager::currentLanguageAbbrv() const
{
    const int row = currentLanguageIndex();
    return row < 0 ? QString() : m_model.index(row, 3).data().toString();
}

QString CLanguageManager::settingsAbbrv() const
{
    switch (currentLanguageNumber()) {
    case 1041: return QStringLiteral("ja");
    case 1036: return QStringLiteral("fr");
    case 1031: return QStringLiteral("de");
    default: return QStringLiteral("en");
    }
}

bool CLanguageManager::changeLanguage(int index)
{
    // A row that is not there (an empty combo box answers -1) names no language.
    if (index < 0 || index >= m_model.rowCount())
        return false;
    const int number = m_model.index(index, 1).data().toString().toInt();
    // On a first start nothing is stored and 1033 is current, so choosing the English row ends
    // here and writes nothing.
    if (unsigned(number) == currentLanguageNumber())
        return false;
    // Stored before the signal, so that a receiver asking for the current number gets the new one.
    setCurrentLanguageNumber(unsigned(number));
    emit languageChanged();
    return true;
}

} // namespace ZYX_zox2
