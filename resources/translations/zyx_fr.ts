<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AREdit</name>
    <message>
        <source>Enter ratio (W/H)</source>
        <translation>Saisissez les proportions (L/H)</translation>
    </message>
</context>
<context>
    <name>ARModel</name>
    <message>
        <source>Add Custom…</source>
        <translation>Ajouter des proportions personnalisées…</translation>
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
        <translation>Diagonale</translation>
    </message>
</context>
<context>
    <name>CAFModulesManager</name>
    <message>
        <source>The module database cannot be read.</source>
        <translation>La base de données des modules est illisible.</translation>
    </message>
    <message>
        <source>The image does not name the camera that took it.</source>
        <translation>Les données de l’image n’indiquent pas l’appareil photo.</translation>
    </message>
    <message>
        <source>The image does not name its lens, and the module database knows no lens for the camera %1.</source>
        <translation>Les données de l’image n’indiquent pas l’objectif, et la base de données des modules ne connaît aucun objectif pour l’appareil photo %1.</translation>
    </message>
    <message>
        <source>The module database has no calibration of the lens %1.</source>
        <translation>La base de données des modules ne contient aucun étalonnage de l’objectif %1.</translation>
    </message>
    <message>
        <source>The lens %1 is not calibrated at %2 mm.</source>
        <translation>L’objectif %1 n’est pas étalonné à %2 mm.</translation>
    </message>
    <message>
        <source>The modules for the lens %1 do not fit this kind of file.</source>
        <translation>Les modules de l’objectif %1 ne conviennent pas à ce type de fichier.</translation>
    </message>
    <message>
        <source>%1 with %2</source>
        <comment>a camera body (%1) with a lens (%2)</comment>
        <translation>%1 avec %2</translation>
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
        <translation>Aucun Zyx Optical Module n’est disponible pour corriger cette image.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix ne trouve pas dans ce fichier les données EXIF dont il a besoin. Ce n’est probablement pas le fichier image d’origine.</translation>
    </message>
    <message>
        <source>The camera data of %1 could not be read again. The picture keeps the camera data it has.</source>
        <translation>Les données de l’appareil photo de %1 n’ont pas pu être relues. L’image conserve celles qu’elle a.</translation>
    </message>
</context>
<context>
    <name>CAnamorphosisCorrection</name>
    <message>
        <source>VOLUME SKEW</source>
        <translation>DÉFORMATION DE VOLUME</translation>
    </message>
</context>
<context>
    <name>CAnamorphosisSettings</name>
    <message>
        <source>Horizontal intensity</source>
        <translation>Intensité horizontale</translation>
    </message>
    <message>
        <source>Vertical intensity</source>
        <translation>Intensité verticale</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Intensity” slider to more accurately recover the proportions of the image.</source>
        <translation>Les données EXIF de cette image ne permettent pas une correction entièrement automatique. Utilisez le curseur « Intensité » pour rétablir plus précisément les proportions de l’image.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal intensity” and “Vertical intensity” sliders to more accurately recover the proportions of the image.</source>
        <translation>Les données EXIF de cette image ne permettent pas une correction entièrement automatique. Utilisez les curseurs « Intensité horizontale » et « Intensité verticale » pour rétablir plus précisément les proportions de l’image.</translation>
    </message>
</context>
<context>
    <name>CApplication</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>Ce programme ne peut pas ouvrir plusieurs images à la fois.</translation>
    </message>
</context>
<context>
    <name>CBaseApplication</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>Ce programme ne peut pas ouvrir plusieurs images à la fois.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Parameters of this filter were outdated or corrupted. Please re-record them and try again.</source>
        <translation>Les paramètres de ce filtre sont périmés ou endommagés. Veuillez les enregistrer à nouveau et réessayer.</translation>
    </message>
</context>
<context>
    <name>CBaseCorrectionToolPane</name>
    <message>
        <source>Apply and close tool</source>
        <translation>Appliquer et fermer l’outil</translation>
    </message>
    <message>
        <source>Reset tool</source>
        <translation>Réinitialiser l’outil</translation>
    </message>
</context>
<context>
    <name>CBaseGraphicsView</name>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
</context>
<context>
    <name>CBaseKeystoningToolPane</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
</context>
<context>
    <name>CBaseMainWindow</name>
    <message>
        <source>The picture has been modified. Do you want to save changes?</source>
        <translation>L’image a été modifiée. Voulez-vous enregistrer les modifications ?</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Save File As</source>
        <translation>Enregistrer le fichier sous</translation>
    </message>
    <message>
        <source>Photoshop has closed unexpectedly. Would you like to save the image to a file?</source>
        <translation>Photoshop s’est fermé de manière inattendue. Voulez-vous enregistrer l’image dans un fichier ?</translation>
    </message>
    <message>
        <source>The open tool’s change has not been applied. Do you want to apply it?</source>
        <translation>La modification de l’outil ouvert n’a pas été appliquée. Voulez-vous l’appliquer ?</translation>
    </message>
    <message>
        <source>The file has been changed by another program since it was opened. Do you want to overwrite it?</source>
        <translation>Le fichier a été modifié par un autre programme depuis son ouverture. Voulez-vous le remplacer ?</translation>
    </message>
</context>
<context>
    <name>CCafDialog</name>
    <message>
        <source>An updated version of the following Zyx Optical Module is available.</source>
        <translation>Une version mise à jour du Zyx Optical Module suivant est disponible.</translation>
    </message>
    <message>
        <source>Learn more about Zyx Optical Modules</source>
        <translation>En savoir plus sur les Zyx Optical Modules</translation>
    </message>
    <message>
        <source>Use current version</source>
        <translation>Utiliser la version actuelle</translation>
    </message>
    <message>
        <source>None of the above (correction won’t be applied)</source>
        <translation>Aucun de ces modules (la correction ne sera pas appliquée)</translation>
    </message>
    <message>
        <source>The Zyx Optical Module cannot be saved on your disk. Please check that there is enough free space.</source>
        <translation>Impossible d’enregistrer le Zyx Optical Module sur votre disque. Vérifiez qu’il reste suffisamment d’espace libre.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The download failed because the file cannot be written on disk.</source>
        <translation>Le téléchargement a échoué, car le fichier ne peut pas être écrit sur le disque.</translation>
    </message>
    <message>
        <source>The download failed because of a network connection issue. Please try again.</source>
        <translation>Le téléchargement a échoué en raison d’un problème de connexion réseau. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The downloaded file is not a complete Zyx Optical Module. Please try again.</source>
        <translation>Le fichier téléchargé n’est pas un Zyx Optical Module complet. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The download was stopped because the file is larger than a Zyx Optical Module can be.</source>
        <translation>Le téléchargement a été interrompu, car le fichier est plus volumineux qu’un Zyx Optical Module ne peut l’être.</translation>
    </message>
</context>
<context>
    <name>CCafItem</name>
    <message>
        <source>Installed</source>
        <translation>Installé</translation>
    </message>
    <message>
        <source>To be installed</source>
        <translation>Non installé</translation>
    </message>
    <message>
        <source>To be updated</source>
        <translation>Mise à jour disponible</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateManager</name>
    <message>
        <source>The check for updates failed: %1.</source>
        <translation>La recherche de mises à jour a échoué : %1.</translation>
    </message>
    <message>
        <source>You are using the latest version of %1.</source>
        <translation>Vous utilisez la dernière version de %1.</translation>
    </message>
</context>
<context>
    <name>CCrashSenderDialog</name>
    <message>
        <source>%1 Crash Report</source>
        <translation>Rapport de plantage de %1</translation>
    </message>
    <message>
        <source>%1 quit unexpectedly.</source>
        <translation>%1 s’est fermé de manière inattendue.</translation>
    </message>
    <message>
        <source>A report of the crash has been prepared. Sending it to Zyx Labs helps us find and fix the fault. The report describes the state of the program when it crashed; it holds none of your pictures. Nothing is sent unless you click “Send Report”.</source>
        <translation>Un rapport sur le plantage a été préparé. En l’envoyant à Zyx Labs, vous nous aidez à trouver et à corriger l’erreur. Le rapport décrit l’état du programme au moment du plantage ; il ne contient aucune de vos photos. Rien n’est envoyé tant que vous ne cliquez pas sur « Envoyer le rapport ».</translation>
    </message>
    <message>
        <source>What were you doing when the crash happened? (optional)</source>
        <translation>Que faisiez-vous au moment du plantage ? (facultatif)</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>Afficher le rapport</translation>
    </message>
    <message>
        <source>Don’t Send</source>
        <translation>Ne pas envoyer</translation>
    </message>
    <message>
        <source>Send Report</source>
        <translation>Envoyer le rapport</translation>
    </message>
    <message>
        <source>Sending the report…</source>
        <translation>Envoi du rapport…</translation>
    </message>
    <message>
        <source>Hide Report</source>
        <translation>Masquer le rapport</translation>
    </message>
    <message>
        <source>Thank you. The report has been sent.</source>
        <translation>Merci. Le rapport a été envoyé.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>The report could not be sent (%1). It is kept and offered again the next time.</source>
        <translation>Le rapport n’a pas pu être envoyé (%1). Il est conservé et vous sera proposé à nouveau la prochaine fois.</translation>
    </message>
</context>
<context>
    <name>CCropCorrection</name>
    <message>
        <source>CROP</source>
        <translation>RECADRAGE</translation>
    </message>
</context>
<context>
    <name>CCropSettings</name>
    <message>
        <source>Unconstrained</source>
        <translation>Libre</translation>
    </message>
    <message>
        <source>Preserve</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Aspect ratio changed</source>
        <translation>Proportions modifiées</translation>
    </message>
    <message>
        <source>Correction type changed</source>
        <translation>Type de correction modifié</translation>
    </message>
    <message>
        <source>Crop (C)</source>
        <translation>Recadrer (C)</translation>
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
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation>Proportions</translation>
    </message>
    <message>
        <source>Constrain to image</source>
        <translation>Limiter à l’image</translation>
    </message>
</context>
<context>
    <name>CCropToolPane</name>
    <message>
        <source>Show grid</source>
        <translation>Afficher la grille</translation>
    </message>
    <message>
        <source>Mask opacity</source>
        <translation>Opacité du masque</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
</context>
<context>
    <name>CDistortionCorrection</name>
    <message>
        <source>DISTORTION</source>
        <translation>DISTORSION</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Its Zyx Optical Module could not be loaded.</source>
        <translation>Son Zyx Optical Module n’a pas pu être chargé.</translation>
    </message>
    <message>
        <source>The automatic distortion correction was switched off.</source>
        <translation>La correction automatique de la distorsion a été désactivée.</translation>
    </message>
</context>
<context>
    <name>CDistortionSettings</name>
    <message>
        <source>Intensity</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Original image file</source>
        <translation>Fichier image d’origine</translation>
    </message>
    <message>
        <source>The automated distortion correction needs information from the original image file before it can be applied.</source>
        <translation>La correction automatique de la distorsion a besoin d’informations du fichier image d’origine avant de pouvoir être appliquée.</translation>
    </message>
    <message>
        <source>Open original image</source>
        <translation>Ouvrir l’image d’origine</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The Zyx Optical Module for this image must be updated.</source>
        <translation>Le Zyx Optical Module de cette image doit être mis à jour.</translation>
    </message>
    <message>
        <source>Update module</source>
        <translation>Mettre à jour le module</translation>
    </message>
    <message>
        <source>A Zyx Optical Module must be downloaded for this image.</source>
        <translation>Vous devez télécharger un Zyx Optical Module pour cette image.</translation>
    </message>
    <message>
        <source>Download module</source>
        <translation>Télécharger le module</translation>
    </message>
    <message>
        <source>Several possible Zyx Optical Modules are available to correct distortion on this image.</source>
        <translation>Plusieurs Zyx Optical Modules peuvent corriger la distorsion de cette image.</translation>
    </message>
    <message>
        <source>Choose module</source>
        <translation>Choisir un module</translation>
    </message>
    <message>
        <source>Automatic with Zyx Optical Module</source>
        <translation>Automatique avec un Zyx Optical Module</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Camera that took the photograph</source>
        <translation>Appareil photo avec lequel la photo a été prise</translation>
    </message>
    <message>
        <source>Lens the photograph was taken with</source>
        <translation>Objectif avec lequel la photo a été prise</translation>
    </message>
    <message>
        <source>Barrel</source>
        <translation>En barillet</translation>
    </message>
    <message>
        <source>Pincushion</source>
        <translation>En coussinet</translation>
    </message>
    <message>
        <source>Fisheye</source>
        <translation>Fisheye</translation>
    </message>
    <message>
        <source>The Zyx Optical Module was not deleted, because no copy of it could be kept to undo the deletion.</source>
        <translation>Le Zyx Optical Module n’a pas été supprimé, car aucune copie n’a pu en être conservée pour annuler la suppression.</translation>
    </message>
    <message>
        <source>The Zyx Optical Module was not deleted, because its file could not be removed.</source>
        <translation>Le Zyx Optical Module n’a pas été supprimé, car son fichier n’a pas pu être retiré.</translation>
    </message>
</context>
<context>
    <name>CDockTitle</name>
    <message>
        <source>Unpin palette</source>
        <translation>Détacher la palette</translation>
    </message>
</context>
<context>
    <name>CDockWidget</name>
    <message>
        <source>Pin palette</source>
        <translation>Épingler la palette</translation>
    </message>
    <message>
        <source>Unpin palette</source>
        <translation>Détacher la palette</translation>
    </message>
</context>
<context>
    <name>CFileSaveDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>JPEG Options</source>
        <translation>Options JPEG</translation>
    </message>
    <message>
        <source>TIFF Options</source>
        <translation>Options TIFF</translation>
    </message>
</context>
<context>
    <name>CFileSelectionForExifDialog</name>
    <message>
        <source>Load original image</source>
        <translation>Charger l’image d’origine</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>The file does not contain any valid EXIF data.</source>
        <translation>Le fichier ne contient aucune donnée EXIF valide.</translation>
    </message>
</context>
<context>
    <name>CGlobalStrings</name>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>Cette image ne peut pas être traitée, car elle a été prise avec un appareil photo que cette version de %1 ne prend pas en charge.</translation>
    </message>
    <message>
        <source>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>Ce type de fichier n’est pas pris en charge. Zyx Orthix ouvre les fichiers JPEG et TIFF.</translation>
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
        <translation>Correction inconnue</translation>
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
        <translation>Redresser à l’horizontale</translation>
    </message>
    <message>
        <source>Vertical level</source>
        <translation>Redresser à la verticale</translation>
    </message>
</context>
<context>
    <name>CHorizonToolPane</name>
    <message>
        <source>Line color</source>
        <translation>Couleur des lignes</translation>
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
        <translation>Forcer les horizontales parallèles</translation>
    </message>
    <message>
        <source>Force Vertical Parallel</source>
        <translation>Forcer les verticales parallèles</translation>
    </message>
    <message>
        <source>Force Rectangle</source>
        <translation>Forcer le rectangle</translation>
    </message>
    <message>
        <source>Unknown correction</source>
        <translation>Correction inconnue</translation>
    </message>
</context>
<context>
    <name>CKeystoningSettings</name>
    <message>
        <source>Up / Down</source>
        <translation>Haut / Bas</translation>
    </message>
    <message>
        <source> Left / Right</source>
        <translation> Gauche / Droite</translation>
    </message>
    <message>
        <source>Horizontal / Vertical ratio</source>
        <translation>Rapport H/V</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Natural</source>
        <translation>Naturel</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Complet</translation>
    </message>
    <message>
        <source>Make vertical lines parallel</source>
        <translation>Forcer les verticales parallèles</translation>
    </message>
    <message>
        <source>Make horizontal lines parallel</source>
        <translation>Forcer les horizontales parallèles</translation>
    </message>
    <message>
        <source>Make a rectangle</source>
        <translation>Forcer le rectangle</translation>
    </message>
    <message>
        <source>8 points</source>
        <translation>8 points</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal / Vertical ratio” slider to more accurately recover the proportions of the image.</source>
        <translation>Les données EXIF de cette image ne permettent pas une correction entièrement automatique. Utilisez le curseur « Rapport H/⁠V » pour rétablir plus précisément les proportions de l’image.</translation>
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
        <translation>Couleur des lignes</translation>
    </message>
    <message>
        <source>Vertical lines</source>
        <translation>Lignes verticales</translation>
    </message>
    <message>
        <source>Horizontal lines</source>
        <translation>Lignes horizontales</translation>
    </message>
</context>
<context>
    <name>CLanguageManager</name>
    <message>
        <source>language name</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>language number</source>
        <translation>1036</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>Ce programme ne peut pas ouvrir plusieurs images à la fois.</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Le fichier n’a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>Photoshop has closed unexpectedly. Would you like to save the image to a file?</source>
        <translation>Photoshop s’est fermé de manière inattendue. Voulez-vous enregistrer l’image dans un fichier ?</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Préférences</translation>
    </message>
    <message>
        <source>Reset all corrections</source>
        <translation>Réinitialiser toutes les corrections</translation>
    </message>
    <message>
        <source>Recall last correction</source>
        <translation>Réappliquer la dernière correction</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Prendre un instantané</translation>
    </message>
    <message>
        <source>Show Grid Overlay</source>
        <translation>Afficher la grille</translation>
    </message>
    <message>
        <source>Hide Grid Overlay</source>
        <translation>Masquer la grille</translation>
    </message>
    <message>
        <source>Activate crop tool</source>
        <translation>Activer l’outil de recadrage</translation>
    </message>
    <message>
        <source>All your corrections will be reset. Do you want to rotate the image?</source>
        <translation>Toutes vos corrections seront réinitialisées. Voulez-vous faire pivoter l’image ?</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Image pivotée vers la gauche</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Image pivotée vers la droite</translation>
    </message>
    <message>
        <source>Switch to Single view</source>
        <translation>Passer à la vue simple</translation>
    </message>
    <message>
        <source>Switch to Double view</source>
        <translation>Passer à la vue double</translation>
    </message>
    <message>
        <source>Standard Display</source>
        <translation>Affichage standard</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>&amp;Show Controls</source>
        <translation>&amp;Afficher les commandes</translation>
    </message>
    <message>
        <source>&amp;Hide Controls</source>
        <translation>&amp;Masquer les commandes</translation>
    </message>
    <message>
        <source>The file could not be saved. Please check that you have the required permissions.</source>
        <translation>Le fichier n’a pas pu être enregistré. Vérifiez que vous disposez des autorisations nécessaires.</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix ne trouve pas dans ce fichier les données EXIF dont il a besoin. Ce n’est probablement pas le fichier image d’origine.</translation>
    </message>
    <message>
        <source>The perspective correction cannot be applied from the anchor points’ current positions.</source>
        <translation>La correction de perspective ne peut pas être appliquée avec la position actuelle des points d’ancrage.</translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation>Enregistrement des réglages</translation>
    </message>
    <message>
        <source>Recalling settings</source>
        <translation>Rappel des réglages</translation>
    </message>
    <message>
        <source>The file path is empty.</source>
        <translation>Le chemin du fichier est vide.</translation>
    </message>
    <message>
        <source>No web browser could be opened to show the page. It is at %1</source>
        <translation>Aucun navigateur web n’a pu être ouvert pour afficher la page. Elle se trouve à l’adresse %1</translation>
    </message>
    <message>
        <source>The snapshot could not be taken.</source>
        <translation>L’instantané n’a pas pu être pris.</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>Le fichier n’a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>The photograph could not be read whole, so it was not saved. No file was written.</source>
        <translation>La photo n’a pas pu être lue entièrement, elle n’a donc pas été enregistrée. Aucun fichier n’a été écrit.</translation>
    </message>
    <message>
        <source>Part of this picture’s metadata was left out when it was opened. A save will not hold it.</source>
        <translation>Une partie des métadonnées de cette image a été laissée de côté à l’ouverture. Un enregistrement ne la contiendra pas.</translation>
    </message>
    <message>
        <source>Part of the original’s metadata will not be in the saved file.</source>
        <translation>Une partie des métadonnées de l’original ne figurera pas dans le fichier enregistré.</translation>
    </message>
    <message>
        <source>The saved file replaces the original: what was left out will be lost.</source>
        <translation>Le fichier enregistré remplace l’original : ce qui a été laissé de côté sera perdu.</translation>
    </message>
    <message>
        <source>Do you want to save the picture all the same?</source>
        <translation>Voulez-vous quand même enregistrer l’image ?</translation>
    </message>
    <message>
        <source>The camera data and color profile of this picture were left out when it was opened. A save will not hold them.</source>
        <translation>Les données de l’appareil photo et le profil colorimétrique de cette image ont été laissés de côté à l’ouverture. Un enregistrement ne les contiendra pas.</translation>
    </message>
    <message>
        <source>The camera data and color profile of the original will not be in the saved file.</source>
        <translation>Les données de l’appareil photo et le profil colorimétrique de l’original ne figureront pas dans le fichier enregistré.</translation>
    </message>
    <message>
        <source>The color profile embedded in this picture is too large or too complex to be used safely, so the picture is shown as sRGB.</source>
        <translation>Le profil colorimétrique incorporé à cette image est trop volumineux ou trop complexe pour être utilisé en toute sécurité, l’image est donc affichée en sRGB.</translation>
    </message>
    <message>
        <source>The camera data in this picture is too large or too complex to be read safely.</source>
        <translation>Les données de l’appareil photo de cette image sont trop volumineuses ou trop complexes pour être lues en toute sécurité.</translation>
    </message>
    <message>
        <source>The camera data in this picture is damaged or cannot be read.</source>
        <translation>Les données de l’appareil photo de cette image sont endommagées ou illisibles.</translation>
    </message>
    <message>
        <source>The camera data in this picture could not be checked for safety, so it was not read.</source>
        <translation>Les données de l’appareil photo de cette image n’ont pas pu être vérifiées avant leur lecture, elles n’ont donc pas été lues.</translation>
    </message>
    <message>
        <source>The installation of the program is incomplete: the part that checks camera data before it is read is missing. Installing the program again mends this.</source>
        <translation>L’installation du programme est incomplète : le composant qui vérifie les données de l’appareil photo avant leur lecture est absent. Réinstallez le programme pour y remédier.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture is too large, too complex or damaged to be read safely, so it was left out. The camera data inside the picture is kept.</source>
        <translation>Le fichier annexe XMP de cette image a été laissé de côté, car il est trop volumineux, trop complexe ou endommagé pour être lu en toute sécurité. Les données de l’appareil photo contenues dans l’image sont conservées.</translation>
    </message>
    <message>
        <source>Parts of this picture are transparent, and transparency is not kept: what they hide is shown, and a save will have no transparency.</source>
        <translation>Certaines parties de cette image sont transparentes, mais la transparence n’est pas conservée : ce qu’elles masquent s’affiche, et le fichier enregistré n’aura aucune transparence.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture could not be checked for safety, so it was not read. The camera data inside the picture is kept.</source>
        <translation>Le fichier annexe XMP de cette image n’a pas pu être vérifié avant sa lecture, il n’a donc pas été lu. Les données de l’appareil photo contenues dans l’image sont conservées.</translation>
    </message>
    <message>
        <source>The color profile embedded in this picture is damaged or is not made for RGB pictures, so the picture is shown as sRGB.</source>
        <translation>Le profil colorimétrique incorporé à cette image est endommagé ou n’est pas destiné aux images RGB, l’image est donc affichée en sRGB.</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture cannot be written together with the XMP data inside the picture, so it was left out. The camera data inside the picture is kept.</source>
        <translation>Le fichier annexe XMP de cette image ne peut pas être écrit avec les données XMP contenues dans l’image, il a donc été laissé de côté. Les données de l’appareil photo contenues dans l’image sont conservées.</translation>
    </message>
    <message>
        <source>The extended XMP data of this picture is not read, so a save holds only its main XMP data.</source>
        <translation>Les données XMP étendues de cette image ne sont pas lues, un enregistrement ne contient donc que ses données XMP principales.</translation>
    </message>
    <message>
        <source>The XMP data stored inside the camera data of this picture is not kept, so a save holds only its own XMP data.</source>
        <translation>Les données XMP contenues dans les données de l’appareil de cette image ne sont pas conservées : un enregistrement ne contient que ses propres données XMP.</translation>
    </message>
    <message>
        <source>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves its largest parts out. A TIFF save keeps all of it.</source>
        <translation>Les données XMP de cette image dépassent ce qu’un fichier JPEG peut contenir, un enregistrement en JPEG en laisse donc de côté les plus grandes parties. Un enregistrement en TIFF les conserve toutes.</translation>
    </message>
    <message>
        <source>The settings could not be saved. Please check that there is enough free space and that you have the required permissions.</source>
        <translation>Les réglages n’ont pas pu être enregistrés. Vérifiez qu’il reste suffisamment d’espace libre et que vous disposez des autorisations nécessaires.</translation>
    </message>
    <message>
        <source>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these properties: %1. A TIFF save keeps all of it.</source>
        <translation>Les données XMP de cette image dépassent ce qu’un fichier JPEG peut contenir, un enregistrement en JPEG omet donc ces propriétés : %1. Un enregistrement en TIFF les conserve toutes.</translation>
    </message>
    <message>
        <source>The camera data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these entries: %1. A TIFF save keeps all of it.</source>
        <translation>Les données de l’appareil photo de cette image dépassent ce qu’un fichier JPEG peut contenir, un enregistrement en JPEG omet donc ces entrées : %1. Un enregistrement en TIFF les conserve toutes.</translation>
    </message>
    <message>
        <source>The comments in this picture are too long to be read safely, so those past the first 64 KB are left out.</source>
        <translation>Les commentaires de cette image sont trop longs pour être lus en toute sécurité, ceux qui dépassent les premiers 64 Ko sont donc omis.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 et %n autre</numerusform>
            <numerusform>%1 et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” needs an open photograph: open one first.</source>
        <translation>« %1 » nécessite une photo ouverte : ouvrez-en d’abord une.</translation>
    </message>
    <message>
        <source>“%1” is not offered while a tool is open: apply the tool or leave it with Escape, then try again.</source>
        <translation>« %1 » n’est pas disponible tant qu’un outil est ouvert : appliquez l’outil ou quittez-le avec Échap, puis réessayez.</translation>
    </message>
    <message>
        <source>the comments</source>
        <translation>les commentaires</translation>
    </message>
    <message>
        <source>the color profile</source>
        <translation>le profil colorimétrique</translation>
    </message>
    <message>
        <source>A save would not write these parts of this picture’s metadata as the picture holds them: %1.</source>
        <translation>Un enregistrement n’écrirait pas ces parties des métadonnées de cette image telles que l’image les contient : %1.</translation>
    </message>
    <message>
        <source>These parts of its metadata would not have been saved as the picture holds them: %1.</source>
        <translation>Ces parties de ses métadonnées n’auraient pas été enregistrées telles que l’image les contient : %1.</translation>
    </message>
</context>
<context>
    <name>COutsidePanelWidget</name>
    <message>
        <source>Module enabled</source>
        <translation>Module activé</translation>
    </message>
    <message>
        <source>Module disabled</source>
        <translation>Module désactivé</translation>
    </message>
    <message>
        <source>Reset module</source>
        <translation>Réinitialiser le module</translation>
    </message>
</context>
<context>
    <name>CPreferencesDlg</name>
    <message>
        <source>The selected language will be taken into account after the next application start.</source>
        <translation>La langue choisie sera prise en compte au prochain démarrage de l’application.</translation>
    </message>
</context>
<context>
    <name>CProgressDrawer</name>
    <message>
        <source>Processing</source>
        <translation>Traitement en cours</translation>
    </message>
</context>
<context>
    <name>CRecentFiles</name>
    <message>
        <source>The selected image could not be found. Please check that the file was not moved and that the disk is connected.</source>
        <translation>L’image sélectionnée est introuvable. Vérifiez que le fichier n’a pas été déplacé et que le disque est bien connecté.</translation>
    </message>
</context>
<context>
    <name>CRecentFilesDelegate</name>
    <message>
        <source>Open Another File…</source>
        <translation>Ouvrir un autre fichier…</translation>
    </message>
</context>
<context>
    <name>CSoapHttpTransport</name>
    <message>
        <source>The server’s answer is not a SOAP message: %1</source>
        <translation>La réponse du serveur n’est pas un message SOAP : %1</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Le serveur n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The server’s answer is larger than %1 bytes and was refused.</source>
        <translation>La réponse du serveur dépasse %1 octets et a été refusée.</translation>
    </message>
</context>
<context>
    <name>CStartTextDrawer</name>
    <message>
        <source>Drag &amp; drop picture here to start editing</source>
        <translation>Faites glisser une photo ici pour commencer la retouche</translation>
    </message>
</context>
<context>
    <name>CZoomComboBox</name>
    <message>
        <source>Fit to view</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a zoom in percent</comment>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>CZoomController</name>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom level</source>
        <translation>Niveau de zoom</translation>
    </message>
</context>
<context>
    <name>CZoomSlider</name>
    <message>
        <source>Change zoom</source>
        <translation>Modifier le zoom</translation>
    </message>
</context>
<context>
    <name>CafDialog</name>
    <message>
        <source>Zyx Optical Module selection</source>
        <translation>Choix du Zyx Optical Module</translation>
    </message>
    <message>
        <source>WHICH ZYX OPTICAL MODULE CORRESPONDS TO THIS IMAGE?</source>
        <translation>QUEL ZYX OPTICAL MODULE CORRESPOND À CETTE IMAGE ?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;a href="#"&gt;&lt;span style="font-size:9pt; text-decoration: underline; color:#88acd5;"&gt;Learn more about Zyx Optical Modules&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;a href="#"&gt;&lt;span style="font-size:9pt; text-decoration: underline; color:#88acd5;"&gt;En savoir plus sur les Zyx Optical Modules&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>CheckForUpdateDialog</name>
    <message>
        <source>New update available</source>
        <translation>Nouvelle mise à jour disponible</translation>
    </message>
    <message>
        <source>A NEW UPDATE IS AVAILABLE</source>
        <translation>UNE NOUVELLE MISE À JOUR EST DISPONIBLE</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Me le rappeler plus tard</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
</context>
<context>
    <name>DistortionOutsideWidget</name>
    <message>
        <source>Delete current Zyx Optical Module</source>
        <translation>Supprimer le Zyx Optical Module actuel</translation>
    </message>
</context>
<context>
    <name>FileSaveDialog</name>
    <message>
        <source>JPEG quality:</source>
        <translation>Qualité JPEG :</translation>
    </message>
    <message>
        <source>TIFF format:</source>
        <translation>Format TIFF :</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>tel quel</translation>
    </message>
    <message>
        <source>converted to 8 bits/channel, compressed</source>
        <translation>converti en 8 bits/couche, compressé</translation>
    </message>
    <message>
        <source>converted to 8 bits/channel</source>
        <translation>converti en 8 bits/couche</translation>
    </message>
</context>
<context>
    <name>FileSelectionForExifDialog</name>
    <message>
        <source>Open original image</source>
        <translation>Ouvrir l’image d’origine</translation>
    </message>
    <message>
        <source>ZYX ORTHIX NEEDS TO OPEN THE ORIGINAL IMAGE FILE</source>
        <translation>ZYX ORTHIX DOIT OUVRIR LE FICHIER IMAGE D’ORIGINE</translation>
    </message>
    <message>
        <source>Why do I need to do that?</source>
        <translation>Pourquoi est-ce nécessaire ?</translation>
    </message>
    <message>
        <source>In order to correct optical distortion, Zyx Orthix requires very precise information about the shooting parameters. This information is available in the EXIF data of the file taken by your camera, but it is not present in the current image – possibly because of modification to the photo in another program.

The file you will provide here will not be modified. Zyx Orthix will only retrieve this data.</source>
        <translation>Pour corriger la distorsion optique, Zyx Orthix a besoin d’informations très précises sur les paramètres de prise de vue. Ces informations figurent dans les données EXIF du fichier créé par votre appareil photo, mais elles sont absentes de l’image actuelle, sans doute parce que la photo a été modifiée dans un autre logiciel.

Le fichier que vous indiquerez ici ne sera pas modifié : Zyx Orthix se contentera de lire ces données.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>HostLookups</name>
    <message>
        <source>The program is closing.</source>
        <translation>Le programme se ferme.</translation>
    </message>
</context>
<context>
    <name>InstallerWindow</name>
    <message>
        <source>Go Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Error opening custom css file</source>
        <translation>Erreur à l’ouverture de la feuille de style</translation>
    </message>
    <message>
        <source>Application name</source>
        <translation>Nom de l’application</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Display corrected and initial image one behind the other</source>
        <translation>Afficher l’image corrigée et l’image d’origine en alternance</translation>
    </message>
    <message>
        <source>Display corrected and initial image side by side</source>
        <translation>Afficher l’image corrigée et l’image d’origine côte à côte</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Zoom to 100%</source>
        <translation>Zoom à 100 %</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Ouvrir…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Enregistrer &amp;sous…</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Préférences</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Plein écran</translation>
    </message>
    <message>
        <source>&amp;Hide Controls</source>
        <translation>&amp;Masquer les commandes</translation>
    </message>
    <message>
        <source>Hide controls</source>
        <translation>Masquer les commandes</translation>
    </message>
    <message>
        <source>H&amp;ide Loupe</source>
        <translation>Masquer la &amp;loupe</translation>
    </message>
    <message>
        <source>&amp;Online User Guide</source>
        <translation>&amp;Guide de l’utilisateur en ligne</translation>
    </message>
    <message>
        <source>&amp;Getting Started…</source>
        <translation>Prise en &amp;main…</translation>
    </message>
    <message>
        <source>&amp;Check for Updates…</source>
        <translation>&amp;Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>&amp;Visit Web Site</source>
        <translation>&amp;Visiter le site web</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recadrer</translation>
    </message>
    <message>
        <source>Fast Preview</source>
        <translation>Aperçu rapide</translation>
    </message>
    <message>
        <source>Pointer tool</source>
        <translation>Outil pointeur</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Outil main</translation>
    </message>
    <message>
        <source>Show Grid Overlay</source>
        <translation>Afficher la grille</translation>
    </message>
    <message>
        <source>Toggle grid overlay</source>
        <translation>Afficher/masquer la grille</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Recent Images</source>
        <translation>Images récentes</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Pivoter à gauche</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Pivoter à droite</translation>
    </message>
    <message>
        <source>Take Snapshot</source>
        <translation>Prendre un instantané</translation>
    </message>
    <message>
        <source>Restore Snapshot</source>
        <translation>Restaurer l’instantané</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Visualization</source>
        <translation>Visualisation</translation>
    </message>
    <message>
        <source>Hand tool</source>
        <translation>Outil main</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>Pivoter à gauche</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>Pivoter à droite</translation>
    </message>
</context>
<context>
    <name>PhotoshopDialog</name>
    <message>
        <source>You are currently using %1.

To return to Photoshop, press the “Save” or the “Cancel” button in the %2 window.
</source>
        <translation>Vous utilisez actuellement %1.

Pour revenir à Photoshop, cliquez sur le bouton « Enregistrer » ou « Annuler » dans la fenêtre de %2.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 cannot start because there is not enough free space on your system disk.</source>
        <translation>Zyx Orthix 2 ne peut pas démarrer, car l’espace libre sur votre disque système est insuffisant.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 must close because there is not enough memory available.
Please close some other programs and try to start Zyx Orthix 2 again.</source>
        <translation>Zyx Orthix 2 doit se fermer, car la mémoire disponible est insuffisante.
Veuillez fermer d’autres programmes, puis relancer Zyx Orthix 2.</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 ne dispose plus de suffisamment de mémoire. L’application risque de devenir instable. Veuillez fermer %2 et Photoshop, quitter tous les autres programmes en cours d’exécution, puis réessayer.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 must close because of an unhandled exception.</source>
        <translation>Zyx Orthix 2 doit se fermer en raison d’une exception non gérée.</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 cannot start because it cannot open its connection to Photoshop.</source>
        <translation>Zyx Orthix 2 ne peut pas démarrer, car la connexion avec Photoshop ne peut pas être ouverte.</translation>
    </message>
    <message>
        <source>JPEG image files</source>
        <translation>Fichiers image JPEG</translation>
    </message>
    <message>
        <source>TIFF image files</source>
        <translation>Fichiers image TIFF</translation>
    </message>
    <message>
        <source>RAW image files</source>
        <translation>Fichiers image RAW</translation>
    </message>
    <message>
        <source>Image files</source>
        <translation>Fichiers image</translation>
    </message>
    <message>
        <source>Preset files</source>
        <translation>Fichiers de préréglages</translation>
    </message>
    <message>
        <source>Can’t create file with name %1. Try to use another name.</source>
        <translation>Impossible de créer le fichier « %1 ». Veuillez choisir un autre nom.</translation>
    </message>
    <message>
        <source>The following file already exists:%1Do you want to overwrite it?</source>
        <translation>Le fichier suivant existe déjà :%1Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Export all presets</source>
        <translation>Exporter tous les préréglages</translation>
    </message>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>Cette image ne peut pas être traitée, car elle a été prise avec un appareil photo que cette version de %1 ne prend pas en charge.</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
    </message>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>in</source>
        <translation>pouces</translation>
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
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Please launch the plug-in from the
“File &gt; Automate” menu.</source>
        <translation>Veuillez lancer le plug-in depuis le menu
« Fichier &gt; Automatisation ».</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Le fichier n’existe pas.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Le fichier ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The path names no file but a folder, pipe or device.</source>
        <translation>Le chemin ne désigne pas un fichier mais un dossier, un tube ou un périphérique.</translation>
    </message>
    <message>
        <source>The path is a loop of symbolic links.</source>
        <translation>Le chemin est une boucle de liens symboliques.</translation>
    </message>
    <message>
        <source>The picture is too large to be opened.</source>
        <translation>L’image est trop grande pour être ouverte.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>La mémoire est insuffisante pour ouvrir l’image.</translation>
    </message>
    <message>
        <source>The opening was canceled.</source>
        <translation>L’ouverture a été annulée.</translation>
    </message>
    <message>
        <source>Grayscale and CMYK pictures are not supported.</source>
        <translation>Les images en niveaux de gris et en CMJN ne sont pas prises en charge.</translation>
    </message>
    <message>
        <source>The picture is smaller than 32 pixels.</source>
        <translation>L’image fait moins de 32 pixels.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>Le fichier est endommagé.</translation>
    </message>
    <message>
        <source>There is no space left on the disk.</source>
        <translation>Il n’y a plus d’espace libre sur le disque.</translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation>Autorisation refusée.</translation>
    </message>
    <message>
        <source>The file is write-protected.</source>
        <translation>Le fichier est protégé en écriture.</translation>
    </message>
    <message>
        <source>The folder cannot be written.</source>
        <translation>Impossible d’écrire dans le dossier.</translation>
    </message>
    <message>
        <source>The disk or folder is read-only.</source>
        <translation>Le disque ou le dossier est en lecture seule.</translation>
    </message>
    <message>
        <source>The folder no longer exists.</source>
        <translation>Le dossier n’existe plus.</translation>
    </message>
    <message>
        <source>The file is too large for this disk.</source>
        <translation>Le fichier est trop volumineux pour ce disque.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>Le nom du fichier est trop long.</translation>
    </message>
    <message>
        <source>%1%</source>
        <comment>a number (%1) followed by the percent sign</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a tool tip (%1) and its shortcut key (%2)</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Le fichier n’a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>The picture’s metadata could not be written. No file was changed.</source>
        <translation>Les métadonnées de l’image n’ont pas pu être écrites. Aucun fichier n’a été modifié.</translation>
    </message>
    <message>
        <source>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>Ce type de fichier n’est pas pris en charge. Zyx Orthix ouvre les fichiers JPEG et TIFF.</translation>
    </message>
    <message>
        <source>These file types are not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>Ces types de fichiers ne sont pas pris en charge. Zyx Orthix ouvre les fichiers JPEG et TIFF.</translation>
    </message>
</context>
<context>
    <name>ZYX_NAMESPACE::CMessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Faire pivoter</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Don’t Save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Reset tool</source>
        <translation>Réinitialiser l’outil</translation>
    </message>
    <message>
        <source>Apply and close tool</source>
        <translation>Appliquer et fermer l’outil</translation>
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
        <translation>64 bits</translation>
    </message>
    <message>
        <source>Lens calibration data: the lensfun database, licensed under %1.</source>
        <translation>Données d’étalonnage des objectifs : la base de données lensfun, sous licence %1.</translation>
    </message>
</context>
<context>
    <name>ZYX_zox2::ProgressPainter</name>
    <message>
        <source>Processing</source>
        <translation>Traitement en cours</translation>
    </message>
</context>
<context>
    <name>ZyxAperturePluginzox2</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1 elapsed</source>
        <translation>Temps écoulé : %1</translation>
    </message>
    <message>
        <source>%1 - Batch Processing</source>
        <translation>%1 – Traitement par lot</translation>
    </message>
    <message>
        <source>Selecting preset…</source>
        <translation>Choix du préréglage…</translation>
    </message>
    <message>
        <source>Processing image %1 of %2…</source>
        <translation>Traitement de l’image %1 sur %2…</translation>
    </message>
    <message>
        <source>Error launching application: %1</source>
        <translation>Erreur au lancement de l’application : %1</translation>
    </message>
    <message>
        <source>Canceling…</source>
        <translation>Annulation…</translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%n heure</numerusform>
            <numerusform>%n heures</numerusform>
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
            <numerusform>%n seconde</numerusform>
            <numerusform>%n secondes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n image(s) were successfully processed</source>
        <translation>
            <numerusform>%n image traitée avec succès</numerusform>
            <numerusform>%n images traitées avec succès</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
%n image(s) could not be processed.</source>
        <translation>
            <numerusform>
%n image n’a pas pu être traitée.</numerusform>
            <numerusform>
%n images n’ont pas pu être traitées.</numerusform>
        </translation>
    </message>
    <message>
        <source>The picture is open in %1. When you have finished, save it or cancel in %2 to return to the photo library.</source>
        <comment>singleLabel</comment>
        <translation>L’image est ouverte dans %1. Une fois la retouche terminée, enregistrez-la ou annulez-la dans %2 pour revenir à la photothèque.</translation>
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
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Select components to install</source>
        <translation>Sélectionnez les composants à installer</translation>
    </message>
    <message>
        <source>Photoshop plug-in destination:</source>
        <translation>Destination du plug-in Photoshop :</translation>
    </message>
    <message>
        <source>standalone application</source>
        <translation>Application autonome</translation>
    </message>
    <message>
        <source>Lightroom plug-in</source>
        <translation>Plug-in Lightroom</translation>
    </message>
    <message>
        <source>Aperture plug-in</source>
        <translation>Plug-in Aperture</translation>
    </message>
    <message>
        <source>Photoshop CS3 plug-in</source>
        <translation>Plug-in Photoshop CS3</translation>
    </message>
    <message>
        <source>Photoshop CS4 plug-in</source>
        <translation>Plug-in Photoshop CS4</translation>
    </message>
    <message>
        <source>Photoshop CS5 plug-in</source>
        <translation>Plug-in Photoshop CS5</translation>
    </message>
    <message>
        <source>Photoshop CS6 plug-in</source>
        <translation>Plug-in Photoshop CS6</translation>
    </message>
    <message>
        <source>Photoshop CC plug-in</source>
        <translation>Plug-in Photoshop CC</translation>
    </message>
    <message>
        <source>Photoshop CC 2014 plug-in</source>
        <translation>Plug-in Photoshop CC 2014</translation>
    </message>
    <message>
        <source>Photoshop CC 2015 plug-in</source>
        <translation>Plug-in Photoshop CC 2015</translation>
    </message>
    <message>
        <source>Photoshop Elements %1 plug-in</source>
        <translation>Plug-in Photoshop Elements %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>You need to close %1 to continue.</source>
        <translation>Vous devez fermer %1 pour continuer.</translation>
    </message>
    <message>
        <source>Select the Photoshop plug-in destination folder</source>
        <translation>Sélectionnez le dossier de destination du plug-in Photoshop</translation>
    </message>
    <message>
        <source>Failed to install. Please delete the following directory: %1</source>
        <translation>Échec de l’installation. Veuillez supprimer le dossier suivant : %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>ZyxInstallerProgramListDataSource</name>
    <message>
        <source>Component</source>
        <translation>Composant</translation>
    </message>
</context>
<context>
    <name>aboutDlg</name>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>© 2026 Zyx Labs. All rights reserved.</source>
        <translation>© 2026 Zyx Labs. Tous droits réservés.</translation>
    </message>
    <message>
        <source>Straight lines, true proportions.</source>
        <translation>Des lignes droites, des proportions justes.</translation>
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
        <translation>&lt;p&gt;%1 et le logo %1 sont des marques de Zyx Labs. Toutes les autres marques appartiennent à leurs propriétaires respectifs.&lt;/p&gt;&lt;p&gt;Les produits Zyx Labs sont protégés par des brevets : &lt;a href="https://www.zyxlabs.com/intl/redirect/rq/patents"&gt;&lt;span style=" text-decoration: underline; color:#747474;"&gt;www.zyxlabs.com/⁠patents&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>baseUIPanelWidget</name>
    <message>
        <source>Reset correction</source>
        <translation>Réinitialiser la correction</translation>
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
        <translation>100 %</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200 %</translation>
    </message>
    <message>
        <source>Show only while using tools</source>
        <translation>N’afficher que pendant l’utilisation des outils</translation>
    </message>
</context>
<context>
    <name>preferences</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>preferencesDlg</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>Overlay grid size</source>
        <translation>Taille de la grille</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Natural intensity</source>
        <translation>Intensité « Naturel »</translation>
    </message>
    <message>
        <source>Show image size</source>
        <translation>Afficher la taille de l’image</translation>
    </message>
    <message>
        <source>Automatically check for updates once a day</source>
        <translation>Rechercher automatiquement les mises à jour toutes les 24 h</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Rechercher maintenant</translation>
    </message>
    <message>
        <source>Send crash reports</source>
        <translation>Envoyer les rapports de plantage</translation>
    </message>
    <message>
        <source>I agree to participate anonymously in the &lt;a&gt;Product Improvement Program&lt;/a&gt;</source>
        <translation>J’accepte de participer anonymement au &lt;a&gt;Programme d’amélioration du produit&lt;/a&gt;</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
</context>
</TS>
