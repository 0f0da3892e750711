#pragma once
// The calibration-module database: which module fits a camera, and its texts.
//
// The database is an SQLite file with the tables
//   Metadata(id, key, value)                  key "Version": "a.b.c.d"
//   Maker(id, name)
//   Body(id, maker, model, identifier)        maker -> Maker.id
//   Module(id, cid, body, name, fmin, fmax, amin, amax, lens_id, lens_name, bridge, raw_only, rgb_only)
// Module.name is the module identifier and file base name, "C" number letters "_" version
// ("C15515a_000"); Module.cid names the calibration that versions of one module share.
// A module fits an image when its body's maker and model match the EXIF maker and model (letter case and
// surrounding spaces ignored; the model may repeat the maker's name), the EXIF focal length (when known)
// lies in [fmin, fmax] (when the module gives a range), raw_only modules fit RAW files only and rgb_only
// modules fit non-RAW files only. Modules come in the order of their names.

#include <memory>
#include <string>
#include <vector>

#include "Exif.h"
#include "Value.h"

namespace Zyx {

// Keys of CalibrationModuleDatabase::GetModuleInfo.
inline constexpr char kModuleBodyBrand[] = "BodyBrand";
inline constexpr char kModuleBodyName[] = "BodyName";
inline constexpr char kModuleLensName[] = "LensName";
inline constexpr char kModuleDescription[] = "Description";

class CAFList {
public:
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

private:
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
    // Texts of a module (by name or cid): kModuleBodyBrand, kModuleBodyName, kModuleLensName,
    // kModuleDescription ("<brand> <body> with <lens>, <fmin>-<fmax> mm"). False when unknown.
    bool GetModuleInfo(const std::string& normalizedIdentifier, Dictionary* info) const;

private:
    struct Entry {
        std::string name, cid, brand, body, lens;
        double fmin = 0, fmax = 0;
    };
    std::vector<Entry> m_entries;
};

} // namespace Zyx
