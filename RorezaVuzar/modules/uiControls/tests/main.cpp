// The controls' tests, one class per control family, in one executable.

#include <QApplication>

int runSliderTests(int argc, char** argv);
int runSmallControlsTests(int argc, char** argv);
int runAspectRatioTests(int argc, char** argv);
int runAppendComboTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (auto run : {runSliderTests, runSmallControlsTests, runAspectRatioTests, runAppendComboTests})
        failures += run(argc, argv);
    return failures;
}
