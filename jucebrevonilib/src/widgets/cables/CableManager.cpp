#include "widgets/cables/CableManager.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/cables/CableInput.h"
#include "widgets/cables/CableOutput.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/XMLTools.h"
#include "basictools/description/IntAttribute.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSource = "jucebrevonilib/src/widgets/CableManager";

std::string ValueOf(const XMLAttribute& inAttribute)
{
    return std::string(inAttribute.value(), inAttribute.value_size());
}

int ReadRequiredInt(const XMLNode& inElement, const char* inKey)
{
    const XMLAttribute* given = inElement.first_attribute(inKey);
    ThrowIfAttributeMissing(given, kSource, __LINE__, inKey, "");
    return ParseIntAttribute(*given, inElement.name());
}

void ReadDouble(const XMLNode& inElement, const char* inKey, double& ioValue)
{
    if (const XMLAttribute* given = inElement.first_attribute(inKey))
        ioValue = static_cast<double>(std::stof(ValueOf(*given)));
}

CablePhysicsParams ReadPhysics(const XMLNode& inElement)
{
    CablePhysicsParams physics;
    ReadDouble(inElement, "gravity", physics.mGravity);
    ReadDouble(inElement, "spring_damping", physics.mSpringDamping);
    ReadDouble(inElement, "air_damping", physics.mAirDamping);
    ReadDouble(inElement, "spring_strength", physics.mSpringStrength);
    ReadDouble(inElement, "delta_time", physics.mDeltaTime);
    ReadDouble(inElement, "mass", physics.mMass);
    ReadDouble(inElement, "finger_strength", physics.mFingerStrength);
    ReadDouble(inElement, "finger_size", physics.mFingerSize);
    ReadDouble(inElement, "cable_tension", physics.mCableTension);
    if (const XMLAttribute* given = inElement.first_attribute("finger_active"))
        physics.mFingerActive = GetBoolAttribute(given, "cablemanager");
    return physics;
}

// The submenus are child elements; one without a title or an order is skipped.
void ReadSubMenus(const XMLNode& inElement, const UIBuildContext& inContext, CableManager& ioManager)
{
    for (const char* kind : {"input-submenu", "output-submenu"})
        for (const XMLNode* child = inElement.first_node(kind); child != nullptr; child = child->next_sibling(kind))
        {
            const XMLNode* style = GetPredefinedStyleNode(child->first_attribute("predefined-style"),
                                                          inContext.mPredefinedStyles, inContext.mStringConstants);
            const XMLAttribute* title = GetAttributeNode("title", child, style);
            const XMLAttribute* order = GetAttributeNode("display-order", child, style);
            if (title == nullptr || order == nullptr)
                continue;
            if (std::string(kind) == "input-submenu")
                ioManager.AddInputSubMenu(ValueOf(*title), ValueOf(*order));
            else
                ioManager.AddOutputSubMenu(ValueOf(*title), ValueOf(*order));
        }
}

DeclarativeUI::SmartComponent* CreateCableManager(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const CableManager::Counts counts{ReadRequiredInt(element, "nb-inputs"), ReadRequiredInt(element, "nb-outputs"),
                                      ReadRequiredInt(element, "none-index")};
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto manager = std::make_unique<CableManager>(ioCreation.mTitle, &ioCreation.mBuilder,
                                                  DeclarativeUI::ListedParamIds(parameters), counts,
                                                  ReadPhysics(element));
    ReadSubMenus(element, context, *manager);
    return manager.release();
}
} // namespace

void CableManager::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("cablemanager", CreateCableManager);
}

CableManager::CableManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inIds, Counts inCounts, const CablePhysicsParams& inPhysics)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), IViewControlled(inGenerator, inIds, this),
      mParamIds(inIds), mCounts(inCounts), mRememberedOutput(inCounts.mNoneIndex), mPhysics(inPhysics),
      mDragCable("Current Cable", 0.0, 0.0, 0.0, 0.0, mPhysics)
{
    mDragCable.SetDragged(true);
    if (mCounts.mInputs < 0 || static_cast<std::size_t>(mCounts.mInputs) != mParamIds.size())
        throw CException("Cable Manager - The number of cable inputs does not match the number of parameters", kSource,
                         __LINE__);
    if (mCounts.mOutputs < 0)
        throw CException("Cable Manager - The number of cable outputs cannot be negative", kSource, __LINE__);
    for (const std::uint32_t id : mParamIds)
        GetDiscreteStepsCount(id);
    addChildComponent(mDragCable.GetStyle());
    RegisterSlots();
}

CableManager::~CableManager()
{
    stopTimer();
    // The sockets outlive this part of the panel: they must not call back into it.
    for (CableInput* input : mInputs)
        if (input != nullptr)
            input->RemoveListener(this);
    for (CableOutput* output : mOutputs)
        if (output != nullptr)
            output->RemoveListener(this);
}

void CableManager::UpdateAfterChildrenLoading()
{
    startTimer(kTimerPeriodMs);
    mInputs.assign(mParamIds.size(), nullptr);
    mCables.resize(mParamIds.size());
    mOutputs.assign(static_cast<std::size_t>(mCounts.mOutputs), nullptr);
    FindInputs();
    mDragCable.GetStyle().toFront(false);
    FindOutputs();
    ShowInputBorders(false);
    ShowOutputBorders(false);
    UpdateChildrenBounds();
}

void CableManager::FindInputs()
{
    const std::string name = getName().toStdString();
    for (int i = 1; i <= mCounts.mInputs; ++i)
    {
        const std::string socketName = name + " In " + std::to_string(i);
        auto* input = dynamic_cast<CableInput*>(GetChild(socketName, true));
        if (input == nullptr)
            throw CException("Cable Manager - Cable input not found: " + socketName, kSource, __LINE__);
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), input->GetParamId());
        if (found == mParamIds.end())
            throw CException("Cable Manager - Param id for cable input: " + socketName
                                 + " not found in the cable manager param list",
                             kSource, __LINE__);
        const auto position = static_cast<std::size_t>(found - mParamIds.begin());
        // Two sockets on one parameter would leave another parameter without a socket.
        if (mInputs[position] != nullptr)
            throw CException("Cable Manager - Cable input: " + socketName + " shares its parameter with "
                                 + mInputs[position]->getName().toStdString(),
                             kSource, __LINE__);
        mInputs[position] = input;
        input->AddListener(this);
        const double x = input->getX();
        const double y = input->getY();
        auto cable = std::make_unique<CableModel>("Cable Input " + std::to_string(i), x, y, x, y, mPhysics);
        if (mCables[position] != nullptr)
            removeChildComponent(&mCables[position]->GetStyle());
        mCables[position] = std::move(cable);
        addChildComponent(mCables[position]->GetStyle());
    }
}

void CableManager::FindOutputs()
{
    const std::string name = getName().toStdString();
    const std::vector<std::string> targets
        = mParamIds.empty() ? std::vector<std::string>() : GetParameter(mParamIds.front()).GetItemNames();
    for (int j = 1; j <= mCounts.mOutputs; ++j)
    {
        const std::string socketName = name + " Out " + std::to_string(j);
        auto* output = dynamic_cast<CableOutput*>(GetChild(socketName, true));
        if (output == nullptr)
            throw CException("Cable Manager - Cable output not found: " + socketName, kSource, __LINE__);
        const auto found = std::find(targets.begin(), targets.end(), output->GetTarget());
        if (found == targets.end())
            throw CException("Cable Manager - Target : " + output->GetTarget() + ", for cable ouput: " + socketName
                                 + " not found in the cable manager out target list",
                             kSource, __LINE__);
        const auto index = static_cast<std::size_t>(found - targets.begin());
        // The outputs list has one entry per value index below "nb-outputs".
        if (index >= mOutputs.size())
            throw CException("Cable Manager - Target : " + output->GetTarget() + ", for cable ouput: " + socketName
                                 + " is at value index " + std::to_string(index) + ", past the "
                                 + std::to_string(mOutputs.size()) + " outputs",
                             kSource, __LINE__);
        if (mOutputs[index] != nullptr)
            throw CException("Cable Manager - Target : " + output->GetTarget() + ", for cable ouput: " + socketName
                                 + " is already the target of " + mOutputs[index]->getName().toStdString(),
                             kSource, __LINE__);
        mOutputs[index] = output;
        output->AddListener(this);
    }
}

void CableManager::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mInputs.empty() || mInputs.front() == nullptr)
        return;
    const int width = mInputs.front()->getWidth();
    for (const auto& cable : mCables)
        if (cable != nullptr)
            cable->GetStyle().SetWidth(width);
    mDragCable.GetStyle().SetWidth(width);
    for (std::size_t position = 0; position < mCables.size(); ++position)
        UpdateCable(position);
}

void CableManager::ParamChanged(std::uint32_t inId)
{
    for (std::size_t position = 0; position < mCables.size(); ++position)
        if (mParamIds[position] == inId)
            UpdateCable(position);
}

int CableManager::ReadCableIndex(std::size_t inPosition)
{
    const DeclarativeUI::IParameterController& parameter = GetParameter(mParamIds[inPosition]);
    const int count = parameter.GetItemCount();
    if (count <= 0)
        return 0;
    const auto index = static_cast<int>(static_cast<float>(count) * parameter.GetNormalizedValue());
    return std::clamp(index, 0, count - 1);
}

void CableManager::UpdateCable(std::size_t inPosition)
{
    if (inPosition >= mCables.size() || mCables[inPosition] == nullptr)
        return;
    CableModel& cable = *mCables[inPosition];
    const int index = ReadCableIndex(inPosition);
    const CableInput* input = mInputs[inPosition];
    if (index <= mCounts.mNoneIndex || input == nullptr)
    {
        cable.GetStyle().setVisible(false);
        return;
    }
    const CableOutput* output
        = static_cast<std::size_t>(index) < mOutputs.size() ? mOutputs[std::size_t(index)] : nullptr;
    if (output == nullptr)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Cable Manager - No cable output for value index "
                        << index << " of " << GetParamName(mParamIds[inPosition]));
        cable.GetStyle().setVisible(false);
        return;
    }
    if (!input->isVisible() || !output->isVisible())
    {
        cable.GetStyle().setVisible(false);
        return;
    }
    cable.GetStyle().SetColour(output->GetCableColour());
    const juce::Point<int> from = GetCentre(*input);
    const juce::Point<int> to = GetCentre(*output);
    cable.ResetChain(from.x, from.y, to.x, to.y);
    cable.RepaintIfMoved();
    cable.GetStyle().setVisible(true);
}

juce::Point<int> CableManager::GetCentre(const juce::Component& inSocket) const
{
    return juce::Point<int>(inSocket.getWidth() / 2, inSocket.getHeight() / 2) + inSocket.getScreenPosition()
           - getScreenPosition();
}

juce::Point<double> CableManager::ToManager(const juce::Component& inSocket, juce::Point<int> inPosition) const
{
    return (inPosition + inSocket.getScreenPosition() - getScreenPosition()).toDouble();
}

int CableManager::GetConnection(std::size_t inPosition)
{
    return GetParameter(mParamIds.at(inPosition)).GetDiscreteIndex();
}

int CableManager::GetValueCount()
{
    return mParamIds.empty() ? 0 : GetParameter(mParamIds.front()).GetItemCount();
}

void CableManager::Connect(std::size_t inPosition, int inIndex)
{
    if (inPosition >= mParamIds.size())
        return;
    DeclarativeUI::IParameterController& parameter = GetParameter(mParamIds[inPosition]);
    const int last = parameter.GetItemCount() - 1;
    // The same connection again would hand the host an empty gesture.
    if (parameter.GetDiscreteIndex() == std::clamp(inIndex, 0, std::max(last, 0)))
        return;
    const float value = last > 0 ? static_cast<float>(std::clamp(inIndex, 0, last)) / static_cast<float>(last) : 0.0f;
    parameter.BeginGesture();
    parameter.SetNormalizedValue(value, true);
    parameter.EndGesture();
}

void CableManager::DisconnectEveryInputOf(int inOutputIndex)
{
    for (std::size_t position = 0; position < mParamIds.size(); ++position)
        if (GetConnection(position) == inOutputIndex)
            Connect(position, mCounts.mNoneIndex);
}

const CableModel* CableManager::GetCable(std::size_t inPosition) const
{
    return inPosition < mCables.size() ? mCables[inPosition].get() : nullptr;
}

std::optional<std::size_t> CableManager::FindInput(const juce::Component* inComponent) const
{
    const auto found = std::find(mInputs.begin(), mInputs.end(), inComponent);
    if (inComponent == nullptr || found == mInputs.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - mInputs.begin());
}

std::optional<int> CableManager::FindOutput(const juce::Component* inComponent) const
{
    const auto found = std::find(mOutputs.begin(), mOutputs.end(), inComponent);
    if (inComponent == nullptr || found == mOutputs.end())
        return std::nullopt;
    return static_cast<int>(found - mOutputs.begin());
}

void CableManager::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    for (CableInput*& input : mInputs)
        if (input == inComponent)
            input = nullptr;
    for (CableOutput*& output : mOutputs)
        if (output == inComponent)
            output = nullptr;
}

void CableManager::OnTimer()
{
    const int now = static_cast<int>(static_cast<std::int64_t>(juce::Time::getMillisecondCounterHiRes()));
    const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();
    const bool held = mouse.isDragging();
    if (!held || (!mPhysics.mFingerActive && mDragMode != CableDragMode::None))
    {
        const juce::Point<float> pointer = mouse.getScreenPosition() - getScreenPosition().toFloat();
        mPhysics.mFingerX = std::round(pointer.x);
        mPhysics.mFingerY = std::round(pointer.y);
    }
    mDragCable.SetDragged(held);
    mDragCable.Step(now);
    mDragCable.RepaintIfMoved();
    for (const auto& cable : mCables)
    {
        if (cable == nullptr || !cable->GetStyle().isVisible())
            continue;
        const juce::Component* parent = cable->GetStyle().getParentComponent();
        if (parent == nullptr || !parent->isShowing())
            continue;
        cable->Step(now);
        cable->RepaintIfMoved();
    }
}
} // namespace Brevoni::JuceBrevoniLib
