/*
 * Turns a folder of XML files into a sorted camera list and one calibrated rectilinear lens per
 * maker and model, each with a module identifier. Cameras go straight into their list, while
 * lenses gather in a map whose key brings together duplicates from all the files. Only when every
 * file has been read does the map become the lens list and get its identifiers, because both the
 * choice among duplicates and the numbering need the full set. Lists and counters are only ever
 * added to, so an object serves for a single read.
 */
#include "lensDatabase.h"

#include <ZyxFramework/CalibrationDatabase.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

// The text of the first child element of that name without a language attribute (or with "en" when
// english is set); empty when none.
QString childText(const QDomElement& parent, const QString& name, bool english = false)
{
    // With english set, an element without a language does not count, so the caller has to provide
    // its own fallback.
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name)) {
        const QString lang = e.attribute(QStringLiteral("lang"));
        if (english ? lang == QLatin1String("en") : lang.isEmpty())
            return e.text().simplified();
    }
    return QString();
}

double aspectRatio(const QString& text)
{
    // "4:3" or a number.
    const QStringList parts = text.split(QLatin1Char(':'));
    // "4:3" gives 1.333. "3:0" fails this test and is no number either, so it ends at the default
    // of 1.5, as does any text that cannot be read.
    if (parts.size() == 2 && parts.at(1).toDouble() > 0)
        return parts.at(0).toDouble() / parts.at(1).toDouble();
    const double value = text.toDouble();
    return value > 0 ? value : 1.5;
}

// Compact cameras' mounts are named in small letters: their lens is built in.
bool isFixedMount(const QString& mount)
{
    // Only the first character is tested; a name that starts with a digit counts as an
    // interchangeable mount.
    return !mount.isEmpty() && mount.at(0).isLower();
}

// Serves as the map key, as the key of the built-in names and as the text that is hashed into the
// module number, so changing its form renumbers the lenses. The bar keeps maker and model apart.
QString lensKey(const Lens& lens)
{
    return lens.maker.toLower() + QLatin1Char('|') + lens.model.toLower();
}

} // namespace

bool LensDatabase::read(const QString& folder, QString* error)
{
    QDir dir(folder);
    // The order by name matters: of two equally good calibrations of a lens the one read first
    // stays, so a fixed order gives the same choice on every run.
    const QStringList files = dir.entryList(QStringList{QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        *error = QStringLiteral("no lens database files in ") + folder;
        return false;
    }
    for (const QString& file : files) {
        if (!readFile(dir.filePath(file), error))
            return false;
    }
    std::sort(cameras.begin(), cameras.end(), [](const Camera& a, const Camera& b) {
        return a.maker.toLower() != b.maker.toLower() ? a.maker.toLower() < b.maker.toLower()
                                                      : a.model.toLower() < b.model.toLower();
    });
    // The map is walked in key order, so the lenses come out sorted by lower-case maker and model
    // whatever file they were in. Number collisions are settled in this order.
    for (const Lens& lens : m_lenses)
        lenses.append(lens);
    assignIdentifiers();
    return true;
}

bool LensDatabase::readFile(const QString& path, QString* error)
{
    QFile file(path);
    QDomDocument document;
    QString message;
    int line = 0;
    // The line stays 0 when the file could not be opened at all, since the parser never ran.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, &message, &line)) {
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(message);
        return false;
    }
    const QDomElement root = document.documentElement();
    for (QDomElement e = root.firstChildElement(QStringLiteral("camera")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("camera"))) {
        Camera camera;
        camera.maker = childText(e, QStringLiteral("maker"));
        camera.model = childText(e, QStringLiteral("model"));
        camera.displayName = childText(e, QStringLiteral("model"), true);
        if (camera.displayName.isEmpty())
            camera.displayName = camera.model;
        camera.mount = childText(e, QStringLiteral("mount"));
        camera.cropFactor = childText(e, QStringLiteral("cropfactor")).toDouble();
        // A missing or unreadable crop factor reads as 0 and drops the camera here.
        if (!camera.maker.isEmpty() && !camera.model.isEmpty() && camera.cropFactor > 0)
            cameras.append(camera);
    }
    for (QDomElement e = root.firstChildElement(QStringLiteral("lens")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("lens"))) {
        // Counted before any test, so the lenses left out below are included.
        ++lensesInPackage;
        Lens lens;
        lens.maker = childText(e, QStringLiteral("maker"));
        lens.model = childText(e, QStringLiteral("model"));
        for (QDomElement m = e.firstChildElement(QStringLiteral("mount")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("mount")))
            lens.mounts.append(m.text().simplified());
        lens.cropFactor = childText(e, QStringLiteral("cropfactor")).toDouble();
        const QString aspect = childText(e, QStringLiteral("aspect-ratio"));
        lens.aspectRatio = aspect.isEmpty() ? 1.5 : aspectRatio(aspect);
        const QString type = childText(e, QStringLiteral("type"));
        // Fisheye calibrations describe the rest after the fisheye projection: not a rectilinear lens's.
        if (!type.isEmpty() && type != QLatin1String("rectilinear")) {
            ++lensesNotRectilinear;
            continue;
        }
        // Only the first calibration element is used. Without one the element is null and the loop
        // does not run, which leaves the distortion list empty.
        const QDomElement calibration = e.firstChildElement(QStringLiteral("calibration"));
        for (QDomElement d = calibration.firstChildElement(QStringLiteral("distortion")); !d.isNull();
             d = d.nextSiblingElement(QStringLiteral("distortion"))) {
            DistortionEntry entry;
            entry.model = d.attribute(QStringLiteral("model"));
            entry.focal = d.attribute(QStringLiteral("focal")).toDouble();
            // An absent coefficient reads as 0, which simply leaves its term out.
            entry.k1 = d.attribute(QStringLiteral("k1")).toDouble();
            entry.k2 = d.attribute(QStringLiteral("k2")).toDouble();
            entry.a = d.attribute(QStringLiteral("a")).toDouble();
            entry.b = d.attribute(QStringLiteral("b")).toDouble();
            entry.c = d.attribute(QStringLiteral("c")).toDouble();
            const bool known = entry.model == QLatin1String("poly3") || entry.model == QLatin1String("poly5")
                || entry.model == QLatin1String("ptlens");
            if (known && entry.focal > 0)
                lens.distortion.append(entry);
        }
        // Lenses without a maker, model or usable crop factor are counted here as well. What
        // passes has at least one distortion entry, and later code takes the first, last or middle
        // one without checking. The negated comparison also rejects NaN.
        if (lens.maker.isEmpty() || lens.model.isEmpty() || lens.distortion.isEmpty() || !(lens.cropFactor > 0)) {
            ++lensesWithoutDistortion;
            continue;
        }
        std::stable_sort(lens.distortion.begin(), lens.distortion.end(),
                         [](const DistortionEntry& a, const DistortionEntry& b) { return a.focal < b.focal; });
        // all_of is true for an empty list, so a lens without mounts has to be excluded
        // explicitly.
        lens.fixed = std::all_of(lens.mounts.begin(), lens.mounts.end(), isFixedMount) && !lens.mounts.isEmpty();
        // One lens calibrated on several sensors: keep the calibration of the largest sensor, which
        // covers every smaller one, and of those the one with more focal lengths.
        const QString key = lensKey(lens);
        auto existing = m_lenses.find(key);
        if (existing != m_lenses.end()) {
            ++duplicateLenses;
            const Lens& kept = existing.value();
            // A crop factor of 1.0 replaces 1.6. With 1.5 against 1.5 the longer list wins, and on
            // equal length the earlier entry stays.
            const bool better = lens.cropFactor < kept.cropFactor - 1e-6
                || (std::abs(lens.cropFactor - kept.cropFactor) <= 1e-6 && lens.distortion.size() > kept.distortion.size());
            if (!better) {
                // Whichever calibration wins, the lens keeps the mounts of both entries.
                for (const QString& mount : lens.mounts)
                    if (!existing->mounts.contains(mount))
                        existing->mounts.append(mount);
                continue;
            }
            // kept refers into the map, so its mounts are taken over before insert() below
            // overwrites that value.
            for (const QString& mount : kept.mounts)
                if (!lens.mounts.contains(mount))
                    lens.mounts.append(mount);
        }
        m_lenses.insert(key, lens);
    }
    return true;
}

void LensDatabase::assignIdentifiers()
{
    // The two modules every installation starts with keep their names; every other lens gets a number
    // from its name, so that a later package keeps the numbers of the lenses it shares with this one.
    const QMap<QString, QString> builtIn = {
        {QStringLiteral("canon|canon ef 24-105mm f/4l is usm"), QStringLiteral("C15515a_000")},
        {QStringLiteral("nikon|nikon af-s dx zoom-nikkor 18-55mm f/3.5-5.6g ed"), QStringLiteral("C1576a_000")},
    };
    // Both lie below 100000 and so outside the range of the computed numbers.
    QSet<unsigned> used = {15515, 1576};
    for (Lens& lens : lenses) {
        const Zyx::LensNameKey key = Zyx::ParseLensName(lens.model.toStdString());
        // Both ends of the range come from the same source: the lens name when it states a focal
        // length, otherwise the shortest and longest calibrated entries, which relies on the list
        // being sorted. The apertures have no such fallback.
        lens.fmin = key.fmin > 0 ? key.fmin : lens.distortion.first().focal;
        lens.fmax = key.fmin > 0 ? key.fmax : lens.distortion.last().focal;
        lens.amin = key.amin;
        lens.amax = key.amax;
        const QString name = builtIn.value(lensKey(lens));
        if (!name.isEmpty()) {
            lens.identifier = name;
            continue;
        }
        const QByteArray hash = QCryptographicHash::hash(lensKey(lens).toUtf8(), QCryptographicHash::Sha1);
        // The first three hash bytes form a 24-bit number, which is brought into 100000 to 999999.
        // Bytes 10 00 00 (hex) are 1048576, the remainder by 900000 is 148576, and the result
        // 248576. The casts to quint8 keep bytes above 127 from turning negative.
        unsigned number = 100000 + (quint32(quint8(hash[0])) << 16 | quint32(quint8(hash[1])) << 8 | quint8(hash[2])) % 900000;
        // A taken number moves on to the next free one, wrapping from 999999 to 100000. The search
        // ends as long as fewer than 900000 numbers are in use.
        while (used.contains(number))
            number = number == 999999 ? 100000 : number + 1;
        used.insert(number);
        lens.identifier = QStringLiteral("C%1a_000").arg(number);
    }
}
