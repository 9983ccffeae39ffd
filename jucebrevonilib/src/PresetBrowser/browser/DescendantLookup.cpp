#include "PresetBrowser/browser/DescendantLookup.h"

#include "DeclarativeUI/smart/SmartComponent.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::SmartComponent* FindInComponents(const juce::Component& inParent, const juce::String& inName)
{
    for (juce::Component* child : inParent.getChildren())
    {
        if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(child); smart != nullptr && child->getName() == inName)
            return smart;
        if (DeclarativeUI::SmartComponent* found = FindInComponents(*child, inName))
            return found;
    }
    return nullptr;
}
} // namespace

DeclarativeUI::SmartComponent* FindDescendant(const DeclarativeUI::SmartComponent& inRoot, const std::string& inName)
{
    if (DeclarativeUI::SmartComponent* found = inRoot.GetChild(inName, true))
        return found;
    return FindInComponents(inRoot, juce::String(inName));
}
} // namespace Brevoni::JuceBrevoniLib
