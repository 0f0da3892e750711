// The calibration dialogs' tests, one class per dialog, in one executable.

#include <QApplication>

int runCafDialogTests(int argc, char** argv);
int runFileSelectionForExifDialogTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (auto run : {runCafDialogTests, runFileSelectionForExifDialogTests})
        failures += run(argc, argv);
    return failures;
}
