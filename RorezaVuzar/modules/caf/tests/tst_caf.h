#pragma once
// The calibration modules: matching the built-in database, the module files, the manager over a
// damaged database, and the camera's own file beside an exported copy.

#include <QObject>
#include <QTemporaryDir>

#include <string>

class TestCaf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void candidatesFollowTheExportedName_data();
    void candidatesFollowTheExportedName();
    void exportedCopyTakesCameraExif_data();
    void exportedCopyTakesCameraExif();
    void originalFileRequestSaysWhatTheFileLacks_data();
    void originalFileRequestSaysWhatTheFileLacks();

    void matchingFindsTheLens_data();
    void matchingFindsTheLens();
    void makerNoteNamesTheLens();
    void textLongerThanAnyNameIsJudgedByItsLength_data();
    void textLongerThanAnyNameIsJudgedByItsLength();
    void reasonQuotesTheStartOfALongName_data();
    void reasonQuotesTheStartOfALongName();
    void unnamedLensReasonSaysWhatTheDatabaseLacks_data();
    void unnamedLensReasonSaysWhatTheDatabaseLacks();
    void lensNameBreaksAtItsBlanksOnly_data();
    void lensNameBreaksAtItsBlanksOnly();
    void latestModuleName_data();
    void latestModuleName();

    void firstStartInstallsTheBuiltInFiles();
    void moduleFilesAddAndRemove_data();
    void moduleFilesAddAndRemove();
    void backupPutsTheOldFileBack_data();
    void backupPutsTheOldFileBack();
    void writerFailsWhole_data();
    void writerFailsWhole();
    void outdatedModulesAreRecognised_data();
    void outdatedModulesAreRecognised();
    void damagedDatabaseLosesNothing_data();
    void damagedDatabaseLosesNothing();

private:
    QTemporaryDir m_files;
};

class CAFModulesManager;
// The module manager, set up, with the photograph opened as the process engine reports it; null when
// the manager cannot be set up.
CAFModulesManager* managerWithImage(const QString& photo);

// Sets one EXIF tag of a file ("Exif.Image.Software") with exiv2; false when the file cannot be written.
bool signExif(const QString& path, const char* key, const std::string& value);
// The built-in module database of the build.
QString builtInDatabasePath();
