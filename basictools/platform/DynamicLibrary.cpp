#include "DynamicLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace Brevoni::Platform
{
DynamicLibrary::~DynamicLibrary()
{
    Close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& inOther) noexcept
    : mHandle(std::exchange(inOther.mHandle, nullptr)), mLastError(std::move(inOther.mLastError))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& inOther) noexcept
{
    if (this != &inOther)
    {
        Close();
        mHandle = std::exchange(inOther.mHandle, nullptr);
        mLastError = std::move(inOther.mLastError);
    }
    return *this;
}

bool DynamicLibrary::Open(const std::string& inPathOrName)
{
    Close();
    dlerror();
    mHandle = dlopen(inPathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
    {
        const char* message = dlerror();
        mLastError = message != nullptr ? message : "unknown error loading " + inPathOrName;
        return false;
    }
    mLastError.clear();
    return true;
}

void DynamicLibrary::Close()
{
    if (mHandle != nullptr)
        dlclose(std::exchange(mHandle, nullptr));
}

void* DynamicLibrary::GetSymbol(const char* inName)
{
    if (mHandle == nullptr)
    {
        mLastError = "library not loaded";
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(mHandle, inName);
    if (symbol == nullptr)
    {
        const char* message = dlerror();
        mLastError = message != nullptr ? message : std::string("symbol not found: ") + inName;
    }
    return symbol;
}
} // namespace Brevoni::Platform
