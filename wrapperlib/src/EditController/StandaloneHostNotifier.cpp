#include "EditController/StandaloneHostNotifier.h"

namespace Brevoni::WrapperLib
{
void StandaloneHostNotifier::OpenAudioSettings(int inFirst, int inSecond)
{
    if (mHost != nullptr)
        mHost->OpenAudioSettingsRequested(inFirst, inSecond);
}

void StandaloneHostNotifier::OpenAudioSettings(int inRequest, const std::string& inDeviceName)
{
    if (mHost != nullptr)
        mHost->OpenMidiDeviceRequested(inRequest, inDeviceName);
}
} // namespace Brevoni::WrapperLib
