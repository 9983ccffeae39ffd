#pragma once

#include "ParamActions/IParamAction.h"
#include "ParamActions/ParamListenerRegistrations.h"
#include "basictools/XMLTools.h"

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

// Keeps internal parameters equal, or mirrored (v against 1 - v): a change of one is
// copied to the others, optionally only while a link switch is on.
class ParamLinked : public IParamAction
{
public:
    // The element "param_linked"; null when it exists only in the preset player and
    // this is another product. Without constants the names are taken as written.
    static std::unique_ptr<ParamLinked> Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                               IParamManager* inController, const DescriptionConstants* inContext);

    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

private:
    struct Entry
    {
        uint32_t mId;
        bool mReverse;
    };

    ParamLinked(uint32_t inLinkId, std::vector<Entry> inEntries, IParamManager* inController);

    static std::vector<Entry> ReadEntries(const XMLNode& inElement, const ParamNameResolver& inResolver,
                                          const DescriptionConstants* inContext, bool inHasLink);
    void Propagate(uint32_t inParamId, const ParamValue& inValue);
    void SwitchLink(bool inActive);
    void Write(uint32_t inParamId, float inValue);

    uint32_t mLinkId;
    std::vector<Entry> mEntries;
    IParamManager* mController;
    bool mActive;
    // While a change is being copied, only its own parameter's echo gets through.
    bool mBusy = false;
    uint32_t mBusyId = 0;
    ParamListenerRegistrations mRegistrations{*this};
};
} // namespace Brevoni::WrapperLib
