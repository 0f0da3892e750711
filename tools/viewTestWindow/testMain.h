#pragma once
// main() of the view tests: no display colour profile reaches them (previews are rendered for sRGB),
// whatever the machine's own system bus holds.

#include <QApplication>
#include <QtTest>

#define ZYX_VIEW_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char** argv)                                                                                \
    {                                                                                                              \
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zyx_system_bus_socket");                       \
        QApplication app(argc, argv);                                                                              \
        TestClass test;                                                                                            \
        return QTest::qExec(&test, argc, argv);                                                                    \
    }
