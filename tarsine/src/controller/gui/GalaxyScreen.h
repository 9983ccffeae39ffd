#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class UIBuilder;
}

namespace Brevoni::Tarsine
{
// The galaxy's two-dimensional modulation: the position given by its horizontal and
// vertical parameters as a dot with a fading trail of its last positions, over two
// axes turned by its cosine and sine parameters. It only displays. Message thread only.
class GalaxyScreen : public JuceBrevoniLib::DeclarativeUI::SmartComponent,
                     public JuceBrevoniLib::DeclarativeUI::IViewControlled,
                     public JuceBrevoniLib::DeclarativeUI::GuardedTimer
{
public:
    static constexpr std::size_t kHistoryLength = 50;
    static constexpr int kFadeIntervalMs = 70;
    // Horizontal value, vertical value, axis cosine, axis sine.
    static constexpr std::size_t kNbParams = 4;

    // Throws CException for fewer than four parameters and as the parameter attributes do.
    static GalaxyScreen* Create(XMLNode& inNode, const std::string& inName,
                                JuceBrevoniLib::DeclarativeUI::UIBuilder& ioBuilder);

    GalaxyScreen(const std::string& inName, JuceBrevoniLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inIds, juce::Colour inBackground, juce::Colour inAxis);
    ~GalaxyScreen() override;

    // Pixel positions, oldest first.
    const std::vector<float>& GetHorizontalHistory() const { return mHorizontalHistory; }
    const std::vector<float>& GetVerticalHistory() const { return mVerticalHistory; }
    float GetAxisCosine() const { return mAxisCosine; }
    float GetAxisSine() const { return mAxisSine; }
    int GetFadeCountdown() const { return mFadeCountdown; }

    void ParamChanged(std::uint32_t inId) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    // One step of the fade: the trail contracts onto the newest position.
    void OnTimer() override;

private:
    void Layout();
    void Refresh();
    float ValueOf(std::size_t inIndex);
    void ShiftHistories();
    void PaintBackground(juce::Graphics& inGraphics) const;
    void PaintAxes(juce::Graphics& inGraphics) const;
    void PaintLabels(juce::Graphics& inGraphics) const;
    void PaintDotAndTrail(juce::Graphics& inGraphics) const;

    float mLastHorizontal = 0.5f;
    float mLastVertical = 0.5f;
    float mAxisCosine = 1.0f;
    float mAxisSine = 0.0f;
    std::vector<float> mHorizontalHistory;
    std::vector<float> mVerticalHistory;
    float mFreeWidth = 0.0f;
    float mMargin = 0.0f;
    float mPlotWidth = 0.0f;
    float mPlotHeight = 0.0f;
    int mWidth = 0;
    int mHeight = 0;
    juce::Colour mBackground;
    juce::Colour mAxis;
    int mFadeCountdown = 0;
    float mDotSize = 0.0f;
    bool mPlotted = false;
};
} // namespace Brevoni::Tarsine
