#pragma once

#include "DeclarativeUI/builder/ISharedElements.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class ColorSelector;

// The shared "color_selector" of a description: a window of its own for picking
// colours while a skin is drawn. It stays open across builds; a second one replaces
// the first. The builder publishes it while it lives. Message thread only.
class ColorSelectorElement : public DeclarativeUI::ISharedElements
{
public:
    explicit ColorSelectorElement(DeclarativeUI::UIBuilder& ioBuilder);
    ~ColorSelectorElement() override;
    ColorSelectorElement(const ColorSelectorElement&) = delete;
    ColorSelectorElement& operator=(const ColorSelectorElement&) = delete;

    bool BuildSharedElement(XMLNode& inElement) override;

private:
    DeclarativeUI::UIBuilder& mBuilder;
    std::unique_ptr<ColorSelector> mSelector;
};
} // namespace Brevoni::JuceBrevoniLib
