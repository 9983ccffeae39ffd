#include "actions/dispatch/LinkedComponentParamDispatcher.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kMissingAttribute = "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute ";

const XMLAttribute& RequiredAttribute(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    if (attribute == nullptr)
        BREVONI_THROW(kMissingAttribute + std::string(inName));
    return *attribute;
}

bool IsOne(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    return attribute != nullptr && std::atoi(attribute->value()) == 1;
}

DeclarativeUI::IViewControlled::ParamIds ResolveFamily(const XMLNode& inElement, const std::string& inTitle,
                                                       UIBuildContext& ioContext)
{
    const std::string prefix = RequiredAttribute(inElement, "param_prefix").value();
    const int count = std::atoi(RequiredAttribute(inElement, "params_count").value());
    const XMLAttribute* suffixAttribute = inElement.first_attribute("param_suffix");
    const std::string suffix = suffixAttribute != nullptr ? suffixAttribute->value() : "";
    DeclarativeUI::IViewControlled::ParamIds ids;
    for (int number = 1; number <= count; ++number)
    {
        const std::string name = prefix + std::to_string(number) + suffix;
        bool internal = false;
        const std::int32_t id = ioContext.mParameterResolver ? ioContext.mParameterResolver(inTitle, name, internal) : -1;
        // Internal ids have bit 31 set: only -1 means none.
        if (id == -1)
            BREVONI_THROW("[LINKED COMPONENT PARAM DISPATCHER] Param id not found " + name);
        ids.push_back(std::uint32_t(id));
    }
    return ids;
}
} // namespace

void LinkedComponentParamDispatcher::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("linkedcompparamdispatcher",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<LinkedComponentParamDispatcher> LinkedComponentParamDispatcher::Create(
    XMLNode& inElement, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder)
{
    Config config;
    const XMLAttribute* mode = inElement.first_attribute("update-mode");
    config.mSignalMode = mode != nullptr && std::string(mode->value()) == "signal";
    config.mAbsoluteLink = IsOne(inElement, "absolute_link");
    config.mKeepOffset = IsOne(inElement, "keep_diff");
    return std::make_unique<LinkedComponentParamDispatcher>(
        inTitle, &ioBuilder, ResolveFamily(inElement, inTitle, ioBuilder.GetContext()), config);
}

LinkedComponentParamDispatcher::LinkedComponentParamDispatcher(
    const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inFamily,
    Config inConfig)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, inFamily, nullptr)
    , mConfig(inConfig)
{
    RegisterSlot<void(int, int)>("LinkedComponentParamDispatcherStatus",
                                 [this](int inIndex, int inStatus) { SetStatus(inIndex, inStatus); });
    RegisterSlot<void(int, float)>("lcpdParamChanged", [this](int inId, float inValue)
                                   { MasterChanged(std::uint32_t(inId), inValue); });
    RegisterSignal("lcpd_updateparam", &mUpdateParam);
}

void LinkedComponentParamDispatcher::SetStatus(int inIndex, int inStatus)
{
    const std::uint32_t id = GetParamIdFromIdx(std::int32_t(inIndex));
    if (id == DeclarativeUI::kNoParamId)
        return;
    switch (inStatus)
    {
    case kUnlinked:
        mOffsets.erase(id);
        break;
    case kLinked:
        mOffsets.emplace(id, mReference - GetNormalizedValue(id));
        break;
    case kMaster:
        mMasterId = id;
        mReference = GetNormalizedValue(id);
        // A master never follows itself.
        mOffsets.erase(id);
        break;
    default:
        break;
    }
}

float LinkedComponentParamDispatcher::TargetOf(std::uint32_t inId, float inMasterValue, float inDelta)
{
    if (mConfig.mAbsoluteLink)
        return inMasterValue;
    if (mConfig.mKeepOffset)
        return inMasterValue - mOffsets.at(inId);
    return GetNormalizedValue(inId) + inDelta;
}

void LinkedComponentParamDispatcher::MasterChanged(std::uint32_t inId, float inValue)
{
    if (!mMasterId || *mMasterId != inId)
        return;
    const float delta = mReference == kNoReference ? 0.0f : inValue - mReference;
    mReference = inValue;
    // Writing a follower refreshes its offset in mOffsets: walk the ids of a copy.
    const std::map<std::uint32_t, float> followers = mOffsets;
    for (const auto& [id, offset] : followers)
    {
        const float target = std::clamp(TargetOf(id, inValue, delta), 0.0f, 1.0f);
        if (target == GetNormalizedValue(id))
            continue;
        if (mConfig.mSignalMode)
        {
            mUpdateParam(std::int32_t(id), target);
            continue;
        }
        SetNormalizedValue(id, target, false);
        // Our own writes do not come back to us: a clamped follower keeps the offset it got.
        ParamChanged(id);
    }
}

void LinkedComponentParamDispatcher::ParamChanged(std::uint32_t inId)
{
    const auto linked = mOffsets.find(inId);
    if (linked != mOffsets.end())
        linked->second = mReference - GetNormalizedValue(inId);
}
} // namespace Brevoni::JuceBrevoniLib
