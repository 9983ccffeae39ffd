#pragma once

#include "basictools/XMLTools.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI

// Turns a slider element of a description into its slider: the element's name (or,
// on "slider", its "view") chooses how it is drawn, its "type" which features are
// mixed in. Every (view, type) pair has its own composition, registered here by the
// features that make it up; keys are compared exactly.
class SliderFactory
{
public:
    using Creator = DeclarativeUI::SmartComponent* (*)(XMLNode& inElement, const std::string& inName,
                                                       DeclarativeUI::UIBuilder& ioBuilder);

    static SliderFactory& GetInstance();

    // Teaches the component factory the family's element names; the sliders read
    // their own children.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Whether the element name belongs to the slider family.
    static bool IsSliderElement(const std::string& inElementName);

    // The caller owns the slider. Throws CException for an unknown view or type and
    // whatever the composition refuses.
    DeclarativeUI::SmartComponent* CreateSlider(XMLNode& inElement, const std::string& inElementName,
                                                const std::string& inName, DeclarativeUI::UIBuilder& ioBuilder) const;

    // An empty type is the view without features. A later registration of the same
    // pair replaces the earlier one.
    void Register(const std::string& inView, const std::string& inType, Creator inCreator);
    bool IsRegistered(const std::string& inView, const std::string& inType) const;

private:
    SliderFactory();

    Creator Find(const std::string& inView, const std::string& inType) const;

    mutable std::mutex mMutex;
    std::map<std::pair<std::string, std::string>, Creator> mCreators;
};
} // namespace Brevoni::JuceBrevoniLib
