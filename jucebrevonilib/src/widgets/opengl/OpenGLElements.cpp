#include "widgets/opengl/OpenGLElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/opengl/OpenGLRenderedSmartComponent.h"
#include "widgets/opengl/OpenGLSlider.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterOpenGLElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    OpenGLRenderedSmartComponent::RegisterElements(ioRegistry);
    OpenGLSlider::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
