#pragma once

#include "IProcessEngine.h"
#include "OpenStage.h"
#include "TileLedger.h"

#include "utilsDll/scriptRead.h"


#include <QImage>
#include <QList>
#include <QMap>
#include <atomic>
#include <mutex>
#include <thread>
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <boost/shared_ptr.hpp>

#include <memory>

class CEnginePoolTask;
class CHandBack;
struct OriginalExif;
class CPETaskManager;
class QThreadPool;
namespace Zyx {
class Agent;
class Filter;
class Image;
class Progress;
class Target;
}

Q_DECLARE_METATYPE(Zyx::Dictionary)

// The process engine: the only bridge between the interface and the correction engine. It keeps the opened
// image, the parameters of the initial (before) and the current (after) image, the snapshots and the
// keystoning points, queues every request as a task and starts one task at a time on a thread of its own
// when its 200 ms debounce timer fires. Results come back as signals on the GUI thread.
//
// The implementation is split by topic over CProcessEngine_*.cpp.
class CProcessEngine : public QObject, public IProcessEngine
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface IProcessEngine)

public:
    CProcessEngine();
    ~CProcessEngine() override;

    // Change detection and reset.
    Q_INVOKABLE ZYX_SCRIPT_READ bool isPictureChanged() const override;
    void setCropFromValueArray(const Zyx::ValueArray& rect) override;
    PixelDataPtr processThumbnailImage(const Zyx::Dictionary& dictionary, const PixelDataPtr& thumbnail) override;
    void clearAllParams() override;
    void clearResultParams(bool withCrop) override;
    bool isAnyCorrectionApplyed(bool withoutRotation) const override;
    Q_INVOKABLE ZYX_SCRIPT_READ bool isPictureLoaded() override;
    // Whether a task of this engine runs (from its start until its end has come back to this thread).
    Q_INVOKABLE ZYX_SCRIPT_READ bool isProcessingActive() override;
    // Returns once no task of this engine runs, handling every event meanwhile: the running task hands its
    // results to this thread and waits for them to be taken.
    void waitForRunningTask() override;
    QObject* getQObject() override;
    EFileProblem lastFileProblem() const override { return m_lastFileProblem; }
    std::vector<std::string> lastSaveUnsaidMetadata() const override { return m_lastSaveUnsaidMetadata; }

    // State capture.
    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool processImage, const QString& text) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

    // Dictionary views.
    Q_INVOKABLE virtual ZYX_SCRIPT_READ QString getBeforeDictionary();
    Q_INVOKABLE virtual ZYX_SCRIPT_READ QString getAfterDictionary();
    Zyx::Dictionary getLastTransformInParams() const override;
    Zyx::Dictionary getLastTransformOutParams() const override;
    Zyx::Dictionary removeCorrectionsFromDictionary(const Zyx::Dictionary& dictionary,
                                                    const CorrectionTypesMask& corrections) override;
    Zyx::Dictionary extractCorrectionsFromDictionary(const Zyx::Dictionary& dictionary,
                                                     const CorrectionTypesMask& corrections) override;

    // Point mapping.
    QVector<QPointF> mapPoints(QVector<QPointF> points, int mode) override;
    QVector<QPointF> mapPointsExcluding(QVector<QPointF> points, int mode,
                                        const CorrectionTypesMask& corrections) override;
    QVector<QPointF> mapPointsOnly(QVector<QPointF> points, int mode, const CorrectionTypesMask& corrections) override;
    QPointF mapPoint(QPointF point, int mode) override;
    QPointF mapPointExcluding(QPointF point, int mode, const CorrectionTypesMask& corrections) override;
    QPointF mapPointOnly(QPointF point, int mode, const CorrectionTypesMask& corrections) override;
    QSize getOriginalImageSize() override;

    // Crop.
    QRectF getCropParameters() override;
    QRectF getCropRect() override;
    QRectF getCropRectAuto() override;
    QRectF getCropRectKept() override;
    void setCropRect(const QRectF& rect) override;
    void setIgnoreCropRatio(bool ignore) override;

    // Image information.
    int getCurrentImageRotation() override;
    QString getExifFileName() override;
    void removeCalibrationProfile() override;
    bool isWideFieldOfView() override;

    QPointF constrainPointToImage(const QPointF& point) override;
    bool isFieldOfViewWellEstimated() override;
    Zyx::Dictionary prepareDictionary(const Zyx::Dictionary& dictionary, QSize* outputSize) override;

    // Helpers of the engine's own source, public for its tasks and tests.
    static bool isDefaultKeystoningPoints(const QVector<QPointF>& points);
    static int rotationForExifOrientation(int orientation);
    void applyExifOrientation(Zyx::Image* image);
    // Brings "OutputRotation" of every dictionary in step with the current rotation.
    void updateOutputRotationEntries();
    // Restarts the debounce timer while an image is open; true when it did.
    bool processImage();
    CPETaskManager* taskManager() const { return m_taskManager; }
    // The wait the processing timer was last armed with, or -1 while it is idle.
    int armedProcessingWait() const;
    // Targets the agent of the opened image holds (0 without one).
    int agentTargetCount() const;
    // Which pixels of the opened picture the engine works on.
    COpenStage::Stage openStage() const { return m_openStage.stage(); }
#ifdef ZYX_TEST_HOOKS
    // Tests keep decoded full pixels back while held, to act on the coarse ones; letting go puts them
    // in place as soon as no task runs.
    void holdFullImage(bool held);
#endif

public slots:
    void createSnaphot(QString name) override;
    void deleteSnapshot(QString name) override;
    void renameSnapshot(QString newName, QString oldName) override;
    void updateSnapshot(QString name, bool isCurrent) override;
    virtual void reprocessSnapshot(QString name, bool isCurrent);
    void recallSnapshot(QString name) override;

    void onCEPropertyIntChanged(const QString& propertyName, int val) override;
    void onCEPropertyFloatChanged(const QString& propertyName, float val) override;
    void onCEPropertyStringChanged(const QString& propertyName, const QString& val) override;
    void onCEPropertyBoolChanged(const QString& propertyName, bool val) override;
    void onCEPropertyValueArrayChanged(const QString& propertyName, const Zyx::ValueArray& array) override;
    void removeCEProperty(const QString& propertyName) override;
    void forceProcessImage() override;
    bool addCEDictionaryParameters(Zyx::Dictionary dictionary) override;
    void setNormolizedKeystoningPointsOnOriginalImage(QVector<QPointF> points) override;
    QVector<QPointF> getNormolizedKeystoningPointsOnOriginalImage() override;
    void resetBeforeOpen() override;
    bool openFile(const QString& path) override;
    bool readFileAhead(const QString& path) override;
    // The file's picture, or null with problem set (also for a picture under 32 pixels). coarse tells
    // whether it holds only the file's coarse pixels, whose full decode openFile starts. Touches no member,
    // so that it runs on any thread.
    static Zyx::Image* loadImageFile(const QString& path, Zyx::FileFormat format, bool* coarse, EFileProblem* problem);
    Zyx::FileFormat generateFileFormat(QString filePath);
    void saveOpenedFile(const QString& path, int jpgCompression, bool tiffCompress, bool tiffConvert,
                        const Zyx::FileFormat fileFormat) override;
    bool saveOpenedFileSync(const QString& path, int jpgCompression, bool tiffCompress, bool tiffConvert,
                            const Zyx::FileFormat fileFormat) override;
    bool openImage(ZyxImagePtr image) override;
    PixelDataPtr processOpenedImageForPS() override;
    void setCurrentDictionaryAsSaveDictionary() override;
    bool isImageProcessingNeeded(QByteArray oldProcessEngineState, QByteArray newProcessEngineState) override;
    bool hasTasksForProcessing() override;
    // A script may name these: they take nothing and say so. The lock is the program's own, held for a
    // scope (IProcessEngine::ImageProcessingHold): kept across events it would hold every render after.
    void lockImageProcessing();
    void unLockImageProcessing();
    void processLoResInitialImage() override;
    void processLoResResultImage() override;
    void processHiResImage(bool isInitial, const QString& viewID, const QRect& rect) override;
    void enableProcessingHiResRect(bool isInitial, QString viewID, bool enable) override;
    void processLoupeRect(bool isInitial, const QRect& rect) override;
    void processResultImageForPrinting(qreal outputWidth, qreal outputHeight, const QString& outputSizeUnit,
                                       int outputResolutionInDPI) override;
    void createImageForSnapshot(const QString& name) override;
    void calculateImageSize() override;
    void rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum direction) override;
    void rotateImageFromCurrentState(RotationDirections::RotationDirectionsEnum direction) override;
    Zyx::Dictionary getHistogramData(bool forInitialImage) override;
    QSize getSizeOfProcessedInitialImage() override;
    QSize getSizeOfProcessedResultImage() override;
    QSize getCashedSizeOfProcessedInitialImage() override;
    QSize getCashedSizeOfProcessedResultImage() override;
    QString inputFormat() override;
    QString inputMegapixels() override;
    QString bodyMaker() override;
    std::vector<Zyx::LeftOutNote> leftOutMetadataNotes(Zyx::FileFormat saveFormat = Zyx::kFileFormatUnknown) override;
    bool isMetadataLeftOut() override;
    QString bodyModel() override;
    QString lens() override;

public:
    Q_INVOKABLE ZYX_SCRIPT_READ [[nodiscard]] double getCropLeft();
    Q_INVOKABLE ZYX_SCRIPT_READ [[nodiscard]] double getCropTop();
    Q_INVOKABLE ZYX_SCRIPT_READ [[nodiscard]] double getCropWidth();
    Q_INVOKABLE ZYX_SCRIPT_READ [[nodiscard]] double getCropHeight();

signals:
    void fileSaveCompleated(bool success);
    void fileBatchCompleated(bool success);
    void fileOpenCompleated(bool success);
    void rotationCompleated(bool success);
    // The opened file's first scans showed, but the rest of its pixels cannot be decoded: the engine has
    // closed the picture (lastFileProblem tells why).
    void fullImageLoadFailed();
    void processingStarted();
    void initialImageSizeChanged(QSize processedImageSize);
    void resultImageSizeChanged(QSize processedImageSize);
    void loResInitialImageProcessed(PixelDataPtr image, QSize originalImageSize);
    void hiResInitialImageProcessed(PixelDataPtr image, QRect rect, QSize originalImageSize);
    void loResResultImageProcessed(PixelDataPtr image, QSize originalImageSize);
    void hiResResultImageProcessed(PixelDataPtr image, QRect rect, QSize originalImageSize);
    void loupeInitialImageProcessed(PixelDataPtr image, QRect rect);
    void loupeResultImageProcessed(PixelDataPtr image, QRect rect);
    void imageForSnapshotCreated(QString name, QImage snapshot);
    void printImageCreated(QImage image);
    void rotationProcessed(RotationDirections::RotationDirectionsEnum direction);
    void removeResultHiResRect();
    void removeInitialHiResRect();
    void transformOutParamsChanged();
    void trasformOutParamsSignalWasSent();
    void processingFinished();
    void processingError(int errorCode);
    void snapshotWasRecalled(QString snapshotName, Zyx::Dictionary dictionary);
    void cafInfoUpdated(QString body, QString lens);
    void cafListContainsModule(bool contains);
    void cafModuleLocalUnAvailable();
    void ceParamsChanged();
    // What the views show was rendered for another display profile: each view asks for its tile again
    // (the previews under the tiles are queued already).
    void tilesOutdated();

private:
    bool holdImageProcessing() override;
    void releaseImageProcessing() override;

private slots:
    void doProcessImage();
    // The engine's task on the pool has ended.
    void onTaskEnded();

private:
    // The pause after a request that lets a burst of slider moves end in one task.
    static constexpr int kProcessingPauseMs = 200;
    // The longest requests can put the work off, from the request that began the wait: a view pressed
    // again and again still gets its tiles.
    static constexpr int kLongestProcessingWaitMs = 500;

    friend class CBaseProcessEngineTask;
    friend class CLoResProcessEngineTask;
    friend class CHiResProcessEngineTask;
    friend class CRotationProcessEngineTask;
    friend class CLoupeProcessEngineTask;
    friend class CSnapshotProcessEngineTask;
    friend class CSaveProcessEngineTask;
    friend class CBatchProcessEngineTask;
    friend class CPrintProcessEngineTask;
    friend class COutputTargetTask;

    // Stores a changed parameter, queues the result preview, optionally adjusts the dictionary, re-arms the
    // timer and tells that the parameters changed.
    void storeChangedProperty(const std::string& key, const Zyx::Value& value, bool adjust);
    // Keystoning defaults, volume deformation and distortion interplay, the automatic distortion profile.
    void adjustCurrentDictionary();
    // prepareDictionary with the keystoning points given: tasks pass the points they captured.
    Zyx::Dictionary prepareDictionaryWithPoints(const Zyx::Dictionary& dictionary, const QVector<QPointF>& points,
                                                QSize* outputSize);
    // Queues a low-resolution preview of the result image (or of the initial image).
    void queueLoResTask(bool isInitial, bool urgent = false);
    // processImage for a change of the parameters: the pause after a change applies from now on.
    void processChange();
    // processImage for a command given once (a save): no burst to wait for, the queue starts at once.
    bool processCommandNow();
    // Starts the timer: at once, or after the pause.
    bool armProcessing(bool now);
    // Removes the engine's own targets (previews, projection, size, loupe, histogram) from the agent and
    // forgets them.
    void forgetTargets();
    // A new agent on the image (none for null): the old one deletes its targets, so they are forgotten first.
    void replaceAgent(Zyx::Image* image);
    // A new agent on the full pixels of the opened picture: the calibration profile goes over to it.
    void carryAgentOver(Zyx::Image* image);
    // Reuses slot for the dictionary, adding it to the agent when it does not exist yet.
    Zyx::Target* reusedTarget(Zyx::Target*& slot, const Zyx::Dictionary& dictionary);
    // Queues low-resolution previews of the result and then of the initial image.
    void queueBothPreviews();
    // Full-resolution output size for a dictionary, through the size target.
    QSize processedSize(const Zyx::Dictionary& dictionary);
    // Point mapping through the mapping targets, with all, all but, or only the given corrections.
    enum StageFilter { StageAll, StageExcluding, StageOnly };
    QVector<QPointF> projectStage(bool initialStage, const QVector<QPointF>& points, bool forward, int filter,
                                  const CorrectionTypesMask& corrections);
    QVector<QPointF> mapPointsFiltered(const QVector<QPointF>& points, int mode, int filter,
                                       const CorrectionTypesMask& corrections);

    // Values written by tasks on the pool thread and read on the GUI thread.
    QSize cachedProcessedSize(bool isInitial) const;
    void setCachedProcessedSize(bool isInitial, const QSize& size);
    // Stores the size; true when it differed from the cached one.
    bool exchangeCachedProcessedSize(bool isInitial, const QSize& size);
    void setLastTransformOutParams(const Zyx::Dictionary& params);
    // The shared target of the low- and high-resolution previews of one side, made or re-parameterised for
    // the dictionary. Called by tasks with the image-processing mutex held.
    Zyx::Target* previewTarget(bool isInitial, unsigned int scale, const Zyx::Dictionary& dictionary);
    // The one target of every loupe request, re-parameterised for each.
    Zyx::Target* loupeTarget(const Zyx::Dictionary& dictionary);

    // The full decode of an image opened from its coarse pixels, on a thread of its own: started by
    // openFile, cancelled by every reset, open and the destructor; its result is adopted on the GUI thread.
    void startFullImageLoad(const std::string& utf8Path, Zyx::FileFormat format);
    void cancelFullImageLoad();
    // The decode's result, kept until no task runs; doProcessImage then puts it in place.
    void adoptFullImage(quint64 load, const COpenStage::Decoded& decoded);
    // While no task runs: the full pixels replace the coarse ones, or, when they could not be decoded, the
    // picture goes (false).
    bool putFullImageInPlace();
    // Changes with everything a tile of that side (the initial or the result image) shows besides its
    // parameters and keystoning points: the picture's pixels and the engine's targets on them (an open, a
    // close, the full pixels in place of the coarse ones, a turn), and every new preview of that side, which
    // every other change of its look asks for (a calibration profile removed, a new display profile).
    quint64 tileStamp(bool isInitial) const { return m_tileStamp[isInitial ? 1 : 0]; }

    // Whether the opened image still has its coarse pixels (its full decode runs): tiles, the loupe and
    // every output wait for the full ones. It holds until the full pixels are in or the picture has gone
    // with every waiting task, so that no task is handed the coarse ones meanwhile.
    bool isFullImagePending() const { return m_openStage.hasCoarsePixels(); }

    int m_currentImageRotation = 0;
    int m_initialImageCameraOrientation = 0;
    ZyxImagePtr m_openedImage;
    // The picture readFileAhead read, with its path; one reference held.
    Zyx::Image* m_imageReadAhead = nullptr;
    QString m_pathReadAhead;
    bool m_readAheadCoarse = false;
    // In a photo library: the camera original's EXIF data, looked for beside the picture read ahead, as
    // the read found them (null: not looked for).
    std::shared_ptr<const OriginalExif> m_originalReadAhead;
    QSize m_cachedProcessedInitialSize;
    PixelDataPtr m_hostResultPixels;
    QSize m_cachedProcessedResultSize;
    Zyx::Filter* m_filter = nullptr;
    Zyx::Dictionary m_initialDictionary;
    QVector<QPointF> m_normalisedKeystoningPoints;
    Zyx::Dictionary m_currentDictionary;
    Zyx::Dictionary m_saveDictionary;
    QVector<QPointF> m_savedKeystoningPoints;
    Zyx::Dictionary m_lastTransformOutParams;
    Zyx::Target* m_initialTarget = nullptr;
    unsigned int m_initialTargetScale = 0;
    Zyx::Target* m_resultTarget = nullptr;
    unsigned int m_resultTargetScale = 0;
    // The targets of the small queries (the keystoning points' projection, sizes, point mapping), never
    // those a render uses: a query answers at once, also while a render of a large picture runs.
    Zyx::Target* m_projectionTarget = nullptr;
    Zyx::Target* m_sizeTarget = nullptr;
    Zyx::Target* m_initialMappingTarget = nullptr;
    Zyx::Target* m_resultMappingTarget = nullptr;
    Zyx::Target* m_loupeTarget = nullptr;
    boost::shared_ptr<Zyx::Agent> m_agent;
    bool m_histogramTargetExists = false;
    // The engine's one task on its own thread, and the way its results come back to this thread.
    CEnginePoolTask* m_poolTask = nullptr;
    CHandBack* m_handBack = nullptr;
    CPETaskManager* m_taskManager = nullptr;
    EFileProblem m_lastFileProblem = EFileProblem::None;
    std::vector<std::string> m_lastSaveUnsaidMetadata;
    // Held by a render for its whole length: the GUI thread's queries take the query mutex alone.
    std::mutex m_imageProcessingMutex;
    // The thread of the hold that has the lock, if any (a render takes it without a hold).
    std::atomic<std::thread::id> m_imageProcessingHolder{};
    // The query targets above.
    std::mutex m_queryMutex;
    QTimer m_processingTimer;
    // Since the request that began the present wait; invalid while none waits.
    QElapsedTimer m_processingWait;
    // From a successful open to the first change: until the picture shows (its first preview and its first
    // tile have been delivered) there is no slider move to wait for, so requests are processed without the
    // pause.
    bool m_freshImage = false;
    bool m_firstTilePending = false;
    // The pause has passed and tasks still wait: each starts as soon as the one before has ended.
    bool m_tasksDue = false;
    // From the start of an open to the first result preview of the opened image, which the log notes.
    // Until then the result preview goes before the tiles: a tile finds the processed size unknown
    // without it and is dropped.
    QElapsedTimer m_openClock;
    bool m_firstPreviewPending = false;
    COpenStage m_openStage;
    QThreadPool* m_loadPool = nullptr;
    // The read ahead's own pool: a read must not wait behind the last picture's full decode.
    QThreadPool* m_readPool = nullptr;
    QMap<QString, Zyx::Dictionary> m_snapshots;
    Zyx::Dictionary m_snapshotBackupDictionary;
    bool m_ignoreCropRatio = false;
    quint64 m_tileStamp[2] = {0, 0};
    // The tile each scene holds and the last asked of it: a request for what is on screen is not queued.
    CTileLedger m_tileLedger;
    // Guards the cached processed sizes and the last transform-out parameters; held only for a copy.
    mutable std::mutex m_taskResultMutex;
};

// Names of the engine's state entries and of its histogram target.
extern const char* const g_histogramTargetName;              // "TestHisto"
extern const char* const g_initialImageCameraOrientationKey; // "CProcessEngineInitialImageCameraOrientation"
