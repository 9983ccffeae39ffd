#include "actions/localpresets/CopySelector.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/CopyIcon.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <charconv>
#include <cstring>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kDefaultNbComponents = 6;
constexpr int kStatusShownOnCopy = 3;

// The attribute's leading digits; inDefault without the attribute, 0 without digits.
int LeadingNumber(const XMLNode& inElement, const char* inName, int inDefault)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    if (attribute == nullptr)
        return inDefault;
    const char* text = attribute->value();
    int number = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), number);
    return error == std::errc() && number >= 0 ? number : 0;
}

std::optional<CopySelector::Texts> ReadTexts(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLAttribute* copy = inElement.first_attribute("copy-text");
    const XMLAttribute* copied = inElement.first_attribute("copied-text");
    const XMLAttribute* paste = inElement.first_attribute("paste-text");
    if (copy == nullptr || copied == nullptr || paste == nullptr)
        return std::nullopt;
    return CopySelector::Texts{ExpandConstants(copy->value(), inContext.mStringConstants),
                               ExpandConstants(copied->value(), inContext.mStringConstants),
                               ExpandConstants(paste->value(), inContext.mStringConstants)};
}

CopyIcon& FindIcon(const XMLNode& inChild, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder)
{
    const XMLAttribute* nameAttribute = inChild.first_attribute("name");
    ThrowIfAttributeMissing(nameAttribute, __FILE__, __LINE__, "name", inTitle);
    const std::string name = ExpandConstants(nameAttribute->value(), ioBuilder.GetContext().mStringConstants);
    DeclarativeUI::SmartComponent* component = ioBuilder.GetComponent(name);
    if (component == nullptr)
        BREVONI_THROW("[Copy Selector] Component " + name + " does not exist.");
    auto* icon = dynamic_cast<CopyIcon*>(component);
    if (icon == nullptr)
        BREVONI_THROW("[Copy Selector] Component " + name + " is not an CopyIcon.");
    return *icon;
}
} // namespace

void CopySelector::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("copyselector",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<CopySelector> CopySelector::Create(XMLNode& inElement, const std::string& inTitle,
                                                   DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const ParamIds ids
        = DeclarativeUI::ListedParamIds(DeclarativeUI::GetParametersAttributes(inElement, inTitle, context));
    const int nbComponents = LeadingNumber(inElement, "nb-components", kDefaultNbComponents);
    const bool showOnCopy = LeadingNumber(inElement, "show-on-copy", 0) == 1;
    auto selector = std::make_unique<CopySelector>(inTitle, &ioBuilder, ids, nbComponents, showOnCopy,
                                                   ReadTexts(inElement, context).value_or(Texts{}));
    for (const XMLNode* child = inElement.first_node("component"); child != nullptr;
         child = child->next_sibling("component"))
        selector->AddIcon(FindIcon(*child, inTitle, ioBuilder));
    return selector;
}

CopySelector::CopySelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inIds, int inNbComponents, bool inShowOnCopy, Texts inTexts)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, inIds, nullptr)
    , mNbComponents(inNbComponents)
    , mShowOnCopy(inShowOnCopy)
    , mTexts(std::move(inTexts))
    , mMultiTarget(std::size_t(inNbComponents), false)
{
    RegisterSignal("TrigCopy", &mTrigCopy);
    RegisterSignal("TrigPaste", &mTrigPaste);
    RegisterSlot<void()>("PasteDone", [this] { PasteDone(); });
}

CopySelector::~CopySelector()
{
    for (CopyIcon* icon : mIcons)
        icon->RemoveListener(this);
}

void CopySelector::AddIcon(CopyIcon& ioIcon)
{
    mIcons.push_back(&ioIcon);
    ioIcon.AddListener(this);
    ioIcon.SetText(mTexts.mCopy);
}

void CopySelector::SetAt(std::size_t inIndex, float inValue)
{
    if (inIndex >= GetEntryCount())
        return;
    if (DeclarativeUI::IParameterController* parameter = GetController(inIndex))
        parameter->SetNormalizedValue(inValue, true);
}

bool CopySelector::IsMultiTarget(int inIndex) const
{
    return inIndex >= 1 && std::size_t(inIndex) <= mMultiTarget.size() && mMultiTarget[std::size_t(inIndex - 1)];
}

void CopySelector::SelectIndex(int inIndex)
{
    const DeclarativeUI::IParameterController* selection = GetEntryCount() > 0 ? GetController(0) : nullptr;
    const int last = selection != nullptr ? selection->GetItemCount() - 1 : 0;
    SetAt(0, last > 0 ? float(inIndex) / float(last) : 0.0f);
    mCurrent = inIndex;
    const bool multiple = mMode == 1 && IsMultiTarget(inIndex);
    for (int icon = 1; icon <= int(mIcons.size()); ++icon)
        SetAt(std::size_t(icon), (multiple ? IsMultiTarget(icon) : icon == inIndex) ? 1.0f : 0.0f);
}

void CopySelector::RefreshIcons()
{
    for (CopyIcon* icon : mIcons)
    {
        icon->SetCopyMode(mMode);
        if (mMode == 0)
            icon->SetText(mTexts.mCopy);
        else
            icon->SetText(icon->GetIndex() == mCurrent ? mTexts.mCopied : mTexts.mPaste);
        icon->repaint();
    }
}

void CopySelector::StartFlash(CopyIcon& ioIcon)
{
    ioIcon.SetFlashing(true);
    ioIcon.StartFlashTimer();
}

void CopySelector::HideIfShownOnCopy(CopyIcon& ioIcon)
{
    if (mShowOnCopy && ioIcon.GetStatus() != kStatusShownOnCopy)
        ioIcon.setVisible(false);
}

void CopySelector::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    auto* clicked = dynamic_cast<CopyIcon*>(inComponent);
    // The index counts the icons from 1; any other would pick a unit that is not there.
    if (clicked == nullptr || clicked->GetIndex() < 1 || clicked->GetIndex() > std::int64_t(mIcons.size()))
        return;
    SelectIndex(int(clicked->GetIndex()));
    if (mMode == 1)
    {
        mTrigPaste();
        return;
    }
    mTrigCopy();
    mMode = 1;
    if (mShowOnCopy)
        for (CopyIcon* icon : mIcons)
            icon->setVisible(true);
    StartFlash(*clicked);
    RefreshIcons();
}

void CopySelector::PasteDone()
{
    if (mCurrent < 1 || mCurrent > int(mIcons.size()))
        return;
    if (!IsMultiTarget(mCurrent))
    {
        CopyIcon& target = *mIcons[std::size_t(mCurrent - 1)];
        StartFlash(target);
        for (CopyIcon* icon : mIcons)
            if (icon != &target)
                HideIfShownOnCopy(*icon);
    }
    else
    {
        for (std::size_t position = 0; position < mIcons.size(); ++position)
        {
            if (position < mMultiTarget.size() && mMultiTarget[position])
                StartFlash(*mIcons[position]);
            else
                HideIfShownOnCopy(*mIcons[position]);
        }
    }
    mMode = 0;
    SelectIndex(0);
    RefreshIcons();
}

void CopySelector::ParamChanged(std::uint32_t inId)
{
    const std::int32_t index = GetParamIdxFromId(inId);
    const std::int32_t bit = index - mNbComponents - 1;
    if (index <= mNbComponents || bit >= std::int32_t(mMultiTarget.size()))
        return;
    const DeclarativeUI::IParameterController* marker = GetController(std::size_t(index));
    mMultiTarget[std::size_t(bit)] = marker != nullptr && marker->GetNormalizedValue() > 0.0f;
}

void CopySelector::InitAfterAllGUILoaded()
{
    for (std::size_t index = std::size_t(mNbComponents) + 1; index < GetEntryCount(); ++index)
        ParamChanged(GetParamIdFromIdx(std::uint32_t(index)));
}

void CopySelector::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    // The icons that stay must not call a selector that no longer follows them.
    for (CopyIcon* icon : mIcons)
        if (icon != inComponent)
            icon->RemoveListener(this);
    mIcons.clear();
}
} // namespace Brevoni::JuceBrevoniLib
