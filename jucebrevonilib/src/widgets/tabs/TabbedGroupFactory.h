#pragma once

#include "basictools/XMLTools.h"

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class ISmartComponentListener;
class UIBuilder;
} // namespace DeclarativeUI
class TabbedGroup;

// Builds the tabbed group an actions element names: bound to the list parameter of
// its "default" child when that child has "param", resizing a frame or sliding
// between its pages for the resizable and sliding elements.
class TabbedGroupFactory
{
public:
    // "tabbed_group", "resizable_tabbed_group" and "sliding_tabbed_group".
    static void RegisterElements(DeclarativeUI::ActionRegistry& ioRegistry);
    // Made, configured from the element and wired to its components. Throws
    // CException for a bad description, and for a sliding group without parameter.
    static DeclarativeUI::ISmartComponentListener* Build(XMLNode& inElement, const std::string& inElementName,
                                                         const std::string& inTitle,
                                                         DeclarativeUI::UIBuilder& ioBuilder);

private:
    static std::unique_ptr<TabbedGroup> Make(XMLNode& inElement, const std::string& inElementName,
                                             const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);
    // Ties the "controller" children's buttons to their pages and shows the "default"
    // page. Throws CException for a controller that is no button.
    static void Setup(TabbedGroup& ioGroup, XMLNode& inElement, const std::string& inTitle,
                      DeclarativeUI::UIBuilder& ioBuilder);
};
} // namespace Brevoni::JuceBrevoniLib
