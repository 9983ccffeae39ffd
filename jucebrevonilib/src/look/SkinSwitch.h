#pragma once

#include <functional>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Makes inSkin the image manager's skin and runs inApplySkin (which re-reads the skin
// colours of what is shown). A skin the colours do not know is logged and the previous
// skin is applied again: a skin name arriving through a slot must not throw into the
// event loop. Answers whether inSkin is in force.
bool SwitchSkin(const std::string& inSkin, const std::function<void()>& inApplySkin);
} // namespace Brevoni::JuceBrevoniLib
