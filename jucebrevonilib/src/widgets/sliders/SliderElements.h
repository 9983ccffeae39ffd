#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element names of the sliders.
void RegisterSliderElements(DeclarativeUI::ComponentRegistry& ioRegistry);

// Teaches the action factory the element names of the sliders' actions.
void RegisterSliderActions(DeclarativeUI::ActionRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
