#pragma once
// A script is one more user at the window's door. Every value that brings a program object to a script
// passes this gate on its way (the objects registered by name, what a call or a property read hands back,
// named children, what signals bring to the script's handlers), and with it every object the value holds
// (the arrays of findChildren(), lists, maps, variants): the script sees each object only as the gate's
// view of it, so that each call and property write it makes into the program takes its turn as the
// user's commands do. Inside the wait of a flow (a Save As waiting for its options, an open waiting for
// its read) only answers to that flow's own dialog and the reads (scriptReads.h) go through: any other
// call is refused with a script error that names it. Acting there would change the picture the flow
// works on, and waiting there would hold the flow for ever. Outside a flow's wait every call acts at
// once; the flows a call starts take their own turns.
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

    QHash<QObject*, Seen> m_seen;
    // The views of the signals, by object and signal name.
    QHash<QObject*, QHash<QString, QScriptValue>> m_signals;
    // The prototype of the plain objects the engine makes of maps.
    QScriptValue m_objectPrototype;
};

} // namespace ZYX_zox2
