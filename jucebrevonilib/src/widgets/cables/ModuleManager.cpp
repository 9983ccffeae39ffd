#include "widgets/cables/ModuleManager.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/IntAttribute.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSource = "jucebrevonilib/src/widgets/ModuleManager";
}

void ModuleManager::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("modulemanager",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const DeclarativeUI::ParametersAttributes parameters
                                = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle,
                                                                         ioCreation.mBuilder.GetContext());
                            int empty = 0;
                            if (const XMLAttribute* given = ioCreation.mElement.first_attribute("empty-index"))
                                empty = ParseIntAttribute(*given, ioCreation.mElement.name());
                            return new ModuleManager(ioCreation.mTitle, &ioCreation.mBuilder,
                                                     DeclarativeUI::ListedParamIds(parameters), empty);
                        });
}

ModuleManager::ModuleManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const ParamIds& inSlotIds, int inEmptyIndex)
    : SmartComponent(inName), IViewControlled(inGenerator, inSlotIds, this), mEmptyIndex(inEmptyIndex),
      mSlotIds(inSlotIds), mCurrentModules(inSlotIds.size(), inEmptyIndex)
{
    if (mSlotIds.size() < 2)
        throw CException("Module Manager - This component must contain at least two modules", kSource, __LINE__);
    RegisterSignal("ModuleChanged", &mModuleChanged);
}

void ModuleManager::UpdateAfterChildrenLoading()
{
    mModules.clear();
    for (const ChildEntry& entry : GetChildren())
    {
        entry.mChild->setAlwaysOnTop(true);
        mModules.push_back(entry.mChild.get());
    }
    mSlotFraction = 1.0f / static_cast<float>(mSlotIds.size());
    mSetUp = true;
    for (const std::uint32_t id : mSlotIds)
        ParamChanged(id);
    for (int module = 0; module < static_cast<int>(mModules.size()); ++module)
        if (!IsShown(module))
            HideModule(module);
}

void ModuleManager::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* /*inRoot*/)
{
    for (int module = 0; module < static_cast<int>(mModules.size()); ++module)
        mModuleChanged(module, IsShown(module) ? 1 : 0);
}

int ModuleManager::GetIndex(std::size_t inSlot)
{
    return GetParameter(mSlotIds[inSlot]).GetDiscreteIndex();
}

bool ModuleManager::IsShown(int inModule)
{
    for (std::size_t slot = 0; slot < mSlotIds.size(); ++slot)
        if (GetIndex(slot) == inModule)
            return true;
    return false;
}

void ModuleManager::HideModule(int inModule)
{
    if (inModule < 0 || static_cast<std::size_t>(inModule) >= mModules.size())
        return;
    mModules[std::size_t(inModule)]->setVisible(false);
    mModuleChanged(inModule, 0);
}

void ModuleManager::ParamChanged(std::uint32_t inId)
{
    if (!mSetUp)
        return;
    const auto found = std::find(mSlotIds.begin(), mSlotIds.end(), inId);
    const auto slot = static_cast<std::size_t>(found - mSlotIds.begin());
    const int module = found != mSlotIds.end() ? GetIndex(slot) : mEmptyIndex;
    const bool known = module == mEmptyIndex || (module >= 0 && static_cast<std::size_t>(module) < mModules.size());
    if (found == mSlotIds.end() || !known)
    {
        BREVONI_LOG("parameters", CLog::kError, "Module Manager - Incorrect index value");
        return;
    }
    const int previous = mCurrentModules[slot];
    mCurrentModules[slot] = module;
    if (module == mEmptyIndex && previous != mEmptyIndex)
        HideModule(previous);
    if (module != mEmptyIndex && module != previous)
    {
        EmptySlotsHolding(slot, module);
        if (previous != mEmptyIndex)
            HideModule(previous);
    }
    LayOutSlots();
    repaint();
}

// The empty index is a value of the slot's own parameter: it is written as that
// index over the parameter's last value index.
void ModuleManager::EmptySlotsHolding(std::size_t inSlot, int inModule)
{
    for (std::size_t other = 0; other < mSlotIds.size(); ++other)
    {
        if (other == inSlot || GetIndex(other) != inModule)
            continue;
        const int last = GetParameter(mSlotIds[other]).GetItemCount() - 1;
        const float value = last > 0 ? static_cast<float>(mEmptyIndex) / static_cast<float>(last) : 0.0f;
        SetNormalizedValue(mSlotIds[other], value, false);
        mCurrentModules[other] = mEmptyIndex;
    }
}

void ModuleManager::LayOutSlots()
{
    for (std::size_t slot = 0; slot < mSlotIds.size(); ++slot)
    {
        const int module = GetIndex(slot);
        if (module == mEmptyIndex || module < 0 || static_cast<std::size_t>(module) >= mModules.size())
            continue;
        SmartComponent& shown = *mModules[std::size_t(module)];
        const int x = static_cast<int>(static_cast<float>(getWidth()) * mSlotFraction * static_cast<float>(slot));
        shown.setTopLeftPosition(x, shown.getY());
        SetChildRelativeBounds(&shown, x, shown.getY(), shown.getWidth(), shown.getHeight());
        shown.setVisible(true);
        mModuleChanged(module, 1);
    }
}
} // namespace Brevoni::JuceBrevoniLib
