#include "widgets/highlights/HighlightContainer.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/signals/OnDemandSignal.h"
#include "DeclarativeUI/smart/ParamList.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"
#include "widgets/highlights/HighlightOverlay.h"
#include "widgets/sliders/features/Highlightable.h"

#include "look/AColour.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kElementName = "highlightcontainer";
constexpr const char* kOverlayFallbackName = "SD Tips Overlay";
constexpr const char* kBulbImage = "bitmap/predefined/Bulb.svg";
constexpr std::array<int, 4> kDefaultEditBounds{8, 8, 20, 30};
constexpr float kDefaultBorderThickness = 2.0f;
constexpr float kLabelBlend = 0.2f;
constexpr juce::uint32 kHoverBackground = 0x90000000u;
constexpr std::int32_t kAllCorners = 1 | 2 | 4 | 8;
constexpr std::size_t kRegionBytes = 8;

using DeclarativeUI::SmartComponent;

// The bulb is a thin drawing: the whole button takes the click, not only its strokes.
class BulbButton : public Button
{
public:
    explicit BulbButton(const std::string& inName) : Button(inName, true) { mAlphaHitTestOff = true; }
};

DeclarativeUI::SmartComponent* CreateHighlightContainer(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    XMLNode& element = ioCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    DeclarativeUI::ParamList given(DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context));
    // A container named after its control followed by " bg" finds that control.
    const std::string compName = GetStringAttributeOrDefault(
        "comp", &element, nullptr, ReplaceAllOccurrences(ioCreation.mTitle, " bg", ""), context.mStringConstants);
    const std::string labelName
        = GetStringAttributeOrDefault("label", &element, nullptr, compName + " Text", context.mStringConstants);
    auto container = std::make_unique<HighlightContainer>(
        ioCreation.mTitle, compName, labelName, &ioCreation.mBuilder,
        given.AddRoleNames({"highlight-on", "highlight-edit", "highlight-hover", "highlighted-region"}));
    container->ReadHighlightAttributes(element, style, context);
    return container.release();
}

float FloatAt(const std::uint8_t* inBytes)
{
    std::uint32_t bits = 0;
    for (int byte = 3; byte >= 0; --byte)
        bits = bits << 8 | inBytes[byte];
    return std::bit_cast<float>(bits);
}

void PutFloat(float inValue, std::uint8_t* outBytes)
{
    const auto bits = std::bit_cast<std::uint32_t>(inValue);
    for (int byte = 0; byte < 4; ++byte)
        outBytes[byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
}

HighlightContainer::Method ReadMethod(const std::string& inText, const std::string& inName)
{
    if (inText.empty() || inText == "knob")
        return HighlightContainer::kKnob;
    if (inText == "border")
        return HighlightContainer::kBorder;
    if (inText == "none")
        return HighlightContainer::kNoMethod;
    BREVONI_THROW(inName + ": highlight-method unknown: " + inText);
}

HighlightContainer::LabelMethod ReadLabelMethod(const std::string& inText, const std::string& inName)
{
    if (inText.empty() || inText == "text-colour")
        return HighlightContainer::kLabelTextColour;
    if (inText == "toggle")
        return HighlightContainer::kLabelToggle;
    if (inText == "open-close")
        return HighlightContainer::kLabelOpenClose;
    BREVONI_THROW(inName + ": label-highlight-method unknown: " + inText);
}
} // namespace

void HighlightContainer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register(kElementName, CreateHighlightContainer);
}

HighlightContainer::HighlightContainer(const std::string& inName, std::string inCompName, std::string inLabelName,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       DeclarativeUI::ParamList&& inParams)
    : SmartComponent(inName), IViewControlledWithParamList(inGenerator, this, std::move(inParams)),
      ISmartComponentListener(inName), mCompName(std::move(inCompName)), mLabelName(std::move(inLabelName))
{
    for (std::size_t role = kOn; role <= kRegion; ++role)
        RequireParam(inName, role);
    auto button = std::make_unique<BulbButton>(inName + " Edit");
    if (!button->AddImage("bg-image", kBulbImage, true))
        BREVONI_LOG("gui", CLog::kError, inName << ": the edit button's picture " << kBulbImage << " is missing");
    mEditButton = button.release();
    // Owned through the child list from here on, even before the container is loaded.
    addChildComponent(mEditButton);
    AddChild(mEditButton);
    ApplyEditButtonColours();
    RegisterSlot<void()>("RemoveHighlight", [this] { RemoveHighlight(); });
}

HighlightContainer::~HighlightContainer()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(&mDesktopListener);
    if (mOverlay != nullptr)
        mOverlay->RemoveContainer(this);
    for (SmartComponent* watched : mWatched)
        watched->RemoveListener(this);
    mWatched.clear();
}

void HighlightContainer::ReadHighlightAttributes(const XMLNode& inElement, const XMLNode* inStyle,
                                                 const UIBuildContext& inContext)
{
    const std::string name = getName().toStdString();
    mHighlightColour = GetColourAttributeOrDefault("highlight-color", &inElement, inStyle, mHighlightColour, inContext);
    mMethod = ReadMethod(
        GetStringAttributeOrDefault("highlight-method", &inElement, inStyle, "", inContext.mStringConstants), name);
    mLabelMethod = ReadLabelMethod(
        GetStringAttributeOrDefault("label-highlight-method", &inElement, inStyle, "", inContext.mStringConstants),
        name);
    mHoverOnly = GetBoolAttributeOrDefault("hover-only", &inElement, inStyle, false, inContext);
    const char* const boundsKeys[] = {"enable-x", "enable-y", "enable-w", "enable-h"};
    for (std::size_t index = 0; index < mEditBounds.size(); ++index)
        mEditBounds[index] = GetIntAttribute(boundsKeys[index], &inElement, inStyle, -1, inContext, 100000);
    ApplyEditButtonColours();

    std::string overlayName = HighlightOverlay::kName;
    auto found = inContext.mNamedComponents.find(overlayName);
    if (found == inContext.mNamedComponents.end())
        found = inContext.mNamedComponents.find(overlayName = kOverlayFallbackName);
    if (found == inContext.mNamedComponents.end())
        BREVONI_THROW(std::string(kElementName) + ": can't find component \"" + HighlightOverlay::kName + "\"");
    auto* overlay = dynamic_cast<HighlightOverlay*>(found->second);
    if (overlay == nullptr)
        BREVONI_THROW(std::string(kElementName) + ": component \"" + overlayName + "\" doesn't have the right type.");
    if (mOverlay != nullptr)
        mOverlay->RemoveContainer(this);
    mOverlay = overlay;
    overlay->AddContainer(this);
}

void HighlightContainer::ApplyEditButtonColours()
{
    ToggleAttributes toggle;
    toggle.mTextActive = mHighlightColour;
    toggle.mTextHover = juce::Colours::white;
    mEditButton->SetToggleAttributes(toggle);
    mEditButton->SetTextColorActive(mHighlightColour);
    mEditButton->SetTextColorInactive(mHighlightColour.withMultipliedAlpha(0.5f));
}

// ---- Loading ----

void HighlightContainer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    SmartComponent* comp = GetChild(mCompName, true);
    if (comp == nullptr || comp == mEditButton)
        BREVONI_THROW("HighlightContainer: can't find component '" + mCompName + "'");
    mComp = comp;
    if (mMethod == kKnob)
        PrepareKnob();
    else if (mMethod == kBorder)
        PrepareBorder(*comp);
    SetupEditButton();
    for (SmartComponent* watched : mWatched)
        watched->RemoveListener(this);
    mWatched.clear();
    WatchDescendants(*this);
}

void HighlightContainer::PrepareKnob()
{
    mHighlightable = dynamic_cast<Highlightable*>(mComp.getComponent());
    if (mHighlightable == nullptr)
        BREVONI_THROW("HighlightContainer: comp '" + mCompName + "' is not highlightable.");
    // The knob's own range is the tip: it draws it, and the container follows it.
    SetParamIdForIndexAndNotify(RoleIndices()[kRegion], mHighlightable->GetHighlightParamId());
}

void HighlightContainer::PrepareBorder(SmartComponent& ioComp)
{
    if (ioComp.HasBorder())
    {
        mRecordedBorderColour = ioComp.GetBorderColour();
        return;
    }
    ioComp.SwitchBorderOn(kDefaultBorderThickness);
    mRecordedBorderColour = juce::Colour(kUnsetColour);
    ioComp.SetBorderColour(mRecordedBorderColour);
}

void HighlightContainer::SetupEditButton()
{
    std::array<int, 4> bounds = mEditBounds;
    for (std::size_t index = 0; index < bounds.size(); ++index)
        if (bounds[index] == -1)
            bounds[index] = kDefaultEditBounds[index];
    mEditButton->setBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    // Last child, so that it is drawn over the control and gets the clicks first.
    RemoveChild(mEditButton->getName().toStdString());
    mEditButton->toFront(false);
    AddChild(mEditButton);
    SetChildRelativeBounds(mEditButton, bounds[0], bounds[1], bounds[2], bounds[3]);
    mEditButton->UpdateAfterChildrenLoading();
    mEditButton->SetTextColorInactive(mHighlightColour.withMultipliedAlpha(0.5f));
    mEditButton->SetToggleState(HasRegion());
    UpdateEditButton();
}

void HighlightContainer::WatchDescendants(SmartComponent& ioComponent)
{
    for (const ChildEntry& entry : ioComponent.GetChildren())
    {
        entry.mChild->AddListener(this);
        mWatched.push_back(entry.mChild.get());
        WatchDescendants(*entry.mChild);
    }
}

void HighlightContainer::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    SmartComponent::InitAfterAllGUILoaded(inRoot);
    if (inRoot != nullptr && !mLabelName.empty())
        mLabel = inRoot->GetChild(mLabelName, true);
    RecordLabelColour();
    // A tip stored before the panel opened (a preset, the last session) shows at once.
    UpdateAll(true);
}

void HighlightContainer::RecordLabelColour()
{
    if (mLabel == nullptr)
        return;
    if (auto* button = dynamic_cast<Button*>(mLabel.getComponent()))
        mRecordedLabelColour = button->GetInactiveTextColour();
    else
        mRecordedLabelColour = mLabel->GetTextColour();
}

// ---- Parameters ----

float HighlightContainer::RoleValue(Role inRole)
{
    return GetParameter(RoleIds()[inRole]).GetNormalizedValue();
}

HighlightContainer::Region HighlightContainer::ReadRegion()
{
    const DeclarativeUI::ParamDataRef data = GetParameter(RoleIds()[kRegion]).GetDataValue();
    // A preset or the host may deliver anything: what is not two numbers is no tip.
    if (data.mData == nullptr || data.mSize != static_cast<std::int32_t>(kRegionBytes))
        return kNoRegion;
    const Region region{FloatAt(data.mData), FloatAt(data.mData + 4)};
    return std::isfinite(region[0]) && std::isfinite(region[1]) ? region : kNoRegion;
}

bool HighlightContainer::HasRegion()
{
    return ReadRegion() != kNoRegion;
}

bool HighlightContainer::IsTipVisible()
{
    const bool hover = RoleValue(kHover) > 0.5f;
    if (mHoverOnly && RoleValue(kEdit) <= 0.5f)
        return hover;
    return RoleValue(kOn) > 0.5f || hover;
}

void HighlightContainer::WriteRegion(const Region& inRegion)
{
    std::array<std::uint8_t, kRegionBytes> bytes{};
    PutFloat(inRegion[0], bytes.data());
    PutFloat(inRegion[1], bytes.data() + 4);
    SetDataValue(RoleIds()[kRegion], bytes.data(), bytes.size(), true);
}

void HighlightContainer::RemoveHighlight()
{
    WriteRegion(kNoRegion);
    repaint();
}

void HighlightContainer::ParamChanged(std::uint32_t inId)
{
    const std::vector<std::uint32_t>& ids = RoleIds();
    if (inId == ids[kRegion])
    {
        UpdateHoverBackground();
        UpdateEditButton();
        mEditButton->SetToggleState(HasRegion());
        UpdateHighlightVisual();
        UpdateHasHighlight();
        if (mOverlay != nullptr)
            mOverlay->repaint();
    }
    else if (inId == ids[kOn] || inId == ids[kHover])
    {
        SetHovered(false);
        UpdateAll(true);
    }
    else if (inId == ids[kEdit])
    {
        SetHovered(false);
        UpdateAll(mHoverOnly);
    }
}

void HighlightContainer::UpdateAll(bool inWithVisual)
{
    UpdateHoverBackground();
    UpdateEditButton();
    if (inWithVisual)
        UpdateHighlightVisual();
    UpdateHasHighlight();
}

// ---- Looks ----

void HighlightContainer::UpdateHoverBackground()
{
    const bool previewed = RoleValue(kHover) > 0.0f && HasRegion();
    SetBackgroundColour(juce::Colour(previewed ? kHoverBackground : 0u));
    mCornerFlags = previewed ? 0 : kAllCorners;
    repaint();
}

void HighlightContainer::UpdateEditButton()
{
    const bool visible = IsTipVisible() && RoleValue(kEdit) > 0.5f && (HasRegion() || mHovered);
    if (mEditButton->isVisible() != visible)
        mEditButton->setVisible(visible);
}

void HighlightContainer::UpdateHighlightVisual()
{
    const bool shown = IsTipShown();
    if (mMethod == kBorder && mComp != nullptr)
    {
        mComp->SetBorderColour(shown ? mHighlightColour : mRecordedBorderColour);
        mComp->repaint();
    }
    UpdateLabel(shown);
}

void HighlightContainer::UpdateLabel(bool inShown)
{
    if (mLabel == nullptr)
        return;
    const juce::Colour colour = inShown ? mHighlightColour.interpolatedWith(mRecordedLabelColour, kLabelBlend)
                                        : mRecordedLabelColour;
    auto* button = dynamic_cast<Button*>(mLabel.getComponent());
    if (mLabelMethod == kLabelOpenClose)
        mLabel->setVisible(inShown);
    else if (mLabelMethod == kLabelTextColour && button != nullptr)
        button->SetTextColorInactive(colour);
    else if (mLabelMethod == kLabelTextColour)
        mLabel->SetTextColour(colour);
    else if (button != nullptr)
        button->SetToggleState(inShown);
    mLabel->repaint();
}

void HighlightContainer::UpdateHasHighlight()
{
    const bool previewing = RoleValue(kHover) != 0.0f;
    const bool state = ((IsTipVisible() && RoleValue(kEdit) > 0.5f) || previewing) && HasRegion();
    if (state == mTipState)
        return;
    mTipState = state;
    DeclarativeUI::Emit(mHasHighlight, state ? 1 : 0);
}

void HighlightContainer::NotifyShowingChanged(bool inShowing)
{
    SmartComponent::NotifyShowingChanged(inShowing);
    // The overlay's hole over this tip opens and closes with it.
    if (mOverlay != nullptr && HasRegion())
        mOverlay->repaint();
}

bool HighlightContainer::RegisterSignalByName(const std::string& inName)
{
    if (inName == "HasHighlight")
        return DeclarativeUI::MakeSignal(*this, inName, mHasHighlight);
    return SmartComponent::RegisterSignalByName(inName);
}

// ---- Mouse ----

void HighlightContainer::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent == nullptr || inComponent != mEditButton)
        return;
    if (!mEditButton->GetToggleState())
        WriteRegion(kNoRegion);
    else if (mMethod == kKnob && mHighlightable != nullptr)
        mHighlightable->AddHighlight();
    else
        WriteRegion({0.0f, 1.0f});
    repaint();
}

bool HighlightContainer::IsInside(const juce::MouseEvent& inEvent, bool inInnerOnly)
{
    const juce::Point<float> position = inEvent.getEventRelativeTo(this).position;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    if (inInnerOnly)
        return position.x >= 1.0f && position.x <= width - 2.0f && position.y >= 1.0f && position.y <= height - 2.0f;
    return position.x >= 0.0f && position.x < width && position.y >= 0.0f && position.y < height;
}

void HighlightContainer::SetHovered(bool inHovered)
{
    if (inHovered == mHovered)
        return;
    mHovered = inHovered;
    // The desktop keeps the listener only while the flag is set: a container that is
    // not hovered must hear nothing, and one that goes must leave no listener behind.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    if (inHovered)
        desktop.addGlobalMouseListener(&mDesktopListener);
    else
        desktop.removeGlobalMouseListener(&mDesktopListener);
    UpdateEditButton();
}

void HighlightContainer::TrackEnter(const juce::MouseEvent& inEvent)
{
    SetHovered(!mHovered || IsInside(inEvent, false));
}

void HighlightContainer::TrackExit(const juce::MouseEvent& inEvent)
{
    SetHovered(IsInside(inEvent, !mHovered));
}

void HighlightContainer::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    TrackEnter(inEvent);
}

void HighlightContainer::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    TrackExit(inEvent);
}

void HighlightContainer::OnComponentMouseEnter(SmartComponent* /*inComponent*/, const juce::MouseEvent& /*inEvent*/)
{
    SetHovered(true);
}

void HighlightContainer::OnComponentMouseExit(SmartComponent* /*inComponent*/, const juce::MouseEvent& inEvent)
{
    SetHovered(IsInside(inEvent, true));
}

void HighlightContainer::OnComponentDeleted(SmartComponent* inComponent)
{
    mWatched.erase(std::remove(mWatched.begin(), mWatched.end(), inComponent), mWatched.end());
}
} // namespace Brevoni::JuceBrevoniLib
