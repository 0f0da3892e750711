#pragma once
// Process-wide single objects. SingleThreadSingleton gives a function-local static, made on the first
// call of instance() and destroyed at exit. MultiThreadSingleton hands out the same object through a
// pointer whose first setting is serialised by a mutex, so any thread may ask first.

#include <QAtomicPointer>
#include <QMutex>
#include <QMutexLocker>

template <typename T>
class SingleThreadSingleton
{
public:
    static T& instance()
    {
        static T object;
        return object;
    }

protected:
    SingleThreadSingleton() = default;
    ~SingleThreadSingleton() = default;
};

template <typename T>
class MultiThreadSingleton
{
public:
    static T* instance()
    {
        T* object = s_instance.loadAcquire();
        if (!object) {
            QMutexLocker lock(&mutex());
            object = s_instance.loadAcquire();
            if (!object) {
                object = &SingleThreadSingleton<T>::instance();
                s_instance.storeRelease(object);
            }
        }
        return object;
    }

private:
    static QMutex& mutex()
    {
        static QMutex m_mutex;
        return m_mutex;
    }
    static QAtomicPointer<T> s_instance;
};

template <typename T>
QAtomicPointer<T> MultiThreadSingleton<T>::s_instance;
