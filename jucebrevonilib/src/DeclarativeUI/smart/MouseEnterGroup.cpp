#include "DeclarativeUI/smart/MouseEnterGroup.h"

#include "DeclarativeUI/smart/SmartComponent.h"

#include <optional>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class MouseEnterGroup::Helper : public juce::MouseListener, public juce::AsyncUpdater
{
public:
    Helper(MouseEnterGroup& inGroup, SmartComponent& inComponent) : mGroup(inGroup), mComponent(inComponent) {}

    void mouseEnter(const juce::MouseEvent& inEvent) override { Record(true, inEvent); }
    void mouseExit(const juce::MouseEvent& inEvent) override { Record(false, inEvent); }

    void handleAsyncUpdate() override
    {
        if (mLatestInside == mAppliedInside || !mLastEvent)
            return;
        mAppliedInside = mLatestInside;
        if (mAppliedInside)
            mGroup.OnMouseEnterGroup(*mLastEvent);
        else
            mGroup.OnMouseExitGroup(*mLastEvent);
    }

private:
    void Record(bool inInside, const juce::MouseEvent& inEvent)
    {
        mLatestInside = inInside;
        mLastEvent.emplace(inEvent.getEventRelativeTo(&mComponent));
        triggerAsyncUpdate();
    }

    MouseEnterGroup& mGroup;
    SmartComponent& mComponent;
    bool mAppliedInside = false;
    bool mLatestInside = false;
    // A MouseEvent cannot be assigned, only rebuilt.
    std::optional<juce::MouseEvent> mLastEvent;
};

MouseEnterGroup::MouseEnterGroup(SmartComponent& inComponent)
    : mComponent(inComponent), mHelper(std::make_unique<Helper>(*this, inComponent))
{
    mComponent.addMouseListener(mHelper.get(), true);
}

MouseEnterGroup::~MouseEnterGroup()
{
    mComponent.removeMouseListener(mHelper.get());
    mHelper->cancelPendingUpdate();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
