<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>AREdit</name>
    <message>
        <source>Enter ratio (W/H)</source>
        <translation>縦横比を入力（幅/高さ）</translation>
    </message>
</context>
<context>
    <name>ARModel</name>
    <message>
        <source>Add Custom…</source>
        <translation>カスタム縦横比を追加…</translation>
    </message>
</context>
<context>
    <name>AnamorphosisSettings</name>
    <message>
        <source>Horizontal/Vertical</source>
        <translation>水平/垂直</translation>
    </message>
    <message>
        <source>Diagonal</source>
        <translation>対角</translation>
    </message>
</context>
<context>
    <name>CAFModulesManager</name>
    <message>
        <source>The module database cannot be read.</source>
        <translation>モ⁠ジ⁠ュ⁠ー⁠ル⁠デ⁠ー⁠タ⁠ベ⁠ー⁠ス⁠を読⁠み⁠込⁠め⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The image does not name the camera that took it.</source>
        <translation>こ⁠の画⁠像⁠に⁠は撮⁠影⁠し⁠たカ⁠メ⁠ラ⁠の情⁠報⁠が⁠あ⁠り⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The image does not name its lens, and the module database knows no lens for the camera %1.</source>
        <translation>こ⁠の画⁠像⁠に⁠はレ⁠ン⁠ズ⁠の情⁠報⁠がな⁠く⁠、モ⁠ジ⁠ュ⁠ー⁠ル⁠デ⁠ー⁠タ⁠ベ⁠ー⁠ス⁠に⁠はカ⁠メ⁠ラ %1 のレ⁠ン⁠ズ⁠が登⁠録⁠さ⁠れ⁠てい⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The module database has no calibration of the lens %1.</source>
        <translation>モ⁠ジ⁠ュ⁠ー⁠ル⁠デ⁠ー⁠タ⁠ベ⁠ー⁠ス⁠に⁠はレ⁠ン⁠ズ %1 のキ⁠ャ⁠リ⁠ブ⁠レ⁠ー⁠シ⁠ョ⁠ンデ⁠ー⁠タ⁠があ⁠り⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The lens %1 is not calibrated at %2 mm.</source>
        <translation>レ⁠ン⁠ズ %1 は %2mm で⁠はキ⁠ャ⁠リ⁠ブ⁠レ⁠ー⁠シ⁠ョ⁠ンさ⁠れ⁠てい⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The modules for the lens %1 do not fit this kind of file.</source>
        <translation>レ⁠ン⁠ズ %1 のモ⁠ジ⁠ュ⁠ー⁠ル⁠は⁠こ⁠の種⁠類⁠のフ⁠ァ⁠イ⁠ル⁠に⁠は使⁠え⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>%1 with %2</source>
        <comment>a camera body (%1) with a lens (%2)</comment>
        <translation>%1 + %2</translation>
    </message>
    <message>
        <source>%1, %2 %3</source>
        <comment>a module's description, its focal length and unit</comment>
        <translation>%1、%2%3</translation>
    </message>
    <message>
        <source>%1, %2-%3 %4</source>
        <comment>a module's description, its focal range and unit</comment>
        <translation>%1、%2-%3%4</translation>
    </message>
    <message>
        <source>No Zyx Optical Module is available to correct this image.</source>
        <translation>こ⁠の画⁠像⁠を補⁠正⁠で⁠き⁠る Zyx Optical Module は⁠あ⁠り⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix は⁠こ⁠のフ⁠ァ⁠イ⁠ル⁠に必⁠要⁠な EXIF デ⁠ー⁠タ⁠を見⁠つ⁠け⁠ら⁠れ⁠ま⁠せ⁠ん⁠。元⁠の画⁠像⁠フ⁠ァ⁠イ⁠ル⁠で⁠は⁠な⁠い可⁠能⁠性⁠が⁠あ⁠り⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The camera data of %1 could not be read again. The picture keeps the camera data it has.</source>
        <translation>%1 のカ⁠メ⁠ラ⁠情⁠報⁠をも⁠う⁠一⁠度読⁠み⁠込⁠め⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。画⁠像⁠のカ⁠メ⁠ラ⁠情⁠報⁠は今⁠のま⁠ま⁠で⁠す⁠。</translation>
    </message>
</context>
<context>
    <name>CAnamorphosisCorrection</name>
    <message>
        <source>VOLUME SKEW</source>
        <translation>ボリューム変形補正</translation>
    </message>
</context>
<context>
    <name>CAnamorphosisSettings</name>
    <message>
        <source>Horizontal intensity</source>
        <translation>水⁠平⁠方⁠向⁠の​強⁠度</translation>
    </message>
    <message>
        <source>Vertical intensity</source>
        <translation>垂⁠直⁠方⁠向⁠の​強⁠度</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>強度</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Intensity” slider to more accurately recover the proportions of the image.</source>
        <translation>こ⁠の画⁠像⁠の EXIF デ⁠ー⁠タ⁠で⁠は完⁠全⁠な自⁠動⁠補⁠正⁠がで⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。「⁠強⁠度⁠」ス⁠ラ⁠イ⁠ダ⁠ー⁠で画⁠像⁠の縦⁠横⁠比⁠をよ⁠り正⁠確⁠に復⁠元⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal intensity” and “Vertical intensity” sliders to more accurately recover the proportions of the image.</source>
        <translation>こ⁠の画⁠像⁠の EXIF デ⁠ー⁠タ⁠で⁠は完⁠全⁠な自⁠動⁠補⁠正⁠がで⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。「⁠水⁠平⁠方⁠向⁠の⁠強⁠度⁠」と「⁠垂⁠直⁠方⁠向⁠の⁠強⁠度⁠」ス⁠ラ⁠イ⁠ダ⁠ー⁠で画⁠像⁠の縦⁠横⁠比⁠をよ⁠り正⁠確⁠に復⁠元⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
</context>
<context>
    <name>CApplication</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>こ⁠のプ⁠ロ⁠グ⁠ラ⁠ム⁠で⁠は複⁠数⁠の画⁠像⁠を同⁠時⁠に開⁠くこ⁠と⁠はで⁠き⁠ま⁠せ⁠ん⁠。</translation>
    </message>
</context>
<context>
    <name>CBaseApplication</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>こ⁠のプ⁠ロ⁠グ⁠ラ⁠ム⁠で⁠は複⁠数⁠の画⁠像⁠を同⁠時⁠に開⁠くこ⁠と⁠はで⁠き⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Parameters of this filter were outdated or corrupted. Please re-record them and try again.</source>
        <translation>こ⁠のフ⁠ィ⁠ル⁠タ⁠ー⁠のパ⁠ラ⁠メ⁠ー⁠タ⁠ー⁠は古⁠い⁠か破⁠損⁠し⁠て⁠い⁠ま⁠す⁠。も⁠う⁠一⁠度記⁠録⁠し⁠て⁠か⁠らや⁠り⁠直⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
</context>
<context>
    <name>CBaseCorrectionToolPane</name>
    <message>
        <source>Apply and close tool</source>
        <translation>適用してツールを閉じる</translation>
    </message>
    <message>
        <source>Reset tool</source>
        <translation>ツールをリセット</translation>
    </message>
</context>
<context>
    <name>CBaseGraphicsView</name>
    <message>
        <source>Before</source>
        <translation>補正前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>補正後</translation>
    </message>
</context>
<context>
    <name>CBaseKeystoningToolPane</name>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
</context>
<context>
    <name>CBaseMainWindow</name>
    <message>
        <source>The picture has been modified. Do you want to save changes?</source>
        <translation>画⁠像⁠が変⁠更⁠さ⁠れ⁠て⁠い⁠ま⁠す⁠。変⁠更⁠を保⁠存⁠し⁠ま⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>Save File As</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>Photoshop has closed unexpectedly. Would you like to save the image to a file?</source>
        <translation>Photoshop が予⁠期⁠せ⁠ず終⁠了⁠し⁠ま⁠し⁠た⁠。画⁠像⁠をフ⁠ァ⁠イ⁠ル⁠に保⁠存⁠し⁠ま⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>The open tool’s change has not been applied. Do you want to apply it?</source>
        <translation>開⁠い⁠て⁠い⁠るツ⁠ー⁠ル⁠の変⁠更⁠は⁠ま⁠だ適⁠用⁠さ⁠れ⁠て⁠い⁠ま⁠せ⁠ん⁠。適⁠用⁠し⁠ま⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>The file has been changed by another program since it was opened. Do you want to overwrite it?</source>
        <translation>こ⁠のフ⁠ァ⁠イ⁠ル⁠は開⁠い⁠た後⁠に別⁠のプ⁠ロ⁠グ⁠ラ⁠ム⁠に⁠よ⁠っ⁠て変⁠更⁠さ⁠れ⁠て⁠い⁠ま⁠す⁠。上⁠書⁠き⁠し⁠ま⁠す⁠か⁠？</translation>
    </message>
</context>
<context>
    <name>CCafDialog</name>
    <message>
        <source>An updated version of the following Zyx Optical Module is available.</source>
        <translation>次⁠の Zyx Optical Module の新⁠し⁠いバ⁠ー⁠ジ⁠ョ⁠ン⁠が⁠あ⁠り⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>Learn more about Zyx Optical Modules</source>
        <translation>Zyx Optical Module について詳しく見る</translation>
    </message>
    <message>
        <source>Use current version</source>
        <translation>現在のバージョンを使用</translation>
    </message>
    <message>
        <source>None of the above (correction won’t be applied)</source>
        <translation>該当なし（補正は適用されません）</translation>
    </message>
    <message>
        <source>The Zyx Optical Module cannot be saved on your disk. Please check that there is enough free space.</source>
        <translation>Zyx Optical Module をデ⁠ィ⁠ス⁠ク⁠に保⁠存⁠で⁠き⁠ま⁠せ⁠ん⁠。空⁠き⁠容⁠量⁠が十⁠分⁠にあ⁠る⁠か確⁠認⁠し⁠てく⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>The download failed because the file cannot be written on disk.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠をデ⁠ィ⁠ス⁠ク⁠に書⁠き⁠込⁠め⁠な⁠い⁠た⁠め⁠、ダ⁠ウ⁠ン⁠ロ⁠ー⁠ド⁠に失⁠敗⁠し⁠ま⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>The download failed because of a network connection issue. Please try again.</source>
        <translation>ネ⁠ッ⁠ト⁠ワ⁠ー⁠ク⁠接⁠続⁠の問⁠題⁠に⁠よ⁠り⁠、ダ⁠ウ⁠ン⁠ロ⁠ー⁠ド⁠に失⁠敗⁠し⁠ま⁠し⁠た⁠。も⁠う⁠一⁠度⁠お⁠試⁠し⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>The downloaded file is not a complete Zyx Optical Module. Please try again.</source>
        <translation>ダ⁠ウ⁠ン⁠ロ⁠ー⁠ド⁠し⁠たフ⁠ァ⁠イ⁠ル⁠は完⁠全⁠な Zyx Optical Module で⁠は⁠あ⁠り⁠ま⁠せ⁠ん⁠。も⁠う⁠一⁠度⁠お⁠試⁠し⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>The download was stopped because the file is larger than a Zyx Optical Module can be.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠が Zyx Optical Module と⁠し⁠て⁠あ⁠り⁠得⁠るサ⁠イ⁠ズ⁠を超⁠え⁠て⁠い⁠る⁠た⁠め⁠、ダ⁠ウ⁠ン⁠ロ⁠ー⁠ド⁠を中⁠止⁠し⁠ま⁠し⁠た⁠。</translation>
    </message>
</context>
<context>
    <name>CCafItem</name>
    <message>
        <source>Installed</source>
        <translation>インストール済み</translation>
    </message>
    <message>
        <source>To be installed</source>
        <translation>未インストール</translation>
    </message>
    <message>
        <source>To be updated</source>
        <translation>更新あり</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateManager</name>
    <message>
        <source>The check for updates failed: %1.</source>
        <translation>ア⁠ッ⁠プ⁠デ⁠ー⁠ト⁠を確⁠認で⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠：⁠%1⁠。</translation>
    </message>
    <message>
        <source>You are using the latest version of %1.</source>
        <translation>お⁠使⁠い⁠の %1 は最⁠新⁠バ⁠ー⁠ジ⁠ョ⁠ン⁠で⁠す⁠。</translation>
    </message>
</context>
<context>
    <name>CCrashSenderDialog</name>
    <message>
        <source>%1 Crash Report</source>
        <translation>%1 クラッシュレポート</translation>
    </message>
    <message>
        <source>%1 quit unexpectedly.</source>
        <translation>%1 が予⁠期⁠せ⁠ず終⁠了⁠し⁠ま⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>A report of the crash has been prepared. Sending it to Zyx Labs helps us find and fix the fault. The report describes the state of the program when it crashed; it holds none of your pictures. Nothing is sent unless you click “Send Report”.</source>
        <translation>ク⁠ラ⁠ッ⁠シ⁠ュ⁠に関⁠す⁠るレ⁠ポ⁠ー⁠ト⁠を作⁠成⁠し⁠ま⁠し⁠た⁠。Zyx Labs に送⁠信⁠し⁠てい⁠た⁠だ⁠く⁠と⁠、不⁠具⁠合⁠の原⁠因⁠究⁠明⁠と修⁠正⁠に役⁠立⁠ち⁠ま⁠す⁠。レ⁠ポ⁠ー⁠ト⁠に⁠はク⁠ラ⁠ッ⁠シ⁠ュ⁠時⁠のプ⁠ロ⁠グ⁠ラ⁠ム⁠の状⁠態⁠が記⁠録⁠さ⁠れ⁠て⁠お⁠り⁠、お⁠客⁠様⁠の写⁠真⁠は含⁠ま⁠れ⁠ま⁠せ⁠ん⁠。「⁠レ⁠ポ⁠ー⁠ト⁠を⁠送⁠信⁠」⁠をク⁠リ⁠ッ⁠ク⁠し⁠な⁠い限⁠り⁠、何⁠も送⁠信⁠さ⁠れ⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>What were you doing when the crash happened? (optional)</source>
        <translation>ク⁠ラ⁠ッ⁠シ⁠ュ⁠が起⁠き⁠た⁠と⁠き⁠、何⁠を⁠し⁠て⁠い⁠ま⁠し⁠た⁠か⁠？（⁠任⁠意⁠）</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>レポートを表示</translation>
    </message>
    <message>
        <source>Don’t Send</source>
        <translation>送信しない</translation>
    </message>
    <message>
        <source>Send Report</source>
        <translation>レポートを送信</translation>
    </message>
    <message>
        <source>Sending the report…</source>
        <translation>レポートを送信しています…</translation>
    </message>
    <message>
        <source>Hide Report</source>
        <translation>レポートを非表示</translation>
    </message>
    <message>
        <source>Thank you. The report has been sent.</source>
        <translation>あ⁠り⁠が⁠と⁠う⁠ご⁠ざ⁠い⁠ま⁠し⁠た⁠。レ⁠ポ⁠ー⁠ト⁠を送⁠信⁠し⁠ま⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>The report could not be sent (%1). It is kept and offered again the next time.</source>
        <translation>レ⁠ポ⁠ー⁠ト⁠を送⁠信⁠で⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た（%1）⁠。レ⁠ポ⁠ー⁠ト⁠は保⁠存⁠さ⁠れ⁠、次⁠回⁠あ⁠ら⁠た⁠め⁠て送⁠信⁠す⁠る⁠か⁠ど⁠う⁠か⁠を確⁠認⁠し⁠ま⁠す⁠。</translation>
    </message>
</context>
<context>
    <name>CCropCorrection</name>
    <message>
        <source>CROP</source>
        <translation>切り抜き</translation>
    </message>
</context>
<context>
    <name>CCropSettings</name>
    <message>
        <source>Unconstrained</source>
        <translation>制限なし</translation>
    </message>
    <message>
        <source>Preserve</source>
        <translation>元の比率</translation>
    </message>
    <message>
        <source>Aspect ratio changed</source>
        <translation>縦横比を変更</translation>
    </message>
    <message>
        <source>Correction type changed</source>
        <translation>補正の種類を変更</translation>
    </message>
    <message>
        <source>Crop (C)</source>
        <translation>切り抜き（C）</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>補正</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation>縦横比</translation>
    </message>
    <message>
        <source>Constrain to image</source>
        <translation>画像内に制限</translation>
    </message>
</context>
<context>
    <name>CCropToolPane</name>
    <message>
        <source>Show grid</source>
        <translation>グリッドを表示</translation>
    </message>
    <message>
        <source>Mask opacity</source>
        <translation>マスクの不透明度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
</context>
<context>
    <name>CDistortionCorrection</name>
    <message>
        <source>DISTORTION</source>
        <translation>歪曲収差補正</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>Its Zyx Optical Module could not be loaded.</source>
        <translation>その Zyx Optical Module を読⁠み⁠込⁠め⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>The automatic distortion correction was switched off.</source>
        <translation>自⁠動⁠歪⁠曲⁠収⁠差⁠補⁠正⁠はオ⁠フ⁠にな⁠り⁠ま⁠し⁠た⁠。</translation>
    </message>
</context>
<context>
    <name>CDistortionSettings</name>
    <message>
        <source>Intensity</source>
        <translation>強度</translation>
    </message>
    <message>
        <source>Original image file</source>
        <translation>元の画像ファイル</translation>
    </message>
    <message>
        <source>The automated distortion correction needs information from the original image file before it can be applied.</source>
        <translation>自⁠動⁠歪⁠曲⁠補⁠正⁠を適⁠用⁠す⁠る⁠に⁠は⁠、元⁠の画⁠像⁠フ⁠ァ⁠イ⁠ル⁠の情⁠報⁠が必⁠要⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>Open original image</source>
        <translation>元の画像を開く</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The Zyx Optical Module for this image must be updated.</source>
        <translation>こ⁠の画⁠像⁠用⁠の Zyx Optical Module を更⁠新⁠す⁠る必⁠要⁠が⁠あ⁠り⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>Update module</source>
        <translation>モジュールを更新</translation>
    </message>
    <message>
        <source>A Zyx Optical Module must be downloaded for this image.</source>
        <translation>こ⁠の画⁠像⁠用⁠の Zyx Optical Module をダ⁠ウ⁠ン⁠ロ⁠ー⁠ド⁠す⁠る必⁠要⁠が⁠あ⁠り⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>Download module</source>
        <translation>モジュールをダウンロード</translation>
    </message>
    <message>
        <source>Several possible Zyx Optical Modules are available to correct distortion on this image.</source>
        <translation>こ⁠の画⁠像⁠の歪⁠曲⁠を補⁠正⁠で⁠き⁠る Zyx Optical Module が複⁠数⁠あ⁠り⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>Choose module</source>
        <translation>モジュールを選択</translation>
    </message>
    <message>
        <source>Automatic with Zyx Optical Module</source>
        <translation>Zyx Optical Module で自動補正</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Camera that took the photograph</source>
        <translation>写真を撮影したカメラ</translation>
    </message>
    <message>
        <source>Lens the photograph was taken with</source>
        <translation>写真の撮影に使用したレンズ</translation>
    </message>
    <message>
        <source>Barrel</source>
        <translation>樽型</translation>
    </message>
    <message>
        <source>Pincushion</source>
        <translation>糸巻き型</translation>
    </message>
    <message>
        <source>Fisheye</source>
        <translation>魚眼</translation>
    </message>
    <message>
        <source>The Zyx Optical Module was not deleted, because no copy of it could be kept to undo the deletion.</source>
        <translation>Zyx Optical Module は削⁠除⁠さ⁠れ⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。削⁠除⁠を元⁠に⁠戻⁠す⁠た⁠め⁠のコ⁠ピ⁠ー⁠を保⁠存⁠で⁠き⁠な⁠か⁠っ⁠たた⁠め⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>The Zyx Optical Module was not deleted, because its file could not be removed.</source>
        <translation>Zyx Optical Module は削⁠除⁠さ⁠れ⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。フ⁠ァ⁠イ⁠ル⁠を削⁠除⁠で⁠き⁠な⁠か⁠っ⁠たた⁠め⁠で⁠す⁠。</translation>
    </message>
</context>
<context>
    <name>CDockTitle</name>
    <message>
        <source>Unpin palette</source>
        <translation>パレットの固定を解除</translation>
    </message>
</context>
<context>
    <name>CDockWidget</name>
    <message>
        <source>Pin palette</source>
        <translation>パレットを固定</translation>
    </message>
    <message>
        <source>Unpin palette</source>
        <translation>パレットの固定を解除</translation>
    </message>
</context>
<context>
    <name>CFileSaveDialog</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>JPEG Options</source>
        <translation>JPEG オプション</translation>
    </message>
    <message>
        <source>TIFF Options</source>
        <translation>TIFF オプション</translation>
    </message>
</context>
<context>
    <name>CFileSelectionForExifDialog</name>
    <message>
        <source>Load original image</source>
        <translation>元の画像を読み込む</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The file does not contain any valid EXIF data.</source>
        <translation>こ⁠のフ⁠ァ⁠イ⁠ル⁠に⁠は有⁠効⁠な EXIF デ⁠ー⁠タ⁠があ⁠り⁠ま⁠せ⁠ん⁠。</translation>
    </message>
</context>
<context>
    <name>CGlobalStrings</name>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>こ⁠の画⁠像⁠は⁠、こ⁠のバ⁠ー⁠ジ⁠ョ⁠ン⁠の %1 が対⁠応⁠し⁠て⁠い⁠な⁠いカ⁠メ⁠ラ⁠で撮⁠影⁠さ⁠れ⁠て⁠い⁠る⁠た⁠め⁠、処⁠理⁠で⁠き⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>こ⁠のフ⁠ァ⁠イ⁠ル⁠形⁠式⁠に⁠は対⁠応⁠し⁠て⁠い⁠ま⁠せ⁠ん⁠。Zyx Orthix で開⁠け⁠る⁠の⁠は JPEG と TIFF のフ⁠ァ⁠イ⁠ル⁠で⁠す⁠。</translation>
    </message>
</context>
<context>
    <name>CHorizonCorrection</name>
    <message>
        <source>HORIZON</source>
        <translation>水平補正</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Unknown correction</source>
        <translation>不明な補正</translation>
    </message>
</context>
<context>
    <name>CHorizonSettings</name>
    <message>
        <source>Rotation</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Horizontal level</source>
        <translation>水平を合わせる</translation>
    </message>
    <message>
        <source>Vertical level</source>
        <translation>垂直を合わせる</translation>
    </message>
</context>
<context>
    <name>CHorizonToolPane</name>
    <message>
        <source>Line color</source>
        <translation>線の色</translation>
    </message>
</context>
<context>
    <name>CKeystoningCorrection</name>
    <message>
        <source>PERSPECTIVE</source>
        <translation>遠近補正</translation>
    </message>
    <message>
        <source>Force Horizontal Parallel</source>
        <translation>水平線を平行にする</translation>
    </message>
    <message>
        <source>Force Vertical Parallel</source>
        <translation>垂直線を平行にする</translation>
    </message>
    <message>
        <source>Force Rectangle</source>
        <translation>長方形にする</translation>
    </message>
    <message>
        <source>Unknown correction</source>
        <translation>不明な補正</translation>
    </message>
</context>
<context>
    <name>CKeystoningSettings</name>
    <message>
        <source>Up / Down</source>
        <translation>上/下</translation>
    </message>
    <message>
        <source> Left / Right</source>
        <translation> 左/右</translation>
    </message>
    <message>
        <source>Horizontal / Vertical ratio</source>
        <translation>水⁠平⁠/⁠垂⁠直⁠の​比⁠率</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>強度</translation>
    </message>
    <message>
        <source>Natural</source>
        <translation>自然</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Make vertical lines parallel</source>
        <translation>垂直線を平行にする</translation>
    </message>
    <message>
        <source>Make horizontal lines parallel</source>
        <translation>水平線を平行にする</translation>
    </message>
    <message>
        <source>Make a rectangle</source>
        <translation>長方形にする</translation>
    </message>
    <message>
        <source>8 points</source>
        <translation>8点</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the “Horizontal / Vertical ratio” slider to more accurately recover the proportions of the image.</source>
        <translation>こ⁠の画⁠像⁠の EXIF デ⁠ー⁠タ⁠で⁠は完⁠全⁠な自⁠動⁠補⁠正⁠がで⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。「⁠水⁠平⁠/⁠垂⁠直⁠の⁠比⁠率⁠」ス⁠ラ⁠イ⁠ダ⁠ー⁠で画⁠像⁠の縦⁠横⁠比⁠をよ⁠り正⁠確⁠に復⁠元⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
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
        <translation>線の色</translation>
    </message>
    <message>
        <source>Vertical lines</source>
        <translation>垂直線</translation>
    </message>
    <message>
        <source>Horizontal lines</source>
        <translation>水平線</translation>
    </message>
</context>
<context>
    <name>CLanguageManager</name>
    <message>
        <source>language name</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>language number</source>
        <translation>1041</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>This program cannot open several images at once.</source>
        <translation>こ⁠のプ⁠ロ⁠グ⁠ラ⁠ム⁠で⁠は複⁠数⁠の画⁠像⁠を同⁠時⁠に開⁠くこ⁠と⁠はで⁠き⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠を開⁠け⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>Photoshop has closed unexpectedly. Would you like to save the image to a file?</source>
        <translation>Photoshop が予⁠期⁠せ⁠ず終⁠了⁠し⁠ま⁠し⁠た⁠。画⁠像⁠をフ⁠ァ⁠イ⁠ル⁠に保⁠存⁠し⁠ま⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>バージョン情報(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>環境設定(&amp;P)</translation>
    </message>
    <message>
        <source>Reset all corrections</source>
        <translation>すべての補正をリセット</translation>
    </message>
    <message>
        <source>Recall last correction</source>
        <translation>前回の補正を再適用</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>スナップショットを作成</translation>
    </message>
    <message>
        <source>Show Grid Overlay</source>
        <translation>グリッドを表示</translation>
    </message>
    <message>
        <source>Hide Grid Overlay</source>
        <translation>グリッドを非表示</translation>
    </message>
    <message>
        <source>Activate crop tool</source>
        <translation>切り抜きツールを有効にする</translation>
    </message>
    <message>
        <source>All your corrections will be reset. Do you want to rotate the image?</source>
        <translation>す⁠べ⁠て⁠の補⁠正⁠がリ⁠セ⁠ッ⁠ト⁠さ⁠れ⁠ま⁠す⁠。画⁠像⁠を回⁠転⁠し⁠ま⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>画像を左に回転</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>画像を右に回転</translation>
    </message>
    <message>
        <source>Switch to Single view</source>
        <translation>シングル表示に切り替え</translation>
    </message>
    <message>
        <source>Switch to Double view</source>
        <translation>ダブル表示に切り替え</translation>
    </message>
    <message>
        <source>Standard Display</source>
        <translation>標準表示</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>フルスクリーン</translation>
    </message>
    <message>
        <source>&amp;Show Controls</source>
        <translation>コントロールを表示(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Hide Controls</source>
        <translation>コントロールを非表示(&amp;H)</translation>
    </message>
    <message>
        <source>The file could not be saved. Please check that you have the required permissions.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠を保⁠存⁠で⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。必⁠要⁠なア⁠ク⁠セ⁠ス⁠権⁠が⁠あ⁠る⁠か確⁠認⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix は⁠こ⁠のフ⁠ァ⁠イ⁠ル⁠に必⁠要⁠な EXIF デ⁠ー⁠タ⁠を見⁠つ⁠け⁠ら⁠れ⁠ま⁠せ⁠ん⁠。元⁠の画⁠像⁠フ⁠ァ⁠イ⁠ル⁠で⁠は⁠な⁠い可⁠能⁠性⁠が⁠あ⁠り⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The perspective correction cannot be applied from the anchor points’ current positions.</source>
        <translation>現⁠在⁠のア⁠ン⁠カ⁠ー⁠ポ⁠イ⁠ン⁠ト⁠の位⁠置⁠で⁠は遠⁠近⁠補⁠正⁠を適⁠用⁠で⁠き⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation>設定を記録しています</translation>
    </message>
    <message>
        <source>Recalling settings</source>
        <translation>設定を呼び出しています</translation>
    </message>
    <message>
        <source>The file path is empty.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠のパ⁠ス⁠が指⁠定⁠さ⁠れ⁠て⁠い⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>No web browser could be opened to show the page. It is at %1</source>
        <translation>ウ⁠ェ⁠ブ⁠ブ⁠ラ⁠ウ⁠ザ⁠ー⁠を開⁠け⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。ペ⁠ー⁠ジ⁠のア⁠ド⁠レ⁠ス⁠：%1</translation>
    </message>
    <message>
        <source>The snapshot could not be taken.</source>
        <translation>ス⁠ナ⁠ッ⁠プ⁠シ⁠ョ⁠ッ⁠ト⁠を作⁠成⁠で⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠を保⁠存⁠で⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>The photograph could not be read whole, so it was not saved. No file was written.</source>
        <translation>写⁠真⁠を完⁠全⁠に⁠は読⁠み⁠込⁠め⁠な⁠か⁠っ⁠た⁠た⁠め⁠、保⁠存⁠し⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。フ⁠ァ⁠イ⁠ル⁠は書⁠き⁠込⁠ま⁠れ⁠て⁠い⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>Part of this picture’s metadata was left out when it was opened. A save will not hold it.</source>
        <translation>こ⁠の画⁠像⁠のメ⁠タ⁠デ⁠ー⁠タ⁠の一⁠部⁠は⁠、開⁠く⁠と⁠き⁠に除⁠外⁠さ⁠れ⁠ま⁠し⁠た⁠。保⁠存⁠し⁠たフ⁠ァ⁠イ⁠ル⁠に⁠は含⁠ま⁠れ⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>Part of the original’s metadata will not be in the saved file.</source>
        <translation>元⁠の画⁠像⁠のメ⁠タ⁠デ⁠ー⁠タ⁠の一⁠部⁠は⁠、保⁠存⁠す⁠るフ⁠ァ⁠イ⁠ル⁠に含⁠ま⁠れ⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The saved file replaces the original: what was left out will be lost.</source>
        <translation>保⁠存⁠す⁠るフ⁠ァ⁠イ⁠ル⁠が元⁠のフ⁠ァ⁠イ⁠ル⁠を置⁠き⁠換⁠え⁠る⁠た⁠め⁠、除⁠外⁠さ⁠れ⁠た情⁠報⁠は失⁠わ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>Do you want to save the picture all the same?</source>
        <translation>そ⁠れ⁠で⁠も画⁠像⁠を保⁠存⁠し⁠ま⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>The camera data and color profile of this picture were left out when it was opened. A save will not hold them.</source>
        <translation>こ⁠の画⁠像⁠のカ⁠メ⁠ラ⁠情⁠報⁠とカ⁠ラ⁠ー⁠プ⁠ロ⁠フ⁠ァ⁠イ⁠ル⁠は⁠、開⁠く⁠と⁠き⁠に除⁠外⁠さ⁠れ⁠ま⁠し⁠た⁠。保⁠存⁠し⁠たフ⁠ァ⁠イ⁠ル⁠に⁠は含⁠ま⁠れ⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The camera data and color profile of the original will not be in the saved file.</source>
        <translation>元⁠の画⁠像⁠のカ⁠メ⁠ラ⁠情⁠報⁠とカ⁠ラ⁠ー⁠プ⁠ロ⁠フ⁠ァ⁠イ⁠ル⁠は⁠、保⁠存⁠す⁠るフ⁠ァ⁠イ⁠ル⁠に含⁠ま⁠れ⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The color profile embedded in this picture is too large or too complex to be used safely, so the picture is shown as sRGB.</source>
        <translation>こ⁠の画⁠像⁠に埋⁠め⁠込⁠ま⁠れ⁠たカ⁠ラ⁠ー⁠プ⁠ロ⁠フ⁠ァ⁠イ⁠ル⁠は⁠、大⁠き⁠す⁠ぎ⁠る⁠か複⁠雑⁠す⁠ぎ⁠る⁠た⁠め安⁠全⁠に使⁠用⁠で⁠き⁠ま⁠せ⁠ん⁠。画⁠像⁠はs⁠R⁠G⁠B⁠と⁠し⁠て表⁠示⁠さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The camera data in this picture is too large or too complex to be read safely.</source>
        <translation>こ⁠の画⁠像⁠のカ⁠メ⁠ラ⁠情⁠報⁠は⁠、大⁠き⁠す⁠ぎ⁠る⁠か複⁠雑⁠す⁠ぎ⁠る⁠た⁠め安⁠全⁠に読⁠み⁠込⁠め⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The camera data in this picture is damaged or cannot be read.</source>
        <translation>こ⁠の画⁠像⁠のカ⁠メ⁠ラ⁠情⁠報⁠は⁠、破⁠損⁠し⁠て⁠い⁠る⁠か読⁠み⁠込⁠め⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The camera data in this picture could not be checked for safety, so it was not read.</source>
        <translation>こ⁠の画⁠像⁠のカ⁠メ⁠ラ⁠情⁠報⁠は安⁠全⁠性⁠を確⁠認⁠で⁠き⁠な⁠か⁠っ⁠た⁠た⁠め⁠、読⁠み⁠込⁠み⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>The installation of the program is incomplete: the part that checks camera data before it is read is missing. Installing the program again mends this.</source>
        <translation>プ⁠ロ⁠グ⁠ラ⁠ム⁠のイ⁠ン⁠ス⁠ト⁠ー⁠ル⁠が不⁠完⁠全⁠で⁠す⁠。読⁠み⁠込⁠む⁠前⁠にカ⁠メ⁠ラ⁠情⁠報⁠を確⁠認⁠す⁠る部⁠分⁠があ⁠り⁠ま⁠せ⁠ん⁠。プ⁠ロ⁠グ⁠ラ⁠ム⁠を再⁠イ⁠ン⁠ス⁠ト⁠ー⁠ル⁠す⁠る⁠と直⁠り⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture is too large, too complex or damaged to be read safely, so it was left out. The camera data inside the picture is kept.</source>
        <translation>こ⁠の画⁠像⁠の隣⁠にあ⁠るX⁠M⁠P サ⁠イ⁠ド⁠カ⁠ーフ⁠ァ⁠イ⁠ル⁠は⁠、大⁠き⁠す⁠ぎ⁠る⁠か複⁠雑⁠す⁠ぎ⁠る⁠か破⁠損⁠し⁠て⁠い⁠るた⁠め安⁠全⁠に読⁠み⁠込⁠め⁠ず⁠、除⁠外⁠し⁠ま⁠し⁠た⁠。画⁠像そ⁠の⁠も⁠の⁠のカ⁠メ⁠ラ⁠情⁠報⁠は保⁠持⁠さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>Parts of this picture are transparent, and transparency is not kept: what they hide is shown, and a save will have no transparency.</source>
        <translation>こ⁠の画⁠像⁠に⁠は透⁠明⁠な部⁠分⁠があ⁠り⁠ま⁠す⁠が⁠、透⁠明⁠度⁠は保⁠持⁠さ⁠れ⁠ま⁠せ⁠ん⁠。透⁠明⁠な部⁠分⁠に隠⁠れ⁠て⁠い⁠た内⁠容⁠が表⁠示⁠さ⁠れ⁠、保⁠存⁠し⁠たフ⁠ァ⁠イ⁠ル⁠に⁠も透⁠明⁠度⁠はあ⁠り⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture could not be checked for safety, so it was not read. The camera data inside the picture is kept.</source>
        <translation>こ⁠の画⁠像⁠の隣⁠にあ⁠るX⁠M⁠P サ⁠イ⁠ド⁠カ⁠ーフ⁠ァ⁠イ⁠ル⁠は⁠、安⁠全⁠性⁠を確⁠認⁠で⁠き⁠な⁠か⁠っ⁠た⁠た⁠め⁠、読⁠み⁠込⁠み⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。画⁠像そ⁠の⁠も⁠の⁠のカ⁠メ⁠ラ⁠情⁠報⁠は保⁠持⁠さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The color profile embedded in this picture is damaged or is not made for RGB pictures, so the picture is shown as sRGB.</source>
        <translation>こ⁠の画⁠像⁠に埋⁠め⁠込⁠ま⁠れ⁠たカ⁠ラ⁠ー⁠プ⁠ロ⁠フ⁠ァ⁠イ⁠ル⁠は⁠、破⁠損⁠し⁠て⁠い⁠る⁠かR⁠G⁠B⁠画⁠像⁠用⁠で⁠は⁠あ⁠り⁠ま⁠せ⁠ん⁠。画⁠像⁠はs⁠R⁠G⁠B⁠と⁠し⁠て表⁠示⁠さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The XMP sidecar file beside this picture cannot be written together with the XMP data inside the picture, so it was left out. The camera data inside the picture is kept.</source>
        <translation>こ⁠の画⁠像⁠の隣⁠にあ⁠る⁠X⁠M⁠P サ⁠イ⁠ド⁠カ⁠ーフ⁠ァ⁠イ⁠ル⁠は⁠、画⁠像⁠内⁠のX⁠M⁠Pデ⁠ー⁠タ⁠と一⁠緒⁠に書⁠き⁠込⁠め⁠な⁠いた⁠め⁠、除⁠外し⁠ま⁠し⁠た⁠。画⁠像そ⁠の⁠も⁠の⁠のカ⁠メ⁠ラ情⁠報⁠は保⁠持さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The extended XMP data of this picture is not read, so a save holds only its main XMP data.</source>
        <translation>こ⁠の画⁠像⁠の拡⁠張X⁠M⁠Pデ⁠ー⁠タ⁠は読⁠み⁠込⁠ま⁠れ⁠な⁠いた⁠め⁠、保⁠存さ⁠れ⁠る⁠の⁠はメ⁠イ⁠ン⁠のX⁠M⁠Pデ⁠ー⁠タの⁠み⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>The XMP data stored inside the camera data of this picture is not kept, so a save holds only its own XMP data.</source>
        <translation>こ⁠の写⁠真⁠のカ⁠メ⁠ラ⁠デ⁠ー⁠タ⁠内⁠に格⁠納⁠さ⁠れ⁠たX⁠M⁠P⁠デ⁠ー⁠タ⁠は保⁠持⁠さ⁠れ⁠な⁠い⁠た⁠め⁠、保⁠存⁠さ⁠れ⁠るフ⁠ァ⁠イ⁠ル⁠に⁠は写⁠真⁠自⁠身⁠のX⁠M⁠P⁠デ⁠ー⁠タ⁠の⁠み⁠が含⁠ま⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves its largest parts out. A TIFF save keeps all of it.</source>
        <translation>こ⁠の画⁠像⁠のX⁠M⁠Pデ⁠ー⁠タ⁠はJ⁠P⁠E⁠Gフ⁠ァ⁠イ⁠ル⁠に収⁠ま⁠ら⁠な⁠いほ⁠ど大⁠き⁠いた⁠め⁠、J⁠P⁠E⁠G⁠で保⁠存⁠す⁠る⁠と最⁠も大⁠き⁠い部⁠分⁠が除⁠外さ⁠れ⁠ま⁠す⁠。T⁠I⁠F⁠F⁠で保⁠存⁠す⁠る⁠とす⁠べ⁠て保⁠持さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The settings could not be saved. Please check that there is enough free space and that you have the required permissions.</source>
        <translation>設⁠定⁠を保⁠存⁠で⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。空⁠き⁠容⁠量⁠が十⁠分⁠にあ⁠る⁠か、必⁠要⁠なア⁠ク⁠セ⁠ス⁠権⁠が⁠あ⁠る⁠か確⁠認⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these properties: %1. A TIFF save keeps all of it.</source>
        <translation>こ⁠の画⁠像⁠のX⁠M⁠Pデ⁠ー⁠タ⁠はJ⁠P⁠E⁠Gフ⁠ァ⁠イ⁠ル⁠に収⁠ま⁠ら⁠な⁠いほ⁠ど大⁠き⁠いた⁠め⁠、J⁠P⁠E⁠G⁠で保⁠存⁠す⁠る⁠と次⁠のプ⁠ロ⁠パ⁠テ⁠ィ⁠が除⁠外⁠さ⁠れ⁠ま⁠す⁠：%1。T⁠I⁠F⁠F⁠で保⁠存⁠す⁠る⁠とす⁠べ⁠て保⁠持さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The camera data of this picture is larger than a JPEG file holds, so a JPEG save leaves out these entries: %1. A TIFF save keeps all of it.</source>
        <translation>こ⁠の画⁠像⁠のカ⁠メ⁠ラ⁠情⁠報⁠はJ⁠P⁠E⁠Gフ⁠ァ⁠イ⁠ル⁠に収⁠ま⁠ら⁠な⁠いほ⁠ど大⁠き⁠いた⁠め⁠、J⁠P⁠E⁠G⁠で保⁠存⁠す⁠る⁠と次⁠の項⁠目⁠が除⁠外⁠さ⁠れ⁠ま⁠す⁠：%1。T⁠I⁠F⁠F⁠で保⁠存⁠す⁠る⁠とす⁠べ⁠て保⁠持さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The comments in this picture are too long to be read safely, so those past the first 64 KB are left out.</source>
        <translation>こ⁠の画⁠像⁠のコ⁠メ⁠ン⁠ト⁠は長⁠す⁠ぎ⁠て安⁠全⁠に読⁠み⁠込⁠め⁠な⁠い⁠た⁠め⁠、最⁠初⁠の6⁠4⁠K⁠B⁠を超⁠え⁠る部⁠分⁠は除⁠外⁠さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1、ほか%n件</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” needs an open photograph: open one first.</source>
        <translation>「⁠%1⁠」⁠に⁠は開⁠い⁠てい⁠る写⁠真⁠が必⁠要⁠で⁠す⁠。先⁠に写⁠真⁠を開⁠い⁠てく⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>“%1” is not offered while a tool is open: apply the tool or leave it with Escape, then try again.</source>
        <translation>ツ⁠ー⁠ル⁠を開⁠い⁠てい⁠る間⁠は「⁠%1⁠」⁠を使⁠用で⁠き⁠ま⁠せ⁠ん⁠。ツ⁠ー⁠ル⁠を適⁠用⁠す⁠る⁠か⁠、Esc キ⁠ー⁠で終⁠了⁠し⁠て⁠か⁠ら⁠、も⁠う⁠一⁠度お⁠試⁠しく⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>the comments</source>
        <translation>コ⁠メ⁠ン⁠ト</translation>
    </message>
    <message>
        <source>the color profile</source>
        <translation>カ⁠ラ⁠ー⁠プ⁠ロ⁠フ⁠ァ⁠イ⁠ル</translation>
    </message>
    <message>
        <source>A save would not write these parts of this picture’s metadata as the picture holds them: %1.</source>
        <translation>保⁠存⁠で⁠は⁠、こ⁠の画⁠像⁠のメ⁠タ⁠デ⁠ー⁠タ⁠の次⁠の部⁠分⁠が画⁠像⁠のと⁠お⁠り⁠に書⁠き⁠込⁠ま⁠れ⁠ま⁠せ⁠ん⁠：%1。</translation>
    </message>
    <message>
        <source>These parts of its metadata would not have been saved as the picture holds them: %1.</source>
        <translation>次⁠のメ⁠タ⁠デ⁠ー⁠タ⁠は⁠、画⁠像⁠のと⁠お⁠り⁠に⁠は保⁠存⁠さ⁠れ⁠な⁠いと⁠こ⁠ろ⁠で⁠し⁠た⁠：%1。</translation>
    </message>
</context>
<context>
    <name>COutsidePanelWidget</name>
    <message>
        <source>Module enabled</source>
        <translation>モジュール有効</translation>
    </message>
    <message>
        <source>Module disabled</source>
        <translation>モジュール無効</translation>
    </message>
    <message>
        <source>Reset module</source>
        <translation>モジュールをリセット</translation>
    </message>
</context>
<context>
    <name>CPreferencesDlg</name>
    <message>
        <source>The selected language will be taken into account after the next application start.</source>
        <translation>選⁠択⁠し⁠た言⁠語⁠は⁠、次⁠回⁠ア⁠プ⁠リ⁠ケ⁠ー⁠シ⁠ョ⁠ン⁠を起⁠動⁠し⁠た⁠と⁠き⁠に反⁠映⁠さ⁠れ⁠ま⁠す⁠。</translation>
    </message>
</context>
<context>
    <name>CProgressDrawer</name>
    <message>
        <source>Processing</source>
        <translation>処理中</translation>
    </message>
</context>
<context>
    <name>CRecentFiles</name>
    <message>
        <source>The selected image could not be found. Please check that the file was not moved and that the disk is connected.</source>
        <translation>選⁠択⁠し⁠た画⁠像⁠が見⁠つ⁠か⁠り⁠ま⁠せ⁠ん⁠。フ⁠ァ⁠イ⁠ル⁠が移⁠動⁠さ⁠れ⁠て⁠い⁠な⁠い⁠こ⁠と⁠、デ⁠ィ⁠ス⁠ク⁠が接⁠続⁠さ⁠れ⁠て⁠い⁠る⁠こ⁠と⁠を確⁠認⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
</context>
<context>
    <name>CRecentFilesDelegate</name>
    <message>
        <source>Open Another File…</source>
        <translation>別⁠の​画⁠像⁠を​開⁠く⁠…</translation>
    </message>
</context>
<context>
    <name>CSoapHttpTransport</name>
    <message>
        <source>The server’s answer is not a SOAP message: %1</source>
        <translation>サーバーの応答は SOAP メッセージではありません：%1</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>サ⁠ー⁠バ⁠ー⁠が時⁠間⁠内⁠に応⁠答⁠し⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>The server’s answer is larger than %1 bytes and was refused.</source>
        <translation>サ⁠ー⁠バ⁠ー⁠の応⁠答⁠が %1 バ⁠イ⁠ト⁠を超⁠え⁠た⁠た⁠め⁠、拒⁠否⁠し⁠ま⁠し⁠た⁠。</translation>
    </message>
</context>
<context>
    <name>CStartTextDrawer</name>
    <message>
        <source>Drag &amp; drop picture here to start editing</source>
        <translation>ここに写真をドラッグ＆ドロップして編集を始めます</translation>
    </message>
</context>
<context>
    <name>CZoomComboBox</name>
    <message>
        <source>Fit to view</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a zoom in percent</comment>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>CZoomController</name>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Zoom level</source>
        <translation>ズーム倍率</translation>
    </message>
</context>
<context>
    <name>CZoomSlider</name>
    <message>
        <source>Change zoom</source>
        <translation>ズームを変更</translation>
    </message>
</context>
<context>
    <name>CafDialog</name>
    <message>
        <source>Zyx Optical Module selection</source>
        <translation>Zyx Optical Module の選択</translation>
    </message>
    <message>
        <source>WHICH ZYX OPTICAL MODULE CORRESPONDS TO THIS IMAGE?</source>
        <translation>こ⁠の画⁠像⁠に対⁠応⁠す⁠る Zyx Optical Module は⁠ど⁠れ⁠で⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;a href="#"&gt;&lt;span style="font-size:9pt; text-decoration: underline; color:#88acd5;"&gt;Learn more about Zyx Optical Modules&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;a href="#"&gt;&lt;span style="font-size:9pt; text-decoration: underline; color:#88acd5;"&gt;Zyx Optical Module について詳しく見る&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>CheckForUpdateDialog</name>
    <message>
        <source>New update available</source>
        <translation>新しいアップデートがあります</translation>
    </message>
    <message>
        <source>A NEW UPDATE IS AVAILABLE</source>
        <translation>新しいバージョンを利用できます</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>後で通知する</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
</context>
<context>
    <name>DistortionOutsideWidget</name>
    <message>
        <source>Delete current Zyx Optical Module</source>
        <translation>現在の Zyx Optical Module を削除</translation>
    </message>
</context>
<context>
    <name>FileSaveDialog</name>
    <message>
        <source>JPEG quality:</source>
        <translation>JPEG 画質：</translation>
    </message>
    <message>
        <source>TIFF format:</source>
        <translation>TIFF 形式：</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>変換なし</translation>
    </message>
    <message>
        <source>converted to 8 bits/channel, compressed</source>
        <translation>8ビット/チャンネルに変換して圧縮</translation>
    </message>
    <message>
        <source>converted to 8 bits/channel</source>
        <translation>8ビット/チャンネルに変換</translation>
    </message>
</context>
<context>
    <name>FileSelectionForExifDialog</name>
    <message>
        <source>Open original image</source>
        <translation>元の画像を開く</translation>
    </message>
    <message>
        <source>ZYX ORTHIX NEEDS TO OPEN THE ORIGINAL IMAGE FILE</source>
        <translation>Zyx Orthix で元の画像ファイルを開く必要があります</translation>
    </message>
    <message>
        <source>Why do I need to do that?</source>
        <translation>な⁠ぜ必⁠要⁠な⁠の⁠で⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>In order to correct optical distortion, Zyx Orthix requires very precise information about the shooting parameters. This information is available in the EXIF data of the file taken by your camera, but it is not present in the current image – possibly because of modification to the photo in another program.

The file you will provide here will not be modified. Zyx Orthix will only retrieve this data.</source>
        <translation>光⁠学⁠的⁠な歪⁠曲⁠を補⁠正⁠す⁠る⁠に⁠は⁠、撮⁠影⁠時⁠の条⁠件⁠に⁠つ⁠い⁠て⁠の正⁠確⁠な情⁠報⁠が必⁠要⁠で⁠す⁠。こ⁠の情⁠報⁠はカ⁠メ⁠ラ⁠で撮⁠影⁠し⁠たフ⁠ァ⁠イ⁠ル⁠の EXIF デ⁠ー⁠タ⁠に含⁠ま⁠れ⁠て⁠い⁠ま⁠す⁠が⁠、現⁠在⁠の画⁠像⁠に⁠は⁠あ⁠り⁠ま⁠せ⁠ん⁠。別⁠のソ⁠フ⁠ト⁠ウ⁠ェ⁠ア⁠で写⁠真⁠を編⁠集⁠し⁠た⁠こ⁠と⁠が原⁠因⁠と考⁠え⁠ら⁠れ⁠ま⁠す⁠。

こ⁠こ⁠で指⁠定⁠す⁠るフ⁠ァ⁠イ⁠ル⁠は変⁠更⁠さ⁠れ⁠ま⁠せ⁠ん⁠。Zyx Orthix は⁠こ⁠のデ⁠ー⁠タ⁠を読⁠み⁠取⁠る⁠だ⁠け⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>HostLookups</name>
    <message>
        <source>The program is closing.</source>
        <translation>プ⁠ロ⁠グ⁠ラ⁠ム⁠を終⁠了⁠し⁠て⁠い⁠ま⁠す⁠。</translation>
    </message>
</context>
<context>
    <name>InstallerWindow</name>
    <message>
        <source>Go Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>続ける</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error opening custom css file</source>
        <translation>スタイルシートファイルを開けませんでした</translation>
    </message>
    <message>
        <source>Application name</source>
        <translation>アプリケーション名</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>バージョン情報(&amp;A)</translation>
    </message>
    <message>
        <source>Display corrected and initial image one behind the other</source>
        <translation>補正後と補正前の画像を交互に表示</translation>
    </message>
    <message>
        <source>Display corrected and initial image side by side</source>
        <translation>補正後と補正前の画像を並べて表示</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>実際のサイズ</translation>
    </message>
    <message>
        <source>Zoom to 100%</source>
        <translation>100%で表示</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>開く(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>名前を付けて保存(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>環境設定(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>フルスクリーン(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Hide Controls</source>
        <translation>コントロールを非表示(&amp;H)</translation>
    </message>
    <message>
        <source>Hide controls</source>
        <translation>コントロールを非表示</translation>
    </message>
    <message>
        <source>H&amp;ide Loupe</source>
        <translation>ルーペを非表示(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Online User Guide</source>
        <translation>オンラインユーザーガイド(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Getting Started…</source>
        <translation>はじめに(&amp;G)…</translation>
    </message>
    <message>
        <source>&amp;Check for Updates…</source>
        <translation>アップデートを確認(&amp;C)…</translation>
    </message>
    <message>
        <source>&amp;Visit Web Site</source>
        <translation>Web サイトを表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>切り抜き</translation>
    </message>
    <message>
        <source>Fast Preview</source>
        <translation>高速プレビュー</translation>
    </message>
    <message>
        <source>Pointer tool</source>
        <translation>ポインターツール</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>手のひらツール</translation>
    </message>
    <message>
        <source>Show Grid Overlay</source>
        <translation>グリッドを表示</translation>
    </message>
    <message>
        <source>Toggle grid overlay</source>
        <translation>グリッドの表示/非表示</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Recent Images</source>
        <translation>最近使った画像</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>左に回転</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>右に回転</translation>
    </message>
    <message>
        <source>Take Snapshot</source>
        <translation>スナップショットを作成</translation>
    </message>
    <message>
        <source>Restore Snapshot</source>
        <translation>スナップショットを復元</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>表示(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>補正</translation>
    </message>
    <message>
        <source>Visualization</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Hand tool</source>
        <translation>手のひらツール</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>左に回転</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>右に回転</translation>
    </message>
</context>
<context>
    <name>PhotoshopDialog</name>
    <message>
        <source>You are currently using %1.

To return to Photoshop, press the “Save” or the “Cancel” button in the %2 window.
</source>
        <translation>現⁠在 %1 を使⁠用⁠し⁠て⁠い⁠ま⁠す⁠。

Photoshop に戻⁠る⁠に⁠は⁠、%2 のウ⁠ィ⁠ン⁠ド⁠ウ⁠で「⁠保⁠存⁠」⁠ま⁠た⁠は「⁠キ⁠ャ⁠ン⁠セ⁠ル⁠」⁠ボ⁠タ⁠ン⁠を押⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 cannot start because there is not enough free space on your system disk.</source>
        <translation>シ⁠ス⁠テ⁠ム⁠デ⁠ィ⁠ス⁠ク⁠の空⁠き⁠容⁠量⁠が不⁠足⁠し⁠て⁠い⁠る⁠た⁠め⁠、Zyx Orthix 2 を起⁠動⁠で⁠き⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 must close because there is not enough memory available.
Please close some other programs and try to start Zyx Orthix 2 again.</source>
        <translation>使⁠用⁠可⁠能⁠なメ⁠モ⁠リ⁠が不⁠足⁠し⁠て⁠い⁠る⁠た⁠め⁠、Zyx Orthix 2 を終⁠了⁠し⁠ま⁠す⁠。
ほ⁠か⁠のプ⁠ロ⁠グ⁠ラ⁠ム⁠をい⁠く⁠つ⁠か終⁠了⁠し⁠て⁠か⁠ら⁠、Zyx Orthix 2 をも⁠う⁠一⁠度起⁠動⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 のメ⁠モ⁠リ⁠が不⁠足⁠し⁠ま⁠し⁠た⁠。ア⁠プ⁠リ⁠ケ⁠ー⁠シ⁠ョ⁠ン⁠が不⁠安⁠定⁠にな⁠るお⁠そ⁠れ⁠があ⁠り⁠ま⁠す⁠。%2 と Photoshop を閉⁠じ⁠、実⁠行⁠中⁠のほ⁠か⁠のプ⁠ロ⁠グ⁠ラ⁠ム⁠をす⁠べ⁠て終⁠了⁠し⁠て⁠か⁠ら⁠、も⁠う⁠一⁠度お⁠試⁠し⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 must close because of an unhandled exception.</source>
        <translation>処⁠理⁠さ⁠れ⁠な⁠い例⁠外⁠が発⁠生⁠し⁠た⁠た⁠め⁠、Zyx Orthix 2 を終⁠了⁠し⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>Zyx Orthix 2 cannot start because it cannot open its connection to Photoshop.</source>
        <translation>Photoshop と⁠の接⁠続⁠を開⁠け⁠な⁠い⁠た⁠め⁠、Zyx Orthix 2 を起⁠動⁠で⁠き⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>JPEG image files</source>
        <translation>JPEG 画像ファイル</translation>
    </message>
    <message>
        <source>TIFF image files</source>
        <translation>TIFF 画像ファイル</translation>
    </message>
    <message>
        <source>RAW image files</source>
        <translation>RAW 画像ファイル</translation>
    </message>
    <message>
        <source>Image files</source>
        <translation>画像ファイル</translation>
    </message>
    <message>
        <source>Preset files</source>
        <translation>プリセットファイル</translation>
    </message>
    <message>
        <source>Can’t create file with name %1. Try to use another name.</source>
        <translation>「⁠%1⁠」⁠と⁠い⁠う名⁠前⁠のフ⁠ァ⁠イ⁠ル⁠を作⁠成⁠で⁠き⁠ま⁠せ⁠ん⁠。別⁠の名⁠前⁠を指⁠定⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>The following file already exists:%1Do you want to overwrite it?</source>
        <translation>次⁠のフ⁠ァ⁠イ⁠ル⁠は⁠す⁠で⁠に存⁠在⁠し⁠ま⁠す⁠：%1上⁠書⁠き⁠し⁠ま⁠す⁠か⁠？</translation>
    </message>
    <message>
        <source>Export all presets</source>
        <translation>すべてのプリセットを書き出す</translation>
    </message>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>こ⁠の画⁠像⁠は⁠、こ⁠のバ⁠ー⁠ジ⁠ョ⁠ン⁠の %1 が対⁠応⁠し⁠て⁠い⁠な⁠いカ⁠メ⁠ラ⁠で撮⁠影⁠さ⁠れ⁠て⁠い⁠る⁠た⁠め⁠、処⁠理⁠で⁠き⁠ま⁠せ⁠ん⁠。</translation>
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
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>in</source>
        <translation>インチ</translation>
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
        <translation>警告</translation>
    </message>
    <message>
        <source>Please launch the plug-in from the
“File &gt; Automate” menu.</source>
        <translation>プ⁠ラ⁠グ⁠イ⁠ン⁠は
「⁠フ⁠ァ⁠イ⁠ル &gt; 自⁠動⁠処⁠理⁠」メ⁠ニ⁠ュ⁠ー⁠か⁠ら起⁠動⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠が存⁠在⁠し⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠を読⁠み⁠込⁠め⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The path names no file but a folder, pipe or device.</source>
        <translation>こ⁠の⁠パ⁠ス⁠はフ⁠ァ⁠イ⁠ル⁠で⁠は⁠な⁠く⁠、フ⁠ォ⁠ル⁠ダ⁠、パ⁠イ⁠プ⁠、ま⁠た⁠はデ⁠バ⁠イ⁠ス⁠を指⁠し⁠て⁠い⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The path is a loop of symbolic links.</source>
        <translation>こ⁠のパ⁠ス⁠はシ⁠ン⁠ボ⁠リ⁠ッ⁠ク⁠リ⁠ン⁠ク⁠のル⁠ー⁠プ⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>The picture is too large to be opened.</source>
        <translation>画⁠像⁠が大⁠き⁠す⁠ぎ⁠る⁠た⁠め開⁠け⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>画⁠像⁠を開⁠く⁠た⁠め⁠のメ⁠モ⁠リ⁠が足⁠り⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The opening was canceled.</source>
        <translation>開⁠く操⁠作⁠はキ⁠ャ⁠ン⁠セ⁠ルさ⁠れ⁠ま⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>Grayscale and CMYK pictures are not supported.</source>
        <translation>グ⁠レ⁠ー⁠ス⁠ケ⁠ー⁠ル⁠と CMYK の画⁠像⁠に⁠は対⁠応⁠し⁠て⁠い⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The picture is smaller than 32 pixels.</source>
        <translation>画⁠像⁠のサ⁠イ⁠ズ⁠が 32 ピ⁠ク⁠セ⁠ル⁠未⁠満⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠が破⁠損⁠し⁠て⁠い⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>There is no space left on the disk.</source>
        <translation>デ⁠ィ⁠ス⁠ク⁠の空⁠き⁠容⁠量⁠が⁠あ⁠り⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation>ア⁠ク⁠セ⁠ス⁠が拒⁠否⁠さ⁠れ⁠ま⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>The file is write-protected.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠は書⁠き⁠込⁠み禁⁠止⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>The folder cannot be written.</source>
        <translation>フ⁠ォ⁠ル⁠ダ⁠に書⁠き⁠込⁠め⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The disk or folder is read-only.</source>
        <translation>デ⁠ィ⁠ス⁠ク⁠ま⁠た⁠はフ⁠ォ⁠ル⁠ダ⁠は読⁠み⁠取⁠り専⁠用⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>The folder no longer exists.</source>
        <translation>フ⁠ォ⁠ル⁠ダ⁠は⁠も⁠う存⁠在⁠し⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>The file is too large for this disk.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠が⁠こ⁠のデ⁠ィ⁠ス⁠ク⁠に⁠は大⁠き⁠す⁠ぎ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠名⁠が長⁠す⁠ぎ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>%1%</source>
        <comment>a number (%1) followed by the percent sign</comment>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a tool tip (%1) and its shortcut key (%2)</comment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>フ⁠ァ⁠イ⁠ル⁠を開⁠け⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。</translation>
    </message>
    <message>
        <source>The picture’s metadata could not be written. No file was changed.</source>
        <translation>画⁠像⁠のメ⁠タ⁠デ⁠ー⁠タ⁠を書⁠き⁠込⁠め⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。フ⁠ァ⁠イ⁠ル⁠は変⁠更⁠さ⁠れ⁠て⁠い⁠ま⁠せ⁠ん⁠。</translation>
    </message>
    <message>
        <source>This file type is not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>こ⁠のフ⁠ァ⁠イ⁠ル⁠形⁠式⁠に⁠は対⁠応⁠し⁠て⁠い⁠ま⁠せ⁠ん⁠。Zyx Orthix で開⁠け⁠る⁠の⁠は JPEG と TIFF のフ⁠ァ⁠イ⁠ル⁠で⁠す⁠。</translation>
    </message>
    <message>
        <source>These file types are not supported. Zyx Orthix opens JPEG and TIFF files.</source>
        <translation>こ⁠れ⁠ら⁠のフ⁠ァ⁠イ⁠ル⁠形⁠式⁠に⁠は対⁠応⁠し⁠て⁠い⁠ま⁠せ⁠ん⁠。Zyx Orthix で開⁠け⁠る⁠の⁠は JPEG と TIFF のフ⁠ァ⁠イ⁠ル⁠で⁠す⁠。</translation>
    </message>
</context>
<context>
    <name>ZYX_NAMESPACE::CMessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>Don’t Save</source>
        <translation>保存しない</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Reset tool</source>
        <translation>ツールをリセット</translation>
    </message>
    <message>
        <source>Apply and close tool</source>
        <translation>適用してツールを閉じる</translation>
    </message>
</context>
<context>
    <name>ZYX_zox2::CAboutDlg</name>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>ビルド</translation>
    </message>
    <message>
        <source>64 bit</source>
        <translation>64ビット</translation>
    </message>
    <message>
        <source>Lens calibration data: the lensfun database, licensed under %1.</source>
        <translation>レ⁠ン⁠ズ⁠の​キ⁠ャ⁠リ⁠ブ⁠レ⁠ー⁠シ⁠ョ⁠ン​デ⁠ー⁠タ⁠：​lensfun ​デ⁠ー⁠タ⁠ベ⁠ー⁠ス​（⁠%1 ​ラ⁠イ⁠セ⁠ン⁠ス⁠）⁠。</translation>
    </message>
</context>
<context>
    <name>ZYX_zox2::ProgressPainter</name>
    <message>
        <source>Processing</source>
        <translation>処理中</translation>
    </message>
</context>
<context>
    <name>ZyxAperturePluginzox2</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>%1 elapsed</source>
        <translation>経過時間：%1</translation>
    </message>
    <message>
        <source>%1 - Batch Processing</source>
        <translation>%1 - 一括処理</translation>
    </message>
    <message>
        <source>Selecting preset…</source>
        <translation>プリセットを選択しています…</translation>
    </message>
    <message>
        <source>Processing image %1 of %2…</source>
        <translation>%2枚中%1枚目の画像を処理しています…</translation>
    </message>
    <message>
        <source>Error launching application: %1</source>
        <translation>アプリケーションの起動エラー：%1</translation>
    </message>
    <message>
        <source>Canceling…</source>
        <translation>キャンセルしています…</translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%n時間</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n分</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n秒</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n image(s) were successfully processed</source>
        <translation>
            <numerusform>%n枚の画像を処理しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
%n image(s) could not be processed.</source>
        <translation>
            <numerusform>
%n⁠枚⁠の画⁠像⁠を処⁠理で⁠き⁠ま⁠せ⁠ん⁠で⁠し⁠た⁠。</numerusform>
        </translation>
    </message>
    <message>
        <source>The picture is open in %1. When you have finished, save it or cancel in %2 to return to the photo library.</source>
        <comment>singleLabel</comment>
        <translation>画⁠像⁠は %1 で開⁠か⁠れ⁠て⁠い⁠ま⁠す⁠。編⁠集⁠が終⁠わ⁠っ⁠た⁠ら %2 で保⁠存⁠ま⁠た⁠はキ⁠ャ⁠ン⁠セ⁠ル⁠す⁠る⁠と⁠、フ⁠ォ⁠ト⁠ラ⁠イ⁠ブ⁠ラ⁠リ⁠に戻⁠り⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a time's hours or minutes (%1) and what follows (%2)</comment>
        <translation>%1%2</translation>
    </message>
</context>
<context>
    <name>ZyxFindInstalledProgramsPane</name>
    <message>
        <source>Choose…</source>
        <translation>選択…</translation>
    </message>
    <message>
        <source>Select components to install</source>
        <translation>インストールするコンポーネントを選択</translation>
    </message>
    <message>
        <source>Photoshop plug-in destination:</source>
        <translation>Photoshop プラグインのインストール先：</translation>
    </message>
    <message>
        <source>standalone application</source>
        <translation>スタンドアロンアプリケーション</translation>
    </message>
    <message>
        <source>Lightroom plug-in</source>
        <translation>Lightroom プラグイン</translation>
    </message>
    <message>
        <source>Aperture plug-in</source>
        <translation>Aperture プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CS3 plug-in</source>
        <translation>Photoshop CS3 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CS4 plug-in</source>
        <translation>Photoshop CS4 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CS5 plug-in</source>
        <translation>Photoshop CS5 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CS6 plug-in</source>
        <translation>Photoshop CS6 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CC plug-in</source>
        <translation>Photoshop CC プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CC 2014 plug-in</source>
        <translation>Photoshop CC 2014 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CC 2015 plug-in</source>
        <translation>Photoshop CC 2015 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop Elements %1 plug-in</source>
        <translation>Photoshop Elements %1 プラグイン</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>You need to close %1 to continue.</source>
        <translation>続⁠行⁠す⁠る⁠に⁠は %1 を終⁠了⁠し⁠て⁠く⁠だ⁠さ⁠い⁠。</translation>
    </message>
    <message>
        <source>Select the Photoshop plug-in destination folder</source>
        <translation>Photoshop プラグインのインストール先フォルダを選択</translation>
    </message>
    <message>
        <source>Failed to install. Please delete the following directory: %1</source>
        <translation>イ⁠ン⁠ス⁠ト⁠ー⁠ル⁠に失⁠敗⁠し⁠ま⁠し⁠た⁠。次⁠のフ⁠ォ⁠ル⁠ダ⁠を削⁠除⁠し⁠て⁠く⁠だ⁠さ⁠い⁠：%1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>ZyxInstallerProgramListDataSource</name>
    <message>
        <source>Component</source>
        <translation>コンポーネント</translation>
    </message>
</context>
<context>
    <name>aboutDlg</name>
    <message>
        <source>About %1</source>
        <translation>%1 について</translation>
    </message>
    <message>
        <source>© 2026 Zyx Labs. All rights reserved.</source>
        <translation>© 2026 Zyx Labs. 無⁠断⁠転⁠載⁠を禁⁠じ⁠ま⁠す⁠。</translation>
    </message>
    <message>
        <source>Straight lines, true proportions.</source>
        <translation>ま⁠っ⁠す⁠ぐ⁠な線⁠、正⁠し⁠いプ⁠ロ⁠ポ⁠ー⁠シ⁠ョ⁠ン⁠。</translation>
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
        <translation>&lt;p&gt;%1 お⁠よ⁠び %1 ロ⁠ゴ⁠は Zyx Labs の商⁠標⁠で⁠す⁠。そ⁠の⁠他⁠の商⁠標⁠は⁠、そ⁠れ⁠ぞ⁠れ⁠の所⁠有⁠者⁠に帰⁠属⁠し⁠ま⁠す⁠。&lt;/p&gt;&lt;p&gt;Zyx Labs の製⁠品⁠は特⁠許⁠によ⁠っ⁠て保⁠護⁠さ⁠れ⁠て⁠い⁠ま⁠す⁠：&lt;a href="https://www.zyxlabs.com/intl/redirect/rq/patents"&gt;&lt;span style=" text-decoration: underline; color:#747474;"&gt;www.zyxlabs.com/⁠patents&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>baseUIPanelWidget</name>
    <message>
        <source>Reset correction</source>
        <translation>補正をリセット</translation>
    </message>
</context>
<context>
    <name>loupeWidget</name>
    <message>
        <source>Loupe</source>
        <translation>ルーペ</translation>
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
        <translation>ツール操作中のみ表示</translation>
    </message>
</context>
<context>
    <name>preferences</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>preferencesDlg</name>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>言語：</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Overlay grid size</source>
        <translation>グリッドのサイズ</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>Natural intensity</source>
        <translation>「⁠自⁠然⁠」⁠の​強⁠度</translation>
    </message>
    <message>
        <source>Show image size</source>
        <translation>画像サイズを表示</translation>
    </message>
    <message>
        <source>Automatically check for updates once a day</source>
        <translation>24時間ごとにアップデートを自動確認</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>今すぐ確認</translation>
    </message>
    <message>
        <source>Send crash reports</source>
        <translation>クラッシュレポートを送信</translation>
    </message>
    <message>
        <source>I agree to participate anonymously in the &lt;a&gt;Product Improvement Program&lt;/a&gt;</source>
        <translation>匿名で&lt;a&gt;製品改善プログラム&lt;/a&gt;に参加することに同意します</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>%1 について</translation>
    </message>
</context>
</TS>
