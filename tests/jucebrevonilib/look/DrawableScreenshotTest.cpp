#include "BaselineSupport.h"
#include "DrawableTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using namespace TestSupport;

namespace
{
using DrawableScreenshot = DrawableTest;

TEST_F(DrawableScreenshot, GradientsTabDashedBorderAndBevelLookAsRecorded)
{
    juce::Component panel;
    panel.setSize(290, 130);
    std::vector<std::unique_ptr<LookComponent>> looks;
    for (const char* name : {"shot-up", "shot-down", "shot-left", "shot-right", "shot-tab", "shot-dashed",
                             "shot-bevel"})
    {
        const XMLNode* element = Case(name);
        const auto number = [element](const char* inAttribute) {
            return std::atoi(element->first_attribute(inAttribute)->value());
        };
        auto look = std::make_unique<LookComponent>(number("w"), number("h"));
        look->setTopLeftPosition(number("x"), number("y"));
        look->mWithGradient = true;
        Read(look->mLook, name, true);
        panel.addAndMakeVisible(*look);
        looks.push_back(std::move(look));
    }
    const juce::Image snapshot = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);

    ExpectLikeBaseline(snapshot, "drawables");
}
} // namespace
