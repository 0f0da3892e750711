#pragma once
// The calibration-module database: which module fits a camera, and its texts.
//
// The database is an SQLite file with the tables
//   Metadata(id, key, value)                  key "Version": "a.b.c.d"
//   Maker(id, name)
//   Body(id, maker, model, identifier)        maker -> Maker.id
//   Module(id, cid, body, name, fmin, fmax, amin, amax, lens_id, lens_name, bridge, raw_only, rgb_only)
// Module.name is the module identifier and file base name, "C" number letters "_" version
// ("C15515a_000"); Module.cid names the calibration that versions of one module share. A module with a
// body fits that camera body only (a camera with a built-in lens, or a module made for one body); a
// module without a body is a lens's and fits any camera. lens_name is the lens as makers spell it,
// fmin/fmax its focal range and amin/amax its widest apertures (at fmin and fmax), raw_only modules fit
// RAW files only and rgb_only modules fit non-RAW files only. bridge marks a camera with a built-in lens.
//
// Matching: the EXIF maker and model find the body (maker names such as "NIKON CORPORATION" and
// "Nikon" are one maker; letter case, repeated spaces and a model that repeats the maker's name do
// not matter). Modules of that body fit when the EXIF focal length lies in their range. Otherwise the
// EXIF lens name is compared with the lenses' names by focal range, aperture and the remaining words
// ("f/3.5", "F3.5" and "1:3.5" are one aperture; "EF24-105mm" and "EF 24-105 mm" one name). A lens
// not named but described by its focal range and apertures fits lenses of the camera's maker with
// that description. Modules come in the order of their names.

#include <memory>
#include <string>
#include <vector>

#include "Exif.h"
#include "Value.h"

namespace Zyx {

// Why no module fits an image.
enum class MatchFailure {
    None,            // modules fit
    NoDatabase,      // no database is loaded
    NoCamera,        // the EXIF data name neither a camera nor a lens
    UnnamedLens,     // the camera has no module of its own and the lens is neither named nor described
    UnknownLens,     // no lens of the database is the one named
    FocalOutOfRange, // the lens is known, but not at the image's focal length
    FileKind,        // the lens's modules are for RAW files only, or for non-RAW files only
};

struct MatchReport {
    MatchFailure failure = MatchFailure::None;
    std::string camera; // EXIF maker and model as the image gives them
    std::string lens;   // EXIF lens name
    double focal = 0;   // EXIF focal length, mm (0 when unknown)
};

// A lens name taken apart for comparison: focal range and apertures (0 when the name gives none) and
// the other words, in lower case, without the makers' names.
struct LensNameKey {
    double fmin = 0, fmax = 0, amin = 0, amax = 0;
    std::vector<std::string> words;    // sorted, unique
    std::vector<std::string> allWords; // the same with the makers' names
};
LensNameKey ParseLensName(const std::string& name);

// Keys of CalibrationModuleDatabase::GetModuleInfo.
inline constexpr char kModuleBodyBrand[] = "BodyBrand";
inline constexpr char kModuleBodyName[] = "BodyName";
inline constexpr char kModuleLensName[] = "LensName";
inline constexpr char kModuleDescription[] = "Description";
inline constexpr char kModuleFocalMin[] = "FocalMin"; // millimetres; 0 when the database gives none
inline constexpr char kModuleFocalMax[] = "FocalMax";

class CAFList {
public:
    // The most a module database may hold: it is read whole into memory. The one the program comes with
    // holds 2,224 records (1,294 modules, 883 bodies, 47 makers) in 200,704 bytes, 90 bytes a record;
    // 8 MiB holds about 93,000 such records, forty times the maker's whole catalogue of today.
    static constexpr long long kMaxFileBytes = 8LL << 20;

    // Opens the database at path (nothing when empty).
    explicit CAFList(const std::string& databasePath = std::string());
    ~CAFList();
    CAFList(const CAFList&) = delete;
    CAFList& operator=(const CAFList&) = delete;

    // Opens the database read-only (closing one opened before); false when it cannot be read.
    bool LoadDB(const std::string& databasePath);
    // Closes the file.
    void UnloadDB();
    bool IsLoaded() const;

    // The "Version" entry of the metadata; "" when none.
    std::string GetVersion() const;
    // Identifiers of the modules that fit the image; false when none fits or no database is open.
    bool GetMatchingModules(const Exif& exif, std::vector<std::string>& identifiers) const;
    // Why no module fits (MatchFailure::None when modules fit), with the EXIF texts for the message.
    MatchReport ExplainMatch(const Exif& exif) const;
    // "cid", "name", "maker", "model", "lens", "fmin", "fmax", "amin", "amax" of a module; empty when unknown.
    Dictionary GetModuleInfo(const std::string& identifier) const;
    // True when the database lists a later version of the module than identifier's.
    bool IsProfileOutOfDate(const std::string& identifier) const;

    // "C15515a_000" -> 15515, "a", 0. letters receives up to 15 characters and a NUL (16 bytes).
    // False for anything else (the outputs are then untouched).
    static bool ParseCAFId(const char* identifier, unsigned* number, char* letters, unsigned* version);
    // The identifier as the database keys it: a folder and a ".caf" extension dropped, "C" upper case,
    // letters lower case, the version in three digits; "" when it is no identifier.
    static std::string NormalizeCAFId(const std::string& identifier);

    struct Impl;
    struct Records;

private:
    friend class CalibrationModuleDatabase;
    std::unique_ptr<Impl> m_impl;
};

class CalibrationModuleDatabase {
public:
    CalibrationModuleDatabase();
    ~CalibrationModuleDatabase();
    CalibrationModuleDatabase(const CalibrationModuleDatabase&) = delete;
    CalibrationModuleDatabase& operator=(const CalibrationModuleDatabase&) = delete;

    // Reads the module texts of the database at path; false when it cannot be read.
    bool Load(const std::string& databasePath);
    // Takes the module texts from a loaded list, without reading its file again; false when it is not loaded.
    bool Load(const CAFList& list);
    // Texts of a module (by name or cid): kModuleBodyBrand, kModuleBodyName, kModuleLensName,
    // kModuleFocalMin, kModuleFocalMax, kModuleDescription ("<brand> <body> with <lens>, <fmin>-<fmax> mm",
    // or "<lens>, <fmin>-<fmax> mm" for a lens's module). False when unknown.
    bool GetModuleInfo(const std::string& normalizedIdentifier, Dictionary* info) const;

private:
    // The records of the list it was loaded from, shared, not copied.
    std::shared_ptr<const CAFList::Records> m_records;
};

} // namespace Zyx
