#pragma once

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One period of a basic waveform, chosen and phase-shifted by the parameters named
// "WaveForm" and "Phase", drawn as a glowing line with a faint fill over an axis
// cross. Message thread only.
class WaveformDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum Shape
    {
        kSine = 0,
        kTriangle = 1,
        kRisingSaw = 2,
        kFallingSaw = 3,
        kSquare = 4
    };

    // Throws std::runtime_error when the lists differ in length.
    WaveformDisplay(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const ParamIds& inIds, const std::vector<std::string>& inNames);

    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    void ParamChanged(std::uint32_t inId) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

    // One value per pixel column, in [-1, 1]; empty for an unknown shape.
    std::vector<float> ComputeSamples() const;
    std::int32_t GetWaveform() const { return mWaveform; }

private:
    std::map<std::uint32_t, std::string> mParamNames;
    float mPhase = 0.0f;
    std::int32_t mWaveform = kSine;
    juce::Colour mAxisColour{0xFF000000u};
    juce::Colour mWaveColour{0xFF7F0000u};
    bool mCentred = true;
    std::int32_t mReferenceHeight = 0;
};
} // namespace Brevoni::JuceBrevoniLib
