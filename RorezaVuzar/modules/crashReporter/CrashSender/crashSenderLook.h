#pragma once
// The crash sender's look: the product's dark palette on the Fusion style.

class QApplication;

void applyCrashSenderLook(QApplication& app);
