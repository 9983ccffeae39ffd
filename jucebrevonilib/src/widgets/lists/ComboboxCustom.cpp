#include "widgets/lists/ComboboxCustom.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
ComboboxCustom::ComboboxCustom(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::uint32_t inParamId, DeclarativeUI::SmartComponent* inPanel, float inX, float inY,
                               bool inRelative, bool inChangeCompPos)
    : Combobox(inTitle, inGenerator, inParamId)
    , ISmartComponentListener(inTitle + "_Listener")
    , mPanel(inPanel)
    , mX(inX)
    , mY(inY)
    , mRelative(inRelative)
    , mChangeCompPos(inChangeCompPos)
{
    Init();
}

ComboboxCustom::ComboboxCustom(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::uint32_t inParamId, DeclarativeUI::SmartComponent* inPanel,
                               std::int32_t inPlacement, std::int32_t inPadding)
    : Combobox(inTitle, inGenerator, inParamId)
    , ISmartComponentListener(inTitle + "_Listener")
    , mPanel(inPanel)
    , mPlacement(inPlacement)
    , mPadding(inPadding)
{
    Init();
}

ComboboxCustom::~ComboboxCustom()
{
    stopTimer();
    StopListening();
}

void ComboboxCustom::Init()
{
    if (mPanel == nullptr)
        BREVONI_THROW("The window associated to ComboboxCustom " + getName().toStdString()
                      + " has not been found. It needs to be defined in the root XML");
    mPanel->AddListener(this);
    mClose = dynamic_cast<Button*>(mPanel->GetChild(mPanel->getName().toStdString() + "_Close", true));
    if (mClose != nullptr)
        mClose->AddListener(this);
    CollectItems();
}

void ComboboxCustom::StopListening()
{
    for (Button* item : mItems)
        if (item != nullptr)
            item->RemoveListener(this);
    if (mClose != nullptr)
        mClose->RemoveListener(this);
    if (mPanel != nullptr)
        mPanel->RemoveListener(this);
}

void ComboboxCustom::CollectItems()
{
    for (Button* item : mItems)
        if (item != nullptr)
            item->RemoveListener(this);
    mItems.clear();
    if (mPanel == nullptr)
        return;
    const std::string prefix = mPanel->getName().toStdString() + "_Item";
    for (std::int32_t number = 1; number <= GetParamItemCount(); ++number)
    {
        auto* item = dynamic_cast<Button*>(mPanel->GetChild(prefix + std::to_string(number), true));
        if (item != nullptr)
            item->AddListener(this);
        mItems.push_back(item);
    }
}

Button* ComboboxCustom::GetItemButton(std::size_t inValueIndex) const
{
    return inValueIndex < mItems.size() ? mItems[inValueIndex] : nullptr;
}

std::int32_t ComboboxCustom::IndexOfItem(const DeclarativeUI::SmartComponent* inComponent) const
{
    const auto found = std::find(mItems.begin(), mItems.end(), inComponent);
    return found != mItems.end() && inComponent != nullptr ? static_cast<std::int32_t>(found - mItems.begin()) : -1;
}

// ---- Opening and closing ----

void ComboboxCustom::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!AcceptsPress(inEvent))
        return;
    SmartComponent::mouseDown(inEvent);
    OpenPanel();
}

void ComboboxCustom::OpenPanel()
{
    if (mPanel == nullptr)
        return;
    mOpen = true;
    if (mItems.size() != static_cast<std::size_t>(GetParamItemCount()))
        CollectItems();
    RefreshPanel();
    mPanel->SwitchToVisible({});
    PlacePanel();
}

void ComboboxCustom::ClosePanel()
{
    mOpen = false;
    if (mPanel != nullptr)
        mPanel->SwitchToNotVisible({});
}

void ComboboxCustom::PlacePanel()
{
    juce::Component* parent = mPanel->getParentComponent();
    if (!mChangeCompPos || parent == nullptr)
        return;
    // Rounded: a place stored as a fraction comes back a hair short of its pixel.
    const int x = static_cast<int>(std::lround(static_cast<float>(parent->getWidth()) * mX));
    const int y = static_cast<int>(std::lround(static_cast<float>(parent->getHeight()) * mY));
    mPanel->setTopLeftPosition(x, y);
    // The parent re-places its children from what it recorded when it is resized.
    if (auto* smartParent = dynamic_cast<DeclarativeUI::SmartComponent*>(parent))
        smartParent->SetChildRelativeBounds(mPanel, x, y, mPanel->getWidth(), mPanel->getHeight());
}

void ComboboxCustom::RefreshPanel()
{
    if (mPanel == nullptr)
        return;
    if (!mCustomCompText.empty())
        mPanel->SetText(mCustomCompText);
    const std::int32_t current = GetParamIdxDisplayed();
    const std::vector<std::string> names = GetParameter(DeclarativeUI::kNoParamId).GetItemNames();
    const std::vector<std::int32_t>& shown = GetParamToDisplay();
    for (std::size_t index = 0; index < mItems.size(); ++index)
    {
        Button* item = mItems[index];
        if (item == nullptr)
            continue;
        const auto value = static_cast<std::int32_t>(index);
        item->SetToggleState(value == current);
        item->setEnabled(!IsItemDisabled(value));
        item->setVisible(index >= shown.size() || shown[index] != -1);
        if (mSetItemText && index < names.size())
            item->SetText(names[index]);
    }
    if (current != -1 && GetItemButton(static_cast<std::size_t>(current)) != nullptr)
        mItems[static_cast<std::size_t>(current)]->SetToggleState(true);
}

void ComboboxCustom::OnTimer()
{
    stopTimer();
    if (mPanel != nullptr)
        mPanel->SwitchToNotVisible({});
}

// ---- What the panel tells ----

void ComboboxCustom::ChooseItem(std::int32_t inValueIndex, bool inKeepOpen)
{
    SwitchToIdx(inValueIndex);
    if (inKeepOpen)
    {
        RefreshPanel();
    }
    else
    {
        // The choice shows on the panel a moment before it goes.
        startTimer(std::max(mCloseTimerMs, 1));
        mOpen = false;
    }
    FireClickOnItem(inValueIndex);
}

void ComboboxCustom::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                             const juce::MouseEvent& /*inEvent*/)
{
    if (!mOpen || inComponent == nullptr)
        return;
    if (inComponent == mClose || (inComponent == mPanel && mCloseOnClick))
    {
        ClosePanel();
        return;
    }
    const std::int32_t index = IndexOfItem(inComponent);
    if (index != -1)
        ChooseItem(index, mCloseOnDoubleClick);
}

void ComboboxCustom::OnComponentDoubleClick(DeclarativeUI::SmartComponent* inComponent,
                                            const juce::MouseEvent& /*inEvent*/)
{
    if (!mOpen || !mCloseOnDoubleClick)
        return;
    const std::int32_t index = IndexOfItem(inComponent);
    if (index != -1)
        ChooseItem(index, false);
}

bool ComboboxCustom::OnComponentVisibilityChanging(DeclarativeUI::SmartComponent* inComponent, bool inVisible)
{
    if (inComponent == mPanel && !inVisible && mOpen)
        mOpen = false;
    return true;
}

void ComboboxCustom::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    // The survivors would otherwise go on calling a combo box that has forgotten them,
    // and one that may be gone.
    for (Button*& item : mItems)
        if (item == inComponent)
            item = nullptr;
    if (mClose == inComponent)
        mClose = nullptr;
    if (mPanel == inComponent)
        mPanel = nullptr;
    StopListening();
    mItems.clear();
    mClose = nullptr;
    mPanel = nullptr;
    mOpen = false;
}

bool ComboboxCustom::RegisterSlotByName(const std::string& inName)
{
    if (inName == "OpenCustomComp")
        return RegisterSlot(inName, std::function<void(const std::string&)>([this](const std::string&) { OpenPanel(); }));
    if (inName == "CloseCustomComp")
        return RegisterSlot(inName, std::function<void()>([this] {
                                if (mPanel != nullptr)
                                    mPanel->SwitchToNotVisible({});
                            }));
    return Combobox::RegisterSlotByName(inName);
}
} // namespace Brevoni::JuceBrevoniLib
