#include "GUI/ParamSelector.h"

#include "GUI/IParamMappingMgrProvider.h"
#include "GUI/VozedViewComp.h"
#include "Params/BaseParameter.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamMappingMgr.h"
#include "Params/ParamValue.h"
#include "Params/IParametersModifier.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CallGuard.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Brevoni::WrapperLib
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::ComponentCreation;
using JuceBrevoniLib::DeclarativeUI::ComponentRegistry;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;

// Rows of the controller's mandatory internal parameters.
constexpr std::uint32_t kMapAssignModeOnRow = 14;
constexpr std::uint32_t kMacroEditedRow = 17;
// "Macro Edited" holds the edited macro's position (0 none, up to 8) in ninths.
constexpr float kMacroEditedPositions = 9.0f;
constexpr std::int32_t kLastMacroPosition = 8;
constexpr float kTextWidthShare = 0.9f;

std::int32_t ResolveInSlot0(ParamMappingMgr& inMappingMgr, const std::string& inName)
{
    std::uint32_t index = 0;
    const InstrumentParamDescProxy& descriptors = inMappingMgr.GetParamManager().GetParametersModifier().mParamDescProxy;
    if (inName.empty() || !descriptors.GetDescriptorIndexFromName(0, inName, index))
        return -1;
    return static_cast<std::int32_t>(index);
}

ParamSelector::Config ReadConfig(XMLNode& inNode, const std::string& inTitle, UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inNode.first_attribute("predefined-style"),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    ParamSelector::Config config;
    config.mSourceName = JuceBrevoniLib::DeclarativeUI::GetParametersAttributes(inNode, inTitle, ioContext).mName;
    if (const XMLAttribute* showPopup = GetAttributeNode("show-popup", &inNode, style))
        config.mShowPopup = SmartComponent::GetBoolOrConstantAttribute(showPopup, inNode.name(), ioContext);
    if (const XMLAttribute* index = GetAttributeNode("mapping-index", &inNode, style))
        config.mMappingIndex = EvaluateTruncated(index->value(), ioContext);
    if (const XMLAttribute* indirection = GetAttributeNode("indirection", &inNode, style))
        config.mIndirection = EvaluateTruncated(indirection->value(), ioContext);
    config.mShowPrefix = GetBoolAttributeOrDefault("show-prefix", &inNode, style, false, ioContext);
    if (const XMLAttribute* colour = GetAttributeNode("arrow-color", &inNode, style))
        config.mArrowColour = JuceBrevoniLib::GetColourFromAttribute(colour, ioContext);
    return config;
}
} // namespace

void ParamSelector::RegisterElement()
{
    static std::once_flag sRegistered;
    std::call_once(sRegistered, [] {
        ComponentRegistry::GetInstance().Register(kElementName, [](ComponentCreation& ioCreation) -> SmartComponent* {
            const auto* provider = dynamic_cast<const IParamMappingMgrProvider*>(&ioCreation.mBuilder);
            return Create(ioCreation.mElement, ioCreation.mTitle,
                          provider != nullptr ? provider->GetParamMappingMgr() : nullptr,
                          ioCreation.mBuilder.GetContext());
        });
    });
}

ParamSelector* ParamSelector::Create(XMLNode& inNode, const std::string& inTitle, ParamMappingMgr* inMappingMgr,
                                     UIBuildContext& ioContext)
{
    auto* root = dynamic_cast<VozedViewComp*>(ioContext.mRootComponent);
    if (root == nullptr)
        BREVONI_THROW("[ParamSelector] RootComponent should be a VozedViewComp");
    if (inMappingMgr == nullptr)
        BREVONI_THROW("[ParamSelector] " + inTitle + " is built without a parameter mapping manager");
    return new ParamSelector(inTitle, *inMappingMgr, root, ReadConfig(inNode, inTitle, ioContext));
}

ParamSelector::ParamSelector(const std::string& inName, ParamMappingMgr& ioMappingMgr, VozedViewComp* inRoot,
                             Config inConfig)
    : SmartComponent(inName)
    , mMappingMgr(ioMappingMgr)
    , mRoot(inRoot)
    , mConfig(std::move(inConfig))
{
    RegisterSignal("SetParamDefined", &mSetParamDefined);
    RegisterSignal("SetNbDiscretizationSteps", &mSetNbDiscretizationSteps);
    RegisterSignal("SetBipolar", &mSetBipolar);
    RegisterSlot<void()>("Reset", [this] { Reset(); });
    mSourceId = ResolveInSlot0(mMappingMgr, mConfig.mSourceName);
    // The manager keeps a list only for mappable sources; it ignores other ids.
    if (mSourceId != -1)
        mMappingMgr.RegisterComponent(mSourceId, this);
}

ParamSelector::~ParamSelector()
{
    if (mSourceId != -1)
        mMappingMgr.UnregisterComponent(mSourceId, this);
}

void ParamSelector::SetMappingText(const std::string& inText)
{
    SetText(inText);
    repaint();
}

void ParamSelector::SetIndicatorState(Indicator inIndicator, std::int32_t inState)
{
    if (inIndicator == kMappedIndicator)
        mSetParamDefined(inState);
}

void ParamSelector::SetTargetTraits(bool inDefined, std::int32_t inNbDiscretizationSteps, bool inBipolar)
{
    mSetParamDefined(inDefined ? 1 : 0);
    mSetNbDiscretizationSteps(inNbDiscretizationSteps);
    mSetBipolar(inBipolar ? 1 : 0);
}

void ParamSelector::Reset()
{
    BREVONI_LOG("gui", CLog::kNotice, "[param selector] reset");
    mMappingMgr.HandleAssignByName(mConfig.mSourceName, "-", mConfig.mMappingIndex, mConfig.mIndirection);
    // After the manager, which shows a cleared mapping as an empty name.
    SetMappingText("-");
}

void ParamSelector::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    mArrow.clear();
    if (mConfig.mArrowColour.getAlpha() == 0)
        return;
    const int width = getWidth();
    const int height = getHeight();
    // The text keeps to the left; a small down-pointing arrow sits at the right edge.
    if (PixelWidth() > 0.0f)
        mTextRelBounds.setWidth(static_cast<float>(static_cast<int>(width * kTextWidthShare)) / PixelWidth());
    const int shift = static_cast<int>(width * -0.02) / 2;
    const int halfBase = static_cast<int>(width * 0.08) / 2;
    const int centre = width + shift - halfBase;
    const int arrowHeight = height / 6;
    const int top = height / 2 - arrowHeight / 2;
    mArrow.addTriangle(static_cast<float>(centre - halfBase), static_cast<float>(top),
                       static_cast<float>(centre + halfBase), static_cast<float>(top), static_cast<float>(centre),
                       static_cast<float>(top + arrowHeight));
}

void ParamSelector::DrawOverlay(juce::Graphics& inGraphics)
{
    SmartComponent::DrawOverlay(inGraphics);
    if (mArrow.isEmpty() || inGraphics.getClipBounds().isEmpty())
        return;
    inGraphics.setColour(mConfig.mArrowColour);
    inGraphics.fillPath(mArrow);
}

void ParamSelector::mouseDown(const juce::MouseEvent& /*inEvent*/)
{
    if (mConfig.mMappingIndex < 0 && ToggleEditedMacro())
        return;
    if (!mConfig.mShowPopup)
    {
        BREVONI_LOG("gui", CLog::kNotice, "[param selector] do not show popup");
        return;
    }
    // Modal loops are off: the choice is applied when the menu calls back, and only
    // while the selector still exists.
    CreateMenu().showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(this),
        CallGuard::Wrap(getName().toStdString(), "Menu choice",
                        [safeThis = juce::Component::SafePointer<ParamSelector>(this)](int inChoice) {
                            if (safeThis != nullptr)
                                safeThis->ApplyMenuChoice(inChoice);
                        }));
}

bool ParamSelector::ToggleEditedMacro()
{
    std::int32_t macro = 0;
    if (mSourceId == -1 || !mMappingMgr.GetMacroIndex(mSourceId, macro))
        return false;
    std::int32_t edited = -1;
    if (BaseParameter* parameter = mMappingMgr.GetParamManager().GetInternalMandatoryParam(kMacroEditedRow))
    {
        const ParamValue* value = parameter->GetValue();
        const float position = value != nullptr && value->IsFloat() ? value->GetFloat() * kMacroEditedPositions : 0.0f;
        edited = std::clamp(static_cast<std::int32_t>(position), 0, kLastMacroPosition);
    }
    mMappingMgr.SetMappingPageParam(edited == macro ? 0 : macro);
    return true;
}

juce::PopupMenu ParamSelector::CreateMenu()
{
    mMenuText = GetText();
    mMenuChoices.clear();
    if (mSourceId != -1)
    {
        // The menu has an empty choice of its own, which also resets the text.
        for (const ParamMappingMgr::MappingChoice& choice : mMappingMgr.GetMappingChoices(mSourceId, mConfig.mShowPrefix))
        {
            if (choice.mName != "-")
                mMenuChoices.push_back({choice.mName, choice.mDisplayText});
        }
    }
    const int count = static_cast<int>(mMenuChoices.size());
    juce::PopupMenu menu;
    if (count <= kChoicesPerMenu)
    {
        for (int index = 0; index < count; ++index)
        {
            const std::string& text = mMenuChoices[static_cast<std::size_t>(index)].mText;
            menu.addItem(index + 1, text, true, text == mMenuText);
        }
        menu.addItem(count + 1, "-", true, mMenuText == "-");
        if (mMappingMgr.GetCurrentSlot() == 0)
            menu.addItem(count + 2, mMappingMgr.IsMapAssignModeOn() ? "Quit Assign" : "Assign");
        return menu;
    }
    // The last group holds the live targets; the others the parts'.
    const int lastGroup = count / kChoicesPerMenu;
    for (int group = 0; group <= lastGroup; ++group)
    {
        juce::PopupMenu subMenu;
        for (int index = group * kChoicesPerMenu; index < std::min(count, (group + 1) * kChoicesPerMenu); ++index)
        {
            const std::string& text = mMenuChoices[static_cast<std::size_t>(index)].mText;
            subMenu.addItem(index + 1, text, true, text == mMenuText);
        }
        menu.addSubMenu(group == lastGroup ? juce::String("Live") : "Part " + juce::String(group + 1), subMenu);
    }
    return menu;
}

void ParamSelector::ApplyMenuChoice(int inChoice)
{
    if (inChoice == 0)
        return;
    const int count = static_cast<int>(mMenuChoices.size());
    if (inChoice == count + 2 && count <= kChoicesPerMenu)
    {
        Assign();
    }
    else if (inChoice >= 1 && inChoice <= count)
    {
        const Choice& choice = mMenuChoices[static_cast<std::size_t>(inChoice - 1)];
        SetMappingText(choice.mText);
        if (!mMappingMgr.HandleAssignByName(mConfig.mSourceName, choice.mName, mConfig.mMappingIndex,
                                            mConfig.mIndirection))
            Reset();
    }
    else
    {
        Reset();
    }
    LogText();
}

void ParamSelector::Assign()
{
    BaseParameter* assignMode = mMappingMgr.GetParamManager().GetInternalMandatoryParam(kMapAssignModeOnRow);
    const std::int32_t assignModeId = assignMode != nullptr ? static_cast<std::int32_t>(assignMode->GetId()) : -1;
    if (mMappingMgr.IsMapAssignModeOn())
    {
        WriteParam(assignModeId, 0.0f);
        return;
    }
    const std::uint32_t slot = mMappingMgr.GetCurrentSlot();
    if (mMenuText.empty() && slot == 0)
    {
        mMappingMgr.HandleAssignByName(mConfig.mSourceName, "Empty", mConfig.mMappingIndex, mConfig.mIndirection);
        SetMappingText("");
    }
    if (mRoot != nullptr)
        mRoot->FireOpenGuiSlot(static_cast<int>(slot));
    if (mSourceId == -1)
        return;
    WriteParam(assignModeId, 1.0f);
    const std::int32_t selected = mMappingMgr.SetSelectedMappingParam(mSourceId, true);
    const std::int32_t target = mMappingMgr.SelectMappedParam(mSourceId, selected);
    if (target != -1)
        WriteParam(static_cast<std::int32_t>(ParamMappingMgr::kMidiLearnTargetId), static_cast<float>(target));
}

void ParamSelector::WriteParam(std::int32_t inParamId, float inValue)
{
    if (inParamId == -1)
        return;
    const auto id = static_cast<std::uint32_t>(inParamId);
    IParamManager& params = mMappingMgr.GetParamManager();
    // Identifiers kept in data parameters travel as the float's four bytes.
    ParamValue value(inValue);
    if (params.GetParametersModifier().mParamDescProxy.GetDescriptorFromParamId(id).mDefaultValue.IsData())
        value.SetData(&inValue, sizeof(inValue));
    params.SetParamFromX(kSourceInternal, id, value);
}

void ParamSelector::LogText() const
{
    BREVONI_LOG("gui", CLog::kNotice, "[param selector] update text to  " << GetText());
}
} // namespace Brevoni::WrapperLib
