#pragma once
// Turns a module name, or the EXIF data of the open image, into a loaded calibration module. It only
// reads module files; the manager owns it, gives it the module list and receives its `loaded` signal.

#include "zyximageproxy.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace Zyx {
class CAFList;
class CalibrationModule;
class Exif;
}

class CalibrationModuleLoader : public QObject
{
    Q_OBJECT
public:
    explicit CalibrationModuleLoader(QObject* parent = nullptr);
    ~CalibrationModuleLoader() override;

    // The manager's module list; not owned. Always true.
    bool setCafList(Zyx::CAFList* list);
    // Loads the named module for the image, or, with an empty name, the first installed module whose
    // name the image's EXIF data match. Emits `loaded` before it returns unless there is nothing to try.
    void load(const ZyxImagePtr& image, const QString& name);
    void reset();
    // True when the image may be corrected with the module; asks for the camera-original file while
    // its size does not fit the module's camera.
    bool validateImage(Zyx::CalibrationModule* module);
    // Full paths of the installed module files (the user's or the program's) whose names begin with a
    // matching module name.
    QStringList candidateModuleFiles() const;
    QStringList matchingModuleNames(const Zyx::Exif& exif) const;

signals:
    // A load attempt ended: the module (the receiver owns and releases it), or null.
    void loaded(Zyx::CalibrationModule* module);
    void moduleIsUnavailableInDb();

protected:
    virtual void loadModule();

private:
    struct Private;
    std::unique_ptr<Private> p;
};
