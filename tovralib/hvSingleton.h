// A lazily created process-wide instance of T, where T derives from
// hvSingleton<T>. Not locked: callers create and destroy it from one thread
// at a time.
#pragma once

#include <cstdlib>

template <typename T>
class hvSingleton {
public:
    virtual ~hvSingleton() = default;

    static T *GetInstance() { return mInstance ? mInstance : CreateInstance(); }

    static T *CreateInstance()
    {
        if (!mInstance) {
            mInstance = new T();
            // One registration per T is enough: destroying at exit is a no-op
            // when there is no instance, and a registration per creation would
            // grow the exit list with every start of the library.
            static const bool registered = (std::atexit(&hvSingleton::DestroyInstance), true);
            (void)registered;
        }
        return mInstance;
    }

    static void DestroyInstance()
    {
        T *instance = mInstance;
        mInstance = nullptr;
        delete instance;
    }

protected:
    hvSingleton() = default;

private:
    hvSingleton(const hvSingleton &) = delete;
    hvSingleton &operator=(const hvSingleton &) = delete;

    static inline T *mInstance = nullptr;
};
