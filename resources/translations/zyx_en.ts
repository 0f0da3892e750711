<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Mac free space drive message</source>
        <translation>Zyx Orthix 2 cannot start since there is not enough free space on your system disk.</translation>
    </message>
    <message>
        <source>Out of memory. Program will be closed.</source>
        <translation>Zyx Orthix 2 must close because there is not enough memory available.
Please close some other programs and try to start Zyx Orthix 2 again.</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</translation>
    </message>
    <message>
        <source>Unhandled exception. Program will be closed.</source>
        <translation>Zyx Orthix 2 must close because of an unhandled exception.</translation>
    </message>
</context>
</TS>
