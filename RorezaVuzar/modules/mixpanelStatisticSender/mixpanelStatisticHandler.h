#pragma once
// Decides when analytics events go out and what each says: "Session Started" (and "Abnormal
// termination" after a run that did not end cleanly) at the first show of the main window,
// "Image saved" after every save, and "New module installed" for a downloaded calibration module.
// Nothing is sent while the preference "ZyxSendStat" is off; an absent preference reads as on.

#include "DownloadedModuleData.h"
#include "mixpanelStatisticSender.h"

#include <ZyxFramework/Value.h>

#include <QObject>
#include <QString>

class CBaseApplication;
class IProcessEngine;

namespace ZYX_zox2 {
class PhotoshopDataStructure;
}
namespace Zyx {
class Exif;
}

class MixpanelStatisticHandler : public QObject
{
    Q_OBJECT

public:
    explicit MixpanelStatisticHandler(QObject* parent);

    // Set by the application right after construction.
    CBaseApplication* m_application = nullptr;
    IProcessEngine* m_processEngine = nullptr;

    // The correction facts of an engine dictionary (D) and the same without its default values (S).
    static QString distortionCorrection(const Zyx::Dictionary& d, bool withExifFile);
    static QString deformationCorrection(const Zyx::Dictionary& d);
    static QString perspectiveCorrection(const Zyx::Dictionary& d, const Zyx::Dictionary& s);
    static QString horizonCorrection(const Zyx::Dictionary& d, const Zyx::Dictionary& s);
    // The image facts of an image-editor run: the picture size from the exchange record, the camera
    // and lens from the EXIF data in force for the opened picture, read from the file the record names
    // when the picture was opened (empty texts without them). Nothing is read here, on the GUI thread.
    static StatisticProperties imageEditorImageFacts(const ZYX_zox2::PhotoshopDataStructure& record,
                                                     const Zyx::Exif* exif, const QString& format);

    // Ends the events' network work; called before the application object goes. Later events are
    // not sent.
    void endNetworkWork();

public slots:
    void sendImageSavedStatistics(const QString& format);
    void sendSessionStartedStatistics();
    void sendNewModuleInstalledStatistics(DownloadedModuleData data);

private:
    void ensureSender();
    StatisticProperties sessionStartedProperties() const;
    QString launchMethod() const;
    QString hostApplicationVersion() const;
    static bool isKeystoningChangedBySliderOnly(const Zyx::Dictionary& d);
    static bool isHorizonChangedBySliderOnly(const Zyx::Dictionary& d);

    CMixpanelStatisticSender* m_sender = nullptr;
    bool m_sessionStartedSent = false;
    bool m_networkEnded = false;
};
