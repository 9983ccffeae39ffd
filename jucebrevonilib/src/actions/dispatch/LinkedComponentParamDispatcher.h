#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Ties a numbered family of parameters (prefix + n + suffix, n from 1) together:
// while the master moves, every linked member follows it by the same amount, by
// keeping its offset to the master, or by taking the master's value. A status slot
// names the master and the linked members, a change slot reports the master's
// moves; followers are set directly or announced through "lcpd_updateparam". An
// action of the UI description; message thread only.
class LinkedComponentParamDispatcher : public DeclarativeUI::ISmartComponentListener,
                                       public DeclarativeUI::IViewControlled,
                                       public DeclarativeUI::Signals,
                                       public DeclarativeUI::Slots
{
public:
    enum Status
    {
        kUnlinked = 0,
        kLinked = 1,
        kMaster = 3
    };

    struct Config
    {
        bool mSignalMode = false;
        bool mAbsoluteLink = false;
        bool mKeepOffset = false;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<LinkedComponentParamDispatcher> Create(XMLNode& inElement, const std::string& inTitle,
                                                                  DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    LinkedComponentParamDispatcher(const std::string& inTitle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const ParamIds& inFamily, Config inConfig);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // A linked member changed by anything else keeps its new offset.
    void ParamChanged(std::uint32_t inId) override;
    void SetStatus(int inIndex, int inStatus);
    void MasterChanged(std::uint32_t inId, float inValue);

private:
    static constexpr float kNoReference = -1.0f;

    float TargetOf(std::uint32_t inId, float inMasterValue, float inDelta);

    Config mConfig;
    // Linked members with the master's reference value minus their own.
    std::map<std::uint32_t, float> mOffsets;
    float mReference = kNoReference;
    std::optional<std::uint32_t> mMasterId;
    boost::signals2::signal<void(int, float)> mUpdateParam;
};
} // namespace Brevoni::JuceBrevoniLib
