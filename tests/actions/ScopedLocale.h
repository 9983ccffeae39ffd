#pragma once

#include <clocale>
#include <string>

namespace Brevoni::WrapperLib::Testing
{
// Sets the process's locale and restores it when the test ends, however it ends.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* inName)
        : mPrevious(std::setlocale(LC_ALL, nullptr))
        , mSet(std::setlocale(LC_ALL, inName) != nullptr)
    {
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, mPrevious.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool IsSet() const { return mSet; }

private:
    std::string mPrevious;
    bool mSet;
};
} // namespace Brevoni::WrapperLib::Testing
