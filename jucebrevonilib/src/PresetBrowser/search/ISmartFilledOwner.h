#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Database;
class SmartFilledController;

// The browser operations a filter list reaches through its owner, the preset browser
// controller.
class ISmartFilledOwner
{
public:
    enum PackKind
    {
        kFactoryPacks = 0,
        kUserPacks = 1,
        kAllPacks = 2
    };

    virtual ~ISmartFilledOwner() = default;

    // The connection the lists read their values from; null when there is none.
    virtual Database* GetDatabase() = 0;

    // The results follow a change of inSource's selection.
    virtual void Refilter(SmartFilledController& inSource) = 0;
    virtual void UpdateSearchResultGroups() = 0;
    virtual std::vector<std::string> GetPackNames(int32_t inKind) = 0;
    // Deletes the presets of the user bank of that name for one instrument; a factory
    // bank of the same name keeps its presets.
    virtual void DeleteUserBank(const std::string& inBankName, int32_t inInstrument) = 0;
    virtual void RemoveUnusedFilterValues(bool inUseTransaction) = 0;
    virtual void UpdateSmartFilledControllers(bool inRefilter) = 0;
    virtual void filterResultList(bool inRefilter, bool inReselect) = 0;
    // A click in a filter list ends any hardware browsing highlight.
    virtual void ClearBrowseHighlights() = 0;
};
} // namespace Brevoni::JuceBrevoniLib
