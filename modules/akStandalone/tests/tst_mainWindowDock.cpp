// The correction dock of the main window: Reset all and File > Close leave its palettes as a fresh open
// and a fresh start show them, and it scrolls as far as its last section and no further.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "IProcessEngine.h"
#include "mainWindow.h"
#include "COutsidePanelWidget.h"
#include "CSettingsWidget.h"
#include "CorrectionInfoWidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

class TestMainWindowDock : public CDocumentWindowCase
{
    Q_OBJECT

    QString m_freshStart;

    // What the correction dock shows: whether it takes input, the reset-all button, and per panel its
    // switches and tool buttons and whether its note shows.
    QString palettesLook() const
    {
        const Ui_MainWindow& form = mainWindow()->form();
        auto* resetAll = mainWindow()->findChild<QToolButton*>(QStringLiteral("resetAllCorrections"));
        QStringList look{QStringLiteral("dock %1, reset all %2")
                             .arg(form.settingsWidget->isEnabled())
                             .arg(resetAll && resetAll->isEnabled())};
        for (COutsidePanelWidget* panel : mainWindow()->findChildren<COutsidePanelWidget*>()) {
            QStringList states;
            for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
                if (button->isCheckable() && !button->objectName().isEmpty() && button->isVisibleTo(panel))
                    states << button->objectName() + QLatin1Char('=') + QString::number(button->isChecked());
            }
            for (CorrectionInfoWidget* note : panel->findChildren<CorrectionInfoWidget*>()) {
                if (note->isVisibleTo(panel))
                    states << QStringLiteral("note");
            }
            look << panel->objectName() + QStringLiteral(": ") + states.join(QStringLiteral(", "));
        }
        return look.join(QLatin1Char('\n'));
    }

    // Whether the dock looks as wanted; each line that differs is shown in full.
    bool comparePalettesLook(const QString& wanted) const
    {
        const QStringList actual = palettesLook().split(QLatin1Char('\n'));
        const QStringList expected = wanted.split(QLatin1Char('\n'));
        QStringList differences;
        for (int i = 0; i < qMax(actual.size(), expected.size()); ++i) {
            const QString shown = actual.value(i), meant = expected.value(i);
            if (shown != meant)
                differences << QStringLiteral("shows \"%1\" where \"%2\" is wanted").arg(shown, meant);
        }
        ZYX_CHECK2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
        return true;
    }

private slots:
    void initTestCase()
    {
        CDocumentWindowCase::initTestCase();
        if (QTest::currentTestFailed())
            return;
        m_freshStart = palettesLook();
    }

    // Reset all leaves the palettes as a fresh open shows them, File > Close as a fresh start shows them.
    void resetAllAndCloseLeaveFreshPalettes_data()
    {
        QTest::addColumn<QString>("correction");
        QTest::addColumn<QString>("then");
        for (const char* correction : {"volume", "distortion"}) {
            for (const char* then : {"Reset all", "File > Close"})
                QTest::addRow("%s, %s", correction, then) << correction << then;
        }
    }

    void resetAllAndCloseLeaveFreshPalettes()
    {
        QFETCH(QString, correction);
        QFETCH(QString, then);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        const QString freshOpen = palettesLook();
        if (correction == QLatin1String("volume")) {
            QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("AnamorphosisSettings"));
            QVERIFY(palette);
            QTest::mouseClick(palette->findChild<QToolButton*>(QStringLiteral("hvTool")), Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
        } else {
            QVERIFY(touchDistortion(30));
            QVERIFY(applyOpenTool());
        }
        QVERIFY(palettesLook() != freshOpen);
        if (then == QLatin1String("Reset all")) {
            auto* resetAll = mainWindow()->findChild<QToolButton*>(QStringLiteral("resetAllCorrections"));
            QVERIFY(resetAll);
            QTest::mouseClick(resetAll, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
            QVERIFY(comparePalettesLook(freshOpen));
        } else {
            QVERIFY(discardPicture(answers));
            QVERIFY(comparePalettesLook(m_freshStart));
            // The next picture opens as the first did: the crop's switch comes back with it.
            QVERIFY(openThroughTheWindow(m_photo, answers));
            QVERIFY(comparePalettesLook(freshOpen));
        }
    }

    // The correction dock scrolls as far as its last section and no further: at the start, with a
    // picture, and with the crop tool open. On a loaded machine the column can still be settling when the
    // window is idle: each check waits for it, up to 10 s.
    void theCorrectionDockScrollsToItsLastSection()
    {
        const Ui_MainWindow& form = mainWindow()->form();
        const auto overscroll = [&] {
            QWidget* contents = form.scrollArea->widget();
            int bottom = 0;
            for (COutsidePanelWidget* panel : mainWindow()->findChildren<COutsidePanelWidget*>()) {
                if (panel->isVisibleTo(contents))
                    bottom = qMax(bottom, panel->mapTo(contents, QPoint(0, panel->height())).y());
            }
            // The column keeps its 50-pixel spacer below the last panel.
            const int wanted = qMax(0, bottom + 50 - form.scrollArea->viewport()->height());
            return form.scrollArea->verticalScrollBar()->maximum() - wanted;
        };
        QVERIFY(waitForIdleWindow());
        QTRY_VERIFY2_WITH_TIMEOUT(overscroll() <= 0, qPrintable(QStringLiteral("start: %1 pixels below the last section").arg(overscroll())), 10000);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QTRY_VERIFY2_WITH_TIMEOUT(overscroll() <= 0, qPrintable(QStringLiteral("picture: %1 pixels below the last section").arg(overscroll())), 10000);
        auto* cropTool = mainWindow()->findChild<QToolButton*>(QStringLiteral("cropTool"));
        QVERIFY(cropTool);
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        QTRY_VERIFY2_WITH_TIMEOUT(overscroll() <= 0, qPrintable(QStringLiteral("crop: %1 pixels below the last section").arg(overscroll())), 10000);
    }
};

ZYX_WINDOW_TEST_MAIN(TestMainWindowDock)

#include "tst_mainWindowDock.moc"
