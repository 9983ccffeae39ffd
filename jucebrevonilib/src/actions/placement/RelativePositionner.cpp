#include "actions/placement/RelativePositionner.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "PresetBrowser/search/SmartFilledComponent.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kRuleKeys[] = {"if_comp", "direction", "offset", "adapt_size", "adapt_visibility"};

// The decimal number the text starts with, 0 when it starts with none; never through
// the locale, which a host may have set to a decimal comma.
float LeadingFloat(const char* inText)
{
    const char* begin = inText;
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r')
        ++begin;
    if (*begin == '+' && begin[1] != '-')
        ++begin;
    float value = 0.0f;
    if (std::from_chars(begin, begin + std::strlen(begin), value).ec != std::errc())
        return 0.0f;
    return value;
}

std::string Expanded(const XMLAttribute& inAttribute, DeclarativeUI::UIBuilder& inBuilder)
{
    return ExpandConstants(std::string(inAttribute.value(), inAttribute.value_size()),
                           inBuilder.GetContext().mStringConstants);
}

SmartComponent* NamedComponent(const std::string& inName, const std::string& inTitle,
                               DeclarativeUI::UIBuilder& inBuilder)
{
    SmartComponent* component = inBuilder.GetComponent(inName);
    if (component == nullptr)
        BREVONI_THROW("Component " + inName + " not found for Positionner " + inTitle);
    return component;
}

SmartComponent* OptionalComponent(const XMLNode& inElement, const char* inKey, const std::string& inTitle,
                                  DeclarativeUI::UIBuilder& inBuilder)
{
    const XMLAttribute* attribute = inElement.first_attribute(inKey);
    return attribute != nullptr ? NamedComponent(Expanded(*attribute, inBuilder), inTitle, inBuilder) : nullptr;
}

RelativePositionner::Direction ReadDirection(const XMLNode& inElement, const std::string& inTitle,
                                             DeclarativeUI::UIBuilder& inBuilder)
{
    const XMLAttribute* attribute = inElement.first_attribute("direction");
    if (attribute == nullptr)
        return RelativePositionner::kTop;
    const std::string value = Expanded(*attribute, inBuilder);
    static const std::pair<const char*, RelativePositionner::Direction> sNames[] = {
        {"top", RelativePositionner::kTop},
        {"bottom", RelativePositionner::kBottom},
        {"left", RelativePositionner::kLeft},
        {"right", RelativePositionner::kRight},
        {"replacelast", RelativePositionner::kReplaceLast},
    };
    for (const auto& [name, direction] : sNames)
        if (value == name)
            return direction;
    BREVONI_THROW("Direction " + value + " unknown for Positionner " + inTitle);
}

bool OptionalBool(const XMLNode& inElement, const char* inKey, bool inDefault, const std::string& inTitle)
{
    const XMLAttribute* attribute = inElement.first_attribute(inKey);
    return attribute != nullptr ? GetBoolAttribute(attribute, inTitle) : inDefault;
}

int Nearest(float inValue)
{
    return int(std::floor(inValue + 0.5f));
}
} // namespace

void RelativePositionner::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("relative-positionner",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

RelativePositionner::Rule RelativePositionner::ReadRule(const XMLNode& inElement, const std::string& inTitle,
                                                        DeclarativeUI::UIBuilder& ioBuilder)
{
    Rule rule;
    rule.mReference = OptionalComponent(inElement, "reference_comp", inTitle, ioBuilder);
    if (rule.mReference == nullptr)
    {
        const bool describesARule = std::any_of(std::begin(kRuleKeys), std::end(kRuleKeys), [&](const char* inKey)
                                                { return inElement.first_attribute(inKey) != nullptr; });
        if (describesARule)
            BREVONI_THROW("reference_comp is mandatory for repositionner " + inTitle);
        // Nothing to place against: a rule that never applies.
        return rule;
    }
    rule.mCondition = OptionalComponent(inElement, "if_comp", inTitle, ioBuilder);
    rule.mDirection = ReadDirection(inElement, inTitle, ioBuilder);
    if (const XMLAttribute* offset = inElement.first_attribute("offset"))
        rule.mOffset = LeadingFloat(offset->value());
    rule.mAdaptSize = OptionalBool(inElement, "adapt_size", false, inTitle);
    rule.mAdaptVisibility = OptionalBool(inElement, "adapt_visibility", true, inTitle);
    if (rule.mDirection == kReplaceLast && dynamic_cast<SmartFilledComponent*>(rule.mReference) == nullptr)
        BREVONI_THROW("Direction replacelast enabled only for smartfilledcomponent, but "
                      + rule.mReference->getName().toStdString() + " is not a smartfilledcomponent" + inTitle);
    return rule;
}

std::unique_ptr<RelativePositionner> RelativePositionner::Create(XMLNode& inElement, const std::string& inTitle,
                                                                 DeclarativeUI::UIBuilder& ioBuilder)
{
    const XMLAttribute* comp = inElement.first_attribute("comp");
    ThrowIfAttributeMissing(comp, __FILE__, __LINE__, "comp", "");
    SmartComponent* component = NamedComponent(Expanded(*comp, ioBuilder), inTitle, ioBuilder);

    std::vector<Rule> rules;
    for (const XMLNode* condition = inElement.first_node("condition"); condition != nullptr;
         condition = condition->next_sibling("condition"))
        rules.push_back(ReadRule(*condition, inTitle, ioBuilder));
    if (rules.empty())
        rules.push_back(ReadRule(inElement, inTitle, ioBuilder));
    return std::make_unique<RelativePositionner>(inTitle, component, std::move(rules));
}

RelativePositionner::RelativePositionner(const std::string& inTitle, SmartComponent* inComponent,
                                         std::vector<Rule> inRules)
    : ISmartComponentListener(inTitle), mComponent(inComponent), mRules(std::move(inRules))
{
    RegisterSlot<void()>("reposition", [this] { Reposition(); });
    for (const Rule& rule : mRules)
        for (SmartComponent* listened : {rule.mReference, rule.mCondition})
            if (listened != nullptr && std::find(mListened.begin(), mListened.end(), listened) == mListened.end())
            {
                listened->AddListener(this);
                mListened.push_back(listened);
            }
}

RelativePositionner::~RelativePositionner()
{
    for (SmartComponent* listened : mListened)
        listened->RemoveListener(this);
}

void RelativePositionner::OnComponentMoved(SmartComponent* /*inComponent*/)
{
    Reposition();
}

void RelativePositionner::OnComponentShowingChanged(SmartComponent* /*inComponent*/, bool /*inShowing*/)
{
    Reposition();
}

void RelativePositionner::InitAfterAllGUILoaded()
{
    Reposition();
}

void RelativePositionner::OnComponentDeleted(SmartComponent* inComponent)
{
    mStopped = true;
    mListened.erase(std::remove(mListened.begin(), mListened.end(), inComponent), mListened.end());
}

bool RelativePositionner::Applies(const Rule& inRule) const
{
    return inRule.mReference != nullptr && (inRule.mCondition == nullptr || inRule.mCondition->GetRequestedVisible());
}

void RelativePositionner::Reposition()
{
    if (mStopped || mComponent == nullptr)
        return;
    const auto rule = std::find_if(mRules.begin(), mRules.end(), [this](const Rule& inRule) { return Applies(inRule); });
    if (rule != mRules.end())
        Apply(*rule);
}

juce::Rectangle<int> RelativePositionner::LastItemBounds(const SmartComponent& inReference) const
{
    const auto& list = static_cast<const SmartFilledComponent&>(inReference);
    const std::size_t count = list.GetShownCount();
    if (count == 0 || count > list.GetItemCount())
        return {};
    return list.GetItem(count - 1).getBounds();
}

void RelativePositionner::Apply(const Rule& inRule)
{
    SmartComponent& placed = *mComponent;
    const SmartComponent& reference = *inRule.mReference;
    if (inRule.mAdaptVisibility)
        placed.setVisible(reference.GetRequestedVisible());
    if (!placed.GetRequestedVisible())
        return;
    const juce::Rectangle<int> own = placed.getBounds();
    const juce::Rectangle<int> target = reference.getBounds();
    const int w = own.getWidth();
    const int h = own.getHeight();
    const bool vertical = inRule.mDirection == kTop || inRule.mDirection == kBottom;
    const int x = vertical && inRule.mAdaptSize ? target.getX() : own.getX();
    const int width = vertical && inRule.mAdaptSize ? target.getWidth() : w;
    const int y = !vertical && inRule.mAdaptSize ? target.getY() : own.getY();
    const int height = !vertical && inRule.mAdaptSize ? target.getHeight() : h;
    switch (inRule.mDirection)
    {
    case kTop:
        placed.setBounds(x, target.getY() - h + Nearest(float(h) * inRule.mOffset), width, h);
        break;
    case kBottom:
        placed.setBounds(x, target.getBottom() + Nearest(float(h) * inRule.mOffset), width, h);
        break;
    case kLeft:
        placed.setBounds(target.getX() - w + Nearest(float(w) * inRule.mOffset), y, w, height);
        break;
    case kRight:
        placed.setBounds(target.getRight() + Nearest(float(w) * inRule.mOffset), y, w, height);
        break;
    case kReplaceLast:
        placed.setBounds(LastItemBounds(reference));
        placed.toFront(false);
        break;
    }
}
} // namespace Brevoni::JuceBrevoniLib
