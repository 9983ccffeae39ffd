#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponentMover;

// The strip a view shows above its panel while the layout tools are on: the mover
// and the debug buttons. The general widgets make it; the view only asks for one.
class ADebugToolbar : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;

    // A push button showing inText, named inText + "_Button", in the next cell; the
    // toolbar owns it.
    virtual SmartComponent& AddButton(const std::string& inText) = 0;
    virtual SmartComponentMover& GetMover() = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
