#pragma once

// The panel stage over the instrument of the linked actions, whose lists are closed
// by "LastVSTParam" and "LastInternalParam".
#include "ActionPanelTest.h"

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
class LinkedInstrumentTest : public ActionPanelTest
{
protected:
    LinkedInstrumentTest()
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/linked_instrument.xml")
    {
    }

    // An action element over a list of parameters.
    static std::string ListElement(const std::string& inElement, const std::string& inAttributes,
                                   const std::vector<std::string>& inParams)
    {
        std::string text = "<" + inElement + " title=\"link\" " + inAttributes + ">";
        for (const std::string& param : inParams)
            text += "<multiple_params param=\"" + param + "\"/>";
        return text + "</" + inElement + ">";
    }

    // The values are set with no action of an earlier build listening.
    bool BuildAfter(const std::vector<std::pair<std::string, float>>& inValues, const std::string& inActions)
    {
        if (!Build("", ""))
            return false;
        SetAll(inValues);
        return Build("", inActions);
    }

    void SetAll(const std::vector<std::pair<std::string, float>>& inValues)
    {
        for (const auto& [name, value] : inValues)
            SetFromHost(name, value);
    }

    std::vector<float> Values(const std::vector<std::string>& inNames) const
    {
        std::vector<float> values;
        for (const std::string& name : inNames)
            values.push_back(Value(name));
        return values;
    }
};
} // namespace Brevoni::WrapperLib::Testing
