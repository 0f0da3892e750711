// The recent-files list and its menu, the start screen's model, and the start screen itself driven by
// the mouse over real pictures drawn by the sample generator.
#include "IRecentFilesProviderInterface.h"
#include "RecentFiles.h"
#include "RecentFilesModel.h"
#include "RecentFilesWidget.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/settings.h"
#include "zyxsamplegen/lateWriterPipe.h"
#include "zyxsamplegen/sampleImages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

namespace {

// A JPEG of the given size in one colour (BGR) with a façade drawn over it.
QString writePicture(const QString& path, int width, int height, const cv::Scalar& colour)
{
    zyxsamplegen::FacadeOptions options;
    options.width = width;
    options.height = height;
    cv::Mat image = zyxsamplegen::renderFacade(options);
    image.setTo(colour);
    std::string error;
    if (!zyxsamplegen::writeJpegWithExif(path.toStdString(), image, zyxsamplegen::ExifFields(), 90, &error))
        qWarning("%s", error.c_str());
    return path;
}

// A provider over a plain list, counting what the start screen asks of it.
class CListProvider : public QObject, public IRecentFilesProviderInterface
{
public:
    QStringList list;
    QStringList opened;
    const QStringList& recentFiles() override { return list; }
    bool openRecentFile(const QString& path) override
    {
        opened.append(path);
        return QFile::exists(path);
    }
    void removeRecentFile(int index) override { list.removeAt(index); }
    QObject* object() override { return this; }
};

// A picture whose reads wait until the test lets them in, as the reads of a file that a storage manager
// first fetches from slow storage wait: the kernel holds each read of the file (a fanotify permission
// event) until this answers it. The answer comes when let in, or after a minute at the latest, so that a
// thread held by the read goes on and the test fails rather than hangs. Watching a file so takes the
// right to administer the system; why() says what was refused.
class CHeldPicture
{
public:
    explicit CHeldPicture(const QString& path)
    {
        m_fanotify = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_LARGEFILE);
        if (m_fanotify < 0) {
            m_error = errno;
            return;
        }
        if (::fanotify_mark(m_fanotify, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, QFile::encodeName(path).constData())
            != 0) {
            m_error = errno;
            return;
        }
        m_made = true;
        m_answering = std::thread([this] { answer(); });
    }
    ~CHeldPicture()
    {
        letIn();
        m_ended = true;
        if (m_answering.joinable())
            m_answering.join();
        if (m_fanotify >= 0)
            ::close(m_fanotify);
    }
    bool made() const { return m_made; }
    // Whether watching was refused for want of the right.
    bool refused() const { return m_error == EPERM; }
    QString why() const { return QString::fromLocal8Bit(std::strerror(m_error)); }
    // Whether a read of the picture has come and waits.
    bool held() const { return m_held; }
    void letIn() { m_letIn = true; }

private:
    // Answers each read once let in, or once a minute has passed since it came.
    void answer()
    {
        std::vector<int> waiting;
        auto since = std::chrono::steady_clock::now();
        while (!m_ended || !waiting.empty()) {
            pollfd ready{m_fanotify, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0) {
                alignas(fanotify_event_metadata) char buffer[4096];
                const ssize_t length = ::read(m_fanotify, buffer, sizeof buffer);
                auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
                for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                    if (event->fd < 0)
                        continue;
                    if (waiting.empty())
                        since = std::chrono::steady_clock::now();
                    waiting.push_back(event->fd);
                    m_held = true;
                }
            }
            if (m_letIn || std::chrono::steady_clock::now() - since > std::chrono::minutes(1)) {
                for (const int fd : waiting) {
                    const fanotify_response allow{fd, FAN_ALLOW};
                    (void)!::write(m_fanotify, &allow, sizeof allow);
                    ::close(fd);
                }
                waiting.clear();
                m_held = false;
            }
        }
    }

    int m_fanotify = -1;
    int m_error = 0;
    bool m_made = false;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_letIn{false};
    std::atomic<bool> m_ended{false};
    std::thread m_answering;
};

QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        texts.append(action->text());
    return texts;
}

// Lets the model's queued loads run until it holds the expected number of thumbnails.
bool waitForThumbnails(const QAbstractItemModel* model, int count)
{
    return QTest::qWaitFor([&] {
        int loaded = 0;
        for (int n = 0; n < 8; ++n)
            loaded += model->index(n / 3, n % 3).data(Qt::DecorationRole).isValid() ? 1 : 0;
        return loaded == count;
    });
}

QPoint cellCentre(const QTableView& table, int row, int column)
{
    return table.visualRect(table.model()->index(row, column)).center();
}

// Activates a cell as the desktop does it: a click where a single click activates, else a double click.
void activate(QTableView* table, int row, int column)
{
    const QPoint at = cellCentre(*table, row, column);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    if (!table->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, table))
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class RecentFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QFile::remove(ZYX_zox2::CSettings::dataFilePath());
        QDir(ZYX_zox2::getSamplePicturesLocation()).removeRecursively();
        QVERIFY(m_dir.isValid());
    }

    void samplesOnlyUntilTheFirstNormalExit()
    {
        const QString samples = ZYX_zox2::getSamplePicturesLocation();
        QVERIFY(samples.endsWith(QStringLiteral("/Zyx Orthix 2 Samples/")));
        QVERIFY(QDir().mkpath(samples));
        for (int i = 0; i < 6; ++i)
            writePicture(samples + QStringLiteral("sample%1.jpg").arg(i), 64, 48, cv::Scalar(0, 0, 200));
        QFile(samples + QStringLiteral("notes.txt")).open(QIODevice::WriteOnly);
        {
            CRecentFiles recent(nullptr, nullptr);
            QCOMPARE(recent.recentFiles().size(), 6);
            for (const QString& path : recent.recentFiles())
                QVERIFY(path.startsWith(samples) && path.endsWith(QStringLiteral(".jpg")));
            recent.clearRecentFiles();
        }
        // The list was left empty at exit; the samples are not offered again.
        CRecentFiles again(nullptr, nullptr);
        QVERIFY(again.recentFiles().isEmpty());
    }

    void listOrderLimitAndRestart()
    {
        {
            CRecentFiles recent(nullptr, nullptr);
            for (int i = 1; i <= 9; ++i)
                recent.addRecentFile(QStringLiteral("/photos/p%1.jpg").arg(i));
            // The ninth drops the oldest; an entry opened again moves up without a copy; letter case counts.
            QCOMPARE(recent.recentFiles().size(), 8);
            QCOMPARE(recent.recentFiles().first(), QStringLiteral("/photos/p9.jpg"));
            QVERIFY(!recent.recentFiles().contains(QStringLiteral("/photos/p1.jpg")));
            recent.addRecentFile(QStringLiteral("/photos/p5.jpg"));
            QCOMPARE(recent.recentFiles().first(), QStringLiteral("/photos/p5.jpg"));
            QCOMPARE(recent.recentFiles().count(QStringLiteral("/photos/p5.jpg")), 1);
            recent.addRecentFile(QStringLiteral("/photos/P5.jpg"));
            QCOMPARE(recent.recentFiles().mid(0, 2),
                     (QStringList{QStringLiteral("/photos/P5.jpg"), QStringLiteral("/photos/p5.jpg")}));
            recent.removeRecentFile(0);
            recent.removeRecentFile(42);
        }
        CRecentFiles restarted(nullptr, nullptr);
        QCOMPARE(restarted.recentFiles().size(), 7);
        QCOMPARE(restarted.recentFiles().first(), QStringLiteral("/photos/p5.jpg"));
    }

    void menuEntriesAndActionState()
    {
        QWidget window;
        CRecentFiles recent(&window, &window);
        recent.clearRecentFiles();
        QAction action(QStringLiteral("Recent images"), &window);
        recent.setMenuAction(&action);
        QVERIFY(!action.isEnabled());
        const QString longName = QString(80, QLatin1Char('x')) + QStringLiteral(".tiff");
        recent.addRecentFile(QStringLiteral("/photos/README"));
        recent.addRecentFile(QStringLiteral("/photos/") + longName);
        recent.addRecentFile(QStringLiteral("/photos/a.jpg"));
        QVERIFY(action.isEnabled());
        const QStringList texts = menuTexts(recent);
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.at(0), QStringLiteral("1.  a.jpg"));
        // A long name is shortened before its extension, never in it.
        QVERIFY(texts.at(1).startsWith(QStringLiteral("2.  xxx")));
        QVERIFY(texts.at(1).endsWith(QChar(0x2026) + QStringLiteral(".tiff")));
        QCOMPARE(texts.at(2), QStringLiteral("3.  README"));
    }

    void choosingAnEntryOpensItOrWarns()
    {
        QWidget window;
        CRecentFiles recent(&window, &window);
        recent.clearRecentFiles();
        QAction action(&window);
        recent.setMenuAction(&action);
        const QString existing = writePicture(m_dir.filePath(QStringLiteral("here.jpg")), 40, 30, cv::Scalar(0, 200, 0));
        recent.addRecentFile(m_dir.filePath(QStringLiteral("gone.jpg")));
        recent.addRecentFile(existing);
        QSignalSpy opened(&recent, &CRecentFiles::openFile);
        recent.actions().at(0)->trigger();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), existing);
        // A missing file: nothing opens and the entry stays.
        recent.actions().at(1)->trigger();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(recent.recentFiles().size(), 2);
    }

    void modelLoadsReadableFilesAndDropsTheRest()
    {
        CListProvider provider;
        provider.list = QStringList{writePicture(m_dir.filePath(QStringLiteral("a.jpg")), 120, 80, cv::Scalar(255, 0, 0)),
                         writePicture(m_dir.filePath(QStringLiteral("b.jpg")), 80, 120, cv::Scalar(0, 255, 0)),
                         m_dir.filePath(QStringLiteral("broken.jpg")),
                         m_dir.filePath(QStringLiteral("scans.jpg")),
                         writePicture(m_dir.filePath(QStringLiteral("c.jpg")), 100, 100, cv::Scalar(0, 0, 255))};
        QFile broken(provider.list.at(2));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        // A progressive picture whose last scan is followed by thousands of empty ones: the thumbnails are
        // read on the GUI thread, so such a file is refused, not decoded pass after pass.
        std::vector<uchar> progressive;
        QVERIFY(cv::imencode(".jpg", cv::Mat(240, 320, CV_8UC3, cv::Scalar(40, 90, 160)), progressive,
                             {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
        QByteArray hostile(reinterpret_cast<const char*>(progressive.data()), int(progressive.size()) - 2);
        for (int i = 0; i < 3000; ++i)
            hostile += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10);
        hostile += QByteArray("\xFF\xD9", 2);
        QFile scans(provider.list.at(3));
        QVERIFY(scans.open(QIODevice::WriteOnly));
        scans.write(hostile);
        scans.close();
        CRecentFilesModel model(&provider, nullptr);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 3);
        // Loading starts with the first reload, as the start screen's showing does.
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
        model.reloadData();
        QVERIFY(waitForThumbnails(&model, 3));
        QCOMPARE(provider.list.size(), 3);
        QCOMPARE(model.index(0, 2).data(CRecentFilesModel::PathRole).toString(), m_dir.filePath(QStringLiteral("c.jpg")));
        const QSize portrait = model.index(0, 1).data(Qt::DecorationRole).value<QPixmap>().size();
        QCOMPARE(portrait.width() * 3, portrait.height() * 2);
        // The last cell opens another file and holds nothing; an empty cell is a file cell without data.
        QCOMPARE(model.index(2, 2).data(Qt::UserRole).value<CRecentFilesModel::EItemType>(),
                 CRecentFilesModel::OpenOtherFileItem);
        QVERIFY(!model.index(2, 2).data(Qt::DecorationRole).isValid());
        QCOMPARE(model.index(1, 0).data(Qt::UserRole).value<CRecentFilesModel::EItemType>(),
                 CRecentFilesModel::RecentFileItem);
        QVERIFY(!model.index(1, 0).data(Qt::DecorationRole).isValid());
        QVERIFY(!model.index(1, 0).data(CRecentFilesModel::PathRole).isValid());
        QVERIFY(!model.index(0, 0).data(Qt::DisplayRole).isValid());
    }

    // A picture that takes long to read (a large TIFF, a slow disk) is read beside the window: the event
    // loop goes on while its read is held, and the thumbnails, its own and those after it, come once the
    // read is let in. A reload while a picture is read starts again from the list as it then is: the
    // picture read meanwhile is not shown.
    void aSlowPictureHoldsNotTheWindow()
    {
        const QString slowPath = writePicture(m_dir.filePath(QStringLiteral("slow.jpg")), 120, 80, cv::Scalar(0, 255, 0));
        const QString after = writePicture(m_dir.filePath(QStringLiteral("after.jpg")), 120, 80, cv::Scalar(255, 0, 0));
        CHeldPicture slow(slowPath);
        if (slow.refused())
            QSKIP(qPrintable(QStringLiteral("holding a read takes the right to watch files, refused here: ") + slow.why()));
        QVERIFY2(slow.made(), qPrintable(slow.why()));
        CListProvider provider;
        provider.list = QStringList{slowPath, after};
        CRecentFilesModel model(&provider, nullptr);
        model.reloadData();
        QVERIFY(QTest::qWaitFor([&] { return slow.held(); }, 60000));
        bool turned = false;
        QTimer::singleShot(0, [&] { turned = true; });
        QTRY_VERIFY(turned);
        QVERIFY(slow.held());
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
        slow.letIn();
        QVERIFY(waitForThumbnails(&model, 2));
        QCOMPARE(model.index(0, 0).data(CRecentFilesModel::PathRole).toString(), slowPath);
        QCOMPARE(model.index(0, 1).data(CRecentFilesModel::PathRole).toString(), after);
        QCOMPARE(provider.list, (QStringList{slowPath, after}));

        const QString slowAgain = writePicture(m_dir.filePath(QStringLiteral("slow-again.jpg")), 120, 80, cv::Scalar(0, 255, 0));
        CHeldPicture again(slowAgain);
        QVERIFY2(again.made(), qPrintable(again.why()));
        provider.list = QStringList{slowAgain, after};
        model.reloadData();
        QVERIFY(QTest::qWaitFor([&] { return again.held(); }, 60000));
        provider.list = QStringList{after, after};
        model.reloadData();
        model.reloadData();
        again.letIn();
        QVERIFY(waitForThumbnails(&model, 2));
        QCOMPARE(model.index(0, 0).data(CRecentFilesModel::PathRole).toString(), after);
        QCOMPARE(model.index(0, 1).data(CRecentFilesModel::PathRole).toString(), after);
    }

    // A named pipe on the list is no picture: it is dropped at once without waiting for a writer, the
    // thumbnails after it come, and the model goes without waiting either.
    void aPipeOnTheListHoldsNothing()
    {
        const QString pipePath = m_dir.filePath(QStringLiteral("pipe.jpg"));
        zyxsamplegen::LateWriterPipe pipe(QFile::encodeName(pipePath).toStdString(), std::chrono::seconds(20));
        QVERIFY(pipe.made());
        CListProvider provider;
        const QString after = writePicture(m_dir.filePath(QStringLiteral("after-pipe.jpg")), 120, 80, cv::Scalar(0, 0, 255));
        provider.list = QStringList{pipePath, after};
        {
            CRecentFilesModel model(&provider, nullptr);
            model.reloadData();
            QVERIFY(waitForThumbnails(&model, 1));
            QCOMPARE(provider.list, QStringList{after});
        }
        QVERIFY(!pipe.writerCame());
    }

    void startScreenOpensThumbnailsAndOtherFiles()
    {
        CListProvider provider;
        const QString red = writePicture(m_dir.filePath(QStringLiteral("red.jpg")), 400, 300, cv::Scalar(0, 0, 255));
        const QString tall = writePicture(m_dir.filePath(QStringLiteral("tall.jpg")), 300, 600, cv::Scalar(255, 0, 0));
        provider.list = QStringList{red, tall};
        RecentFilesBackgroundWidget page;
        page.resize(900, 700);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(150, 116, 150, 112);
        auto* table = new CRecentFilesWidget(&page);
        table->setMouseTracking(true);
        table->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setShowGrid(false);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        layout->addWidget(table);
        table->setProvider(&provider);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(waitForThumbnails(table->model(), 2));

        // A thumbnail fills its cell: the portrait picture too, cropped at top and bottom.
        const QImage shot = page.grab().toImage();
        const QPoint redCentre = table->mapTo(&page, cellCentre(*table, 0, 0));
        const QPoint tallCorner = table->mapTo(&page, table->visualRect(table->model()->index(0, 1)).topLeft())
            + QPoint(17, 17);
        QVERIFY(qRed(shot.pixel(redCentre)) > 200 && qBlue(shot.pixel(redCentre)) < 60);
        QVERIFY(qBlue(shot.pixel(tallCorner)) > 200 && qRed(shot.pixel(tallCorner)) < 60);
        // The panel behind the table is darker than the backdrop outside it.
        QVERIFY(qGray(shot.pixel(400, 105)) < qGray(shot.pixel(20, 20)));

        // Hovering a cell draws the highlight around it.
        const QRect cell = table->visualRect(table->model()->index(1, 0));
        const QRect area(table->mapTo(&page, cell.topLeft()), cell.size());
        const QImage before = shot.copy(area);
        QTest::mouseMove(table->viewport(), cell.center());
        QTRY_VERIFY(page.grab().toImage().copy(area) != before);

        // A thumbnail's tool tip is its file name between blanks; an empty cell has none.
        QHelpEvent tip(QEvent::ToolTip, cellCentre(*table, 0, 0), table->viewport()->mapToGlobal(cellCentre(*table, 0, 0)));
        QApplication::sendEvent(table->viewport(), &tip);
        QCOMPARE(QToolTip::text(), QStringLiteral(" red.jpg "));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QHelpEvent none(QEvent::ToolTip, cellCentre(*table, 1, 1), table->viewport()->mapToGlobal(cellCentre(*table, 1, 1)));
        QApplication::sendEvent(table->viewport(), &none);
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());

        // Activation: a thumbnail opens its file, an empty cell nothing, the last cell another file.
        QSignalSpy other(table, &CRecentFilesWidget::openOtherFile);
        activate(table, 0, 1);
        QCOMPARE(provider.opened, QStringList{tall});
        activate(table, 1, 1);
        QCOMPARE(provider.opened.size(), 1);
        activate(table, 2, 2);
        QCOMPARE(other.count(), 1);

        // A file deleted after its thumbnail was loaded: nothing opens, the page reloads and drops it.
        // (The page reloaded after the open above: the user clicks the thumbnail once it is back.)
        QVERIFY(waitForThumbnails(table->model(), 2));
        QVERIFY(QFile::remove(red));
        activate(table, 0, 0);
        QCOMPARE(provider.opened.last(), red);
        QTRY_COMPARE(provider.list, QStringList{tall});
        QVERIFY(waitForThumbnails(table->model(), 1));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(RecentFilesTest)
#include "tst_recentFiles.moc"
