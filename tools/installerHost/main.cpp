// zyxinstaller PANE-LIBRARY [--screenshot FILE]
#include <ZyxInstaller/InstallerPane.h>
#include <ZyxInstaller/InstallerWindow.h>

#include <QApplication>
#include <QLibrary>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: zyxinstaller PANE-LIBRARY [--screenshot FILE]\n");
        return 2;
    }
    QLibrary library(args.at(1));
    // resolve() loads the library first if needed and gives null when either the loading or the
    // symbol lookup fails, so one check covers both.
    const auto factory = reinterpret_cast<InstallerPaneFactory>(library.resolve(ZYX_INSTALLER_PANE_FACTORY));
    if (!factory) {
        std::fprintf(stderr, "%s\n", qPrintable(library.errorString()));
        return 1;
    }
    InstallerWindow window(factory(nullptr));
    window.resize(620, 560);
    // The direction the pane was left in becomes the exit code of the process, through exec()
    // below.
    QObject::connect(&window, &InstallerWindow::paneLeft, &app, [&app](int direction) { app.exit(direction); });
    window.show();

    const int shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot > 0 && shot + 1 < args.size()) {
        const QString file = args.at(shot + 1);
        // The timer fires once exec() handles events, so the window can paint first; the exit code
        // then tells whether the picture was saved.
        QTimer::singleShot(500, &app, [&window, &app, file] {
            app.exit(window.grab().save(file) ? 0 : 1);
        });
    }
    return app.exec();
}
