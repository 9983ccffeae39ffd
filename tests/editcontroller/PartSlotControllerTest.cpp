// The edit controller's part slots: the instrument a part plays brings its parameters,
// actions and samples into the controller and takes the old one's out, the part's view
// inside the main panel goes with it, and the missing-sample popup hears of every
// part's samples.
#include "EditorControllerFixture.h"
#include "GUI/VozedBaseView.h"
#include "GUI/VozedUIBuilder.h"
#include "GUI/VozedViewComp.h"
#include "plugincore/HardwareTestSupport.h"
#include "plugincore/LogCapture.h"
#include "Params/IParamListener.h"
#include "Preset/ProductIdentity.h"
#include "EditController/BaseController.h"
#include "EditController/IVst2Effect.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/SamplesManager.h"
#include "common/TempFolder.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "widgets/sampleviews/SampleMissingPopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using namespace Steinberg;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;

// Rows of the instrument table: none, this product, the preset player, and a reserved
// row without a name that no part choice lists.
constexpr int32_t kNone = 0;
constexpr int32_t kFirst = 7;
constexpr int32_t kSecond = 1;
constexpr int32_t kUnlisted = 9;
// The row of "MacroAssignIndex" among the controller's well-known parameters.
constexpr unsigned kMacroAssignIndexRow = 18;

std::string Name(int32_t inInstrument)
{
    return JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(inInstrument));
}

// The items of a part choice name the instrument table's entries.
std::string SlotChoice(const std::string& inName)
{
    std::string items;
    for (const int32_t instrument : {kNone, kFirst, kSecond})
        items += "<item text=\"" +
                 std::string(JuceBrevoniLib::GetInstrumentTableEntry(static_cast<unsigned>(instrument)).mBaseName) +
                 "\" processorvalue=\"" + std::to_string(instrument) + "\"/>";
    return "<param name=\"" + inName + "\" defaultvalnorm=\"0.25\">" + items + "</param>";
}

Description MainInstrument()
{
    Description description;
    description.mVst = "<param name=\"Cutoff\" defaultvalnorm=\"0.5\"/>";
    description.mInternal = SlotChoice("SlotChoice1") + SlotChoice("SlotChoice2") +
                            "<param name=\"MacroAssignIndex\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\">"
                            "<item text=\"Off\"/><item text=\"1\"/><item text=\"2\"/></param>";
    return description;
}

std::string VstParams(const std::vector<std::string>& inNames)
{
    std::string params;
    for (const std::string& name : inNames)
        params += "<param name=\"" + name + "\"/>";
    return params;
}

const std::string kSampleParams = "<param name=\"SampleRoots\" transmittedtoprocessor=\"0\" is_file_indexer=\"1\"/>"
                                  "<param name=\"Sample1\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" "
                                  "is_audio_sample_object=\"1\"/>"
                                  "<param name=\"Sample1Path\" datasize=\"4\" is_audio_sample_path=\"1\"/>";
const std::string kSamplesActions = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>"
                                    "<samplesmanager><indexer param=\"SampleRoots\" extension=\".wav\"/>"
                                    "<sample param=\"Sample1\" processor_param=\"Sample1Path\"/></samplesmanager>"
                                    "</rootnode>";

// A main panel with part slot 1's container and the missing-sample popup.
const std::string kMainPanel =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
    "<components x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
    "<smartcomponent title=\"Slot 1 View\" x=\"0\" y=\"0\" w=\"400\" h=\"200\"/>"
    "<sample-missing-popup title=\"SampleMissingPopup\" x=\"0\" y=\"0\" w=\"300\" h=\"100\">"
    "<smartcomponent title=\"SampleMissingPopup Top\" x=\"0\" y=\"0\" w=\"300\" h=\"30\"/>"
    "<smartcomponent title=\"SampleMissingPopup Bottom\" x=\"0\" y=\"60\" w=\"300\" h=\"40\">"
    "<button title=\"SampleMissingPopup Ok Button\" x=\"100\" y=\"5\" w=\"100\" h=\"30\"/>"
    "</smartcomponent></sample-missing-popup>"
    "</components></rootnode>";

// A part whose panel follows the main root's variation signal with its width.
const std::string kWiredPart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
    "<components x=\"0\" y=\"0\" w=\"400\" h=\"200\">"
    "<smartcomponent title=\"PartPanel\" x=\"0\" y=\"0\" w=\"400\" h=\"200\"/>"
    "</components><actions>"
    "<connect title=\"follow\" src=\"View Component\" signal=\"CurrentGuiVariation\" dest=\"PartPanel\" "
    "slot=\"SetWidth\"/></actions></rootnode>";

class CountingListener : public IParamListener
{
public:
    void ParamChangedNotification(uint32_t, const ParamValue*, int32_t inChangeSource) override
    {
        mSources.push_back(inChangeSource);
    }
    std::vector<int32_t> mSources;
};

// A VST2 host that answers the capability query with a set value.
class FakeVst2Effect : public IVst2Effect
{
public:
    explicit FakeVst2Effect(VstIntPtr inAnswer) : mAnswer(inAnswer) {}
    AEffect* GetEffectRecord() override { return &mEffect; }
    VstIntPtr CanHostDo(const char*) override { return mAnswer; }

private:
    AEffect mEffect{};
    VstIntPtr mAnswer;
};

class PartSlotControllerTest : public EditorControllerFixture
{
protected:
    PartSlotControllerTest()
        : EditorControllerFixture("tarsine-parts-")
    {
    }

    void WriteInstrument(int32_t inInstrument, const std::string& inVst, const std::string& inInternal = {})
    {
        Description description;
        description.mVst = inVst;
        description.mInternal = inInternal;
        Write(Name(inInstrument) + ".xml", description.Text());
    }

    BaseController& Make() { return MakeController(MainInstrument().Text(), kMainPanel); }

    uint32_t SlotChoiceId(unsigned inSlot) const
    {
        int32_t first = -1;
        EXPECT_TRUE(mController->GetTemplateParamId(IParametersModifier::kSlotChoice1, &first, 0));
        return static_cast<uint32_t>(first) + inSlot - 1;
    }

    float SlotChoiceValue(unsigned inSlot) { return mController->GetFloatValue(static_cast<int32_t>(SlotChoiceId(inSlot))); }

    // The names of the slot's first VST parameters: the description's own, before the
    // reserved ones every instrument gets.
    std::vector<std::string> SlotVstNames(unsigned inSlot, size_t inCount = 3) const
    {
        std::vector<std::string> names;
        for (const auto& param : mController->GetSlot(inSlot).mVstParameters)
            if (names.size() < inCount)
                names.push_back(mController->GetParameterName(static_cast<int32_t>(param->getInfo().id)));
        return names;
    }

    uint32_t SlotParamId(unsigned inSlot, const std::string& inName) const
    {
        uint32_t index = 0;
        EXPECT_TRUE(mController->mParamDescProxy.GetDescriptorIndexFromName(inSlot, inName, index)) << inName;
        return ParamIds::MakeParamId(inSlot, ParamIds::GetIndex(index), ParamIds::IsInternalParam(index));
    }

    JuceBrevoniLib::SampleMissingPopup* Popup() const
    {
        return dynamic_cast<JuceBrevoniLib::SampleMissingPopup*>(
            mController->GetUIBuilder(0)->GetComponent(JuceBrevoniLib::SampleMissingPopup::kTitle));
    }

};

// Each load replaces the part's parameters with the new instrument's, or leaves them
// when the instrument is the same, and always tells the processor which instrument the
// part plays.
TEST_F(PartSlotControllerTest, APartTakesTheParametersOfTheInstrumentItPlays)
{
    WriteInstrument(kFirst, VstParams({"Drive", "Tone"}));
    WriteInstrument(kSecond, VstParams({"Attack", "Decay", "Sustain"}));
    Make();
    const juce::MessageManagerLock lock;
    struct LoadCase
    {
        int32_t mInstrument;
        std::vector<std::string> mParams;
        float mChoice;
    };
    const LoadCase cases[] = {
        {kFirst, {"Drive", "Tone"}, 0.5f},
        {kSecond, {"Attack", "Decay", "Sustain"}, 1.0f},
        {kUnlisted, {}, 0.25f}, // no name, no file: an empty part; the choice's default
        {kNone, {}, 0.0f},
        {kFirst, {"Drive", "Tone"}, 0.5f},
    };
    for (const LoadCase& entry : cases)
    {
        SCOPED_TRACE(entry.mInstrument);
        mController->LoadSlotParameterFile(1, entry.mInstrument);
        EXPECT_EQ(SlotVstNames(1, entry.mParams.size()), entry.mParams);
        EXPECT_EQ(mController->GetSlot(1).mVstParameters.empty(), entry.mParams.empty());
        EXPECT_FLOAT_EQ(SlotChoiceValue(1), entry.mChoice);
        EXPECT_EQ(mController->GetSlot(1).mParamFileInstrument, Name(entry.mInstrument));
        EXPECT_TRUE(SlotVstNames(2).empty()) << "the other part is left alone";
    }
    // A part's parameters are reached through slot 0's controllers, never learnt.
    EXPECT_FALSE(mController->mParamDescProxy.GetDescriptorFromParamId(SlotParamId(1, "Drive")).mMidiAssignable);

    const BaseParameter* drive = mController->FindParam(SlotParamId(1, "Drive"));
    mController->SetVstValue(static_cast<int32_t>(SlotParamId(1, "Drive")), 0.75f, 2);
    mController->SetFloatValue(static_cast<int32_t>(SlotChoiceId(1)), 0.0f);
    mController->LoadSlotParameterFile(1, kFirst);
    EXPECT_EQ(mController->FindParam(SlotParamId(1, "Drive")), drive) << "the same instrument keeps its parameters";
    EXPECT_FLOAT_EQ(mController->GetVstValue(static_cast<int32_t>(SlotParamId(1, "Drive"))), 0.75f);
    EXPECT_FLOAT_EQ(SlotChoiceValue(1), 0.5f) << "the choice is told again";
}

// A part whose file cannot be read ends up empty, never with the old instrument's
// parameters under the new name, and its choice is not moved.
TEST_F(PartSlotControllerTest, AnUnreadableParameterFileLeavesThePartEmpty)
{
    WriteInstrument(kFirst, VstParams({"Drive"}));
    Write(Name(kSecond) + ".xml", "<rootnode version=\"1.0.0\"><vst><param name=");
    Make();
    const juce::MessageManagerLock lock;
    mController->LoadSlotParameterFile(1, kFirst);
    const float choice = SlotChoiceValue(1);

    mController->LoadSlotParameterFile(1, kSecond);
    EXPECT_TRUE(mLog->Contains("The parameter file '" + (mResources / (Name(kSecond) + ".xml")).string() +
                               "' has not been parsed correctly"));
    EXPECT_TRUE(SlotVstNames(1).empty());
    EXPECT_EQ(mController->GetSlot(1).mParamFileInstrument, Name(kSecond));
    EXPECT_FLOAT_EQ(SlotChoiceValue(1), choice);

    mController->LoadSlotParameterFile(1, -3);
    EXPECT_TRUE(mLog->Contains("No instrument of index -3 for slot 1"));
    EXPECT_EQ(mController->GetSlot(1).mParamFileInstrument, Name(kSecond));
}

// Another instrument takes the part's place in the preset being edited and its view
// out of the panel; the same instrument leaves both.
TEST_F(PartSlotControllerTest, AnotherInstrumentClearsThePartsViewAndPresetPart)
{
    WriteInstrument(kFirst, VstParams({"Drive"}));
    WriteInstrument(kSecond, VstParams({"Attack"}));
    Write(Name(kFirst) + "_gui.xml", kWiredPart);
    Make();
    const juce::MessageManagerLock lock;
    OpenView();
    JuceBrevoniLib::PresetData preset;
    preset.mId.mName = "Duo";
    preset.mId.mPack = "Factory";
    preset.mId.mInstrumentId = static_cast<int32_t>(JuceBrevoniLib::kPresetPlayerIndex);
    preset.mId.mMode = 1;
    preset.mParts.resize(2);
    preset.mParts[0].mInstrumentId = kFirst;
    preset.mParts[0].mName = "Lead";
    mController->LoadSlotParameterFile(1, kFirst);
    PresetManager& presets = *mController->GetPresetManager();
    presets.SetCurrentPreset(preset, 0);
    mController->RebuildSlotGui(1);
    VozedViewComp& root = *mController->GetViewComp();
    ASSERT_NE(root.GetChild("Slot 1 View Comp", true), nullptr);

    mController->LoadSlotParameterFile(1, kFirst);
    EXPECT_NE(root.GetChild("Slot 1 View Comp", true), nullptr);
    EXPECT_EQ(presets.GetCurrentPreset().mParts[0].mName, "Lead");

    mController->LoadSlotParameterFile(1, kSecond);
    EXPECT_EQ(root.GetChild("Slot 1 View Comp", true), nullptr);
    EXPECT_EQ(mController->GetUIBuilder(1), nullptr);
    EXPECT_TRUE(mController->GetSlot(1).mGuiInstrument.empty());
    EXPECT_TRUE(presets.GetCurrentPreset().mParts[0].mName.empty());
}

// What a part's description wired to the main root goes with the part's view: the
// root's signals reach nothing of it afterwards (run under ASan).
TEST_F(PartSlotControllerTest, AClearedPartLeavesNoConnectionOnTheMainRoot)
{
    Write("PartA_gui.xml", kWiredPart);
    Make();
    const juce::MessageManagerLock lock;
    OpenView();
    VozedViewComp& root = *mController->GetViewComp();
    const size_t before = JuceBrevoniLib::DeclarativeUI::SignalConnector::CountConnections(root);
    ASSERT_TRUE(mController->BuildSlotView(1, "PartA", false)) << mController->GetBuildErrorText(1);
    SmartComponent* panel = mController->GetUIBuilder(1)->GetComponent("PartPanel");
    ASSERT_NE(panel, nullptr);
    root.FireCurrentGuiVariation(123);
    EXPECT_EQ(panel->getWidth(), 123) << "the wiring works while the part is shown";
    EXPECT_EQ(JuceBrevoniLib::DeclarativeUI::SignalConnector::CountConnections(root), before + 1);

    for (int round = 0; round < 3; ++round)
    {
        mController->ClearSlotView(1);
        EXPECT_EQ(JuceBrevoniLib::DeclarativeUI::SignalConnector::CountConnections(root), before);
        root.FireCurrentGuiVariation(7);
        ASSERT_TRUE(mController->BuildSlotView(1, "PartA", false));
    }
    EXPECT_EQ(JuceBrevoniLib::DeclarativeUI::SignalConnector::CountConnections(root), before + 1);
}

// A part's widgets learn of a macro being assigned when the part's view is built.
TEST_F(PartSlotControllerTest, APartsViewIsToldOfTheMacroBeingAssigned)
{
    Write("PartA_gui.xml", kWiredPart);
    Make();
    const juce::MessageManagerLock lock;
    OpenView();
    int32_t macro = -1;
    ASSERT_TRUE(mController->GetTemplateParamId(kMacroAssignIndexRow, &macro, 0));
    CountingListener listener;
    mController->AddParamListener(static_cast<uint32_t>(macro), &listener, nullptr);
    for (const float value : {0.5f, 0.0f})
    {
        SCOPED_TRACE(value);
        mController->SetFloatValue(macro, value);
        listener.mSources.clear();
        ASSERT_TRUE(mController->BuildSlotView(1, "PartA", false));
        EXPECT_EQ(listener.mSources, value > 0.0f ? std::vector<int32_t>{2} : std::vector<int32_t>{});
    }
    mController->RemoveParamListener(static_cast<uint32_t>(macro), &listener);
}

// Every part's samples manager reports to the popup, whether the part was loaded
// before the panel was built or after; a manager that goes takes its samples with it.
TEST_F(PartSlotControllerTest, TheMissingSamplePopupHearsOfEveryPartsSamples)
{
    for (const int32_t instrument : {kFirst, kSecond})
    {
        WriteInstrument(instrument, VstParams({"Drive"}), kSampleParams);
        Write(Name(instrument) + "_actions.xml", kSamplesActions);
    }
    Make();
    const juce::MessageManagerLock lock;
    mController->LoadSlotParameterFile(1, kFirst);
    ASSERT_NE(mController->GetSlot(1).mSamplesManager, nullptr);
    const uint32_t sample = SlotParamId(1, "Sample1");
    JuceBrevoniLib::ISamplesManager::AudioSample reference;
    const std::string missing = (mResources / "nowhere" / "kick.wav").string();
    reference.SetPath(missing);
    const std::string bytes = JuceBrevoniLib::SaveAudioSampleToString(reference);
    mController->SetInternalValue(static_cast<int32_t>(sample), static_cast<int32_t>(bytes.size()), bytes.data(), kSourceInternal);

    OpenView();
    JuceBrevoniLib::SampleMissingPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsRegistered(mController->GetSlot(1).mSamplesManager.get()));
    ASSERT_NE(popup->FindMissingSample(sample), nullptr) << "told at once of what is missing";
    EXPECT_EQ(popup->FindMissingSample(sample)->mPath, missing);

    mController->LoadSlotParameterFile(1, kSecond);
    EXPECT_EQ(popup->FindMissingSample(sample), nullptr);
    ASSERT_NE(mController->GetSlot(1).mSamplesManager, nullptr);
    EXPECT_TRUE(popup->IsRegistered(mController->GetSlot(1).mSamplesManager.get()));

    mController->LoadSlotParameterFile(1, kNone);
    EXPECT_EQ(mController->GetSlot(1).mSamplesManager, nullptr);
}

// An NKS host gets the slot-0 parameters told once more, half a second after the
// editor opened; other hosts get no such tick. The timer runs on the message thread,
// which this test lets run between its looks.
TEST_F(PartSlotControllerTest, OnlyAnNKSHostGetsTheLateColourAnnouncement)
{
    Make();
    for (const VstIntPtr answer : {VstIntPtr(0), VstIntPtr(1)})
    {
        SCOPED_TRACE(answer);
        FakeVst2Effect effect(answer);
        CountingListener listener;
        size_t announced = 0;
        {
            const juce::MessageManagerLock lock;
            mController->SetVst2Effect(&effect);
            mController->AddParamListener(SlotParamId(0, "Cutoff"), &listener, nullptr);
            EXPECT_EQ(OpenView().IsNKSHost(), answer > 0);
            EXPECT_EQ(mController->IsNKSColourUpdatePending(), answer > 0);
            announced = listener.mSources.size();
        }
        bool pending = true;
        for (int waited = 0; pending && waited < 3000; waited += 20)
        {
            juce::Thread::sleep(20);
            const juce::MessageManagerLock lock;
            pending = mController->IsNKSColourUpdatePending();
        }
        const juce::MessageManagerLock lock;
        EXPECT_FALSE(pending);
        EXPECT_EQ(listener.mSources.size(), announced + (answer > 0 ? 1u : 0u));
        mController->RemoveParamListener(SlotParamId(0, "Cutoff"), &listener);
        mViews.back()->release();
        mViews.pop_back();
        mController->SetVst2Effect(nullptr);
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
