#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace Zyx {
class Image;
class Progress;
}

// Which pixels of the opened picture the engine works on. A file whose first data show the whole picture
// (a progressive JPEG's first scans, every eighth row of a striped TIFF) opens from those coarse pixels;
// its full ones are decoded off the GUI thread and take the coarse ones' place only while no task runs.
// The engine, its tasks and its tests ask the stage here rather than piece it together from flags.
class COpenStage
{
public:
    enum Stage {
        NoPicture,   // nothing opened yet, or the picture has been let go
        Coarse,      // the coarse pixels are in; their full decode runs
        FullArrived, // the full pixels are decoded and wait until no task runs
        Full,        // the picture's own pixels are in
        Failed,      // the full pixels could not be decoded: the picture has been let go
    };

    // The decode's result as it came back: the pixels (null when they could not be decoded) and the
    // decoder's status.
    struct Decoded
    {
        std::shared_ptr<Zyx::Image> image;
        int statusCode = 0;
        QString message;
    };

    Stage stage() const { return m_stage; }
    // Tiles, the loupe and every output wait for the full pixels while this holds.
    bool hasCoarsePixels() const { return m_stage == Coarse || m_stage == FullArrived; }
    // The full pixels wait, and no hold keeps them back.
    bool isFullImageDue() const
    {
#ifdef ZYX_TEST_HOOKS
        if (m_held)
            return false;
#endif
        return m_stage == FullArrived;
    }

    // An open with the file's coarse pixels starts their decode: its cancel handle and number.
    std::shared_ptr<Zyx::Progress> openedCoarse(quint64* load);
    void openedFull();
    // Any reset or open: a running decode is cancelled and its late result ignored.
    void letGo();
    // The result of the decode with that number; false (and nothing kept) for a cancelled or older one.
    bool arrived(quint64 load, Decoded decoded);
    // The waiting result, taken once to be put in place (Full) or found wanting (Failed, after letGo).
    Decoded takeDecoded();
    void fullInPlace() { m_stage = Full; }
    void failed() { m_stage = Failed; }

#ifdef ZYX_TEST_HOOKS
    // Tests hold decoded full pixels back, to act on the coarse ones for as long as they like.
    void setHeld(bool held) { m_held = held; }
#endif

private:
    Stage m_stage = NoPicture;
    std::shared_ptr<Zyx::Progress> m_load; // the running decode's cancel handle
    quint64 m_loadCount = 0;               // tells a late result of a cancelled decode
    Decoded m_decoded;
#ifdef ZYX_TEST_HOOKS
    bool m_held = false;
#endif
};
