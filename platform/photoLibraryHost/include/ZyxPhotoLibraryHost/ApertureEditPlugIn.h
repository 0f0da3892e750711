#pragma once
// The photo-library application's edit plug-in interface: the host hands a plug-in its API
// manager, from which the plug-in gets the edit manager; the host then starts an edit session,
// shows the plug-in's window and waits for the plug-in to end or cancel the session.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QWidget;

// Key of an editable version's identifier in the dictionaries of editableVersionsOfVersions.
#define kExportKeyUniqueID "kExportKeyUniqueID"

class ApertureEditManager
{
public:
    virtual ~ApertureEditManager() = default;
    virtual QStringList selectedVersionIds() = 0;
    // Editable copies of the versions, stacked with their originals when asked.
    virtual QList<QVariantMap> editableVersionsOfVersions(const QStringList& versionIds, bool stackWithOriginal) = 0;
    virtual QString pathOfEditableFileForVersion(const QString& versionId) = 0;
    // The host takes the edited files over / drops the editable copies.
    virtual void endEditSession() = 0;
    virtual void cancelEditSession() = 0;
};

class ApertureAPIManager
{
public:
    virtual ~ApertureAPIManager() = default;
    // The API of a protocol by name ("ApertureEditManager"); null when the host offers none.
    virtual void* apiForProtocol(const QString& protocol) = 0;
};

class ApertureEditPlugIn
{
public:
    virtual ~ApertureEditPlugIn() = default;
    virtual void beginEditSession() = 0;
    virtual QWidget* editWindow() = 0;
    virtual void didImportImageAtPath(const QString& path, const QString& versionUniqueID) = 0;
    virtual void didNotImportImageAtPath(const QString& path, const QString& error) = 0;
};

// A plug-in library exports this function (unmangled): the principal class's initialisation,
// null when the plug-in cannot work with this host.
extern "C" {
typedef ApertureEditPlugIn* (*ApertureEditPlugInFactory)(ApertureAPIManager* apiManager);
}
#define ZYX_APERTURE_PLUGIN_FACTORY "initWithAPIManager"
