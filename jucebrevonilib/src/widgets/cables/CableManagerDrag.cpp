#include "widgets/cables/CableManager.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "widgets/cables/CableInput.h"
#include "widgets/cables/CableOutput.h"

#include "basictools/CLog.h"

#include <boost/signals2/signal.hpp>

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
void CableManager::OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == nullptr || inEvent.mods.isRightButtonDown()
        || (!FindInput(inComponent) && !FindOutput(inComponent)))
        return;
    const juce::Point<double> pointer = ToManager(*inComponent, inEvent.getPosition());
    try
    {
        FireDraggedY(static_cast<int>(pointer.y));
        if (mDragMode == CableDragMode::None)
            StartDrag(*inComponent, pointer);
        else
            MoveDragEnd(pointer);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Cable Manager - " << inError.what());
    }
}

void CableManager::StartDrag(DeclarativeUI::SmartComponent& inSocket, juce::Point<double> inPointer)
{
    juce::Point<int> start;
    if (const auto output = FindOutput(&inSocket))
    {
        mDragMode = CableDragMode::FromOutput;
        ShowInputBorders(true);
        mDragCable.GetStyle().SetColour(mOutputs[std::size_t(*output)]->GetCableColour());
        start = GetCentre(inSocket);
    }
    else if (const auto position = FindInput(&inSocket))
    {
        const int current = GetConnection(*position);
        mRememberedOutput = current;
        const CableOutput* connected
            = current >= 0 && static_cast<std::size_t>(current) < mOutputs.size() ? mOutputs[std::size_t(current)] : nullptr;
        if (connected != nullptr)
            mDragCable.GetStyle().SetColour(connected->GetCableColour());
        if (current > mCounts.mNoneIndex && connected != nullptr)
        {
            mDragMode = CableDragMode::MoveConnection;
            start = GetCentre(*connected);
            ShowInputBorders(true);
        }
        else
        {
            mDragMode = CableDragMode::FromInput;
            start = GetCentre(inSocket);
            ShowOutputBorders(true);
        }
        Connect(*position, mCounts.mNoneIndex);
    }
    mDragCable.ResetChain(start.x, start.y, inPointer.x, inPointer.y);
    mDragCable.RepaintIfMoved();
    mDragCable.GetStyle().setVisible(true);
}

// The free end follows the pointer and drags the chain along, more so near that end.
void CableManager::MoveDragEnd(juce::Point<double> inPointer)
{
    CableModel::Points& points = mDragCable.GetPoints();
    const auto dx = static_cast<double>(static_cast<int>(inPointer.x - points.back().mX));
    const auto dy = static_cast<double>(static_cast<int>(inPointer.y - points.back().mY));
    const auto last = static_cast<double>(points.size() - 1);
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
    {
        points[i].mX += dx * static_cast<double>(i) / last;
        points[i].mY += dy * static_cast<double>(i) / last;
    }
    points.back().mX = inPointer.x;
    points.back().mY = inPointer.y;
    mDragCable.RepaintIfMoved();
}

void CableManager::OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    startTimer(kTimerPeriodMs);
    try
    {
        if (mDragMode != CableDragMode::None)
        {
            const juce::Component* hit = FindSocketAt(inEvent.getScreenPosition());
            const auto dropInput = FindInput(hit);
            if (mDragMode == CableDragMode::FromInput)
            {
                const auto dragged = FindInput(inComponent);
                const auto output = FindOutput(hit);
                if (dragged && output)
                    Connect(*dragged, *output);
            }
            else if (mDragMode == CableDragMode::MoveConnection && dropInput)
                Connect(*dropInput, mRememberedOutput);
            else if (mDragMode == CableDragMode::FromOutput && dropInput)
                if (const auto output = FindOutput(inComponent))
                    Connect(*dropInput, *output);
        }
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Cable Manager - " << inError.what());
    }
    ShowInputBorders(false);
    ShowOutputBorders(false);
    mDragCable.GetStyle().setVisible(false);
    mDragMode = CableDragMode::None;
}

// JUCE's own hit test of the window; cables let the pointer through, and a drop on
// a socket's picture counts as a drop on the socket.
juce::Component* CableManager::FindSocketAt(juce::Point<int> inScreenPosition) const
{
    juce::Component* window = const_cast<CableManager*>(this)->getTopLevelComponent();
    juce::Component* hit = window->getComponentAt(window->getLocalPoint(nullptr, inScreenPosition));
    for (; hit != nullptr && hit != this; hit = hit->getParentComponent())
        if (FindInput(hit) || FindOutput(hit))
            return hit;
    return nullptr;
}

void CableManager::OnComponentShowingChanged(DeclarativeUI::SmartComponent* inComponent, bool inShowing)
{
    if (inShowing || !isVisible() || !isShowing())
        return;
    try
    {
        if (const auto position = FindInput(inComponent))
            Connect(*position, mCounts.mNoneIndex);
        else if (FindOutput(inComponent))
        {
            const std::vector<std::string> targets = GetParameter(mParamIds.front()).GetItemNames();
            const auto found
                = std::find(targets.begin(), targets.end(), static_cast<CableOutput*>(inComponent)->GetTarget());
            if (found != targets.end())
                DisconnectEveryInputOf(static_cast<int>(found - targets.begin()));
        }
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Cable Manager - " << inError.what());
    }
}

void CableManager::ShowInputBorders(bool inShown)
{
    for (CableInput* input : mInputs)
        if (input != nullptr)
            input->ShowBorder(inShown);
}

void CableManager::ShowOutputBorders(bool inShown)
{
    for (CableOutput* output : mOutputs)
        if (output != nullptr)
            output->ShowBorder(inShown);
}

void CableManager::FireDraggedY(int inY)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!GetSignal("ComponentDraggedY", entry))
        return;
    if (auto* const* signal = boost::any_cast<boost::signals2::signal<void(int)>*>(&entry.mValue))
        (**signal)(inY);
}
} // namespace Brevoni::JuceBrevoniLib
