#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartComponentMover.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class Button;

// The strip above a view that holds the layout tools and the debug buttons.
class DebugToolbar : public DeclarativeUI::SmartComponent
{
public:
    DebugToolbar();
    ~DebugToolbar() override;

    // A button showing inText, named inText + "_Button"; the toolbar owns it.
    Button& AddButton(const std::string& inText);
    // Lays the layout tools and the buttons out left to right.
    void UpdateAfterChildrenLoading() override;

    DeclarativeUI::SmartComponentMover& GetMover() { return mMover; }

private:
    DeclarativeUI::SmartComponentMover mMover{"Component Mover"};
};
} // namespace Brevoni::JuceBrevoniLib
