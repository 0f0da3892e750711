#include "baseDialogs/NativeDialogs.h"

#include "utilsDll/logger.h"
#include "utilsDll/nativeWindow.h"
#include "utilsDll/scripting.h"

#include <QFileInfo>

namespace ZYX_zox2 {

namespace {

const QString g_cancelAnswer = QStringLiteral("cancel");

bool isCancel(const QString& answer)
{
    return answer == g_cancelAnswer;
}

bool isCancel(const QStringList& answer)
{
    return answer.size() == 1 && answer.first() == g_cancelAnswer;
}

// Takes the prepared answer, or ends the script when there is none. The answer "cancel" is the dialog
// closed without a choice.
template <class T>
T takeAnswer(T& answer)
{
    if (answer.isEmpty()) {
        CScripting::getInstance()->fail(QStringLiteral("getOpenFileName have't got predefined value"));
    }
    T result;
    result.swap(answer);
    if (isCancel(result))
        return T();
    return result;
}

} // namespace

boost::shared_ptr<CNativeDialogs> CNativeDialogs::getInstance()
{
    static boost::shared_ptr<CNativeDialogs> s_spInstance;
    if (!s_spInstance)
        s_spInstance.reset(new CNativeDialogs);
    return s_spInstance;
}

void CNativeDialogs::setOpenFileNames(const QVariantList& paths)
{
    m_openFileNames.clear();
    for (const QVariant& path : paths)
        m_openFileNames.append(path.toString());
}

bool CNativeDialogs::takeOriginalFileName(QString* path)
{
    if (!CScripting::getInstance()->isScriptingMode() || m_originalFileName.isEmpty())
        return false;
    *path = isCancel(m_originalFileName) ? QString() : m_originalFileName;
    m_originalFileName.clear();
    return true;
}

QString CNativeDialogs::takeSaveFileName()
{
    QString path;
    path.swap(m_saveFileName);
    return path;
}

QString CNativeDialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    if (CScripting::getInstance()->isScriptingMode())
        return takeAnswer(m_openFileName);
    return NativeOpenPanel(parent, caption, folder, filter, selectedFilter, false).value(0);
}

QStringList CNativeDialogs::getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                             const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    if (CScripting::getInstance()->isScriptingMode())
        return takeAnswer(m_openFileNames);
    return NativeOpenPanel(parent, caption, folder, filter, selectedFilter, true);
}

QString CNativeDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& folderOrPath,
                                        const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    if (CScripting::getInstance()->isScriptingMode())
        return takeAnswer(m_saveFileName);
    // The shared save panel: it starts in the folder, or proposes the path's file name in the folder
    // before it, completes a name typed without an extension from the chosen file type, and writes
    // that type back.
    Q_UNUSED(parent)
    return MacOSNativeSavePanel(caption, folderOrPath, filter, selectedFilter);
}

QString CNativeDialogs::getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder,
                                             QFileDialog::Options)
{
    if (CScripting::getInstance()->isScriptingMode())
        return takeAnswer(m_existingDirectory);
    return NativeFolderPanel(parent, caption, folder);
}

} // namespace ZYX_zox2
