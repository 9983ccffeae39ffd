#pragma once

#include "actions/modulation/ModulationManagerAttributes.h"

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlledWithParamList.h"
#include "DeclarativeUI/smart/ParamList.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class SignalDispatcher;

namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Edits a modulation matrix kept in ordinary parameters: for N sources and M
// destinations, blocks of per-pair parameters where the pair (s, d) sits at the
// block's first id + d x N + s. In source mode (a current source) every destination
// component shows that source's amount on itself; in destination mode (a current
// destination) the sources' knobs show their values on it and their buttons are
// coloured by whether they modulate it. Hovering previews a source or destination, a
// right click on a destination's select component offers to remove its modulations,
// and "slot" and "signal" elements forward calls to and combine signals from groups of
// its components. An action of the UI description; message thread only.
class ModulationManager : public ModulationManagerAttributes,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlledWithParamList,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public juce::MultiTimer
{
public:
    // The parameter roles, by their titles in the element's parameter list.
    enum Role : std::size_t
    {
        kFirstAmount,
        kCurrentSrc,
        kCurrentDest,
        kFirstActivated,
        kFirstDestAssigned,
        kFirstSidechain,
        kFirstSidechainAmount
    };
    static const std::vector<std::string>& RoleNames();

    static constexpr int kSourceHoverTimer = 0;
    static constexpr int kDestinationHoverTimer = 1;
    static constexpr int kHoverDelayMs = 50;

    // One line of the removal menu.
    struct MenuItem
    {
        enum class Kind
        {
            Header,
            Item,
            Disabled,
            Separator
        };
        Kind mKind = Kind::Item;
        int mId = 0;
        std::string mText;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<ModulationManager> Create(XMLNode& inElement, const std::string& inTitle,
                                                     DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // The list's roles are put in front of its role names. Throws CException for a
    // missing required role, selector parameters of the wrong size and source or
    // destination components bound to the wrong selector.
    ModulationManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      DeclarativeUI::ParamList&& inParams, ModulationManagerAttributes&& inAttributes);
    ~ModulationManager() override;
    ModulationManager(const ModulationManager&) = delete;
    ModulationManager& operator=(const ModulationManager&) = delete;

    // The parameter of the pair in the block starting at inFirst; kNoParamId without a
    // block, and (logged) for a source or destination past the counts.
    std::uint32_t PairParamId(std::uint32_t inFirst, std::uint64_t inSource, std::uint64_t inDest) const;
    // The same for a block of any size, for the other routing actions.
    static std::uint32_t PairParamId(std::uint32_t inFirst, std::uint64_t inSource, std::uint64_t inDest,
                                     std::uint64_t inNbSources, std::uint64_t inNbDestinations);

    // A slot named inTitle that calls inSlot of every member of the groups.
    void AddGroupSlot(const std::string& inTitle, const std::vector<std::int32_t>& inGroups, const std::string& inSlot,
                      const std::string& inType);
    // An int signal named inTitle that carries the "Or" or "And" of the members' inSignal.
    void AddGroupSignal(const std::string& inTitle, const std::vector<std::int32_t>& inGroups,
                        const std::string& inSignal, const std::string& inCombine);

    // The removal menu's lines for the names of the sources that modulate a
    // destination; ids from 1 in the order of the names, "Remove All" last.
    static std::vector<MenuItem> RemovalMenuItems(const std::vector<std::string>& inSourceNames);
    // The sources whose amount on the destination is not its neutral amount, each once.
    std::vector<std::uint64_t> AssignedSources(std::uint64_t inDest);
    // The menu's answer for the sources it listed: 0 dismissed, k the k-th, one past
    // the last "Remove All".
    void ApplyRemovalChoice(std::uint64_t inDest, const std::vector<std::uint64_t>& inListed, int inChoice);

    std::int64_t GetCurrentSource() const { return mCurrentSource; }
    std::int64_t GetCurrentDestination() const { return mCurrentDestination; }
    std::int64_t GetHoveredSource() const { return mHoveredSource; }
    std::int64_t GetHoveredDestination() const { return mHoveredDestination; }

    void ParamChanged(std::uint32_t inId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback(int inTimerId) override;

private:
    std::uint32_t RoleId(Role inRole) const { return RoleIds()[inRole]; }
    bool IsBound(Role inRole) const { return RoleId(inRole) != DeclarativeUI::kNoParamId; }
    std::int32_t ValueCount(std::uint32_t inId) { return GetItemCount(inId); }
    // The item a selector's value picks; -1 for none.
    std::int64_t SelectedItem(std::uint32_t inId);
    float OnValueFor(std::uint64_t inIndex, std::uint32_t inSelectorId);

    void CheckSelectorSizes();
    void BindSources();
    void BindDestinations();
    void ConnectToSlot(DeclarativeUI::SmartComponent* inComponent, const std::string& inSlot,
                       const std::string& inFailure);
    void Listen(DeclarativeUI::SmartComponent* inComponent);
    void RegisterSlots();

    float ReadPair(std::uint32_t inId);
    void WritePair(std::uint32_t inId, float inValue, bool inNotify);
    void Rebind(const ModulationBoundComponent& inComponent, std::int32_t inIndex, std::uint32_t inId);
    void SetCurrentSourceToNone();

    const ModulationDestination* FirstDestinationOf(std::uint64_t inDest) const;
    // The destination's own neutral amount for that source, 0.5 without a component.
    float NeutralAmount(std::uint64_t inDest, std::uint64_t inSource) const;
    void Colour(const ModulationSource& inSource, bool inAssigned);

    void ShowSourceOnDestinations(std::int64_t inSource);
    void ShowDestinationOnSources(std::int64_t inDest);
    void UpdateSourcesAssignedToDestination(std::uint64_t inDest);
    // The pair a changed parameter of a block stands for; false outside the block.
    bool DecodePair(std::uint32_t inFirst, std::int32_t inId, std::uint64_t& outSource, std::uint64_t& outDest) const;
    void OnSourceAmountChanged(std::int32_t inId, float inValue);
    void OnSidechainChanged(std::uint32_t inFirst, std::int32_t inId);

    void ResetOtherSources(const ModulationDestination& inDestination);
    void ShowRemoveModulationMenu(const ModulationDestination& inDestination);

    // Hovers: the source whose select button inComponent is, the destination shown or
    // selected by inComponent (null when none), and a hover ending on ioHovered.
    const ModulationSource* SourceSelectedBy(const DeclarativeUI::SmartComponent* inComponent) const;
    const ModulationDestination* DestinationOf(const DeclarativeUI::SmartComponent* inComponent) const;
    void EndHover(std::int64_t& ioHovered, int inTimerId);

    // The components of the groups' members, sources first, then destinations, then
    // the misc components.
    std::vector<DeclarativeUI::SmartComponent*> GroupMembers(const std::vector<std::int32_t>& inGroups) const;

    std::uint32_t mFirstAmountId;
    std::uint32_t mFirstActivatedId;
    std::uint32_t mFirstSidechainId;
    std::uint32_t mFirstSidechainAmountId;
    std::int64_t mHoveredSource = -1;
    std::int64_t mHoveredDestination = -1;
    std::int64_t mCurrentSource = -1;
    std::int64_t mCurrentDestination = -1;
    boost::signals2::signal<void(int)> mFocusedSrc;
    boost::signals2::signal<void(int, int)> mSrcAssignedToCurrentDst;
    std::vector<std::unique_ptr<SignalDispatcher>> mDispatchers;
    std::map<std::string, std::unique_ptr<boost::signals2::signal<void(int)>>> mGroupSignals;
    // The components it is registered with, each once.
    std::vector<DeclarativeUI::SmartComponent*> mListened;
    // Menus answer later: their callbacks hold this only weakly.
    std::shared_ptr<ModulationManager*> mAlive;
};
} // namespace Brevoni::JuceBrevoniLib
