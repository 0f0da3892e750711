// The pane library's one entry point: the installer asks it for the principal pane.
#include "ZyxFindInstalledProgramsPane.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

extern "C" Q_DECL_EXPORT InstallerPane* createInstallerPane(QWidget* parent)
{
    // The pane speaks the installer's language, which is the system's.
    static QTranslator* translator = nullptr;
    if (!translator) {
        translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale::system(), QStringLiteral("zyx"), QStringLiteral("_"), QStringLiteral(":/installer-pane")))
            QCoreApplication::installTranslator(translator);
    }
    return new ZyxFindInstalledProgramsPane(parent);
}
