#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI

// Switches a group of components between named layouts with one discrete parameter:
// each layout places some components at fractions of their parents' sizes and shows
// or hides them, so a layout keeps its proportions at every panel size. The layout
// of the parameter's value is applied once the panel is built, on every change of
// the parameter and on every resize of the "parent" component. An action of the UI
// description; message thread only.
class Positionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::IViewControlled
{
public:
    struct Placement
    {
        std::string mName;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        float mXRatio = 0.0f;
        float mYRatio = 0.0f;
        bool mVisible = true;
    };

    struct NamedLayout
    {
        std::string mName;
        std::vector<Placement> mPlacements;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<Positionner> Create(XMLNode& inElement, const std::string& inTitle,
                                               DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // Throws CException when the parameter is not discrete or its items do not name
    // the layouts one for one.
    Positionner(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                std::uint32_t inParamId, std::vector<NamedLayout> inLayouts, std::vector<std::string> inItemNames,
                DeclarativeUI::SmartComponent* inParent);
    ~Positionner() override;
    Positionner(const Positionner&) = delete;
    Positionner& operator=(const Positionner&) = delete;

    void ParamChanged(std::uint32_t inId) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void InitAfterAllGUILoaded() override;

private:
    static NamedLayout ReadLayout(const XMLNode& inLayout, const std::string& inTitle,
                                  DeclarativeUI::UIBuilder& ioBuilder);
    static Placement ReadPlacement(const XMLNode& inElement, const std::string& inTitle,
                                   DeclarativeUI::UIBuilder& ioBuilder);
    void CheckLayouts(const std::string& inTitle);
    const NamedLayout* FindLayout(const std::string& inName) const;
    void ApplyLayout();

    std::uint32_t mParamId;
    std::vector<NamedLayout> mLayouts;
    std::vector<std::string> mItemNames;
    DeclarativeUI::SmartComponent* mParent;
};
} // namespace Brevoni::JuceBrevoniLib
