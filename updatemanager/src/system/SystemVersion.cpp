#include "updatemanager/src/system/SystemVersion.h"

#include <sys/utsname.h>

#include <array>
#include <cctype>
#include <cstring>
#include <tuple>

namespace Brevoni::UpdateManager
{
namespace
{
// The leading numbers of a release text such as "6.1.0-18-amd64"; missing ones
// are 0.
std::array<std::uint32_t, 3> KernelRelease()
{
    std::array<std::uint32_t, 3> numbers{};
    utsname names{};
    if (uname(&names) != 0)
        return numbers;
    const char* text = names.release;
    for (std::uint32_t& number : numbers)
    {
        if (std::isdigit(static_cast<unsigned char>(*text)) == 0)
            break;
        for (; std::isdigit(static_cast<unsigned char>(*text)) != 0; ++text)
            number = number * 10 + static_cast<std::uint32_t>(*text - '0');
        if (*text != '.')
            break;
        ++text;
    }
    return numbers;
}
} // namespace

bool IsSystemVersionAtLeast(std::uint16_t inMajor, std::uint16_t inMinor, std::uint16_t inServicePackMajor)
{
    const std::array<std::uint32_t, 3> release = KernelRelease();
    return std::tie(release[0], release[1], release[2]) >=
           std::make_tuple(std::uint32_t{inMajor}, std::uint32_t{inMinor}, std::uint32_t{inServicePackMajor});
}

bool IsSystem64Bit()
{
    utsname names{};
    if (uname(&names) != 0)
        return false;
    return std::strstr(names.machine, "64") != nullptr;
}
} // namespace Brevoni::UpdateManager
