#include "widgets/opengl/BaseViewOpenGLAdapter.h"

namespace Brevoni::JuceBrevoniLib
{
BaseViewOpenGLAdapter::BaseViewOpenGLAdapter(const std::string& inName) : SmartComponent(inName)
{
    mOpenGLRendered = true;
}

void BaseViewOpenGLAdapter::RenderOpenGL()
{
    if (!mContextSeen)
        BaseViewOpenGLAdapter::NewOpenGLContextCreated();
}

void BaseViewOpenGLAdapter::NewOpenGLContextCreated()
{
    mContextSeen = true;
    SmartComponent::NewOpenGLContextCreated();
}
} // namespace Brevoni::JuceBrevoniLib
