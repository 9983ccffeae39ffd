#include "widgets/tabs/TabbedGroup.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

TabbedGroup::TabbedGroup(const std::string& inTitle) : ISmartComponentListener(inTitle)
{
    RegisterSignal("SwitchVisible", &mSwitchVisible);
    RegisterSignal("SwitchVisibleByClick", &mSwitchVisibleByClick);
    RegisterSignal("ChangeFinished", &mChangeFinished);
    RegisterSignal("ChangeFinishedForComponent", &mChangeFinishedForComponent);
    RegisterSlot<void()>("AllVisible", [this] { AllVisible(); });
    RegisterSlot<void(int)>("SetActive", [this](int inIndex) { SetActiveOrLog(inIndex); });
}

TabbedGroup::~TabbedGroup()
{
    for (SmartComponent* component : mListened)
        component->RemoveListener(this);
}

void TabbedGroup::ReadAttributes(const XMLNode& inElement, const UIBuildContext& /*inContext*/)
{
    if (const XMLAttribute* entry = inElement.first_attribute("select-on-mouse-entry"))
        mSelectOnMouseEntry = GetBoolAttribute(entry, inElement.name());
    if (const XMLAttribute* onShow = inElement.first_attribute("set-active-on-show"))
        mSetActiveOnShow = GetBoolAttribute(onShow, inElement.name());
    if (const XMLAttribute* allOff = inElement.first_attribute("all-off-idx"))
        mAllOffIndex = ReadAllOffIndex(allOff->value());
}

// A text that is more or other than a whole number would name some other tab than the
// one meant: it ends the build, naming what was written.
std::int32_t TabbedGroup::ReadAllOffIndex(const std::string& inText) const
{
    if (IsIntegerString(inText))
    {
        try
        {
            return std::stoi(inText);
        }
        catch (const std::out_of_range&)
        {
        }
    }
    BREVONI_THROW("all-off-idx '" + inText + "' of tabbed button group " + GetListenerName()
                  + " is not a whole number");
}

void TabbedGroup::AddController(Button* inButton, SmartComponent* inPage, SmartComponent* inPageOff)
{
    mTabs.push_back({inButton, inPage});
    const bool first = mTabs.size() == 1;
    RegisterTabSlots(std::int32_t(mTabs.size() - 1));
    if (inButton != nullptr)
    {
        Listen(inButton);
        inButton->SetToggleState(first);
    }
    if (inPage != nullptr)
    {
        Listen(inPage);
        inPage->SetVisibleFromValue(first ? 1 : 0);
    }
    if (mOffComponent != nullptr)
        BREVONI_THROW("Cannot add another connection when using a tabbed group controlled by one toggle for component "
                      + GetListenerName());
    if (inPageOff != nullptr)
    {
        mOffComponent = inPageOff;
        Listen(inPageOff);
        RegisterTabSlots(1);
    }
}

void TabbedGroup::CheckAllOffIndex() const
{
    if (mTabs.size() < 2 || (mAllOffIndex >= -1 && mAllOffIndex < std::int32_t(mTabs.size())))
        return;
    BREVONI_THROW("all-off-idx " + std::to_string(mAllOffIndex) + " not valid for tabbed button group "
                  + GetListenerName() + ": it has " + std::to_string(mTabs.size()) + " tabs");
}

void TabbedGroup::RegisterTabSlots(std::int32_t inIndex)
{
    const std::string number = std::to_string(inIndex);
    RegisterSlot<void()>("HidePage_" + number, [this, inIndex] { HidePage(inIndex); });
    RegisterSlot<void()>("SetActivePage_" + number, [this, inIndex] { SetActiveOrLog(inIndex); });
}

void TabbedGroup::Listen(SmartComponent* inComponent)
{
    if (std::find(mListened.begin(), mListened.end(), inComponent) != mListened.end())
        return;
    inComponent->AddListener(this);
    mListened.push_back(inComponent);
}

void TabbedGroup::Forget(SmartComponent* inComponent)
{
    mListened.erase(std::remove(mListened.begin(), mListened.end(), inComponent), mListened.end());
}

void TabbedGroup::SetActive(std::int32_t inIndex, bool inByClick)
{
    if (mTabs.size() == 1)
    {
        SetSingleToggleState(inIndex > 0);
        return;
    }
    if (inIndex < 0 || std::size_t(inIndex) >= mTabs.size())
        BREVONI_THROW("Idx " + std::to_string(inIndex) + " not valid for tabbed button group " + GetListenerName());
    for (std::size_t index = 0; index < mTabs.size(); ++index)
    {
        if (std::int32_t(index) == inIndex)
            continue;
        if (mTabs[index].mButton != nullptr)
            mTabs[index].mButton->SetToggleState(false);
        if (mTabs[index].mPage != nullptr)
            mTabs[index].mPage->SwitchToNotVisible("");
    }
    const Tab& active = mTabs[std::size_t(inIndex)];
    if (active.mButton != nullptr)
        active.mButton->SetToggleState(true);
    if (active.mPage != nullptr)
        active.mPage->SwitchToVisible("");
    if (inByClick)
        mSwitchVisibleByClick(inIndex);
    mSwitchVisible(inIndex);
    mChangeFinishedForComponent(inIndex);
}

template <typename Call>
void TabbedGroup::LogInvalidIndex(Call&& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& inError)
    {
        BREVONI_LOG("gui", CLog::kError, inError.what());
    }
}

void TabbedGroup::SetActiveOrLog(std::int32_t inIndex)
{
    LogInvalidIndex([this, inIndex] { SetActive(inIndex, false); });
}

void TabbedGroup::TabSetActiveOrLog(std::int32_t inIndex)
{
    LogInvalidIndex([this, inIndex] { TabbedGroup::SetActive(inIndex, false); });
}

void TabbedGroup::SetSingleToggleState(bool inOn)
{
    if (mOffComponent != nullptr)
        mOffComponent->SetVisibleFromValue(inOn ? 0 : 1);
    if (!mTabs.empty())
    {
        if (mTabs.front().mButton != nullptr)
            mTabs.front().mButton->SetToggleState(inOn);
        if (mTabs.front().mPage != nullptr)
            mTabs.front().mPage->SetVisibleFromValue(inOn ? 1 : 0);
    }
    mChangeFinished();
}

void TabbedGroup::OnTabButtonActivated(SmartComponent* inComponent)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    if (button == nullptr)
        return;
    if (mTabs.size() == 1)
    {
        SetSingleToggleState(button->GetToggleState());
        return;
    }
    for (std::size_t index = 0; index < mTabs.size(); ++index)
    {
        if (mTabs[index].mButton != button)
            continue;
        std::int32_t target = mAllOffIndex;
        if (target == -1 || button->GetToggleState())
            target = std::int32_t(index);
        TabbedGroup::SetActive(target, true);
    }
}

bool TabbedGroup::IsTabButton(const SmartComponent* inComponent) const
{
    return std::any_of(mTabs.begin(), mTabs.end(),
                       [inComponent](const Tab& inTab) { return inTab.mButton == inComponent; });
}

void TabbedGroup::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (!mSelectOnMouseEntry && IsTabButton(inComponent))
        OnTabButtonActivated(inComponent);
}

void TabbedGroup::OnComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (mSelectOnMouseEntry)
        OnTabButtonActivated(inComponent);
}

// The group stops working once one of its components goes; it also stops listening
// to the others, which would otherwise call it after it is gone.
void TabbedGroup::OnComponentDeleted(SmartComponent* inComponent)
{
    for (SmartComponent* component : mListened)
        if (component != inComponent)
            component->RemoveListener(this);
    mListened.clear();
    mTabs.clear();
    mOffComponent = nullptr;
}

void TabbedGroup::HidePage(std::int32_t inIndex)
{
    if (inIndex < 0 || std::size_t(inIndex) >= mTabs.size())
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Inavlid index for TabbedGroup::HidePage \n[LOG] ## inIdx = " << inIndex << "\n[LOG] ## mName = "
                                                                                  << GetListenerName());
        return;
    }
    if (mTabs[std::size_t(inIndex)].mButton != nullptr)
        mTabs[std::size_t(inIndex)].mButton->SwitchToNotVisible("");
    if (mTabs[std::size_t(inIndex)].mPage != nullptr)
        mTabs[std::size_t(inIndex)].mPage->SwitchToNotVisible("");
}

void TabbedGroup::AllVisible()
{
    for (const Tab& tab : mTabs)
    {
        if (tab.mButton != nullptr)
            tab.mButton->SwitchToVisible("");
        if (tab.mPage != nullptr)
            tab.mPage->SwitchToVisible("");
    }
}
} // namespace Brevoni::JuceBrevoniLib
