#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/math/mapping/Mapping.h"

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
}

// The labelled scale beside a slider, knob or curve: values from the mapping's
// minimum to its maximum in fixed steps, placed through the mapping's curve (a
// logarithmic parameter gets logarithmic marks), dropping marks that would crowd the
// last one kept. The mapping is a parameter's or the element's own.
class GraduationComponent : public DeclarativeUI::SmartComponent
{
public:
    enum Style
    {
        kBottomToTop = 0,
        kTopToBottom = 1,
        kLeftToRight = 2,
        kRightToLeft = 3
    };

    struct Graduation
    {
        int mPosition;
        float mValue;
        bool operator==(const Graduation& inOther) const
        {
            return mPosition == inOther.mPosition && mValue == inOther.mValue;
        }
    };

    // Adds the creator of "graduation". It throws CException for a mapping given both
    // by a parameter and by attributes, an unknown style or a step of 0.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    GraduationComponent(const std::string& inName, const MappingTools::Mapping& inMapping, int inPadding,
                        float inStep, Style inStyle, float inFactor, int inMinDistance);

    const std::vector<Graduation>& GetGraduations() const { return mGraduations; }
    const MappingTools::Mapping& GetMapping() const { return mMapping; }

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    static GraduationComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    bool IsHorizontal() const { return mStyle == kLeftToRight || mStyle == kRightToLeft; }
    bool RunsAgainstAxis() const { return mStyle == kBottomToTop || mStyle == kRightToLeft; }
    void ComputeGraduations();
    float WalkedStep(float inLow, float inHigh, int inLength) const;
    void PaintHorizontal(juce::Graphics& inGraphics, juce::Font inFont) const;
    void PaintVertical(juce::Graphics& inGraphics, juce::Font inFont) const;
    juce::String LabelOf(const Graduation& inGraduation) const;

    int mPadding;
    MappingTools::Mapping mMapping;
    float mStep;
    Style mStyle;
    float mFactor;
    int mMinDistance;
    int mLoadHeight = 0;
    int mLoadWidth = 0;
    std::vector<Graduation> mGraduations;
};
} // namespace Brevoni::JuceBrevoniLib
