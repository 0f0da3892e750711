// The recording double answers the engine's calls and logs them in order.
#include <ZyxCorrectionEngine/Recorder.h>
#include <ZyxCorrectionEngine/ZyxCorrectionEngine.h>

#include <QtTest>

using namespace Zyx;

// Drives an agent and its targets through the recording engine and checks both what they answer
// and what they log. The log and the preset answers sit behind static Recorder calls, shared by
// every agent and target in the process, so each test starts from a reset. One test compares the
// whole log after a typical session; the other presets answers first and then reads them back
// through the ordinary engine calls.
class RecorderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so neither logged calls nor preset answers
    // carry over.
    void init() { Recorder::Reset(); }

    void logsCallsInOrder()
    {
        PixelData* pixels = PixelData::Create(kSampleTypeUInt8, kSampleLayoutInterleavedRGB, 600, 400);
        {
            Agent agent(pixels, Exif());
            Filter filter;
            Target* t = agent.AddTarget(kCorrectionModePreview, Dictionary(), &filter);
            QVERIFY(t);
            int w = 0, h = 0;
            // Scale 1 halves each side: 600x400 becomes 300x200.
            QVERIFY(t->ComputeScaledOutputSize(1, &w, &h));
            QCOMPARE(w, 300);
            QCOMPARE(h, 200);
            Dictionary d;
            d.SetValueForKey("KeystoningActive", true);
            t->SetParameters(d);
            QVERIFY(t->GetParameters() == d);
            float x = 0, y = 0;
            QVERIFY(t->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceOutputImage, 10.f, 20.f, x, y));
            QCOMPARE(x, 10.f);
            QVERIFY(agent.AddTarget("TestHisto", kCorrectionModePreview, d, &filter));
            ThreadGraph graph;
            Progress progress;
            QVERIFY(agent.ScheduleProcess("TestHisto", 2, nullptr, std::string(), &graph, &progress));
            QVERIFY(graph.Run(&progress, std::string()));
            QVERIFY(agent.RemoveTarget(t));
        }
        pixels->Release();
        // The whole list is compared, so an extra, missing or reordered call fails. Targets are
        // numbered in the order they were added, and GetParameters, though called above, leaves no
        // entry.
        const std::vector<std::string> expected = {
            "Agent::Agent 600x400", "Agent::AddTarget 3 -> T1", "T1.ComputeScaledOutputSize 1", "T1.SetParameters",
            "T1.ProjectPointCoordinates 0 InputImage OutputImage", "Agent::AddTarget TestHisto 3 -> T2",
            "Agent::ScheduleProcess TestHisto 2", "T2.Process 2", "Agent::RemoveTarget T1"};
        QCOMPARE(Recorder::Calls(), expected);
    }

    void answersAsTold()
    {
        Recorder::SetComputeResult(false);
        Recorder::SetPointsConfigurationValid(false);
        Dictionary out;
        out.SetValueForKey("CropRectAuto", ValueArray{0.1, 0.1, 0.8, 0.8});
        Recorder::SetOutputParameters(out);
        PixelData* pixels = PixelData::Create(kSampleTypeUInt8, kSampleLayoutInterleavedRGB, 60, 40);
        Agent agent(pixels, Exif());
        pixels->Release();
        Target* t = agent.AddTarget(kCorrectionModeOutput, Dictionary(), nullptr);
        QVERIFY(!t->ComputeScaledOutputImage(nullptr, 0, nullptr));
        // These points are the four distinct corners of the unit square, so the refusal comes from
        // the preset answer and not from their shape.
        QVERIFY(!Keystoning::IsPointsConfigurationValid(0, {0, 0, 1, 0, 1, 1, 0, 1}));
        Dictionary got;
        QVERIFY(t->CollectPreparedParameters(0, &got));
        QVERIFY(got == out);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(RecorderTest)
#include "tst_recorder.moc"
