#include "scriptCallGate.h"

#include "scriptKeptOut.h"
#include "utilsDll/scriptRead.h"

#include "utilsDll/flowGuard.h"
#include "utilsDll/logger.h"

#include <QApplication>
#include <QDateTime>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QScriptEngine>
#include <QScriptValueIterator>
#include <QSet>
#include <QWidget>

#include <array>
#include <cmath>
#include <limits>

namespace ZYX_zox2 {

namespace {

const char* const kGateProperty = "zyxScriptCallGate";
// How deep the lists and maps a value holds are looked into: the program's own are far shallower; a
// script's own object that holds itself ends the walk here.
constexpr int kDeepestLook = 8;
// What one argument of a call brings into the program at most: the values of its lists and maps, and
// the characters of its texts. A script's value costs it little (a sparse array of 2^32 - 1 elements, a
// string doubled 28 times); made plain in the program it would hold the window for long or take more
// memory than the process has.
constexpr quint32 kMostValues = 1u << 20;
constexpr qint64 kMostCharacters = qint64(1) << 24;
// QMetaMethod::invoke takes at most ten arguments.
constexpr int kMostArguments = 10;

// Whether a number fits the numeric parameter type without wrapping (a fraction is cut, as the engine
// cuts it; not-a-number stays the 0 it always was). A floating type takes any number.
bool numberFits(double number, int type)
{
    if (std::isnan(number) || type == QMetaType::Double || type == QMetaType::Float)
        return true;
    const auto within = [number](auto lowest, auto highest) {
        return number > double(lowest) - 1.0 && number < double(highest) + 1.0;
    };
    switch (type) {
    case QMetaType::Int: return within(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    case QMetaType::UInt: return within(0u, std::numeric_limits<uint>::max());
    case QMetaType::Long: return within(std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
    case QMetaType::ULong: return within(0ul, std::numeric_limits<ulong>::max());
    case QMetaType::LongLong: return within(std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::max());
    case QMetaType::ULongLong: return within(0ull, std::numeric_limits<qulonglong>::max());
    case QMetaType::Short: return within(std::numeric_limits<short>::min(), std::numeric_limits<short>::max());
    case QMetaType::UShort: return within(0, std::numeric_limits<ushort>::max());
    case QMetaType::Char:
    case QMetaType::SChar: return within(std::numeric_limits<signed char>::min(), std::numeric_limits<signed char>::max());
    case QMetaType::UChar: return within(0, std::numeric_limits<uchar>::max());
    default: return true;
    }
}

const auto kMemberFlags = QScriptValue::ReadOnly | QScriptValue::Undeletable | QScriptValue::SkipInEnumeration;

CScriptCallGate* gateOf(QScriptEngine* engine)
{
    return reinterpret_cast<CScriptCallGate*>(engine->property(kGateProperty).value<quintptr>());
}

// Whatever the engine itself hands a script as an object (what a signal brings) is a view.
template <class T>
QScriptValue objectToScript(QScriptEngine* engine, T* const& object)
{
    CScriptCallGate* gate = gateOf(engine);
    return gate ? gate->view(object) : engine->nullValue();
}

template <class T>
void objectFromScript(const QScriptValue& value, T*& object)
{
    CScriptCallGate* gate = value.engine() ? gateOf(value.engine()) : nullptr;
    object = gate ? qobject_cast<T*>(gate->objectOf(value)) : nullptr;
}

// Qt Script registers its values with the meta-type system by name only.
int scriptValueType()
{
    static const int type = QMetaType::type("QScriptValue");
    return type;
}

bool isQObjectPointer(int type)
{
    return type == QMetaType::QObjectStar || (QMetaType::typeFlags(type) & QMetaType::PointerToQObject);
}

// The methods a script sees of a class: its slots and invokable methods, and its signals, not the private.
bool isShown(const QMetaMethod& method)
{
    return method.access() != QMetaMethod::Private && method.methodType() != QMetaMethod::Constructor;
}

QString displayed(const QByteArray& member)
{
    const int parenthesis = member.indexOf('(');
    return QString::fromLatin1(parenthesis < 0 ? member : member.left(parenthesis)) + QStringLiteral("()");
}

} // namespace

struct CScriptCallGate::Call
{
    CScriptCallGate* gate;
    Call(CScriptCallGate* g, const QString& named)
        : gate(g)
    {
        ++gate->m_inProgram;
        if (gate->m_callDepth++ == 0) {
            gate->m_callClock.start();
            const std::lock_guard<std::mutex> lock(gate->m_callNameLock);
            gate->m_callName = named;
        }
    }
    ~Call()
    {
        --gate->m_inProgram;
        if (--gate->m_callDepth == 0) {
            gate->m_callClock.invalidate();
            const std::lock_guard<std::mutex> lock(gate->m_callNameLock);
            gate->m_callName.clear();
        }
        // A call from a handler let in while the script ran on its own does not bring the script back:
        // the code it came inside still has not returned.
        if (gate->m_handlersInsideOwnRun == 0)
            gate->m_ownRun.restart();
    }
};

CScriptCallGate::CScriptCallGate(QScriptEngine* engine)
    : m_engine(engine)
{
    engine->setProperty(kGateProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    const QScriptValue objectConstructor = engine->globalObject().property(QStringLiteral("Object"));
    m_objectPrototype = objectConstructor.property(QStringLiteral("prototype"));
    m_arrayPrototype = engine->globalObject().property(QStringLiteral("Array")).property(QStringLiteral("prototype"));
    m_defineProperty = objectConstructor.property(QStringLiteral("defineProperty"));
    qScriptRegisterMetaType<QObject*>(engine, objectToScript<QObject>, objectFromScript<QObject>);
    qScriptRegisterMetaType<QWidget*>(engine, objectToScript<QWidget>, objectFromScript<QWidget>);
    // The engine's own String, taken before the script could replace it: a text longer than the program
    // takes comes back as its length, never copied.
    m_textOf = engine->evaluate(QStringLiteral(
        "(function(makeText) { return function(value, most) {"
        " var text = makeText(value); return text.length <= most ? text : text.length; }; })(String)"));
    // A map's keys are text the program takes as well: their length is summed in the engine, before any
    // of them is copied.
    m_keysLength = engine->evaluate(QStringLiteral(
        "(function(hasOwn) { return function(object) {"
        " var length = 0;"
        " for (var key in object) { if (hasOwn.call(object, key)) length += key.length; }"
        " return length; }; })(Object.prototype.hasOwnProperty)"));
    m_ownRun.start();
}

// Outlives the engine (the runner lets the engine go first): the engine's functions point to its entries.
CScriptCallGate::~CScriptCallGate() = default;

qint64 CScriptCallGate::ownRunningMs() const
{
    return runsOnItsOwn() ? m_ownRun.elapsed() : 0;
}

bool CScriptCallGate::runsOnItsOwn() const
{
    return m_inProgram == 0 && (m_engine->isEvaluating() || m_ownConversions > 0);
}

qint64 CScriptCallGate::callMs() const
{
    return m_callDepth > 0 && m_callClock.isValid() ? qMax<qint64>(1, m_callClock.elapsed()) : 0;
}

QString CScriptCallGate::callName() const
{
    const std::lock_guard<std::mutex> lock(m_callNameLock);
    return m_callName;
}

QScriptValue CScriptCallGate::runTopLevel(const QString& program)
{
    m_ownRun.restart();
    ++m_scriptFrames;
    const QScriptValue result = m_engine->evaluate(program, QString(), 1);
    --m_scriptFrames;
    return result;
}

QString CScriptCallGate::textOfOwn(const QScriptValue& value)
{
    const int inProgram = std::exchange(m_inProgram, 0);
    m_ownRun.restart();
    ++m_ownConversions;
    ++m_scriptFrames;
    const QString text = value.toString();
    --m_scriptFrames;
    --m_ownConversions;
    m_inProgram = inProgram;
    return text;
}

// The engine keeps no flag but its getter and setter on an accessor set through setProperty, so that it would
// enumerate and stringify: the accessor is defined as the language does it, neither enumerable nor
// configurable, with the defining function and a descriptor the script cannot reach or change.
void CScriptCallGate::defineAccessor(const QScriptValue& view, const QString& name, const QScriptValue& access)
{
    QScriptValue descriptor = m_engine->newObject();
    descriptor.setPrototype(m_engine->nullValue());
    descriptor.setProperty(QStringLiteral("get"), access);
    descriptor.setProperty(QStringLiteral("set"), access);
    descriptor.setProperty(QStringLiteral("enumerable"), false);
    descriptor.setProperty(QStringLiteral("configurable"), false);
    m_defineProperty.call(QScriptValue(), QScriptValueList{view, name, descriptor});
}

QScriptValue CScriptCallGate::function(EScriptAccess access, const QByteArray& member, quint32 object)
{
    const QPair<int, QByteArray> key(int(access) | int(object << 4), member);
    QScriptValue& known = m_functions[key];
    if (!known.isValid()) {
        m_entries.push_back(Entry{this, access, member, object, QScriptValue()});
        known = m_engine->newFunction(&CScriptCallGate::route, &m_entries.back());
        m_entries.back().function = known;
    }
    return known;
}

QScriptValue CScriptCallGate::view(QObject* object, EScriptCalls calls, const QString& name)
{
    if (!object)
        return m_engine->nullValue();
    quint32 id = m_ids.value(object);
    if (!id) {
        id = m_nextId++;
        Seen seen;
        seen.object = object;
        seen.view = m_engine->newObject();
        seen.view.setData(QScriptValue(id));
        const QMetaObject* meta = object->metaObject();
        QSet<QByteArray> properties;
        // Each member is set once and for good, so that a name that comes twice (an overloaded signal, a
        // method and a signal of one name) keeps the last one, whatever kind each is. True: an accessor.
        QMap<QString, QPair<QScriptValue, bool>> members;
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QByteArray property = meta->property(i).name();
            properties.insert(property);
            members.insert(QString::fromLatin1(property), {function(EScriptAccess::PropertyRead, property), true});
        }
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (!isShown(method) || properties.contains(method.name()))
                continue;
            const bool signal = method.methodType() == QMetaMethod::Signal;
            const QByteArray signature = method.methodSignature();
            if (signal) {
                // A value, not a getter: the engine calls a getter as the program's function, which it
                // cannot once the script's stack is used up, while connect() is called from the script's
                // own code.
                const QScriptValue signalValue = signalView(id, signature);
                members.insert(QString::fromLatin1(method.name()), {signalValue, false});
                members.insert(QString::fromLatin1(signature), {signalValue, false});
                continue;
            }
            members.insert(QString::fromLatin1(method.name()), {function(EScriptAccess::Call, method.name()), false});
            members.insert(QString::fromLatin1(signature), {function(EScriptAccess::Call, signature), false});
        }
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            if (it->second)
                defineAccessor(seen.view, it.key(), it->first);
            else
                seen.view.setProperty(it.key(), it->first, kMemberFlags);
        }
        for (const char* builtIn : {"findChild", "findChildren", "toString"})
            seen.view.setProperty(QLatin1String(builtIn), function(EScriptAccess::Call, builtIn), kMemberFlags);
        m_seen.insert(id, seen);
        m_ids.insert(object, id);
        QObject::connect(object, &QObject::destroyed, m_engine, [this, object] { m_ids.remove(object); });
    }
    Seen& seen = m_seen[id];
    // A registration names the object and says what its calls reach.
    if (!name.isEmpty()) {
        seen.calls = calls;
        if (seen.name.isEmpty())
            seen.name = name;
    }
    return seen.view;
}

quint32 CScriptCallGate::idOf(const QScriptValue& value) const
{
    if (!value.isObject())
        return 0;
    const QScriptValue data = value.data();
    if (!data.isNumber())
        return 0;
    const quint32 id = data.toUInt32();
    const auto it = m_seen.constFind(id);
    return it != m_seen.constEnd() && it->view.strictlyEquals(value) ? id : 0;
}

QObject* CScriptCallGate::objectOf(const QScriptValue& value) const
{
    const quint32 id = idOf(value);
    return id ? m_seen.value(id).object.data() : nullptr;
}

QScriptValue CScriptCallGate::shown(const QScriptValue& value, int depth)
{
    if (idOf(value))
        return value;
    if (value.isQObject())
        return view(value.toQObject());
    if (value.isVariant())
        return toScript(value.toVariant(), depth);
    const bool plainObject = value.isObject() && !value.isFunction() && !value.isArray()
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

QScriptValue CScriptCallGate::route(QScriptContext* context, QScriptEngine* engine, void* data)
{
    const Entry& entry = *static_cast<const Entry*>(data);
    // Once the script has used up its stack (a recursion too deep, whose error it caught), the engine has
    // no frame for a call it makes from its own code (a getter, a handler) until the script's handler or
    // top level returns: the function is handed its caller's frame, whose object and arguments are not
    // the call's. Nothing is looked up in them.
    if (!context->callee().strictlyEquals(entry.function)) {
        return context->throwError(QScriptContext::RangeError,
                                   QStringLiteral("%1 refused: the script's stack is used up by a recursion it "
                                                  "caught, until the code it runs in returns")
                                       .arg(displayed(entry.member)));
    }
    const QScriptValue result = entry.gate->take(context, entry);
    // The engine takes no "nothing" from a function of the program (it crashes on the first use of
    // one): a call that gives nothing gives the script undefined.
    return result.isValid() ? result : engine->undefinedValue();
}

QScriptValue CScriptCallGate::take(QScriptContext* context, const Entry& entry)
{
    if (m_closed)
        return context->throwError(QStringLiteral("the script has been ended"));
    // Which object: the view the function is called on, or, for a signal's own functions, the one they
    // were made for.
    const quint32 id = entry.object ? entry.object : idOf(context->thisObject());
    if (!id) {
        return context->throwError(QScriptContext::TypeError,
                                   QStringLiteral("%1 is called on no object of the program").arg(displayed(entry.member)));
    }
    const Seen seen = m_seen.value(id);
    if (!seen.object) {
        return context->throwError(
            QStringLiteral("%1 refused: the object has been deleted").arg(calledName(seen, displayed(entry.member))));
    }
    switch (entry.access) {
    case EScriptAccess::Call: return callMethod(context, seen, entry.member);
    case EScriptAccess::PropertyRead:
        // One function is a property's getter and setter: the engine calls a setter with the value.
        return context->argumentCount() > 0 ? writeProperty(context, seen, entry.member)
                                             : readProperty(context, seen, entry.member);
    case EScriptAccess::PropertyWrite: return writeProperty(context, seen, entry.member);
    case EScriptAccess::Connect: return connectSignal(context, seen, entry.member, true);
    case EScriptAccess::Disconnect: return connectSignal(context, seen, entry.member, false);
    }
    return m_engine->undefinedValue();
}

QScriptValue CScriptCallGate::builtIn(QScriptContext* context, const Seen& seen, const QByteArray& member)
{
    QObject* target = seen.object;
    if (member == "toString") {
        return QStringLiteral("%1(name = \"%2\")")
            .arg(QString::fromLatin1(target->metaObject()->className()), target->objectName());
    }
    // The name is text before anything is looked up: its conversion may run the script's own code.
    QString name;
    QString why;
    Budget budget;
    if (context->argumentCount() > 0 && !context->argument(0).isUndefined()
        && !toText(context->argument(0), &name, &why, budget)) {
        return context->throwError(QScriptContext::TypeError,
                                   QStringLiteral("%1: the name %2").arg(calledName(seen, displayed(member)), why));
    }
    target = seen.object;
    if (!target)
        return context->throwError(QStringLiteral("%1 refused: the object has been deleted").arg(calledName(seen, displayed(member))));
    if (member == "findChild")
        return view(target->findChild<QObject*>(name));
    const QList<QObject*> children = target->findChildren<QObject*>(name);
    QScriptValue array = m_engine->newArray(uint(children.size()));
    array.setPrototype(m_engine->nullValue());
    for (int i = 0; i < children.size(); ++i)
        array.setProperty(quint32(i), view(children.at(i)));
    array.setPrototype(m_arrayPrototype);
    return array;
}

QScriptValue CScriptCallGate::callMethod(QScriptContext* context, const Seen& seen, const QByteArray& member)
{
    if (member == "findChild" || member == "findChildren" || member == "toString")
        return builtIn(context, seen, member);
    QObject* target = seen.object;
    const QMetaObject* meta = target->metaObject();
    const int given = context->argumentCount();
    // The member by its normalised signature; by its name, the overload the number of arguments fits (the
    // one with most parameters up to that number).
    int index = -1;
    if (member.contains('(')) {
        index = meta->indexOfMethod(QMetaObject::normalizedSignature(member.constData()).constData());
    } else {
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (!isShown(method) || method.name() != member || method.parameterCount() > given)
                continue;
            if (index < 0 || method.parameterCount() > meta->method(index).parameterCount())
                index = i;
        }
    }
    const QMetaMethod method = index >= 0 ? meta->method(index) : QMetaMethod();
    const QString named = calledName(seen, displayed(member));
    if (!method.isValid() || !isShown(method)) {
        return context->throwError(QScriptContext::TypeError,
                                   QStringLiteral("%1 refused: no such call takes %2 arguments").arg(named).arg(given));
    }
    // Not in the table of what scripts may call.
    if (method.methodType() == QMetaMethod::Signal) {
        const QString refused =
            QStringLiteral("%1 refused: a script connects handlers to the program's signals but does not emit them")
                .arg(named);
        ZYX_LOG('W', refused);
        return context->throwError(refused);
    }
    const QString keptOut = scriptKeptOutReason(target, method.name());
    if (!keptOut.isEmpty()) {
        const QString refused = QStringLiteral("%1 refused: %2").arg(named, keptOut);
        ZYX_LOG('W', refused);
        return context->throwError(refused);
    }
    const int count = method.parameterCount();
    if (count > kMostArguments)
        return context->throwError(QStringLiteral("%1 refused: it takes too many arguments").arg(named));
    // Every argument a plain value before anything is decided: conversions the script wrote run now.
    QVariantList arguments;
    for (int i = 0; i < count; ++i) {
        QVariant value;
        QString why;
        if (!toParameter(context->argument(i), method.parameterType(i), &value, &why)) {
            return context->throwError(QScriptContext::TypeError,
                                       QStringLiteral("%1: argument %2 %3").arg(named).arg(i + 1).arg(why));
        }
        arguments << value;
    }
    const Call call(this, named);
    const QString refused = admission(seen, named, EScriptAccess::Call, isScriptRead(method), arguments);
    if (!refused.isEmpty())
        return context->throwError(refused);
    target = seen.object;
    std::array<QGenericArgument, kMostArguments> passed{};
    for (int i = 0; i < count; ++i) {
        const bool isVariant = method.parameterType(i) == QMetaType::QVariant;
        passed[size_t(i)] = QGenericArgument(method.parameterTypes().at(i).constData(),
                                             isVariant ? static_cast<const void*>(&arguments[i]) : arguments[i].constData());
    }
    int returnType = method.returnType();
    // moc names the type as written; Qt knows an object list by its template's name.
    if (returnType == QMetaType::UnknownType && QByteArray(method.typeName()) == "QObjectList")
        returnType = qMetaTypeId<QObjectList>();
    QVariant result;
    if (returnType != QMetaType::Void && returnType != QMetaType::QVariant && returnType != QMetaType::UnknownType)
        result = QVariant(returnType, nullptr);
    QGenericReturnArgument returned;
    if (returnType == QMetaType::QVariant)
        returned = QGenericReturnArgument("QVariant", &result);
    else if (result.isValid())
        returned = QGenericReturnArgument(method.typeName(), result.data());
    const bool invoked = method.invoke(target, Qt::DirectConnection, returned, passed[0], passed[1], passed[2],
                                       passed[3], passed[4], passed[5], passed[6], passed[7], passed[8], passed[9]);
    if (!invoked)
        return context->throwError(QStringLiteral("%1 could not be called").arg(named));
    return toScript(result);
}

QScriptValue CScriptCallGate::readProperty(QScriptContext* context, const Seen& seen, const QByteArray& name)
{
    QObject* target = seen.object;
    const QMetaObject* meta = target->metaObject();
    const int index = meta->indexOfProperty(name.constData());
    if (index < 0)
        return context->throwError(QStringLiteral("%1 has no property %2").arg(calledName(seen, QString()), QString::fromLatin1(name)));
    const Call call(this, calledName(seen, QString::fromLatin1(name)));
    return toScript(meta->property(index).read(target));
}

QScriptValue CScriptCallGate::writeProperty(QScriptContext* context, const Seen& seen, const QByteArray& name)
{
    QObject* target = seen.object;
    const QMetaObject* meta = target->metaObject();
    const int index = meta->indexOfProperty(name.constData());
    const QString named = calledName(seen, QString::fromLatin1(name) + QStringLiteral(" ="));
    const QMetaProperty property = meta->property(index);
    if (index < 0 || !property.isWritable())
        return context->throwError(QStringLiteral("%1 refused: the property cannot be written").arg(named));
    // The runner's own objects live as long as the run: nothing of QObject's changes on them.
    if (seen.calls != EScriptCalls::Program && index < QObject::staticMetaObject.propertyCount()) {
        return context->throwError(QStringLiteral("%1 refused: %2 takes only %3")
                                       .arg(named, calledName(seen, QString()).chopped(1),
                                            seen.calls == EScriptCalls::KeptAnswers
                                                ? QStringLiteral("answers for the dialogs to come")
                                                : QStringLiteral("its own commands")));
    }
    QVariant value;
    QString why;
    const int type = property.isEnumType() ? int(QMetaType::Int) : property.userType();
    if (!toParameter(context->argument(0), type, &value, &why))
        return context->throwError(QScriptContext::TypeError, QStringLiteral("%1: the value %2").arg(named, why));
    const Call call(this, named);
    const QString refused = admission(seen, named, EScriptAccess::PropertyWrite, false, {value});
    if (!refused.isEmpty())
        return context->throwError(refused);
    target = seen.object;
    property.write(target, value);
    return m_engine->undefinedValue();
}

QScriptValue CScriptCallGate::signalView(quint32 id, const QByteArray& signature)
{
    const QPair<quint32, QByteArray> key(id, signature);
    QScriptValue& known = m_signals[key];
    if (known.isValid())
        return known;
    // Calling the signal's view asks for an emission, which the route refuses by name.
    known = function(EScriptAccess::Call, signature, id);
    known.setProperty(QStringLiteral("connect"), function(EScriptAccess::Connect, signature, id), kMemberFlags);
    known.setProperty(QStringLiteral("disconnect"), function(EScriptAccess::Disconnect, signature, id), kMemberFlags);
    return known;
}

QScriptValue CScriptCallGate::connectSignal(QScriptContext* context, const Seen& seen, const QByteArray& signature,
                                            bool connect)
{
    const QString named =
        calledName(seen, displayed(signature).chopped(2) + (connect ? QStringLiteral(".connect()") : QStringLiteral(".disconnect()")));
    // connect(function), connect(thisObject, function) or connect(thisObject, "functionName").
    QScriptValue receiver;
    QScriptValue handler;
    if (context->argumentCount() == 1) {
        handler = context->argument(0);
    } else if (context->argumentCount() > 1) {
        receiver = context->argument(0);
        const QScriptValue second = context->argument(1);
        handler = second.isFunction() ? second : receiver.property(second.toString());
    }
    if (!handler.isFunction())
        return context->throwError(QScriptContext::TypeError, named + QStringLiteral(": no function given"));
    QObject* target = seen.object;
    if (!target)
        return context->throwError(QStringLiteral("%1 refused: the object has been deleted").arg(named));
    const QByteArray signal = QByteArray("2") + signature;
    const quint32 id = m_ids.value(target);
    QList<Connection>& connections = m_connections[qMakePair(id, signature)];
    if (connect) {
        QScriptValue hand = m_engine->newObject();
        hand.setProperty(QStringLiteral("handler"), handler);
        hand.setProperty(QStringLiteral("receiver"), receiver);
        QScriptValue handOverFunction = m_engine->newFunction(&CScriptCallGate::handOver, this);
        handOverFunction.setData(hand);
        if (!qScriptConnect(target, signal.constData(), QScriptValue(), handOverFunction))
            return context->throwError(named + QStringLiteral(": the signal could not be connected"));
        connections.append(Connection{handler, receiver, handOverFunction});
        return m_engine->undefinedValue();
    }
    for (int i = 0; i < connections.size(); ++i) {
        const Connection& connection = connections.at(i);
        if (!connection.handler.strictlyEquals(handler)
            || !(connection.receiver.strictlyEquals(receiver) || (!connection.receiver.isValid() && !receiver.isValid())))
            continue;
        qScriptDisconnect(target, signal.constData(), QScriptValue(), connection.handOver);
        connections.removeAt(i);
        return m_engine->undefinedValue();
    }
    return context->throwError(named + QStringLiteral(": that function is not connected"));
}

QScriptValue CScriptCallGate::handOver(QScriptContext* context, QScriptEngine* engine, void* data)
{
    auto* gate = static_cast<CScriptCallGate*>(data);
    if (gate->m_closed)
        return engine->undefinedValue();
    const QScriptValue hand = context->callee().data();
    QScriptValueList arguments;
    for (int i = 0; i < context->argumentCount(); ++i)
        arguments << gate->shown(context->argument(i));
    const QScriptValue receiver = hand.property(QStringLiteral("receiver"));
    // The handler runs on its own, whatever call of the script it comes inside. One that comes while the
    // script already runs on its own (the engine lets events through in a long loop) is part of that run:
    // its clock goes on, so a loop is ended whatever handlers the program calls meanwhile.
    const bool insideOwnRun = gate->m_scriptFrames > 0 && gate->m_inProgram == 0;
    const int inProgram = std::exchange(gate->m_inProgram, 0);
    if (!insideOwnRun)
        gate->m_ownRun.restart();
    ++gate->m_scriptFrames;
    gate->m_handlersInsideOwnRun += insideOwnRun ? 1 : 0;
    // An exception the handler throws stays the engine's: the runner fails the run with it. A handler
    // connected without its object is called on the global object.
    const QScriptValue result = hand.property(QStringLiteral("handler"))
                                    .call(receiver.isObject() ? receiver : engine->globalObject(), arguments);
    gate->m_handlersInsideOwnRun -= insideOwnRun ? 1 : 0;
    --gate->m_scriptFrames;
    gate->m_inProgram = inProgram;
    return result;
}

bool CScriptCallGate::toParameter(const QScriptValue& value, int type, QVariant* out, QString* why)
{
    const bool made = toParameterRead(value, type, out, why);
    // An argument is read whole or not at all: a getter or conversion of the script's that threw (at any
    // depth, whatever it threw) leaves a value with parts missing, which no call acts on.
    if (m_engine->hasUncaughtException()) {
        *out = QVariant();
        *why = QStringLiteral("could not be read whole: reading it threw an exception");
        return false;
    }
    return made;
}

bool CScriptCallGate::readFailed(QString* why) const
{
    if (!m_engine->hasUncaughtException())
        return false;
    *why = QStringLiteral("could not be read whole: reading it threw an exception");
    return true;
}

bool CScriptCallGate::toParameterRead(const QScriptValue& value, int type, QVariant* out, QString* why)
{
    // What one argument may bring into the program, however the script built it.
    Budget budget;
    switch (type) {
    case QMetaType::QVariant: *out = plain(value, why, budget); return why->isEmpty();
    case QMetaType::QString: {
        QString text;
        if (!value.isUndefined() && !value.isNull() && !toText(value, &text, why, budget))
            return false;
        *out = text;
        return true;
    }
    case QMetaType::QChar: {
        if (value.isNumber()) {
            *out = QVariant::fromValue(QChar(ushort(value.toUInt16())));
            return true;
        }
        QString text;
        if (!toText(value, &text, why, budget))
            return false;
        *out = QVariant::fromValue(text.isEmpty() ? QChar() : text.at(0));
        return true;
    }
    case QMetaType::Bool: *out = value.toBool(); return true;
    case QMetaType::QStringList: {
        QStringList list;
        if (value.isArray()) {
            const quint32 length = value.property(QStringLiteral("length")).toUInt32();
            if (!budget.take(length, why))
                return false;
            for (quint32 i = 0; i < length; ++i) {
                const QScriptValue element = value.property(i);
                QString text;
                if (readFailed(why) || !toText(element, &text, why, budget))
                    return false;
                list << text;
            }
        } else if (!value.isUndefined() && !value.isNull()) {
            QString text;
            if (!toText(value, &text, why, budget))
                return false;
            list << text;
        }
        *out = list;
        return true;
    }
    default: break;
    }
    if (isQObjectPointer(type)) {
        if (value.isNull() || value.isUndefined()) {
            *out = QVariant(type, nullptr);
            return true;
        }
        QObject* object = objectOf(value);
        const QMetaObject* wanted = QMetaType::metaObjectForType(type);
        if (!object || (wanted && !object->metaObject()->inherits(wanted))) {
            *why = QStringLiteral("is not an object of the kind it takes");
            return false;
        }
        *out = QVariant(type, &object);
        return true;
    }
    if (QMetaType::typeFlags(type) & QMetaType::IsEnumeration) {
        const int number = value.toInt32();
        *out = QVariant(type, &number);
        return true;
    }
    const bool numeric = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::Double
                         || type == QMetaType::Float || type == QMetaType::Long || type == QMetaType::ULong
                         || type == QMetaType::LongLong || type == QMetaType::ULongLong || type == QMetaType::Short
                         || type == QMetaType::UShort || type == QMetaType::Char || type == QMetaType::UChar
                         || type == QMetaType::SChar;
    const double number = numeric ? value.toNumber() : 0.0;
    if (numeric && !numberFits(number, type)) {
        *why = QStringLiteral("is %1, a number out of the range of %2")
                   .arg(QString::number(number), QString::fromLatin1(QMetaType::typeName(type)));
        return false;
    }
    QVariant converted = numeric ? QVariant(number) : plain(value, why, budget);
    if (!why->isEmpty())
        return false;
    if (type != QMetaType::UnknownType && type == scriptValueType()) {
        const QScriptValue asScript = toScript(converted);
        *out = QVariant(type, &asScript);
        return true;
    }
    // A type the meta-type system does not know (a reference to a program structure) has no value a script
    // could give: an empty one would reach the program as nothing at all.
    if (type == QMetaType::UnknownType || !converted.convert(type)) {
        *why = type == QMetaType::UnknownType ? QStringLiteral("is of a kind no script can give")
                                              : QStringLiteral("cannot be a %1").arg(QString::fromLatin1(QMetaType::typeName(type)));
        return false;
    }
    *out = converted;
    return true;
}

CScriptCallGate::Budget::Budget()
    : values(kMostValues)
    , characters(kMostCharacters)
{
}

bool CScriptCallGate::Budget::take(quint64 count, QString* why)
{
    if (count > values) {
        *why = QStringLiteral("holds more than the %1 values the program takes").arg(kMostValues);
        return false;
    }
    values -= count;
    return true;
}

bool CScriptCallGate::toText(const QScriptValue& value, QString* out, QString* why, Budget& budget)
{
    // The text's length is looked at in the engine before the program copies any of it: a string's
    // directly, any other value's once its own conversion has run.
    QScriptValue text = value;
    if (!value.isString())
        text = m_textOf.call(QScriptValue(), {value, QScriptValue(double(budget.characters))});
    // A conversion that threw gives its exception.
    if (!text.isString() && !text.isNumber()) {
        *why = QStringLiteral("could not be made a text");
        return false;
    }
    const double length =
        text.isNumber() ? text.toNumber() : m_engine->toObject(text).property(QStringLiteral("length")).toNumber();
    if (length > double(budget.characters)) {
        *why = QStringLiteral("is a text longer than the %1 characters the program takes").arg(kMostCharacters);
        return false;
    }
    *out = text.toString();
    budget.characters -= out->size();
    return true;
}

QVariant CScriptCallGate::plain(const QScriptValue& value, QString* why, Budget& budget, int depth)
{
    if (!budget.take(1, why))
        return QVariant();
    if (value.isUndefined() || value.isNull())
        return QVariant();
    if (value.isBool())
        return value.toBool();
    if (value.isNumber())
        return value.toNumber();
    QString text;
    if (value.isString())
        return toText(value, &text, why, budget) ? QVariant(text) : QVariant();
    if (const quint32 id = idOf(value)) {
        QObject* object = m_seen.value(id).object;
        if (!object)
            *why = QStringLiteral("is an object that has been deleted");
        return QVariant::fromValue(object);
    }
    if (value.isFunction() || value.isQObject() || value.isQMetaObject()) {
        *why = QStringLiteral("is a function, which the program does not take");
        return QVariant();
    }
    if (value.isDate())
        return value.toDateTime();
    if (depth >= kDeepestLook) {
        *why = QStringLiteral("holds values too deep");
        return QVariant();
    }
    if (value.isArray()) {
        QVariantList list;
        // Looked at before a single element: a sparse array's length costs nothing to the script.
        const quint32 length = value.property(QStringLiteral("length")).toUInt32();
        if (length > budget.values) {
            budget.take(length, why);
            return QVariant();
        }
        for (quint32 i = 0; i < length && why->isEmpty(); ++i) {
            const QScriptValue element = value.property(i);
            if (readFailed(why))
                return QVariant();
            list << plain(element, why, budget, depth + 1);
        }
        return list;
    }
    if (value.isObject() && value.prototype().strictlyEquals(m_objectPrototype)) {
        const QScriptValue keysLength = m_keysLength.call(QScriptValue(), QScriptValueList{value});
        if (!(keysLength.toNumber() <= double(budget.characters))) {
            *why = QStringLiteral("holds keys longer than the %1 characters the program takes").arg(kMostCharacters);
            return QVariant();
        }
        budget.characters -= qint64(keysLength.toNumber());
        QVariantMap map;
        QScriptValueIterator it(value);
        while (it.hasNext() && why->isEmpty()) {
            it.next();
            if (it.flags() & QScriptValue::SkipInEnumeration)
                continue;
            const QScriptValue member = it.value();
            if (readFailed(why))
                return QVariant();
            map.insert(it.name(), plain(member, why, budget, depth + 1));
        }
        return map;
    }
    // Any other object (a String or Number object, one of the script's classes) by its text.
    return toText(value, &text, why, budget) ? QVariant(text) : QVariant();
}

QScriptValue CScriptCallGate::toScript(const QVariant& value, int depth)
{
    const int type = value.userType();
    if (!value.isValid() || type == QMetaType::Void)
        return m_engine->undefinedValue();
    if (type == scriptValueType())
        return shown(*static_cast<const QScriptValue*>(value.constData()), depth);
    if (isQObjectPointer(type))
        return view(*static_cast<QObject* const*>(value.constData()));
    if (depth >= kDeepestLook)
        return m_engine->undefinedValue();
    // Qt Script registers the object list under its typedef's name, apart from the template's.
    if (type == qMetaTypeId<QObjectList>() || QByteArray(QMetaType::typeName(type)) == "QObjectList") {
        const QObjectList objects = *static_cast<const QObjectList*>(value.constData());
        QScriptValue array = m_engine->newArray(uint(objects.size()));
        array.setPrototype(m_engine->nullValue());
        for (int i = 0; i < objects.size(); ++i)
            array.setProperty(quint32(i), view(objects.at(i)));
        array.setPrototype(m_arrayPrototype);
        return array;
    }
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        const QVariantList list = value.toList();
        QScriptValue array = m_engine->newArray(uint(list.size()));
        // Filled without its prototype: a setter the script put on Array.prototype never runs inside the
        // program's answer.
        array.setPrototype(m_engine->nullValue());
        for (int i = 0; i < list.size(); ++i)
            array.setProperty(quint32(i), toScript(list.at(i), depth + 1));
        array.setPrototype(m_arrayPrototype);
        return array;
    }
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) {
        const QVariantMap map = value.toMap();
        QScriptValue object = m_engine->newObject();
        // As for a list: no setter of Object.prototype runs while the answer is made.
        object.setPrototype(m_engine->nullValue());
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.setProperty(it.key(), toScript(it.value(), depth + 1));
        object.setPrototype(m_objectPrototype);
        return object;
    }
    switch (type) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::QString: return value.toString();
    case QMetaType::QChar: return QString(value.toChar());
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDateTime:
    case QMetaType::QDate: return m_engine->newDate(value.toDateTime());
    case QMetaType::QPoint:
    case QMetaType::QPointF: {
        const QPointF point = value.toPointF();
        return toScript(QVariantMap{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}}, depth);
    }
    case QMetaType::QSize:
    case QMetaType::QSizeF: {
        const QSizeF size = value.toSizeF();
        return toScript(QVariantMap{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}},
                        depth);
    }
    case QMetaType::QRect:
    case QMetaType::QRectF: {
        const QRectF rect = value.toRectF();
        return toScript(QVariantMap{{QStringLiteral("x"), rect.x()}, {QStringLiteral("y"), rect.y()},
                                    {QStringLiteral("width"), rect.width()}, {QStringLiteral("height"), rect.height()}},
                        depth);
    }
    default: break;
    }
    bool number = false;
    const double asNumber = value.toDouble(&number);
    if (number)
        return asNumber;
    // Any other value by its text; never as the engine's wrapper of a value, which may hold objects.
    if (value.canConvert<QString>())
        return value.toString();
    return m_engine->undefinedValue();
}

QString CScriptCallGate::admission(const Seen& seen, const QString& named, EScriptAccess access, bool reads,
                                   const QVariantList& arguments)
{
    const QString refused = refusal(seen, named, access, reads, arguments);
    if (!refused.isEmpty()) {
        ZYX_LOG('W', refused);
        return refused;
    }
    // The arguments' conversions and the wait for the call's turn ran script and program code: the
    // object may have gone meanwhile.
    if (!seen.object)
        return QStringLiteral("%1 refused: the object has been deleted").arg(named);
    return QString();
}

QString CScriptCallGate::refusal(const Seen& seen, const QString& named, EScriptAccess access, bool reads,
                                 const QVariantList& arguments)
{
    QObject* target = seen.object;
    if (seen.calls == EScriptCalls::KeptAnswers || (access == EScriptAccess::Call && reads))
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
    for (const QVariant& argument : arguments) {
        if (!isQObjectPointer(argument.userType()))
            continue;
        QObject* object = *static_cast<QObject* const*>(argument.constData());
        const quint32 id = m_ids.value(object);
        if (object && (!id || m_seen.value(id).calls == EScriptCalls::Program) && !answersTheDialog(object))
            answers = false;
    }
    if (answers)
        return QString();
    if (!m_waiting.isEmpty()) {
        return QStringLiteral("%1 refused: the script's call %2 waits for its turn, and a call made meanwhile "
                              "would act before it")
            .arg(named, m_waiting);
    }
    m_waiting = named;
    const bool mayAct = takeCallTurn(named);
    m_waiting.clear();
    if (mayAct)
        return QString();
    return QStringLiteral("%1 refused: another flow is under way, and inside it only its own dialog "
                          "takes answers")
        .arg(named);
}

QString CScriptCallGate::calledName(const Seen& seen, const QString& member) const
{
    QObject* target = seen.object;
    const QString name = !seen.name.isEmpty()                  ? seen.name
                         : target && !target->objectName().isEmpty() ? target->objectName()
                         : target                                ? QString::fromLatin1(target->metaObject()->className())
                                                                 : QStringLiteral("object");
    return name + QLatin1Char('.') + member;
}

} // namespace ZYX_zox2
