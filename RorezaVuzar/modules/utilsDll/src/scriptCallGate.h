#pragma once
// A script is one more user at the window's door. Every value that brings a program object to a script
// passes this gate on its way (the objects registered by name, what a call or a property read hands back,
// named children, what signals bring to the script's handlers), and with it every object the value holds
// (the arrays of findChildren(), lists, maps, variants): the script sees each object only as the gate's
// view of it, so that each call and property write it makes into the program takes its turn as the
// user's commands do. Inside a flow (a Save As waiting for its options, an open waiting for its read,
// and what the flow's own code sets off: a handler of the title it changes) only answers to that flow's
// own dialog and the reads (scriptReads.h) go through: any other call is refused with a script error
// that names it. Acting there would change the picture the flow works on, and waiting there would hold
// the flow for ever. A flow is under way from its command: between a Save As command and its dialog a
// call waits, the window turning, until the Save As has run. With no flow under way every call acts at
// once; the flows a call starts take their own turns. Whether a call may act is decided as it is made,
// whenever the script took the view or the function it calls.
//
// The view is the only form in which a script holds a program object. The engine's own wrapper of the
// object stays inside the gate: it shows only the object's own members (no prototype a script could add
// a function to and call with the wrapper as `this`), and the gate calls them from C++.
//
// The runner's own objects (`scripting`, and the kept answers of `messageBoxes` and `nativeDialogs`)
// take their own commands and nothing of QObject's (no deleteLater(), no new object name): they live as
// long as the run. A few calls a script never makes, whenever it comes (scriptKeptOut.h).
//
// A script connects its handlers to the program's signals but never emits one: a signal tells what the
// program did, and an emission would tell it of a save or a render that never ran (or hide one that
// did). The emission is refused with a script error that names it, whenever it comes.

#include <QHash>
#include <QScriptClass>
#include <QScriptContext>
#include <QScriptValue>
#include <QString>

class QObject;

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

class CScriptCallGate : public QScriptClass
{
public:

    explicit CScriptCallGate(QScriptEngine* engine);

    // The script's view of the object: its signals, slots, properties and named children as the engine
    // shows them, every call and property write passing the gate. One view per object; a name or kind
    // given later (by a registration) replaces the one it was first seen with.
    QScriptValue view(QObject* object, EScriptCalls calls = EScriptCalls::Program, const QString& name = QString());
    // The object a view or the engine's own wrapper shows; null for any other value.
    QObject* objectOf(const QScriptValue& value) const;

    QueryFlags queryProperty(const QScriptValue& object, const QScriptString& name, QueryFlags flags,
                             uint* id) override;
    QScriptValue property(const QScriptValue& object, const QScriptString& name, uint id) override;
    void setProperty(QScriptValue& object, const QScriptString& name, uint id, const QScriptValue& value) override;
    QScriptValue::PropertyFlags propertyFlags(const QScriptValue& object, const QScriptString& name, uint id) override;
    QString name() const override;

private:
    struct Seen
    {
        QScriptValue view;
        EScriptCalls calls = EScriptCalls::Program;
        QString name;
    };

    static QScriptValue callThroughGate(QScriptContext* context, QScriptEngine* engine, void* gate);
    // A signal's connect() and disconnect(): the script's handler is called through a hand-over that
    // shows it what the signal brings.
    static QScriptValue connectThroughGate(QScriptContext* context, QScriptEngine* engine, void* gate);
    static QScriptValue disconnectThroughGate(QScriptContext* context, QScriptEngine* engine, void* gate);
    static QScriptValue handOver(QScriptContext* context, QScriptEngine* engine, void* gate);
    // The script's view of one signal of the object: calling it is refused; connect() and disconnect()
    // act on the signal. One per signal and object, so that a disconnect finds its connect.
    QScriptValue signalView(QObject* object, const QScriptValue& wrapped, const QString& name,
                            const QScriptValue& signal);
    // Why the call may not act now, naming it; empty when it may.
    QString refusal(QObject* target, const QString& member, const QScriptValueList& arguments) const;
    // What the script's call of a view's member names: the registered name or the object's own.
    QString calledName(QObject* target, const QString& member) const;
    // What a script's use of the signal that a signal view's `call` describes names: the signal's
    // calledName() with `use` after it ("()" for an emission, ".connect()", ".disconnect()").
    QString signalUseName(const QScriptValue& call, QLatin1String use) const;
    // A value for the script: objects as views, also inside the arrays and plain objects that hold them.
    QScriptValue shown(const QScriptValue& value, int depth = 0);
    // What the engine's wrapper holds under the name of its own (the object's properties, methods and
    // named children) or among the engine's functions of every wrapper; invalid for anything else.
    QScriptValue member(const QScriptValue& wrapped, const QScriptString& name) const;

    QHash<QObject*, Seen> m_seen;
    // The views of the signals, by object and signal name.
    QHash<QObject*, QHash<QString, QScriptValue>> m_signals;
    // The prototype of the plain objects the engine makes of maps.
    QScriptValue m_objectPrototype;
    // The engine's own functions of every QObject wrapper (findChild, findChildren, toString), taken
    // before any script ran, and the prototype of the wrappers, which holds them and nothing else.
    QHash<QString, QScriptValue> m_objectFunctions;
    QScriptValue m_wrapperPrototype;
    // The engine's own connect() and disconnect() of a signal, taken before any script ran.
    QScriptValue m_connect;
    QScriptValue m_disconnect;
};

} // namespace ZYX_zox2
