#pragma once

#include "ParamActions/IParamAction.h"
#include "ParamActions/ParamListenerRegistrations.h"
#include "basictools/XMLTools.h"

#include <cstdint>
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
class ParamNameResolver;

// A discrete selector renames another parameter: each item gives it a title, a
// stored value and a unit, and may reset it to that value.
class ParamInfoModifier : public IParamAction
{
public:
    // The element "param_info_modifier". Without a controller the action never acts.
    static std::unique_ptr<ParamInfoModifier> Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                     IParamManager* inController, const DescriptionConstants& inContext);

    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

private:
    struct ItemRecord
    {
        std::string mTitle;
        float mValue;
        bool mResetOnChange;
        std::string mUnit;
    };

    ParamInfoModifier(uint32_t inSourceId, uint32_t inDestinationId, std::vector<ItemRecord> inRecords,
                      IParamManager* inController);

    static ItemRecord ReadRecord(const XMLNode& inChild, const DescriptionConstants& inContext);
    void Apply(const ItemRecord& inRecord);

    uint32_t mSourceId;
    uint32_t mDestinationId;
    std::vector<ItemRecord> mRecords;
    IParamManager* mController;
    ParamListenerRegistrations mRegistrations{*this};
};
} // namespace Brevoni::WrapperLib
