#include "DeclarativeUI/ComponentRegistry.h"

#include "DeclarativeUI/ElementNameHash.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartComponentMouseGroup.h"
#include "DeclarativeUI/SmartComponentOver.h"
#include "DeclarativeUI/UIBuilder.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "dialogs/BrevoniDialog.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/OkCancelDialog.h"
#include "PresetBrowser/DropPresetComponent.h"
#include "PresetBrowser/PlaylistComponent.h"
#include "PresetBrowser/PlaylistLivePanel.h"
#include "PresetBrowser/ProjectDragAndDropHelper.h"
#include "PresetBrowser/ProjectList.h"
#include "PresetBrowser/ProjectPanel.h"
#include "PresetBrowser/PlaylistWorkflowEnhancer.h"
#include "PresetBrowser/PresetBrowser.h"
#include "PresetBrowser/PresetInfoViewer.h"
#include "PresetBrowser/SearchResultDialog.h"
#include "PresetBrowser/SimpleBrowserToolbarPreset.h"
#include "PresetBrowser/SmartSearchBar.h"
#include "PresetBrowser/SmartSearchBarPresetBrowser.h"
#include "PresetBrowser/PresetBrowserResultList.h"
#include "PresetBrowser/PresetBrowserResultListHeader.h"
#include "widgets/ADSREnvelope.h"
#include "widgets/AWindow.h"
#include "widgets/AboutPanel.h"
#include "widgets/BasicCurveEditor.h"
#include "widgets/BasicMultiPointEnvelopEditor.h"
#include "widgets/Button.h"
#include "widgets/ButtonControlled.h"
#include "widgets/TextBox.h"
#include "widgets/CircularButton.h"
#include "widgets/ConfirmationButton.h"
#include "widgets/CircularStatusBar.h"
#include "widgets/Combobox.h"
#include "widgets/ComboboxCustom.h"
#include "Midi/BrevoniToolbarMidiConfig.h"
#include "widgets/CpuMeter.h"
#include "widgets/CurveEditor.h"
#include "widgets/CurveSmallView.h"
#include "widgets/DoubleSlider.h"
#include "widgets/EnvelopeEditor.h"
#include "widgets/EnvelopeMixer.h"
#include "widgets/FileDropTarget.h"
#include "widgets/FileNavigator.h"
#include "widgets/Histogram.h"
#include "widgets/Keyboard.h"
#include "widgets/Led.h"
#include "widgets/LocalPresetComboboxBrowser.h"
#include "widgets/LoopableMultiPointEnvelopEditor.h"
#include "widgets/ModulationCurve.h"
#include "widgets/NoteCurveEditor.h"
#include "widgets/OpenGLRenderedSmartComponent.h"
#include "widgets/MultiBandEQ.h"
#include "widgets/ResizableCornerComponent.h"
#include "widgets/Ribbon.h"
#include "widgets/SCList.h"
#include "PresetBrowser/BrowserCombobox.h"
#include "PresetBrowser/BrowserToolbarPreset.h"
#include "PresetBrowser/EditableButton.h"
#include "PresetBrowser/FilterItem.h"
#include "PresetBrowser/PresetSavePopup.h"
#include "PresetBrowser/ProjectSavePopup.h"
#include "PresetBrowser/SmartFilledComponent.h"
#include "widgets/SampleLoader.h"
#include "widgets/SampleMissingPopup.h"
#include "widgets/SampleMarker.h"
#include "widgets/SampleWaveformViewer.h"
#include "widgets/SoftKeyboard.h"
#include "widgets/Slider.h"
#include "widgets/StatusBar.h"
#include "widgets/StepSequencer.h"
#include "widgets/TimeRuler.h"
#include "widgets/VellicoWaveDrawer.h"
#include "widgets/VelocityCurveEditor.h"
#include "widgets/VuMeter.h"
#include "widgets/WaveformDisplay.h"
#include "widgets/ZoomableComponent.h"
#include "widgets/keysone/BrowsableVelocityEditor.h"
#include "widgets/keysone/DeprecatedParamEQ.h"
#include "widgets/keysone/DeprecatedVelocityCurveEditor.h"
#include "widgets/ParamTextDisplay.h"
#include "widgets/DistortionScreen.h"
#include "widgets/CableInput.h"
#include "widgets/CableManager.h"
#include "widgets/CableOutput.h"
#include "widgets/EffectPedals.h"
#include "widgets/HighlightContainer.h"
#include "widgets/HighlightMenu.h"
#include "widgets/HighlightOverlay.h"
#include "widgets/PartialSelector.h"
#include "widgets/ModuleManager.h"
#include "widgets/StackableCableInput.h"
#include "widgets/StackableCableOutput.h"
#include "widgets/StompCable.h"
#include "widgets/Stomps.h"
#include "widgets/GraduationComponent.h"
#include "widgets/LiveClock.h"
#include "widgets/ReverbScreen.h"
#include "widgets/SyncedTimeRuler.h"
#include "widgets/VoiceModulator.h"
#include "widgets/VuMeterPeakDisplay.h"
#include "widgets/FeedbackTracer.h"
#include "widgets/Joystick.h"
#include "widgets/VocalFilterComponentXY.h"
#include "widgets/XYParameterPin.h"
#include "widgets/CopyIcon.h"
#include "widgets/TutoFocusComp.h"
#include "widgets/Glower.h"
#include "widgets/HoverableSlider.h"
#include "widgets/MatrixHighlight.h"
#include "widgets/MatrixLine.h"
#include "widgets/ModulableButton.h"
#include "widgets/ParamLabel.h"
#include "widgets/Shadower.h"
#include "widgets/Spinner.h"
#include "widgets/MsegPresetBrowser.h"
#include "widgets/MsegShapeDrawer.h"
#include "widgets/MsegShapeTool.h"
#include "widgets/LoggerOutputView.h"
#include "widgets/WebBrowser.h"
#include "widgets/PianoRoll.h"
#include "widgets/RangeSelector.h"
#include "widgets/KeyboardSelector.h"
#include "widgets/EightPositionsKeyboard.h"
#include "PresetBrowser/PresetLoaderComponent.h"
#include "PresetBrowser/PresetMultiLoaderComponent.h"
#include "widgets/BlurableComponent.h"
#include "widgets/OpenGLOscilloscope.h"
#include "widgets/OpenGLSlider.h"
#include "widgets/Oscilloscope.h"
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
