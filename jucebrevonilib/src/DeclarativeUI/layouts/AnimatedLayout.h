#pragma once

#include "DeclarativeUI/layouts/TimedMoveLayout.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// A layout whose items glide to their new places when one of them is shown,
// hidden or resized; sizes change at once. The first item never glides.
class AnimatedLayout : public TimedMoveLayout
{
public:
    // Throws CException on a bad element.
    static std::unique_ptr<AnimatedLayout> Create(XMLNode* inElement, const std::string& inName,
                                                  UIBuildContext& ioContext);

    AnimatedLayout(const std::string& inName, LayoutAttributes inAttributes);

    void ResizeLayout(SmartComponent* inComponent) override;
    void SetItemBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight) override;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
