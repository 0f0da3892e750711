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
        <source>Add Custom...</source>
        <translation>カスタム比率を追加…</translation>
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
        <translation>モジュールデータベースを読み込めません。</translation>
    </message>
    <message>
        <source>The image does not name the camera that took it.</source>
        <translation>この画像には撮影したカメラの情報がありません。</translation>
    </message>
    <message>
        <source>The image does not name its lens, and the camera %1 is not one with a built-in lens.</source>
        <translation>この画像にはレンズの情報がなく、カメラ %1 はレンズ一体型ではありません。</translation>
    </message>
    <message>
        <source>The module database has no calibration of the lens %1.</source>
        <translation>モジュールデータベースにはレンズ %1 のキャリブレーションデータがありません。</translation>
    </message>
    <message>
        <source>The lens %1 is not calibrated at %2 mm.</source>
        <translation>レンズ %1 は %2 mm ではキャリブレーションされていません。</translation>
    </message>
    <message>
        <source>The modules for the lens %1 do not fit this kind of file.</source>
        <translation>レンズ %1 のモジュールはこの種類のファイルには使えません。</translation>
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
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the "Intensity" slider to more accurately recover the proportions of the image.</source>
        <translation>この画像の EXIF データでは完全な自動補正ができませんでした。「⁠強⁠度⁠」スライダーで画像の比率をより正確に復元してください。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CApplication</name>
    <message>
        <source>Sorry but this application doesn't support opening multiply images</source>
        <translation>申し訳ありませんが、このアプリケーションでは複数の画像を同時に開くことはできません。</translation>
    </message>
</context>
<context>
    <name>CBaseApplication</name>
    <message>
        <source>Sorry but this application doesn't support opening multiply images</source>
        <translation>申し訳ありませんが、このアプリケーションでは複数の画像を同時に開くことはできません。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Parameters of this filter were outdated or corrupted. Please re-record them and try again.</source>
        <translation>このフィルターのパラメーターは古いか破損しています。もう一度記録してからやり直してください。</translation>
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
        <translation>画像は変更されています。変更を保存しますか？</translation>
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
        <source>Photoshop has been crashed. Would you like to save image to the file?</source>
        <translation>Photoshop が予期せず終了しました。画像をファイルに保存しますか？</translation>
    </message>
    <message>
        <source>The open tool's change has not been applied. Do you want to apply it?</source>
        <translation>開いているツールの変更はまだ適用されていません。適用しますか？</translation>
    </message>
    <message>
        <source>The file has been changed by another program since it was opened. Do you want to overwrite it?</source>
        <translation>このファイルは開いた後に別のプログラムによって変更されています。上書きしますか？</translation>
    </message>
</context>
<context>
    <name>CCafDialog</name>
    <message>
        <source>An updated version of the following Zyx Optical Module is available.</source>
        <translation>次の Zyx Optical Module の新しいバージョンがあります。</translation>
    </message>
    <message>
        <source>Learn more about Zyx Optical Modules</source>
        <translation>Zyx Optical Module について詳しく見る</translation>
    </message>
    <message>
        <source>Use current version</source>
        <translation>現在のバージョンを使う</translation>
    </message>
    <message>
        <source>None of the above (correction won't be applied)</source>
        <translation>該当なし（補正は適用されません）</translation>
    </message>
    <message>
        <source>Caf module can not be saved on your disk. Please check if you have free space.</source>
        <translation>モジュールをディスクに保存できません。空き容量が十分にあるか確認してください。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>The download failed because the file cannot be written on disk.</source>
        <translation>ファイルをディスクに書き込めないため、ダウンロードに失敗しました。</translation>
    </message>
    <message>
        <source>The download failed because of a network connection issue. Please try again.</source>
        <translation>ネットワーク接続の問題により、ダウンロードに失敗しました。もう一度お試しください。</translation>
    </message>
    <message>
        <source>The downloaded file is not a complete Zyx Optical Module. Please try again.</source>
        <translation>ダウンロードしたファイルは完全な Zyx Optical Module ではありません。もう一度お試しください。</translation>
    </message>
    <message>
        <source>The download was stopped because the file is larger than a Zyx Optical Module can be.</source>
        <translation>ファイルが Zyx Optical Module としてあり得るサイズを超えているため、ダウンロードを中止しました。</translation>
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
        <translation>アップデートあり</translation>
    </message>
</context>
<context>
    <name>CCheckForUpdateManager</name>
    <message>
        <source>Check for update error: %1</source>
        <translation>アップデートの確認中にエラーが発生しました：%1</translation>
    </message>
    <message>
        <source>You are using the latest version of %1.</source>
        <translation>お使いの %1 は最新バージョンです。</translation>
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
        <translation>%1 が予期せず終了しました。</translation>
    </message>
    <message>
        <source>A report of the crash has been prepared. Sending it to Zyx Labs helps us find and fix the fault. The report describes the state of the program when it crashed; it holds none of your pictures. Nothing is sent unless you click "Send Report".</source>
        <translation>クラッシュに関するレポートを作成しました。Zyx Labs に送信していただくと、不具合の原因究明と修正に役立ちます。レポートにはクラッシュ時のプログラムの状態が記録されており、お客様の写真は含まれません。「⁠レ⁠ポ⁠ー⁠ト⁠を⁠送⁠信⁠」をクリックしない限り、何も送信されません。</translation>
    </message>
    <message>
        <source>What were you doing when the crash happened? (optional)</source>
        <translation>クラッシュが起きたとき、何をしていましたか？（任意）</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>レポートを表示</translation>
    </message>
    <message>
        <source>Don't Send</source>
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
        <translation>ありがとうございました。レポートを送信しました。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>The report could not be sent (%1). It is kept and offered again the next time.</source>
        <translation>レポートを送信できませんでした（%1）。レポートは保存され、次回あらためて送信するかどうかを確認します。</translation>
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
        <source>Aspect Ratio</source>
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
        <translation>自動歪曲補正を適用するには、元の画像ファイルの情報が必要です。</translation>
    </message>
    <message>
        <source>Open original image</source>
        <translation>元の画像を開く</translation>
    </message>
    <message>
        <source>No Zyx Optical module is available to correct this image.</source>
        <translation>この画像を補正できる Zyx Optical Module はありません。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The Zyx Optical module for this image must be updated.</source>
        <translation>この画像用の Zyx Optical Module を更新する必要があります。</translation>
    </message>
    <message>
        <source>Update module</source>
        <translation>モジュールを更新</translation>
    </message>
    <message>
        <source>A Zyx Optical Module must be downloaded for this image.</source>
        <translation>この画像用の Zyx Optical Module をダウンロードする必要があります。</translation>
    </message>
    <message>
        <source>Download module</source>
        <translation>モジュールをダウンロード</translation>
    </message>
    <message>
        <source>Several possible Zyx Optical Modules are available to correct Distortion on this image.</source>
        <translation>この画像の歪曲を補正できる Zyx Optical Module が複数あります。</translation>
    </message>
    <message>
        <source>Choose module</source>
        <translation>モジュールを選択</translation>
    </message>
    <message>
        <source>Automatic with Zyx Calibration Module</source>
        <translation>Zyx キャリブレーションモジュールで自動補正</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Tooltip on the camera icon</source>
        <translation>写真を撮影したカメラ</translation>
    </message>
    <message>
        <source>Tooltip on the lens icon</source>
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
        <source>FishEye</source>
        <translation>魚眼</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a sentence followed by another</comment>
        <translation>%1%2</translation>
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
        <source>Ok</source>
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
        <source>File does not contain any valid EXIF data</source>
        <translation>このファイルには有効な EXIF データがありません</translation>
    </message>
</context>
<context>
    <name>CGlobalStrings</name>
    <message>
        <source>Sorry, but this file type is not supported. Please, try again.</source>
        <translation>申し訳ありませんが、このファイル形式には対応していません。もう一度お試しください。</translation>
    </message>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>この画像は、このバージョンの %1 が対応していないカメラで撮影されているため、処理できません。</translation>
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
        <source>Line Color</source>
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
        <source>Horizontal / Vertical Ratio</source>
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
        <source>Force vertical parallel</source>
        <translation>垂直線を平行にする</translation>
    </message>
    <message>
        <source>Force horizontal parallel</source>
        <translation>水平線を平行にする</translation>
    </message>
    <message>
        <source>Force Rectangle</source>
        <translation>長方形にする</translation>
    </message>
    <message>
        <source>8 points</source>
        <translation>8点</translation>
    </message>
    <message>
        <source>EXIF data present in this image did not allow for a fully automated correction. Please use the "Ratio" slider to more accurately recover the proportions of the image.</source>
        <translation>この画像の EXIF データでは完全な自動補正ができませんでした。「⁠比⁠率⁠」スライダーで画像の縦横比をより正確に戻してください。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CKeystoningToolPane</name>
    <message>
        <source>Line Color</source>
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
        <source>Sorry but this application doesn't support opening multiply images</source>
        <translation>申し訳ありませんが、このアプリケーションでは複数の画像を同時に開くことはできません。</translation>
    </message>
    <message>
        <source>Sorry, file could not be opened</source>
        <translation>申し訳ありませんが、ファイルを開けませんでした。</translation>
    </message>
    <message>
        <source>Photoshop has been crashed. Would you like to save image to the file?</source>
        <translation>Photoshop が予期せず終了しました。画像をファイルに保存しますか？</translation>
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
        <source>Press "%1" to toggle</source>
        <translation>「⁠%1⁠」で切り替え</translation>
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
        <source>Show Grid overlay</source>
        <translation>グリッドを表示</translation>
    </message>
    <message>
        <source>Hide Grid overlay</source>
        <translation>グリッドを非表示</translation>
    </message>
    <message>
        <source>Activate crop tool</source>
        <translation>切り抜きツールを有効にする</translation>
    </message>
    <message>
        <source>All your corrections will be reset. Do you want to rotate image?</source>
        <translation>すべての補正がリセットされます。画像を回転しますか？</translation>
    </message>
    <message>
        <source>Image is rotated to Left</source>
        <translation>画像を左に回転</translation>
    </message>
    <message>
        <source>Image is rotated to Right</source>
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
        <translation>ファイルを保存できませんでした。必要なアクセス権があるか確認してください。</translation>
    </message>
    <message>
        <source>Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.</source>
        <translation>Zyx Orthix はこのファイルに必要な EXIF データを見つけられません。元の画像ファイルではない可能性があります。</translation>
    </message>
    <message>
        <source>Perspective correction cannot be applied from current anchor points location</source>
        <translation>現在のアンカーポイントの位置では遠近補正を適用できません</translation>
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
        <source>File path is empty</source>
        <translation>ファイルのパスが指定されていません。</translation>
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
        <translation>選択した言語は、次回アプリケーションを起動したときに反映されます。</translation>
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
        <translation>選択した画像が見つかりません。ファイルが移動されていないこと、ディスクが接続されていることを確認してください。</translation>
    </message>
</context>
<context>
    <name>CRecentFilesDelegate</name>
    <message>
        <source>Open other file</source>
        <translation>ほ⁠か⁠の​フ⁠ァ⁠イ⁠ル⁠を​開⁠く</translation>
    </message>
</context>
<context>
    <name>CSoapHttpTransport</name>
    <message>
        <source>The server's answer is not a SOAP message: %1</source>
        <translation>サーバーの応答は SOAP メッセージではありません：%1</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>サーバーが時間内に応答しませんでした。</translation>
    </message>
    <message>
        <source>The server's answer is larger than %1 bytes and was refused.</source>
        <translation>サーバーの応答が %1 バイトを超えたため、拒否しました。</translation>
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
</context>
<context>
    <name>CZoomController</name>
    <message>
        <source>Zoom Out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>拡大</translation>
    </message>
</context>
<context>
    <name>CZoomSlider</name>
    <message>
        <source>Change Zoom</source>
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
        <translation>この画像に対応する Zyx Optical Module はどれですか？</translation>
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
        <source>TIFF quality:</source>
        <translation>TIFF 画質：</translation>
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
        <translation>なぜ必要なのですか？</translation>
    </message>
    <message>
        <source>In order to correct optical distortion, Zyx Orthix requires very precise information about the shooting parameters. This information is available in the EXIF data of the file taken by your camera, but it is not present in the current image - possibly because of modification to the photo in another software.

The file you will provide here will not be modified, Zyx Orthix will only retrieve this data.</source>
        <translation>光学的な歪曲を補正するには、撮影時の条件についての正確な情報が必要です。この情報はカメラで撮影したファイルの EXIF データに含まれていますが、現在の画像にはありません。別のソフトウェアで写真を編集したことが原因と考えられます。

ここで指定するファイルは変更されません。Zyx Orthix はこのデータを読み取るだけです。</translation>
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
        <translation>プログラムを終了しています。</translation>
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
        <translation>補正後と元の画像を重ねて表示</translation>
    </message>
    <message>
        <source>Display corrected and initial image side by side</source>
        <translation>補正後と元の画像を並べて表示</translation>
    </message>
    <message>
        <source>Zoom Default</source>
        <translation>標準ズーム</translation>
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
        <source>Fit to screen</source>
        <translation>画面に合わせる</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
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
        <source>&amp;Online user guide</source>
        <translation>オンラインユーザーガイド(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Getting started...</source>
        <translation>はじめに(&amp;G)…</translation>
    </message>
    <message>
        <source>&amp;Check for updates...</source>
        <translation>アップデートを確認(&amp;C)…</translation>
    </message>
    <message>
        <source>&amp;Visit web site</source>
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
        <source>Hand tool</source>
        <translation>手のひらツール</translation>
    </message>
    <message>
        <source>Show Grid overlay</source>
        <translation>グリッドを表示</translation>
    </message>
    <message>
        <source>Toggle Grid overlay</source>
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
        <source>Recent images</source>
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
        <source>He&amp;lp</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>F&amp;ile</source>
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
</context>
<context>
    <name>PhotoshopDialog</name>
    <message>
        <source>You are currently using %1.

To return to Photoshop, press the “Save” or the “Cancel” button in the %2 window.
</source>
        <translation>現在 %1 を使用しています。

Photoshop に戻るには、%2 のウィンドウで「⁠保⁠存⁠」または「⁠キ⁠ャ⁠ン⁠セ⁠ル⁠」ボタンを押してください。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Mac free space drive message</source>
        <translation>システムディスクの空き容量が不足しているため、Zyx Orthix 2 を起動できません。</translation>
    </message>
    <message>
        <source>Out of memory. Program will be closed.</source>
        <translation>使用可能なメモリが不足しているため、Zyx Orthix 2 を終了します。
ほかのプログラムをいくつか終了してから、Zyx Orthix 2 をもう一度起動してください。</translation>
    </message>
    <message>
        <source>%1 has run out of memory. The application may now become unstable. Please close %2 and Photoshop, quit all other programs running, and try again.</source>
        <translation>%1 のメモリが不足しました。アプリケーションが不安定になるおそれがあります。%2 と Photoshop を閉じ、実行中のほかのプログラムをすべて終了してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Unhandled exception. Program will be closed.</source>
        <translation>処理されない例外が発生したため、Zyx Orthix 2 を終了します。</translation>
    </message>
    <message>
        <source>JPEG Image files</source>
        <translation>JPEG 画像ファイル</translation>
    </message>
    <message>
        <source>TIFF Image files</source>
        <translation>TIFF 画像ファイル</translation>
    </message>
    <message>
        <source>RAW Image files</source>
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
        <source>Sorry, but this file type is not supported. Please, try again.</source>
        <translation>申し訳ありませんが、このファイル形式には対応していません。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Sorry, but type of these files are not supported. Please, try again.</source>
        <translation>申し訳ありませんが、これらのファイル形式には対応していません。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Can't create file with name %1. Try to use another name.</source>
        <translation>「⁠%1⁠」という名前のファイルを作成できません。別の名前を指定してください。</translation>
    </message>
    <message>
        <source>The following file already exists:%1Do you want to overwrite it?</source>
        <translation>次のファイルはすでに存在します：%1上書きしますか？</translation>
    </message>
    <message>
        <source>Export all presets</source>
        <translation>すべてのプリセットを書き出す</translation>
    </message>
    <message>
        <source>This image cannot be processed since it was taken with a camera that is not supported by this version of %1.</source>
        <translation>この画像は、このバージョンの %1 が対応していないカメラで撮影されているため、処理できません。</translation>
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
        <source>File does not contain any valid EXIF data</source>
        <translation>ファイルに有効な EXIF データがありません</translation>
    </message>
    <message>
        <source>Please launch the plug-in from
"File-&gt;Automate" menu.</source>
        <translation>プラグインは
「⁠フ⁠ァ⁠イ⁠ル &gt; 自⁠動⁠処⁠理⁠」メニューから起動してください。</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>ファイルが存在しません。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>The path names no file but a folder, pipe or device.</source>
        <translation>このパスはファイルではなく、フォルダー、パイプ、またはデバイスを指しています。</translation>
    </message>
    <message>
        <source>The path is a loop of symbolic links.</source>
        <translation>このパスはシンボリックリンクのループです。</translation>
    </message>
    <message>
        <source>The picture is too large to be opened.</source>
        <translation>画像が大きすぎるため開けません。</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>画像を開くためのメモリが足りません。</translation>
    </message>
    <message>
        <source>The opening was cancelled.</source>
        <translation>開く操作はキャンセルされました。</translation>
    </message>
    <message>
        <source>Grey and CMYK pictures are not supported.</source>
        <translation>グレースケールと CMYK の画像には対応していません。</translation>
    </message>
    <message>
        <source>The picture is smaller than 32 pixels.</source>
        <translation>画像のサイズが 32 ピクセル未満です。</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>ファイルが破損しています。</translation>
    </message>
    <message>
        <source>There is no space left on the disk.</source>
        <translation>ディスクの空き容量がありません。</translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation>アクセスが拒否されました。</translation>
    </message>
    <message>
        <source>The file is write-protected.</source>
        <translation>ファイルは書き込み禁止です。</translation>
    </message>
    <message>
        <source>The folder cannot be written.</source>
        <translation>フォルダーに書き込めません。</translation>
    </message>
    <message>
        <source>The disk or folder is read-only.</source>
        <translation>ディスクまたはフォルダーは読み取り専用です。</translation>
    </message>
    <message>
        <source>The folder no longer exists.</source>
        <translation>フォルダーはもう存在しません。</translation>
    </message>
    <message>
        <source>The file is too large for this disk.</source>
        <translation>ファイルがこのディスクには大きすぎます。</translation>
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
        <source>Don't save</source>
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
        <source>Selecting preset...</source>
        <translation>プリセットを選択しています…</translation>
    </message>
    <message>
        <source>Processing image %1 out of %2...</source>
        <translation>%2枚中%1枚目の画像を処理しています…</translation>
    </message>
    <message>
        <source>Error launching application: %1</source>
        <translation>アプリケーションの起動エラー：%1</translation>
    </message>
    <message>
        <source>Cancelling...</source>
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
%n枚の画像を処理できませんでした。</numerusform>
        </translation>
    </message>
    <message>
        <source>The picture is open in %1. When you have finished, save it or cancel in %2 to return to the photo library.</source>
        <comment>singleLabel</comment>
        <translation>画像は %1 で開かれています。編集が終わったら %2 で保存またはキャンセルすると、フォトライブラリに戻ります。</translation>
    </message>
</context>
<context>
    <name>ZyxFindInstalledProgramsPane</name>
    <message>
        <source>Choose...</source>
        <translation>選択…</translation>
    </message>
    <message>
        <source>Select components to install</source>
        <translation>インストールするコンポーネントを選択</translation>
    </message>
    <message>
        <source>Photoshop plugin destination:</source>
        <translation>Photoshop プラグインのインストール先：</translation>
    </message>
    <message>
        <source>standalone application</source>
        <translation>スタンドアロンアプリケーション</translation>
    </message>
    <message>
        <source>Lightroom plugin</source>
        <translation>Lightroom プラグイン</translation>
    </message>
    <message>
        <source>Aperture plugin</source>
        <translation>Aperture プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CS3 plugin</source>
        <translation>Photoshop CS3 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CS4 plugin</source>
        <translation>Photoshop CS4 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CS5 plugin</source>
        <translation>Photoshop CS5 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CS6 plugin</source>
        <translation>Photoshop CS6 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CC plugin</source>
        <translation>Photoshop CC プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CC 2014 plugin</source>
        <translation>Photoshop CC 2014 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop CC 2015 plugin</source>
        <translation>Photoshop CC 2015 プラグイン</translation>
    </message>
    <message>
        <source>Photoshop Elements %1 plugin</source>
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
        <source>You need to close %1 to continue</source>
        <translation>続行するには %1 を終了してください。</translation>
    </message>
    <message>
        <source>Select photoshop plugin destination folder</source>
        <translation>Photoshop プラグインのインストール先フォルダーを選択</translation>
    </message>
    <message>
        <source>Failed to install. Please delete the following directory: %1</source>
        <translation>インストールに失敗しました。次のフォルダーを削除してください：%1</translation>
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
        <translation>© 2026 Zyx Labs. 無断転載を禁じます。</translation>
    </message>
    <message>
        <source>Straight lines, true proportions.</source>
        <translation>まっすぐな線、正しいプロポーション。</translation>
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
        <translation>&lt;p&gt;%1 および %1 ロゴは Zyx Labs の商標です。その他の商標は、そ⁠れ⁠ぞ⁠れ⁠の⁠所⁠有⁠者に帰属します。&lt;/p&gt;&lt;p&gt;Zyx Labs の製品は特許によって保護されています：&lt;a href="https://www.zyxlabs.com/intl/redirect/rq/patents"&gt;&lt;span style=" text-decoration: underline; color:#747474;"&gt;www.zyxlabs.com/⁠patents&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</translation>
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
        <source>Display only tools actions</source>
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
        <source>Natural Intensity</source>
        <translation>「⁠自⁠然⁠」の強度</translation>
    </message>
    <message>
        <source>Display image size / Unit</source>
        <translation>画像サイズの表示単位</translation>
    </message>
    <message>
        <source>Automatically check for updates every 24h</source>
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
