#pragma once

#include "editcontroller/PanelControllerTestSupport.h"

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// Begin, perform and end edit, in the order the host hears them.
class EditCallRecorder : public GestureHandler
{
public:
    struct Call
    {
        std::string mKind;
        Steinberg::Vst::ParamID mId = 0;
        double mValue = 0.0;
        bool operator==(const Call& inOther) const
        {
            return mKind == inOther.mKind && mId == inOther.mId && std::abs(mValue - inOther.mValue) < 1e-6;
        }
        friend void PrintTo(const Call& inCall, std::ostream* outStream)
        {
            *outStream << inCall.mKind << " " << inCall.mId << " " << inCall.mValue;
        }
    };

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID inId) override
    {
        mEdits.push_back({"begin", inId});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID inId, Steinberg::Vst::ParamValue inValue) override
    {
        mEdits.push_back({"perform", inId, inValue});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID inId) override
    {
        mEdits.push_back({"end", inId});
        return Steinberg::kResultOk;
    }

    std::vector<Call> Take() { return std::exchange(mEdits, {}); }

    static std::vector<Call> Gesture(Steinberg::Vst::ParamID inId, double inValue)
    {
        return {{"begin", inId}, {"perform", inId, inValue}, {"end", inId}};
    }

private:
    std::vector<Call> mEdits;
};
} // namespace Brevoni::WrapperLib::Testing
