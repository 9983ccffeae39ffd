#include "widgets/BaseViewOpenGLAdapter.h"

namespace Brevoni::JuceBrevoniLib
{
BaseViewOpenGLAdapter::BaseViewOpenGLAdapter(const std::string& inName) : SmartComponent(inName)
{
    mOpenGLRendered = true;
}
} // namespace Brevoni::JuceBrevoniLib
