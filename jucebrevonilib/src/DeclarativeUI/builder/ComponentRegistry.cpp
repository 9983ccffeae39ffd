#include "DeclarativeUI/builder/ComponentRegistry.h"

#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/builder/ISharedElements.h"
#include "DeclarativeUI/smart/ADebugToolbar.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/smart/SmartComponentMouseGroup.h"
#include "DeclarativeUI/smart/SmartComponentOver.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
SmartComponent* CreatePlain(ComponentCreation& inCreation)
{
    return new SmartComponent(inCreation.mTitle);
}
} // namespace

ComponentRegistry& ComponentRegistry::GetInstance()
{
    static ComponentRegistry sRegistry;
    return sRegistry;
}

ComponentRegistry::ComponentRegistry()
{
    Register("label", CreatePlain);
    Register("smartcomponent", CreatePlain);
    Register("smartcomponentover",
             [](ComponentCreation& inCreation) -> SmartComponent* { return new SmartComponentOver(inCreation.mTitle); });
    Register("smartcomponentmousegroup", [](ComponentCreation& inCreation) -> SmartComponent* {
        return new SmartComponentMouseGroup(inCreation.mTitle);
    });
    RegisterInterfaceElements(*this);
}

void ComponentRegistry::Register(std::string_view inElementName, ComponentCreator inCreator)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mCreators[HashElementName(inElementName)] = std::move(inCreator);
}

ComponentCreator ComponentRegistry::Find(std::uint64_t inHash) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mCreators.find(inHash);
    return found != mCreators.end() ? found->second : ComponentCreator();
}

void ComponentRegistry::RegisterSharedElements(SharedElementsCreator inCreator)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mSharedElementsCreators.push_back(std::move(inCreator));
}

std::vector<std::unique_ptr<ISharedElements>> ComponentRegistry::CreateSharedElements(UIBuilder& ioBuilder) const
{
    std::vector<SharedElementsCreator> creators;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        creators = mSharedElementsCreators;
    }
    std::vector<std::unique_ptr<ISharedElements>> parts;
    for (const SharedElementsCreator& creator : creators)
        parts.push_back(creator(ioBuilder));
    return parts;
}

void ComponentRegistry::RegisterDebugToolbar(DebugToolbarCreator inCreator)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mDebugToolbarCreator = std::move(inCreator);
}

std::unique_ptr<ADebugToolbar> ComponentRegistry::CreateDebugToolbar() const
{
    DebugToolbarCreator creator;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        creator = mDebugToolbarCreator;
    }
    return creator ? creator() : nullptr;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
