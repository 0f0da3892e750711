// The plug-in library's one entry point: the host's initialisation of the principal class.
#include "ZyxAperturePluginzox2.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

extern "C" __attribute__((visibility("default"))) ApertureEditPlugIn* initWithAPIManager(ApertureAPIManager* apiManager)
{
    // The plug-in speaks the host's language, which is the system's.
    static QTranslator* translator = nullptr;
    if (!translator && QCoreApplication::instance()) {
        translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale::system(), QStringLiteral("zyx"), QStringLiteral("_"), QStringLiteral(":/aperture-plugin")))
            QCoreApplication::installTranslator(translator);
    }
    auto* plugIn = new ZyxAperturePluginzox2(apiManager);
    if (plugIn->valid())
        return plugIn;
    delete plugIn;
    return nullptr;
}
