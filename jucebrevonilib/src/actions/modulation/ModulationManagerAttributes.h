#pragma once

#include "look/AColour.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class ButtonControlled;

namespace DeclarativeUI
{
class IViewControlled;
class ModulationManagerDest;
class SmartComponent;
} // namespace DeclarativeUI

// A panel component that shows a parameter the modulation routing rebinds.
struct ModulationBoundComponent
{
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    DeclarativeUI::IViewControlled* mBinding = nullptr;
};

// One set of components of a source: a source element with several buttons or knobs
// gives several of these, all with the source's index.
struct ModulationSource
{
    std::uint64_t mIndex = 0;
    ButtonControlled* mSelectButton = nullptr;
    ModulationBoundComponent mAmount;
    ModulationBoundComponent mSidechain;
    ModulationBoundComponent mSidechainAmount;
    std::int32_t mGroup = 0;
    // The entry of the sidechain-amount component that follows the destination.
    std::int32_t mSidechainAmountParamIndex = 0;
};

// One component of a destination, or only the component that selects it.
struct ModulationDestination
{
    static constexpr std::size_t kMaxGroups = 3;

    std::uint64_t mIndex = 0;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    DeclarativeUI::IViewControlled* mBinding = nullptr;
    DeclarativeUI::ModulationManagerDest* mDest = nullptr;
    DeclarativeUI::SmartComponent* mSelect = nullptr;
    bool mOnlyOneSrc = false;
    std::array<std::int32_t, kMaxGroups> mGroups{};
};

struct ModulationMiscComponent
{
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    std::int32_t mGroup = 0;
};

// What a "modulationmanager" element says, as its creator reads it. The component
// pointers belong to the interface.
struct ModulationManagerAttributes
{
    bool mHoverOnSrc = false;
    bool mSignalAssignedToDst = false;
    std::vector<ModulationDestination> mDestinations;
    std::vector<ModulationSource> mSources;
    std::vector<ModulationMiscComponent> mMiscComponents;
    std::uint64_t mNbDestinations = 0;
    std::uint64_t mNbSources = 0;
    // Transparent white stands for a colour the description left unset.
    juce::Colour mSrcColourAssigned{kUnsetColour};
    juce::Colour mSrcColourDefault{kUnsetColour};
    bool mColoursSet = false;
    bool mAllowRemovePopup = false;
};
} // namespace Brevoni::JuceBrevoniLib
