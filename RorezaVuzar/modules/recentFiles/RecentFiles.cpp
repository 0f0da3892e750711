/*
 * Keeps a list of file paths and mirrors it as a numbered menu. The constructor reads the list
 * from the settings and the destructor writes it back; adds and removals in between stay in
 * memory. Each of them changes the list and then rebuilds the whole menu, which stays empty until
 * setMenuAction has been called. A click comes back through the signal mapper as a list position,
 * and openRecentFile answers with the openFile signal or a warning.
 */
#include "RecentFiles.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSignalMapper>

namespace {

const QString g_recentFilesKey = QStringLiteral("recent-files");
const QString g_samplesOfferedKey = QStringLiteral("RecentFilesSampleImagesFirstStartup");
// Widest menu text in pixels, margin included.
const int g_maxMenuTextWidth = 400;

} // namespace

CRecentFiles::CRecentFiles(QWidget* messageParent_, QWidget* parent)
    : QMenu(parent)
    , mapper(new QSignalMapper(this))
    , messageParent(messageParent_)
{
    textMargin = 45;
    loadList();
    connect(mapper, &QSignalMapper::mappedInt, this, &CRecentFiles::onRecentFileClicked);
}

CRecentFiles::~CRecentFiles()
{
    ZYX_zox2::CSettings settings;
    settings.setValue(g_recentFilesKey, fileList);
    // Only the presence of this key counts, since loadList asks contains() and does not read the
    // value.
    settings.setValue(g_samplesOfferedKey, QString());
}

void CRecentFiles::loadList()
{
    ZYX_zox2::CSettings settings;
    fileList = settings.value(g_recentFilesKey).toStringList();
    // A stored list wins. With an empty one the samples key decides: once it has been written, an
    // emptied list stays empty.
    if (!fileList.isEmpty() || settings.contains(g_samplesOfferedKey))
        return;
    const QString samples = ZYX_zox2::getSamplePicturesLocation();
    if (samples.isEmpty())
        return;
    const QStringList names = QDir(samples).entryList(
        {QStringLiteral("*.jpeg"), QStringLiteral("*.jpg"), QStringLiteral("*.tiff"), QStringLiteral("*.tif")},
        QDir::Files, QDir::Unsorted);
    for (const QString& name : names) {
        if (fileList.size() >= maxCount)
            break;
        // No separator is added here, so the folder's path has to end in one.
        fileList.append(samples + name);
    }
}

void CRecentFiles::addRecentFile(const QString& path)
{
    // With A, B, C listed, adding C gives C, A, B. The match is on the exact text of the path.
    const int existing = fileList.indexOf(path);
    if (existing >= 0) {
        fileList.move(existing, 0);
    } else {
        if (fileList.size() >= maxCount)
            fileList.removeLast();
        fileList.prepend(path);
    }
    rebuildMenu();
}

void CRecentFiles::removeRecentFile(int index)
{
    if (index >= 0 && index < fileList.size())
        fileList.removeAt(index);
    rebuildMenu();
}

void CRecentFiles::clearRecentFiles()
{
    // The stored copy goes at once; the destructor later writes whatever the list holds by then.
    ZYX_zox2::CSettings().remove(g_recentFilesKey);
    fileList.clear();
    rebuildMenu();
}

void CRecentFiles::setMenuAction(QAction* action)
{
    menuAction = action;
    rebuildMenu();
}

bool CRecentFiles::openRecentFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        emit openFile(path);
        return true;
    }
    ZYX_ASSERT(messageParent);
    ZYX_zox2::CMessageBox::warning(
        messageParent, QCoreApplication::applicationName(),
        tr("The selected image could not be found. Please check that the file was not moved and that the disk is "
           "connected."),
        QMessageBox::Ok);
    return false;
}

void CRecentFiles::onRecentFileClicked(int index)
{
    if (index >= 0 && index < fileList.size())
        openRecentFile(fileList.at(index));
}

void CRecentFiles::rebuildMenu()
{
    if (!menuAction)
        return;
    menuAction->setEnabled(!fileList.isEmpty());
    // clear() deletes the menu's own actions, so their mappings are removed first, while the
    // pointers are still valid.
    for (QAction* action : actions())
        mapper->removeMappings(action);
    clear();
    for (int i = 0; i < fileList.size() && i < maxCount; ++i) {
        QAction* action = addAction(menuText(i));
        connect(action, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
        // The action is tied to a list position here, so a change of the list needs a rebuild to
        // keep clicks on the right entry.
        mapper->setMapping(action, i);
    }
}

QString CRecentFiles::menuText(int index) const
{
    const QString text = QStringLiteral("%1.  %2").arg(index + 1).arg(QFileInfo(fileList.at(index)).fileName());
    // The extension is always shown whole; only the part before it is shortened. A name without an
    // extension splits at the point after the number, so the whole name counts as the rest.
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    // For "photo.jpg" at index 0, head is "1.  photo" and rest is ".jpg". If rest is 25 pixels
    // wide, head may take 400 - 45 - 25 = 330 before it is cut.
    const QString head = text.left(dot);
    const QString rest = text.mid(dot);
    const QFontMetrics metrics(font());
    const int room = g_maxMenuTextWidth - textMargin - metrics.horizontalAdvance(rest);
    return metrics.elidedText(head, Qt::ElideRight, room) + rest;
}
