#pragma once
// Files the window tests open: a CMYK JPEG, a JPEG with an embedded colour profile, a damaged profile, a
// progressive JPEG whose first scans show but whose full decode fails; and the checking program their
// metadata is read through.

#include <QByteArray>
#include <QString>

// The file's bytes; empty when it cannot be read.
QByteArray bytesOf(const QString& path);
// A CMYK JPEG, as print workflows write them.
bool writeCmykJpeg(const QString& path);
// An RGB JPEG with the given colour profile embedded.
bool writeJpegWithProfile(const QString& path, const QByteArray& profile);
// A colour profile whose header is sound but whose tag table declares 0x7fffffff tags.
QByteArray damagedProfile();
// The progressive JPEG with its last scan repeated 500 times: its first scans show, the rest goes past the
// decoder's scan limit and is refused off the GUI thread.
bool writeProgressiveWithRepeatedScans(const QString& progressive, const QString& path);

// While this lives, the framework checks outside metadata with another program (one that ends without a
// verdict, say, or one that is not there): every picture opened meanwhile has its metadata left out. The
// framework's test builds alone offer the choice.
class CMetadataCheckingProgram
{
public:
    explicit CMetadataCheckingProgram(const QString& program);
    ~CMetadataCheckingProgram();
    CMetadataCheckingProgram(const CMetadataCheckingProgram&) = delete;
    CMetadataCheckingProgram& operator=(const CMetadataCheckingProgram&) = delete;
};
