#pragma once
// The languages of the interface. The offered languages are the application catalogues found in
// ":/translations/" (each names itself through "language name" and "language number" in the context
// "CLanguageManager"); the choice is stored as a language number under "ZyxAppLanguage" and takes
// effect at the next start: 1033 English, 1031 German, 1036 French, 1041 Japanese.

#include <QObject>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

class QTranslator;

namespace ZYX_zox2 {

class CLanguageManager : public QObject
{
    Q_OBJECT
public:
    static CLanguageManager* instance();

    // One row per offered language: name, number, catalogue path, abbreviation.
    QStandardItemModel* model() { return &m_model; }
    // Builds the model once.
    void loadLanguages();
    void createLanguageModel(const QStringList& names, const QStringList& numbers, const QStringList& paths,
                             const QStringList& abbreviations);
    // Installs the stored language's catalogue, Qt's own catalogue for it and its default locale.
    void loadLanguageForApp();

    unsigned currentLanguageNumber() const;
    void setCurrentLanguageNumber(unsigned number);
    // Row of the stored language; -1 when no catalogue offers it.
    int currentLanguageIndex() const;
    // "en", "de", "fr" or "ja" from the model; empty when no catalogue offers the stored language.
    QString currentLanguageAbbrv() const;
    // The same from the stored number alone; "en" for any number not known.
    QString settingsAbbrv() const;
    int langCount() const { return m_model.columnCount(); }

public slots:
    // Stores the language of the row; true when the stored number changed.
    bool changeLanguage(int index);

signals:
    void languageChanged();

private:
    CLanguageManager() = default;

    QStandardItemModel m_model;
    QTranslator* m_lastTranslator = nullptr;
    int m_installedLanguage = -1;
};

} // namespace ZYX_zox2
