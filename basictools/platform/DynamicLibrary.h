#pragma once

#include <string>

namespace Brevoni::Platform
{
// A shared library loaded at run time. The library stays loaded while the object
// lives; moving hands the handle over.
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& inOther) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& inOther) noexcept;

    // Loads by path or by soname (resolved by the system loader). On failure
    // answers false and keeps the loader's message for GetLastError.
    bool Open(const std::string& inPathOrName);
    void Close();
    bool IsOpen() const { return mHandle != nullptr; }

    // Address of an exported symbol, null when absent (the message is kept).
    void* GetSymbol(const char* inName);

    template <typename FunctionT>
    FunctionT GetFunction(const char* inName)
    {
        return reinterpret_cast<FunctionT>(GetSymbol(inName));
    }

    const std::string& GetLastError() const { return mLastError; }

private:
    void* mHandle = nullptr;
    std::string mLastError;
};
} // namespace Brevoni::Platform
