#include "Preset/IPresetManagerMessageListener.h"

#include "Preset/IPresetManager.h"

namespace Brevoni::JuceBrevoniLib
{
void IPresetManagerMessageListener::handleMessage(const juce::Message& inMessage)
{
    if (const auto* message = dynamic_cast<const Message*>(&inMessage); message != nullptr)
        mOwner.HandlePresetMessage(message->mCode);
}
} // namespace Brevoni::JuceBrevoniLib
