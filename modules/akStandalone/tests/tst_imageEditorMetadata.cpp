// The camera fields the program takes from the image editor's metadata packet: one value per
// element, and a packet full of elements left open is read in one pass, before the window shows.

#include "PSHelper.h"

#include <ZyxFramework/Exif.h>

#include <QtTest>

class tst_imageEditorMetadata : public QObject
{
    Q_OBJECT

private slots:
    void fieldsOfThePacket_data()
    {
        QTest::addColumn<QString>("xmp");
        QTest::addColumn<double>("focalLength");
        QTest::addColumn<QString>("maker");
        const QString open = QStringLiteral("<tiff:Make><exif:FocalLength>").repeated(40000);
        QTest::newRow("elements") << QStringLiteral("<exif:FocalLength>240/10</exif:FocalLength><tiff:Make>Zyx</tiff:Make>")
                                  << 24.0 << QStringLiteral("Zyx");
        QTest::newRow("plain number, then a rational")
            << QStringLiteral("<exif:FocalLength>24</exif:FocalLength><exif:FocalLength>50/1</exif:FocalLength>") << 50.0
            << QString();
        QTest::newRow("attribute form") << QStringLiteral("<rdf:Description exif:FocalLength=\"24/1\" tiff:Make=\"Zyx\"/>")
                                        << 0.0 << QString();
        QTest::newRow("one maker per element")
            << QStringLiteral("<tiff:Make>Zyx</tiff:Make><tiff:Model>A</tiff:Model><tiff:Make>Other</tiff:Make>") << 0.0
            << QStringLiteral("Zyx");
        // About a megabyte of elements that never close, then the camera's own.
        QTest::newRow("a megabyte of open elements")
            << open + QStringLiteral("<exif:FocalLength>350/10</exif:FocalLength><tiff:Make>Zyx</tiff:Make>") << 35.0
            << QStringLiteral("Zyx");
        QTest::newRow("open elements only") << open << 0.0 << QString();
    }
    void fieldsOfThePacket()
    {
        QFETCH(QString, xmp);
        QFETCH(double, focalLength);
        QFETCH(QString, maker);
        Zyx::Exif* exif = xmpToExif(xmp, QByteArray());
        QCOMPARE(exif->GetValue(Zyx::Exif::kMetaDataFocalLengthKey).AsDouble(), focalLength);
        QCOMPARE(QString::fromStdString(exif->GetValue(Zyx::Exif::kMetaDataMakerKey).AsString()), maker);
        exif->Release();
    }
};

QTEST_APPLESS_MAIN(tst_imageEditorMetadata)
#include "tst_imageEditorMetadata.moc"
