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

// Shows one of three panels in the place of an envelope editor: a selector
// parameter picks the envelope, and the picked envelope's own discrete parameter
// picks the panel. An action of the UI description; message thread only.
class EnvelopePanelManager : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::size_t kPanelCount = 3;
    // The panels belong to the interface, which may drop one before the actions go.
    using Panel = juce::Component::SafePointer<DeclarativeUI::SmartComponent>;

    // Throws CException for every fault of the element.
    static std::unique_ptr<EnvelopePanelManager> Create(XMLNode& inElement, const std::string& inTitle,
                                                        DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // The envelope count of "nb-env" or "nb-envs": the leading digits of the text, 0
    // without any.
    static int ReadEnvelopeCount(const XMLNode& inElement, const char* inName);
    // Throws CException when the selector and the envelopes are not all bound.
    static void CheckParameterCount(const ParamIds& inIds, int inEnvelopeCount);
    // A descendant of the interface's root, named by the child's inAttribute;
    // throws CException, the message beginning with inPrefix, when there is none.
    static Panel FindPanel(const XMLNode& inChild, const char* inAttribute,
                           const std::string& inPrefix, DeclarativeUI::UIBuilder& ioBuilder);
    // Shows the panel (when it is still there) exactly when inShown is set.
    static void ShowIf(const Panel& inPanel, bool inShown);

    // The parameter of the envelope on show when inId changes what the panel shows,
    // else kNoParamId: the selector picks the envelope (its index minus 1, index 0
    // meaning the selector itself), and an envelope's parameter counts only while
    // that envelope is on show.
    static std::uint32_t GetShownEnvelopeParam(DeclarativeUI::IViewControlled& ioBinding, const ParamIds& inIds,
                                               int inEnvelopeCount, std::uint32_t inId, int& ioSelectedEnvelope);

    EnvelopePanelManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         const ParamIds& inIds, int inEnvelopeCount,
                         std::vector<Panel> inPanels);

    void ParamChanged(std::uint32_t inId) override;
    void InitAfterAllGUILoaded() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    // Any index but 0, 1 or 2 hides all three.
    void ShowPanel(int inIndex);
    int GetShownPanel() const { return mShownPanel; }

private:
    int mEnvelopeCount;
    int mSelectedEnvelope = 0;
    int mShownPanel = 0;
    std::vector<Panel> mPanels;
    ParamIds mParamIds;
};
} // namespace Brevoni::JuceBrevoniLib
