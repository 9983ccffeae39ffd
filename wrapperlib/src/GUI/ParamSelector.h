#pragma once

#include "Params/IMappedComponent.h"

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/XMLTools.h"
#include "basictools/description/UIBuildContext.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class ParamMappingMgr;
class VozedViewComp;

// The mapping pages' widget: shows as text which parameter a mapping source (a
// hardware control's or a macro's mapping parameter) drives, and on a click offers
// the possible targets in a popup menu; a choice is assigned through the mapping
// manager. A click on a macro source switches which macro is being edited instead.
// The mapping manager keeps the selector's text up to date and, through its signals,
// what the target asks of the control (defined, two-step, bipolar). Message thread only.
class ParamSelector : public JuceBrevoniLib::DeclarativeUI::SmartComponent, public IMappedComponent
{
public:
    static constexpr const char* kElementName = "param-selector";
    // Above this many targets the menu splits them into sub-menus of this size.
    static constexpr int kChoicesPerMenu = 20;

    struct Config
    {
        std::string mSourceName;
        bool mShowPopup = true;
        // -1 marks a macro source.
        std::int32_t mMappingIndex = -1;
        std::int32_t mIndirection = 0;
        bool mShowPrefix = false;
        // Alpha 0: no arrow.
        juce::Colour mArrowColour{0x00FFFFFFu};
    };

    // Makes the element known to the builders' component factory; the creator takes
    // the mapping manager of a builder that is an IParamMappingMgrProvider.
    static void RegisterElement();
    // Throws CException when the build's root is no VozedViewComp, without a mapping
    // manager, or for a bad attribute.
    static ParamSelector* Create(XMLNode& inNode, const std::string& inTitle, ParamMappingMgr* inMappingMgr,
                                 UIBuildContext& ioContext);

    ParamSelector(const std::string& inName, ParamMappingMgr& ioMappingMgr, VozedViewComp* inRoot, Config inConfig);
    ~ParamSelector() override;

    // juce::Component / SmartComponent
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;

    // IMappedComponent
    std::int32_t GetMappingIndex() const override { return mConfig.mMappingIndex; }
    bool ShowsSlotPrefix() const override { return mConfig.mShowPrefix; }
    void SetMappingText(const std::string& inText) override;
    void SetIndicatorState(Indicator inIndicator, std::int32_t inState) override;
    void SetTargetTraits(bool inDefined, std::int32_t inNbDiscretizationSteps, bool inBipolar) override;

    // Shows "-" and clears the mapping (the "Reset" slot).
    void Reset();
    // The menu of targets for the current mapping; its item ids are what
    // ApplyMenuChoice takes. A click shows it and applies the choice in its callback.
    juce::PopupMenu CreateMenu();
    // 0 (no choice) does nothing.
    void ApplyMenuChoice(int inChoice);

    // -1 when the source name names no parameter of the first instrument slot.
    std::int32_t GetSourceId() const { return mSourceId; }
    const Config& GetConfig() const { return mConfig; }
    const juce::Path& GetArrowPath() const { return mArrow; }

private:
    struct Choice
    {
        std::string mName;
        std::string mText;
    };

    bool ToggleEditedMacro();
    void Assign();
    void WriteParam(std::int32_t inParamId, float inValue);
    void LogText() const;

    ParamMappingMgr& mMappingMgr;
    VozedViewComp* mRoot;
    Config mConfig;
    std::int32_t mSourceId = -1;
    juce::Path mArrow;
    // What the menu on screen was made of, for the choice that comes back.
    std::vector<Choice> mMenuChoices;
    std::string mMenuText;
    boost::signals2::signal<void(int)> mSetParamDefined;
    boost::signals2::signal<void(int)> mSetNbDiscretizationSteps;
    boost::signals2::signal<void(int)> mSetBipolar;
};
} // namespace Brevoni::WrapperLib
