#pragma once
// A file of corrected pixels, written band by band as the engine renders them: a copy of the source's EXIF
// data (software key set; orientation reset when asked) and the source's colour profile go with it, through
// the framework's safe save, so the user's file is replaced only by a complete one.

#include "IProcessEngine.h"

#include <ZyxFramework/Image.h>
#include <ZyxFramework/ImageWriter.h>

#include <QString>

#include <string>
#include <vector>

class CCorrectedImageFile
{
public:
    // format -1 takes it from the path's extension.
    CCorrectedImageFile(const Zyx::Image* source, const QString& path, Zyx::FileFormat format, int jpegQuality,
                        bool tiffCompression, bool resetOrientation);

    bool begin(unsigned width, unsigned height, unsigned bitsPerSample);
    // The next band's rows, all of them.
    bool write(const Zyx::PixelData& band);
    bool finish();
    // Why the file could not be written (None after a success or when unknown).
    EFileProblem problem() const { return m_problem; }
    // After a file that held metadata otherwise than the question before the save said: what differed, by
    // the names the question gives.
    std::vector<std::string> unsaidMetadata() const { return m_unsaid; }

    // The metadata a save of source writes (null without a source): a copy of its EXIF data, software key
    // set, orientation reset when asked. The caller releases it.
    static Zyx::Exif* metadataToWrite(const Zyx::Image* source, bool resetOrientation);

private:
    bool failed();

    const Zyx::Image* m_source;
    QString m_path;
    Zyx::FileFormat m_format;
    int m_jpegQuality;
    bool m_tiffCompression;
    bool m_resetOrientation;
    Zyx::ImageWriter m_writer;
    Zyx::ImageStatus m_status;
    EFileProblem m_problem = EFileProblem::None;
    std::vector<std::string> m_unsaid;
};
