#include "DeclarativeUI/builder/ComponentRegistry.h"

#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/smart/SmartComponentMouseGroup.h"
#include "DeclarativeUI/smart/SmartComponentOver.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "dialogs/BrevoniDialog.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/OkCancelDialog.h"
#include "PresetBrowser/views/DropPresetComponent.h"
#include "PresetBrowser/playlists/PlaylistComponent.h"
#include "PresetBrowser/playlists/PlaylistLivePanel.h"
#include "PresetBrowser/concerts/ProjectDragAndDropHelper.h"
#include "PresetBrowser/concerts/ProjectList.h"
#include "PresetBrowser/concerts/ProjectPanel.h"
#include "PresetBrowser/playlists/PlaylistWorkflowEnhancer.h"
#include "PresetBrowser/views/PresetBrowser.h"
#include "PresetBrowser/views/PresetInfoViewer.h"
#include "PresetBrowser/search/SearchResultDialog.h"
#include "PresetBrowser/toolbar/SimpleBrowserToolbarPreset.h"
#include "PresetBrowser/search/SmartSearchBar.h"
#include "PresetBrowser/search/SmartSearchBarPresetBrowser.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetBrowserResultListHeader.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "widgets/windows/AWindow.h"
#include "widgets/windows/AboutPanel.h"
#include "widgets/curves/BasicCurveEditor.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/text/TextBox.h"
#include "widgets/buttons/CircularButton.h"
#include "widgets/buttons/ConfirmationButton.h"
#include "widgets/status/CircularStatusBar.h"
#include "widgets/lists/Combobox.h"
#include "widgets/lists/ComboboxCustom.h"
#include "Midi/BrevoniToolbarMidiConfig.h"
#include "widgets/displays/CpuMeter.h"
#include "widgets/curves/CurveEditor.h"
#include "widgets/curves/CurveSmallView.h"
#include "widgets/sliders/DoubleSlider.h"
#include "widgets/envelopes/EnvelopeEditor.h"
#include "widgets/envelopes/EnvelopeMixer.h"
#include "widgets/files/FileDropTarget.h"
#include "widgets/files/FileNavigator.h"
#include "widgets/curves/Histogram.h"
#include "widgets/keyboards/Keyboard.h"
#include "widgets/status/Led.h"
#include "actions/localpresets/LocalPresetComboboxBrowser.h"
#include "widgets/envelopes/LoopableMultiPointEnvelopEditor.h"
#include "widgets/curves/ModulationCurve.h"
#include "widgets/curves/NoteCurveEditor.h"
#include "widgets/opengl/OpenGLRenderedSmartComponent.h"
#include "widgets/eq/MultiBandEQ.h"
#include "widgets/windows/ResizableCornerComponent.h"
#include "widgets/selectors/Ribbon.h"
#include "widgets/lists/SCList.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/toolbar/EditableButton.h"
#include "PresetBrowser/search/FilterItem.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "PresetBrowser/concerts/ProjectSavePopup.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "widgets/samples/SampleLoader.h"
#include "widgets/samples/SampleMissingPopup.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleWaveformViewer.h"
#include "widgets/keyboards/SoftKeyboard.h"
#include "widgets/sliders/Slider.h"
#include "widgets/status/StatusBar.h"
#include "widgets/curves/StepSequencer.h"
#include "widgets/displays/TimeRuler.h"
#include "widgets/displays/VellicoWaveDrawer.h"
#include "widgets/curves/VelocityCurveEditor.h"
#include "widgets/displays/VuMeter.h"
#include "widgets/displays/WaveformDisplay.h"
#include "widgets/windows/ZoomableComponent.h"
#include "widgets/keysone/BrowsableVelocityEditor.h"
#include "widgets/keysone/DeprecatedParamEQ.h"
#include "widgets/keysone/DeprecatedVelocityCurveEditor.h"
#include "widgets/text/ParamTextDisplay.h"
#include "widgets/displays/DistortionScreen.h"
#include "widgets/cables/CableInput.h"
#include "widgets/cables/CableManager.h"
#include "widgets/cables/CableOutput.h"
#include "widgets/cables/EffectPedals.h"
#include "widgets/highlights/HighlightContainer.h"
#include "widgets/highlights/HighlightMenu.h"
#include "widgets/highlights/HighlightOverlay.h"
#include "widgets/selectors/PartialSelector.h"
#include "widgets/cables/ModuleManager.h"
#include "widgets/cables/StackableCableInput.h"
#include "widgets/cables/StackableCableOutput.h"
#include "widgets/cables/StompCable.h"
#include "widgets/cables/Stomps.h"
#include "widgets/displays/GraduationComponent.h"
#include "widgets/displays/LiveClock.h"
#include "widgets/displays/ReverbScreen.h"
#include "widgets/displays/SyncedTimeRuler.h"
#include "widgets/displays/VoiceModulator.h"
#include "widgets/displays/VuMeterPeakDisplay.h"
#include "widgets/displays/FeedbackTracer.h"
#include "widgets/selectors/Joystick.h"
#include "widgets/selectors/VocalFilterComponentXY.h"
#include "widgets/selectors/XYParameterPin.h"
#include "widgets/buttons/CopyIcon.h"
#include "widgets/help/TutoFocusComp.h"
#include "widgets/highlights/Glower.h"
#include "widgets/sliders/HoverableSlider.h"
#include "widgets/highlights/MatrixHighlight.h"
#include "widgets/highlights/MatrixLine.h"
#include "widgets/buttons/ModulableButton.h"
#include "widgets/text/ParamLabel.h"
#include "widgets/highlights/Shadower.h"
#include "widgets/displays/Spinner.h"
#include "widgets/envelopes/MsegPresetBrowser.h"
#include "widgets/envelopes/MsegShapeDrawer.h"
#include "widgets/envelopes/MsegShapeTool.h"
#include "widgets/windows/LoggerOutputView.h"
#include "widgets/windows/WebBrowser.h"
#include "widgets/selectors/PianoRoll.h"
#include "widgets/selectors/RangeSelector.h"
#include "widgets/selectors/KeyboardSelector.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "PresetBrowser/views/PresetLoaderComponent.h"
#include "PresetBrowser/views/PresetMultiLoaderComponent.h"
#include "widgets/tabs/BlurableComponent.h"
#include "widgets/displays/OpenGLOscilloscope.h"
#include "widgets/opengl/OpenGLSlider.h"
#include "widgets/displays/Oscilloscope.h"
#include "SoundStore/PurchasablePacksFilter.h"
#include "SoundStore/StoreResultList.h"
#include "SoundStore/StoreResultListHeader.h"
#include "SoundStore/PackInfoViewer.h"
#include "SoundStore/SoundStore.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
SmartComponent* CreatePlain(ComponentCreation& inCreation)
{
    return new SmartComponent(inCreation.mTitle);
}
} // namespace

ComponentRegistry& ComponentRegistry::GetInstance()
{
    static ComponentRegistry sRegistry;
    return sRegistry;
}

ComponentRegistry::ComponentRegistry()
{
    Register("label", CreatePlain);
    Register("smartcomponent", CreatePlain);
    Register("smartcomponentover",
             [](ComponentCreation& inCreation) -> SmartComponent* { return new SmartComponentOver(inCreation.mTitle); });
    Register("aboutpanel", [](ComponentCreation& inCreation) -> SmartComponent* {
        return new AboutPanel(inCreation.mTitle);
    });
    Register("cpumeter", [](ComponentCreation& inCreation) -> SmartComponent* {
        const ParametersAttributes parameters
            = GetParametersAttributes(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext());
        return new CpuMeter(inCreation.mTitle, &inCreation.mBuilder, parameters.mId);
    });
    Register("timeruler", [](ComponentCreation& inCreation) -> SmartComponent* {
        return TimeRuler::Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext());
    });
    Register("curve-small-view", CurveSmallView::Create);
    Register("curve-editor", CurveEditor::Create);
    Register("waveformdisplay", WaveformDisplay::Create);
    Register("envelopeeditor", [](ComponentCreation& inCreation) -> SmartComponent* {
        return EnvelopeEditor::Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder);
    });
    Register("envelopemixer", [](ComponentCreation& inCreation) -> SmartComponent* {
        return EnvelopeMixer::Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder);
    });
    Register("modulation-curve", [](ComponentCreation& inCreation) -> SmartComponent* {
        return ModulationCurve::Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder);
    });
    Register("adsrenvelope", ADSREnvelope::Create);
    DeprecatedParamEQ::RegisterElements(*this);
    MultiBandEQ::RegisterElements(*this);
    Register("multisegment", BasicMultiPointEnvelopEditor::Create);
    Register("loopablemultisegment", LoopableMultipointEnvelopEditor::Create);
    Register("smartcomponentmousegroup", [](ComponentCreation& inCreation) -> SmartComponent* {
        return new SmartComponentMouseGroup(inCreation.mTitle);
    });
    Button::RegisterElements(*this);
    BrevoniToolbarMidiConfig::RegisterElements(*this);
    ButtonControlled::RegisterElements(*this);
    ConfirmationButton::RegisterElements(*this);
    CircularButton::RegisterElements(*this);
    TextBox::RegisterElements(*this);
    LocalPresetComboboxBrowser::RegisterElements(*this);
    SCList::RegisterElements(*this);
    EditableButton::RegisterElements(*this);
    FilterItem::RegisterElements(*this);
    SmartFilledComponent::RegisterElements(*this);
    Combobox::RegisterElements(*this);
    ComboboxCustom::RegisterElements(*this);
    Slider::RegisterElements(*this);
    DoubleSlider::RegisterElements(*this);
    OpenGLRenderedSmartComponent::RegisterElements(*this);
    ATopLevelComponent::RegisterElements(*this);
    AWindow::RegisterElements(*this);
    ZoomableComponent::RegisterElements(*this);
    FileNavigator::RegisterElements(*this);
    FileDropTarget::RegisterElements(*this);
    ResizableCornerComponent::RegisterElements(*this);
    Ribbon::RegisterElements(*this);
    ParamTextDisplay::RegisterElements(*this);
    BasicCurveEditor::RegisterElements(*this);
    VelocityCurveEditor::RegisterElements(*this);
    // After the standard editor: the sibling instrument's slot views build their own.
    DeprecatedVelocityCurveEditor::RegisterElements(*this);
    BrowsableVelocityEditor::RegisterElements(*this);
    NoteCurveEditor::RegisterElements(*this);
    StepSequencer::RegisterElements(*this);
    Histogram::RegisterElements(*this);
    BrevoniDialog::RegisterElements(*this);
    OkCancelDialog::RegisterElements(*this);
    MessagePopup::RegisterElements(*this);
    SampleMissingPopup::RegisterElements(*this);
    SampleWaveformViewer::RegisterElements(*this);
    SampleMarker::RegisterElements(*this);
    SampleLoader::RegisterElements(*this);
    StatusBar::RegisterElements(*this);
    CircularStatusBar::RegisterElements(*this);
    VuMeter::RegisterElements(*this);
    Led::RegisterElements(*this);
    Keyboard::RegisterElements(*this);
    SoftKeyboard::RegisterElements(*this);
    VellicoWaveDrawer::RegisterElements(*this);
    SyncedTimeRuler::RegisterElements(*this);
    GraduationComponent::RegisterElements(*this);
    VuMeterPeakDisplay::RegisterElements(*this);
    LiveClock::RegisterElements(*this);
    ReverbScreen::RegisterElements(*this);
    VoiceModulator::RegisterElements(*this);
    DistortionScreen::RegisterElements(*this);
    CableInput::RegisterElements(*this);
    CableOutput::RegisterElements(*this);
    StackableCableInput::RegisterElements(*this);
    StackableCableOutput::RegisterElements(*this);
    CableManager::RegisterElements(*this);
    EffectPedals::RegisterElements(*this);
    Stomps::RegisterElements(*this);
    StompCable::RegisterElements(*this);
    ModuleManager::RegisterElements(*this);
    HighlightOverlay::RegisterElements(*this);
    HighlightContainer::RegisterElements(*this);
    HighlightMenu::RegisterElements(*this);
    PartialSelector::RegisterElements(*this);
    FeedbackTracer::RegisterElements(*this);
    Joystick::RegisterElements(*this);
    XYParameterPin::RegisterElements(*this);
    VocalFilterComponentXY::RegisterElements(*this);
    ModulableButton::RegisterElements(*this);
    MatrixLine::RegisterElements(*this);
    MatrixHighlight::RegisterElements(*this);
    ParamLabel::RegisterElements(*this);
    HoverableSlider::RegisterElements(*this);
    Spinner::RegisterElements(*this);
    CopyIcon::RegisterElements(*this);
    TutoFocusComp::RegisterElements(*this);
    Shadower::RegisterElements(*this);
    Glower::RegisterElements(*this);
    PresetBrowserResultList::RegisterElements(*this);
    PresetBrowserResultListHeader::RegisterElements(*this);
    DropPresetComponent::RegisterElements(*this);
    PlaylistComponent::RegisterElements(*this);
    PlaylistWorkflowEnhancer::RegisterElements(*this);
    SmartSearchBar::RegisterElements(*this);
    SmartSearchBarPresetBrowser::RegisterElements(*this);
    SearchResultDialog::RegisterElements(*this);
    PresetBrowser::RegisterElements(*this);
    PresetInfoViewer::RegisterElements(*this);
    BrowserCombobox::RegisterElements(*this);
    PresetSavePopup::RegisterElements(*this);
    ProjectSavePopup::RegisterElements(*this);
    PlaylistLivePanel::RegisterElements(*this);
    ProjectList::RegisterElements(*this);
    ProjectDragAndDropHelper::RegisterElements(*this);
    ProjectPanel::RegisterElements(*this);
    BrowserToolbarPreset::RegisterElements(*this);
    SimpleBrowserToolbarPreset::RegisterElements(*this);
    MsegShapeDrawer::RegisterElements(*this);
    MsegShapeTool::RegisterElements(*this);
    MsegPresetBrowser::RegisterElements(*this);
    LoggerOutputView::RegisterElements(*this);
    WebBrowser::RegisterElements(*this);
    PianoRoll::RegisterElements(*this);
    RangeSelector::RegisterElements(*this);
    KeyboardSelector::RegisterElements(*this);
    EightPositionsKeyboard::RegisterElements(*this);
    PresetLoaderComponent::RegisterElements(*this);
    PresetMultiLoaderComponent::RegisterElements(*this);
    Oscilloscope::RegisterElements(*this);
    OpenGLOscilloscope::RegisterElements(*this);
    OpenGLSlider::RegisterElements(*this);
    BlurableComponent::RegisterElements(*this);
    StoreResultList::RegisterElements(*this);
    StoreResultListHeader::RegisterElements(*this);
    PurchasablePacksFilter::RegisterElements(*this);
    PackInfoViewer::RegisterElements(*this);
    SoundStore::RegisterElements(*this);
}

void ComponentRegistry::Register(std::string_view inElementName, ComponentCreator inCreator)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mCreators[HashElementName(inElementName)] = std::move(inCreator);
}

ComponentCreator ComponentRegistry::Find(std::uint64_t inHash) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mCreators.find(inHash);
    return found != mCreators.end() ? found->second : ComponentCreator();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
