#include "scriptCallGate.h"

#include "scriptKeptOut.h"
#include "scriptReads.h"

#include "utilsDll/flowGuard.h"
#include "utilsDll/logger.h"

#include <QApplication>
#include <QMetaMethod>
#include <QObject>
#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptString>
#include <QScriptValueIterator>
#include <QWidget>

namespace ZYX_zox2 {

namespace {

const char* const kGateProperty = "zyxScriptCallGate";
// How deep the arrays and objects a value holds are looked into: the engine's own (lists of maps of
// lists) are far shallower; a script's own object that holds itself ends the walk here.
constexpr int kDeepestLook = 8;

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

// Whether the member is one the object's class declares below QObject: QObject's own (deleteLater(), the
// object name) are not.
bool isOwnMember(const QObject* object, const QString& member, bool write)
{
    const QByteArray wanted = member.toLatin1();
    const QMetaObject* meta = object->metaObject();
    if (write)
        return meta->indexOfProperty(wanted.constData()) >= QObject::staticMetaObject.propertyCount();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == wanted || method.methodSignature() == wanted)
            return true;
    }
    return false;
}

// Whether the name is one of the object's properties, those of its class or set on it at run time.
bool isObjectProperty(const QObject* object, const QString& name)
{
    const QByteArray wanted = name.toLatin1();
    return object->metaObject()->indexOfProperty(wanted.constData()) >= 0
           || object->dynamicPropertyNames().contains(wanted);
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

// A signal's connect(function), connect(thisObject, function) or connect(thisObject, "functionName"),
// and the same for disconnect: the function and the object it is called on (undefined for none).
bool handlerOf(QScriptContext* context, QScriptValue* receiver, QScriptValue* handler)
{
    if (context->argumentCount() == 0)
        return false;
    if (context->argumentCount() == 1) {
        *receiver = context->engine()->undefinedValue();
        *handler = context->argument(0);
    } else {
        *receiver = context->argument(0);
        const QScriptValue second = context->argument(1);
        *handler = second.isFunction() ? second : receiver->property(second.toString());
    }
    return handler->isFunction();
}

} // namespace

CScriptCallGate::CScriptCallGate(QScriptEngine* engine)
    : QScriptClass(engine)
{
    engine->setProperty(kGateProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    m_objectPrototype = engine->globalObject().property(QStringLiteral("Object")).property(QStringLiteral("prototype"));
    // Taken now, before any script could put its own functions where the engine looks for them.
    QObject probe;
    const QScriptValue probeWrapper = engine->newQObject(&probe);
    m_wrapperPrototype = engine->newObject();
    m_wrapperPrototype.setPrototype(engine->nullValue());
    for (const char* name : {"findChild", "findChildren", "toString"}) {
        const QScriptValue function = probeWrapper.prototype().property(QLatin1String(name));
        m_objectFunctions.insert(QLatin1String(name), function);
        m_wrapperPrototype.setProperty(QLatin1String(name), function);
    }
    const QScriptValue probeSignal = probeWrapper.property(QStringLiteral("destroyed"));
    m_connect = probeSignal.property(QStringLiteral("connect"));
    m_disconnect = probeSignal.property(QStringLiteral("disconnect"));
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
        QScriptValue wrapper = engine()->newQObject(object);
        wrapper.setPrototype(m_wrapperPrototype);
        seen.view = engine()->newObject(this, wrapper);
        it = m_seen.insert(object, seen);
        QObject::connect(object, &QObject::destroyed, engine(), [this, object] {
            m_seen.remove(object);
            m_signals.remove(object);
        });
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

QScriptValue CScriptCallGate::shown(const QScriptValue& value, int depth)
{
    if (value.scriptClass() == this)
        return value;
    if (value.isQObject())
        return view(value.toQObject());
    if (value.isVariant()) {
        const QVariant variant = value.toVariant();
        return QMetaType::typeFlags(variant.userType()) & QMetaType::PointerToQObject
                   ? view(qvariant_cast<QObject*>(variant))
                   : value;
    }
    // The engine turns lists into arrays and maps into plain objects; what they hold is shown in place.
    const bool plainObject = value.isObject() && !value.isFunction() && !value.isArray() && !value.scriptClass()
                             && value.prototype().strictlyEquals(m_objectPrototype);
    if (depth >= kDeepestLook || !(value.isArray() || plainObject))
        return value;
    QScriptValueIterator it(value);
    while (it.hasNext()) {
        it.next();
        const QScriptValue held = it.value();
        const QScriptValue heldShown = shown(held, depth + 1);
        if (!heldShown.strictlyEquals(held))
            it.setValue(heldShown);
    }
    return value;
}

QScriptValue CScriptCallGate::member(const QScriptValue& wrapped, const QScriptString& name) const
{
    const QString text = name.toString();
    // The engine answers __proto__ of any object: here it would be the wrappers' prototype.
    if (text == QLatin1String("__proto__"))
        return QScriptValue();
    const QScriptValue own = wrapped.property(name, QScriptValue::ResolveLocal);
    return own.isValid() ? own : m_objectFunctions.value(text);
}

QScriptClass::QueryFlags CScriptCallGate::queryProperty(const QScriptValue& object, const QScriptString& name,
                                                        QueryFlags flags, uint*)
{
    // What the object shows, the view shows; what a script adds to the view stays on the view. Only the
    // object's properties are written through: a function the script puts in place of a method would be
    // called with the wrapper as `this`.
    const QScriptValue wrapped = object.data();
    if (!member(wrapped, name).isValid())
        return QueryFlags();
    QObject* target = wrapped.toQObject();
    const bool writable = target && isObjectProperty(target, name.toString());
    return flags & (writable ? HandlesReadAccess | HandlesWriteAccess : HandlesReadAccess);
}

QScriptValue CScriptCallGate::property(const QScriptValue& object, const QScriptString& name, uint)
{
    const QScriptValue wrapped = object.data();
    const QScriptValue value = member(wrapped, name);
    QObject* target = wrapped.toQObject();
    if (!value.isFunction() || !target)
        return shown(value);
    if (isMethod(target, name.toString(), true))
        return signalView(target, wrapped, name.toString(), value);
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

QScriptValue CScriptCallGate::signalView(QObject* object, const QScriptValue& wrapped, const QString& name,
                                         const QScriptValue& signal)
{
    QScriptValue& known = m_signals[object][name];
    if (known.isValid())
        return known;
    QScriptValue call = engine()->newObject();
    call.setProperty(QStringLiteral("function"), signal);
    call.setProperty(QStringLiteral("target"), wrapped);
    call.setProperty(QStringLiteral("member"), name);
    call.setProperty(QStringLiteral("signal"), true);
    call.setProperty(QStringLiteral("connections"), engine()->newArray());
    QScriptValue gated = engine()->newFunction(&CScriptCallGate::callThroughGate, this);
    gated.setData(call);
    const auto fixed = QScriptValue::ReadOnly | QScriptValue::Undeletable;
    QScriptValue connect = engine()->newFunction(&CScriptCallGate::connectThroughGate, this);
    connect.setData(call);
    gated.setProperty(QStringLiteral("connect"), connect, fixed);
    QScriptValue disconnect = engine()->newFunction(&CScriptCallGate::disconnectThroughGate, this);
    disconnect.setData(call);
    gated.setProperty(QStringLiteral("disconnect"), disconnect, fixed);
    known = gated;
    return gated;
}

QScriptValue CScriptCallGate::connectThroughGate(QScriptContext* context, QScriptEngine* engine, void* data)
{
    auto* gate = static_cast<CScriptCallGate*>(data);
    const QScriptValue call = context->callee().data();
    QScriptValue receiver;
    QScriptValue handler;
    if (!handlerOf(context, &receiver, &handler)) {
        return context->throwError(
            QScriptContext::TypeError,
            gate->signalUseName(call, QLatin1String(".connect()")) + QStringLiteral(": no function to connect"));
    }
    QScriptValue hand = engine->newObject();
    hand.setProperty(QStringLiteral("handler"), handler);
    hand.setProperty(QStringLiteral("receiver"), receiver);
    QScriptValue wrapper = engine->newFunction(&CScriptCallGate::handOver, gate);
    wrapper.setData(hand);
    const QScriptValue signal = call.property(QStringLiteral("function"));
    const QScriptValue result = gate->m_connect.call(signal, QScriptValueList{wrapper});
    if (engine->hasUncaughtException())
        return result;
    hand.setProperty(QStringLiteral("wrapper"), wrapper);
    QScriptValue connections = call.property(QStringLiteral("connections"));
    connections.setProperty(connections.property(QStringLiteral("length")).toUInt32(), hand);
    return result;
}

QScriptValue CScriptCallGate::disconnectThroughGate(QScriptContext* context, QScriptEngine* engine, void* data)
{
    auto* gate = static_cast<CScriptCallGate*>(data);
    const QScriptValue call = context->callee().data();
    QScriptValue receiver;
    QScriptValue handler;
    const bool given = handlerOf(context, &receiver, &handler);
    const QScriptValue connections = call.property(QStringLiteral("connections"));
    const quint32 count = connections.property(QStringLiteral("length")).toUInt32();
    for (quint32 i = 0; given && i < count; ++i) {
        const QScriptValue hand = connections.property(i);
        if (!hand.property(QStringLiteral("handler")).strictlyEquals(handler)
            || !hand.property(QStringLiteral("receiver")).strictlyEquals(receiver))
            continue;
        const QScriptValue signal = call.property(QStringLiteral("function"));
        const QScriptValueList wrapper{hand.property(QStringLiteral("wrapper"))};
        const QScriptValue result = gate->m_disconnect.call(signal, wrapper);
        if (engine->hasUncaughtException())
            return result;
        QScriptValue kept = engine->newArray();
        for (quint32 j = 0, k = 0; j < count; ++j) {
            if (j != i)
                kept.setProperty(k++, connections.property(j));
        }
        QScriptValue(call).setProperty(QStringLiteral("connections"), kept);
        return result;
    }
    return context->throwError(gate->signalUseName(call, QLatin1String(".disconnect()"))
                               + QStringLiteral(": that function is not connected"));
}

QScriptValue CScriptCallGate::handOver(QScriptContext* context, QScriptEngine* engine, void* data)
{
    auto* gate = static_cast<CScriptCallGate*>(data);
    const QScriptValue hand = context->callee().data();
    QScriptValueList arguments;
    for (int i = 0; i < context->argumentCount(); ++i)
        arguments << gate->shown(context->argument(i));
    const QScriptValue receiver = hand.property(QStringLiteral("receiver"));
    // An exception the handler throws stays the engine's: the runner fails the run with it. A handler
    // connected without its object is called on the global object, never on what the engine called it on.
    return hand.property(QStringLiteral("handler"))
        .call(receiver.isObject() ? receiver : engine->globalObject(), arguments);
}

QScriptValue CScriptCallGate::callThroughGate(QScriptContext* context, QScriptEngine* engine, void* data)
{
    auto* gate = static_cast<CScriptCallGate*>(data);
    const QScriptValue call = context->callee().data();
    const QScriptValue target = call.property(QStringLiteral("target"));
    if (call.property(QStringLiteral("signal")).toBool()) {
        const QString refused =
            QStringLiteral("%1 refused: a script connects handlers to the program's signals but does not emit them")
                .arg(gate->signalUseName(call, QLatin1String("()")));
        ZYX_LOG('W', refused);
        return context->throwError(refused);
    }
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
    if (!target)
        return QString();
    const Seen seen = m_seen.value(target);
    const bool isWrite = member.endsWith(QLatin1Char('='));
    // Without its " =" or "()".
    const QString method = member.left(member.size() - 2);
    const QString methodName = method.section(QLatin1Char('('), 0, 0);
    const bool isCall = !isWrite && isMethod(target, method, false);
    if (isCall) {
        const QString keptOut = scriptKeptOutReason(target, methodName);
        if (!keptOut.isEmpty())
            return QStringLiteral("%1 refused: %2").arg(calledName(target, member), keptOut);
    }
    // The runner's own objects live as long as the run: a script uses their commands, not QObject's.
    if (seen.calls != EScriptCalls::Program && (isWrite || isCall) && !isOwnMember(target, method, isWrite)) {
        return QStringLiteral("%1 refused: %2 takes only %3")
            .arg(calledName(target, member), calledName(target, QString()).chopped(1),
                 seen.calls == EScriptCalls::KeptAnswers ? QStringLiteral("answers for the dialogs to come")
                                                         : QStringLiteral("its own commands"));
    }
    if (seen.calls == EScriptCalls::KeptAnswers)
        return QString();
    // Only the object's own methods and properties reach the program (toString, findChildren and the
    // like only read), and of its methods not those that only read.
    if (!isWrite && (!isCall || isScriptRead(target, methodName)))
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
    if (answers || takeCallTurn(calledName(target, member)))
        return QString();
    return QStringLiteral("%1 refused: another flow is under way, and inside it only its own dialog "
                          "takes answers")
        .arg(calledName(target, member));
}

QString CScriptCallGate::calledName(QObject* target, const QString& member) const
{
    if (!target)
        return member;
    const Seen seen = m_seen.value(target);
    const QString name = !seen.name.isEmpty()          ? seen.name
                         : !target->objectName().isEmpty() ? target->objectName()
                                                           : QString::fromLatin1(target->metaObject()->className());
    return name + QLatin1Char('.') + member;
}

QString CScriptCallGate::signalUseName(const QScriptValue& call, QLatin1String use) const
{
    return calledName(call.property(QStringLiteral("target")).toQObject(),
                      call.property(QStringLiteral("member")).toString() + use);
}

} // namespace ZYX_zox2
