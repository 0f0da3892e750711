// zyxphotolibraryshot PLUG-IN OUT.png: a batch of three versions, grabbed while the second runs.
#include <ZyxPhotoLibraryHost/ApertureEditPlugIn.h>

#include <QApplication>
#include <QLibrary>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
// Loads a plug-in library, gives it a host answering with fixed data, and grabs its window to a
// file. The factory receives the host, then the session begins before the window shows. A timer
// ends the event loop with the exit code.
class ShotLibrary : public ApertureAPIManager, public ApertureEditManager
{
public:
    // The cast comes before the conversion to void* because the second base may sit at an offset
    // within the object.
    void* apiForProtocol(const QString&) override { return static_cast<ApertureEditManager*>(this); }
    QStringList selectedVersionIds() override { return {"a", "b", "c"}; }
    QList<QVariantMap> editableVersionsOfVersions(const QStringList& ids, bool) override
    {
        // Only the first id is answered; an empty list gives an empty id.
        return {QVariantMap{{QStringLiteral(kExportKeyUniqueID), ids.value(0)}}};
    }
    QString pathOfEditableFileForVersion(const QString& id) override { return QStringLiteral("/tmp/%1.tif").arg(id); }
    void endEditSession() override {}
    void cancelEditSession() override {}
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zyxphotolibraryshot PLUG-IN OUT.png\n");
        return 2;
    }
    QLibrary library(QString::fromLocal8Bit(argv[1]));
    // Null when the library fails to load or lacks the symbol.
    auto factory = reinterpret_cast<ApertureEditPlugInFactory>(library.resolve(ZYX_APERTURE_PLUGIN_FACTORY));
    if (!factory)
        return 1;
    ShotLibrary host;
    ApertureEditPlugIn* plugIn = factory(&host);
    plugIn->beginEditSession();
    plugIn->editWindow()->show();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(2600, &app, [&] { app.exit(plugIn->editWindow()->grab().save(out) ? 0 : 1); });
    return app.exec();
}
