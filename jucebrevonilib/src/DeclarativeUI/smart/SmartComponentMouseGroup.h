#pragma once

#include "DeclarativeUI/smart/MouseEnterGroup.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// A component whose hover covers its whole subtree, told to the description through
// the signals "MouseEnterVoid" and "MouseExitVoid".
class SmartComponentMouseGroup : public SmartComponent, public MouseEnterGroup
{
public:
    explicit SmartComponentMouseGroup(const std::string& inName);
    ~SmartComponentMouseGroup() override = default;

    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;

private:
    boost::signals2::signal<void()> mMouseEnter;
    boost::signals2::signal<void()> mMouseExit;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
