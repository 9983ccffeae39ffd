#pragma once

// The panel stage over the instrument of the block actions: ten-parameter oscillator
// blocks from id 100 ("Osc1_P0" ...), four-parameter envelope blocks from id 500
// ("Env1_A" ...), the selectors and the copy units after them.
#include "ActionPanelTest.h"

#include "DeclarativeUI/smart/IViewControlled.h"

#include <fstream>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
class BlockInstrumentTest : public ActionPanelTest
{
protected:
    BlockInstrumentTest()
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/block_instrument.xml")
    {
    }

    static std::string Knob(const std::string& inTitle, const std::string& inParam, int inX = 0)
    {
        return "<knob title=\"" + inTitle + "\" x=\"" + std::to_string(inX) + "\" y=\"0\" w=\"20\" h=\"20\" param=\""
               + inParam + "\"/>";
    }

    // A description with string constants ahead of its components and actions.
    bool BuildWithConstants(const std::string& inConstants, const std::string& inComponents,
                            const std::string& inActions)
    {
        const std::filesystem::path path = mRoot / ("constants" + std::to_string(++mNbConstantBuilds) + "_gui.xml");
        std::ofstream(path) << "<rootnode><constants>" << inConstants
                            << "</constants><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" << inComponents
                            << "</components><actions>" << inActions << "</actions></rootnode>";
        return BuildFile(path);
    }

    JuceBrevoniLib::DeclarativeUI::IViewControlled& Binding(const std::string& inComponent) const
    {
        return dynamic_cast<JuceBrevoniLib::DeclarativeUI::IViewControlled&>(Component(inComponent));
    }

    std::vector<uint32_t> BoundIds(JuceBrevoniLib::DeclarativeUI::IViewControlled& inBinding) const
    {
        std::vector<uint32_t> ids;
        for (std::size_t index = 0; index < inBinding.GetEntryCount(); ++index)
            ids.push_back(inBinding.GetParamIdFromIdx(uint32_t(index)));
        return ids;
    }

    // The normalised value of item inIndex of a parameter with inCount items.
    static float Item(int inIndex, int inCount) { return float(inIndex) / float(inCount - 1); }

    // Oscillator parameter k of block b (from 1) by name.
    static std::string Osc(int inBlock, int inParam)
    {
        return "Osc" + std::to_string(inBlock) + (inParam == 7 ? "_Fixed" : "_P" + std::to_string(inParam));
    }

private:
    int mNbConstantBuilds = 0;
};
} // namespace Brevoni::WrapperLib::Testing
