<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>AREdit</name>
    <message>
        <source>Enter ratio (W/H)</source>
        <translation>Enter ratio (W/H)</translation>
    </message>
</context>
<context>
    <name>ARModel</name>
    <message>
        <source>Add Custom…</source>
        <translation>Add Custom…</translation>
    </message>
</context>
<context>
    <name>AnamorphosisSettings</name>
    <message>
        <source>Horizontal/Vertical</source>
        <translation>Horizontal/Vertical</translation>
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
        <translation>The module database cannot be read.</translation>
    </message>
    <message>
        <source>The image does not name the camera that took it.</source>
        <translation>The image does not name the camera that took it.</translation>
    </message>
    <message>
        <source>The image does not name its lens, and the module database knows no lens for the camera %1.</source>
        <translation>The image does not name its lens, and the module database knows no lens for the camera %1.</translation>
    </message>
    <message>
        <source>The module database has no calibration of the lens %1.</source>
        <translation>The module database has no calibration of the lens %1.</translation>
    </message>
    <message>
        <source>The lens %1 is not calibrated at %2 mm.</source>
        <translation>The lens %1 is not calibrated at %2 mm.</translation>
    </message>
    <message>
        <source>The modules for the lens %1 do not fit this kind of file.</source>
        <translation>The modules for the lens %1 do not fit this kind of file.</translation>
    </message>
    <message>
        <source>%1 with %2</source>
        <comment>a camera body (%1) with a lens (%2)</comment>
        <translation>%1 with %2</translation>
    </message>
    <message>
        <source>%1, %2 %3</source>
        <comment>a module's description, its focal length and unit</comment>
        <translation>%1, %2 %3</translation>
    </message>
    <message>
        <source>%1, %2-%3 %4</source>
        <comment>a module's description, its focal range and unit</comment>
        <translation>%1, %2-%3 %4</translation>
    </message>
    <message>
        <source>No Zyx Optical Module is available to correct this image.</source>
        <translation>No Zyx Optical Module is available to correct this image.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</translation>
    </message>
    <message>
        <source>The camera data of %1 could not be read again. The picture keeps the camera data it has.</source>
        <translation>The camera data of %1 could not be read again. The picture keeps the camera data it has.</translation>
    </message>
</context>
<context>
    <name>CAnamorphosisCorrection</name>
    <message>
        <source>VOLUME SKEW</source>
        <translation>VOLUME SKEW</translation>
    </message>
</context>
<context>
    <name>CAnamorphosisSettings</name>
    <message>
        <source>Horizontal intensity</source>
        <translation>Horizontal intensity</translation>
    </message>
    <message>
        <source>Vertical intensity</source>
        <translation>Vertical intensity</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Intensity” slider to more accurately recover the proportions of the image.</source>
        <translation>EXIF data present in this image did not allow for a fully automated correction. Please use the “Intensity” slider to more accurately recover the proportions of the image.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal intensity” and “Vertical intensity” sliders to more accurately recover the proportions of the image.</source>
        <translation>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal intensity” and “Vertical intensity” sliders to more accurately recover the proportions of the image.</translation>
    </message>
</context>
<context>
    <name>CApplication</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>This program cannot open several images at once.</translation>
    </message>
</context>
<context>
    <name>CBaseApplication</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>This program cannot open several images at once.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Parameters of this filter were outdated or corrupted. Please re-record them and try again.</source>
        <translation>Parameters of this filter were outdated or corrupted. Please re-record them and try again.</translation>
    </message>
</context>
<context>
    <name>CBaseCorrectionToolPane</name>
    <message>
        <source>Apply and close tool</source>
        <translation>Apply and close tool</translation>
    </message>
    <message>
        <source>Reset tool</source>
        <translation>Reset tool</translation>
    </message>
</context>
<context>
    <name>CBaseGraphicsView</name>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
</context>
<context>
    <name>CBaseKeystoningToolPane</name>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>CBaseMainWindow</name>
    <message>
        <source>The picture has been modified. Do you want to save changes?</source>
        <translation>The picture has been modified. Do you want to save changes?</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>Save File As</source>
        <translation>Save File As</translation>
    </message>
    <message>
        <source>Photoshop has closed unexpectedly. Would you like to save the image to a file?</source>
        <translation>Photoshop has closed unexpectedly. Would you like to save the image to a file?</translation>
    </message>
    <message>
        <source>The open tool’s change has not been applied. Do you want to apply it?</source>
        <translation>The open tool’s change has not been applied. Do you want to apply it?</translation>
    </message>
    <message>
        <source>The file has been changed by another program since it was opened. Do you want to overwrite it?</source>
        <translation>The file has been changed by another program since it was opened. Do you want to overwrite it?</translation>
    </message>
</context>
<context>
    <name>CCafDialog</name>
    <message>
        <source>An updated version of the following Zyx Optical Module is available.</source>
        <translation>An updated version of the following Zyx Optical Module is available.</translation>
    </message>
    <message>
        <source>Learn more about Zyx Optical Modules</source>
        <translation>Learn more about Zyx Optical Modules</translation>
    </message>
    <message>
        <source>Use current version</source>
        <translation>Use current version</translation>
    </message>
    <message>
        <source>None of the above (correction won’t be applied)</source>
        <translation>None of the above (correction won’t be applied)</translation>
    </message>
    <message>
        <source>The Zyx Optical Module cannot be saved on your disk. Please check that there is enough free space.</source>
        <translation>The Zyx Optical Module cannot be saved on your disk. Please check that there is enough free space.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The download failed because the file cannot be written on disk.</source>
        <translation>The download failed because the file cannot be written on disk.</translation>
    </message>
    <message>
        <source>The download failed because of a network connection issue. Please try again.</source>
        <translation>The download failed because of a network connection issue. Please try again.</translation>
    </message>
    <message>
        <source>The downloaded file is not a complete Zyx Optical Module. Please try again.</source>
        <translation>The downloaded file is not a complete Zyx Optical Module. Please try again.</translation>
    </message>
    <message>
        <source>The download was stopped because the file is larger than a Zyx Optical Module can be.</source>
        <translation>The download was stopped because the file is larger than a Zyx Optical Module can be.</translation>
    </message>
</context>
<context>
    <name>CCafItem</name>
    <message>
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>To be installed</source>
        <translation>To be installed</translation>
    </message>
    <message>
        <source>To be updated</source>
        <translation>To be updated</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateManager</name>
    <message>
        <source>The check for updates failed: %1.</source>
        <translation>The check for updates failed: %1.</translation>
    </message>
    <message>
        <source>You are using the latest version of %1.</source>
        <translation>You are using the latest version of %1.</translation>
    </message>
</context>
<context>
    <name>CCrashSenderDialog</name>
    <message>
        <source>%1 Crash Report</source>
        <translation>%1 Crash Report</translation>
    </message>
    <message>
        <source>%1 quit unexpectedly.</source>
        <translation>%1 quit unexpectedly.</translation>
    </message>
    <message>
        <source>A report of the crash has been prepared. Sending it to Zyx Labs helps us find and fix the fault. The report describes the state of the program when it crashed; it holds none of your pictures. Nothing is sent unless you click “Send Report”.</source>
        <translation>A report of the crash has been prepared. Sending it to Zyx Labs helps us find and fix the fault. The report describes the state of the program when it crashed; it holds none of your pictures. Nothing is sent unless you click “Send Report”.</translation>
    </message>
    <message>
        <source>What were you doing when the crash happened? (optional)</source>
        <translation>What were you doing when the crash happened? (optional)</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>Show Report</translation>
    </message>
    <message>
        <source>Don’t Send</source>
        <translation>Don’t Send</translation>
    </message>
    <message>
        <source>Send Report</source>
        <translation>Send Report</translation>
    </message>
    <message>
        <source>Sending the report…</source>
        <translation>Sending the report…</translation>
    </message>
    <message>
        <source>Hide Report</source>
        <translation>Hide Report</translation>
    </message>
    <message>
        <source>Thank you. The report has been sent.</source>
        <translation>Thank you. The report has been sent.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>The report could not be sent (%1). It is kept and offered again the next time.</source>
        <translation>The report could not be sent (%1). It is kept and offered again the next time.</translation>
    </message>
</context>
<context>
    <name>CCropCorrection</name>
    <message>
        <source>CROP</source>
        <translation>CROP</translation>
    </message>
</context>
<context>
    <name>CCropSettings</name>
    <message>
        <source>Unconstrained</source>
        <translation>Unconstrained</translation>
    </message>
    <message>
        <source>Preserve</source>
        <translation>Preserve</translation>
    </message>
    <message>
        <source>Aspect ratio changed</source>
        <translation>Aspect ratio changed</translation>
    </message>
    <message>
        <source>Correction type changed</source>
        <translation>Correction type changed</translation>
    </message>
    <message>
        <source>Crop (C)</source>
        <translation>Crop (C)</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>Constrain to image</source>
        <translation>Constrain to image</translation>
    </message>
</context>
<context>
    <name>CCropToolPane</name>
    <message>
        <source>Show grid</source>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>Mask opacity</source>
        <translation>Mask opacity</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>CDistortionCorrection</name>
    <message>
        <source>DISTORTION</source>
        <translation>DISTORTION</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Its Zyx Optical Module could not be loaded.</source>
        <translation>Its Zyx Optical Module could not be loaded.</translation>
    </message>
    <message>
        <source>The automatic distortion correction was switched off.</source>
        <translation>The automatic distortion correction was switched off.</translation>
    </message>
</context>
<context>
    <name>CDistortionSettings</name>
    <message>
        <source>Intensity</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Original image file</source>
        <translation>Original image file</translation>
    </message>
    <message>
        <source>The automated distortion correction needs information from the original image file before it can be applied.</source>
        <translation>The automated distortion correction needs information from the original image file before it can be applied.</translation>
    </message>
    <message>
        <source>Open original image</source>
        <translation>Open original image</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The Zyx Optical Module for this image must be updated.</source>
        <translation>The Zyx Optical Module for this image must be updated.</translation>
    </message>
    <message>
        <source>Update module</source>
        <translation>Update module</translation>
    </message>
    <message>
        <source>A Zyx Optical Module must be downloaded for this image.</source>
        <translation>A Zyx Optical Module must be downloaded for this image.</translation>
    </message>
    <message>
        <source>Download module</source>
        <translation>Download module</translation>
    </message>
    <message>
        <source>Several possible Zyx Optical Modules are available to correct distortion on this image.</source>
        <translation>Several possible Zyx Optical Modules are available to correct distortion on this image.</translation>
    </message>
    <message>
        <source>Choose module</source>
        <translation>Choose module</translation>
    </message>
    <message>
        <source>Automatic with Zyx Optical Module</source>
        <translation>Automatic with Zyx Optical Module</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Camera that took the photograph</source>
        <translation>Camera that took the photograph</translation>
    </message>
    <message>
        <source>Lens the photograph was taken with</source>
        <translation>Lens the photograph was taken with</translation>
    </message>
    <message>
        <source>Barrel</source>
        <translation>Barrel</translation>
    </message>
    <message>
        <source>Pincushion</source>
        <translation>Pincushion</translation>
    </message>
    <message>
        <source>Fisheye</source>
        <translation>Fisheye</translation>
    </message>
    <message>
        <source>The Zyx Optical Module was not deleted, because no copy of it could be kept to undo the deletion.</source>
        <translation>The Zyx Optical Module was not deleted, because no copy of it could be kept to undo the deletion.</translation>
    </message>
    <message>
        <source>The Zyx Optical Module was not deleted, because its file could not be removed.</source>
        <translation>The Zyx Optical Module was not deleted, because its file could not be removed.</translation>
    </message>
</context>
<context>
    <name>CDockTitle</name>
    <message>
        <source>Unpin palette</source>
        <translation>Unpin palette</translation>
    </message>
</context>
<context>
    <name>CDockWidget</name>
    <message>
        <source>Pin palette</source>
        <translation>Pin palette</translation>
    </message>
    <message>
        <source>Unpin palette</source>
        <translation>Unpin palette</translation>
    </message>
</context>
<context>
    <name>CFileSaveDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>JPEG Options</source>
        <translation>JPEG Options</translation>
    </message>
    <message>
        <source>TIFF Options</source>
        <translation>TIFF Options</translation>
    </message>
</context>
<context>
    <name>CFileSelectionForExifDialog</name>
    <message>
        <source>Load original image</source>
        <translation>Load original image</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The file does not contain any valid EXIF data.</source>
        <translation>The file does not contain any valid EXIF data.</translation>
    </message>
</context>
<context>
    <name>CGlobalStrings</name>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</translation>
    </message>
    <message>
        <source>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</translation>
    </message>
</context>
<context>
    <name>CHorizonCorrection</name>
    <message>
        <source>HORIZON</source>
        <translation>HORIZON</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Unknown correction</source>
        <translation>Unknown correction</translation>
    </message>
</context>
<context>
    <name>CHorizonSettings</name>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Horizontal level</source>
        <translation>Horizontal level</translation>
    </message>
    <message>
        <source>Vertical level</source>
        <translation>Vertical level</translation>
    </message>
</context>
<context>
    <name>CHorizonToolPane</name>
    <message>
        <source>Line color</source>
        <translation>Line color</translation>
    </message>
</context>
<context>
    <name>CKeystoningCorrection</name>
    <message>
        <source>PERSPECTIVE</source>
        <translation>PERSPECTIVE</translation>
    </message>
    <message>
        <source>Force Horizontal Parallel</source>
        <translation>Force Horizontal Parallel</translation>
    </message>
    <message>
        <source>Force Vertical Parallel</source>
        <translation>Force Vertical Parallel</translation>
    </message>
    <message>
        <source>Force Rectangle</source>
        <translation>Force Rectangle</translation>
    </message>
    <message>
        <source>Unknown correction</source>
        <translation>Unknown correction</translation>
    </message>
</context>
<context>
    <name>CKeystoningSettings</name>
    <message>
        <source>Up / Down</source>
        <translation>Up / Down</translation>
    </message>
    <message>
        <source> Left / Right</source>
        <translation> Left / Right</translation>
    </message>
    <message>
        <source>Horizontal / Vertical ratio</source>
        <translation>Horizontal / Vertical ratio</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Natural</source>
        <translation>Natural</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>Make vertical lines parallel</source>
        <translation>Make vertical lines parallel</translation>
    </message>
    <message>
        <source>Make horizontal lines parallel</source>
        <translation>Make horizontal lines parallel</translation>
    </message>
    <message>
        <source>Make a rectangle</source>
        <translation>Make a rectangle</translation>
    </message>
    <message>
        <source>8 points</source>
        <translation>8 points</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal / Vertical ratio” slider to more accurately recover the proportions of the image.</source>
        <translation>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal / Vertical ratio” slider to more accurately recover the proportions of the image.</translation>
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
        <translation>Line color</translation>
    </message>
    <message>
        <source>Vertical lines</source>
        <translation>Vertical lines</translation>
    </message>
    <message>
        <source>Horizontal lines</source>
        <translation>Horizontal lines</translation>
    </message>
</context>
<context>
    <name>CLanguageManager</name>
    <message>
        <source>language name</source>
        <translation>English</translation>
    </message>
    <message>
        <source>language number</source>
        <translation>1033</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>This program cannot open several images at once.</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>Photoshop has closed unexpectedly. Would you like to save the image to a file?</source>
        <translation>Photoshop has closed unexpectedly. Would you like to save the image to a file?</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Exit</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Preferences</translation>
    </message>
    <message>
        <source>Reset all corrections</source>
        <translation>Reset all corrections</translation>
    </message>
    <message>
        <source>Recall last correction</source>
        <translation>Recall last correction</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Take snapshot</translation>
    </message>
    <message>
        <source>Show Grid Overlay</source>
        <translation>Show Grid Overlay</translation>
    </message>
    <message>
        <source>Hide Grid Overlay</source>
        <translation>Hide Grid Overlay</translation>
    </message>
    <message>
        <source>Activate crop tool</source>
        <translation>Activate crop tool</translation>
    </message>
    <message>
        <source>All your corrections will be reset. Do you want to rotate the image?</source>
        <translation>All your corrections will be reset. Do you want to rotate the image?</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Rotate Left</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Rotate Right</translation>
    </message>
    <message>
        <source>Switch to Single view</source>
        <translation>Switch to Single view</translation>
    </message>
    <message>
        <source>Switch to Double view</source>
        <translation>Switch to Double view</translation>
    </message>
    <message>
        <source>Standard Display</source>
        <translation>Standard Display</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>&amp;Show Controls</source>
        <translation>&amp;Show Controls</translation>
    </message>
    <message>
        <source>&amp;Hide Controls</source>
        <translation>&amp;Hide Controls</translation>
    </message>
    <message>
        <source>The file could not be saved. Please check that you have the required permissions.</source>
        <translation>The file could not be saved. Please check that you have the required permissions.</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</translation>
    </message>
    <message>
        <source>The perspective correction cannot be applied from the anchor points’ current positions.</source>
        <translation>The perspective correction cannot be applied from the anchor points’ current positions.</translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation>Recording settings</translation>
    </message>
    <message>
        <source>Recalling settings</source>
        <translation>Recalling settings</translation>
    </message>
    <message>
        <source>The file path is empty.</source>
        <translation>The file path is empty.</translation>
    </message>
    <message>
        <source>No web browser could be opened to show the page. It is at %1</source>
        <translation>No web browser could be opened to show the page. It is at %1</translation>
    </message>
    <message>
        <source>The snapshot could not be taken.</source>
        <translation>The snapshot could not be taken.</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>The photograph could not be read whole, so it was not saved. No file was written.</source>
        <translation>The photograph could not be read whole, so it was not saved. No file was written.</translation>
    </message>
    <message>
        <source>Part of this picture’s metadata was left out when it was opened. A save will not hold it.</source>
        <translation>Part of this picture’s metadata was left out when it was opened. A save will not hold it.</translation>
    </message>
    <message>
        <source>Part of the original’s metadata will not be in the saved file.</source>
        <translation>Part of the original’s metadata will not be in the saved file.</translation>
    </message>
    <message>
        <source>The saved file replaces the original: what was left out will be lost.</source>
        <translation>The saved file replaces the original: what was left out will be lost.</translation>
    </message>
    <message>
        <source>Do you want to save the picture all the same?</source>
        <translation>Do you want to save the picture all the same?</translation>
    </message>
    <message>
        <source>The camera data and color profile of this picture were left out when it was opened. A save will not hold them.</source>
        <translation>The camera data and color profile of this picture were left out when it was opened. A save will not hold them.</translation>
    </message>
    <message>
        <source>The camera data and color profile of the original will not be in the saved file.</source>
        <translation>The camera data and color profile of the original will not be in the saved file.</translation>
    </message>
    <message>
        <source>The color profile embedded in this picture is too large or too complex to be used safely, so the picture is shown as sRGB.</source>
        <translation>The color profile embedded in this picture is too large or too complex to be used safely, so the picture is shown as sRGB.</translation>
    </message>
    <message>
        <source>The camera data in this picture is too large or too complex to be read safely.</source>
        <translation>The camera data in this picture is too large or too complex to be read safely.</translation>
    </message>
    <message>
        <source>The camera data in this picture is damaged or cannot be read.</source>
        <translation>The camera data in this picture is damaged or cannot be read.</translation>
    </message>
    <message>
        <source>The camera data in this picture could not be checked for safety, so it was not read.</source>
        <translation>The camera data in this picture could not be checked for safety, so it was not read.</translation>
    </message>
    <message>
        <source>The installation of the program is incomplete: the part that checks camera data before it is read is missing. Installing the program again mends this.</source>
        <translation>The installation of the program is incomplete: the part that checks camera data before it is read is missing. Installing the program again mends this.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture is too large, too complex or damaged to be read safely, so it was left out. The camera data inside the picture is kept.</source>
        <translation>The XMP sidecar file beside this picture is too large, too complex or damaged to be read safely, so it was left out. The camera data inside the picture is kept.</translation>
    </message>
    <message>
        <source>Parts of this picture are transparent, and transparency is not kept: what they hide is shown, and a save will have no transparency.</source>
        <translation>Parts of this picture are transparent, and transparency is not kept: what they hide is shown, and a save will have no transparency.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture could not be checked for safety, so it was not read. The camera data inside the picture is kept.</source>
        <translation>The XMP sidecar file beside this picture could not be checked for safety, so it was not read. The camera data inside the picture is kept.</translation>
    </message>
    <message>
        <source>The color profile embedded in this picture is damaged or is not made for RGB pictures, so the picture is shown as sRGB.</source>
        <translation>The color profile embedded in this picture is damaged or is not made for RGB pictures, so the picture is shown as sRGB.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture cannot be written together with the XMP data inside the picture, so it was left out. The camera data inside the picture is kept.</source>
        <translation>The XMP sidecar file beside this picture cannot be written together with the XMP data inside the picture, so it was left out. The camera data inside the picture is kept.</translation>
    </message>
    <message>
        <source>The extended XMP data of this picture is not read, so a save holds only its main XMP data.</source>
        <translation>The extended XMP data of this picture is not read, so a save holds only its main XMP data.</translation>
    </message>
    <message>
        <source>The XMP data stored inside the camera data of this picture is not kept, so a save holds only its own XMP data.</source>
        <translation>The XMP data stored inside the camera data of this picture is not kept, so a save holds only its own XMP data.</translation>
    </message>
    <message>
        <source>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves its largest parts out. A TIFF save keeps all of it.</source>
        <translation>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves its largest parts out. A TIFF save keeps all of it.</translation>
    </message>
    <message>
        <source>The settings could not be saved. Please check that there is enough free space and that you have the required permissions.</source>
        <translation>The settings could not be saved. Please check that there is enough free space and that you have the required permissions.</translation>
    </message>
    <message>
        <source>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these properties: %1. A TIFF save keeps all of it.</source>
        <translation>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these properties: %1. A TIFF save keeps all of it.</translation>
    </message>
    <message>
        <source>The camera data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these entries: %1. A TIFF save keeps all of it.</source>
        <translation>The camera data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these entries: %1. A TIFF save keeps all of it.</translation>
    </message>
    <message>
        <source>The comments in this picture are too long to be read safely, so those past the first 64 KB are left out.</source>
        <translation>The comments in this picture are too long to be read safely, so those past the first 64 KB are left out.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 and %n more</numerusform>
            <numerusform>%1 and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” needs an open photograph: open one first.</source>
        <translation>“%1” needs an open photograph: open one first.</translation>
    </message>
    <message>
        <source>“%1” is not offered while a tool is open: apply the tool or leave it with Escape, then try again.</source>
        <translation>“%1” is not offered while a tool is open: apply the tool or leave it with Escape, then try again.</translation>
    </message>
    <message>
        <source>the comments</source>
        <translation>the comments</translation>
    </message>
    <message>
        <source>the color profile</source>
        <translation>the color profile</translation>
    </message>
    <message>
        <source>A save would not write these parts of this picture’s metadata as the picture holds them: %1.</source>
        <translation>A save would not write these parts of this picture’s metadata as the picture holds them: %1.</translation>
    </message>
    <message>
        <source>These parts of its metadata would not have been saved as the picture holds them: %1.</source>
        <translation>These parts of its metadata would not have been saved as the picture holds them: %1.</translation>
    </message>
</context>
<context>
    <name>COutsidePanelWidget</name>
    <message>
        <source>Module enabled</source>
        <translation>Module enabled</translation>
    </message>
    <message>
        <source>Module disabled</source>
        <translation>Module disabled</translation>
    </message>
    <message>
        <source>Reset module</source>
        <translation>Reset module</translation>
    </message>
</context>
<context>
    <name>CPreferencesDlg</name>
    <message>
        <source>The selected language will be taken into account after the next application start.</source>
        <translation>The selected language will be taken into account after the next application start.</translation>
    </message>
</context>
<context>
    <name>CProgressDrawer</name>
    <message>
        <source>Processing</source>
        <translation>Processing</translation>
    </message>
</context>
<context>
    <name>CRecentFiles</name>
    <message>
        <source>The selected image could not be found. Please check that the file was not moved and that the disk is connected.</source>
        <translation>The selected image could not be found. Please check that the file was not moved and that the disk is connected.</translation>
    </message>
</context>
<context>
    <name>CRecentFilesDelegate</name>
    <message>
        <source>Open Another File…</source>
        <translation>Open Another File…</translation>
    </message>
</context>
<context>
    <name>CSoapHttpTransport</name>
    <message>
        <source>The server’s answer is not a SOAP message: %1</source>
        <translation>The server’s answer is not a SOAP message: %1</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>The server did not answer in time.</translation>
    </message>
    <message>
        <source>The server’s answer is larger than %1 bytes and was refused.</source>
        <translation>The server’s answer is larger than %1 bytes and was refused.</translation>
    </message>
</context>
<context>
    <name>CStartTextDrawer</name>
    <message>
        <source>Drag &amp; drop picture here to start editing</source>
        <translation>Drag &amp; drop picture here to start editing</translation>
    </message>
</context>
<context>
    <name>CZoomComboBox</name>
    <message>
        <source>Fit to view</source>
        <translation>Fit to view</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a zoom in percent</comment>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>CZoomController</name>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom level</source>
        <translation>Zoom level</translation>
    </message>
</context>
<context>
    <name>CZoomSlider</name>
    <message>
        <source>Change zoom</source>
        <translation>Change zoom</translation>
    </message>
</context>
<context>
    <name>CafDialog</name>
    <message>
        <source>Zyx Optical Module selection</source>
        <translation>Zyx Optical Module selection</translation>
    </message>
    <message>
        <source>WHICH ZYX OPTICAL MODULE CORRESPONDS TO THIS IMAGE?</source>
        <translation>WHICH ZYX OPTICAL MODULE CORRESPONDS TO THIS IMAGE?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;a href="#"&gt;&lt;span style="font-size:9pt; text-decoration: underline; color:#88acd5;"&gt;Learn more about Zyx Optical Modules&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;a href="#"&gt;&lt;span style="font-size:9pt; text-decoration: underline; color:#88acd5;"&gt;Learn more about Zyx Optical Modules&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>CheckForUpdateDialog</name>
    <message>
        <source>New update available</source>
        <translation>New update available</translation>
    </message>
    <message>
        <source>A NEW UPDATE IS AVAILABLE</source>
        <translation>A NEW UPDATE IS AVAILABLE</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Remind me later</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
</context>
<context>
    <name>DistortionOutsideWidget</name>
    <message>
        <source>Delete current Zyx Optical Module</source>
        <translation>Delete current Zyx Optical Module</translation>
    </message>
</context>
<context>
    <name>FileSaveDialog</name>
    <message>
        <source>JPEG quality:</source>
        <translation>JPEG quality:</translation>
    </message>
    <message>
        <source>TIFF format:</source>
        <translation>TIFF format:</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>converted to 8 bits/channel, compressed</source>
        <translation>converted to 8 bits/channel, compressed</translation>
    </message>
    <message>
        <source>converted to 8 bits/channel</source>
        <translation>converted to 8 bits/channel</translation>
    </message>
</context>
<context>
    <name>FileSelectionForExifDialog</name>
    <message>
        <source>Open original image</source>
        <translation>Open original image</translation>
    </message>
    <message>
        <source>ZYX ORTHIX NEEDS TO OPEN THE ORIGINAL IMAGE FILE</source>
        <translation>ZYX ORTHIX NEEDS TO OPEN THE ORIGINAL IMAGE FILE</translation>
    </message>
    <message>
        <source>Why do I need to do that?</source>
        <translation>Why do I need to do that?</translation>
    </message>
    <message>
        <source>In order to correct optical distortion, Zyx Orthix requires very precise information about the shooting parameters. This information is available in the EXIF data of the file taken by your camera, but it is not present in the current image – possibly because of modification to the photo in another program.

The file you will provide here will not be modified. Zyx Orthix will only retrieve this data.</source>
        <translation>In order to correct optical distortion, Zyx Orthix requires very precise information about the shooting parameters. This information is available in the EXIF data of the file taken by your camera, but it is not present in the current image – possibly because of modification to the photo in another program.

The file you will provide here will not be modified. Zyx Orthix will only retrieve this data.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>HostLookups</name>
    <message>
        <source>The program is closing.</source>
        <translation>The program is closing.</translation>
    </message>
</context>
<context>
    <name>InstallerWindow</name>
    <message>
        <source>Go Back</source>
        <translation>Go Back</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Error opening custom css file</source>
        <translation>Error opening custom css file</translation>
    </message>
    <message>
        <source>Application name</source>
        <translation>Application name</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Display corrected and initial image one behind the other</source>
        <translation>Display corrected and initial image one behind the other</translation>
    </message>
    <message>
        <source>Display corrected and initial image side by side</source>
        <translation>Display corrected and initial image side by side</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Actual Size</translation>
    </message>
    <message>
        <source>Zoom to 100%</source>
        <translation>Zoom to 100%</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Fit to view</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Preferences</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Full Screen</translation>
    </message>
    <message>
        <source>&amp;Hide Controls</source>
        <translation>&amp;Hide Controls</translation>
    </message>
    <message>
        <source>Hide controls</source>
        <translation>Hide controls</translation>
    </message>
    <message>
        <source>H&amp;ide Loupe</source>
        <translation>H&amp;ide Loupe</translation>
    </message>
    <message>
        <source>&amp;Online User Guide</source>
        <translation>&amp;Online User Guide</translation>
    </message>
    <message>
        <source>&amp;Getting Started…</source>
        <translation>&amp;Getting Started…</translation>
    </message>
    <message>
        <source>&amp;Check for Updates…</source>
        <translation>&amp;Check for Updates…</translation>
    </message>
    <message>
        <source>&amp;Visit Web Site</source>
        <translation>&amp;Visit Web Site</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Exit</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>Fast Preview</source>
        <translation>Fast Preview</translation>
    </message>
    <message>
        <source>Pointer tool</source>
        <translation>Pointer tool</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand Tool</translation>
    </message>
    <message>
        <source>Show Grid Overlay</source>
        <translation>Show Grid Overlay</translation>
    </message>
    <message>
        <source>Toggle grid overlay</source>
        <translation>Toggle grid overlay</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Recent Images</source>
        <translation>Recent Images</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Rotate Left</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Rotate Right</translation>
    </message>
    <message>
        <source>Take Snapshot</source>
        <translation>Take Snapshot</translation>
    </message>
    <message>
        <source>Restore Snapshot</source>
        <translation>Restore Snapshot</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Display</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Visualization</source>
        <translation>Visualization</translation>
    </message>
    <message>
        <source>Hand tool</source>
        <translation>Hand tool</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>Rotate left</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>Rotate right</translation>
    </message>
</context>
<context>
    <name>PhotoshopDialog</name>
    <message>
        <source>You are currently using %1.

To return to Photoshop, press the “Save” or the “Cancel” button in the %2 window.
</source>
        <translation>You are currently using %1.

To return to Photoshop, press the “Save” or the “Cancel” button in the %2 window.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 cannot start because there is not enough free space on your system disk.</source>
        <translation>Zyx Orthix 2 cannot start because there is not enough free space on your system disk.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 must close because there is not enough memory available.
Please close some other programs and try to start Zyx Orthix 2 again.</source>
        <translation>Zyx Orthix 2 must close because there is not enough memory available.
Please close some other programs and try to start Zyx Orthix 2 again.</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 must close because of an unhandled exception.</source>
        <translation>Zyx Orthix 2 must close because of an unhandled exception.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 cannot start because it cannot open its connection to Photoshop.</source>
        <translation>Zyx Orthix 2 cannot start because it cannot open its connection to Photoshop.</translation>
    </message>
    <message>
        <source>JPEG image files</source>
        <translation>JPEG image files</translation>
    </message>
    <message>
        <source>TIFF image files</source>
        <translation>TIFF image files</translation>
    </message>
    <message>
        <source>RAW image files</source>
        <translation>RAW image files</translation>
    </message>
    <message>
        <source>Image files</source>
        <translation>Image files</translation>
    </message>
    <message>
        <source>Preset files</source>
        <translation>Preset files</translation>
    </message>
    <message>
        <source>Can’t create file with name %1. Try to use another name.</source>
        <translation>Can’t create file with name %1. Try to use another name.</translation>
    </message>
    <message>
        <source>The following file already exists:%1Do you want to overwrite it?</source>
        <translation>The following file already exists:%1Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Export all presets</source>
        <translation>Export all presets</translation>
    </message>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</translation>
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
        <translation>px</translation>
    </message>
    <message>
        <source>in</source>
        <translation>in</translation>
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
        <translation>Warning</translation>
    </message>
    <message>
        <source>Please launch the plug-in from the
“File &gt; Automate” menu.</source>
        <translation>Please launch the plug-in from the
“File &gt; Automate” menu.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>The path names no file but a folder, pipe or device.</source>
        <translation>The path names no file but a folder, pipe or device.</translation>
    </message>
    <message>
        <source>The path is a loop of symbolic links.</source>
        <translation>The path is a loop of symbolic links.</translation>
    </message>
    <message>
        <source>The picture is too large to be opened.</source>
        <translation>The picture is too large to be opened.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>There is not enough memory to open the picture.</translation>
    </message>
    <message>
        <source>The opening was canceled.</source>
        <translation>The opening was canceled.</translation>
    </message>
    <message>
        <source>Grayscale and CMYK pictures are not supported.</source>
        <translation>Grayscale and CMYK pictures are not supported.</translation>
    </message>
    <message>
        <source>The picture is smaller than 32 pixels.</source>
        <translation>The picture is smaller than 32 pixels.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>The file is damaged.</translation>
    </message>
    <message>
        <source>There is no space left on the disk.</source>
        <translation>There is no space left on the disk.</translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>The file is write-protected.</source>
        <translation>The file is write-protected.</translation>
    </message>
    <message>
        <source>The folder cannot be written.</source>
        <translation>The folder cannot be written.</translation>
    </message>
    <message>
        <source>The disk or folder is read-only.</source>
        <translation>The disk or folder is read-only.</translation>
    </message>
    <message>
        <source>The folder no longer exists.</source>
        <translation>The folder no longer exists.</translation>
    </message>
    <message>
        <source>The file is too large for this disk.</source>
        <translation>The file is too large for this disk.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>%1%</source>
        <comment>a number (%1) followed by the percent sign</comment>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a tool tip (%1) and its shortcut key (%2)</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>The picture’s metadata could not be written. No file was changed.</source>
        <translation>The picture’s metadata could not be written. No file was changed.</translation>
    </message>
    <message>
        <source>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</translation>
    </message>
    <message>
        <source>These file types are not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>These file types are not supported. Zyx Orthix opens JPEG and TIFF files.</translation>
    </message>
</context>
<context>
    <name>ZYX_NAMESPACE::CMessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Don’t Save</source>
        <translation>Don’t Save</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Reset tool</source>
        <translation>Reset tool</translation>
    </message>
    <message>
        <source>Apply and close tool</source>
        <translation>Apply and close tool</translation>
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
        <translation>64 bit</translation>
    </message>
    <message>
        <source>Lens calibration data: the lensfun database, licensed under %1.</source>
        <translation>Lens calibration data: the lensfun database, licensed under %1.</translation>
    </message>
</context>
<context>
    <name>ZYX_zox2::ProgressPainter</name>
    <message>
        <source>Processing</source>
        <translation>Processing</translation>
    </message>
</context>
<context>
    <name>ZyxAperturePluginzox2</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 elapsed</source>
        <translation>%1 elapsed</translation>
    </message>
    <message>
        <source>%1 - Batch Processing</source>
        <translation>%1 - Batch Processing</translation>
    </message>
    <message>
        <source>Selecting preset…</source>
        <translation>Selecting preset…</translation>
    </message>
    <message>
        <source>Processing image %1 of %2…</source>
        <translation>Processing image %1 of %2…</translation>
    </message>
    <message>
        <source>Error launching application: %1</source>
        <translation>Error launching application: %1</translation>
    </message>
    <message>
        <source>Canceling…</source>
        <translation>Canceling…</translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n image(s) were successfully processed</source>
        <translation>
            <numerusform>%n image was successfully processed</numerusform>
            <numerusform>%n images were successfully processed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
%n image(s) could not be processed.</source>
        <translation>
            <numerusform>
%n image could not be processed.</numerusform>
            <numerusform>
%n images could not be processed.</numerusform>
        </translation>
    </message>
    <message>
        <source>The picture is open in %1. When you have finished, save it or cancel in %2 to return to the photo library.</source>
        <comment>singleLabel</comment>
        <translation>The picture is open in %1. When you have finished, save it or cancel in %2 to return to the photo library.</translation>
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
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Select components to install</source>
        <translation>Select components to install</translation>
    </message>
    <message>
        <source>Photoshop plug-in destination:</source>
        <translation>Photoshop plug-in destination:</translation>
    </message>
    <message>
        <source>standalone application</source>
        <translation>standalone application</translation>
    </message>
    <message>
        <source>Lightroom plug-in</source>
        <translation>Lightroom plug-in</translation>
    </message>
    <message>
        <source>Aperture plug-in</source>
        <translation>Aperture plug-in</translation>
    </message>
    <message>
        <source>Photoshop CS3 plug-in</source>
        <translation>Photoshop CS3 plug-in</translation>
    </message>
    <message>
        <source>Photoshop CS4 plug-in</source>
        <translation>Photoshop CS4 plug-in</translation>
    </message>
    <message>
        <source>Photoshop CS5 plug-in</source>
        <translation>Photoshop CS5 plug-in</translation>
    </message>
    <message>
        <source>Photoshop CS6 plug-in</source>
        <translation>Photoshop CS6 plug-in</translation>
    </message>
    <message>
        <source>Photoshop CC plug-in</source>
        <translation>Photoshop CC plug-in</translation>
    </message>
    <message>
        <source>Photoshop CC 2014 plug-in</source>
        <translation>Photoshop CC 2014 plug-in</translation>
    </message>
    <message>
        <source>Photoshop CC 2015 plug-in</source>
        <translation>Photoshop CC 2015 plug-in</translation>
    </message>
    <message>
        <source>Photoshop Elements %1 plug-in</source>
        <translation>Photoshop Elements %1 plug-in</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>You need to close %1 to continue.</source>
        <translation>You need to close %1 to continue.</translation>
    </message>
    <message>
        <source>Select the Photoshop plug-in destination folder</source>
        <translation>Select the Photoshop plug-in destination folder</translation>
    </message>
    <message>
        <source>Failed to install. Please delete the following directory: %1</source>
        <translation>Failed to install. Please delete the following directory: %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ZyxInstallerProgramListDataSource</name>
    <message>
        <source>Component</source>
        <translation>Component</translation>
    </message>
</context>
<context>
    <name>aboutDlg</name>
    <message>
        <source>About %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>© 2026 Zyx Labs. All rights reserved.</source>
        <translation>© 2026 Zyx Labs. All rights reserved.</translation>
    </message>
    <message>
        <source>Straight lines, true proportions.</source>
        <translation>Straight lines, true proportions.</translation>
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
        <translation>&lt;p&gt;%1 and the %1 logo are trademarks of Zyx Labs. All other trademarks are the property of their respective owners.&lt;/p&gt;&lt;p&gt;Zyx Labs products are protected by patents: &lt;a href="https://www.zyxlabs.com/intl/redirect/rq/patents"&gt;&lt;span style=" text-decoration: underline; color:#747474;"&gt;www.zyxlabs.com/⁠patents&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>baseUIPanelWidget</name>
    <message>
        <source>Reset correction</source>
        <translation>Reset correction</translation>
    </message>
</context>
<context>
    <name>loupeWidget</name>
    <message>
        <source>Loupe</source>
        <translation>Loupe</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200%</translation>
    </message>
    <message>
        <source>Show only while using tools</source>
        <translation>Show only while using tools</translation>
    </message>
</context>
<context>
    <name>preferences</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>preferencesDlg</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>Overlay grid size</source>
        <translation>Overlay grid size</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Natural intensity</source>
        <translation>Natural intensity</translation>
    </message>
    <message>
        <source>Show image size</source>
        <translation>Show image size</translation>
    </message>
    <message>
        <source>Automatically check for updates once a day</source>
        <translation>Automatically check for updates once a day</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Check now</translation>
    </message>
    <message>
        <source>Send crash reports</source>
        <translation>Send crash reports</translation>
    </message>
    <message>
        <source>I agree to participate anonymously in the &lt;a&gt;Product Improvement Program&lt;/a&gt;</source>
        <translation>I agree to participate anonymously in the &lt;a&gt;Product Improvement Program&lt;/a&gt;</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>About %1</translation>
    </message>
</context>
</TS>
