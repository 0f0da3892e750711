#pragma once
// The language of the interface: English, German, French or Japanese, stored under "ZyxAppLanguage".

#include <QString>

class QTranslator;

namespace ZYX_zox2 {

class CLanguageManager
{
public:
    static CLanguageManager* instance();

    // Installs the translator of the stored language (when a catalogue for it exists) and makes the
    // language the default locale.
    void loadLanguageForApp();
    // "en", "de", "fr" or "ja".
    QString currentLanguageAbbrv() const { return m_current; }

private:
    CLanguageManager() = default;

    QString m_current = QStringLiteral("en");
    QTranslator* m_translator = nullptr;
};

} // namespace ZYX_zox2
