#include "DeclarativeUI/ActionRegistry.h"

#include "DeclarativeUI/ElementNameHash.h"
#include "DeclarativeUI/Layout.h"
#include "DeclarativeUI/UIBuilder.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
ActionRegistry& ActionRegistry::GetInstance()
{
    static ActionRegistry sRegistry;
    return sRegistry;
}

ActionRegistry::ActionRegistry()
{
    Register("layout", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return new Layout(inCreation.mTitle,
                          Layout::GetLayoutAttribute(&inCreation.mElement, inCreation.mBuilder.GetContext()));
    });
}

void ActionRegistry::Register(std::string_view inElementName, ActionCreator inCreator)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mCreators[HashElementName(inElementName)] = std::move(inCreator);
}

ActionCreator ActionRegistry::Find(std::uint64_t inHash) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mCreators.find(inHash);
    return found != mCreators.end() ? found->second : ActionCreator();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
