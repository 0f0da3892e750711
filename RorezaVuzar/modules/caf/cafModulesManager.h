#pragma once
// The calibration-module manager: the process-wide owner of the module database, the module files and
// the module loaded for the open image. The operations the palettes use are virtual so that a test's
// manager can take the place of this one as the process-wide instance.

#include "SerializableLockImpl.h"
#include "cafModulesFolder.h"
#include "zyximageproxy.h"

#include <QObject>
#include <QStringList>

#include <functional>

class IProcessEngine;
class QWidget;
namespace Zyx {
class CalibrationModule;
}

// What the palette shows of a calibration module.
struct CalibrationModuleInfo
{
    QString camera; // the camera body's brand and name joined by a blank
    QString lens;
};

// Its state (the EXIF source and the module chosen for the image) takes part in undo and in the
// application state; it registers itself with the undo controller when it is created.
class CAFModulesManager : public QObject, public SerializableLockImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface SerializableLockImpl)
public:
    struct Data;

    // Runs a dialog modally and returns its result (QDialog::DialogCode). The selection dialog gets the
    // matching module ids and writes the chosen name; the original-file dialog loads the EXIF data of
    // the file the user picks into the image.
    using ModulesDialogRunner = std::function<int(const QStringList& ids, QString* chosenName, QWidget* parent)>;
    using OriginalFileDialogRunner = std::function<int(const ZyxImagePtr& image, QWidget* parent)>;

    // Creates the data, installs the built-in database and modules when missing, loads the database.
    // False when the modules folder, the database copy or the database load fails (no module matches).
    static bool initialize();
    static CAFModulesManager* instance();
    // Unloads the module database and deletes the data. Returns true.
    static bool release();
    // The dialogs are built on top of the manager: they register how they are run.
    static void setModulesDialogRunner(ModulesDialogRunner runner);
    static void setOriginalFileDialogRunner(OriginalFileDialogRunner runner);
    // Runs the registered original-file dialog for the image; rejected when none is registered.
    static int runOriginalFileDialogFor(const ZyxImagePtr& image, QWidget* parent);

    ~CAFModulesManager() override;

    void setProcessEngine(IProcessEngine* engine) { m_processEngine = engine; }
    IProcessEngine* processEngine() const { return m_processEngine; }

    // The process engine reports every opened image (null when the open failed) and resets before.
    virtual void onImageOpened(const ZyxImagePtr& image);
    // Forgets image, module and caches; puts a downloaded database in place when one waits.
    virtual void reset();
    void updateModuleAvailability();
    bool isImageOpened() const;
    ZyxImagePtr openedImage() const;

    // The calibration module loaded for the opened image, or null.
    virtual Zyx::CalibrationModule* calibrationModule() const;
    virtual CalibrationModuleInfo calibrationModuleInfo(Zyx::CalibrationModule* module) const;
    QString moduleDescription(const QString& name) const;
    // The file base name of the module loaded on the user's choice; empty when none.
    virtual QString arbitraryModuleName() const;
    // True when modules match the open image and the engine supports it.
    virtual bool isCalibrationModuleAvailable() const;
    // Identifiers (module names) of the modules matching the open image, in the database's order.
    QStringList matchingModules() const;
    // The same, one per calibration (its newest version), cached until the next reset.
    virtual QStringList matchingModuleIds() const;
    // Why no module fits the open image, for the user; empty when modules fit or no image is open.
    virtual QString noMatchReason() const;
    // That no module corrects the open image, and why when that is known.
    QString noModuleMessage() const;
    // The refusal of a file whose EXIF data some program other than the camera wrote.
    static QString notOriginalFileMessage();
    // Told when an undo or redo step names a camera's file whose EXIF data cannot be read again.
    static QString originalNotReadAgainMessage(const QString& path);
    // The parent of the dialogs and messages that ask for the original file: the program's window, which
    // is there whatever window was active last (none, while a closed message box hands back the focus).
    static QWidget* dialogParent();

    // EXIF data of the camera-original file.
    // True when the EXIF data in force come from the camera, not from our own software.
    virtual bool hasOriginalExif() const;
    // True at once with original EXIF data; otherwise asks for the original file until one with
    // usable EXIF data and a matching module is chosen (true) or the user cancels (false).
    virtual bool requestOriginalImageExif();
    // Drops EXIF data taken from another file and recomputes the availability.
    virtual void discardExternalExif();

    // Loads the named module (a module file's base name) for the open image.
    void loadArbitraryModule(const QString& name);
    void loadNamedModule(const QString& name);
    // Whether the named module is one of those matching the open image (any version of its calibration).
    bool fitsOpenImage(const QString& name) const;
    virtual void unloadCalibrationModule();
    // Remembers for the current image that the message about no usable module was shown.
    virtual void setNoModuleMessageShown();
    virtual bool isNoModuleMessageShown() const;

    // Module files.
    // Deletes the module file (name + ".caf" in the modules folder); true when it existed and went.
    // Otherwise failure, when given, says why, as the system does.
    virtual bool removeModuleFile(const QString& name, QString* failure = nullptr);
    // True when the module has a file of its own in the modules folder: a module that came with the
    // program lies in the program's folder, which the user cannot change, and cannot be deleted.
    virtual bool isModuleFileRemovable(const QString& name) const;
    // True when the installed module of this number must be updated.
    bool isModuleOutOfDate(const QString& name) const;
    Q_INVOKABLE bool removeCafModules();
    Q_INVOKABLE bool addCafModule(const QString& path, const QString& newName);
    Q_INVOKABLE bool addCafModules(const QString& folder);

    // The database.
    bool unloadDatabase();
    void deleteData();
    QString databaseVersion() const;
    // Checks for a newer database at most once a day.
    void checkDatabaseVersion();
    // Puts the downloaded temporary database in place of the module database.
    static void replaceDatabase();

    void deserialize(const QByteArray& state, bool processImage, const QString& text) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override { return QStringLiteral("CAFModulesManager_ID"); }

    // The private data, for the parts of the manager built in other units (the database update).
    Data* data() const { return d; }

signals:
    void detectedNewCafListVersion(const QString& installedVersion, const QString& newVersion);
    // A module chosen by the user (in the dialog, or again from a restored state) has been loaded.
    void arbitraryAvailableCalibrationModuleLoaded(bool loaded);

public slots:
    // Runs the module dialog for the matching modules and loads the chosen one; the dialog's result,
    // 0 without an image or when cancelled.
    virtual int showCalibrationModulesDialog();

private slots:
    void onDownloadManagerFinished(const QString& id);
    void onCalibrationModuleLoaded(Zyx::CalibrationModule* module);

protected:
    CAFModulesManager();
    QByteArray doSerialize() override;
    // Makes the given manager the process-wide instance (it is kept until exit).
    static void setInstance(CAFModulesManager* manager);
    // The dialogs, run through the registered runners (rejected when none is registered).
    virtual int runModulesDialog(const QStringList& ids, QString* chosenName, QWidget* parent);
    virtual int runOriginalFileDialog(QWidget* parent);

private:
    // Forgets the image and opens it again: availability recomputed, module and caches dropped.
    void reopenImage(const ZyxImagePtr& image);
    // Releases the loaded module and forgets the user's choice and the no-module message.
    void forgetModule();
    // Loads the module file of the name under the engine's lock; false, loading nothing, for a name
    // that is no plain file name.
    bool loadModuleFile(const QString& name);

    IProcessEngine* m_processEngine = nullptr;
    Data* d = nullptr;
};
