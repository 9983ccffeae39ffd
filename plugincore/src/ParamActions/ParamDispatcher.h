#pragma once

#include "ParamActions/IParamAction.h"
#include "ParamActions/ParamListenerRegistrations.h"
#include "basictools/XMLTools.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Brevoni
{
struct DescriptionConstants;
}

namespace Brevoni::WrapperLib
{
class IParamManager;
class ParamNameResolver;

// A two-position switch decides where the settings of front parameters live: each
// front (shown, never saved) is backed by a storage saved with the state and presets
// and one saved in the preferences; the front shows and edits the one the switch
// selects.
class ParamDispatcher : public IParamAction
{
public:
    // The element "param_dispatcher". Without a controller the action never acts.
    static std::unique_ptr<ParamDispatcher> Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                   IParamManager* inController, DescriptionConstants& ioContext);

    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

private:
    struct Child
    {
        uint32_t mFrontId;
        std::array<uint32_t, 2> mStorageIds;
    };

    ParamDispatcher(uint32_t inSwitchId, std::vector<Child> inChildren, IParamManager* inController);

    static Child ReadChild(XMLNode& inChild, const ParamNameResolver& inResolver, DescriptionConstants& ioContext,
                           size_t inNbSwitchItems);
    void Register(IParamManager& ioController);
    void Handle(uint32_t inParamId, const ParamValue& inValue);
    void RefreshFronts();
    uint32_t SelectedStorage(const Child& inChild);

    uint32_t mSwitchId;
    std::vector<Child> mChildren;
    IParamManager* mController;
    uint32_t mPresetLoadingId;
    // Nothing is written before the first end of a preset load is seen.
    bool mLoading = true;
    bool mBusy = false;
    ParamListenerRegistrations mRegistrations{*this};
};
} // namespace Brevoni::WrapperLib
