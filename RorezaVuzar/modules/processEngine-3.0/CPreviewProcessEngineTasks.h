#pragma once

#include "CBaseProcessEngineTask.h"
#include "TileLedger.h"

// The whole initial (before) or result (after) image at the engine's low preview scale.
class CLoResProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT
public:
    CLoResProcessEngineTask(CProcessEngine& engine, bool isInitial, bool urgent);

    int priority() const override;
    bool needsFullPixels() const override { return false; }
    bool isInitial() const { return m_isInitial; }
    // Whether the last run delivered its image.
    bool succeeded() const { return m_succeeded; }

protected:
    void sendResult(PixelDataPtr pixels, const QSize& size) override;
    void onFailed() override;
    Zyx::Dictionary getDictionary() override;
    Zyx::Target* getTarget(const Zyx::Dictionary& dictionary) override;
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override { return Zyx::kSampleTypeUInt8; }

private:
    bool m_isInitial;
    int m_priorityOffset;
    bool m_urgent;
    bool m_succeeded = false;
};

// The part of one image a view shows, at the scale level the zoom asks for.
class CHiResProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT
public:
    CHiResProcessEngineTask(CProcessEngine& engine, bool isInitial, const QRect& rect, const QString& viewId,
                            bool last);

    int priority() const override { return 500; }
    void captureInputs() override;
    bool isInitial() const { return m_isInitial; }
    // What the tile would show if it were rendered from the engine's state now (GUI thread).
    STileInputs currentInputs() const;

protected:
    void sendResult(PixelDataPtr pixels, const QSize& size) override;
    bool isOutdated(const QSize& size) override;
    Zyx::Dictionary getDictionary() override;
    Zyx::Target* getTarget(const Zyx::Dictionary& dictionary) override;
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override { return Zyx::kSampleTypeUInt8; }

private:
    bool m_isInitial;
    QString m_viewId;
    // What this task's tile shows, taken with its inputs.
    STileInputs m_inputs;
};

// Both low-resolution images again, in one run, after the image was turned.
class CRotationProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT
public:
    CRotationProcessEngineTask(CProcessEngine& engine, RotationDirections::RotationDirectionsEnum relative,
                               RotationDirections::RotationDirectionsEnum absolute);

    void run() override;
    void captureInputs() override;
    int priority() const override { return 200; }
    bool needsFullPixels() const override { return false; }
    // Both previews are rendered by this task.
    QStringList supersededTaskIds() const override;

protected:
    void sendResult(PixelDataPtr, const QSize&) override {}
    Zyx::Dictionary getDictionary() override { return Zyx::Dictionary(); }
    Zyx::Target* getTarget(const Zyx::Dictionary&) override { return nullptr; }
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override { return Zyx::kSampleTypeUInt8; }

private:
    RotationDirections::RotationDirectionsEnum m_relative;
    RotationDirections::RotationDirectionsEnum m_absolute;
    CLoResProcessEngineTask m_initialTask;
    CLoResProcessEngineTask m_resultTask;
};

// A rectangle of one image at full resolution, for the loupe.
class CLoupeProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT
public:
    CLoupeProcessEngineTask(CProcessEngine& engine, bool isInitial, const QRect& rect);

    int priority() const override { return 600; }

protected:
    void sendResult(PixelDataPtr pixels, const QSize& size) override;
    Zyx::Dictionary getDictionary() override;
    Zyx::Target* getTarget(const Zyx::Dictionary& dictionary) override;
    bool isOutdated(const QSize& size) override;
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override { return Zyx::kSampleTypeUInt8; }

private:
    bool m_isInitial;
};
