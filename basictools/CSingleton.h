#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Brevoni
{
// Base of the module-wide services: one instance per type, created on first use
// under a mutex of that type's own and kept until DestroyInstance or until the
// module unloads.
template <typename T>
class CSingleton
{
public:
    virtual ~CSingleton() = default;

    static T* GetInstance()
    {
        // A static member of a template exists only where it is used: without this
        // the reaper is never built, and a module unloaded with its singletons alive
        // leaks them.
        static_cast<void>(&sReaper);
        if (T* instance = sInstance.load(std::memory_order_acquire))
            return instance;
        std::lock_guard<std::mutex> lock(sMutex);
        T* instance = sInstance.load(std::memory_order_relaxed);
        if (instance == nullptr)
        {
            instance = new T();
            sInstance.store(instance, std::memory_order_release);
        }
        return instance;
    }

    static void DestroyInstance()
    {
        std::unique_ptr<T> doomed;
        {
            std::lock_guard<std::mutex> lock(sMutex);
            doomed.reset(sInstance.exchange(nullptr, std::memory_order_acq_rel));
        }
    }

protected:
    CSingleton() = default;

private:
    // Deletes an instance still alive when the module unloads.
    struct Reaper
    {
        ~Reaper() { delete sInstance.exchange(nullptr); }
    };

    static inline std::atomic<T*> sInstance{nullptr};
    static inline std::mutex sMutex;
    static inline Reaper sReaper;
};
} // namespace Brevoni
