#pragma once

#include "DeclarativeUI/SmartComponent.h"

namespace Brevoni::JuceBrevoniLib
{
// The root of a view built into a container of another view (a part slot of the
// main panel): drawn in the main view's OpenGL pass like its other rendered children.
class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent
{
public:
    explicit BaseViewOpenGLAdapter(const std::string& inName);
};
} // namespace Brevoni::JuceBrevoniLib
