#include "VST3/StandaloneHostNotifier.h"

namespace Brevoni::WrapperLib
{
void StandaloneHostNotifier::OpenAudioSettings(int inFirst, int inSecond)
{
    if (mHost != nullptr)
        mHost->OpenAudioSettingsRequested(inFirst, inSecond);
}
} // namespace Brevoni::WrapperLib
