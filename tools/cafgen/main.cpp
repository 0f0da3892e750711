// Builds the built-in calibration-module database and one module file per lens from the lens database
// package's XML files (CC-BY-SA 3.0):
//   zyxcafgen <lens database folder> <output folder> <modules folder>
// writes <output>/CAFList100.db, <output>/matchable.txt and <modules folder>/<identifier>.caf. The
// output depends on the input files only: the same package gives the same bytes.
#include "lensDatabase.h"
#include "moduleWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 4) {
        err << "usage: zyxcafgen <lens database folder> <output folder> <modules folder>\n";
        return 2;
    }
    LensDatabase database;
    QString error;
    if (!database.read(arguments.at(1), &error)) {
        err << "zyxcafgen: " << error << "\n";
        return 1;
    }
    const QString output = arguments.at(2);
    if (!writeModules(database, arguments.at(3), &error) || !writeDatabase(database, output, &error)) {
        err << "zyxcafgen: " << error << "\n";
        return 1;
    }
    const QString counts = countMatchable(database, output, arguments.at(3));
    QTextStream(stdout) << counts;
    return 0;
}
