#pragma once

#include "serializableInterface.h"
#include "ProcessEngineTypes.h"
#include "zyximageproxy.h"

#include <ZyxFramework/Value.h>
#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/Status.h>

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string>
#include <vector>

class QObject;

// Why a file could not be opened or saved, as far as it is known.
enum class EFileProblem {
    None,
    // Opening.
    Missing,
    Unreadable,
    NotAFile,
    LinkLoop,
    GreyOrCmyk,
    TooSmall,
    Damaged,
    PictureTooLarge,
    OutOfMemory,
    Cancelled,
    // Saving.
    NoSpace,
    PermissionDenied,
    WriteProtected,
    FolderNotWritable,
    ReadOnlyDisk,
    FolderGone,
    TooLarge,
    NameTooLong,
    MetadataNotWritten,
};

// The process engine as every other part of the application sees it: it keeps the opened image and the
// correction parameters, turns requests into tasks run on a worker thread and answers with the signals of
// the object getQObject() returns. Every operation is called on the GUI thread.
// What the framework's status of a failed load or save says about the file, when it says anything the
// user can act on.
EFileProblem openProblem(const Zyx::ImageStatus& status);
// What keeps a path from being opened as a file, from its status alone (None for a regular file).
EFileProblem pathProblem(const QString& path);
EFileProblem saveProblem(const QString& path, const Zyx::ImageStatus& status);

class IProcessEngine : public ISerializableInterface
{
public:
    virtual ~IProcessEngine() {}

    // Whether a file can be opened: JPEG or TIFF by its suffix, with pixels the framework can work on.
    static bool isFileSupported(const QString& path);
    // The same; when the file is refused for its content, *problem says why.
    static bool isFileSupported(const QString& path, EFileProblem* problem);
    // What kept the last open or file save from succeeding (None after a success or when unknown).
    virtual EFileProblem lastFileProblem() const = 0;
    // After a file save whose file held metadata otherwise than the question before it said
    // (MetadataNotWritten): what differed, by the names LeftOutNote gives, else nothing.
    virtual std::vector<std::string> lastSaveUnsaidMetadata() const = 0;

    // Parameter changes: a value equal to the stored one changes nothing.
    virtual void onCEPropertyIntChanged(const QString& propertyName, int val) = 0;
    virtual void onCEPropertyFloatChanged(const QString& propertyName, float val) = 0;
    virtual void onCEPropertyStringChanged(const QString& propertyName, const QString& val) = 0;
    virtual void onCEPropertyBoolChanged(const QString& propertyName, bool val) = 0;
    virtual void onCEPropertyValueArrayChanged(const QString& propertyName, const Zyx::ValueArray& array) = 0;
    virtual void removeCEProperty(const QString& propertyName) = 0;
    virtual void forceProcessImage() = 0;
    virtual bool addCEDictionaryParameters(Zyx::Dictionary dictionary) = 0;
    virtual void setNormolizedKeystoningPointsOnOriginalImage(QVector<QPointF> points) = 0;
    virtual QVector<QPointF> getNormolizedKeystoningPointsOnOriginalImage() = 0;

    // Opening and saving.
    virtual void resetBeforeOpen() = 0;
    virtual bool openFile(const QString& path) = 0;
    // Reads the file's picture ahead of openFile, while the opened picture stays; false (with
    // lastFileProblem) when it cannot be opened. The next openFile of the same path takes it.
    virtual bool readFileAhead(const QString& path) = 0;
    virtual void saveOpenedFile(const QString& path, int jpgCompression, bool tiffCompress, bool tiffConvert,
                                const Zyx::FileFormat fileFormat) = 0;
    virtual bool saveOpenedFileSync(const QString& path, int jpgCompression, bool tiffCompress, bool tiffConvert,
                                    const Zyx::FileFormat fileFormat) = 0;
    virtual bool openImage(ZyxImagePtr image) = 0;
    virtual PixelDataPtr processOpenedImageForPS() = 0;
    virtual void setCurrentDictionaryAsSaveDictionary() = 0;
    virtual bool isImageProcessingNeeded(QByteArray oldProcessEngineState, QByteArray newProcessEngineState) = 0;
    // The lock a render holds for its whole length, held by the program's own code for one scope and no
    // longer: taken as the hold is made and let go as it goes, so that nobody keeps it across events,
    // where the next render would wait for it for ever. On the GUI thread, while a render holds the lock,
    // the hold waits for the render as waitForRunningTask does (the event loop turning, the user's input
    // held back), never blocking the window: the render hands its results to this thread on its way.
    // Holds do not nest: a second one on a thread that holds the lock would wait for itself; it is a
    // fault of the caller (asserted and logged) and takes nothing.
    class ImageProcessingHold
    {
    public:
        explicit ImageProcessingHold(IProcessEngine* engine);
        ~ImageProcessingHold();
        ImageProcessingHold(const ImageProcessingHold&) = delete;
        ImageProcessingHold& operator=(const ImageProcessingHold&) = delete;

    private:
        IProcessEngine* m_engine;
        bool m_held = false;
    };

    // Processing requests.
    virtual void processLoResInitialImage() = 0;
    virtual void processLoResResultImage() = 0;
    virtual void processHiResImage(bool isInitial, const QString& viewID, const QRect& rect) = 0;
    virtual void enableProcessingHiResRect(bool isInitial, QString viewID, bool enable) = 0;
    virtual void processLoupeRect(bool isInitial, const QRect& rect) = 0;
    virtual void processResultImageForPrinting(qreal outputWidth, qreal outputHeight, const QString& outputSizeUnit,
                                               int outputResolutionInDPI) = 0;
    virtual void calculateImageSize() = 0;
    virtual void rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum direction) = 0;
    virtual void rotateImageFromCurrentState(RotationDirections::RotationDirectionsEnum direction) = 0;
    virtual Zyx::Dictionary getHistogramData(bool forInitialImage) = 0;
    virtual QSize getSizeOfProcessedInitialImage() = 0;
    virtual QSize getSizeOfProcessedResultImage() = 0;
    virtual QSize getCashedSizeOfProcessedInitialImage() = 0;
    virtual QSize getCashedSizeOfProcessedResultImage() = 0;

    // Change detection and reset.
    virtual void setCropFromValueArray(const Zyx::ValueArray& rect) = 0;
    virtual PixelDataPtr processThumbnailImage(const Zyx::Dictionary& dictionary, const PixelDataPtr& thumbnail) = 0;
    virtual void clearAllParams() = 0;
    virtual void clearResultParams(bool withCrop) = 0;
    virtual bool isPictureChanged() const = 0;
    virtual bool isAnyCorrectionApplyed(bool withoutRotation) const = 0;

    // State.
    virtual bool isPictureLoaded() = 0;
    virtual bool isProcessingActive() = 0;
    // Returns once no task runs, turning the event loop meanwhile (the running task hands its results over).
    virtual void waitForRunningTask() = 0;
    virtual QObject* getQObject() = 0;

    // Crop.
    virtual QRectF getCropParameters() = 0;
    virtual void setCropRect(const QRectF& rect) = 0;
    virtual void setIgnoreCropRatio(bool ignore) = 0;

    // Dictionaries and point mapping.
    virtual Zyx::Dictionary prepareDictionary(const Zyx::Dictionary& dictionary, QSize* outputSize) = 0;
    virtual Zyx::Dictionary removeCorrectionsFromDictionary(const Zyx::Dictionary& dictionary,
                                                            const CorrectionTypesMask& corrections) = 0;
    virtual Zyx::Dictionary extractCorrectionsFromDictionary(const Zyx::Dictionary& dictionary,
                                                             const CorrectionTypesMask& corrections) = 0;
    virtual QVector<QPointF> mapPoints(QVector<QPointF> points, int mode) = 0;
    virtual QVector<QPointF> mapPointsExcluding(QVector<QPointF> points, int mode,
                                                const CorrectionTypesMask& corrections) = 0;
    virtual QVector<QPointF> mapPointsOnly(QVector<QPointF> points, int mode,
                                           const CorrectionTypesMask& corrections) = 0;
    virtual QPointF mapPoint(QPointF point, int mode) = 0;
    virtual QPointF mapPointExcluding(QPointF point, int mode, const CorrectionTypesMask& corrections) = 0;
    virtual QPointF mapPointOnly(QPointF point, int mode, const CorrectionTypesMask& corrections) = 0;
    virtual QRectF getCropRect() = 0;
    virtual QRectF getCropRectAuto() = 0;
    // The manual rectangle as the last render kept it (at its ratio, on the picture), as displayed; the
    // rectangle as given while no render has reported it.
    virtual QRectF getCropRectKept() = 0;
    virtual bool hasTasksForProcessing() = 0;
    virtual Zyx::Dictionary getLastTransformInParams() const = 0;
    virtual Zyx::Dictionary getLastTransformOutParams() const = 0;
    virtual QSize getOriginalImageSize() = 0;

    // Snapshots.
    virtual void createSnaphot(QString name) = 0;
    virtual void deleteSnapshot(QString name) = 0;
    virtual void renameSnapshot(QString newName, QString oldName) = 0;
    virtual void updateSnapshot(QString name, bool isCurrent) = 0;
    virtual void recallSnapshot(QString name) = 0;
    virtual void createImageForSnapshot(const QString& name) = 0;

    // Image information.
    virtual QPointF constrainPointToImage(const QPointF& point) = 0;
    virtual int getCurrentImageRotation() = 0;
    virtual QString getExifFileName() = 0;
    virtual bool isFieldOfViewWellEstimated() = 0;
    virtual bool isWideFieldOfView() = 0;
    virtual void removeCalibrationProfile() = 0;
    virtual QString inputFormat() = 0;
    virtual QString inputMegapixels() = 0;
    virtual QString bodyMaker() = 0;
    virtual QString bodyModel() = 0;
    virtual QString lens() = 0;
    // What the open left out of the picture's metadata, one note each with its reason (empty when it left
    // out nothing), and whether that was all of it: a save writes the picture without it. With a save's
    // format, what a save in it would leave out besides.
    virtual std::vector<Zyx::LeftOutNote> leftOutMetadataNotes(Zyx::FileFormat saveFormat = Zyx::kFileFormatUnknown) = 0;
    virtual bool isMetadataLeftOut() = 0;

private:
    friend class ImageProcessingHold;
    // False when this thread holds the lock already.
    virtual bool holdImageProcessing() = 0;
    virtual void releaseImageProcessing() = 0;
};

#define IProcessEngine_iid "IProcessEngine"
Q_DECLARE_INTERFACE(IProcessEngine, IProcessEngine_iid)
