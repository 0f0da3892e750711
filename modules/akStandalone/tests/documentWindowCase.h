#pragma once
// What the document-flow tests of the main window share: the photographs they open (a baseline JPEG,
// the same picture progressive, turned by EXIF and as a 16-bit TIFF), the user's steps they are made of,
// and a start from the start page for each case, whatever the case before it left. Each step says whether
// it could be taken (a warning says why not), for the test to check with QVERIFY.

#include "dialogAnswerer.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

class CDocumentWindowCase : public QObject
{
    Q_OBJECT

protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The Open button, the photograph typed into the file dialog.
    bool openThroughTheWindow(const QString& file, CDialogAnswerer& answers);
    // A fresh folder for one case, open to the ordinary user the permission cases act as.
    QString folderFor(const QString& name) const;
    // The Save command of the File menu, then the options dialog's OK (as the Save button would).
    bool saveThroughTheMenu(CDialogAnswerer& answers);
    // Closes the picture without saving, so that the next case starts from the start page.
    bool discardPicture(CDialogAnswerer& answers);
    // A file dragged from a file manager and dropped on the window.
    bool dropOnWindow(const QString& file);
    bool showsStartPage() const;
    // The open tool's Apply button, when a tool is open.
    bool applyOpenTool();
    // A manual barrel correction of the given strength through the distortion palette: engine work that
    // leaves the crop tool open when the crop is on.
    bool touchDistortion(int strength);
    // A correction by hand, applied: each call a different strength, so each makes a different picture.
    bool changePicture();

    QTemporaryDir m_dir;
    QString m_photo;
    // The same picture as the other kinds of file users open.
    QString m_progressive;
    QString m_progressiveFullColour;  // colour not subsampled
    QString m_portrait;
    QString m_deepTiff;

protected slots:
    void initTestCase();
    void init();

private:
    int m_strength = 0;
};
