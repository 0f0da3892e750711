#include "CPhotoshopPluginApplication.h"

#include "CPhotoshopDialog.h"
#include "PluginThread.h"

#include "baseDialogs/AboutDlg.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/errStrings.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/pluginDataStructure.h"
#include "utilsDll/sharedConstants.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>
#include <QUuid>

#include <dlfcn.h>
#include <sys/statvfs.h>

#include <cstring>
#include <memory>
#include <new>

namespace ZYX_zox2 {
// The library's own error texts, built when the library is loaded.
CErrStrings g_errStrings;
} // namespace ZYX_zox2

namespace {

const QString kLoggerName = QStringLiteral("ZyxPhotoshop");

char* copyOf(const char* data, size_t size)
{
    if (!data || size == 0)
        return nullptr;
    char* copy = new char[size];
    std::memcpy(copy, data, size);
    return copy;
}

// The name of the process the library runs in: the host program.
QString currentProcessName()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
}

// Qt keeps pointers to the arguments for the application object's life.
int g_argc = 1;
char g_startArgument[] = "Zyx Orthix 2";
char g_aboutArgument[] = "kvvt3";
char* g_argv[] = {nullptr, nullptr};

std::unique_ptr<QApplication> makeApplication(char* argument)
{
    QCoreApplication::setAttribute(Qt::AA_PluginApplication);
    g_argc = 1;
    g_argv[0] = argument;
    return std::make_unique<QApplication>(g_argc, g_argv);
}

// No exception leaves the library: memory exhaustion and anything else become a cancellation the
// user has been told about.
template <typename Work>
SPErr runGuarded(Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        ZYX_zox2::g_errStrings.ShowOutOfMemoryDialog();
    } catch (...) {
        ZYX_zox2::g_errStrings.ShowUnhandledExceptionDialog();
        ZYX_LOG('D', QStringLiteral("Unhandled exception."));
    }
    return userCanceledErr;
}

} // namespace

qint64 requiredExchangeSpaceMiB(qint64 width, qint64 height)
{
    return width * height * 16 / 1048576 + 300;
}

bool getFreeTotalSpace(const QString& folder, double& total, double& available)
{
    struct statvfs info;
    if (statvfs(folder.toLocal8Bit().constData(), &info) != 0)
        return false;
    total = double(info.f_blocks) * double(info.f_frsize) / 1024 / 1024;
    available = double(info.f_bavail) * double(info.f_frsize) / 1024 / 1024;
    return true;
}

QString zyxApplicationPath()
{
    const QString name = QStringLiteral("ZyxOrthix2");
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&zyxApplicationPath), &info) && info.dli_fname) {
        const QDir libraryFolder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
        for (const QString& candidate : {libraryFolder.filePath(QStringLiteral("../bin/") + name), libraryFolder.filePath(name)}) {
            if (QFileInfo(candidate).isExecutable())
                return QDir::cleanPath(candidate);
        }
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? name : onPath;
}

CPhotoshopPluginApplication::CPhotoshopPluginApplication(int width_, int height_, int depth_, char* imageData_,
                                                         int iccSize_, char* iccData_, const std::string& xmp_,
                                                         char* pluginData_, uint32_t pluginDataSize_, bool showUI_,
                                                         const std::string& imageFileName_,
                                                         const std::string& hostVersion)
    : width(width_)
    , height(height_)
    , depth(depth_)
    , iccSize(iccSize_)
    , xmp(xmp_)
    , showUI(showUI_)
    , imageFileName(imageFileName_)
    , hostAppVersion(QString::fromStdString(hostVersion))
{
    // A geometry the exchange cannot carry keeps no pixels: the start then refuses it.
    const qint64 size = ZYX_zox2::exchangePictureSize(width, height, depth);
    imageDataSize = size > 0 ? uint32_t(size) : 0;
    // The host's state bytes are copied: the object frees them when the application returns new ones.
    pluginData = copyOf(pluginData_, pluginDataSize_);
    pluginDataSize = pluginData ? pluginDataSize_ : 0;
    ZYX_zox2::initLoggerForUtilsDll(ZYX_zox2::initLogger(nullptr, kLoggerName), kLoggerName);
    imageData = copyOf(imageData_, imageDataSize);
    if (!imageData)
        imageDataSize = 0;
    if (iccData_ && iccSize_ > 0)
        iccData = copyOf(iccData_, size_t(iccSize_));
    else
        iccSize = 0;
    hostAppName = currentProcessName();
}

CPhotoshopPluginApplication::~CPhotoshopPluginApplication()
{
    delete[] imageData;
    delete[] iccData;
    delete[] pluginData;
}

void CPhotoshopPluginApplication::deleteImageData()
{
    delete[] imageData;
    imageData = nullptr;
    imageDataSize = 0;
}

void CPhotoshopPluginApplication::deleteICCProfileData()
{
    delete[] iccData;
    iccData = nullptr;
    iccSize = 0;
}

void CPhotoshopPluginApplication::logString(const std::string& text)
{
    ZYX_LOG('D', QString::fromStdString(text));
}

SPErr CPhotoshopPluginApplication::start()
{
    ZYX_TRACE();
    // Failures inside the exchange are reported while the application object still exists; one in
    // building it, without.
    return runGuarded([this] {
        std::unique_ptr<QApplication> application = makeApplication(g_startArgument);
        ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();
        ZYX_zox2::g_errStrings.Retranslate();
        return runGuarded([this] { return exchangeWithApplication(); });
    });
}

SPErr CPhotoshopPluginApplication::exchangeWithApplication()
{
    // A picture the exchange cannot carry was never copied: it is refused before any space is asked for.
    if (!imageData)
        return ioErr;
    // The record goes into a folder of its own that only the user can enter.
    const QString temporaryFolder = ZYX_zox2::ExchangeFolder::parentFolder();
    double total = 0;
    double available = 0;
    if (!getFreeTotalSpace(temporaryFolder, total, available)
        || available < double(requiredExchangeSpaceMiB(width, height))) {
        ZYX_LOG('D', QStringLiteral("Too small free space!"));
        ZYX_zox2::g_errStrings.ShowSmallFreeSpaceDialog();
        return userCanceledErr;
    }
    ZYX_LOG('D', QStringLiteral("Image data size: %1").arg(imageDataSize));
    ZYX_LOG('D', QStringLiteral("Source image size: %1, %2").arg(width).arg(height));
    ZYX_LOG('D', QStringLiteral("Source image depth: %1").arg(depth));
    ZYX_LOG('D', QStringLiteral("Image file name: ") + QString::fromStdString(imageFileName));
    ZYX_LOG('D', QStringLiteral("Host app name: ") + hostAppName);
    ZYX_LOG('D', QStringLiteral("Host app version: ") + hostAppVersion);

    const ZYX_zox2::ExchangeFolder folder;
    if (folder.path().isEmpty()) {
        deleteImageData();
        return ioErr;
    }
    const QString path = folder.path() + QDir::separator() + QUuid::createUuid().toString();
    // The application only probes that it can connect: that tells it the plug-in still waits. Without
    // the server it would take the plug-in for gone and remove the result, so the exchange is refused,
    // with the reason, before anything is written or started.
    QLocalServer server;
    QString why;
    if (!ZYX_zox2::listenForExchange(server, path, &why)) {
        ZYX_LOG('D', QStringLiteral("No exchange with the application: ") + why);
        ZYX_zox2::g_errStrings.ShowNoExchangeDialog(why);
        deleteImageData();
        return ioErr;
    }
    ZYX_zox2::PSDataStructure data(path);
    data.clear();
    data.setInputPicture(imageData, imageDataSize, width, height, depth);
    data.setImageFileName(imageFileName);
    if (!xmp.empty())
        data.setExif(QString::fromUtf8(xmp.data(), int(xmp.size())));
    if (pluginData && pluginDataSize != 0)
        data.setPluginData(pluginData, pluginDataSize);
    data.setShowUI(showUI);
    data.setHostAppName(hostAppName);
    data.setHostAppVersion(hostAppVersion);
    data.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_CANCELED);
    if (iccData) {
        data.setIccProfile(iccData, iccSize);
        deleteICCProfileData();
    }
    const bool written = imageData && data.serializeMap();
    // One copy of the picture at a time: it is in the pixel file now.
    deleteImageData();
    if (!written)
        return ioErr;

    PluginThread thread(path);
    {
        ZYX_zox2::CPhotoshopDialog dialog(nullptr);
        // Queued into this thread: an application that ends before the wait begins still ends it.
        QObject::connect(&thread, &QThread::finished, &dialog, &QDialog::accept, Qt::QueuedConnection);
        thread.start(QThread::InheritPriority);
        try {
            ZYX_LOG('D', QStringLiteral("data.showUI()") + (showUI ? QStringLiteral("true") : QStringLiteral("false")));
            dialog.myExec(showUI);
        } catch (...) {
            ZYX_LOG('D', QStringLiteral("catch (...)"));
        }
        thread.wait();
    }

    SPErr result = userCanceledErr;
    if (!data.deserializeMap())
        return ioErr;
    ZYX_LOG('D', QStringLiteral("data.deserializeMap()"));
    const int exitCode = data.exitCode();
    if (exitCode == ZYX_zox2::ZYX_QTAPP_EXIT_CODE_FAILED) {
        ZYX_LOG('D', QStringLiteral("result = controlErr;"));
        result = controlErr;
    } else if (exitCode != ZYX_zox2::ZYX_QTAPP_EXIT_CODE_SUCCESS) {
        ZYX_LOG('D', QStringLiteral("exitCode = %1").arg(exitCode));
        ZYX_LOG('D', QStringLiteral("result = userCanceledErr;"));
        result = userCanceledErr;
    } else {
        ZYX_LOG('D', QStringLiteral("if(data.exitCode() == ZYX_QTAPP_EXIT_CODE_SUCCESS)"));
        // The record has checked that its pixel file holds exactly this many bytes at this depth.
        outWidth = data.pictureWidth();
        outHeight = data.pictureHeight();
        imageDataSize = uint32_t(data.pictureSize());
        imageData = copyOf(data.inputPicture(), imageDataSize);
        const QByteArray state = data.pluginData();
        delete[] pluginData;
        pluginData = copyOf(state.constData(), size_t(state.size()));
        pluginDataSize = pluginData ? uint32_t(state.size()) : 0;
        result = noErr;
    }
    return result;
}

SPErr CPhotoshopPluginApplication::showAbout()
{
    try {
        std::unique_ptr<QApplication> application = makeApplication(g_aboutArgument);
        ZYX_zox2::loadFonts();
        ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();
        ZYX_zox2::g_errStrings.Retranslate();
        ZYX_zox2::CAboutDlg about(nullptr);
        if (!ZYX_zox2::loadAppLogoIcon()) {
            QIcon icon;
            for (int size : {16, 32, 48, 96, 128, 256, 512, 1024})
                icon.addFile(QStringLiteral(":/icons/app_icon/logo_%1.png").arg(size));
            about.setWindowIcon(icon);
        }
        ZYX_zox2::setCustomStyleSheet(&about, false, QString());
        about.myExec();
    } catch (...) {
        return userCanceledErr;
    }
    return noErr;
}
