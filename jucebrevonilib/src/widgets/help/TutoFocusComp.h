#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/help/TutoFocusGeometry.h"

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class ITutoRunner;
class ZoomableComponent;

namespace DeclarativeUI
{
class ComponentRegistry;
}

// The overlay of a running tutorial ("tuto_focus_component"): it darkens the panel
// but the step's focus or zone components, glows around each uncovered area, blocks
// the mouse elsewhere (the page's scroll bar excepted), and holds the step's text
// panel, whose Restart, Close and Next buttons it hovers and clicks for the covered
// buttons. With a "viewport", the darkening of a step inside the scrolled page is
// limited to that page and follows its scrolling. It draws in the component layer,
// under its own text panel: JUCE lays that layer over the view's OpenGL pass, which
// would hide anything the overlay drew there.
class TutoFocusComp : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kTextBox = "tuto_TextBox";
    static constexpr const char* kPanel = "tuto_OpenGLSmartComp";

    TutoFocusComp(const std::string& inName, ZoomableComponent* inViewport);
    ~TutoFocusComp() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // What the next UpdateFocus uncovers: the target, else the zones.
    void SetFocus(juce::Component* inTarget, std::vector<juce::Component*> inZones, bool inRestrictToViewport,
                  bool inSplitZones);
    void UpdateFocus();
    void ShowNextButton(bool inShow);
    void SetNextButtonAsLast(bool inLast);
    void SetRunner(ITutoRunner* inRunner) { mRunner = inRunner; }
    ITutoRunner* GetRunner() const { return mRunner; }

    const TutoFocusGeometry& GetGeometry() const { return mGeometry; }
    const std::string& GetNextLabel() const { return mNextLabel; }
    DeclarativeUI::SmartComponent& GetTextBox() const { return *mTextBox; }
    DeclarativeUI::SmartComponent& GetPanel() const { return *mPanel; }
    DeclarativeUI::SmartComponent& GetTitleLabel() const { return *mTitle; }
    DeclarativeUI::SmartComponent& GetTextLabel() const { return *mText; }
    DeclarativeUI::SmartComponent& GetStepsLabel() const { return *mSteps; }
    DeclarativeUI::SmartComponent& GetNextButton() const { return *mNext; }

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    bool hitTest(int inX, int inY) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;

private:
    struct Hover
    {
        DeclarativeUI::SmartComponent* mButton = nullptr;
        bool mHovered = false;
    };

    DeclarativeUI::SmartComponent& RequiredChild(DeclarativeUI::SmartComponent& inParent, const std::string& inName);
    void FollowHover(Hover& ioHover, juce::Point<int> inPosition, bool inAllowed);
    DeclarativeUI::SmartComponent* HoveredButton() const;
    std::optional<juce::Rectangle<int>> ScrollBarArea() const;
    void PaintGlow(juce::Graphics& inGraphics) const;

    juce::Component::SafePointer<ZoomableComponent> mViewport;
    juce::Component::SafePointer<juce::Component> mTarget;
    std::vector<juce::Component::SafePointer<juce::Component>> mZones;
    bool mRestrictToViewport = false;
    bool mSplitZones = false;
    TutoFocusGeometry mGeometry;
    ITutoRunner* mRunner = nullptr;
    std::string mNextLabel;
    DeclarativeUI::SmartComponent* mTextBox = nullptr;
    DeclarativeUI::SmartComponent* mPanel = nullptr;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mText = nullptr;
    DeclarativeUI::SmartComponent* mSteps = nullptr;
    DeclarativeUI::SmartComponent* mNext = nullptr;
    Hover mCloseHover;
    Hover mNextHover;
    Hover mRestartHover;
};
} // namespace Brevoni::JuceBrevoniLib
