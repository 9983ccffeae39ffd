#pragma once
// List-parameter widgets over real parameters.
#include "BuiltPanelTestSupport.h"

namespace Brevoni::WrapperLib::Testing
{
// Parameters "Mode" (A, B, C, D), "Wave" (Sine, Saw, Square, Noise), "Single" (one
// item) and "Accent" (éa, b).
class ComboboxPanelTest : public BuiltPanelTest
{
protected:
    ComboboxPanelTest() : BuiltPanelTest(ComboInstrument(), "combos_gui.xml") {}

    static Description ComboInstrument()
    {
        Description description;
        description.mVst
            = "<param name=\"Mode\"><item text=\"A\"/><item text=\"B\"/><item text=\"C\"/><item text=\"D\"/></param>"
              "<param name=\"Wave\"><item text=\"Sine\"/><item text=\"Saw\"/><item text=\"Square\"/>"
              "<item text=\"Noise\"/></param>"
              "<param name=\"Single\"><item text=\"Only\"/></param>"
              "<param name=\"Accent\"><item text=\"\xC3\xA9" "a\"/><item text=\"b\"/></param>";
        const std::string learn = "<param name=\"MIDI Assign\" ";
        description.mMandatory.replace(description.mMandatory.find(learn), learn.size(),
                                       learn + "defaultvalnorm=\"0\" ");
        return description;
    }
};
} // namespace Brevoni::WrapperLib::Testing
