#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A row of equal slots ("modulemanager"), each a discrete parameter naming the module
// (child) it shows or the empty index. A module sits in one slot at most: placing it
// empties the slot that held it. Every module shown or hidden is told through
// "ModuleChanged" (module, shown).
class ModuleManager : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException with fewer than two slot parameters.
    ModuleManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                  const ParamIds& inSlotIds, int inEmptyIndex);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void ParamChanged(std::uint32_t inId) override;

    int GetEmptyIndex() const { return mEmptyIndex; }
    const std::vector<int>& GetCurrentModules() const { return mCurrentModules; }

private:
    int GetIndex(std::size_t inSlot);
    bool IsShown(int inModule);
    void HideModule(int inModule);
    void EmptySlotsHolding(std::size_t inSlot, int inModule);
    void LayOutSlots();

    int mEmptyIndex;
    float mSlotFraction = 0.0f;
    ParamIds mSlotIds;
    std::vector<DeclarativeUI::SmartComponent*> mModules;
    std::vector<int> mCurrentModules;
    bool mSetUp = false;
    boost::signals2::signal<void(int, int)> mModuleChanged;
};
} // namespace Brevoni::JuceBrevoniLib
