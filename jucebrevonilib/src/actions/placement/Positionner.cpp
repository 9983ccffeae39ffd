#include "actions/placement/Positionner.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/ArithmeticExpression.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
std::string Prefix(const std::string& inTitle)
{
    return "[Positionner] " + inTitle;
}

DeclarativeUI::SmartComponent* FindNamedComponent(const XMLNode& inElement, const std::string& inTitle,
                                                  DeclarativeUI::UIBuilder& ioBuilder)
{
    const std::string name = ExpandConstants(GetRequiredAttribute(&inElement, "name"),
                                             ioBuilder.GetContext().mStringConstants);
    SmartComponent* component = ioBuilder.GetComponent(name);
    if (component == nullptr)
        BREVONI_THROW("Component " + name + " not found for Positionner " + inTitle);
    return component;
}

// The ratio of a built position to the size it was built in. A parent without a size
// would give an infinite ratio, which no later size turns into a position.
float Ratio(const XMLNode& inElement, const char* inKey, int inParentSize, const std::string& inComponentName,
            const std::string& inTitle, const ArithmeticExpression::Constants& inConstants)
{
    const double position = ArithmeticExpression::evaluate(GetRequiredAttribute(&inElement, inKey), inConstants);
    if (inParentSize <= 0)
        BREVONI_THROW(Prefix(inTitle) + " - component " + inComponentName
                      + " : its parent has no size to place it in");
    return float(position) / float(inParentSize);
}
} // namespace

void Positionner::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("positionner",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

Positionner::Placement Positionner::ReadPlacement(const XMLNode& inElement, const std::string& inTitle,
                                                  DeclarativeUI::UIBuilder& ioBuilder)
{
    Placement placement;
    placement.mComponent = FindNamedComponent(inElement, inTitle, ioBuilder);
    placement.mName = placement.mComponent->getName().toStdString();
    const juce::Component* parent = placement.mComponent->getParentComponent();
    const ArithmeticExpression::Constants& constants = ioBuilder.GetContext().mNumericConstants;
    placement.mXRatio = Ratio(inElement, "x", parent != nullptr ? parent->getWidth() : 0, placement.mName, inTitle,
                              constants);
    placement.mYRatio = Ratio(inElement, "y", parent != nullptr ? parent->getHeight() : 0, placement.mName, inTitle,
                              constants);
    if (const XMLAttribute* hide = inElement.first_attribute("hide"))
        placement.mVisible = !GetBoolAttribute(hide, inTitle);
    return placement;
}

Positionner::NamedLayout Positionner::ReadLayout(const XMLNode& inLayout, const std::string& inTitle,
                                                 DeclarativeUI::UIBuilder& ioBuilder)
{
    NamedLayout layout;
    layout.mName = GetRequiredAttribute(&inLayout, "name");
    for (const XMLNode* child = inLayout.first_node("component"); child != nullptr;
         child = child->next_sibling("component"))
    {
        Placement placement = ReadPlacement(*child, inTitle, ioBuilder);
        const bool listed = std::any_of(layout.mPlacements.begin(), layout.mPlacements.end(),
                                        [&](const Placement& inOther) { return inOther.mName == placement.mName; });
        if (listed)
            BREVONI_THROW(Prefix(inTitle) + " - layout " + layout.mName + " - component " + placement.mName
                          + " already found");
        layout.mPlacements.push_back(std::move(placement));
    }
    return layout;
}

std::unique_ptr<Positionner> Positionner::Create(XMLNode& inElement, const std::string& inTitle,
                                                 DeclarativeUI::UIBuilder& ioBuilder)
{
    const std::string parentName = GetRequiredAttribute(&inElement, "parent");
    SmartComponent* parent = ioBuilder.GetComponent(parentName);
    if (parent == nullptr)
        BREVONI_THROW(inTitle + ": Component " + parentName + " not found.");
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());

    std::vector<NamedLayout> layouts;
    for (const XMLNode* child = inElement.first_node("layout"); child != nullptr; child = child->next_sibling("layout"))
    {
        NamedLayout layout = ReadLayout(*child, inTitle, ioBuilder);
        const bool known = std::any_of(layouts.begin(), layouts.end(),
                                       [&](const NamedLayout& inOther) { return inOther.mName == layout.mName; });
        if (known)
            BREVONI_THROW(Prefix(inTitle) + " - layout " + layout.mName + " already found");
        layouts.push_back(std::move(layout));
    }

    const XMLNode* items = inElement.first_node("layouts");
    CheckRequiredNode(items, __FILE__, __LINE__, "layouts", "");
    std::vector<std::string> itemNames;
    for (const XMLNode* item = items->first_node("item"); item != nullptr; item = item->next_sibling("item"))
        itemNames.push_back(GetRequiredAttribute(item, "name"));

    return std::make_unique<Positionner>(inTitle, &ioBuilder, parameters.mId, std::move(layouts),
                                         std::move(itemNames), parent);
}

Positionner::Positionner(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         std::uint32_t inParamId, std::vector<NamedLayout> inLayouts,
                         std::vector<std::string> inItemNames, SmartComponent* inParent)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, inParamId, nullptr)
    , mParamId(inParamId)
    , mLayouts(std::move(inLayouts))
    , mItemNames(std::move(inItemNames))
    , mParent(inParent)
{
    CheckLayouts(inTitle);
    if (mParent != nullptr)
        mParent->AddListener(this);
}

Positionner::~Positionner()
{
    if (mParent != nullptr)
        mParent->RemoveListener(this);
}

void Positionner::CheckLayouts(const std::string& inTitle)
{
    if (!IsDiscrete(mParamId))
        BREVONI_THROW(Prefix(inTitle) + " : associated parameter should be discrete");
    const std::int32_t count = GetItemCount(mParamId);
    if (count != std::int32_t(mItemNames.size()))
        BREVONI_THROW(Prefix(inTitle) + " : expected " + std::to_string(count) + " layouts children");
    for (const std::string& name : mItemNames)
        if (FindLayout(name) == nullptr)
            BREVONI_THROW(Prefix(inTitle) + " - layout " + name + " not found");
}

const Positionner::NamedLayout* Positionner::FindLayout(const std::string& inName) const
{
    const auto found = std::find_if(mLayouts.begin(), mLayouts.end(),
                                    [&](const NamedLayout& inLayout) { return inLayout.mName == inName; });
    return found != mLayouts.end() ? &*found : nullptr;
}

void Positionner::ParamChanged(std::uint32_t /*inId*/)
{
    ApplyLayout();
}

void Positionner::OnComponentResized(SmartComponent* /*inComponent*/)
{
    ApplyLayout();
}

void Positionner::OnComponentDeleted(SmartComponent* inComponent)
{
    if (inComponent == mParent)
        mParent = nullptr;
}

void Positionner::InitAfterAllGUILoaded()
{
    ApplyLayout();
}

void Positionner::ApplyLayout()
{
    const std::int32_t index = GetParameter(mParamId).GetDiscreteIndex();
    if (index < 0 || index >= std::int32_t(mItemNames.size()))
        return;
    const NamedLayout* layout = FindLayout(mItemNames[std::size_t(index)]);
    if (layout == nullptr)
        return;
    for (const Placement& placement : layout->mPlacements)
    {
        SmartComponent& component = *placement.mComponent;
        // Shown or hidden first: a component hidden by the layout is still moved.
        component.setVisible(placement.mVisible);
        const juce::Component* parent = component.getParentComponent();
        if (parent == nullptr)
            continue;
        component.setBounds(int(float(parent->getWidth()) * placement.mXRatio),
                            int(float(parent->getHeight()) * placement.mYRatio), component.getWidth(),
                            component.getHeight());
    }
}
} // namespace Brevoni::JuceBrevoniLib
