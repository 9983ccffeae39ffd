#pragma once

#include "ParamActions/IParamAction.h"
#include "basictools/XMLTools.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni
{
struct DescriptionConstants;
}

namespace Brevoni::WrapperLib
{
class IParamManager;
class InstrumentParamDescProxy;
class ParamNameResolver;

// The parameter actions of each instrument slot, read from the instrument's actions
// file ("<instrument>_actions.xml"). The edit controller owns one; the lists own
// their actions, which must go before the slot's parameters are replaced.
class ParamActionLists
{
public:
    static constexpr uint32_t kNbSlots = 3;
    using ActionList = std::vector<std::unique_ptr<IParamAction>>;
    // Creates the slot's samples manager from a "samplesmanager" element; an element
    // found later in the same reading replaces the earlier one.
    using SamplesManagerHandler =
        std::function<void(const XMLNode& inElement, uint32_t inSlot, const ParamNameResolver& inResolver)>;

    ParamActionLists(IParamManager& inController, const InstrumentParamDescProxy& inDescriptors);
    ~ParamActionLists();
    ParamActionLists(const ParamActionLists&) = delete;
    ParamActionLists& operator=(const ParamActionLists&) = delete;

    // Reads the actions file of the instrument on the slot and appends its actions to
    // the slot's list, each as soon as it exists, so that the actions created before
    // an error stay. Errors of the file are logged and passed on.
    void CreateAndAddAllParamActions(uint32_t inSlot, const std::string& inInstrumentName);
    // Without a handler "samplesmanager" elements are skipped.
    void SetSamplesManagerHandler(SamplesManagerHandler inHandler) { mSamplesManagerHandler = std::move(inHandler); }
    // Deletes the slot's actions: done before an instrument is loaded again.
    void DeleteParamActions(uint32_t inSlot);

    // A null entry stands for an element that created nothing.
    const ActionList& GetParamActions(uint32_t inSlot) const;

private:
    struct FileReading;

    bool FindActionsFile(uint32_t inSlot, const std::string& inInstrumentName, std::string& outPath) const;
    void ReadActionsFile(const std::string& inPath, FileReading& ioReading);
    void CreateParamActionFromNode(XMLNode& inElement, FileReading& ioReading);
    void IncludeActionsFile(const XMLNode& inElement, FileReading& ioReading);

    IParamManager& mController;
    const InstrumentParamDescProxy& mDescriptors;
    std::array<ActionList, kNbSlots> mActions;
    SamplesManagerHandler mSamplesManagerHandler;
};
} // namespace Brevoni::WrapperLib
