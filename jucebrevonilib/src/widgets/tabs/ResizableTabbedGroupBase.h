#pragma once

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class SmartComponent;
}
class TabbedGroup;

// What the resizing tabbed groups share: a base component (the panel or window
// around the pages) sized after the page shown, plus fixed margins.
class ResizableTabbedGroupBase
{
public:
    static constexpr std::int32_t kFollowWidth = 1;
    static constexpr std::int32_t kFollowHeight = 2;

    virtual ~ResizableTabbedGroupBase() = default;

    // A size of 0 or less takes the component's own size.
    virtual void SetBaseComponent(DeclarativeUI::SmartComponent* inComponent, std::int32_t inWidth,
                                  std::int32_t inHeight);
    DeclarativeUI::SmartComponent* GetBaseComponent() const { return mBase; }

protected:
    explicit ResizableTabbedGroupBase(TabbedGroup& inGroup) : mGroup(inGroup) {}

    // "base-component", "base-w", "base-h" and "resize-flags", on the element only.
    void ReadResizeAttributes(const XMLNode& inElement, const UIBuildContext& inContext);
    // None stands for an empty page: only the margins remain.
    void ResizeBaseToPage(DeclarativeUI::SmartComponent* inPage);
    // The off component when shown, else the first page shown; none when none is.
    DeclarativeUI::SmartComponent* GetShownPage() const;
    // The page shown follows its own resizing.
    void FollowResizedPage(DeclarativeUI::SmartComponent* inComponent);
    // The group's own handling of a deleted component, which forgets the base too
    // since it stops listening to it.
    void ForgetDeleted(DeclarativeUI::SmartComponent* inComponent);

private:
    TabbedGroup& mGroup;
    DeclarativeUI::SmartComponent* mBase = nullptr;
    std::int32_t mBaseWidth = 0;
    std::int32_t mBaseHeight = 0;
    std::int32_t mResizeFlags = kFollowHeight;
};
} // namespace Brevoni::JuceBrevoniLib
