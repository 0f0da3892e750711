<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AREdit</name>
    <message>
        <source>Enter ratio (W/H)</source>
        <translation>Seitenverhältnis eingeben (B/H)</translation>
    </message>
</context>
<context>
    <name>ARModel</name>
    <message>
        <source>Add Custom…</source>
        <translation>Eigenes Seitenverhältnis hinzufügen …</translation>
    </message>
</context>
<context>
    <name>AnamorphosisSettings</name>
    <message>
        <source>Horizontal/Vertical</source>
        <translation>Horizontal/Vertikal</translation>
    </message>
    <message>
        <source>Diagonal</source>
        <translation>Diagonal</translation>
    </message>
</context>
<context>
    <name>CAFModulesManager</name>
    <message>
        <source>The module database cannot be read.</source>
        <translation>Die Moduldatenbank kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The image does not name the camera that took it.</source>
        <translation>Die Bilddaten enthalten keine Angabe zur Kamera.</translation>
    </message>
    <message>
        <source>The image does not name its lens, and the module database knows no lens for the camera %1.</source>
        <translation>Die Bilddaten nennen kein Objektiv, und die Moduldatenbank kennt kein Objektiv für die Kamera %1.</translation>
    </message>
    <message>
        <source>The module database has no calibration of the lens %1.</source>
        <translation>Die Moduldatenbank enthält keine Kalibrierung des Objektivs %1.</translation>
    </message>
    <message>
        <source>The lens %1 is not calibrated at %2 mm.</source>
        <translation>Das Objektiv %1 ist bei %2 mm nicht kalibriert.</translation>
    </message>
    <message>
        <source>The modules for the lens %1 do not fit this kind of file.</source>
        <translation>Die Module für das Objektiv %1 passen nicht zu dieser Art von Datei.</translation>
    </message>
    <message>
        <source>%1 with %2</source>
        <comment>a camera body (%1) with a lens (%2)</comment>
        <translation>%1 mit %2</translation>
    </message>
    <message>
        <source>%1, %2 %3</source>
        <comment>a module's description, its focal length and unit</comment>
        <translation>%1, %2 %3</translation>
    </message>
    <message>
        <source>%1, %2-%3 %4</source>
        <comment>a module's description, its focal range and unit</comment>
        <translation>%1, %2–⁠%3 %4</translation>
    </message>
    <message>
        <source>No Zyx Optical Module is available to correct this image.</source>
        <translation>Für dieses Bild ist kein Zyx Optical Module zur Korrektur verfügbar.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix findet in dieser Datei nicht die benötigten EXIF-Daten. Vermutlich ist es nicht die Originalbilddatei.</translation>
    </message>
    <message>
        <source>The camera data of %1 could not be read again. The picture keeps the camera data it has.</source>
        <translation>Die Kameradaten von %1 konnten nicht erneut gelesen werden. Das Bild behält seine bisherigen Kameradaten.</translation>
    </message>
</context>
<context>
    <name>CAnamorphosisCorrection</name>
    <message>
        <source>VOLUME SKEW</source>
        <translation>VOLUMENVERZERRUNG</translation>
    </message>
</context>
<context>
    <name>CAnamorphosisSettings</name>
    <message>
        <source>Horizontal intensity</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical intensity</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Intensity” slider to more accurately recover the proportions of the image.</source>
        <translation>Die EXIF-Daten dieses Bildes erlauben keine vollautomatische Korrektur. Bitte stellen Sie die Proportionen des Bildes mit dem Regler „Stärke“ genauer wieder her.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal intensity” and “Vertical intensity” sliders to more accurately recover the proportions of the image.</source>
        <translation>Die EXIF-Daten dieses Bildes erlauben keine vollautomatische Korrektur. Bitte stellen Sie die Proportionen des Bildes mit den Reglern „Horizontal“ und „Vertikal“ genauer wieder her.</translation>
    </message>
</context>
<context>
    <name>CApplication</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>Dieses Programm kann nicht mehrere Bilder gleichzeitig öffnen.</translation>
    </message>
</context>
<context>
    <name>CBaseApplication</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>Dieses Programm kann nicht mehrere Bilder gleichzeitig öffnen.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Parameters of this filter were outdated or corrupted. Please re-record them and try again.</source>
        <translation>Die Parameter dieses Filters sind veraltet oder beschädigt. Bitte zeichnen Sie sie neu auf und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>CBaseCorrectionToolPane</name>
    <message>
        <source>Apply and close tool</source>
        <translation>Anwenden und Werkzeug schließen</translation>
    </message>
    <message>
        <source>Reset tool</source>
        <translation>Werkzeug zurücksetzen</translation>
    </message>
</context>
<context>
    <name>CBaseGraphicsView</name>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
</context>
<context>
    <name>CBaseKeystoningToolPane</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
</context>
<context>
    <name>CBaseMainWindow</name>
    <message>
        <source>The picture has been modified. Do you want to save changes?</source>
        <translation>Das Bild wurde geändert. Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Save File As</source>
        <translation>Datei speichern unter</translation>
    </message>
    <message>
        <source>Photoshop has closed unexpectedly. Would you like to save the image to a file?</source>
        <translation>Photoshop wurde unerwartet beendet. Möchten Sie das Bild in einer Datei speichern?</translation>
    </message>
    <message>
        <source>The open tool’s change has not been applied. Do you want to apply it?</source>
        <translation>Die Änderung des geöffneten Werkzeugs wurde noch nicht angewendet. Möchten Sie sie anwenden?</translation>
    </message>
    <message>
        <source>The file has been changed by another program since it was opened. Do you want to overwrite it?</source>
        <translation>Die Datei wurde seit dem Öffnen von einem anderen Programm geändert. Möchten Sie sie überschreiben?</translation>
    </message>
</context>
<context>
    <name>CCafDialog</name>
    <message>
        <source>An updated version of the following Zyx Optical Module is available.</source>
        <translation>Für das folgende Zyx Optical Module ist eine neuere Version verfügbar.</translation>
    </message>
    <message>
        <source>Learn more about Zyx Optical Modules</source>
        <translation>Mehr über Zyx Optical Modules erfahren</translation>
    </message>
    <message>
        <source>Use current version</source>
        <translation>Aktuelle Version verwenden</translation>
    </message>
    <message>
        <source>None of the above (correction won’t be applied)</source>
        <translation>Keines davon (die Korrektur wird nicht angewendet)</translation>
    </message>
    <message>
        <source>The Zyx Optical Module cannot be saved on your disk. Please check that there is enough free space.</source>
        <translation>Das Zyx Optical Module kann nicht auf Ihrem Datenträger gespeichert werden. Bitte prüfen Sie, ob genügend Speicherplatz frei ist.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The download failed because the file cannot be written on disk.</source>
        <translation>Der Download ist fehlgeschlagen, weil die Datei nicht auf den Datenträger geschrieben werden kann.</translation>
    </message>
    <message>
        <source>The download failed because of a network connection issue. Please try again.</source>
        <translation>Der Download ist wegen eines Problems mit der Netzwerkverbindung fehlgeschlagen. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The downloaded file is not a complete Zyx Optical Module. Please try again.</source>
        <translation>Die heruntergeladene Datei ist kein vollständiges Zyx Optical Module. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The download was stopped because the file is larger than a Zyx Optical Module can be.</source>
        <translation>Der Download wurde abgebrochen, weil die Datei größer ist, als ein Zyx Optical Module sein kann.</translation>
    </message>
</context>
<context>
    <name>CCafItem</name>
    <message>
        <source>Installed</source>
        <translation>Installiert</translation>
    </message>
    <message>
        <source>To be installed</source>
        <translation>Nicht installiert</translation>
    </message>
    <message>
        <source>To be updated</source>
        <translation>Update verfügbar</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateManager</name>
    <message>
        <source>The check for updates failed: %1.</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>You are using the latest version of %1.</source>
        <translation>Sie verwenden die neueste Version von %1.</translation>
    </message>
</context>
<context>
    <name>CCrashSenderDialog</name>
    <message>
        <source>%1 Crash Report</source>
        <translation>%1 – Absturzbericht</translation>
    </message>
    <message>
        <source>%1 quit unexpectedly.</source>
        <translation>%1 wurde unerwartet beendet.</translation>
    </message>
    <message>
        <source>A report of the crash has been prepared. Sending it to Zyx Labs helps us find and fix the fault. The report describes the state of the program when it crashed; it holds none of your pictures. Nothing is sent unless you click “Send Report”.</source>
        <translation>Ein Bericht über den Absturz wurde erstellt. Wenn Sie ihn an Zyx Labs senden, helfen Sie uns, den Fehler zu finden und zu beheben. Der Bericht beschreibt den Zustand des Programms beim Absturz; er enthält keines Ihrer Bilder. Es wird nichts gesendet, solange Sie nicht auf „Bericht senden“ klicken.</translation>
    </message>
    <message>
        <source>What were you doing when the crash happened? (optional)</source>
        <translation>Was haben Sie gerade gemacht, als der Absturz auftrat? (optional)</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>Bericht anzeigen</translation>
    </message>
    <message>
        <source>Don’t Send</source>
        <translation>Nicht senden</translation>
    </message>
    <message>
        <source>Send Report</source>
        <translation>Bericht senden</translation>
    </message>
    <message>
        <source>Sending the report…</source>
        <translation>Bericht wird gesendet …</translation>
    </message>
    <message>
        <source>Hide Report</source>
        <translation>Bericht ausblenden</translation>
    </message>
    <message>
        <source>Thank you. The report has been sent.</source>
        <translation>Vielen Dank. Der Bericht wurde gesendet.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The report could not be sent (%1). It is kept and offered again the next time.</source>
        <translation>Der Bericht konnte nicht gesendet werden (%1). Er wird aufbewahrt und beim nächsten Mal erneut angeboten.</translation>
    </message>
</context>
<context>
    <name>CCropCorrection</name>
    <message>
        <source>CROP</source>
        <translation>ZUSCHNEIDEN</translation>
    </message>
</context>
<context>
    <name>CCropSettings</name>
    <message>
        <source>Unconstrained</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>Preserve</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Aspect ratio changed</source>
        <translation>Seitenverhältnis geändert</translation>
    </message>
    <message>
        <source>Correction type changed</source>
        <translation>Korrekturart geändert</translation>
    </message>
    <message>
        <source>Crop (C)</source>
        <translation>Zuschneiden (C)</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>Constrain to image</source>
        <translation>Auf Bild beschränken</translation>
    </message>
</context>
<context>
    <name>CCropToolPane</name>
    <message>
        <source>Show grid</source>
        <translation>Raster einblenden</translation>
    </message>
    <message>
        <source>Mask opacity</source>
        <translation>Maskendeckkraft</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
</context>
<context>
    <name>CDistortionCorrection</name>
    <message>
        <source>DISTORTION</source>
        <translation>VERZEICHNUNG</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Its Zyx Optical Module could not be loaded.</source>
        <translation>Ihr Zyx Optical Module konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>The automatic distortion correction was switched off.</source>
        <translation>Die automatische Verzeichnungskorrektur wurde ausgeschaltet.</translation>
    </message>
</context>
<context>
    <name>CDistortionSettings</name>
    <message>
        <source>Intensity</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Original image file</source>
        <translation>Originalbilddatei</translation>
    </message>
    <message>
        <source>The automated distortion correction needs information from the original image file before it can be applied.</source>
        <translation>Die automatische Verzeichnungskorrektur benötigt Informationen aus der Originalbilddatei, bevor sie angewendet werden kann.</translation>
    </message>
    <message>
        <source>Open original image</source>
        <translation>Originalbild öffnen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The Zyx Optical Module for this image must be updated.</source>
        <translation>Das Zyx Optical Module für dieses Bild muss aktualisiert werden.</translation>
    </message>
    <message>
        <source>Update module</source>
        <translation>Modul aktualisieren</translation>
    </message>
    <message>
        <source>A Zyx Optical Module must be downloaded for this image.</source>
        <translation>Für dieses Bild muss ein Zyx Optical Module heruntergeladen werden.</translation>
    </message>
    <message>
        <source>Download module</source>
        <translation>Modul herunterladen</translation>
    </message>
    <message>
        <source>Several possible Zyx Optical Modules are available to correct distortion on this image.</source>
        <translation>Für die Korrektur der Verzeichnung dieses Bildes kommen mehrere Zyx Optical Modules infrage.</translation>
    </message>
    <message>
        <source>Choose module</source>
        <translation>Modul auswählen</translation>
    </message>
    <message>
        <source>Automatic with Zyx Optical Module</source>
        <translation>Automatisch mit Zyx Optical Module</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Camera that took the photograph</source>
        <translation>Kamera, mit der das Foto aufgenommen wurde</translation>
    </message>
    <message>
        <source>Lens the photograph was taken with</source>
        <translation>Objektiv, mit dem das Foto aufgenommen wurde</translation>
    </message>
    <message>
        <source>Barrel</source>
        <translation>Tonnenförmig</translation>
    </message>
    <message>
        <source>Pincushion</source>
        <translation>Kissenförmig</translation>
    </message>
    <message>
        <source>Fisheye</source>
        <translation>Fischauge</translation>
    </message>
    <message>
        <source>The Zyx Optical Module was not deleted, because no copy of it could be kept to undo the deletion.</source>
        <translation>Das Zyx Optical Module wurde nicht gelöscht, weil keine Kopie davon angelegt werden konnte, um das Löschen rückgängig zu machen.</translation>
    </message>
    <message>
        <source>The Zyx Optical Module was not deleted, because its file could not be removed.</source>
        <translation>Das Zyx Optical Module wurde nicht gelöscht, weil seine Datei nicht entfernt werden konnte.</translation>
    </message>
</context>
<context>
    <name>CDockTitle</name>
    <message>
        <source>Unpin palette</source>
        <translation>Palette lösen</translation>
    </message>
</context>
<context>
    <name>CDockWidget</name>
    <message>
        <source>Pin palette</source>
        <translation>Palette anheften</translation>
    </message>
    <message>
        <source>Unpin palette</source>
        <translation>Palette lösen</translation>
    </message>
</context>
<context>
    <name>CFileSaveDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>JPEG Options</source>
        <translation>JPEG-Optionen</translation>
    </message>
    <message>
        <source>TIFF Options</source>
        <translation>TIFF-Optionen</translation>
    </message>
</context>
<context>
    <name>CFileSelectionForExifDialog</name>
    <message>
        <source>Load original image</source>
        <translation>Originalbild laden</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The file does not contain any valid EXIF data.</source>
        <translation>Die Datei enthält keine gültigen EXIF-Daten.</translation>
    </message>
</context>
<context>
    <name>CGlobalStrings</name>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>Dieses Bild kann nicht bearbeitet werden, da es mit einer Kamera aufgenommen wurde, die von dieser Version von %1 nicht unterstützt wird.</translation>
    </message>
    <message>
        <source>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>Dieser Dateityp wird nicht unterstützt. Zyx Orthix öffnet JPEG- und TIFF-Dateien.</translation>
    </message>
</context>
<context>
    <name>CHorizonCorrection</name>
    <message>
        <source>HORIZON</source>
        <translation>HORIZONT</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Unknown correction</source>
        <translation>Unbekannte Korrektur</translation>
    </message>
</context>
<context>
    <name>CHorizonSettings</name>
    <message>
        <source>Rotation</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Horizontal level</source>
        <translation>Horizontal ausrichten</translation>
    </message>
    <message>
        <source>Vertical level</source>
        <translation>Vertikal ausrichten</translation>
    </message>
</context>
<context>
    <name>CHorizonToolPane</name>
    <message>
        <source>Line color</source>
        <translation>Linienfarbe</translation>
    </message>
</context>
<context>
    <name>CKeystoningCorrection</name>
    <message>
        <source>PERSPECTIVE</source>
        <translation>PERSPEKTIVE</translation>
    </message>
    <message>
        <source>Force Horizontal Parallel</source>
        <translation>Horizontale Parallelen erzwingen</translation>
    </message>
    <message>
        <source>Force Vertical Parallel</source>
        <translation>Vertikale Parallelen erzwingen</translation>
    </message>
    <message>
        <source>Force Rectangle</source>
        <translation>Rechteck erzwingen</translation>
    </message>
    <message>
        <source>Unknown correction</source>
        <translation>Unbekannte Korrektur</translation>
    </message>
</context>
<context>
    <name>CKeystoningSettings</name>
    <message>
        <source>Up / Down</source>
        <translation>Oben / Unten</translation>
    </message>
    <message>
        <source> Left / Right</source>
        <translation> Links / Rechts</translation>
    </message>
    <message>
        <source>Horizontal / Vertical ratio</source>
        <translation>Verhältnis H/V</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Natural</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Vollständig</translation>
    </message>
    <message>
        <source>Make vertical lines parallel</source>
        <translation>Vertikale Parallelen erzwingen</translation>
    </message>
    <message>
        <source>Make horizontal lines parallel</source>
        <translation>Horizontale Parallelen erzwingen</translation>
    </message>
    <message>
        <source>Make a rectangle</source>
        <translation>Rechteck erzwingen</translation>
    </message>
    <message>
        <source>8 points</source>
        <translation>8 Punkte</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal / Vertical ratio” slider to more accurately recover the proportions of the image.</source>
        <translation>Die EXIF-Daten dieses Bildes erlauben keine vollautomatische Korrektur. Bitte stellen Sie die Proportionen des Bildes mit dem Regler „Verhältnis H/V“ genauer wieder her.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CKeystoningToolPane</name>
    <message>
        <source>Line color</source>
        <translation>Linienfarbe</translation>
    </message>
    <message>
        <source>Vertical lines</source>
        <translation>Vertikale Linien</translation>
    </message>
    <message>
        <source>Horizontal lines</source>
        <translation>Horizontale Linien</translation>
    </message>
</context>
<context>
    <name>CLanguageManager</name>
    <message>
        <source>language name</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>language number</source>
        <translation>1031</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>Dieses Programm kann nicht mehrere Bilder gleichzeitig öffnen.</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Die Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Photoshop has closed unexpectedly. Would you like to save the image to a file?</source>
        <translation>Photoshop wurde unerwartet beendet. Möchten Sie das Bild in einer Datei speichern?</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber Zyx Orthix 2</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Reset all corrections</source>
        <translation>Alle Korrekturen zurücksetzen</translation>
    </message>
    <message>
        <source>Recall last correction</source>
        <translation>Letzte Korrektur erneut anwenden</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Schnappschuss erstellen</translation>
    </message>
    <message>
        <source>Show Grid Overlay</source>
        <translation>Raster einblenden</translation>
    </message>
    <message>
        <source>Hide Grid Overlay</source>
        <translation>Raster ausblenden</translation>
    </message>
    <message>
        <source>Activate crop tool</source>
        <translation>Zuschneidewerkzeug aktivieren</translation>
    </message>
    <message>
        <source>All your corrections will be reset. Do you want to rotate the image?</source>
        <translation>Alle Korrekturen werden zurückgesetzt. Möchten Sie das Bild drehen?</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Bild nach links gedreht</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Bild nach rechts gedreht</translation>
    </message>
    <message>
        <source>Switch to Single view</source>
        <translation>Zur Einzelansicht wechseln</translation>
    </message>
    <message>
        <source>Switch to Double view</source>
        <translation>Zur Doppelansicht wechseln</translation>
    </message>
    <message>
        <source>Standard Display</source>
        <translation>Standardansicht</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>&amp;Show Controls</source>
        <translation>Bedienelemente an&amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Hide Controls</source>
        <translation>Bedienelemente aus&amp;blenden</translation>
    </message>
    <message>
        <source>The file could not be saved. Please check that you have the required permissions.</source>
        <translation>Die Datei konnte nicht gespeichert werden. Bitte prüfen Sie, ob Sie die nötigen Berechtigungen haben.</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix findet in dieser Datei nicht die benötigten EXIF-Daten. Vermutlich ist es nicht die Originalbilddatei.</translation>
    </message>
    <message>
        <source>The perspective correction cannot be applied from the anchor points’ current positions.</source>
        <translation>Die Perspektivkorrektur kann mit der aktuellen Lage der Ankerpunkte nicht angewendet werden.</translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation>Einstellungen werden aufgezeichnet</translation>
    </message>
    <message>
        <source>Recalling settings</source>
        <translation>Einstellungen werden abgerufen</translation>
    </message>
    <message>
        <source>The file path is empty.</source>
        <translation>Es wurde kein Dateipfad angegeben.</translation>
    </message>
    <message>
        <source>No web browser could be opened to show the page. It is at %1</source>
        <translation>Es konnte kein Webbrowser geöffnet werden, um die Seite zu zeigen. Sie ist unter %1 zu finden</translation>
    </message>
    <message>
        <source>The snapshot could not be taken.</source>
        <translation>Der Schnappschuss konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>Die Datei konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>The photograph could not be read whole, so it was not saved. No file was written.</source>
        <translation>Das Foto konnte nicht vollständig gelesen werden und wurde daher nicht gespeichert. Es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>Part of this picture’s metadata was left out when it was opened. A save will not hold it.</source>
        <translation>Ein Teil der Metadaten dieses Bildes wurde beim Öffnen ausgelassen. Eine gespeicherte Datei enthält ihn nicht.</translation>
    </message>
    <message>
        <source>Part of the original’s metadata will not be in the saved file.</source>
        <translation>Ein Teil der Metadaten des Originals wird in der gespeicherten Datei fehlen.</translation>
    </message>
    <message>
        <source>The saved file replaces the original: what was left out will be lost.</source>
        <translation>Die gespeicherte Datei ersetzt das Original: Was ausgelassen wurde, geht verloren.</translation>
    </message>
    <message>
        <source>Do you want to save the picture all the same?</source>
        <translation>Möchten Sie das Bild trotzdem speichern?</translation>
    </message>
    <message>
        <source>The camera data and color profile of this picture were left out when it was opened. A save will not hold them.</source>
        <translation>Die Kameradaten und das Farbprofil dieses Bildes wurden beim Öffnen ausgelassen. Eine gespeicherte Datei enthält sie nicht.</translation>
    </message>
    <message>
        <source>The camera data and color profile of the original will not be in the saved file.</source>
        <translation>Die Kameradaten und das Farbprofil des Originals werden in der gespeicherten Datei fehlen.</translation>
    </message>
    <message>
        <source>The color profile embedded in this picture is too large or too complex to be used safely, so the picture is shown as sRGB.</source>
        <translation>Das in diesem Bild eingebettete Farbprofil ist zu groß oder zu komplex, um es sicher zu verwenden. Das Bild wird daher als sRGB angezeigt.</translation>
    </message>
    <message>
        <source>The camera data in this picture is too large or too complex to be read safely.</source>
        <translation>Die Kameradaten dieses Bildes sind zu groß oder zu komplex, um sie sicher zu lesen.</translation>
    </message>
    <message>
        <source>The camera data in this picture is damaged or cannot be read.</source>
        <translation>Die Kameradaten dieses Bildes sind beschädigt oder können nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The camera data in this picture could not be checked for safety, so it was not read.</source>
        <translation>Die Kameradaten dieses Bildes konnten nicht auf Sicherheit geprüft werden und wurden daher nicht gelesen.</translation>
    </message>
    <message>
        <source>The installation of the program is incomplete: the part that checks camera data before it is read is missing. Installing the program again mends this.</source>
        <translation>Die Installation des Programms ist unvollständig: Der Teil, der Kameradaten vor dem Lesen prüft, fehlt. Eine erneute Installation des Programms behebt dies.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture is too large, too complex or damaged to be read safely, so it was left out. The camera data inside the picture is kept.</source>
        <translation>Die XMP-Begleitdatei neben diesem Bild ist zu groß, zu komplex oder beschädigt, um sicher gelesen zu werden, und wurde daher ausgelassen. Die Kameradaten im Bild selbst bleiben erhalten.</translation>
    </message>
    <message>
        <source>Parts of this picture are transparent, and transparency is not kept: what they hide is shown, and a save will have no transparency.</source>
        <translation>Teile dieses Bildes sind transparent, doch die Transparenz bleibt nicht erhalten: Was sie verdecken, wird angezeigt, und die gespeicherte Datei ist nicht transparent.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture could not be checked for safety, so it was not read. The camera data inside the picture is kept.</source>
        <translation>Die XMP-Begleitdatei neben diesem Bild konnte nicht auf Sicherheit geprüft werden und wurde daher nicht gelesen. Die Kameradaten im Bild selbst bleiben erhalten.</translation>
    </message>
    <message>
        <source>The color profile embedded in this picture is damaged or is not made for RGB pictures, so the picture is shown as sRGB.</source>
        <translation>Das in diesem Bild eingebettete Farbprofil ist beschädigt oder nicht für RGB-Bilder bestimmt. Das Bild wird daher als sRGB angezeigt.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture cannot be written together with the XMP data inside the picture, so it was left out. The camera data inside the picture is kept.</source>
        <translation>Die XMP-Begleitdatei neben diesem Bild kann nicht zusammen mit den XMP-Daten im Bild geschrieben werden und wurde daher ausgelassen. Die Kameradaten im Bild selbst bleiben erhalten.</translation>
    </message>
    <message>
        <source>The extended XMP data of this picture is not read, so a save holds only its main XMP data.</source>
        <translation>Die erweiterten XMP-Daten dieses Bildes werden nicht gelesen, daher enthält eine gespeicherte Datei nur seine XMP-Hauptdaten.</translation>
    </message>
    <message>
        <source>The XMP data stored inside the camera data of this picture is not kept, so a save holds only its own XMP data.</source>
        <translation>Die XMP-Daten in den Kameradaten dieses Bildes bleiben nicht erhalten, daher enthält eine gespeicherte Datei nur seine eigenen XMP-Daten.</translation>
    </message>
    <message>
        <source>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves its largest parts out. A TIFF save keeps all of it.</source>
        <translation>Die XMP-Daten dieses Bildes sind größer, als eine JPEG-Datei fassen kann, daher lässt das Speichern als JPEG ihre größten Teile aus. Beim Speichern als TIFF bleiben sie vollständig erhalten.</translation>
    </message>
    <message>
        <source>The settings could not be saved. Please check that there is enough free space and that you have the required permissions.</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden. Bitte prüfen Sie, ob genügend Speicherplatz frei ist und ob Sie die nötigen Berechtigungen haben.</translation>
    </message>
    <message>
        <source>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these properties: %1. A TIFF save keeps all of it.</source>
        <translation>Die XMP-Daten dieses Bildes sind größer, als eine JPEG-Datei fassen kann, daher lässt das Speichern als JPEG diese Eigenschaften aus: %1. Beim Speichern als TIFF bleiben sie vollständig erhalten.</translation>
    </message>
    <message>
        <source>The camera data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these entries: %1. A TIFF save keeps all of it.</source>
        <translation>Die Kameradaten dieses Bildes sind größer, als eine JPEG-Datei fassen kann, daher lässt das Speichern als JPEG diese Einträge aus: %1. Beim Speichern als TIFF bleiben sie vollständig erhalten.</translation>
    </message>
    <message>
        <source>The comments in this picture are too long to be read safely, so those past the first 64 KB are left out.</source>
        <translation>Die Kommentare dieses Bildes sind zu lang, um sie sicher zu lesen, daher werden die über die ersten 64 KB hinausgehenden ausgelassen.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 und %n weitere</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” needs an open photograph: open one first.</source>
        <translation>„%1“ braucht ein geöffnetes Foto: Öffnen Sie zuerst eines.</translation>
    </message>
    <message>
        <source>“%1” is not offered while a tool is open: apply the tool or leave it with Escape, then try again.</source>
        <translation>„%1“ ist nicht verfügbar, solange ein Werkzeug geöffnet ist: Wenden Sie das Werkzeug an oder verlassen Sie es mit Esc, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>the comments</source>
        <translation>die Kommentare</translation>
    </message>
    <message>
        <source>the color profile</source>
        <translation>das Farbprofil</translation>
    </message>
    <message>
        <source>A save would not write these parts of this picture’s metadata as the picture holds them: %1.</source>
        <translation>Beim Speichern würden diese Teile der Metadaten dieses Bildes nicht so geschrieben, wie das Bild sie enthält: %1.</translation>
    </message>
    <message>
        <source>These parts of its metadata would not have been saved as the picture holds them: %1.</source>
        <translation>Diese Teile seiner Metadaten wären nicht so gespeichert worden, wie das Bild sie enthält: %1.</translation>
    </message>
</context>
<context>
    <name>COutsidePanelWidget</name>
    <message>
        <source>Module enabled</source>
        <translation>Modul aktiviert</translation>
    </message>
    <message>
        <source>Module disabled</source>
        <translation>Modul deaktiviert</translation>
    </message>
    <message>
        <source>Reset module</source>
        <translation>Modul zurücksetzen</translation>
    </message>
</context>
<context>
    <name>CPreferencesDlg</name>
    <message>
        <source>The selected language will be taken into account after the next application start.</source>
        <translation>Die gewählte Sprache wird beim nächsten Programmstart übernommen.</translation>
    </message>
</context>
<context>
    <name>CProgressDrawer</name>
    <message>
        <source>Processing</source>
        <translation>Verarbeitung läuft</translation>
    </message>
</context>
<context>
    <name>CRecentFiles</name>
    <message>
        <source>The selected image could not be found. Please check that the file was not moved and that the disk is connected.</source>
        <translation>Das gewählte Bild wurde nicht gefunden. Bitte prüfen Sie, ob die Datei verschoben wurde und ob der Datenträger angeschlossen ist.</translation>
    </message>
</context>
<context>
    <name>CRecentFilesDelegate</name>
    <message>
        <source>Open Another File…</source>
        <translation>Andere Datei öffnen …</translation>
    </message>
</context>
<context>
    <name>CSoapHttpTransport</name>
    <message>
        <source>The server’s answer is not a SOAP message: %1</source>
        <translation>Die Antwort des Servers ist keine SOAP-Nachricht: %1</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The server’s answer is larger than %1 bytes and was refused.</source>
        <translation>Die Antwort des Servers ist größer als %1 Byte und wurde abgelehnt.</translation>
    </message>
</context>
<context>
    <name>CStartTextDrawer</name>
    <message>
        <source>Drag &amp; drop picture here to start editing</source>
        <translation>Ziehen Sie ein Bild hierher, um mit der Bearbeitung zu beginnen</translation>
    </message>
</context>
<context>
    <name>CZoomComboBox</name>
    <message>
        <source>Fit to view</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a zoom in percent</comment>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>CZoomController</name>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom level</source>
        <translation>Zoomstufe</translation>
    </message>
</context>
<context>
    <name>CZoomSlider</name>
    <message>
        <source>Change zoom</source>
        <translation>Zoomstufe ändern</translation>
    </message>
</context>
<context>
    <name>CafDialog</name>
    <message>
        <source>Zyx Optical Module selection</source>
        <translation>Zyx Optical Module auswählen</translation>
    </message>
    <message>
        <source>WHICH ZYX OPTICAL MODULE CORRESPONDS TO THIS IMAGE?</source>
        <translation>WELCHES ZYX OPTICAL MODULE PASST ZU DIESEM BILD?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;a href="#"&gt;&lt;span style="font-size:9pt; text-decoration: underline; color:#88acd5;"&gt;Learn more about Zyx Optical Modules&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;a href="#"&gt;&lt;span style="font-size:9pt; text-decoration: underline; color:#88acd5;"&gt;Mehr über Zyx Optical Modules erfahren&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>CheckForUpdateDialog</name>
    <message>
        <source>New update available</source>
        <translation>Neues Update verfügbar</translation>
    </message>
    <message>
        <source>A NEW UPDATE IS AVAILABLE</source>
        <translation>EIN NEUES UPDATE IST VERFÜGBAR</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>DistortionOutsideWidget</name>
    <message>
        <source>Delete current Zyx Optical Module</source>
        <translation>Aktuelles Zyx Optical Module löschen</translation>
    </message>
</context>
<context>
    <name>FileSaveDialog</name>
    <message>
        <source>JPEG quality:</source>
        <translation>JPEG-Qualität:</translation>
    </message>
    <message>
        <source>TIFF format:</source>
        <translation>TIFF-Format:</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>converted to 8 bits/channel, compressed</source>
        <translation>in 8 Bit/Kanal umgewandelt, komprimiert</translation>
    </message>
    <message>
        <source>converted to 8 bits/channel</source>
        <translation>in 8 Bit/Kanal umgewandelt</translation>
    </message>
</context>
<context>
    <name>FileSelectionForExifDialog</name>
    <message>
        <source>Open original image</source>
        <translation>Originalbild öffnen</translation>
    </message>
    <message>
        <source>ZYX ORTHIX NEEDS TO OPEN THE ORIGINAL IMAGE FILE</source>
        <translation>ZYX ORTHIX MUSS DIE ORIGINALBILDDATEI ÖFFNEN</translation>
    </message>
    <message>
        <source>Why do I need to do that?</source>
        <translation>Warum ist das nötig?</translation>
    </message>
    <message>
        <source>In order to correct optical distortion, Zyx Orthix requires very precise information about the shooting parameters. This information is available in the EXIF data of the file taken by your camera, but it is not present in the current image – possibly because of modification to the photo in another program.

The file you will provide here will not be modified. Zyx Orthix will only retrieve this data.</source>
        <translation>Um optische Verzeichnungen zu korrigieren, benötigt Zyx Orthix sehr genaue Angaben zu den Aufnahmeparametern. Diese Angaben stehen in den EXIF-Daten der Datei, die Ihre Kamera erzeugt hat, fehlen aber im aktuellen Bild – vermutlich, weil das Foto in einer anderen Software bearbeitet wurde.

Die Datei, die Sie hier angeben, wird nicht verändert; Zyx Orthix liest nur diese Daten aus.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HostLookups</name>
    <message>
        <source>The program is closing.</source>
        <translation>Das Programm wird beendet.</translation>
    </message>
</context>
<context>
    <name>InstallerWindow</name>
    <message>
        <source>Go Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error opening custom css file</source>
        <translation>Fehler beim Öffnen der Stylesheet-Datei</translation>
    </message>
    <message>
        <source>Application name</source>
        <translation>Anwendungsname</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber Zyx Orthix 2</translation>
    </message>
    <message>
        <source>Display corrected and initial image one behind the other</source>
        <translation>Korrigiertes und ursprüngliches Bild im Wechsel anzeigen</translation>
    </message>
    <message>
        <source>Display corrected and initial image side by side</source>
        <translation>Korrigiertes und ursprüngliches Bild nebeneinander anzeigen</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Zoom to 100%</source>
        <translation>Auf 100 % zoomen</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Speichern &amp;unter …</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>&amp;Hide Controls</source>
        <translation>Bedienelemente aus&amp;blenden</translation>
    </message>
    <message>
        <source>Hide controls</source>
        <translation>Bedienelemente ausblenden</translation>
    </message>
    <message>
        <source>H&amp;ide Loupe</source>
        <translation>L&amp;upe ausblenden</translation>
    </message>
    <message>
        <source>&amp;Online User Guide</source>
        <translation>&amp;Online-Benutzerhandbuch</translation>
    </message>
    <message>
        <source>&amp;Getting Started…</source>
        <translation>&amp;Erste Schritte …</translation>
    </message>
    <message>
        <source>&amp;Check for Updates…</source>
        <translation>Nach &amp;Updates suchen …</translation>
    </message>
    <message>
        <source>&amp;Visit Web Site</source>
        <translation>&amp;Website besuchen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Fast Preview</source>
        <translation>Schnellvorschau</translation>
    </message>
    <message>
        <source>Pointer tool</source>
        <translation>Zeigerwerkzeug</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Handwerkzeug</translation>
    </message>
    <message>
        <source>Show Grid Overlay</source>
        <translation>Raster einblenden</translation>
    </message>
    <message>
        <source>Toggle grid overlay</source>
        <translation>Raster ein-/ausblenden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Recent Images</source>
        <translation>Zuletzt geöffnete Bilder</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <source>Take Snapshot</source>
        <translation>Schnappschuss erstellen</translation>
    </message>
    <message>
        <source>Restore Snapshot</source>
        <translation>Schnappschuss wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Anzeige</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>Visualization</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Hand tool</source>
        <translation>Handwerkzeug</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>Nach rechts drehen</translation>
    </message>
</context>
<context>
    <name>PhotoshopDialog</name>
    <message>
        <source>You are currently using %1.

To return to Photoshop, press the “Save” or the “Cancel” button in the %2 window.
</source>
        <translation>Sie arbeiten gerade mit %1.

Um zu Photoshop zurückzukehren, klicken Sie im Fenster von %2 auf „Speichern“ oder „Abbrechen“.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 cannot start because there is not enough free space on your system disk.</source>
        <translation>Zyx Orthix 2 kann nicht gestartet werden, da auf Ihrem Systemdatenträger nicht genügend freier Speicherplatz vorhanden ist.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 must close because there is not enough memory available.
Please close some other programs and try to start Zyx Orthix 2 again.</source>
        <translation>Zyx Orthix 2 muss beendet werden, da nicht genügend Arbeitsspeicher verfügbar ist.
Bitte schließen Sie einige andere Programme und starten Sie Zyx Orthix 2 erneut.</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 steht kein Arbeitsspeicher mehr zur Verfügung. Die Anwendung kann jetzt instabil werden. Bitte schließen Sie %2 und Photoshop, beenden Sie alle anderen laufenden Programme und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 must close because of an unhandled exception.</source>
        <translation>Zyx Orthix 2 muss wegen einer unbehandelten Ausnahme beendet werden.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 cannot start because it cannot open its connection to Photoshop.</source>
        <translation>Zyx Orthix 2 kann nicht gestartet werden, da die Verbindung zu Photoshop nicht geöffnet werden kann.</translation>
    </message>
    <message>
        <source>JPEG image files</source>
        <translation>JPEG-Bilddateien</translation>
    </message>
    <message>
        <source>TIFF image files</source>
        <translation>TIFF-Bilddateien</translation>
    </message>
    <message>
        <source>RAW image files</source>
        <translation>RAW-Bilddateien</translation>
    </message>
    <message>
        <source>Image files</source>
        <translation>Bilddateien</translation>
    </message>
    <message>
        <source>Preset files</source>
        <translation>Vorgabedateien</translation>
    </message>
    <message>
        <source>Can’t create file with name %1. Try to use another name.</source>
        <translation>Die Datei „%1“ kann nicht angelegt werden. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>The following file already exists:%1Do you want to overwrite it?</source>
        <translation>Die folgende Datei ist bereits vorhanden:%1Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Export all presets</source>
        <translation>Alle Vorgaben exportieren</translation>
    </message>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>Dieses Bild kann nicht bearbeitet werden, da es mit einer Kamera aufgenommen wurde, die von dieser Version von %1 nicht unterstützt wird.</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>px</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>in</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Please launch the plug-in from the
“File &gt; Automate” menu.</source>
        <translation>Bitte starten Sie das Plug-in über das Menü
„Datei &gt; Automatisieren“.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The path names no file but a folder, pipe or device.</source>
        <translation>Der Pfad verweist nicht auf eine Datei, sondern auf einen Ordner, eine Pipe oder ein Gerät.</translation>
    </message>
    <message>
        <source>The path is a loop of symbolic links.</source>
        <translation>Der Pfad enthält eine Schleife aus symbolischen Links.</translation>
    </message>
    <message>
        <source>The picture is too large to be opened.</source>
        <translation>Das Bild ist zu groß, um geöffnet zu werden.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>Es ist nicht genügend Speicher vorhanden, um das Bild zu öffnen.</translation>
    </message>
    <message>
        <source>The opening was canceled.</source>
        <translation>Das Öffnen wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Grayscale and CMYK pictures are not supported.</source>
        <translation>Graustufen- und CMYK-Bilder werden nicht unterstützt.</translation>
    </message>
    <message>
        <source>The picture is smaller than 32 pixels.</source>
        <translation>Das Bild ist kleiner als 32 Pixel.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>Die Datei ist beschädigt.</translation>
    </message>
    <message>
        <source>There is no space left on the disk.</source>
        <translation>Auf dem Datenträger ist kein Platz mehr frei.</translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation>Zugriff verweigert.</translation>
    </message>
    <message>
        <source>The file is write-protected.</source>
        <translation>Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The folder cannot be written.</source>
        <translation>In den Ordner kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The disk or folder is read-only.</source>
        <translation>Der Datenträger oder der Ordner ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The folder no longer exists.</source>
        <translation>Der Ordner existiert nicht mehr.</translation>
    </message>
    <message>
        <source>The file is too large for this disk.</source>
        <translation>Die Datei ist zu groß für diesen Datenträger.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>Der Dateiname ist zu lang.</translation>
    </message>
    <message>
        <source>%1%</source>
        <comment>a number (%1) followed by the percent sign</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a tool tip (%1) and its shortcut key (%2)</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Die Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The picture’s metadata could not be written. No file was changed.</source>
        <translation>Die Metadaten des Bildes konnten nicht geschrieben werden. Es wurde keine Datei verändert.</translation>
    </message>
    <message>
        <source>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>Dieser Dateityp wird nicht unterstützt. Zyx Orthix öffnet JPEG- und TIFF-Dateien.</translation>
    </message>
    <message>
        <source>These file types are not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>Diese Dateitypen werden nicht unterstützt. Zyx Orthix öffnet JPEG- und TIFF-Dateien.</translation>
    </message>
</context>
<context>
    <name>ZYX_NAMESPACE::CMessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Don’t Save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Reset tool</source>
        <translation>Werkzeug zurücksetzen</translation>
    </message>
    <message>
        <source>Apply and close tool</source>
        <translation>Anwenden und Werkzeug schließen</translation>
    </message>
</context>
<context>
    <name>ZYX_zox2::CAboutDlg</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>64 bit</source>
        <translation>64 Bit</translation>
    </message>
    <message>
        <source>Lens calibration data: the lensfun database, licensed under %1.</source>
        <translation>Kalibrierungsdaten für Objektive: die lensfun-Datenbank, lizenziert unter %1.</translation>
    </message>
</context>
<context>
    <name>ZYX_zox2::ProgressPainter</name>
    <message>
        <source>Processing</source>
        <translation>Verarbeitung läuft</translation>
    </message>
</context>
<context>
    <name>ZyxAperturePluginzox2</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 elapsed</source>
        <translation>Verstrichene Zeit: %1</translation>
    </message>
    <message>
        <source>%1 - Batch Processing</source>
        <translation>%1 – Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Selecting preset…</source>
        <translation>Vorgabe wird gewählt …</translation>
    </message>
    <message>
        <source>Processing image %1 of %2…</source>
        <translation>Bild %1 von %2 wird bearbeitet …</translation>
    </message>
    <message>
        <source>Error launching application: %1</source>
        <translation>Fehler beim Starten des Programms: %1</translation>
    </message>
    <message>
        <source>Canceling…</source>
        <translation>Wird abgebrochen …</translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n image(s) were successfully processed</source>
        <translation>
            <numerusform>%n Bild wurde erfolgreich bearbeitet</numerusform>
            <numerusform>%n Bilder wurden erfolgreich bearbeitet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
%n image(s) could not be processed.</source>
        <translation>
            <numerusform>
%n Bild konnte nicht bearbeitet werden.</numerusform>
            <numerusform>
%n Bilder konnten nicht bearbeitet werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>The picture is open in %1. When you have finished, save it or cancel in %2 to return to the photo library.</source>
        <comment>singleLabel</comment>
        <translation>Das Bild ist in %1 geöffnet. Speichern oder verwerfen Sie es nach der Bearbeitung in %2, um zur Fotobibliothek zurückzukehren.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a time's hours or minutes (%1) and what follows (%2)</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>ZyxFindInstalledProgramsPane</name>
    <message>
        <source>Choose…</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Select components to install</source>
        <translation>Zu installierende Komponenten auswählen</translation>
    </message>
    <message>
        <source>Photoshop plug-in destination:</source>
        <translation>Zielordner des Photoshop-Plug-ins:</translation>
    </message>
    <message>
        <source>standalone application</source>
        <translation>Eigenständiges Programm</translation>
    </message>
    <message>
        <source>Lightroom plug-in</source>
        <translation>Lightroom-Plug-in</translation>
    </message>
    <message>
        <source>Aperture plug-in</source>
        <translation>Aperture-Plug-in</translation>
    </message>
    <message>
        <source>Photoshop CS3 plug-in</source>
        <translation>Photoshop-CS3-Plug-in</translation>
    </message>
    <message>
        <source>Photoshop CS4 plug-in</source>
        <translation>Photoshop-CS4-Plug-in</translation>
    </message>
    <message>
        <source>Photoshop CS5 plug-in</source>
        <translation>Photoshop-CS5-Plug-in</translation>
    </message>
    <message>
        <source>Photoshop CS6 plug-in</source>
        <translation>Photoshop-CS6-Plug-in</translation>
    </message>
    <message>
        <source>Photoshop CC plug-in</source>
        <translation>Photoshop-CC-Plug-in</translation>
    </message>
    <message>
        <source>Photoshop CC 2014 plug-in</source>
        <translation>Photoshop-CC-2014-Plug-in</translation>
    </message>
    <message>
        <source>Photoshop CC 2015 plug-in</source>
        <translation>Photoshop-CC-2015-Plug-in</translation>
    </message>
    <message>
        <source>Photoshop Elements %1 plug-in</source>
        <translation>Photoshop-Elements-%1-Plug-in</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>You need to close %1 to continue.</source>
        <translation>Bitte schließen Sie %1, um fortzufahren.</translation>
    </message>
    <message>
        <source>Select the Photoshop plug-in destination folder</source>
        <translation>Zielordner für das Photoshop-Plug-in wählen</translation>
    </message>
    <message>
        <source>Failed to install. Please delete the following directory: %1</source>
        <translation>Die Installation ist fehlgeschlagen. Bitte löschen Sie den folgenden Ordner: %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ZyxInstallerProgramListDataSource</name>
    <message>
        <source>Component</source>
        <translation>Komponente</translation>
    </message>
</context>
<context>
    <name>aboutDlg</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>© 2026 Zyx Labs. All rights reserved.</source>
        <translation>© 2026 Zyx Labs. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Straight lines, true proportions.</source>
        <translation>Gerade Linien, wahre Proportionen.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2</source>
        <translation>Zyx Orthix 2</translation>
    </message>
    <message>
        <source>www.zyxlabs.com</source>
        <translation>&lt;a href="%1"&gt;&lt;span style=" text-decoration: underline; color:#747474;"&gt;www.zyxlabs.com&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>%1 and the %1 logo are trademarks of Zyx Labs. All other trademarks are the property of their respective owners.</source>
        <translation>&lt;p&gt;%1 und das Logo von %1 sind Marken von Zyx Labs. Alle anderen Marken sind Eigentum ihrer jeweiligen Inhaber.&lt;/p&gt;&lt;p&gt;Die Produkte von Zyx Labs sind durch Patente geschützt: &lt;a href="https://www.zyxlabs.com/intl/redirect/rq/patents"&gt;&lt;span style=" text-decoration: underline; color:#747474;"&gt;www.zyxlabs.com/⁠patents&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>baseUIPanelWidget</name>
    <message>
        <source>Reset correction</source>
        <translation>Korrektur zurücksetzen</translation>
    </message>
</context>
<context>
    <name>loupeWidget</name>
    <message>
        <source>Loupe</source>
        <translation>Lupe</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200 %</translation>
    </message>
    <message>
        <source>Show only while using tools</source>
        <translation>Nur beim Arbeiten mit Werkzeugen anzeigen</translation>
    </message>
</context>
<context>
    <name>preferences</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>preferencesDlg</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Overlay grid size</source>
        <translation>Rastergröße</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Natural intensity</source>
        <translation>Stärke für „Natürlich“</translation>
    </message>
    <message>
        <source>Show image size</source>
        <translation>Bildgröße anzeigen</translation>
    </message>
    <message>
        <source>Automatically check for updates once a day</source>
        <translation>Alle 24 Stunden automatisch nach Updates suchen</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Jetzt suchen</translation>
    </message>
    <message>
        <source>Send crash reports</source>
        <translation>Absturzberichte senden</translation>
    </message>
    <message>
        <source>I agree to participate anonymously in the &lt;a&gt;Product Improvement Program&lt;/a&gt;</source>
        <translation>Ich stimme der anonymen Teilnahme am &lt;a&gt;Programm zur Produktverbesserung&lt;/a&gt; zu</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
</TS>
