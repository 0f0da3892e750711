// The image editor's plug-ins over the real Qt side library and the real program: a script plays
// the user in the program's window. The user's run hands the picture over and back, the automation
// plug-in replays the held result into the document under one history state; a cancelled run
// leaves the document as it was.
#include "TestImageEditor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A smooth picture: the program's engine resamples it, so a pattern of single pixels would blur.
void fillDocument(TestImageEditor& editor, int width, int height, int depth)
{
    auto& document = editor.document;
    document.width = width;
    document.height = height;
    document.depth = depth;
    document.pixels.assign(size_t(width) * height * 3 * depth / 8, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double channels[3] = {double(x) / (width - 1), double(y) / (height - 1), 0.5};
            for (int c = 0; c < 3; ++c) {
                const size_t index = (size_t(y) * width + x) * 3 + c;
                if (depth == 8) {
                    document.pixels[index] = uint8_t(std::lround(channels[c] * 255));
                } else {
                    const uint16_t value = uint16_t(std::lround(channels[c] * 65535));
                    std::memcpy(document.pixels.data() + index * 2, &value, 2);
                }
            }
        }
    }
    document.xmp = "<x:xmpmeta/>";
    document.path = "/photos/facade.tif";
    editor.history = {"Open"};
}

// The largest difference between two documents of one geometry, in 8-bit steps.
double largestDifference(const TestImageEditor::Document& a, const std::vector<uint8_t>& b)
{
    double largest = 0;
    const size_t samples = a.pixels.size() * 8 / a.depth;
    for (size_t i = 0; i < samples; ++i) {
        double difference = 0;
        if (a.depth == 8) {
            difference = std::abs(int(a.pixels[i]) - int(b[i]));
        } else {
            uint16_t x = 0;
            uint16_t y = 0;
            std::memcpy(&x, a.pixels.data() + i * 2, 2);
            std::memcpy(&y, b.data() + i * 2, 2);
            difference = std::abs(int(x) - int(y)) / 257.0;
        }
        largest = std::max(largest, difference);
    }
    return largest;
}

} // namespace

class tst_imageEditorRoundTrip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    QString startsFile() const { return m_folder.filePath(QStringLiteral("starts")); }
    int programStarts() const
    {
        QFile file(startsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    }
    void writeScript(const QByteArray& body)
    {
        QFile script(m_folder.filePath(QStringLiteral("user.js")));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(body);
    }
    std::unique_ptr<TestImageEditor> editorWithPlugins()
    {
        auto editor = std::make_unique<TestImageEditor>();
        std::string error;
        if (!editor->loadFilter(ZYX_PS_FILTER, error) || !editor->loadAutomation(ZYX_PS_AUTOMATION, error))
            qFatal("%s", error.c_str());
        if (editor->startAutomation() != kSPNoError)
            qFatal("automation start-up failed");
        return editor;
    }

private slots:
    // The library copy finds the wrapper as "<library folder>/../bin/ZyxOrthix2"; the wrapper counts
    // its starts and hands the real program the script.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("lib")));
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("bin")));
        const QString library = m_folder.filePath(QStringLiteral("lib/libPhotoshopPlugin-qtzox2.so"));
        QVERIFY(QFile::copy(QStringLiteral(ZYX_QT_SIDE), library));
        const QString wrapper = m_folder.filePath(QStringLiteral("bin/ZyxOrthix2"));
        QFile file(wrapper);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\necho start >> '%1'\nexec '%2' \"$@\" --script '%3'\n")
                       .arg(startsFile(), QStringLiteral(ZYX_PROGRAM), m_folder.filePath(QStringLiteral("user.js")))
                       .toUtf8());
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeUser));
        qputenv("ZYX_ORTHIX2_PLUGIN_LIBRARY", library.toUtf8());
    }

    void init()
    {
        QDir(qEnvironmentVariable("ZOX2_HOME")).removeRecursively();
        QFile::remove(startsFile());
    }

    // The user saves in the program: the result comes back through the automation plug-in's replay
    // of the filter, which copies what the library holds without starting the program again.
    void handBackThenReplay_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("16 bits") << 16;
        QTest::newRow("8 bits") << 8;
    }
    void handBackThenReplay()
    {
        QFETCH(int, depth);
        writeScript("scripting.startTest.connect(function() {\n"
                    "  scripting.wait(300);\n"
                    "  mainWindow.saveOpenedFile();\n"
                    "});\n");
        auto editor = editorWithPlugins();
        fillDocument(*editor, 96, 64, depth);
        const std::vector<uint8_t> original = editor->document.pixels;
        QCOMPARE(editor->runFilter(), int16_t(noErr));
        // The automation plug-in's replay ran inside the user's run and started nothing.
        QCOMPARE(programStarts(), 1);
        QVERIFY(std::find(editor->playedEvents.begin(), editor->playedEvents.end(), "filter SetI")
                != editor->playedEvents.end());
        QCOMPARE(editor->history, (std::vector<std::string>{"Open", "Zyx Orthix 2 Automation"}));
        QCOMPARE(editor->document.width, 96);
        QCOMPARE(editor->document.height, 64);
        QCOMPARE(editor->document.depth, depth);
        QCOMPARE(editor->document.pixels.size(), original.size());
        const double difference = largestDifference(editor->document, original);
        // The window offers no correction to a script yet: the picture comes back as it went.
        QVERIFY2(difference <= 2.0, qPrintable(QString::number(difference)));
        QCOMPARE(editor->stopAutomation(), kSPNoError);
    }

    // The user leaves the program without saving.
    void userCancels()
    {
        writeScript("scripting.startTest.connect(function() {\n"
                    "  scripting.wait(300);\n"
                    "  mainWindow.closeApp();\n"
                    "});\n");
        auto editor = editorWithPlugins();
        fillDocument(*editor, 96, 64, 8);
        const std::vector<uint8_t> original = editor->document.pixels;
        QCOMPARE(editor->runFilter(), int16_t(userCanceledErr));
        QCOMPARE(programStarts(), 1);
        QVERIFY(editor->document.pixels == original);
        QCOMPARE(editor->history, std::vector<std::string>{"Open"});
        QVERIFY(editor->playedEvents.empty());
        QCOMPARE(editor->stopAutomation(), kSPNoError);
    }
};

// The image editor is no Qt program: the plug-in's library makes the process's only application object,
// after the attributes it sets for one. An application of the test's own would already stand.
QTEST_APPLESS_MAIN(tst_imageEditorRoundTrip)
#include "tst_imageEditorRoundTrip.moc"
