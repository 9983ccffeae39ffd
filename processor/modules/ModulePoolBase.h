#pragma once

namespace tarsine
{
// The pool interface the kernel uses without knowing a pool's slot class.
class ModulePoolBase
{
public:
    // Returns a slot; a slot that is already free stays as it is.
    virtual void Free(void* inStorage) = 0;
    // Storage of a free slot, or null when the pool is exhausted.
    virtual void* Allocate() = 0;
    // Writes the free list to standard output.
    virtual void Dump() = 0;
    // Slots on the free list.
    virtual int CountFree() const = 0;

protected:
    // Pools are owned and deleted through their own class only.
    ~ModulePoolBase() = default;
};
} // namespace tarsine
