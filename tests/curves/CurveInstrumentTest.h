#pragma once

// The stage of the point curve editors: the panel over an instrument with the feedback
// of the 128 MIDI notes (N0 ... N127), a velocity curve of at most four points
// (VelCount, VX0 VY0 ... VX3 VY3) and a note curve block with its table.
#include "ActionPanelTest.h"
#include "common/SolidPicture.h"

#include "widgets/curves/BasicCurveEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
class CurveInstrumentTest : public ActionPanelTest
{
protected:
    CurveInstrumentTest() : CurveInstrumentTest("curve_instrument.xml") {}
    // Over another instrument of the fixtures folder.
    explicit CurveInstrumentTest(const std::string& inInstrument)
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures" / inInstrument)
    {
    }

    static std::string Params(const std::vector<std::string>& inNames)
    {
        std::string list;
        for (const std::string& name : inNames)
            list += "<multiple_params param=\"" + name + "\"/>";
        return list;
    }
    static std::vector<std::string> Notes()
    {
        std::vector<std::string> names;
        for (int note = 0; note < 128; ++note)
            names.push_back("N" + std::to_string(note));
        return names;
    }
    static std::vector<std::string> With(std::vector<std::string> inFirst, const std::vector<std::string>& inMore)
    {
        inFirst.insert(inFirst.end(), inMore.begin(), inMore.end());
        return inFirst;
    }

    static std::vector<juce::Point<int>> CentresOf(const JuceBrevoniLib::BasicCurveEditor& inEditor)
    {
        std::vector<juce::Point<int>> centres;
        for (int index = 0; index < inEditor.GetNumberOfPoints(); ++index)
            centres.push_back(inEditor.Point(index).GetCentre());
        return centres;
    }

    void WritePicture(const std::string& inName, int inSize)
    {
        ASSERT_TRUE(TestSupport::WriteSolidPng(mResources / inName, inSize, inSize, juce::Colours::white));
    }

    void Click(float inX, float inY, Button inButton)
    {
        MouseDown(inX, inY, inButton);
        MouseUp(inX, inY);
    }
    void Drag(juce::Point<float> inFrom, juce::Point<float> inTo)
    {
        MouseDown(inFrom.x, inFrom.y, Button::Left);
        MouseDrag((inFrom.x + inTo.x) / 2.0f, (inFrom.y + inTo.y) / 2.0f, Button::Left);
        MouseDrag(inTo.x, inTo.y, Button::Left);
        MouseUp(inTo.x, inTo.y);
    }

    // The host calls of one kind ("begin", "perform", "end"), each reduced to its id.
    std::vector<std::string> HostCalls(const std::string& inKind) const
    {
        std::vector<std::string> ids;
        for (const std::string& call : mHandler.mCalls)
            if (call.rfind(inKind + " ", 0) == 0)
            {
                const std::string rest = call.substr(inKind.size() + 1);
                ids.push_back(rest.substr(0, rest.find(' ')));
            }
        return ids;
    }
    std::string IdText(const std::string& inName) const { return std::to_string(Id(inName)); }

    // Whether every write of each named parameter lies inside one gesture of its own:
    // one begin before its first write, one end after its last, and no other.
    testing::AssertionResult WrittenInOneGestureEach(const std::vector<std::string>& inNames) const
    {
        for (const std::string& name : inNames)
        {
            const std::string id = IdText(name);
            std::vector<std::size_t> begins;
            std::vector<std::size_t> ends;
            std::vector<std::size_t> writes;
            for (std::size_t index = 0; index < mHandler.mCalls.size(); ++index)
            {
                const std::string& call = mHandler.mCalls[index];
                if (call == "begin " + id)
                    begins.push_back(index);
                else if (call == "end " + id)
                    ends.push_back(index);
                else if (call.rfind("perform " + id + " ", 0) == 0)
                    writes.push_back(index);
            }
            if (begins.size() != 1 || ends.size() != 1 || writes.empty())
                return testing::AssertionFailure() << name << ": " << begins.size() << " begins, " << ends.size()
                                                   << " ends, " << writes.size() << " writes";
            if (writes.front() < begins.front() || writes.back() > ends.front())
                return testing::AssertionFailure() << name << " written outside its gesture";
        }
        return testing::AssertionSuccess();
    }
};
} // namespace Brevoni::WrapperLib::Testing
