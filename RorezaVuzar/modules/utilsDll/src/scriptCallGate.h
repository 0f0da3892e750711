#pragma once
// A script is one more user at the window's door. Every object a script reaches (those registered by
// name, the objects calls hand back, named children, the objects signals bring to the script's handlers)
// is shown to it through this gate, so that each call and property write it makes into the program takes
// its turn as the user's commands do. Inside the wait of a flow (a Save As waiting for its options, an
// open waiting for its read) only answers to that flow's own dialog go through: any other call is refused
// with a script error that names it. Acting there would change the picture the flow works on, and
// waiting there would hold the flow for ever. Outside a flow's wait every call acts at once; the flows a
// call starts take their own turns.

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
    // Why the call may not act now, naming it; empty when it may.
    QString refusal(QObject* target, const QString& member, const QScriptValueList& arguments) const;
    // A value for the script: objects as views.
    QScriptValue shown(const QScriptValue& value);

    QHash<QObject*, Seen> m_seen;
};

} // namespace ZYX_zox2
