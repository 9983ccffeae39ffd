#include "actions/modulation/ModulationManager.h"

#include "actions/dispatch/SignalDispatcher.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/ModulationManagerDest.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/buttons/ButtonControlled.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/CallGuard.h"

#include <algorithm>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::kNoParamId;
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kValueSignal = "ParameterValueChangedWithParamId";

void RebindEntry(DeclarativeUI::IViewControlled* ioBinding, std::int32_t inIndex, std::uint32_t inId)
{
    // A pair outside the blocks binds nothing.
    if (ioBinding == nullptr || inIndex < 0 || inId == kNoParamId)
        return;
    ioBinding->SetParamIdForIndexAndNotify(static_cast<std::size_t>(inIndex), inId);
}
} // namespace

const std::vector<std::string>& ModulationManager::RoleNames()
{
    static const std::vector<std::string> sNames{"first-amount",          "current-mod-src",  "current-mod-dest",
                                                 "first-activated",       "first-dest-assigned", "first-sidechain",
                                                 "first-sidechain-amount"};
    return sNames;
}

ModulationManager::ModulationManager(const std::string& inTitle,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     DeclarativeUI::ParamList&& inParams, ModulationManagerAttributes&& inAttributes)
    : ModulationManagerAttributes(std::move(inAttributes))
    , ISmartComponentListener(inTitle)
    , IViewControlledWithParamList(inGenerator, nullptr, inParams.AddRoleNames(RoleNames()))
    , mFirstAmountId(RoleIds()[kFirstAmount])
    , mFirstActivatedId(RoleIds()[kFirstActivated])
    , mFirstSidechainId(RoleIds()[kFirstSidechain])
    , mFirstSidechainAmountId(RoleIds()[kFirstSidechainAmount])
    , mAlive(std::make_shared<ModulationManager*>(this))
{
    RequireParam(inTitle, kFirstAmount);
    RequireParam(inTitle, kCurrentSrc);
    RegisterSlots();
    // The components know this listener from the first binding on: a failed build
    // must not leave it with them.
    try
    {
        CheckSelectorSizes();
        BindSources();
        BindDestinations();
    }
    catch (...)
    {
        for (SmartComponent* component : mListened)
            component->RemoveListener(this);
        throw;
    }
    ParamChanged(RoleId(kCurrentSrc));
    if (IsBound(kCurrentDest))
        ParamChanged(RoleId(kCurrentDest));
}

ModulationManager::~ModulationManager()
{
    stopTimer(kSourceHoverTimer);
    stopTimer(kDestinationHoverTimer);
    for (SmartComponent* component : mListened)
        component->RemoveListener(this);
}

// Construction

void ModulationManager::RegisterSlots()
{
    RegisterSignal("FocusedSrc", &mFocusedSrc);
    RegisterSlot<void()>("NotifyFocusedSrc",
                         [this] { mFocusedSrc(int((mHoveredSource != -1 ? mHoveredSource : mCurrentSource) + 1)); });
    RegisterSlot<void()>("UnselectModSrc", [this] { SetCurrentSourceToNone(); });
    RegisterSlot<void(int, float)>("SrcAmountChanged",
                                   [this](int inId, float inValue) { OnSourceAmountChanged(inId, inValue); });
    RegisterSlot<void(int, float)>("SrcSCAmountChanged",
                                   [this](int inId, float) { OnSidechainChanged(mFirstSidechainAmountId, inId); });
    RegisterSlot<void(int, float)>("SrcSCChanged",
                                   [this](int inId, float) { OnSidechainChanged(mFirstSidechainId, inId); });
    if (mSignalAssignedToDst)
        RegisterSignal("SrcAssignedToCurrentDst", &mSrcAssignedToCurrentDst);
}

void ModulationManager::CheckSelectorSizes()
{
    const std::int32_t sources = ValueCount(RoleId(kCurrentSrc));
    if (std::uint64_t(sources) != mNbSources + 1)
        BREVONI_THROW(GetListenerName() + ": modulationmanager has " + std::to_string(mNbSources)
                      + " sources, but the param for current mod source has " + std::to_string(sources)
                      + " discrete values. It should have " + std::to_string(mNbSources + 1)
                      + " values. (counting the value 0 for no src)");
    if (!IsBound(kCurrentDest))
        return;
    const std::int32_t destinations = ValueCount(RoleId(kCurrentDest));
    if (std::uint64_t(destinations) != mNbDestinations + 1)
        BREVONI_THROW(GetListenerName() + ": modulationmanager has " + std::to_string(mNbDestinations)
                      + " destinations, but the param for current mod dest has " + std::to_string(destinations)
                      + " discrete values. It should have " + std::to_string(mNbDestinations + 1)
                      + " values. (counting the value 0 for no dest)");
}

float ModulationManager::OnValueFor(std::uint64_t inIndex, std::uint32_t inSelectorId)
{
    const std::int32_t count = ValueCount(inSelectorId);
    return count > 1 ? float(inIndex + 1) / float(count - 1) : 0.0f;
}

void ModulationManager::BindSources()
{
    const std::uint32_t selector = RoleId(kCurrentSrc);
    for (const ModulationSource& source : mSources)
    {
        if (ButtonControlled* button = source.mSelectButton)
        {
            if (button->GetParamIdFromIdx(std::int32_t(0)) != selector)
                BREVONI_THROW(GetListenerName() + ": src " + std::to_string(source.mIndex) + ": component "
                              + button->getName().toStdString() + " should be a buttoncontrolled"
                              + " connected to the current-mod-src param.");
            button->mOnValue = OnValueFor(source.mIndex, selector);
            if (mHoverOnSrc)
                Listen(button);
        }
        ConnectToSlot(source.mAmount.mComponent, "SrcAmountChanged",
                      "ModulationManager: Src Amount component should have a signal " + std::string(kValueSignal));
        if (mFirstSidechainAmountId != kNoParamId)
            ConnectToSlot(source.mSidechainAmount.mComponent, "SrcSCAmountChanged",
                          "ModulationManager: Src SC Amount component should have a signal "
                              + std::string(kValueSignal));
        if (mFirstSidechainId != kNoParamId)
            ConnectToSlot(source.mSidechain.mComponent, "SrcSCChanged",
                          "ModulationManager: Src SC component should have a signal " + std::string(kValueSignal));
    }
}

void ModulationManager::BindDestinations()
{
    for (const ModulationDestination& destination : mDestinations)
    {
        if (destination.mComponent != nullptr && (mHoverOnSrc || destination.mOnlyOneSrc))
            Listen(destination.mComponent);
        if (destination.mSelect != nullptr)
        {
            auto* button = dynamic_cast<ButtonControlled*>(destination.mSelect);
            if (button != nullptr && IsBound(kCurrentDest))
            {
                if (button->GetParamIdFromIdx(std::int32_t(0)) != RoleId(kCurrentDest))
                    BREVONI_THROW(GetListenerName() + ": dest " + std::to_string(destination.mIndex)
                                  + ": 'select' component " + button->getName().toStdString()
                                  + " should be a buttoncontrolled" + " connected to the current-mod-dest param.");
                button->mOnValue = OnValueFor(destination.mIndex, RoleId(kCurrentDest));
            }
            Listen(destination.mSelect);
        }
        if (IsBound(kFirstDestAssigned) && destination.mDest != nullptr)
            RebindEntry(destination.mBinding, destination.mDest->GetAssignedParamIdx(),
                        RoleId(kFirstDestAssigned) + std::uint32_t(destination.mIndex));
    }
}

void ModulationManager::ConnectToSlot(SmartComponent* inComponent, const std::string& inSlot,
                                      const std::string& inFailure)
{
    if (inComponent == nullptr)
        return;
    DeclarativeUI::SignalConnector connector(inComponent, this);
    if (!connector.Connect(kValueSignal, inSlot))
        BREVONI_THROW(inFailure);
}

void ModulationManager::Listen(SmartComponent* inComponent)
{
    if (std::find(mListened.begin(), mListened.end(), inComponent) != mListened.end())
        return;
    mListened.push_back(inComponent);
    inComponent->AddListener(this);
}

// The matrix parameters

std::uint32_t ModulationManager::PairParamId(std::uint32_t inFirst, std::uint64_t inSource, std::uint64_t inDest,
                                             std::uint64_t inNbSources, std::uint64_t inNbDestinations)
{
    if (inFirst == kNoParamId)
        return kNoParamId;
    if (inSource >= inNbSources)
    {
        BREVONI_LOG("param", CLog::kError, "ModulationManager: out of range src index.");
        return kNoParamId;
    }
    if (inDest >= inNbDestinations)
    {
        BREVONI_LOG("param", CLog::kError, "ModulationManager: out of range dest index.");
        return kNoParamId;
    }
    return inFirst + std::uint32_t(inDest * inNbSources + inSource);
}

std::uint32_t ModulationManager::PairParamId(std::uint32_t inFirst, std::uint64_t inSource,
                                             std::uint64_t inDest) const
{
    return PairParamId(inFirst, inSource, inDest, mNbSources, mNbDestinations);
}

// The action reaches any parameter of the blocks through its first-amount entry.
float ModulationManager::ReadPair(std::uint32_t inId)
{
    if (inId == kNoParamId)
        return 0.0f;
    SetParamIdForIndexAndNotify(RoleIndices()[kFirstAmount], inId);
    return GetParameter(inId).GetNormalizedValue();
}

void ModulationManager::WritePair(std::uint32_t inId, float inValue, bool inNotify)
{
    if (inId == kNoParamId)
        return;
    SetParamIdForIndexAndNotify(RoleIndices()[kFirstAmount], inId);
    SetNormalizedValue(inId, inValue, inNotify);
}

std::int64_t ModulationManager::SelectedItem(std::uint32_t inId)
{
    const std::int32_t index = GetParameter(inId).GetDiscreteIndex();
    return index >= 1 ? index - 1 : -1;
}

void ModulationManager::SetCurrentSourceToNone()
{
    if (IsBound(kCurrentSrc))
        SetNormalizedValue(RoleId(kCurrentSrc), 0.0f, true);
}

const ModulationDestination* ModulationManager::FirstDestinationOf(std::uint64_t inDest) const
{
    for (const ModulationDestination& destination : mDestinations)
        if (destination.mIndex == inDest && destination.mDest != nullptr)
            return &destination;
    return nullptr;
}

float ModulationManager::NeutralAmount(std::uint64_t inDest, std::uint64_t inSource) const
{
    const ModulationDestination* destination = FirstDestinationOf(inDest);
    return destination != nullptr ? destination->mDest->GetNoModulationValue(std::int32_t(inSource)) : 0.5f;
}

void ModulationManager::Colour(const ModulationSource& inSource, bool inAssigned)
{
    if (inSource.mSelectButton == nullptr)
        return;
    // Through the button's own slot, so that the colour behaves as a description's would.
    DeclarativeUI::SignalSlotEntry entry;
    if (!inSource.mSelectButton->GetSlot("SetBackgroundColorInactive", entry))
        return;
    if (const auto* slot = boost::any_cast<std::function<void(const std::string&)>>(&entry.mValue))
        (*slot)((inAssigned ? mSrcColourAssigned : mSrcColourDefault).toDisplayString(true).toStdString());
}

// Selection

void ModulationManager::ParamChanged(std::uint32_t inId)
{
    if (inId == RoleId(kCurrentSrc))
    {
        mCurrentSource = SelectedItem(inId);
        ShowSourceOnDestinations(mCurrentSource);
        // The two modes exclude each other.
        if (mCurrentSource != -1 && mCurrentDestination != -1 && IsBound(kCurrentDest))
            SetNormalizedValue(RoleId(kCurrentDest), 0.0f, true);
        mFocusedSrc(int(mCurrentSource + 1));
        return;
    }
    if (GetEntryCount() <= 2 || !IsBound(kCurrentDest) || inId != RoleId(kCurrentDest))
        return;
    mCurrentDestination = SelectedItem(inId);
    ShowDestinationOnSources(mCurrentDestination);
    if (mCurrentDestination == -1)
        return;
    mHoveredDestination = -1;
    stopTimer(kDestinationHoverTimer);
    if (mCurrentSource != -1)
        SetCurrentSourceToNone();
}

void ModulationManager::ShowSourceOnDestinations(std::int64_t inSource)
{
    for (const ModulationDestination& destination : mDestinations)
    {
        if (destination.mDest == nullptr)
            continue;
        if (inSource == -1)
        {
            destination.mDest->SetHasModulation(false);
            continue;
        }
        const auto source = std::uint64_t(inSource);
        RebindEntry(destination.mBinding, destination.mDest->GetAmountParamIdx(),
                    PairParamId(mFirstAmountId, source, destination.mIndex));
        if (mFirstActivatedId != kNoParamId && destination.mDest->GetActivatedParamIdx() != -1)
            RebindEntry(destination.mBinding, destination.mDest->GetActivatedParamIdx(),
                        PairParamId(mFirstActivatedId, source, destination.mIndex));
        destination.mDest->SetHasModulation(true);
    }
}

void ModulationManager::ShowDestinationOnSources(std::int64_t inDest)
{
    if (inDest == -1)
    {
        if (mColoursSet)
            for (const ModulationSource& source : mSources)
                Colour(source, false);
        if (mSignalAssignedToDst)
            for (std::uint64_t source = 0; source < mNbSources; ++source)
                mSrcAssignedToCurrentDst(0, int(source));
        return;
    }
    const auto dest = std::uint64_t(inDest);
    if (FirstDestinationOf(dest) == nullptr)
        return;
    for (const ModulationSource& source : mSources)
    {
        const std::uint32_t amountId = PairParamId(mFirstAmountId, source.mIndex, dest);
        if (amountId == kNoParamId)
            continue;
        if (mColoursSet)
            Colour(source, ReadPair(amountId) != NeutralAmount(dest, source.mIndex));
        RebindEntry(source.mAmount.mBinding, 0, amountId);
        RebindEntry(source.mSidechainAmount.mBinding, source.mSidechainAmountParamIndex,
                    PairParamId(mFirstSidechainAmountId, source.mIndex, dest));
        RebindEntry(source.mSidechain.mBinding, 0, PairParamId(mFirstSidechainId, source.mIndex, dest));
    }
    if (mSignalAssignedToDst)
        UpdateSourcesAssignedToDestination(dest);
}

void ModulationManager::UpdateSourcesAssignedToDestination(std::uint64_t inDest)
{
    std::vector<int> assigned(mNbSources, 0);
    for (std::uint64_t source = 0; source < mNbSources; ++source)
        if (ReadPair(PairParamId(mFirstAmountId, source, inDest)) != NeutralAmount(inDest, source))
            assigned[source] = 1;
    if (mFirstSidechainId != kNoParamId && mFirstSidechainAmountId != kNoParamId)
        for (std::uint64_t source = 0; source < mNbSources; ++source)
        {
            const std::uint32_t sidechainId = PairParamId(mFirstSidechainId, source, inDest);
            ReadPair(sidechainId);
            const std::int32_t selected = GetParameter(sidechainId).GetDiscreteIndex();
            // A selector with more values than sources names no source past the last.
            if (selected < 1 || std::uint64_t(selected) > mNbSources)
                continue;
            const std::uint32_t amountId = PairParamId(mFirstSidechainAmountId, source, inDest);
            const float amount = ReadPair(amountId);
            if (GetParameter(amountId).GetMapping().NormalizedToPlain(amount) != 0.0f)
                assigned[std::size_t(selected - 1)] = 1;
        }
    for (std::uint64_t source = 0; source < mNbSources; ++source)
        mSrcAssignedToCurrentDst(assigned[source], int(source));
}

bool ModulationManager::DecodePair(std::uint32_t inFirst, std::int32_t inId, std::uint64_t& outSource,
                                   std::uint64_t& outDest) const
{
    if (inFirst == kNoParamId || mNbSources == 0 || inId < 0 || std::uint32_t(inId) < inFirst)
        return false;
    const std::uint64_t offset = std::uint32_t(inId) - inFirst;
    if (offset >= mNbSources * mNbDestinations)
        return false;
    outDest = offset / mNbSources;
    outSource = offset % mNbSources;
    return true;
}

void ModulationManager::OnSourceAmountChanged(std::int32_t inId, float inValue)
{
    std::uint64_t source = 0;
    std::uint64_t dest = 0;
    if (!DecodePair(mFirstAmountId, inId, source, dest))
        return;
    const float neutral = NeutralAmount(dest, source);
    if (mColoursSet)
        for (const ModulationSource& record : mSources)
            if (record.mIndex == source)
                Colour(record, inValue != neutral);
    if (!mSignalAssignedToDst || std::int64_t(dest) != mCurrentDestination)
        return;
    if (mFirstSidechainId == kNoParamId || mFirstSidechainAmountId == kNoParamId)
        mSrcAssignedToCurrentDst(inValue != neutral ? 1 : 0, int(source));
    else
        UpdateSourcesAssignedToDestination(dest);
}

void ModulationManager::OnSidechainChanged(std::uint32_t inFirst, std::int32_t inId)
{
    std::uint64_t source = 0;
    std::uint64_t dest = 0;
    if (DecodePair(inFirst, inId, source, dest) && mSignalAssignedToDst && std::int64_t(dest) == mCurrentDestination)
        UpdateSourcesAssignedToDestination(dest);
}

// Mouse

void ModulationManager::OnComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (const ModulationSource* source = SourceSelectedBy(inComponent))
    {
        mHoveredSource = std::int64_t(source->mIndex);
        startTimer(kSourceHoverTimer, kHoverDelayMs);
    }
    else if (const ModulationDestination* destination =
                 mCurrentDestination == -1 ? DestinationOf(inComponent) : nullptr)
    {
        mHoveredDestination = std::int64_t(destination->mIndex);
        startTimer(kDestinationHoverTimer, kHoverDelayMs);
    }
}

void ModulationManager::OnComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (SourceSelectedBy(inComponent) != nullptr)
        EndHover(mHoveredSource, kSourceHoverTimer);
    else if (mCurrentDestination == -1 && DestinationOf(inComponent) != nullptr)
        EndHover(mHoveredDestination, kDestinationHoverTimer);
}

const ModulationSource* ModulationManager::SourceSelectedBy(const SmartComponent* inComponent) const
{
    for (const ModulationSource& source : mSources)
        if (source.mSelectButton != nullptr && static_cast<const SmartComponent*>(source.mSelectButton) == inComponent)
            return &source;
    return nullptr;
}

const ModulationDestination* ModulationManager::DestinationOf(const SmartComponent* inComponent) const
{
    for (const ModulationDestination& destination : mDestinations)
        if (destination.mComponent == inComponent || destination.mSelect == inComponent)
            return &destination;
    return nullptr;
}

void ModulationManager::EndHover(std::int64_t& ioHovered, int inTimerId)
{
    if (ioHovered == -1)
        return;
    ioHovered = -1;
    startTimer(inTimerId, kHoverDelayMs);
}

void ModulationManager::timerCallback(int inTimerId)
{
    stopTimer(inTimerId);
    if (inTimerId == kSourceHoverTimer)
    {
        if (mHoveredSource != -1)
        {
            mFocusedSrc(int(mHoveredSource + 1));
            ShowSourceOnDestinations(mHoveredSource);
            return;
        }
        mFocusedSrc(int(mCurrentSource + 1));
        ParamChanged(RoleId(kCurrentSrc));
    }
    else if (inTimerId == kDestinationHoverTimer)
        ShowDestinationOnSources(mCurrentDestination != -1 ? mCurrentDestination : mHoveredDestination);
}

void ModulationManager::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    for (const ModulationDestination& destination : mDestinations)
        if (destination.mComponent != nullptr && destination.mComponent == inComponent)
        {
            if (destination.mOnlyOneSrc && mCurrentSource != -1)
                ResetOtherSources(destination);
            return;
        }
    if (!mAllowRemovePopup || !inEvent.mods.isRightButtonDown())
        return;
    for (const ModulationDestination& destination : mDestinations)
        if (destination.mSelect != nullptr && destination.mSelect == inComponent)
        {
            ShowRemoveModulationMenu(destination);
            return;
        }
}

void ModulationManager::ResetOtherSources(const ModulationDestination& inDestination)
{
    for (std::uint64_t source = 0; source < mNbSources; ++source)
        if (std::int64_t(source) != mCurrentSource)
            WritePair(PairParamId(mFirstAmountId, source, inDestination.mIndex),
                      inDestination.mDest->GetNoModulationValue(std::int32_t(source)), false);
}

void ModulationManager::OnComponentDeleted(SmartComponent* inComponent)
{
    const auto destination = std::find_if(mDestinations.begin(), mDestinations.end(),
                                          [inComponent](const ModulationDestination& inRecord)
                                          { return inRecord.mComponent == inComponent; });
    if (destination != mDestinations.end())
        mDestinations.erase(destination);
    const auto source = std::find_if(mSources.begin(), mSources.end(),
                                     [inComponent](const ModulationSource& inRecord) {
                                         return static_cast<SmartComponent*>(inRecord.mSelectButton) == inComponent;
                                     });
    if (source != mSources.end())
        mSources.erase(source);
    // What is left may still name the component (a select component, a component
    // named twice): forget it there too, so that nothing reaches it any more.
    for (ModulationDestination& record : mDestinations)
    {
        if (record.mComponent == inComponent)
            record = ModulationDestination{record.mIndex, nullptr, nullptr, nullptr, record.mSelect,
                                           record.mOnlyOneSrc, record.mGroups};
        if (record.mSelect == inComponent)
            record.mSelect = nullptr;
    }
    for (ModulationSource& record : mSources)
        if (static_cast<SmartComponent*>(record.mSelectButton) == inComponent)
            record.mSelectButton = nullptr;
    mListened.erase(std::remove(mListened.begin(), mListened.end(), inComponent), mListened.end());
}

// Removal menu

std::vector<ModulationManager::MenuItem> ModulationManager::RemovalMenuItems(
    const std::vector<std::string>& inSourceNames)
{
    if (inSourceNames.empty())
        return {{MenuItem::Kind::Disabled, 1, "No modulation assigned"}};
    std::vector<MenuItem> items{{MenuItem::Kind::Header, 0, "Modulators"}};
    int id = 1;
    for (const std::string& name : inSourceNames)
        items.push_back({MenuItem::Kind::Item, id++, "Remove " + name});
    if (inSourceNames.size() >= 2)
    {
        items.push_back({MenuItem::Kind::Separator, 0, {}});
        items.push_back({MenuItem::Kind::Item, id, "Remove All"});
    }
    return items;
}

std::vector<std::uint64_t> ModulationManager::AssignedSources(std::uint64_t inDest)
{
    std::vector<std::uint64_t> assigned;
    for (const ModulationSource& source : mSources)
    {
        if (std::find(assigned.begin(), assigned.end(), source.mIndex) != assigned.end())
            continue;
        const std::uint32_t amountId = PairParamId(mFirstAmountId, source.mIndex, inDest);
        if (amountId != kNoParamId && ReadPair(amountId) != NeutralAmount(inDest, source.mIndex))
            assigned.push_back(source.mIndex);
    }
    return assigned;
}

void ModulationManager::ShowRemoveModulationMenu(const ModulationDestination& inDestination)
{
    const std::uint64_t dest = inDestination.mIndex;
    // Without a destination selector there is nothing to show the destination with.
    if (IsBound(kCurrentDest))
        SetNormalizedValue(RoleId(kCurrentDest), mNbDestinations != 0 ? float(dest + 1) / float(mNbDestinations) : 0.0f,
                           true);
    const std::vector<std::uint64_t> listed = AssignedSources(dest);
    const std::vector<std::string> itemNames = GetParameter(RoleId(kCurrentSrc)).GetItemNames();
    std::vector<std::string> names;
    for (const std::uint64_t source : listed)
        names.push_back(source + 1 < itemNames.size() ? itemNames[source + 1] : std::string());

    juce::PopupMenu menu;
    for (const MenuItem& item : RemovalMenuItems(names))
        switch (item.mKind)
        {
        case MenuItem::Kind::Header:
            menu.addSectionHeader(item.mText);
            break;
        case MenuItem::Kind::Separator:
            menu.addSeparator();
            break;
        case MenuItem::Kind::Item:
        case MenuItem::Kind::Disabled:
            menu.addItem(item.mId, item.mText, item.mKind == MenuItem::Kind::Item);
            break;
        }
    SmartComponent* select = inDestination.mSelect;
    menu.setLookAndFeel(&select->getLookAndFeel());
    // No modal loop inside the host's callbacks: the answer comes later, and only to
    // an action that is still there.
    const std::weak_ptr<ModulationManager*> alive = mAlive;
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(select),
                       CallGuard::Wrap(GetListenerName(), "Menu choice", [alive, dest, listed](int inChoice) {
                           if (const std::shared_ptr<ModulationManager*> action = alive.lock())
                               (*action)->ApplyRemovalChoice(dest, listed, inChoice);
                       }));
}

void ModulationManager::ApplyRemovalChoice(std::uint64_t inDest, const std::vector<std::uint64_t>& inListed,
                                           int inChoice)
{
    if (inChoice <= 0 || inListed.empty())
        return;
    std::vector<std::uint64_t> removed;
    if (std::size_t(inChoice) <= inListed.size())
        removed.push_back(inListed[std::size_t(inChoice) - 1]);
    else if (inListed.size() >= 2 && std::size_t(inChoice) == inListed.size() + 1)
        removed = inListed;
    for (const std::uint64_t source : removed)
    {
        const float neutral = NeutralAmount(inDest, source);
        WritePair(PairParamId(mFirstAmountId, source, inDest), neutral, false);
        WritePair(PairParamId(mFirstActivatedId, source, inDest), 1.0f, false);
        WritePair(PairParamId(mFirstSidechainId, source, inDest), 0.0f, false);
        WritePair(PairParamId(mFirstSidechainAmountId, source, inDest), neutral, false);
    }
    if (!removed.empty())
        ShowDestinationOnSources(std::int64_t(inDest));
}

// Group forwarding

std::vector<SmartComponent*> ModulationManager::GroupMembers(const std::vector<std::int32_t>& inGroups) const
{
    const auto listed = [&inGroups](std::int32_t inGroup)
    { return std::find(inGroups.begin(), inGroups.end(), inGroup) != inGroups.end(); };
    std::vector<SmartComponent*> members;
    for (const ModulationSource& source : mSources)
        if (source.mSelectButton != nullptr && listed(source.mGroup))
            members.push_back(source.mSelectButton);
    for (const ModulationDestination& destination : mDestinations)
        if (destination.mComponent != nullptr
            && std::any_of(destination.mGroups.begin(), destination.mGroups.end(), listed))
            members.push_back(destination.mComponent);
    for (const ModulationMiscComponent& misc : mMiscComponents)
        if (misc.mComponent != nullptr && listed(misc.mGroup))
            members.push_back(misc.mComponent);
    return members;
}

namespace
{
template <typename Signature>
std::function<Signature> SlotOf(SignalDispatcher& ioDispatcher, const std::string& inName)
{
    DeclarativeUI::SignalSlotEntry entry;
    ioDispatcher.GetSlot(inName, entry);
    return boost::any_cast<std::function<Signature>>(entry.mValue);
}
} // namespace

void ModulationManager::AddGroupSlot(const std::string& inTitle, const std::vector<std::int32_t>& inGroups,
                                     const std::string& inSlot, const std::string& inType)
{
    std::vector<SignalDispatcher::TargetSpec> targets;
    for (SmartComponent* member : GroupMembers(inGroups))
        targets.push_back({member, member->getName().toStdString(), inSlot});
    const std::string kind = inType == "void" ? "SignalAllVoid" : inType == "int" ? "SignalAllInt" : "SignalAllString";
    std::unique_ptr<SignalDispatcher> dispatcher
        = SignalDispatcher::CreateForTargets(GetListenerName() + "_internal_dispatcher", kind, 0, targets);
    if (inType == "void")
        RegisterSlot<void()>(inTitle, SlotOf<void()>(*dispatcher, kind));
    else if (inType == "int")
        RegisterSlot<void(int)>(inTitle, SlotOf<void(int)>(*dispatcher, kind));
    else
        RegisterSlot<void(const std::string&)>(inTitle, SlotOf<void(const std::string&)>(*dispatcher, kind));
    mDispatchers.push_back(std::move(dispatcher));
}

void ModulationManager::AddGroupSignal(const std::string& inTitle, const std::vector<std::int32_t>& inGroups,
                                       const std::string& inSignal, const std::string& inCombine)
{
    const std::vector<SmartComponent*> members = GroupMembers(inGroups);
    auto signal = std::make_unique<boost::signals2::signal<void(int)>>();
    RegisterSignal(inTitle, signal.get());
    RegisterSlot<void(int)>(inTitle, [emitted = signal.get()](int inValue) { (*emitted)(inValue); });
    mGroupSignals[inTitle] = std::move(signal);
    std::unique_ptr<SignalDispatcher> dispatcher = SignalDispatcher::CreateForTargets(
        GetListenerName() + "_internal_dispatcher", inCombine, std::int32_t(members.size()),
        {{this, GetListenerName(), inTitle}});
    for (std::size_t index = 0; index < members.size(); ++index)
        DeclarativeUI::SignalConnector(members[index], dispatcher.get())
            .Connect(inSignal, inCombine + "_" + std::to_string(index));
    mDispatchers.push_back(std::move(dispatcher));
}
} // namespace Brevoni::JuceBrevoniLib
