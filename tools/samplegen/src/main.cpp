// Writes the bundled sample photograph: a façade with converging verticals and a little barrel
// distortion, as a camera would have taken it.

#include "zyxsamplegen/sampleImages.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    const zyxsamplegen::FacadeOptions options;
    const cv::Mat facade = zyxsamplegen::renderFacade(options);
    const cv::Mat photograph = zyxsamplegen::applyRadialDistortion(zyxsamplegen::applyKeystone(facade, 0.8), 0.04);
    std::string error;
    if (!zyxsamplegen::writeJpegWithExif(argv[1], photograph, zyxsamplegen::ExifFields(), 92, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
