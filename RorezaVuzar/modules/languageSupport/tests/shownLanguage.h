#pragma once
// Shows the program in one of its languages for the life of the object: the language's catalogue
// answers every tr() and its locale writes every number. Both are put back when it goes.

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

class ShownLanguage
{
public:
    // language: the catalogue's code ("de"); locale: the locale's name ("de_DE").
    ShownLanguage(const QString& language, const QString& locale)
    {
        m_loaded = m_catalogue.load(QStringLiteral(":/translations/zyx_%1.qm").arg(language));
        if (m_loaded)
            QCoreApplication::installTranslator(&m_catalogue);
        QLocale::setDefault(QLocale(locale));
    }
    ~ShownLanguage()
    {
        if (m_loaded)
            QCoreApplication::removeTranslator(&m_catalogue);
        QLocale::setDefault(m_before);
    }
    ShownLanguage(const ShownLanguage&) = delete;
    ShownLanguage& operator=(const ShownLanguage&) = delete;

    // False when the program holds no catalogue for the language.
    bool loaded() const { return m_loaded; }

private:
    const QLocale m_before;
    QTranslator m_catalogue;
    bool m_loaded = false;
};
