#include "widgets/cables/CableManager.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/cables/CableInput.h"
#include "widgets/cables/CableOutput.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kAddInputSubMenu = "Brevoni::JuceBrevoniLib::CableManager::AddInputSubMenu";
constexpr const char* kAddOutputSubMenu = "Brevoni::JuceBrevoniLib::CableManager::AddOutputSubMenu";

std::vector<std::string> SplitParts(const std::string& inText)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end = inText.find('_'); end != std::string::npos; end = inText.find('_', start))
    {
        parts.push_back(inText.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(inText.substr(start));
    return parts;
}

std::string NameOf(const std::vector<std::string>& inNames, int inIndex)
{
    return inIndex >= 0 && static_cast<std::size_t>(inIndex) < inNames.size() ? inNames[std::size_t(inIndex)]
                                                                               : std::to_string(inIndex);
}
} // namespace

void CableManager::RegisterSlots()
{
    RegisterSlot<void(int, int)>("SetInputMenuItemEnabled", [this](int inNumber, int inEnabled) {
        SetSubMenuItemEnabled(mInputSubMenus, inNumber, inEnabled != 0);
    });
    RegisterSlot<void(int, int)>("SetInputSubMenuEnabled", [this](int inIndex, int inEnabled) {
        if (inIndex >= 0 && static_cast<std::size_t>(inIndex) < mInputSubMenus.size())
            mInputSubMenus[std::size_t(inIndex)].mEnabled = inEnabled != 0;
    });
    RegisterSlot<void(int, int)>("SetOutputMenuItemEnabled", [this](int inNumber, int inEnabled) {
        SetSubMenuItemEnabled(mOutputSubMenus, inNumber, inEnabled != 0);
    });
    RegisterSlot<void(int, int)>("SetOutputSubMenuEnabled", [this](int inIndex, int inEnabled) {
        if (inIndex >= 0 && static_cast<std::size_t>(inIndex) < mOutputSubMenus.size())
            mOutputSubMenus[std::size_t(inIndex)].mEnabled = inEnabled != 0;
    });
}

// Items are numbered across the submenus, submenu after submenu.
void CableManager::SetSubMenuItemEnabled(std::vector<CableSubMenu>& ioMenus, int inNumber, bool inEnabled)
{
    if (inNumber < 0)
        return;
    auto number = static_cast<std::size_t>(inNumber);
    for (CableSubMenu& menu : ioMenus)
    {
        if (number < menu.mItems.size())
        {
            menu.mItems[number].mEnabled = inEnabled;
            return;
        }
        number -= menu.mItems.size();
    }
}

void CableManager::ParseDisplayOrder(const std::string& inDisplayOrder, std::size_t inMaxParts, const char* inMethod,
                                     const std::function<void(std::size_t, int)>& inCheck,
                                     std::vector<CableMenuItem>& outItems)
{
    const std::string prefix = "display-order " + inDisplayOrder + " attribute on component " + getName().toStdString();
    const std::vector<std::string> parts = SplitParts(inDisplayOrder);
    if (parts.size() > inMaxParts)
        throw CException(prefix + " not well formed (idxVstX_idxVstY_...)", inMethod, __LINE__);
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        int number = 0;
        std::size_t used = 0;
        try
        {
            number = std::stoi(parts[i], &used, 10);
        }
        catch (const std::logic_error&)
        {
            used = 0;
        }
        if (used == 0 || used != parts[i].size())
            throw CException(prefix + ": \"" + parts[i] + "\" is not a number", inMethod, __LINE__);
        inCheck(i, number);
        outItems.push_back({number, true});
    }
}

void CableManager::AddInputSubMenu(const std::string& inTitle, const std::string& inDisplayOrder)
{
    const std::string prefix = "display-order " + inDisplayOrder + " attribute on component " + getName().toStdString();
    const int parameters = static_cast<int>(mParamIds.size());
    CableSubMenu menu{inTitle, {}, true};
    ParseDisplayOrder(
        inDisplayOrder, static_cast<std::size_t>(std::max(GetValueCount(), 0)), kAddInputSubMenu,
        [&](std::size_t, int inNumber) {
            if (inNumber < 0 || inNumber >= parameters)
                throw CException(prefix + " out of order for indexParam " + std::to_string(inNumber), kAddInputSubMenu,
                                 __LINE__);
        },
        menu.mItems);
    mInputSubMenus.push_back(std::move(menu));
}

void CableManager::AddOutputSubMenu(const std::string& inTitle, const std::string& inDisplayOrder)
{
    const std::string prefix = "display-order " + inDisplayOrder + " attribute on component " + getName().toStdString();
    const int values = GetValueCount();
    CableSubMenu menu{inTitle, {}, true};
    ParseDisplayOrder(
        inDisplayOrder, mParamIds.size(), kAddOutputSubMenu,
        [&](std::size_t inPart, int inNumber) {
            if (inNumber < 0 || inNumber >= values)
                throw CException(prefix + " out of order for indexParam " + std::to_string(inNumber), kAddOutputSubMenu,
                                 __LINE__);
            if (static_cast<int>(inPart) >= values)
                throw CException(prefix + " out of order for indexDisplay " + std::to_string(inPart),
                                 kAddOutputSubMenu, __LINE__);
        },
        menu.mItems);
    mOutputSubMenus.push_back(std::move(menu));
}

juce::PopupMenu CableManager::CreateInputMenu(std::size_t inPosition)
{
    juce::PopupMenu menu;
    const int current = GetConnection(inPosition);
    const std::vector<std::string> names = GetParameter(mParamIds.front()).GetItemNames();
    menu.addSectionHeader(GetParamName(mParamIds[inPosition]));
    for (const CableSubMenu& subMenu : mOutputSubMenus)
    {
        juce::PopupMenu items;
        bool ticked = false;
        for (const CableMenuItem& item : subMenu.mItems)
        {
            items.addItem(item.mIndex + kFirstIndexItem, NameOf(names, item.mIndex), item.mEnabled,
                          item.mIndex == current);
            ticked = ticked || item.mIndex == current;
        }
        menu.addSubMenu(subMenu.mTitle, items, subMenu.mEnabled, nullptr, ticked);
    }
    menu.addSeparator();
    const CableInput* input = mInputs.at(inPosition);
    // Only a connection can be removed: an unconnected input offers no removal.
    if (current > mCounts.mNoneIndex && (input == nullptr || current != input->GetNoneIndex()))
        menu.addItem(kRemoveItem, "Remove Connection");
    if (input != nullptr && input->GetBypassIndex() != CableInput::kNoIndex && current == mCounts.mNoneIndex)
        menu.addItem(kBypassItem, "Bypass Default Connection");
    return menu;
}

juce::PopupMenu CableManager::CreateOutputMenu(int inOutputIndex)
{
    juce::PopupMenu menu;
    menu.addSectionHeader(NameOf(GetParameter(mParamIds.front()).GetItemNames(), inOutputIndex));
    for (const CableSubMenu& subMenu : mInputSubMenus)
    {
        juce::PopupMenu items;
        for (const CableMenuItem& item : subMenu.mItems)
            items.addItem(item.mIndex + kFirstIndexItem, GetParamName(mParamIds[std::size_t(item.mIndex)]),
                          item.mEnabled);
        menu.addSubMenu(subMenu.mTitle, items, subMenu.mEnabled);
    }
    bool connected = false;
    for (std::size_t position = 0; position < mParamIds.size(); ++position)
        connected = connected || GetConnection(position) == inOutputIndex;
    if (connected)
    {
        menu.addSeparator();
        menu.addItem(kRemoveItem, "Remove Connections");
    }
    return menu;
}

void CableManager::ApplyInputMenuChoice(std::size_t inPosition, int inResult)
{
    const CableInput* input = inPosition < mInputs.size() ? mInputs[inPosition] : nullptr;
    if (input == nullptr)
        return;
    if (inResult == kRemoveItem)
        // A socket without a none index of its own falls back to the panel's: a
        // negative index is no value of the parameter.
        Connect(inPosition, input->GetNoneIndex() >= 0 ? input->GetNoneIndex() : mCounts.mNoneIndex);
    else if (inResult == kBypassItem && input->GetBypassIndex() != CableInput::kNoIndex)
        Connect(inPosition, input->GetBypassIndex());
    else if (inResult >= kFirstIndexItem)
        Connect(inPosition, inResult - kFirstIndexItem);
}

void CableManager::ApplyOutputMenuChoice(int inOutputIndex, int inResult)
{
    if (inResult == kRemoveItem)
        DisconnectEveryInputOf(inOutputIndex);
    else if (inResult >= kFirstIndexItem)
        Connect(static_cast<std::size_t>(inResult - kFirstIndexItem), inOutputIndex);
}

void CableManager::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == nullptr || !inEvent.mods.isRightButtonDown())
        return;
    try
    {
        if (const auto position = FindInput(inComponent))
            ShowMenu(*inComponent, CreateInputMenu(*position),
                     [this, at = *position](int inResult) { ApplyInputMenuChoice(at, inResult); });
        else if (const auto output = FindOutput(inComponent))
            ShowMenu(*inComponent, CreateOutputMenu(*output),
                     [this, at = *output](int inResult) { ApplyOutputMenuChoice(at, inResult); });
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Cable Manager - " << inError.what());
    }
}

void CableManager::ShowMenu(DeclarativeUI::SmartComponent& inSocket, juce::PopupMenu inMenu,
                            std::function<void(int)> inApply)
{
    inMenu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&inSocket),
                         [manager = juce::Component::SafePointer<CableManager>(this),
                          socket = juce::Component::SafePointer<juce::Component>(&inSocket),
                          apply = std::move(inApply)](int inResult) {
                             if (manager == nullptr || socket == nullptr)
                                 return;
                             try
                             {
                                 apply(inResult);
                             }
                             catch (const std::exception& inError)
                             {
                                 BREVONI_LOG("gui", CLog::kError, "Cable Manager - " << inError.what());
                             }
                         });
}
} // namespace Brevoni::JuceBrevoniLib
