#include "languageSupport/languageManager.h"

#include "utilsDll/settings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace ZYX_zox2 {

namespace {

// Language numbers as the settings store keeps them.
QString abbreviationForLanguage(int language)
{
    switch (language) {
    case 1031: return QStringLiteral("de");
    case 1036: return QStringLiteral("fr");
    case 1041: return QStringLiteral("ja");
    default: return QStringLiteral("en");
    }
}

} // namespace

CLanguageManager* CLanguageManager::instance()
{
    static CLanguageManager* manager = new CLanguageManager;
    return manager;
}

void CLanguageManager::loadLanguageForApp()
{
    m_current = abbreviationForLanguage(getSettingsValue(QStringLiteral("ZyxAppLanguage"), 1033).toInt());
    QLocale::setDefault(QLocale(m_current));
    if (!QCoreApplication::instance())
        return;
    if (!m_translator)
        m_translator = new QTranslator(QCoreApplication::instance());
    if (m_translator->load(QStringLiteral(":/translations/zyx_") + m_current))
        QCoreApplication::installTranslator(m_translator);
}

} // namespace ZYX_zox2
