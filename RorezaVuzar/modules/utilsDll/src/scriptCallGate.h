#pragma once
// A script is one more user at the window's door, and this is the one way in.
//
// A script never holds anything of the engine's that wraps a program object or a program function. What it
// holds of an object is a view: a plain script object whose members are the route's own functions (its
// methods, getters and setters of its properties, views of its signals), shared by every view and told
// apart by the view they are called on. Each of them comes here, and the route, in this order:
//   1. finds the object the view names (a view of an object that has gone throws);
//   2. finds the member in the table of what scripts may call, by its normalised signature;
//   3. converts every argument to a plain value of the member's parameter type (a string, a number, a
//      truth value, a list or a map of them, an object by its view): a conversion that runs the script's
//      own code (an argument's toString()) runs here, before anything is decided;
//   4. decides whether the call may act now (inside another flow only its own dialog takes answers; a
//      call right after a flow's command waits for its turn);
//   5. acts, with nothing of the script run between the decision and the act.
// What only reads (methods the class marks with ZYX_SCRIPT_READ, property reads, findChild(),
// findChildren(), toString()) acts at once. What the program hands back is shown the same way: objects
// as views, also inside lists and maps.
//
// A script connects its handlers to the program's signals but never emits one: a signal tells what the
// program did. Calls that would take from under the window what it goes on using, hang it or run the
// script again inside itself are not in the table (scriptKeptOut.h); each throws a script error naming it.
//
// A call that must wait its turn while another of the script's calls is waiting (a handler of a timer or
// of the engine, run inside that wait) is refused by name: waiting inside a wait would hold both for
// ever, and acting would come before the call that waits.

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QScriptContext>
#include <QScriptValue>
#include <QString>
#include <QVariant>

#include <atomic>
#include <deque>
#include <mutex>

class QMetaMethod;
class QObject;
class QScriptEngine;

namespace ZYX_zox2 {

// What the calls into an object reach.
enum class EScriptCalls : int {
    // The program: they take their turn.
    Program,
    // Only the program objects handed to them (the runner's own commands).
    Arguments,
    // Nothing but answers kept for dialogs to come (file names, message box answers): always taken.
    KeptAnswers,
};

// How a script reaches a member.
enum class EScriptAccess : int { Call, PropertyRead, PropertyWrite, Connect, Disconnect };

class CScriptCallGate
{
public:
    explicit CScriptCallGate(QScriptEngine* engine);
    ~CScriptCallGate();
    CScriptCallGate(const CScriptCallGate&) = delete;
    CScriptCallGate& operator=(const CScriptCallGate&) = delete;

    // The script's view of the object. One view per object; a name and kind given by a registration
    // replace the ones it was first seen with.
    QScriptValue view(QObject* object, EScriptCalls calls = EScriptCalls::Program, const QString& name = QString());
    // The object a view shows; null for any other value (also a view of an object that has gone).
    QObject* objectOf(const QScriptValue& value) const;
    // A value of the program for the script: objects as views, also inside arrays and plain objects.
    QScriptValue shown(const QScriptValue& value, int depth = 0);

    // How long the script has run on its own, without coming into the program; 0 while it is in the
    // program (a call acting or waiting) or not running.
    qint64 ownRunningMs() const;
    // Whether the script's own code runs now: not inside a call into the program, and not done.
    bool runsOnItsOwn() const;
    // How long the script's outermost call into the program has lasted (handlers the program runs inside
    // it included), 0 when none is under way; its name. The name is read from any thread.
    qint64 callMs() const;
    QString callName() const;
    // Runs the script's top level, on its own from its first line.
    QScriptValue runTopLevel(const QString& program);
    // The value's text by its own toString(), which may be the script's: run as the script's own code,
    // under the watch, even after the evaluation that threw it has returned.
    QString textOfOwn(const QScriptValue& value);
    // From now on nothing of the script acts: every call throws, no handler is called. From any thread.
    void close() { m_closed = true; }

private:
    struct Seen
    {
        QPointer<QObject> object;
        QScriptValue view;
        EScriptCalls calls = EScriptCalls::Program;
        QString name;
    };
    // What one of the route's functions stands for: the member it reaches by name or signature, or the
    // signal (by its view's object) whose connect() or disconnect() it is.
    struct Entry
    {
        CScriptCallGate* gate = nullptr;
        EScriptAccess access = EScriptAccess::Call;
        QByteArray member;
        // For a signal's own functions: the object's id.
        quint32 object = 0;
        // The engine's function that stands for it.
        QScriptValue function;
    };
    struct Connection
    {
        QScriptValue handler;
        QScriptValue receiver;
        QScriptValue handOver;
    };
    struct Call;

    static QScriptValue route(QScriptContext* context, QScriptEngine* engine, void* entry);
    static QScriptValue handOver(QScriptContext* context, QScriptEngine* engine, void* gate);
    QScriptValue take(QScriptContext* context, const Entry& entry);
    QScriptValue callMethod(QScriptContext* context, const Seen& seen, const QByteArray& member);
    QScriptValue readProperty(QScriptContext* context, const Seen& seen, const QByteArray& name);
    QScriptValue writeProperty(QScriptContext* context, const Seen& seen, const QByteArray& name);
    // The view of the object's signal: a function whose call (an emission) is refused, with connect()
    // and disconnect() of its own.
    QScriptValue signalView(quint32 id, const QByteArray& signature);
    QScriptValue connectSignal(QScriptContext* context, const Seen& seen, const QByteArray& signature, bool connect);
    QScriptValue builtIn(QScriptContext* context, const Seen& seen, const QByteArray& member);

    // The function of the route for the access and member, one for every view.
    QScriptValue function(EScriptAccess access, const QByteArray& member, quint32 object = 0);
    // The object's id when the value is one of the views, else 0.
    quint32 idOf(const QScriptValue& value) const;
    // Why the call may not act now, naming it; empty when it may. Waits for the call's turn when a flow
    // has been asked for and not begun.
    QString refusal(const Seen& seen, const QString& named, EScriptAccess access, bool reads,
                    const QVariantList& arguments);
    // Why the call, its arguments already values, may not act now: the route's refusal (logged), or its
    // object gone; empty when it acts.
    QString admission(const Seen& seen, const QString& named, EScriptAccess access, bool reads,
                      const QVariantList& arguments);
    QString calledName(const Seen& seen, const QString& member) const;
    // A script's value as the parameter type asks (may run the script's conversion code); false, with
    // the reason, when it cannot be one.
    bool toParameter(const QScriptValue& value, int type, QVariant* out, QString* why);
    bool toParameterRead(const QScriptValue& value, int type, QVariant* out, QString* why);
    // True, with the reason, when reading a part of a value threw (a getter of the script's).
    bool readFailed(QString* why) const;
    // What is left of what one value may bring into the program.
    struct Budget
    {
        quint64 values;
        qint64 characters;
        Budget();
        // False, with the reason, when the value holds more values than are left.
        bool take(quint64 count, QString* why);
    };
    // The value as text (its own conversion, run by the engine), false with the reason when it cannot be
    // one or is longer than the budget leaves.
    bool toText(const QScriptValue& value, QString* out, QString* why, Budget& budget);
    QVariant plain(const QScriptValue& value, QString* why, Budget& budget, int depth = 0);
    QScriptValue toScript(const QVariant& value, int depth = 0);
    void defineAccessor(const QScriptValue& view, const QString& name, const QScriptValue& access);

    QScriptEngine* m_engine;
    QHash<quint32, Seen> m_seen;
    QHash<QObject*, quint32> m_ids;
    quint32 m_nextId = 1;
    std::deque<Entry> m_entries;
    QHash<QPair<int, QByteArray>, QScriptValue> m_functions;
    QHash<QPair<quint32, QByteArray>, QScriptValue> m_signals;
    QHash<QPair<quint32, QByteArray>, QList<Connection>> m_connections;
    QScriptValue m_objectPrototype;
    QScriptValue m_arrayPrototype;
    // The summed length of an object's own enumerable keys, with the engine's own hasOwnProperty taken
    // before any script could replace it.
    QScriptValue m_keysLength;
    // Object.defineProperty as the engine began, before any script could replace it.
    QScriptValue m_defineProperty;
    QScriptValue m_textOf;
    // The call of the script now waiting for its turn, if any.
    QString m_waiting;
    // How deep the script is in the program's calls, and since when it runs on its own.
    int m_inProgram = 0;
    // How deep the script is in its calls into the program, counted across the handlers run inside them,
    // since when the outermost one lasts, and its name.
    int m_callDepth = 0;
    QElapsedTimer m_callClock;
    mutable std::mutex m_callNameLock;
    QString m_callName;
    // The script's code now on the stack (its top level and its handlers), and the handlers among them
    // that the engine let in while the script ran on its own (its events let through in a long loop).
    int m_scriptFrames = 0;
    int m_handlersInsideOwnRun = 0;
    QElapsedTimer m_ownRun;
    // The script's conversions the program runs outside an evaluation (an uncaught exception's text).
    int m_ownConversions = 0;
    std::atomic<bool> m_closed{false};
};

} // namespace ZYX_zox2
