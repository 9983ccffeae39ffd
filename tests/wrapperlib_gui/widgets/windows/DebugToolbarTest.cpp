// The layout-debug strip: the view's "Save" and "Rebuild" buttons in their cells on
// the dark strip, dressed in the pop-up menu colours, with a transparent menu
// highlight meaning no hover tint at all.
#include "EditorTestSupport.h"

#include "look/AColour.h"
#include "widgets/buttons/Button.h"
#include "widgets/windows/DebugToolbar.h"

#include <gtest/gtest.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::AColour;
using JuceBrevoniLib::Button;
using JuceBrevoniLib::DebugToolbar;

class DebugToolbarTest : public testing::Test
{
protected:
    ~DebugToolbarTest() override { DestroyInterfaceSingletons(); }

    static juce::Colour Named(const char* inName) { return AColour::GetInstance()->GetColour(inName); }

    static juce::Image Paint(juce::Component& ioComponent)
    {
        juce::Image image(juce::Image::ARGB, ioComponent.getWidth(), ioComponent.getHeight(), true);
        juce::Graphics graphics(image);
        ioComponent.paintEntireComponent(graphics, true);
        return image;
    }
};

TEST_F(DebugToolbarTest, TheViewsButtonsSitInTheirCellsOnTheDarkStrip)
{
    DebugToolbar toolbar;
    EXPECT_EQ(toolbar.getBounds(), juce::Rectangle<int>(0, 0, 1000, 30));
    Button& save = toolbar.AddButton("Save");
    Button& rebuild = toolbar.AddButton("Rebuild");
    EXPECT_EQ(save.getName(), "Save_Button");
    EXPECT_EQ(save.GetText(), "Save");
    EXPECT_FALSE(save.IsToggle());
    EXPECT_EQ(save.getBounds(), juce::Rectangle<int>(550, 0, 100, 30));
    EXPECT_EQ(rebuild.getBounds(), juce::Rectangle<int>(652, 0, 100, 30));
    EXPECT_TRUE(toolbar.GetMover().isVisible());
    EXPECT_EQ(toolbar.GetMover().getParentComponent(), &toolbar);

    const juce::Image strip = Paint(toolbar);
    EXPECT_EQ(strip.getPixelAt(990, 15), Named("bg-darkblue"));
    EXPECT_EQ(strip.getPixelAt(651, 15), Named("bg-darkblue")) << "the gap between the cells";
    EXPECT_EQ(strip.getPixelAt(553, 2), Named("popupmenu-bg"));
    EXPECT_EQ(save.GetInactiveTextColour(), Named("popupmenu-text"));
    EXPECT_EQ(save.GetHoverTextColour(), Named("popupmenu-active-text"));

    // Widened by the view, the buttons keep their places.
    toolbar.setSize(1600, 30);
    EXPECT_EQ(rebuild.getBounds(), juce::Rectangle<int>(652, 0, 100, 30));
}

TEST_F(DebugToolbarTest, TheMenuHighlightTintsAHoveredButtonOnlyWhenItShows)
{
    const struct
    {
        juce::uint32 mHighlight;
        bool mTinted;
    } cases[] = {{0xFFD3D3D3u, true}, {0x00D3D3D3u, false}};
    for (const auto& c : cases)
    {
        AColour::GetInstance()->SetColour("popupmenu-active-bg", juce::Colour(c.mHighlight));
        DebugToolbar toolbar;
        Button& save = toolbar.AddButton("Save");
        const juce::Colour resting = Paint(toolbar).getPixelAt(553, 2);
        save.SetForcedHover(true);
        const juce::Colour hovered = Paint(toolbar).getPixelAt(553, 2);
        EXPECT_EQ(resting, Named("popupmenu-bg"));
        EXPECT_EQ(hovered != resting, c.mTinted) << std::hex << c.mHighlight;
        EXPECT_EQ(save.GetHoverColour().getAlpha() != 0, c.mTinted) << std::hex << c.mHighlight;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
