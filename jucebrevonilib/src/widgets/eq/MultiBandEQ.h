#pragma once

#include "DeclarativeUI/smart/IViewControlledWithParamList.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/eq/Band.h"
#include "widgets/editing/DraggablePoint.h"

#include "basictools/math/mapping/Log10Mapping.h"
#include "basictools/math/mapping/Mapping.h"

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// The combined magnitude response of a set of equaliser bands over 10 Hz .. 30 kHz
// (logarithmic) and -15 .. +15 dB, one draggable point per active band: a left drag
// sets the band's frequency and gain, a right drag its Q, a double click resets its
// gain. The response is computed per pixel column when a band or the size changes;
// painting only draws what is stored.
class MultiBandEQ : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public DraggablePoint::Owner,
                    public Band::Owner
{
public:
    static constexpr float kMinFrequency = 10.0f;
    static constexpr float kMaxFrequency = 30000.0f;
    static constexpr float kDbRange = 15.0f;

    // Element "multibandeq" with its "band" children. Throws CException.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    MultiBandEQ(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                DeclarativeUI::ParamList&& inParams);
    ~MultiBandEQ() override;

    // Reads the band element's type and parameter entries and adds the band with its
    // point. Throws CException.
    void AddBand(XMLNode& inElement, Brevoni::UIBuildContext& ioContext);
    // Throws CException when an "EditedBand" parameter has another count of values
    // than there are bands.
    void CheckEditedBand();
    // Slot "SetPointsColor": a hexadecimal ARGB text; any other text is logged and
    // changes nothing.
    void SetPointsColor(const std::string& inText);

    std::size_t GetNbBands() const { return mBands.size(); }
    const Band& GetBand(std::size_t inIndex) const { return *mBands.at(inIndex); }
    DraggablePoint& Point(std::size_t inIndex) const { return *mPoints.at(inIndex); }
    const std::vector<float>& GetColumnFrequencies() const { return mColumnFrequencies; }
    const std::vector<float>& GetColumnYs() const { return mColumnYs; }
    const std::vector<int>& GetMinorGridColumns() const { return mMinorGrid; }
    const std::vector<int>& GetMajorGridColumns() const { return mMajorGrid; }
    const MappingTools::Log10Mapping& GetFrequencyMapping() const { return mFrequencyMapping; }

    // SmartComponent
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    // IViewControlled: the equaliser shows the bands, not the band it is told is edited.
    void ParamChanged(std::uint32_t /*inId*/) override {}
    // Band::Owner
    void BandChanged(Band& inBand, int inIndex) override;
    // DraggablePoint::Owner
    void OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointDoubleClick(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;

private:
    enum Role : std::size_t
    {
        kEditedBand = 0
    };

    bool IsBand(int inIndex) const { return inIndex >= 0 && std::size_t(inIndex) < mBands.size(); }
    void ComputeColumns();
    void ComputeResponse();
    void PlacePoint(std::size_t inIndex);
    void SizeAndPlacePoints();
    float GainToY(float inGainDb) const;

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    // The view scale the handles were last sized for.
    double mPointsScale = 0.0;
    std::vector<std::unique_ptr<Band>> mBands;
    // Children of the equaliser, which owns them as its children.
    std::vector<DraggablePoint*> mPoints;
    std::vector<float> mColumnFrequencies;
    std::vector<float> mColumnYs;
    std::vector<int> mMinorGrid;
    std::vector<int> mMajorGrid;
    MappingTools::Log10Mapping mFrequencyMapping{kMinFrequency, kMaxFrequency};
    MappingTools::Mapping mGainMapping{-kDbRange, kDbRange};
    juce::Colour mGridColour{0xFF000000u};
    juce::Point<int> mRightPress;
};
} // namespace Brevoni::JuceBrevoniLib
