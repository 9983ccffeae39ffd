#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;

namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Keeps a list of parameters in step while the link is on: moving one copies its
// value to the others, or pushes the others so that the list stays in increasing
// order (of values, or of discrete steps). The link is switched by a slot; switching
// can align the list on its smallest or largest value, or reset it, and switching
// off can return chosen parameters to their defaults. Nothing propagates while a
// preset loads, so that every parameter keeps the value the preset stores. An
// action of the UI description; message thread only.
class ViewLinked : public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled,
                   public DeclarativeUI::Signals,
                   public DeclarativeUI::Slots
{
public:
    enum class Mode
    {
        Notified,
        Increasing,
        DiscreteIncreasing
    };
    enum class Affinity
    {
        Min,
        Max,
        Reset,
        None
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<ViewLinked> Create(XMLNode& inElement, const std::string& inTitle,
                                              DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);
    static Mode GetSynchronousModeFromXml(const XMLNode& inElement);
    // The element's list of parameters, or its single parameter. Throws CException.
    static ParamIds ReadLinkedIds(XMLNode& inElement, const std::string& inTitle,
                                  DeclarativeUI::UIBuilder& ioBuilder);

    // Every bound parameter starts active; the first inLinkedCount bound ids are the
    // linked ones.
    ViewLinked(const std::string& inTitle, IPresetManager* inPresetManager,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inBoundIds,
               std::size_t inLinkedCount, Mode inMode);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ParamChanged(std::uint32_t inId) override;
    // A value of 0 or below switches the link off.
    void ToggleLinkedViewActive(int inOn);
    bool IsLinked() const { return mLinked; }

protected:
    // What the element says beyond the ids and the mode: start state, affinity,
    // resets and the ignore-updates condition. Throws CException.
    void Configure(const XMLNode& inElement);
    bool IsUpdating() const { return mUpdating; }

private:
    void Propagate(std::int32_t inMovedIndex, std::uint32_t inMovedId);
    void PropagateDiscrete(std::size_t inIndex, std::int32_t inMovedIndex, std::int32_t inMovedStep);
    void ResetFlaggedParameters();
    void AlignByAffinity();
    void ReadResets(const std::string& inText);

    std::vector<std::uint32_t> mLinkedIds;
    Affinity mAffinity = Affinity::None;
    std::vector<bool> mResetOnUnlink;
    IPresetManager* mPresetManager;
    Mode mMode;
    bool mUpdating = false;
    bool mLinked = true;
    bool mConditionEnabled = false;
    bool mIgnoreUpdates = false;
    std::int32_t mConditionIndex = 0;
    boost::signals2::signal<void(int)> mIsLinkedAlready;
};
} // namespace Brevoni::JuceBrevoniLib
