#pragma once

#include "DeclarativeUI/smart/ADebugToolbar.h"
#include "DeclarativeUI/smart/SmartComponentMover.h"
#include "widgets/buttons/Button.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{

// The strip above a view that holds the layout tools and the debug buttons: the mover
// on the left, the buttons in 100-pixel cells from x = 550. Message thread only.
class DebugToolbar : public DeclarativeUI::ADebugToolbar
{
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 30;
    static constexpr int kFirstButtonX = 550;
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonGap = 2;

    DebugToolbar();
    ~DebugToolbar() override;

    // A push button showing inText, named inText + "_Button", in the next cell, dressed
    // in the pop-up menu colours; the toolbar owns it.
    Button& AddButton(const std::string& inText) override;

    DeclarativeUI::SmartComponentMover& GetMover() override { return mMover; }

private:
    DeclarativeUI::SmartComponentMover mMover{"Component Mover"};
    int mButtonCount = 0;
};
} // namespace Brevoni::JuceBrevoniLib
