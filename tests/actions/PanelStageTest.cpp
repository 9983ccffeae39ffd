// The stage the action and editor tests stand on: what a bound object writes reaches
// the host as one edit gesture, in order.
#include "ActionPanelTest.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/IViewControlled.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;

using PanelStageTest = ActionPanelTest;

TEST_F(PanelStageTest, AGestureOfABoundObjectReachesTheHostInOrder)
{
    ASSERT_TRUE(BuildFixture("discrete_param_converter_gui.xml")) << BuildError();
    auto& binding = ActionAs<JuceBrevoniLib::DeclarativeUI::IViewControlled>("conv");
    JuceBrevoniLib::DeclarativeUI::IParameterController& wave = binding.GetParameter(Id("Wave"));
    mHandler.mCalls.clear();
    wave.BeginGesture();
    wave.SetNormalizedValue(1.0f, false);
    wave.EndGesture();
    const std::string id = std::to_string(Id("Wave"));
    EXPECT_THAT(mHandler.mCalls, ElementsAre("begin " + id, "perform " + id + " 1.000000", "end " + id));
    EXPECT_FLOAT_EQ(Value("Wave"), 1.0f);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
