// Stands in for the application when the plug-in side's library is tested: reads the exchange record
// as the application does and answers as ZYX_FAKE_OUTCOME asks: "success" hands back the picture
// without its last column and with every byte inverted, "cancel" ends without a result, "damaged"
// spoils the map file, "short" hands back a pixel file shorter than the record says, "killed" is
// stopped for good right after it has taken the picture.

#include <utilsDll/pluginDataStructure.h>

#include <QCoreApplication>
#include <QFile>

#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int at = arguments.indexOf(QStringLiteral("--process-image"));
    if (arguments.value(at - 2) != QLatin1String("--plugin-name") || arguments.value(at - 1) != QLatin1String("photoshop"))
        return 10;
    ZYX_zox2::PluginDataStructure record;
    record.setFilePath(arguments.value(at + 1));
    if (!record.deserializeMap())
        return 11;
    record.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_CANCELED);
    const QByteArray outcome = qgetenv("ZYX_FAKE_OUTCOME");
    if (outcome == "cancel")
        return 3;
    if (outcome == "killed")
        raise(SIGKILL);
    if (outcome == "damaged") {
        QFile map(record.fileName());
        map.open(QIODevice::WriteOnly | QIODevice::Truncate);
        map.write("\0\0\0\x05garbage", 11);
        return 0;
    }
    const int width = record.pictureWidth();
    const int height = record.pictureHeight();
    const int pixelBytes = 3 * record.pictureDepth() / 8;
    const QByteArray input(record.inputPicture(), int(record.pictureSize()));
    char* out = record.createOutputPicture(width - 1, height);
    if (!out)
        return 12;
    for (int y = 0; y < height; ++y) {
        for (int b = 0; b < (width - 1) * pixelBytes; ++b)
            out[y * (width - 1) * pixelBytes + b] = char(~input[y * width * pixelBytes + b]);
    }
    record.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_SUCCESS);
    record.setPluginData(QByteArray("window state"));
    if (!record.serializeMap())
        return 13;
    if (outcome == "short")
        QFile::resize(record.fileName() + QStringLiteral("-image"), 5);
    return 0;
}
