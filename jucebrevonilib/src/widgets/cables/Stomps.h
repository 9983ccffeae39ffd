#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A rack of effect slots ("stomps"): slot n shows one of its children named "Effect...n",
// chosen by the slot's discrete parameter. An effect sits in one slot at most: choosing
// it in a slot that another shows swaps the two slots. A preset load is bracketed by
// "Start Loading Stomps" and "Stop Loading Stomps"; at its end empty slots get effects
// no slot shows.
class Stomps : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kStartLoading = "Start Loading Stomps";
    static constexpr const char* kStopLoading = "Stop Loading Stomps";

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // The first inSlotCount parameters are the slots; throws CException with fewer.
    Stomps(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds,
           int inSlotCount, int inEmptyIndex);

    // Throws CException for an "Effect" child whose name does not end in a digit.
    void UpdateAfterChildrenLoading() override;
    void ParamChanged(std::uint32_t inId) override;

    bool IsLoading() const { return mLoading; }
    const std::vector<std::vector<DeclarativeUI::SmartComponent*>>& GetGroups() const { return mGroups; }

private:
    int GetIndex(std::size_t inSlot);
    bool IsUsed(int inIndex);
    void SwitchOnButtonOf(std::size_t inSlot, int inIndex);
    void SwapWithSlotsShowing(std::size_t inSlot, int inIndex);
    void FinishLoading();
    void FillEmptySlot(std::size_t inSlot);
    // The parameter-bound children of the first group's member, or none.
    std::vector<DeclarativeUI::IViewControlled*> BoundChildrenOf(int inMember);
    void UpdateVisibility();
    void WriteSlot(std::size_t inSlot, float inValue);

    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mGroups;
    ParamIds mSlotIds;
    std::map<std::uint32_t, float> mSavedValues;
    bool mSetUp = false;
    bool mLoading = false;
    std::uint32_t mStartLoadingId = DeclarativeUI::kNoParamId;
    std::uint32_t mStopLoadingId = DeclarativeUI::kNoParamId;
    int mEmptyIndex;
};
} // namespace Brevoni::JuceBrevoniLib
