#pragma once

#include "CBaseProcessEngineTask.h"
#include "IProcessEngine.h"
#include "zyximageproxy.h"

#include <ZyxFramework/Image.h>

#include <boost/shared_ptr.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace Zyx {
class Agent;
class Filter;
}

// An output task renders through a target of its own on the engine's agent, added for its one render
// and removed again when the task goes, so that output targets do not pile up in the agent.
class COutputTargetTask : public CBaseProcessEngineTask
{
    Q_OBJECT
public:
    COutputTargetTask(CProcessEngine& engine, int correctionMode);
    ~COutputTargetTask() override;
    // Also keeps the engine's agent alive while the task lives.
    void captureInputs() override;

protected:
    // Called under the image-processing mutex by the processing step.
    Zyx::Target* getTarget(const Zyx::Dictionary& dictionary) override;

private:
    int m_correctionMode;
    boost::shared_ptr<Zyx::Agent> m_agent;
    Zyx::Target* m_target = nullptr;
};

// A thumbnail of a snapshot's parameters (of the initial dictionary for an empty name), fitted to
// 500 x 500 pixels, computed at the largest power-of-two reduction that keeps that size.
class CSnapshotProcessEngineTask : public COutputTargetTask
{
    Q_OBJECT
public:
    CSnapshotProcessEngineTask(CProcessEngine& engine, const QString& snapshotName);
    int priority() const override { return 600; }

    // The scale level for an image whose longer side is `longestSide` pixels.
    static unsigned int scaleForLongestSide(int longestSide);

protected:
    void sendResult(PixelDataPtr pixels, const QSize& size) override;
    Zyx::Dictionary getDictionary() override;
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override { return Zyx::kSampleTypeUInt8; }

private:
    QString m_snapshotName;
};

// The corrected image at full resolution: written to a JPEG or TIFF file band by band with the source's
// EXIF data, XMP and colour profile (CCorrectedImageFile), or handed to the engine whole for the
// image-editor host. Every save request is answered exactly once with fileSaveCompleated (and this task's
// own processed signal), also when the queue drops it before it runs.
class CSaveProcessEngineTask : public COutputTargetTask
{
    Q_OBJECT
public:
    // Writes a file; format -1 takes it from the path's extension.
    CSaveProcessEngineTask(CProcessEngine& engine, const QString& filePath, int jpegQuality, bool tiffCompression,
                           bool is8Bit, Zyx::FileFormat fileFormat);
    // Hands the pixels back for the image-editor host.
    CSaveProcessEngineTask(CProcessEngine& engine, bool is8Bit);

    int priority() const override { return 100; }
    void captureInputs() override;
    void onDiscarded() override;

protected:
    // A file is written in bands; the image-editor hand-back takes the pixels whole.
    bool processAndSend() override;
    void sendResult(PixelDataPtr pixels, const QSize& size) override;
    void onFailed() override;
    Zyx::Dictionary getDictionary() override;
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override;

private:
    // Tells the GUI thread: on success of a file save the saved state becomes the reference for change
    // detection; then fileSaveCompleated(ok).
    void answer(bool ok, const PixelDataPtr& hostPixels = PixelDataPtr());

    bool m_saveToFile;
    QString m_filePath;
    bool m_is8Bit;
    bool m_tiffCompression;
    int m_jpegQuality;
    int m_fileFormat;
    bool m_answered = false;
    EFileProblem m_problem = EFileProblem::None;
    std::vector<std::string> m_unsaidMetadata;
    // Captured on the GUI thread when the task is handed to the pool.
    ZyxImagePtr m_image;
    Zyx::Dictionary m_savedParameters;
    QVector<QPointF> m_savedPoints;
};

// The corrected image for printing at a physical size and resolution.
class CPrintProcessEngineTask : public COutputTargetTask
{
    Q_OBJECT
public:
    CPrintProcessEngineTask(CProcessEngine& engine, const QString& sizeUnit, int resolution, double width,
                            double height);
    int priority() const override { return 350; }
    const Zyx::Dictionary& outputParameters() const { return m_outputParameters; }

protected:
    void sendResult(PixelDataPtr pixels, const QSize& size) override;
    Zyx::Dictionary getDictionary() override;
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override { return Zyx::kSampleTypeUInt8; }

private:
    Zyx::Dictionary m_outputParameters;
};

// Another image file rendered with a given dictionary and written to a second file band by band, on its own
// agent.
class CBatchProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT
public:
    CBatchProcessEngineTask(CProcessEngine& engine, const Zyx::Dictionary& dictionary, const QString& sourcePath,
                            const QString& outputPath, int jpegQuality, bool tiffCompression, bool is8Bit,
                            Zyx::FileFormat fileFormat);
    ~CBatchProcessEngineTask() override;
    int priority() const override { return 100; }
    // It loads its own image.
    bool needsFullPixels() const override { return false; }
    void onDiscarded() override;

protected:
    bool processAndSend() override;
    void onFailed() override;
    Zyx::Dictionary getDictionary() override;
    Zyx::Target* getTarget(const Zyx::Dictionary& dictionary) override;
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override;

private:
    Zyx::Dictionary m_parameters;
    QString m_outputPath;
    int m_jpegQuality;
    bool m_tiffCompression;
    bool m_is8Bit;
    int m_fileFormat;
    ZyxImagePtr m_source;
    boost::shared_ptr<Zyx::Agent> m_agent;
    Zyx::Filter* m_filter = nullptr;
    bool m_answered = false;
};
