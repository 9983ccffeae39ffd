#pragma once

#include "ParamActions/IParamAction.h"
#include "ParamActions/ParamListenerRegistrations.h"
#include "basictools/XMLTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni
{
struct DescriptionConstants;
}

namespace Brevoni::WrapperLib
{
class IParamManager;
class ParamNameResolver;
struct ParamDescriptor;

// Watches a discrete selector: when it moves to an item, writes the values that
// belong to that item, then the values written for every item. Suspended while a
// preset or a host state is loading, since the loaded values must win.
class ParamReseter : public IParamAction
{
public:
    using ValueList = std::vector<std::pair<uint32_t, float>>;

    // The element "param_reseter". Without a controller the action never acts.
    static std::unique_ptr<ParamReseter> Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                IParamManager* inController, DescriptionConstants& ioContext);

    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

private:
    struct ItemGroup
    {
        std::string mItemName;
        ValueList mValues;
    };

    ParamReseter(uint32_t inSourceId, std::vector<std::string> inItemNames, std::vector<ItemGroup> inGroups,
                 ValueList inAllValues, IParamManager* inController);

    static ValueList ReadParams(XMLNode& inParent, const ParamNameResolver& inResolver,
                                DescriptionConstants& ioContext);
    static void ReadParam(const XMLNode& inParam, const ParamNameResolver& inResolver,
                          const DescriptionConstants& inContext, ValueList& ioValues);
    static float ReadValue(const XMLNode& inParam, const ParamDescriptor& inDescriptor,
                           const DescriptionConstants& inContext);

    void WriteValues(float inSelectorValue);
    void WriteList(const ValueList& inValues);
    bool IsLoading() const { return mVstPresetLoading || mPresetLoading; }

    uint32_t mSourceId;
    std::vector<std::string> mItemNames;
    std::vector<ItemGroup> mGroups;
    ValueList mAllValues;
    IParamManager* mController;
    float mLastValue = -1.0f;
    uint32_t mVstPresetLoadingId;
    uint32_t mPresetLoadingId;
    bool mVstPresetLoading = false;
    bool mPresetLoading = false;
    ParamListenerRegistrations mRegistrations{*this};
};
} // namespace Brevoni::WrapperLib
