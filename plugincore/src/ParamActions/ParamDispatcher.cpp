#include "ParamActions/ParamDispatcher.h"

#include "Params/IParamManager.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/ParamActionUtils.h"
#include "ParamActions/ParamNameResolver.h"
#include "basictools/CException.h"
#include "basictools/description/StructureElements.h"

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLocation = "plugincore/src/ParamActions/ParamDispatcher";
constexpr const char* kCreateLocation = "Brevoni::WrapperLib::ParamDispatcher::Create";
constexpr size_t kNbSwitchItems = 2;

using Flag = ParamDescriptor::StorageFlag;

bool IsSaved(const ParamDescriptor& inDescriptor, Flag inFlag)
{
    return inDescriptor.mStorageFlags.test(inFlag);
}

void CheckFront(const ParamDescriptor& inFront, const std::string& inName)
{
    if (IsSaved(inFront, Flag::kSavedInHostState) || IsSaved(inFront, Flag::kSavedInPreset) ||
        IsSaved(inFront, Flag::kSavedInPreferences))
        throw CException("[ParamDispatcher] The dispatcher param " + inName +
                             " cannot be saved in state / preset / pref.",
                         kCreateLocation, __LINE__);
}

void CheckStorages(const ParamDescriptor& inStorage0, const ParamDescriptor& inStorage1)
{
    if (!IsSaved(inStorage0, Flag::kSavedInHostState) || !IsSaved(inStorage0, Flag::kSavedInPreset) ||
        IsSaved(inStorage0, Flag::kSavedInPreferences))
        throw CException("[ParamDispatcher] The dispatcher param " + inStorage0.mName +
                             " MUST be saved in state and preset and NOT in pref.",
                         kCreateLocation, __LINE__);
    if (IsSaved(inStorage1, Flag::kSavedInHostState) || IsSaved(inStorage1, Flag::kSavedInPreset) ||
        !IsSaved(inStorage1, Flag::kSavedInPreferences))
        throw CException("[ParamDispatcher] The dispatcher param " + inStorage1.mName +
                             " MUST be saved in PREF and NOT in state and preset.",
                         kCreateLocation, __LINE__);
}
} // namespace

ParamDispatcher::ParamDispatcher(uint32_t inSwitchId, std::vector<Child> inChildren, IParamManager* inController)
    : mSwitchId(inSwitchId)
    , mChildren(std::move(inChildren))
    , mController(inController)
    , mPresetLoadingId(ParamIds::kInvalidId)
{
}

std::unique_ptr<ParamDispatcher> ParamDispatcher::Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                         IParamManager* inController, DescriptionConstants& ioContext)
{
    const uint32_t switchId = inResolver(ExpandRequiredText(inElement, "param", &ioContext, kLocation, __LINE__));
    const ParamDescriptor& switchDescriptor = inResolver.GetDescriptor(switchId);
    const size_t nbSwitchItems = switchDescriptor.mItemNames.size();
    if (!switchDescriptor.mIsDiscrete || nbSwitchItems != kNbSwitchItems)
        throw CException("[ParamDispatcher] SrcParam must be discrete with 2 values: " + switchDescriptor.mName,
                         kCreateLocation, __LINE__);

    std::vector<Child> children;
    ForEachChildNodeExpanded(
        inElement, ioContext,
        [&](XMLNode* inChild) {
            const std::string name = GetElementName(*inChild);
            if (name != "child")
                throw CException("[ParamDispatcher] Unknown node " + name, kCreateLocation, __LINE__);
            children.push_back(ReadChild(*inChild, inResolver, ioContext, nbSwitchItems));
        },
        kWalkNumericAliases);

    std::unique_ptr<ParamDispatcher> dispatcher(new ParamDispatcher(switchId, std::move(children), inController));
    if (inController != nullptr)
        dispatcher->Register(*inController);
    return dispatcher;
}

ParamDispatcher::Child ParamDispatcher::ReadChild(XMLNode& inChild, const ParamNameResolver& inResolver,
                                                  DescriptionConstants& ioContext, size_t inNbSwitchItems)
{
    const std::string frontName = ExpandRequiredText(inChild, "name", &ioContext, kLocation, __LINE__);
    const uint32_t frontId = inResolver(frontName);
    CheckFront(inResolver.GetDescriptor(frontId), frontName);

    std::vector<uint32_t> storageIds;
    ForEachChildNode(
        inChild, ioContext, "param",
        [&](XMLNode* inParam) {
            storageIds.push_back(inResolver(ExpandRequiredText(*inParam, "name", &ioContext, kLocation, __LINE__)));
        },
        kWalkNumericAliases);
    if (storageIds.size() != kNbSwitchItems)
        throw CException("[ParamDispatcher] Each child should have 2 child parameter defined : " +
                             std::to_string(inNbSwitchItems),
                         kCreateLocation, __LINE__);
    CheckStorages(inResolver.GetDescriptor(storageIds[0]), inResolver.GetDescriptor(storageIds[1]));
    return {frontId, {storageIds[0], storageIds[1]}};
}

void ParamDispatcher::Register(IParamManager& ioController)
{
    mRegistrations.Register(ioController, mSwitchId);
    mPresetLoadingId = GetPresetLoadingParamId(ioController);
    if (mPresetLoadingId != ParamIds::kInvalidId)
        mRegistrations.Register(ioController, mPresetLoadingId);
    for (const Child& child : mChildren)
    {
        mRegistrations.Register(ioController, child.mFrontId);
        mRegistrations.Register(ioController, child.mStorageIds[0]);
        mRegistrations.Register(ioController, child.mStorageIds[1]);
    }
}

void ParamDispatcher::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t)
{
    // Every echo of the dispatcher's own writes is dropped.
    if (mBusy || mController == nullptr)
        return;
    mBusy = true;
    Handle(inParamId, *inValue);
    mBusy = false;
}

void ParamDispatcher::Handle(uint32_t inParamId, const ParamValue& inValue)
{
    if (inParamId == mPresetLoadingId)
    {
        mLoading = inValue.GetFloat() > 0.0f;
        if (inValue.IsFloatEqual(0.0f))
            RefreshFronts();
    }
    if (inParamId == mSwitchId && !mLoading)
        RefreshFronts();
    if (mLoading)
        return;
    IParametersModifier& modifier = mController->GetParametersModifier();
    for (const Child& child : mChildren)
    {
        if (child.mFrontId == inParamId)
            modifier.SetFloatValue(static_cast<int32_t>(SelectedStorage(child)), inValue.GetFloat());
    }
}

void ParamDispatcher::RefreshFronts()
{
    IParametersModifier& modifier = mController->GetParametersModifier();
    for (const Child& child : mChildren)
    {
        const float stored = modifier.GetFloatValue(static_cast<int32_t>(SelectedStorage(child)));
        modifier.SetFloatValue(static_cast<int32_t>(child.mFrontId), stored);
    }
}

uint32_t ParamDispatcher::SelectedStorage(const Child& inChild)
{
    const float switchValue = mController->GetParametersModifier().GetFloatValue(static_cast<int32_t>(mSwitchId));
    return inChild.mStorageIds[switchValue > 0.0f ? 1 : 0];
}
} // namespace Brevoni::WrapperLib
