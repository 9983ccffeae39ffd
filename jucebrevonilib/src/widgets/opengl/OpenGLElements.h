#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element names of the OpenGL-rendered widgets.
void RegisterOpenGLElements(DeclarativeUI::ComponentRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
