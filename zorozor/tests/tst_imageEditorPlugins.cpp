// The filter and automation plug-ins in our test editor: the user's run hands the picture over,
// the automation plug-in removes the no-op step and replays the filter, which copies the result
// into the document; failures reach the host as its result codes.
#include "TestImageEditor.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <dlfcn.h>
#include <mutex>

namespace {

constexpr int16_t kFbar16 = 24946;
const uint32_t typeZyAF = ZYX_FOURCC('Z', 'y', 'A', 'F');
const uint32_t valueSetI = ZYX_FOURCC('S', 'e', 't', 'I');

// A handle on the stand-in Qt side while the test talks to it; closing it leaves the plug-ins'
// own handles as they are.
class FakeQtSide
{
public:
    explicit FakeQtSide(int flags = RTLD_NOW) : m_handle(dlopen(ZYX_FAKE_QT_SIDE, flags)) {}
    ~FakeQtSide()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    bool loaded() const { return m_handle != nullptr; }
    template <class F>
    F* fn(const char* name) const
    {
        return reinterpret_cast<F*>(dlsym(m_handle, name));
    }
    void configure(int width, int height, int startResult) const
    {
        fn<void(int, int, int)>("fakeConfigure")(width, height, startResult);
    }
    std::string calls() const { return fn<const char*()>("fakeCalls")(); }
    std::string text(int which) const { return fn<const char*(int)>("fakeApplicationText")(which); }

private:
    void* m_handle;
};

bool qtSideLoaded()
{
    return FakeQtSide(RTLD_NOW | RTLD_NOLOAD).loaded();
}

// How many handles dlclose has been given so far. Whether a closed library is then unloaded is the
// system's choice (a library may stay for good), so a test that asks whether a plug-in let the Qt side go
// counts the plug-in's close itself.
std::mutex g_closesGuard;
size_t g_closes = 0;

size_t closesSoFar()
{
    std::lock_guard<std::mutex> lock(g_closesGuard);
    return g_closes;
}

void fillDocument(TestImageEditor& editor, int width, int height, int depth)
{
    editor.document.width = width;
    editor.document.height = height;
    editor.document.depth = depth;
    editor.document.pixels.resize(size_t(width) * height * 3 * depth / 8);
    for (size_t i = 0; i < editor.document.pixels.size(); ++i)
        editor.document.pixels[i] = uint8_t(i * 7 + 3);
    editor.document.icc = {'I', 'C', 'C', 'D', 'A', 'T', 'A'};
    editor.document.xmp = "<x:xmpmeta/>";
    editor.document.path = "/photos/facade.tif";
    editor.history = {"Open"};
}

std::unique_ptr<TestImageEditor> editorWithPlugins(bool automation)
{
    auto editor = std::make_unique<TestImageEditor>();
    std::string error;
    if (!editor->loadFilter(ZYX_PS_FILTER, error) || (automation && !editor->loadAutomation(ZYX_PS_AUTOMATION, error)))
        qFatal("%s", error.c_str());
    if (automation && editor->startAutomation() != kSPNoError)
        qFatal("automation start-up failed");
    return editor;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The test program exports this dlclose (ENABLE_EXPORTS): the plug-ins' calls reach it before the C
// library's, to which it hands every call on.
extern "C" __attribute__((visibility("default"))) int dlclose(void* handle) noexcept
{
    static const auto next = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"));
    {
        std::lock_guard<std::mutex> lock(g_closesGuard);
        ++g_closes;
    }
    return next(handle);
}

class tst_imageEditorPlugins : public QObject
{
    Q_OBJECT

    QString home() const { return qEnvironmentVariable("ZOX2_HOME"); }

private slots:
    void init()
    {
        qputenv("ZYX_ORTHIX2_PLUGIN_LIBRARY", ZYX_FAKE_QT_SIDE);
        QDir(home()).removeRecursively();
    }

    void userRunThenReplay_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("resultWidth");
        QTest::addColumn<int>("resultHeight");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("8 bits, same size") << 8 << 40 << 30 << QStringList{"Dlt ", "filter SetI"};
        QTest::newRow("16 bits, same size") << 16 << 40 << 30 << QStringList{"Dlt ", "filter SetI"};
        QTest::newRow("8 bits, cropped") << 8 << 32 << 20 << QStringList{"Dlt ", "ImgS 32x20", "filter SetI"};
        QTest::newRow("16 bits, cropped") << 16 << 32 << 20 << QStringList{"Dlt ", "ImgS 32x20", "filter SetI"};
    }
    void userRunThenReplay()
    {
        QFETCH(int, depth);
        QFETCH(int, resultWidth);
        QFETCH(int, resultHeight);
        QFETCH(QStringList, events);
        FakeQtSide qtSide;
        qtSide.configure(resultWidth, resultHeight, 0);
        auto editor = editorWithPlugins(true);
        fillDocument(*editor, 40, 30, depth);
        const std::vector<uint8_t> original = editor->document.pixels;

        QCOMPARE(editor->runFilter(), int16_t(noErr));
        QCOMPARE(qtSide.text(0), std::string("<x:xmpmeta/>"));
        QCOMPARE(qtSide.text(1), std::string("/photos/facade.tif"));
        QCOMPARE(qtSide.text(2), std::string("24.1.2"));

        QStringList played;
        for (const std::string& event : editor->playedEvents)
            played << QString::fromStdString(event);
        QCOMPARE(played, events);
        // One history state for the whole correction, named after the automation plug-in.
        QCOMPARE(editor->history, (std::vector<std::string>{"Open", "Zyx Orthix 2 Automation"}));
        QCOMPARE(editor->document.width, resultWidth);
        QCOMPARE(editor->document.height, resultHeight);
        const auto& pixels = editor->document.pixels;
        QCOMPARE(pixels.size(), size_t(resultWidth) * resultHeight * 3 * depth / 8);
        if (resultWidth == 40) {
            for (size_t i = 0; i < pixels.size(); ++i)
                QCOMPARE(pixels[i], uint8_t(~original[i]));
        } else {
            QVERIFY(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0x5A; }));
        }
        // Both flags are down again and the plug-in object is gone.
        QVERIFY(!qtSide.fn<bool()>("isAutomationStarted")());
        QVERIFY(!qtSide.fn<bool()>("canFilterStart")());
        QCOMPARE(qtSide.fn<int()>("fakeApplicationIccSize")(), -1);
        QCOMPARE(editor->stopAutomation(), kSPNoError);
    }

    // Hosts differ from our editor: rows padded past the width, a resize refused, the automation
    // plug-in told of the filter event it plays itself. The result lands inside the document's
    // buffer at the host's stride, or not at all.
    void hostBehavioursThePluginsSurvive_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("refuseResize");
        QTest::addColumn<bool>("notifyOnPlays");
        QTest::addColumn<int>("resultWidth");
        QTest::addColumn<int>("resultHeight");
        QTest::addColumn<QStringList>("events");
        const QStringList replayed{"Dlt ", "filter SetI"};
        QTest::newRow("padded rows") << 16 << 5 << false << false << 40 << 30 << replayed;
        QTest::newRow("padded rows, cropped") << 8 << 7 << false << false << 32 << 20
                                              << QStringList{"Dlt ", "ImgS 32x20", "filter SetI"};
        QTest::newRow("resize refused, larger result") << 8 << 0 << true << false << 48 << 36 << QStringList{"Dlt "};
        QTest::newRow("resize refused, smaller result") << 16 << 3 << true << false << 32 << 20 << QStringList{"Dlt "};
        QTest::newRow("notified of its own replay") << 8 << 0 << false << true << 40 << 30 << replayed;
    }
    void hostBehavioursThePluginsSurvive()
    {
        QFETCH(int, depth);
        QFETCH(int, padding);
        QFETCH(bool, refuseResize);
        QFETCH(bool, notifyOnPlays);
        QFETCH(int, resultWidth);
        QFETCH(int, resultHeight);
        QFETCH(QStringList, events);
        FakeQtSide qtSide;
        qtSide.configure(resultWidth, resultHeight, 0);
        auto editor = editorWithPlugins(true);
        fillDocument(*editor, 40, 30, depth);
        editor->rowPadding = padding;
        editor->refuseResize = refuseResize;
        editor->notifyOnPlays = notifyOnPlays;
        const std::vector<uint8_t> original = editor->document.pixels;

        QCOMPARE(editor->runFilter(), int16_t(noErr));
        QVERIFY(!editor->outputOverrun);
        QStringList played;
        for (const std::string& event : editor->playedEvents)
            played << QString::fromStdString(event);
        QCOMPARE(played, events);
        const auto& pixels = editor->document.pixels;
        if (refuseResize) {
            // Nothing could be set: the document keeps its size, pixels and history.
            QCOMPARE(editor->document.width, 40);
            QVERIFY(pixels == original);
            QCOMPARE(editor->history, std::vector<std::string>{"Open"});
        } else {
            QCOMPARE(editor->history, (std::vector<std::string>{"Open", "Zyx Orthix 2 Automation"}));
            QCOMPARE(editor->document.width, resultWidth);
            if (resultWidth == 40) {
                for (size_t i = 0; i < pixels.size(); ++i)
                    QCOMPARE(pixels[i], uint8_t(~original[i]));
            } else {
                QVERIFY(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0x5A; }));
            }
        }
        QVERIFY(!qtSide.fn<bool()>("isAutomationStarted")());
        QCOMPARE(qtSide.fn<int()>("fakeApplicationIccSize")(), -1);
        QCOMPARE(editor->stopAutomation(), kSPNoError);
    }

    // The user leaves the program without saving: the document and its history stay as they were.
    void userCancels()
    {
        FakeQtSide qtSide;
        qtSide.configure(40, 30, userCanceledErr);
        auto editor = editorWithPlugins(true);
        fillDocument(*editor, 40, 30, 8);
        const std::vector<uint8_t> original = editor->document.pixels;
        QCOMPARE(editor->runFilter(), int16_t(userCanceledErr));
        QVERIFY(editor->document.pixels == original);
        QCOMPARE(editor->history, std::vector<std::string>{"Open"});
        QVERIFY(editor->playedEvents.empty());
        QCOMPARE(qtSide.fn<int()>("fakeApplicationIccSize")(), -1);
        QCOMPARE(editor->stopAutomation(), kSPNoError);
    }

    // A replay reads the marker key: only "SetI" of type "ZyAF" copies the result; a foreign type
    // is not ours (the plug-in keeps the library), another value is an error (the library goes).
    void replayMarker_data()
    {
        QTest::addColumn<bool>("canStart");
        QTest::addColumn<uint>("type");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("resultWidth");
        QTest::newRow("marker") << true << uint(typeZyAF) << uint(valueSetI) << int(noErr) << true << false << 40;
        QTest::newRow("other value") << true << uint(typeZyAF) << uint(ZYX_FOURCC('O', 't', 'h', 'r')) << int(kFbar16)
                                     << false << false << 40;
        QTest::newRow("foreign type") << true << uint(ZYX_FOURCC('O', 't', 'h', 'r')) << uint(valueSetI) << int(noErr)
                                      << false << true << 40;
        QTest::newRow("filter may not start") << false << uint(typeZyAF) << uint(valueSetI) << int(noErr) << false
                                              << true << 40;
        // A held result wider than the document (no resize came first) is not set.
        QTest::newRow("result larger than the document") << true << uint(typeZyAF) << uint(valueSetI) << int(kFbar16)
                                                         << false << false << 48;
    }
    void replayMarker()
    {
        QFETCH(bool, canStart);
        QFETCH(uint, type);
        QFETCH(uint, value);
        QFETCH(int, result);
        QFETCH(bool, copied);
        QFETCH(bool, kept);
        QFETCH(int, resultWidth);
        auto editor = editorWithPlugins(false);
        fillDocument(*editor, 40, 30, 8);
        const std::vector<uint8_t> original = editor->document.pixels;
        {
            FakeQtSide qtSide;
            qtSide.configure(resultWidth, 30, 0);
            QCOMPARE(editor->runFilter(), int16_t(noErr));
            qtSide.fn<void(bool)>("setAutomationStarted")(true);
            qtSide.fn<void(bool)>("setCanFilterStart")(canStart);
        }
        // The library may outlive the plug-in's close: the next case starts from a clean state either way.
        const auto reset = qScopeGuard([] {
            FakeQtSide qtSide;
            qtSide.fn<void(bool)>("setAutomationStarted")(false);
            qtSide.fn<void(bool)>("setCanFilterStart")(false);
            qtSide.fn<void()>("deletePhotoshopPluginApplication")();
        });
        QVERIFY(qtSideLoaded());  // the user's run keeps it for the replay
        const size_t closesBefore = closesSoFar();
        QCOMPARE(int(editor->replayFilter(type, value)), result);
        QVERIFY(!editor->outputOverrun);
        QCOMPARE(editor->document.pixels != original, copied);
        QCOMPARE(closesSoFar() - closesBefore, size_t(kept ? 0 : 1));
    }

    // The plug-ins' own logs: off without the switch; with it, each plug-in writes its own file in
    // the shared logger's folder (made when missing), whole lines of UTF-8, and a missing library or
    // entry point is logged, not shown, and changes nothing.
    void logsAndMissingLibrary()
    {
        const QString dataFolder = home() + QStringLiteral("/.local/share/Zyx Labs/zox2/");
        const QString logFolder = home() + QStringLiteral("/.local/state/Zyx Orthix 2/log/");
        QDir().mkpath(dataFolder);
        // The switch is read as every stored choice is: a value that is no choice leaves the log off.
        auto writeSwitch = [&dataFolder](const char* value) {
            QFile plist(dataFolder + QStringLiteral("Data.plist"));
            QVERIFY(plist.open(QIODevice::WriteOnly));
            plist.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                   "<key>ZyxPSPlugInLogEnabled</key>")
                        + value + "</dict></plist>\n");
        };
        writeSwitch("<string>maybe</string>");
        qputenv("ZYX_ORTHIX2_PLUGIN_LIBRARY", QByteArray(ZYX_PS_FILTER) + ".missing");
        {
            auto editor = editorWithPlugins(false);
            QCOMPARE(editor->aboutFilter(), int16_t(noErr));
        }
        QVERIFY(QDir(logFolder).isEmpty());

        writeSwitch("<string>1</string>");
        const QByteArray missing = QByteArray(ZYX_PS_FILTER) + ".manquée-無い";
        qputenv("ZYX_ORTHIX2_PLUGIN_LIBRARY", missing);
        auto editor = editorWithPlugins(true);
        fillDocument(*editor, 8, 6, 8);
        const std::vector<uint8_t> original = editor->document.pixels;
        QCOMPARE(editor->aboutFilter(), int16_t(noErr));
        QCOMPARE(editor->callAutomation(kSPInterfaceCaller, kSPInterfaceAboutSelector), kSPNoError);
        const QString filterLog = readAll(logFolder + QStringLiteral("PhotoshopPluginLog-Filter.log"));
        QVERIFY2(filterLog.contains(QStringLiteral(": ---Photoshop Filter Logger started---\n")), qPrintable(filterLog));
        QVERIFY2(filterLog.contains(QStringLiteral(": Try to load Qt library from ") + QString::fromUtf8(missing) + "\n"),
                 qPrintable(filterLog));
        QVERIFY(filterLog.contains(QStringLiteral(": Couldn't load Zyx Orthix 2 photoshop filter plug-in")) ||
                filterLog.contains(QStringLiteral("Error in Photoshop filter plug-in: Couldn't load")));
        QVERIFY(readAll(logFolder + QStringLiteral("PhotoshopPluginLog-Automation.log"))
                    .contains(QStringLiteral("Error in Photoshop automation plug-in: Couldn't load Zyx Orthix 2 photoshop automation plug-in")));

        // A library without one of the entry points is not bound: the run does nothing.
        qputenv("ZYX_ORTHIX2_PLUGIN_LIBRARY", ZYX_FAKE_QT_SIDE_WITHOUT_LOG);
        QCOMPARE(editor->runFilter(), int16_t(noErr));
        QVERIFY(editor->document.pixels == original);
        QVERIFY(readAll(logFolder + QStringLiteral("PhotoshopPluginLog-Filter.log"))
                    .contains(QStringLiteral("Error in Photoshop filter plug-in: Couldn't find function logDebugStr")));
        QCOMPARE(editor->stopAutomation(), kSPNoError);
    }

    void automationSelectors()
    {
        FakeQtSide qtSide;
        qtSide.configure(40, 30, 0);
        auto editor = std::make_unique<TestImageEditor>();
        std::string error;
        QVERIFY(editor->loadAutomation(ZYX_PS_AUTOMATION, error));
        QCOMPARE(editor->stopAutomation(), kSPNoError);  // nothing registered: nothing removed
        QCOMPARE(editor->startAutomation(), kSPNoError);
        QCOMPARE(editor->startAutomation(), kSPNoError);
        QCOMPARE(editor->notifierRegistrations, 1);
        QCOMPARE(editor->callAutomation(kPSPhotoshopCaller, kPSDoIt), kSPNoError);
        QCOMPARE(qtSide.calls(), std::string("log;"));
        QCOMPARE(editor->callAutomation("Some Caller", "Some Selector"), kSPNoError);
        QCOMPARE(editor->stopAutomation(), kSPNoError);
    }
};

QTEST_MAIN(tst_imageEditorPlugins)
#include "tst_imageEditorPlugins.moc"
