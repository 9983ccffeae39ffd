#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// The link between the maker's standalone application and the plug-in it hosts. The
// application implements the requests and registers itself with the plug-in's
// StandaloneHostNotifier; the edit controller implements the reports, which the
// application calls. Each side answers only its own half.
class IStandaloneHostListener
{
public:
    virtual ~IStandaloneHostListener() = default;
    // Opens the application's audio settings; the two numbers are passed on as given.
    virtual void OpenAudioSettingsRequested(int inFirst, int inSecond) = 0;
    // Asks the application to take the hardware controller's MIDI device; inRequest
    // is passed on as given.
    virtual void OpenMidiDeviceRequested(int inRequest, const std::string& inDeviceName)
    {
        static_cast<void>(inRequest);
        static_cast<void>(inDeviceName);
    }
    // The application reports a MIDI device it uses (inFlag 0: the output).
    virtual void OnStandaloneMidiDevice(int32_t inFlag, const char* inDeviceName)
    {
        static_cast<void>(inFlag);
        static_cast<void>(inDeviceName);
    }
};
} // namespace Brevoni::WrapperLib
