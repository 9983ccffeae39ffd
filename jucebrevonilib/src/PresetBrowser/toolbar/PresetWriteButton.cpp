#include "PresetBrowser/toolbar/PresetWriteButton.h"

#include "widgets/buttons/Button.h"

namespace Brevoni::JuceBrevoniLib
{
void ShowPresetWriteAllowed(Button& ioButton, const std::string& inRefusal, const std::string& inHelp)
{
    ioButton.setEnabled(inRefusal.empty());
    ioButton.SetTooltip(inRefusal.empty() ? inHelp : inRefusal);
}
} // namespace Brevoni::JuceBrevoniLib
