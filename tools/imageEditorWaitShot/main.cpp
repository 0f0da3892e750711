// Shows the dialog the image editor keeps open while the user works in the program, and saves a
// picture of it: zyximageeditorwaitshot OUT.png
#include "CPhotoshopDialog.h"

#include "utilsDll/interfaceHelpers.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    ZYX_zox2::loadFonts();
    ZYX_zox2::CPhotoshopDialog dialog(nullptr);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(1000, &dialog, [&dialog, out] {
        dialog.grab().save(out);
        dialog.accept();
    });
    dialog.myExec(true);
    return 0;
}
