// A small window driven by automation scripts in the tests: started as
//   scriptTestHost --script PATH   (or --script=PATH)
// it registers the window, the message boxes and the file dialogs with the runner the way the
// program's main window does, and starts the script when the window is shown for the first time.
// Its "flowButton" stands for a flow that waits: while its click lasts, the code that runs is inside
// that wait, and the holder's flowWaits signal brings the script's handlers there.

#include <baseDialogs/AboutDlg.h>
#include <baseDialogs/NativeDialogs.h>
#include <baseDialogs/messageBox.h>
#include <languageSupport/languageManager.h>
#include <utilsDll/ProgressPainter.h>
#include <utilsDll/flowGuard.h>
#include <utilsDll/scripting.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

using namespace ZYX_zox2;

namespace {

// The wait of one flow, for as long as the flow button's click lasts.
class CTestFlowGuard : public IFlowGuard
{
public:
    bool isInsideAFlowsWait() const override { return m_waiting; }
    void runWhenNoFlow(const std::function<void()>& work) override { work(); }
    bool takeCallTurn(const QString&) override { return !m_waiting; }
    bool m_waiting = false;
};

// Program objects held in the values the engine turns into arrays, plain objects and variants.
class CHolder : public QObject
{
    Q_OBJECT
public:
    CHolder() { setObjectName(QStringLiteral("holder")); }
    void hold(QObject* held) { m_held = held; }

public slots:
    QVariantList objectsInAList() { return {QVariant::fromValue(m_held.data())}; }
    QVariantMap objectsInAMap() { return {{QStringLiteral("held"), QVariant::fromValue(m_held.data())}}; }
    QVariant objectInAVariant() { return QVariant::fromValue(qobject_cast<QPushButton*>(m_held.data())); }
    QObjectList objectsInAnObjectList() { return {m_held.data()}; }

signals:
    void flowWaits(QVariantList objects);

private:
    QPointer<QObject> m_held;
};

class CTestWindow : public QWidget
{
public:
    CTestWindow()
    {
        setObjectName(QStringLiteral("testWindow"));
        auto* layout = new QVBoxLayout(this);
        const auto add = [layout](QWidget* widget, const char* name) {
            widget->setObjectName(QLatin1String(name));
            layout->addWidget(widget);
            return widget;
        };
        auto* count = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Count")), "countButton"));
        auto* counter = static_cast<QLabel*>(add(new QLabel(QStringLiteral("0")), "counterLabel"));
        connect(count, &QPushButton::clicked, counter,
                [counter] { counter->setText(QString::number(counter->text().toInt() + 1)); });
        add(new QLineEdit, "nameEdit");
        auto* option = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Option")), "optionButton"));
        option->setCheckable(true);
        auto* disabled = add(new QPushButton(QStringLiteral("Disabled")), "disabledButton");
        disabled->setEnabled(false);
        auto* answer = static_cast<QLabel*>(add(new QLabel, "answerLabel"));
        auto* ask = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Ask")), "askButton"));
        connect(ask, &QPushButton::clicked, answer, [this, answer] {
            const bool yes = CMessageBox::yesNoMessage(this, QStringLiteral("Question"), QStringLiteral("Go on?"),
                                                       QMessageBox::No) == QMessageBox::Yes;
            answer->setText(yes ? QStringLiteral("yes") : QStringLiteral("no"));
        });
        auto* warn = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Warn")), "warnButton"));
        connect(warn, &QPushButton::clicked, this,
                [this] { CMessageBox::warning(this, QStringLiteral("Warning"), QStringLiteral("Disk is full")); });
        auto* open = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Open")), "openButton"));
        connect(open, &QPushButton::clicked, answer, [this, answer] {
            answer->setText(CNativeDialogs::getInstance()->getOpenFileName(this, QStringLiteral("Open"), QString(),
                                                                          QStringLiteral("Images (*.png)")));
        });
        add(new QSlider(Qt::Horizontal), "amountSlider");
        // Texts of the program's catalogues and of Qt's own, in the language of this start.
        new ProgressPainter(this, this);
        auto* buttons = static_cast<QDialogButtonBox*>(add(new QDialogButtonBox(QDialogButtonBox::Cancel), "buttons"));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("standardCancelButton"));
        auto* flow = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Flow")), "flowButton"));
        m_holder.hold(count);
        connect(flow, &QPushButton::clicked, this, [this, count] {
            m_flowGuard.m_waiting = true;
            emit m_holder.flowWaits({QVariant::fromValue(static_cast<QObject*>(count))});
            m_flowGuard.m_waiting = false;
        });
        setFlowGuard(&m_flowGuard);
        auto* action = new QAction(QStringLiteral("Mark"), this);
        action->setObjectName(QStringLiteral("markAction"));
        action->setCheckable(true);
        addAction(action);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_shown)
            return;
        m_shown = true;
        CScripting::getInstance()->startScript();
    }

public:
    CTestFlowGuard m_flowGuard;
    CHolder m_holder;

private:
    bool m_shown = false;
};

QString scriptOption(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--script") && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(QLatin1String("--script=")))
            return arguments[i].mid(9);
    }
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CLanguageManager::instance()->loadLanguageForApp();
    const auto runner = CScripting::getInstance();
    runner->setPathToScript(scriptOption(app.arguments()));
    CTestWindow window;
    runner->makeObjectScriptable(window.objectName(), &window);
    runner->makeObjectScriptable(window.m_holder.objectName(), &window.m_holder);
    CAboutDlg about(&window);
    runner->makeObjectScriptable(about.objectName(), &about);
    runner->makeAnswersScriptable(QStringLiteral("nativeDialogs"), CNativeDialogs::getInstance().get());
    CMessageBox::initializeScripting();
    QObject::connect(runner.get(), &CScripting::testFinished, &window, &QWidget::close);
    QObject::connect(runner.get(), &CScripting::createUndoCommandForSlider, &window,
                     [runner](const QString& name) { runner->log(QStringLiteral("undo step for ") + name); });
    window.show();
    // Without a script nothing would close the window.
    if (!runner->isScriptingMode())
        QTimer::singleShot(0, &app, &QApplication::quit);
    const int status = app.exec();
    removeFlowGuard(&window.m_flowGuard);
    return status;
}

#include "scriptTestHost.moc"
