// Capture of widget trees and lockable objects as bytes.

#include "SerializableUiImpl.h"

#include <QtTest>

namespace {

// A widget whose own state is its "text" property.
class StateWidget : public QWidget, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)
public:
    StateWidget(const QString& guid, QWidget* parent = nullptr, const QByteArray& text = QByteArray())
        : QWidget(parent)
        , text(text)
    {
        // Without a GUID the property stays unset; the tree test uses this to get a widget that
        // has no name of its own as its key.
        if (!guid.isEmpty())
            setProperty("GUID", guid);
    }
    QByteArray serializeUiState() override { return text; }
    void deserializeUiState(const QByteArray& state) override { text = state; }
    QWidget* widget() override { return this; }

    QByteArray text;
};

// A minimal object behind the lock. doSerialize and doDeserialize run once the lock lets a call
// through, and restored stays null until a restore reaches its hook, so a test can tell a blocked
// call from one that delivered bytes.
class Lockable : public SerializableLockImpl
{
public:
    void deserialize(const QByteArray& state, bool, const QString& text) override { restore(state, text); }
    bool isEqual(const QByteArray& a, const QByteArray& b) override { return a == b; }
    QString id() override { return QStringLiteral("lockable"); }
    QByteArray value = "v";
    QByteArray restored;

protected:
    QByteArray doSerialize() override { return value; }
    void doDeserialize(const QByteArray& state, const QString&) override { restored = state; }
};

} // namespace

class TestStateCapture : public QObject
{
    Q_OBJECT
private slots:
    // Two entries are written from the greatest key to the smallest, each value as a byte-array variant.
    void mapBytesArePinned()
    {
        StateWidget root(QStringLiteral("a"), nullptr, "A");
        // The parent owns and deletes it. The two texts differ in length, so swapped entries
        // cannot pass.
        new StateWidget(QStringLiteral("b"), &root, "BB");
        // Fixed bytes catch a change of format that a round trip would miss, because writer and
        // reader would change together.
        const QByteArray expected = QByteArray::fromHex("00000002"
                                                        "00000002" "0062" "0000000c" "00" "00000002" "4242"
                                                        "00000002" "0061" "0000000c" "00" "00000001" "41");
        QCOMPARE(root.serialize().toHex(), expected.toHex());
    }

    // The walk reaches nested widgets and leaves out plain widgets and widgets marked not serializable;
    // a restore gives each widget its own bytes back and leaves widgets without an entry alone.
    void treeRoundTrip()
    {
        StateWidget root(QStringLiteral("root"), nullptr, "r");
        // Declared after root, so it is destroyed first and takes itself off root's child list;
        // the other way round root would delete an object on the stack.
        QWidget plain(&root);
        auto* nested = new StateWidget(QStringLiteral("nested"), &plain, "n");
        auto* inner = new StateWidget(QString(), nested, "i"); // keyed by its address
        auto* excluded = new StateWidget(QStringLiteral("excluded"), &root, "x");
        excluded->setProperty("Serializable", false);
        root.setProperty("Serializable", false); // no effect on the root's own entry
        excluded->hide();

        const QByteArray state = root.serialize();
        QMap<QString, QVariant> map;
        QDataStream in(state);
        // Has to match the version the state was written with, or the map may be misread.
        in.setVersion(QDataStream::Qt_4_8);
        in >> map;
        // QMap lists its keys in ascending order, and a decimal address starts with a digit, so
        // inner comes before the two names.
        QCOMPARE(map.keys(), (QStringList{inner->id(), QStringLiteral("nested"), QStringLiteral("root")}));
        QVERIFY(inner->id().toULongLong() != 0);

        root.text = nested->text = inner->text = excluded->text = "changed";
        root.deserialize(state, false, QString());
        QCOMPARE(root.text, QByteArray("r"));
        QCOMPARE(nested->text, QByteArray("n"));
        QCOMPARE(inner->text, QByteArray("i"));
        QCOMPARE(excluded->text, QByteArray("changed"));
    }

    // Damaged bytes change nothing.
    void damagedStates_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in the count") << QByteArray::fromHex("0000");
        QTest::newRow("count without entries") << QByteArray::fromHex("00000005");
        QTest::newRow("cut in a value") << QByteArray::fromHex("00000001000000020061" "0000000c00" "00000009" "41");
    }
    void damagedStates()
    {
        QFETCH(QByteArray, state);
        StateWidget root(QStringLiteral("a"), nullptr, "keep");
        root.deserialize(state, false, QString());
        // The damage must be noticed before any text is assigned: a reader that handed out a
        // half-read or default value would replace "keep".
        QCOMPARE(root.text, QByteArray("keep"));
    }

    void equalityIsByteEquality()
    {
        StateWidget root(QStringLiteral("a"));
        // A null and an empty array hold the same bytes, so they must count as equal states.
        QVERIFY(root.isEqual(QByteArray(), QByteArray("")));
        QVERIFY(!root.isEqual("ab", "ac"));
    }

    void lockStopsCaptureAndRestore()
    {
        Lockable object;
        object.lock();
        // isNull rather than isEmpty: a locked object gives no state at all, which is not the same
        // as an empty one.
        QVERIFY(object.serialize().isNull());
        object.deserialize("x", false, QString());
        QVERIFY(object.restored.isNull());
        object.unlock();
        QCOMPARE(object.serialize(), QByteArray("v"));
        object.deserialize("x", false, QString());
        QCOMPARE(object.restored, QByteArray("x"));
    }

    // Other code finds the mix-in through the interface identifiers.
    void castByInterfaceIdentifier()
    {
        StateWidget widget(QStringLiteral("a"));
        QObject* object = &widget;
        ISerializableInterface* viaId = qobject_cast<ISerializableInterface*>(object);
        QVERIFY(viaId);
        // QObject and the interface are separate bases at different addresses, so the cast has to
        // return the interface's own address, not merely a non-null pointer.
        QCOMPARE(static_cast<void*>(viaId), static_cast<void*>(static_cast<ISerializableInterface*>(&widget)));
        QVERIFY(object->qt_metacast("SerializableUiImpl"));
        QVERIFY(object->qt_metacast(ISerializableUiInterface_iid));
    }
};

// Widgets cannot be created without an application object; the macro's main sets one up before the
// tests run.
QTEST_MAIN(TestStateCapture)
#include "tst_stateCapture.moc"
