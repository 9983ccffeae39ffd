#include "ParamActions/ParamLinked.h"

#include "Params/IParamManager.h"
#include "Params/InstrumentTable.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/ParamActionUtils.h"
#include "ParamActions/ParamNameResolver.h"
#include "basictools/CException.h"

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLocation = "plugincore/src/ParamActions/ParamLinked";
constexpr const char* kCreateLocation = "Brevoni::WrapperLib::ParamLinked::Create";

bool IsOnlyInPresetPlayer(const XMLNode& inElement)
{
    const XMLAttribute* patchdeck = inElement.first_attribute("patchdeck");
    return patchdeck != nullptr && GetBoolAttribute(patchdeck, "patchdeck") &&
           InstrumentTable::GetCurrentInstrumentIndex() != InstrumentTable::kPresetPlayerIndex;
}

// The product's own VST parameters belong to the host, which records their changes.
bool IsSlot0VstParam(uint32_t inParamId)
{
    return !ParamIds::IsInternalParam(inParamId) && ParamIds::GetSlot(inParamId) == 0;
}
} // namespace

ParamLinked::ParamLinked(uint32_t inLinkId, std::vector<Entry> inEntries, IParamManager* inController)
    : mLinkId(inLinkId)
    , mEntries(std::move(inEntries))
    , mController(inController)
    , mActive(inLinkId == ParamIds::kInvalidId)
{
}

std::unique_ptr<ParamLinked> ParamLinked::Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                 IParamManager* inController, const DescriptionConstants* inContext)
{
    if (IsOnlyInPresetPlayer(inElement))
        return nullptr;

    uint32_t linkId = ParamIds::kInvalidId;
    if (inElement.first_attribute("link") != nullptr)
    {
        linkId = inResolver(ExpandRequiredText(inElement, "link", inContext, kLocation, __LINE__));
        if (!inResolver.GetDescriptor(linkId).mDefaultValue.IsFloat())
            throw CException("[ParamLinked] Link param must be a float param", kCreateLocation, __LINE__);
    }
    std::vector<Entry> entries = ReadEntries(inElement, inResolver, inContext, linkId != ParamIds::kInvalidId);
    if (entries.empty())
        throw CException("[ParamLinked] Found no parameters to link ", kCreateLocation, __LINE__);

    std::unique_ptr<ParamLinked> linked(new ParamLinked(linkId, std::move(entries), inController));
    if (inController != nullptr)
    {
        if (linkId != ParamIds::kInvalidId)
            linked->mRegistrations.Register(*inController, linkId);
        for (const Entry& entry : linked->mEntries)
            linked->mRegistrations.Register(*inController, entry.mId);
    }
    return linked;
}

std::vector<ParamLinked::Entry> ParamLinked::ReadEntries(const XMLNode& inElement, const ParamNameResolver& inResolver,
                                                         const DescriptionConstants* inContext, bool inHasLink)
{
    std::vector<Entry> entries;
    for (const XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = GetElementName(*child);
        if (name != "param")
            throw CException("[ParamLinked] Unknown node " + name, kCreateLocation, __LINE__);
        const uint32_t id = inResolver(ExpandRequiredText(*child, "name", inContext, kLocation, __LINE__));
        if (IsSlot0VstParam(id))
            throw CException("ParamLinked must be used with internal parameters only", kLocation, __LINE__);
        const XMLAttribute* reverseAttribute = child->first_attribute("reverse");
        const bool reverse = reverseAttribute != nullptr && GetBoolAttribute(reverseAttribute, "param");
        if (reverse && inHasLink)
            throw CException("[ParamLinked] reverse and link_param does not work well together", kLocation, __LINE__);
        entries.push_back({id, reverse});
    }
    return entries;
}

void ParamLinked::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t)
{
    if (mBusy && mBusyId != inParamId)
        return;
    const bool wasBusy = mBusy;
    mBusy = true;
    mBusyId = inParamId;
    Propagate(inParamId, *inValue);
    mBusy = wasBusy;
}

void ParamLinked::Propagate(uint32_t inParamId, const ParamValue& inValue)
{
    const float value = inValue.GetFloat();
    if (mController == nullptr)
        return;
    if (mController->IsPresetLoading())
    {
        // The loaded preset holds every linked value already; only the switch's state
        // is followed.
        if (inParamId == mLinkId)
            mActive = value > 0.0f;
        return;
    }
    if (inParamId == mLinkId)
    {
        SwitchLink(value > 0.0f);
        return;
    }
    if (!mActive)
        return;
    bool reverse = false;
    for (const Entry& entry : mEntries)
    {
        if (entry.mId == inParamId)
            reverse = entry.mReverse;
    }
    for (const Entry& entry : mEntries)
    {
        if (entry.mId != inParamId)
            Write(entry.mId, entry.mReverse == reverse ? value : 1.0f - value);
    }
}

void ParamLinked::SwitchLink(bool inActive)
{
    if (inActive == mActive)
        return;
    mActive = inActive;
    if (!mActive)
        return;
    const float value = mController->GetParametersModifier().GetFloatValue(static_cast<int32_t>(mEntries.front().mId));
    for (const Entry& entry : mEntries)
        Write(entry.mId, value);
}

void ParamLinked::Write(uint32_t inParamId, float inValue)
{
    mController->BeginEdit(kSourceInternal, inParamId);
    mController->GetParametersModifier().SetFloatValue(static_cast<int32_t>(inParamId), inValue);
    mController->EndEdit(kSourceInternal, inParamId);
}
} // namespace Brevoni::WrapperLib
