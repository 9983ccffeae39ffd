#include "MidiAssignmentConfig.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kAssertChannel = "internal";

// Reports like a failed assertion, with a plain line naming what is out of range.
void ReportIndexFailure(const char* inExpression, int inLine, const char* inWhat)
{
    CLog* log = CLog::GetInstance();
    log->LogAssert(kAssertChannel, inExpression, CLog::FileName(__FILE__), inLine);
    log->LogText(kAssertChannel, CLog::kError, inWhat);
    if (log->IsEnabled(kAssertChannel, CLog::kExcept))
        throw std::logic_error(inExpression);
}

bool IsUtf8Continuation(char inByte)
{
    return (static_cast<unsigned char>(inByte) & 0xC0u) == 0x80u;
}
} // namespace

MidiAssignmentConfig::MidiAssignmentConfig() : mName{}, mCells{}
{
}

MidiAssignmentConfig::MidiAssignmentConfig(const std::string& inName) : MidiAssignmentConfig()
{
    SetName(inName);
}

std::string MidiAssignmentConfig::GetName() const
{
    return std::string(GetNameView());
}

std::string_view MidiAssignmentConfig::GetNameView() const
{
    return std::string_view(mName, strnlen(mName, kNameCapacity));
}

void MidiAssignmentConfig::SetName(const std::string& inName)
{
    const std::string name = CutName(inName);
    std::memset(mName, 0, kNameCapacity);
    std::memcpy(mName, name.data(), name.size());
}

std::string MidiAssignmentConfig::CutName(const std::string& inName, std::size_t inMaxLength)
{
    // The stored field ends at the first zero byte.
    std::size_t length = std::min(inName.find('\0'), inName.size());
    const std::size_t maxLength = std::min(inMaxLength, kNameCapacity - 1);
    if (length <= maxLength)
        return inName.substr(0, length);
    // A cut inside a multi-byte character would leave text no XML reader accepts.
    length = maxLength;
    while (length > 0 && IsUtf8Continuation(inName[length]))
        --length;
    return inName.substr(0, length);
}

int32_t GetMidiCCIndex(int32_t inMidiCC, int32_t inChannel)
{
    if (!(inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel))
    {
        ReportIndexFailure("inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel", __LINE__, "out of range CC");
        return -1;
    }
    if (!(inChannel < MidiAssignmentConfig::kNbChannels))
    {
        ReportIndexFailure("channel < MidiAssignmentConfig::kNbChannels", __LINE__, "out of range channel");
        return -1;
    }
    // Negative controllers or channels only show here, as an index outside the table;
    // a negative controller on a later channel would otherwise land in a wrong cell.
    const int32_t result = inChannel * MidiAssignmentConfig::kNbControllersPerChannel + inMidiCC;
    if (!(result >= 0 && result < MidiAssignmentConfig::kNbAssignableControllers) || inMidiCC < 0 || inChannel < 0)
    {
        ReportIndexFailure("result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers", __LINE__,
                           "out of range controller index");
        return -1;
    }
    return result;
}
} // namespace Brevoni::WrapperLib
