#pragma once

// The stage of the editor tests: what the host was told, read as edit gestures.
#include "ActionPanelTest.h"

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
class EditorPanelTest : public ActionPanelTest
{
protected:
    std::string Begin(const std::string& inName) const { return "begin " + std::to_string(Id(inName)); }
    std::string End(const std::string& inName) const { return "end " + std::to_string(Id(inName)); }
    // The gestures' begins and ends in order, the values written between them left out.
    std::vector<std::string> CallsOtherThanPerforms() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : mHandler.mCalls)
            if (call.rfind("perform ", 0) != 0)
                calls.push_back(call);
        return calls;
    }
    bool Performed(const std::string& inName) const
    {
        const std::string prefix = "perform " + std::to_string(Id(inName)) + " ";
        for (const std::string& call : mHandler.mCalls)
            if (call.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    // An event handed straight to a component, for what the peer cannot send: held
    // keys, double clicks.
    static juce::MouseEvent DirectEvent(juce::Component& inComponent, juce::Point<float> inAt,
                                        juce::Point<float> inPress, juce::ModifierKeys inMods, int inClicks)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inAt, inMods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::MouseInputSource::defaultRotation, 0.0f, 0.0f, &inComponent, &inComponent, now,
                                inPress, now, inClicks, false);
    }
    // The parameters E<first> ... E<last> as the children of an element.
    static std::string ParamList(int inFirst, int inLast)
    {
        std::string list;
        for (int index = inFirst; index <= inLast; ++index)
            list += "<multiple_params param=\"E" + std::to_string(index) + "\"/>";
        return list;
    }
};
} // namespace Brevoni::WrapperLib::Testing
