#pragma once
// The cameras and lenses of the lens database package, as the module generator needs them.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

struct Camera
{
    QString maker;
    QString model;       // as the camera writes it into its EXIF data
    QString displayName; // the English name when the package gives one
    QString mount;
    double cropFactor = 1.0;
};

struct DistortionEntry
{
    QString model; // "poly3", "poly5" or "ptlens"
    double focal = 0, k1 = 0, k2 = 0, a = 0, b = 0, c = 0;
};

struct Lens
{
    QString maker;
    QString model;
    QStringList mounts;
    double cropFactor = 1.0;
    double aspectRatio = 1.5;
    QVector<DistortionEntry> distortion; // sorted by focal length
    bool fixed = false;                  // built into a camera (the mount of a compact camera)
    // Given by the generator.
    QString identifier; // "C<number>a_000"
    double fmin = 0, fmax = 0, amin = 0, amax = 0;
};

class LensDatabase
{
public:
    // Reads every XML file of the folder; false with a message when none can be read.
    bool read(const QString& folder, QString* error);

    QVector<Camera> cameras;     // sorted by maker and model
    QVector<Lens> lenses;        // with distortion data, rectilinear, one per maker and model
    int lensesInPackage = 0;     // every lens entry, duplicates included
    int lensesWithoutDistortion = 0;
    int lensesNotRectilinear = 0;
    int duplicateLenses = 0;

private:
    bool readFile(const QString& path, QString* error);
    void assignIdentifiers();
    QMap<QString, Lens> m_lenses; // by maker and model
};
