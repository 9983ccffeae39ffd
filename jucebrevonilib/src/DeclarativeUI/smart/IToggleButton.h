#pragma once

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// A button with an on and an off state, as the animations of a description see it:
// an "on" or "off" animation plays when the state it names is reached.
class IToggleButton
{
public:
    virtual ~IToggleButton() = default;
    virtual bool GetToggleState() const = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
