#include "CGlobalStrings.h"
#include "CustomWindowsStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QtTest>

class tst_StandaloneStart : public QObject
{
    Q_OBJECT
private slots:
    void fileDialogFilterFileTypes_data();
    void fileDialogFilterFileTypes();
    void englishOpenFilterListsJpegAndTiffPatterns();
    void styleDrawsNoFocusFrameAndFlatDisabledText();
};

void tst_StandaloneStart::fileDialogFilterFileTypes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("types");
    CGlobalStrings strings;
    QTest::newRow("tiff") << strings.tiffFileFilter() << QStringList{".tiff", ".tif"};
    QTest::newRow("jpeg") << strings.jpegFileFilter() << QStringList{".jpeg", ".jpg"};
    QTest::newRow("save filter") << strings.saveFileFilter() << QStringList();
    QTest::newRow("other") << QStringLiteral("TIFF") << QStringList();
}

void tst_StandaloneStart::fileDialogFilterFileTypes()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, types);
    CGlobalStrings strings;
    QCOMPARE(strings.fileDialogFilterFileTypes(filter), types);
}

void tst_StandaloneStart::englishOpenFilterListsJpegAndTiffPatterns()
{
    CGlobalStrings strings;
    QCOMPARE(strings.openFileFilter(), QStringLiteral("Image files (*.jpg *.jpeg *.tiff *.tif)"));
    QCOMPARE(strings.saveFileFilter(),
             QStringLiteral("JPEG Image files (*.jpg *.jpeg);;TIFF Image files (*.tiff *.tif)"));
    QVERIFY(strings.openFileWithRawFilter().endsWith(QStringLiteral("*.dng *.rwl)")));
    QCOMPARE(strings.cameraNotSupportedString(),
             QStringLiteral("This image cannot be processed since it was taken with a camera that is not "
                            "supported by this version of Zyx Orthix."));
    QCOMPARE(strings.savedFileNameSuffix(), QStringLiteral("_ZyxPE"));
}

void tst_StandaloneStart::styleDrawsNoFocusFrameAndFlatDisabledText()
{
    CustomWindowsStyle style;
    QCOMPARE(style.styleHint(QStyle::SH_EtchDisabledText), 0);
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    QStyleOptionFocusRect option;
    option.rect = QRect(0, 0, 20, 20);
    option.palette = QApplication::palette();
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    painter.end();
    QImage empty(20, 20, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    QCOMPARE(canvas, empty);
}

QTEST_MAIN(tst_StandaloneStart)
#include "tst_standaloneStart.moc"
