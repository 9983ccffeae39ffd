// The discrete parameter converter: a discrete parameter's index turned into the
// value of a table and sent to a destination, and its slots that set the parameter.
#include "ActionPanelTest.h"

#include "actions/dispatch/DiscreteParamConverter.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DiscreteParamConverter;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const std::string kLabel = "<label title=\"lab\" x=\"0\" y=\"0\" w=\"100\" h=\"20\"/>";

using DiscreteParamConverterTest = ActionPanelTest;

TEST_F(DiscreteParamConverterTest, AStringConverterWithoutItemsNamesTheParametersItems)
{
    ASSERT_TRUE(BuildFixture("discrete_param_converter_gui.xml")) << BuildError();
    EXPECT_EQ(Component("lab").GetText(), "Sine"); // right after the build
    auto& converter = ActionAs<DiscreteParamConverter>("conv");
    SignalRecorder<void(const std::string&)> emitted(converter, "StringChanged");

    SetFromHost("Wave", 0.5f);
    SetFromHost("Wave", 1.0f);
    EXPECT_THAT(emitted.Take(), ElementsAre("Saw", "Square"));
    EXPECT_EQ(Component("lab").GetText(), "Square");

    mHandler.mCalls.clear();
    EXPECT_TRUE(CallSlot<void()>(converter, "SetParamValue_1"));
    EXPECT_FLOAT_EQ(Value("Wave"), 0.5f);
    EXPECT_THAT(emitted.Take(), ElementsAre("Saw"));
    EXPECT_THAT(mHandler.mCalls, Contains("perform " + std::to_string(Id("Wave")) + " 0.500000"));

    EXPECT_TRUE(CallSlot<void(int)>(converter, "SetParamValue", 3));
    EXPECT_TRUE(CallSlot<void(int)>(converter, "SetParamValue", -1));
    EXPECT_FALSE(CallSlot<void()>(converter, "SetParamValue_3"));
    EXPECT_FLOAT_EQ(Value("Wave"), 0.5f);
    EXPECT_TRUE(CallSlot<void(int)>(converter, "SetParamValue", 2));
    EXPECT_FLOAT_EQ(Value("Wave"), 1.0f);
}

TEST_F(DiscreteParamConverterTest, AnIntConverterCountsTheIndicesAndCanKeepQuietOnChanges)
{
    ASSERT_TRUE(Build("", "<discrete_param_converter title=\"conv\" param=\"Target\" type=\"int\" "
                          "signal_on_param_changed=\"0\"/>"))
        << BuildError();
    auto& converter = ActionAs<DiscreteParamConverter>("conv");
    SignalRecorder<void(int)> emitted(converter, "IntChanged");
    SetFromHost("Target", 0.75f);
    EXPECT_THAT(emitted.Get(), IsEmpty());
    EXPECT_TRUE(CallSlot<void()>(converter, "ConvertAndSignalParam"));
    EXPECT_TRUE(CallSlot<void(int)>(converter, "Convert", 4));
    EXPECT_THAT(emitted.Take(), ElementsAre("3", "4"));
}

TEST_F(DiscreteParamConverterTest, ItemsThatDoNotMatchTheParameterEndTheBuild)
{
    struct Case
    {
        std::string mConverter;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"param=\"Wave\" type=\"string\"><child string=\"a\"/><child string=\"b\"/>",
         "IViewControlled - The parameter Wave(attached to None) have 3 discrete values but this not match to the "
         "component nb values (2)"},
        {"param=\"Level\" type=\"int\">",
         "IViewControlled - The parameter Level(attached to None) should be discrete but isn't"},
        {"param=\"Wave\" type=\"color\">", "have 3 discrete values but this not match to the component nb values (0)"},
        {"type=\"int\">", "No parameter attribute for node conv"},
        {"param=\"Wave\" type=\"int\" signal_on_param_changed=\"yes\">", "required 0 or 1"},
        {"param=\"Wave\" type=\"int\" dest=\"lab\">",
         "[discrete converter] can't have attribute dest without attribute slot."},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build(kLabel, "<discrete_param_converter title=\"conv\" " + check.mConverter
                                       + "</discrete_param_converter>"))
            << check.mConverter;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError)) << check.mConverter;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
