#pragma once

#include "DeclarativeUI/layouts/TimedMoveLayout.h"

#include <map>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// Moves components over time when its slot "animate" fires: the items are stacked
// along the axis and glide to their new places, or toggle between two places given
// as fractions of the layout component. An "animate" during a glide turns it back
// from where it is. It never places its items by itself.
class ComponentAnimator : public TimedMoveLayout
{
public:
    // Fractions of the layout component's width (x) and height (y).
    struct TogglePositions
    {
        float mInitialX = 0.0f;
        float mInitialY = 0.0f;
        float mFinalX = 0.0f;
        float mFinalY = 0.0f;
    };

    // Throws CException on a bad element.
    static std::unique_ptr<ComponentAnimator> Create(XMLNode* inElement, const std::string& inName,
                                                     UIBuildContext& ioContext);

    ComponentAnimator(const std::string& inName, LayoutAttributes inAttributes);

    void PlaceItems(bool) override {}
    void ResizeLayout(SmartComponent*) override {}
    std::int32_t GetLayoutHeight() const override;
    std::int32_t GetLayoutWidth() const override;

    void AnimateLayout();
    void SetTogglePositions(const std::string& inTitle, std::int32_t inTimeMs, std::int32_t inStepCount,
                            const TogglePositions& inPositions);

private:
    void QueueItemMove(SmartComponent& ioComponent, int inX, int inY, int inWidth, int inHeight);

    std::map<std::string, TogglePositions> mTogglePositions;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
