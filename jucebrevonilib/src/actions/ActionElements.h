#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element name of the local-preset browser of the actions.
void RegisterActionElements(DeclarativeUI::ComponentRegistry& ioRegistry);

// Teaches the action factory the element names of the UI actions.
void RegisterActions(DeclarativeUI::ActionRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
