#pragma once

// The stage of the multi-segment envelope editors: an instrument of eight points
// ("X<k>", "Y<k>"), seven bends ("C<j>") and the parameters the editors find by name.
#include "ActionPanelTest.h"

#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <string>

namespace Brevoni::WrapperLib::Testing
{
class MultiSegmentEditorTestSupport : public ActionPanelTest
{
protected:
    MultiSegmentEditorTestSupport()
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/mseg_instrument.xml")
    {
    }

    static std::string Param(const std::string& inName)
    {
        return "<multiple_params param=\"" + inName + "\"/>";
    }
    // The x and y of the first points, in list order.
    static std::string Points(int inCount)
    {
        std::string list;
        for (int point = 0; point < inCount; ++point)
            list += Param("X" + std::to_string(point)) + Param("Y" + std::to_string(point));
        return list;
    }
    static std::string Bends(int inCount)
    {
        std::string list;
        for (int segment = 0; segment < inCount; ++segment)
            list += Param("C" + std::to_string(segment));
        return list;
    }
    // A 400-pixel wide editor at the panel's corner.
    static std::string Element(const std::string& inTag, const std::string& inTitle, const std::string& inAttributes,
                               const std::string& inParams, int inHeight = 200)
    {
        return "<" + inTag + " title=\"" + inTitle + "\" x=\"0\" y=\"0\" w=\"400\" h=\"" + std::to_string(inHeight)
               + "\" segment-color=\"0xFF3080F0\" " + inAttributes + ">" + inParams + "</" + inTag + ">";
    }

    JuceBrevoniLib::BasicMultiPointEnvelopEditor& Editor(const std::string& inTitle = "mseg") const
    {
        return dynamic_cast<JuceBrevoniLib::BasicMultiPointEnvelopEditor&>(Component(inTitle));
    }
    void SetPoint(int inPoint, float inX, float inY)
    {
        SetFromHost("X" + std::to_string(inPoint), inX);
        SetFromHost("Y" + std::to_string(inPoint), inY);
    }
    // The point count parameter has eight items: index n - 1 of 7.
    void SetCount(int inCount) { SetFromHost("EnvelopLastActivePointIndex", float(inCount - 1) / 7.0f); }
    // Points spread evenly over the width at half height.
    void SetEvenPoints(int inCount)
    {
        SetCount(inCount);
        for (int point = 0; point < inCount; ++point)
            SetPoint(point, float(point) / float(inCount - 1), 0.5f);
    }
};
} // namespace Brevoni::WrapperLib::Testing
