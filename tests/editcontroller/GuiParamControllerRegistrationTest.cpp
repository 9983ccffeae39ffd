// What the panel's parameter controller registers with, counted on the parameters of
// a controller whose parameters the test owns.
#include "plugincore/ParamActionTestSupport.h"

#include "GUI/VozedGuiParamController.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
constexpr uint32_t kAssignmentChangedId = 0x80000004u;

// A controller whose instrument lacks the parameter that announces assignment
// changes, as a damaged description would leave it.
class WithoutAssignmentChange : public FakeController
{
public:
    bool mMissing = false;

    BaseParameter& GetParamInterface(uint32_t inId) override
    {
        if (mMissing && inId == kAssignmentChangedId)
            throw std::out_of_range("ParamInterface " + std::to_string(inId) + " not found");
        return FakeController::GetParamInterface(inId);
    }
};

class GuiParamControllerRegistrationTest : public ParamActionTest
{
protected:
    GuiParamControllerRegistrationTest()
    {
        LoadInstrument("<param name=\"Cutoff\"/><param name=\"Level\" midiassignable=\"0\"/>", {});
        mParams = std::make_unique<WithoutAssignmentChange>();
    }

    std::unique_ptr<VozedGuiParamController> Make(const std::string& inName)
    {
        const uint32_t id = mParams->Id(inName);
        return std::make_unique<VozedGuiParamController>(
            *mParams, id, nullptr, nullptr, mParams->mParamDescProxy.GetDescriptorFromParamId(id), nullptr);
    }

    size_t Listeners(const std::string& inName) { return mParams->GetNbListeners(inName); }

    std::unique_ptr<WithoutAssignmentChange> mParams;
};
} // namespace

TEST_F(GuiParamControllerRegistrationTest, LearnParametersAreFollowedAsTheDescriptorAsksAndReleasedWithTheController)
{
    struct Case
    {
        const char* mParam;
        size_t mLearnTarget;
        size_t mAssignMode;
    };
    // A parameter that is neither MIDI-assignable nor mappable but automatable still
    // follows the learn target, for hardware map assignment.
    const Case cases[] = {{"Cutoff", 1, 1}, {"Level", 1, 0}};
    for (const Case& item : cases)
    {
        auto controller = Make(item.mParam);
        EXPECT_EQ(Listeners(item.mParam), 1u) << item.mParam;
        EXPECT_EQ(Listeners("CurrentParamIdSelectedForMidiCCAssignment"), item.mLearnTarget) << item.mParam;
        EXPECT_EQ(Listeners("MIDI Assign"), item.mAssignMode) << item.mParam;
        EXPECT_EQ(Listeners("ParamIdMidiAssignmentChanged"), item.mAssignMode) << item.mParam;
        controller.reset();
        for (const char* name : {item.mParam, "CurrentParamIdSelectedForMidiCCAssignment", "MIDI Assign",
                                 "ParamIdMidiAssignmentChanged"})
            EXPECT_EQ(Listeners(name), 0u) << name;
    }
}

TEST_F(GuiParamControllerRegistrationTest, AMissingLearnParameterFailsTheCreationAndLeavesNoRegistrationBehind)
{
    mParams->mMissing = true;
    EXPECT_THROW(
        {
            try
            {
                Make("Cutoff");
            }
            catch (const std::out_of_range& inError)
            {
                EXPECT_STREQ(inError.what(), "ParamInterface 2147483652 not found");
                throw;
            }
        },
        std::out_of_range);
    // A listener left on a parameter would be called after its controller is gone.
    EXPECT_EQ(Listeners("Cutoff"), 0u);
    EXPECT_EQ(Listeners("CurrentParamIdSelectedForMidiCCAssignment"), 0u);
    mParams->Change("CurrentParamIdSelectedForMidiCCAssignment", 1.0f);
}
} // namespace Brevoni::WrapperLib::Testing
