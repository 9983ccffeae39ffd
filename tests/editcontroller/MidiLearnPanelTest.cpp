// MIDI learn on a panel built by the edit controller: the overlay of the bound
// widgets, the assignment dialog beside the clicked widget and the configuration
// menu of the toolbar, all over the controller's real assignment tables.
#include "EditorControllerFixture.h"
#include "GUI/VozedUIBuilder.h"
#include "MidiAssignment/MidiAssignmentChangeRecord.h"
#include "MidiAssignment/MidiCCAssignment.h"
#include "Params/IParamListener.h"
#include "EditController/BaseController.h"

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "Midi/BrevoniToolbarMidiConfig.h"
#include "Midi/ParamMidiAssignDialog.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::BrevoniToolbarMidiConfig;
using JuceBrevoniLib::MessagePopup;
using JuceBrevoniLib::MidiAssignable;
using JuceBrevoniLib::ParamMidiAssignDialog;
using JuceBrevoniLib::DeclarativeUI::IViewControlled;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::HasSubstr;

Description LearnInstrument()
{
    Description description;
    description.mVst = "<param name=\"Cutoff\" display_name=\"Filter Cutoff\" defaultvalnorm=\"0.5\"/><param name=\"Level\" defaultvalnorm=\"0\"/>";
    return description;
}

// "Default" binds Level to controller 7 on channel 1; "Second" binds Cutoff to 20 on
// channel 2 and Level to 21 on channel 3. Parameter ids: Cutoff 0, Level 1.
const std::string kFactoryConfigs = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>"
                                    "<defaultmidiconfig name=\"Default\"/>"
                                    "<midiconfig name=\"Default\"><assignment controller=\"7\" channel=\"1\" paramid=\"1\"/>"
                                    "</midiconfig>"
                                    "<midiconfig name=\"Second\"><assignment controller=\"20\" channel=\"2\" paramid=\"0\"/>"
                                    "<assignment controller=\"21\" channel=\"3\" paramid=\"1\" isrelative=\"1\"/>"
                                    "</midiconfig></rootnode>";

const std::string kSavePopup =
    "<toplevel title=\"MidiSavePopup\" x=\"200\" y=\"150\" w=\"400\" h=\"150\" hide=\"1\">"
    "<textbox title=\"Save MidiConfig Name Editor\" x=\"20\" y=\"20\" w=\"360\" h=\"30\"/>"
    "<button title=\"MidiConfig Save Buttons Ok\" x=\"20\" y=\"100\" w=\"100\" h=\"30\" monostable=\"1\"/>"
    "<button title=\"MidiConfig Save Buttons Cancel\" x=\"140\" y=\"100\" w=\"100\" h=\"30\" monostable=\"1\"/>"
    "</toplevel>";

const std::string kMessagePopup =
    "<message-popup title=\"MessagePopup\" x=\"200\" y=\"100\" w=\"400\" h=\"250\" hide=\"1\">"
    "<button title=\"MessagePopup Title\" x=\"20\" y=\"16\" w=\"360\" h=\"32\" monostable=\"1\"/>"
    "<smartcomponent title=\"MessagePopup Message\" x=\"20\" y=\"60\" w=\"360\" h=\"80\" text-multiline=\"1\"/>"
    "<button title=\"MessagePopup Buttons 1\" x=\"20\" y=\"198\" w=\"110\" h=\"32\" monostable=\"1\"/>"
    "<button title=\"MessagePopup Buttons 2\" x=\"145\" y=\"198\" w=\"110\" h=\"32\" monostable=\"1\"/>"
    "<button title=\"MessagePopup Buttons 3\" x=\"270\" y=\"198\" w=\"110\" h=\"32\" monostable=\"1\"/>"
    "</message-popup>";

// A knob near the top-left corner, one near the bottom-right corner, a button that
// shows its controller in its own text and the toolbar with its popups.
std::string LearnPanel(bool inWithSavePopup = true, bool inWithMessagePopup = true)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
           "<resolutions><r name=\"100%\" w=\"800\" h=\"500\"/></resolutions>"
           "<sharedcomponents><dialog_midi_assign/></sharedcomponents>"
           "<components x=\"0\" y=\"0\" w=\"800\" h=\"500\">"
           "<knob title=\"CutoffKnob\" x=\"20\" y=\"20\" w=\"60\" h=\"200\" param=\"Cutoff\" style=\"kVerticalBar\" "
           "bg-color=\"ff283848\" fg-color=\"ffff4020\"/>"
           "<knob title=\"FarKnob\" x=\"700\" y=\"380\" w=\"60\" h=\"100\" param=\"Cutoff\" style=\"kVerticalBar\" "
           "bg-color=\"ff283848\" fg-color=\"ffff4020\"/>"
           "<buttoncontrolled title=\"LevelButton\" x=\"300\" y=\"20\" w=\"100\" h=\"30\" param=\"Level\" "
           "midi-cc-display=\"1\" bg-color=\"ff303840\"/>"
           "<toolbar_midiconfig title=\"MidiConfig\" x=\"450\" y=\"20\" w=\"300\" h=\"30\" extension=\"prefmidi.xml\">"
           "<button title=\"Toolbar_MidiConfig_MidiMenu\" x=\"0\" y=\"0\" w=\"60\" h=\"30\" monostable=\"1\"/>"
           "<smartcomponent title=\"Toolbar_MidiConfig_ConfigName\" x=\"70\" y=\"0\" w=\"230\" h=\"30\"/>"
           "</toolbar_midiconfig>" +
           (inWithSavePopup ? kSavePopup : std::string()) + (inWithMessagePopup ? kMessagePopup : std::string()) +
           "</components></rootnode>";
}

// Every assignment record the controller's parameter takes, in order.
class RecordListener : public IParamListener
{
public:
    void ParamChangedNotification(uint32_t, const ParamValue* inValue, int32_t) override
    {
        const void* data = nullptr;
        int32_t size = 0;
        if (inValue != nullptr && inValue->IsData())
            inValue->GetData(data, size);
        MidiAssignmentChangeRecord record;
        if (MidiAssignmentChangeRecord::FromBytes(data, static_cast<size_t>(size), record))
            mRecords.push_back(record);
    }

    std::vector<MidiAssignmentChangeRecord> mRecords;
};

struct RecordFields
{
    int32_t mParamId;
    int32_t mController;
    int32_t mChannel;
    bool operator==(const RecordFields&) const = default;
};

void PrintTo(const RecordFields& inFields, std::ostream* outStream)
{
    *outStream << "{" << inFields.mParamId << ", " << inFields.mController << ", " << inFields.mChannel << "}";
}

std::vector<RecordFields> FieldsOf(const std::vector<MidiAssignmentChangeRecord>& inRecords)
{
    std::vector<RecordFields> fields;
    for (const MidiAssignmentChangeRecord& record : inRecords)
        fields.push_back({record.mParamId, record.mController, record.mChannel});
    return fields;
}

juce::MouseEvent ClickOn(juce::Component& inComponent)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f}, {}, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &inComponent, &inComponent, now, {1.0f, 1.0f}, now, 1, false);
}

class MidiLearnPanelTest : public EditorControllerFixture
{
protected:
    MidiLearnPanelTest() : EditorControllerFixture("tarsine-midi-learn-") { Write("plugin.prefmidi.xml", kFactoryConfigs); }

    ~MidiLearnPanelTest() override
    {
        if (mController != nullptr)
            mController->RemoveParamListener(BaseController::kMidiAssignmentChangedId, &mRecords);
    }

    void Open(const std::string& inPanel = LearnPanel())
    {
        MakeController(LearnInstrument().Text(), inPanel);
        // The test plays the message thread once the controller has started it.
        mLock.emplace();
        // Before the panel, whose load announces the current table.
        mController->AddParamListener(BaseController::kMidiAssignmentChangedId, &mRecords, nullptr);
        OpenView();
        bool internal = false;
        ASSERT_EQ(Builder().GetParamIdFromName("", "Cutoff", internal), Cutoff());
        ASSERT_EQ(Builder().GetParamIdFromName("", "Level", internal), Level());
    }

    VozedUIBuilder& Builder() const { return *mController->GetUIBuilder(0); }
    SmartComponent& Component(const std::string& inName) const
    {
        SmartComponent* component = Builder().GetComponent(inName);
        EXPECT_NE(component, nullptr) << inName;
        return *component;
    }
    MidiAssignable& Overlay(const std::string& inName) const
    {
        return dynamic_cast<IViewControlled&>(Component(inName)).GetOverlay(0);
    }
    BrevoniToolbarMidiConfig& Toolbar() const { return dynamic_cast<BrevoniToolbarMidiConfig&>(Component("MidiConfig")); }
    ParamMidiAssignDialog& Dialog() const { return *Builder().GetMidiAssignDialog(); }
    MessagePopup& Popup() const { return *Toolbar().GetMessagePopup(); }
    std::string PopupMessage() const { return Popup().GetMessage()->GetText(); }

    void Set(uint32_t inId, float inValue)
    {
        mController->PostParamMessage(IParamManager::kMessageSetAndNotify, kSourceInternal,
                                      inId, ParamValue(inValue));
    }
    void SetLearnMode(bool inOn) { Set(BaseController::kMidiAssignModeId, inOn ? 1.0f : 0.0f); }
    void Learn(int32_t inParamId, int32_t inController, int32_t inChannel)
    {
        Set(BaseController::kLearnTargetId, static_cast<float>(inParamId));
        mController->LearnMidiCC(inController, inChannel);
    }
    int32_t Cutoff() const { return 0; }
    int32_t Level() const { return 1; }

    // Types a name into the save popup and confirms it with the ok button.
    void SaveAs(const std::string& inName)
    {
        Toolbar().OnMenuItemChosen(BrevoniToolbarMidiConfig::kMenuSave);
        Toolbar().GetNameEditor()->GetEditor().setText(inName, false);
        SmartComponent& ok = Component("MidiConfig Save Buttons Ok");
        Toolbar().onSmartComponentClicked(&ok, ClickOn(ok));
    }
    void ClickPopupButton(int inIndex)
    {
        JuceBrevoniLib::Button& button = *Popup().GetButton(inIndex);
        Popup().onSmartComponentClicked(&button, ClickOn(button));
    }
    int ConfigItem(const std::string& inName) const
    {
        const std::vector<std::string> names = mController->GetMIDIConfigNames();
        const auto found = std::find(names.begin(), names.end(), inName);
        EXPECT_NE(found, names.end()) << inName;
        return BrevoniToolbarMidiConfig::kMenuFirstConfig + static_cast<int>(found - names.begin());
    }

    RecordListener mRecords;
    std::optional<juce::MessageManagerLock> mLock;
};

// ---- Overlay ----

TEST_F(MidiLearnPanelTest, LearnModeLabelsAndTintsTheKnobAndLearningShowsItsController)
{
    Open();
    SmartComponent& knob = Component("CutoffKnob");
    MidiAssignable& overlay = Overlay("CutoffKnob");
    ASSERT_NE(overlay.GetLabel(), nullptr);

    SetLearnMode(true);
    EXPECT_TRUE(overlay.GetLabel()->isVisible());
    // Under the knob, in the knob's parent: not over the knob it names.
    EXPECT_EQ(overlay.GetLabel()->getParentComponent(), knob.getParentComponent());
    EXPECT_EQ(overlay.GetLabel()->getBounds(), juce::Rectangle<int>(20, 220, 60, 15));
    EXPECT_EQ(overlay.GetLabelText(), "");
    EXPECT_EQ(overlay.GetOverlayArgb(), 0x7F8A2BE2u);

    Learn(Cutoff(), 74, 0);
    EXPECT_EQ(overlay.GetLabelText(), "74[1]");
    EXPECT_EQ(overlay.GetLabel()->GetText(), "74[1]");
    EXPECT_EQ(overlay.GetOverlayArgb(), 0x7FFF0000u);

    // The learn target is outlined in black inside its bounds; a disabled one is not.
    EXPECT_TRUE(overlay.IsSelected());
    const juce::Image selected = knob.createComponentSnapshot(knob.getLocalBounds());
    EXPECT_EQ(selected.getPixelAt(1, 100).getARGB(), 0xFF000000u) << selected.getPixelAt(1, 100).toString();
    EXPECT_NE(selected.getPixelAt(5, 100).getARGB(), 0xFF000000u);
    knob.setEnabled(false);
    EXPECT_EQ(overlay.GetOverlayArgb(), MidiAssignable::kNoColour);
    const juce::Image disabled = knob.createComponentSnapshot(knob.getLocalBounds());
    EXPECT_NE(disabled.getPixelAt(1, 100).getARGB(), 0xFF000000u);

    SetLearnMode(false);
    EXPECT_FALSE(overlay.GetLabel()->isVisible());
}

TEST_F(MidiLearnPanelTest, AButtonShowingItsControllerReadsItInItsTextWithoutATint)
{
    Open();
    SmartComponent& button = Component("LevelButton");
    // "Default" binds Level to controller 7.
    EXPECT_EQ(button.GetText(), "CC7");
    SetLearnMode(true);
    mController->SetMIDICCAssigned(Level(), -1, -1, false);
    EXPECT_EQ(button.GetText(), "---");
    Learn(Level(), 74, 0);
    EXPECT_EQ(button.GetText(), "CC74");
    juce::Image image(juce::Image::ARGB, 10, 10, true);
    juce::Graphics graphics(image);
    EXPECT_FALSE(Overlay("LevelButton").PaintOverlay(graphics));
}

// ---- Dialog ----

TEST_F(MidiLearnPanelTest, TheDialogDescribesTheParametersController)
{
    Open();
    struct Case
    {
        int32_t mController;
        int32_t mChannel;
        std::string mText;
    };
    for (const Case& test : {Case{129, 0, "Pitch-bend"}, Case{128, 3, "Aftertouch"}, Case{74, 0, "CC# 74, Ch 1"}})
    {
        mController->SetMIDICCAssigned(Cutoff(), -1, -1, false);
        mController->SetMIDICCAssigned(Cutoff(), test.mController, test.mChannel, false);
        Dialog().SetParamId(Cutoff());
        Dialog().UpdateContent();
        EXPECT_EQ(Dialog().GetParamNameLabel().getText(), "Filter Cutoff") << "the name a user reads";
        EXPECT_EQ(Dialog().GetStatusLabel().getText(), "ASSIGNED TO:") << test.mText;
        EXPECT_EQ(Dialog().GetAssignmentLabel().getText().toStdString(), test.mText);
        EXPECT_TRUE(Dialog().GetMaxSlider().isEnabled());
        EXPECT_TRUE(Dialog().GetRelativeToggle().isEnabled());
    }

    mController->SetMIDICCAssigned(Cutoff(), -1, -1, false);
    Dialog().UpdateContent();
    EXPECT_EQ(Dialog().GetStatusLabel().getText(), "UNASSIGNED");
    EXPECT_EQ(Dialog().GetAssignmentLabel().getText(), "");
    EXPECT_FALSE(Dialog().GetMinSlider().isEnabled());
    EXPECT_FALSE(Dialog().GetMaxSlider().isEnabled());
    EXPECT_FALSE(Dialog().GetRelativeToggle().isEnabled());
    EXPECT_FALSE(Dialog().GetUnassignButton().isEnabled());
    EXPECT_EQ(Dialog().GetMinSlider().getValue(), 0.0);
    EXPECT_EQ(Dialog().GetMaxSlider().getValue(), 1.0);
}

TEST_F(MidiLearnPanelTest, AClickInLearnModeOpensTheDialogBesideTheKnobAndLeavingTheModeClosesIt)
{
    Open();
    SetLearnMode(true);
    Learn(Cutoff(), 74, 0);
    mController->SetLastSelectedParameterId(Cutoff(), false, false, &Component("CutoffKnob"));
    ASSERT_TRUE(Dialog().isVisible());
    // Near the top-left corner: right of the knob and below it.
    EXPECT_FALSE(Dialog().IsPlacedLeft());
    EXPECT_FALSE(Dialog().IsPlacedAbove());
    EXPECT_EQ(Dialog().getPosition(), juce::Point<int>(20 + 60 + 20, 20 + 200 + 20));
    EXPECT_EQ(Dialog().getBounds().getWidth(), 310);

    Dialog().PlaceNextToComponent(Component("FarKnob"));
    EXPECT_TRUE(Dialog().IsPlacedLeft());
    EXPECT_TRUE(Dialog().IsPlacedAbove());
    EXPECT_EQ(Dialog().getPosition(), juce::Point<int>(700 - 330, 380 - 140));

    SetLearnMode(false);
    EXPECT_FALSE(Dialog().isVisible());
}

// The dialog is a plain box: placed right of the knob and below it, nothing of it
// reaches out toward the knob. Learning a controller closes it; editing the range of
// the assignment it shows does not.
TEST_F(MidiLearnPanelTest, TheDialogIsASquareBoxThatALearntControllerCloses)
{
    Open();
    SetLearnMode(true);
    mController->SetMIDICCAssigned(Cutoff(), -1, -1, false);
    mController->SetLastSelectedParameterId(Cutoff(), false, false, &Component("CutoffKnob"));
    ASSERT_TRUE(Dialog().isVisible());
    ASSERT_FALSE(Dialog().IsPlacedLeft());
    const juce::Image shown = Dialog().createComponentSnapshot(Dialog().getLocalBounds());
    for (const juce::Point<int> outside : {juce::Point<int>(5, 15), juce::Point<int>(5, 105)})
        EXPECT_EQ(shown.getPixelAt(outside.x, outside.y).getAlpha(), 0) << outside.toString();
    EXPECT_EQ(shown.getPixelAt(12, 105).getAlpha(), 255);

    Learn(Cutoff(), 74, 0);
    EXPECT_FALSE(Dialog().isVisible());

    mController->SetLastSelectedParameterId(Cutoff(), false, false, &Component("CutoffKnob"));
    ASSERT_TRUE(Dialog().isVisible());
    Dialog().GetMaxSlider().setValue(0.5, juce::sendNotificationSync);
    EXPECT_TRUE(Dialog().isVisible());
    Learn(Cutoff(), 75, 0);
    EXPECT_FALSE(Dialog().isVisible());
}

TEST_F(MidiLearnPanelTest, AWidgetWithNoRoomOnEitherSideGetsTheDialogAtZero)
{
    Open();
    SmartComponent& knob = Component("CutoffKnob");
    knob.setBounds(300, 100, 300, 300);
    mLog->Clear();
    Dialog().PlaceNextToComponent(knob);
    EXPECT_EQ(Dialog().getPosition(), juce::Point<int>(0, 0));
    const std::vector<std::string>& lines = mLog->GetLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& inLine) {
                                return inLine.find("[ Brevoni::JuceBrevoniLib::ParamMidiAssignDialog::"
                                                   "PlaceNextToComponent ]") != std::string::npos;
                            }),
              2)
        << testing::PrintToString(lines);
}

TEST_F(MidiLearnPanelTest, TheDialogsRangeEditGoesToCurrentlyUsedAndIsAnnounced)
{
    Open();
    SetLearnMode(true);
    Learn(Cutoff(), 74, 0);
    Dialog().SetParamId(Cutoff());
    Dialog().UpdateContent();
    mRecords.mRecords.clear();
    Dialog().GetMaxSlider().setValue(0.5, juce::sendNotificationSync);

    EXPECT_TRUE(mController->HasMIDIConfig("Currently Used"));
    EXPECT_EQ(mController->GetCurrentMIDIConfigName(), "Currently Used");
    const MidiCCAssignment& cell = mController->GetCurrentMIDIConfig(false).GetCell(74);
    EXPECT_EQ(cell.mMax, 64);
    EXPECT_EQ(cell.mMin, 0);
    ASSERT_FALSE(mRecords.mRecords.empty());
    EXPECT_EQ(mRecords.mRecords.back().mParamId, Cutoff());
    EXPECT_EQ(mRecords.mRecords.back().mController, 74);
    EXPECT_FLOAT_EQ(mRecords.mRecords.back().mMax, 64.0f * MidiCCAssignment::kRangeByteToNormalised);

    Dialog().GetRelativeToggle().setToggleState(true, juce::sendNotificationSync);
    EXPECT_EQ(mController->GetCurrentMIDIConfig(false).GetCell(74).mRelative, 1);

    Dialog().buttonClicked(&Dialog().GetUnassignButton());
    int32_t controller = 0;
    int32_t channel = 0;
    mController->GetCCAssignedToParam(Cutoff(), controller, channel, false);
    EXPECT_EQ(controller, -1);
    EXPECT_EQ(Dialog().GetStatusLabel().getText(), "UNASSIGNED");
    EXPECT_EQ(Overlay("CutoffKnob").GetLabelText(), "");
}

// ---- Toolbar ----

TEST_F(MidiLearnPanelTest, TheMenuOffersDeleteOnlyForTheUsersOwnConfigs)
{
    Open();
    ASSERT_EQ(mController->GetCurrentMIDIConfigName(), "Default");
    EXPECT_EQ(Component("Toolbar_MidiConfig_ConfigName").GetText(), "Default");
    const auto enabled = [&](int inId) {
        const juce::PopupMenu menu = Toolbar().BuildMenu();
        for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
            if (item.getItem().itemID == inId)
                return item.getItem().isEnabled;
        ADD_FAILURE() << "no item " << inId;
        return false;
    };
    EXPECT_FALSE(enabled(BrevoniToolbarMidiConfig::kMenuDelete));
    EXPECT_TRUE(enabled(BrevoniToolbarMidiConfig::kMenuExport));
    EXPECT_TRUE(enabled(BrevoniToolbarMidiConfig::kMenuSave));
    Toolbar().OnMenuItemChosen(ConfigItem("Second"));
    EXPECT_TRUE(enabled(BrevoniToolbarMidiConfig::kMenuDelete));
    bool ticked = false;
    const juce::PopupMenu menu = Toolbar().BuildMenu();
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        if (item.getItem().text == "Second")
            ticked = item.getItem().isTicked;
    EXPECT_TRUE(ticked);
}

TEST_F(MidiLearnPanelTest, SavingRefusesReservedNamesAndAsksBeforeOverwriting)
{
    Open();
    const int32_t count = mController->GetMIDIConfigCount();
    SaveAs("Empty");
    EXPECT_FALSE(Toolbar().GetSavePopup()->isVisible());
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(PopupMessage(), "This config name is reserved");
    EXPECT_EQ(mController->GetMIDIConfigCount(), count);
    ClickPopupButton(0);

    SaveAs("empty");
    EXPECT_TRUE(mController->HasMIDIConfig("empty"));
    EXPECT_EQ(mController->GetCurrentMIDIConfigName(), "empty");
    EXPECT_EQ(mController->GetCurrentMIDIConfig(false).GetCell(130 + 7).mParamId, Level());

    mController->SetCurrentMIDIConfig("Default");
    SaveAs("Second");
    EXPECT_EQ(PopupMessage(), "This config name is already in use. Overwrite ?");
    EXPECT_EQ(mController->GetMIDIConfig("Second").GetCell(2 * 130 + 20).mParamId, Cutoff());
    ClickPopupButton(0);
    EXPECT_EQ(mController->GetCurrentMIDIConfigName(), "Second");
    EXPECT_FALSE(mController->GetMIDIConfig("Second").GetCell(2 * 130 + 20).HoldsParam());
    EXPECT_EQ(mController->GetMIDIConfig("Second").GetCell(130 + 7).mParamId, Level());
}

TEST_F(MidiLearnPanelTest, TheSavePopupOpensWithTheCurrentNameAndEscapeCancelsIt)
{
    Open();
    Toolbar().OnMenuItemChosen(BrevoniToolbarMidiConfig::kMenuSave);
    EXPECT_TRUE(Toolbar().GetSavePopup()->isVisible());
    EXPECT_EQ(Toolbar().GetNameEditor()->GetEditor().getText(), "Default");
    EXPECT_TRUE(Toolbar().IsEditorActivationPending());
    const int32_t count = mController->GetMIDIConfigCount();
    Toolbar().OnTextEditionEnded(Toolbar().GetNameEditor(), false);
    EXPECT_FALSE(Toolbar().GetSavePopup()->isVisible());
    EXPECT_EQ(Toolbar().GetNameEditor()->GetEditor().getText(), "");
    EXPECT_EQ(mController->GetMIDIConfigCount(), count);
}

TEST_F(MidiLearnPanelTest, SelectingAConfigAnnouncesTheRemovalOfTheOldAssignmentsThenTheNewOnes)
{
    Open();
    // The panel's load announced the current table.
    EXPECT_THAT(FieldsOf(mRecords.mRecords), testing::Contains(RecordFields{Level(), 7, 1}));
    EXPECT_EQ(Overlay("CutoffKnob").GetLabelText(), "");
    mRecords.mRecords.clear();

    Toolbar().OnMenuItemChosen(ConfigItem("Second"));
    EXPECT_EQ(FieldsOf(mRecords.mRecords),
              (std::vector<RecordFields>{{Level(), -1, -1}, {-1, -1, -1}, {Cutoff(), 20, 2}, {Level(), 21, 3}}));
    const MidiAssignmentChangeRecord& last = mRecords.mRecords.back();
    EXPECT_EQ(last.mRelative, 1);
    EXPECT_EQ(last.mControllerSet, 0);
    const MidiAssignmentChangeRecord& final = mRecords.mRecords[1];
    EXPECT_EQ(final.mMin, 0.0f);
    EXPECT_EQ(final.mMax, 1.0f);
    EXPECT_EQ(Component("Toolbar_MidiConfig_ConfigName").GetText(), "Second");
    EXPECT_EQ(Overlay("CutoffKnob").GetLabelText(), "20[3]");

    // Deleting the current table announces its removal only.
    mRecords.mRecords.clear();
    Toolbar().OnMenuItemChosen(BrevoniToolbarMidiConfig::kMenuDelete);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(PopupMessage(), "Are you sure you want to delete this config?");
    ClickPopupButton(0);
    EXPECT_FALSE(mController->HasMIDIConfig("Second"));
    EXPECT_EQ(FieldsOf(mRecords.mRecords),
              (std::vector<RecordFields>{{Cutoff(), -1, -1}, {Level(), -1, -1}, {-1, -1, -1}}));
    EXPECT_EQ(Overlay("CutoffKnob").GetLabelText(), "");
}

TEST_F(MidiLearnPanelTest, ImportAndExportGoThroughTheFilesOfTheChosenExtension)
{
    Open();
    EXPECT_EQ(Toolbar().GetFileWildcard(), "*.prefmidi.xml");
    const std::filesystem::path exported = mResources / "mine.prefmidi.xml";
    std::ofstream(exported) << "old";
    Toolbar().OnExportFileChosen(juce::File(exported.string()));
    std::ifstream in(exported);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_THAT(text, HasSubstr("<midiconfig name=\"mine.prefmidi\""));

    // A file name with no room left for the temporary file beside it: the export
    // fails, and the file it was to replace is still there as it was.
    const std::filesystem::path longName = mResources / (std::string(240, 'k') + ".prefmidi.xml");
    std::ofstream(longName) << "kept";
    Toolbar().OnExportFileChosen(juce::File(longName.string()));
    std::ifstream kept(longName);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "kept");

    const std::vector<std::string> before = mController->GetMIDIConfigNames();
    Write("broken.prefmidi.xml", "<rootnode><midiconfig name=\"Broken\"");
    Toolbar().OnImportFileChosen(juce::File((mResources / "broken.prefmidi.xml").string()));
    EXPECT_EQ(mController->GetMIDIConfigNames(), before);
    Toolbar().OnImportFileChosen(juce::File(exported.string()));
    EXPECT_EQ(mController->GetMIDIConfigNames().size(), before.size() + 1);
}

TEST_F(MidiLearnPanelTest, AClickFromAnUnknownSourceIsLoggedAndIgnored)
{
    Open();
    mLog->Clear();
    SmartComponent& knob = Component("CutoffKnob");
    Toolbar().onSmartComponentClicked(&knob, ClickOn(knob));
    const std::vector<std::string>& lines = mLog->GetLines();
    EXPECT_THAT(lines, testing::Contains(HasSubstr("No widgets contains the event")));
    EXPECT_THAT(lines, testing::Contains(HasSubstr("assert fail  => false")));
    EXPECT_FALSE(Toolbar().GetSavePopup()->isVisible());
}

TEST_F(MidiLearnPanelTest, APanelWithoutTheSavePopupFailsToLoad)
{
    Open(LearnPanel(false, true));
    EXPECT_THAT(Builder().GetLastError(), HasSubstr("Mandatory component midiconfig save popup not found"));
}

TEST_F(MidiLearnPanelTest, APanelWithoutTheMessagePopupFailsToLoad)
{
    Open(LearnPanel(true, false));
    EXPECT_THAT(Builder().GetLastError(), HasSubstr("Mandatory component MessagePopup not found"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
