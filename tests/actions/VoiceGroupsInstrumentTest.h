#pragma once

// The panel stage over the instrument of the grouping and voice actions.
#include "ActionPanelTest.h"

namespace Brevoni::WrapperLib::Testing
{
class VoiceGroupsInstrumentTest : public ActionPanelTest
{
protected:
    VoiceGroupsInstrumentTest()
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/voice_groups_instrument.xml")
    {
    }

    // A discrete parameter of n values at its value index.
    void SetIndex(const std::string& inName, int inIndex, int inCount)
    {
        SetFromHost(inName, float(inIndex) / float(inCount - 1));
    }
};
} // namespace Brevoni::WrapperLib::Testing
