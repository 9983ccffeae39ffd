#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <atomic>

namespace Brevoni::JuceBrevoniLib
{
// The root of a view built into a container of another view (a part slot of the
// main panel): drawn in the main view's OpenGL pass like its other rendered children.
// A slot view built after the context was created missed its announcement: its
// subtree hears of the context on the first frame instead, and only once.
class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent
{
public:
    explicit BaseViewOpenGLAdapter(const std::string& inName);

    void RenderOpenGL() override;
    void NewOpenGLContextCreated() override;

private:
    std::atomic<bool> mContextSeen{false};
};
} // namespace Brevoni::JuceBrevoniLib
