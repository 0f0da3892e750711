#include "scriptCallGate.h"

#include "utilsDll/flowGuard.h"
#include "utilsDll/logger.h"

#include <QApplication>
#include <QMetaMethod>
#include <QObject>
#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptString>
#include <QWidget>

namespace ZYX_zox2 {

namespace {

const char* const kGateProperty = "zyxScriptCallGate";

// Whether the member is one of the object's signals (signal true) or other methods, by name or signature.
bool isMethod(const QObject* object, const QString& member, bool signal)
{
    const QByteArray wanted = member.toLatin1();
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if ((method.methodType() == QMetaMethod::Signal) == signal
            && (method.name() == wanted || method.methodSignature() == wanted))
            return true;
    }
    return false;
}

CScriptCallGate* gateOf(QScriptEngine* engine)
{
    return reinterpret_cast<CScriptCallGate*>(engine->property(kGateProperty).value<quintptr>());
}

// Whatever the engine hands a script as an object (a slot's result, a signal's argument) is a view.
template <class T>
QScriptValue objectToScript(QScriptEngine* engine, T* const& object)
{
    CScriptCallGate* gate = gateOf(engine);
    return gate ? gate->view(object) : engine->newQObject(object);
}

template <class T>
void objectFromScript(const QScriptValue& value, T*& object)
{
    CScriptCallGate* gate = value.engine() ? gateOf(value.engine()) : nullptr;
    object = qobject_cast<T*>(gate ? gate->objectOf(value) : value.toQObject());
}

} // namespace

CScriptCallGate::CScriptCallGate(QScriptEngine* engine)
    : QScriptClass(engine)
{
    engine->setProperty(kGateProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    qScriptRegisterMetaType<QObject*>(engine, objectToScript<QObject>, objectFromScript<QObject>);
    qScriptRegisterMetaType<QWidget*>(engine, objectToScript<QWidget>, objectFromScript<QWidget>);
}

QScriptValue CScriptCallGate::view(QObject* object, EScriptCalls calls, const QString& name)
{
    if (!object)
        return engine()->nullValue();
    auto it = m_seen.find(object);
    if (it == m_seen.end()) {
        Seen seen;
        seen.view = engine()->newObject(this, engine()->newQObject(object));
        it = m_seen.insert(object, seen);
        QObject::connect(object, &QObject::destroyed, engine(), [this, object] { m_seen.remove(object); });
    }
    // A registration names the object and says what its calls reach.
    if (!name.isEmpty()) {
        it->calls = calls;
        if (it->name.isEmpty())
            it->name = name;
    }
    return it->view;
}

QObject* CScriptCallGate::objectOf(const QScriptValue& value) const
{
    return value.scriptClass() == static_cast<const QScriptClass*>(this) ? value.data().toQObject() : value.toQObject();
}

QScriptValue CScriptCallGate::shown(const QScriptValue& value)
{
    return value.isQObject() ? view(value.toQObject()) : value;
}

QScriptClass::QueryFlags CScriptCallGate::queryProperty(const QScriptValue& object, const QScriptString& name,
                                                        QueryFlags flags, uint*)
{
    // What the object shows, the view shows; what a script adds to the view stays on the view.
    if (!object.data().property(name).isValid())
        return QueryFlags();
    return flags & (HandlesReadAccess | HandlesWriteAccess);
}

QScriptValue CScriptCallGate::property(const QScriptValue& object, const QScriptString& name, uint)
{
    const QScriptValue wrapped = object.data();
    const QScriptValue value = wrapped.property(name);
    QObject* target = wrapped.toQObject();
    // A signal stays the engine's own: a script connects its handlers to it.
    if (!value.isFunction() || !target || isMethod(target, name.toString(), true))
        return shown(value);
    QScriptValue call = engine()->newObject();
    call.setProperty(QStringLiteral("function"), value);
    call.setProperty(QStringLiteral("target"), wrapped);
    call.setProperty(QStringLiteral("member"), name.toString());
    QScriptValue gated = engine()->newFunction(&CScriptCallGate::callThroughGate, this);
    gated.setData(call);
    return gated;
}

void CScriptCallGate::setProperty(QScriptValue& object, const QScriptString& name, uint, const QScriptValue& value)
{
    QScriptValue wrapped = object.data();
    const QScriptValue passed = value.scriptClass() == this ? value.data() : value;
    const QString refused = refusal(wrapped.toQObject(), name.toString() + QStringLiteral(" ="), {passed});
    if (!refused.isEmpty()) {
        ZYX_LOG('W', refused);
        engine()->currentContext()->throwError(refused);
        return;
    }
    wrapped.setProperty(name, passed);
}

QScriptValue::PropertyFlags CScriptCallGate::propertyFlags(const QScriptValue& object, const QScriptString& name, uint)
{
    return object.data().propertyFlags(name);
}

QString CScriptCallGate::name() const
{
    return QStringLiteral("QObject");
}

QScriptValue CScriptCallGate::callThroughGate(QScriptContext* context, QScriptEngine* engine, void* data)
{
    auto* gate = static_cast<CScriptCallGate*>(data);
    const QScriptValue call = context->callee().data();
    const QScriptValue target = call.property(QStringLiteral("target"));
    QScriptValueList arguments;
    QScriptValue passed = engine->newArray(uint(context->argumentCount()));
    for (int i = 0; i < context->argumentCount(); ++i) {
        QScriptValue argument = context->argument(i);
        if (argument.scriptClass() == gate)
            argument = argument.data();
        arguments << argument;
        passed.setProperty(quint32(i), argument);
    }
    const QString member = call.property(QStringLiteral("member")).toString();
    const QString refused = gate->refusal(target.toQObject(), member + QStringLiteral("()"), arguments);
    if (!refused.isEmpty()) {
        ZYX_LOG('W', refused);
        return context->throwError(refused);
    }
    // An exception the call throws stays the engine's: it goes on to the script.
    return gate->shown(call.property(QStringLiteral("function")).call(target, passed));
}

QString CScriptCallGate::refusal(QObject* target, const QString& member, const QScriptValueList& arguments) const
{
    if (!target || !isInsideAFlowsWait())
        return QString();
    const Seen seen = m_seen.value(target);
    if (seen.calls == EScriptCalls::KeptAnswers)
        return QString();
    // Only the object's own methods and properties reach the program (toString, findChild and the like
    // only read).
    const bool isWrite = member.endsWith(QLatin1Char('='));
    if (!isWrite && !isMethod(target, member.left(member.size() - 2), false))
        return QString();
    // The flow waits for the dialog it shows: a call on that dialog or on a control inside it answers it.
    QWidget* dialog = QApplication::activeModalWidget();
    const auto answersTheDialog = [dialog](QObject* object) {
        for (; dialog && object; object = object->parent()) {
            if (object == dialog)
                return true;
        }
        return false;
    };
    bool answers = seen.calls == EScriptCalls::Arguments || answersTheDialog(target);
    for (const QScriptValue& argument : arguments) {
        QObject* object = objectOf(argument);
        if (object && m_seen.value(object).calls == EScriptCalls::Program && !answersTheDialog(object))
            answers = false;
    }
    if (answers)
        return QString();
    const QString name = !seen.name.isEmpty()          ? seen.name
                         : !target->objectName().isEmpty() ? target->objectName()
                                                           : QString::fromLatin1(target->metaObject()->className());
    return QStringLiteral("%1.%2 refused: another flow is under way, and inside its wait only its own dialog "
                          "takes answers")
        .arg(name, member);
}

} // namespace ZYX_zox2
