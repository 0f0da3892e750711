// Fuzz target: the calibration module file reader. A module that loads must answer every query with
// finite values, whatever the file held.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "ZyxCorrectionEngine/CalibrationModule.h"

namespace {

std::string scratchFile()
{
    return "/tmp/zyx-fuzz-module-" + std::to_string(getpid()) + ".caf";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = scratchFile();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Zyx::CalibrationModule module(path);
    if (!module.Load())
        return 0;
    for (double focal : {0.0, 1.0, 24.0, 50.0, 1e6}) {
        Zyx::CalibrationModule::Distortion d;
        if (!module.GetDistortionForFocalLength(focal, &d))
            continue;
        for (double v : {d.k1, d.k2, d.a, d.b, d.c})
            if (!std::isfinite(v))
                __builtin_trap();
    }
    for (double crop : {0.0, 1.0, 1.6})
        if (!std::isfinite(module.NormalizationRadius(6000, 4000, crop)))
            __builtin_trap();
    return 0;
}
