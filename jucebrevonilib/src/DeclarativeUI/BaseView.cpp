#include "DeclarativeUI/BaseView.h"

#include "DeclarativeUI/SmartComponentMover.h"
#include "DeclarativeUI/UIBuilder.h"
#include "DeclarativeUI/ViewComp.h"

#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr int kRebuildDelayMs = 100;
}

BaseView::BaseView(const std::string& inName) : SmartComponent(inName), ISmartComponentListener(inName)
{
}

BaseView::~BaseView()
{
    if (mViewRoot != nullptr)
        mViewRoot->DetachOpenGL();
    ShowLayoutTools(false);
    BREVONI_LOG_PLAIN("gui", CLog::kNotice, "DTOR BaseView");
    mRebuildHelper.stopTimer();
}

void BaseView::SetBuilder(UIBuilder* inBuilder)
{
    ShowLayoutTools(false);
    mBuilder = inBuilder;
}

void BaseView::ShowLayoutTools(bool inShow)
{
    if (!inShow)
    {
        if (mBuilder != nullptr)
            mBuilder->SetListenerForAllComponents(nullptr);
        mComponentMover.reset();
        return;
    }
    if (mBuilder == nullptr)
        return;
    if (mComponentMover == nullptr)
    {
        mComponentMover = std::make_unique<SmartComponentMover>("Component Mover");
        mComponentMover->setTopLeftPosition(0, 0);
        addAndMakeVisible(*mComponentMover);
    }
    mBuilder->SetListenerForAllComponents(mComponentMover.get());
}

bool BaseView::SaveSelectedComponentBounds()
{
    if (mBuilder == nullptr)
        return false;
    SmartComponent* selected = mComponentMover != nullptr ? mComponentMover->GetSelectedComponent() : nullptr;
    if (selected == nullptr)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Could not save the current component's position since no current component is set");
        return false;
    }
    try
    {
        return mBuilder->SaveComponentBoundsInFile(selected, mBuilder->GetDescriptionPath());
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Could not save the position of " << selected->getName() << ": " << inError.what());
    }
    return false;
}

void BaseView::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (mViewRoot == nullptr || inComponent == nullptr)
        return;
    if (inComponent->getName() == "Rebuild_Button")
        mRebuildHelper.startTimer(kRebuildDelayMs);
    else if (inComponent->getName() == "Save_Button")
        SaveSelectedComponentBounds();
}

void BaseView::RebuildHelper::timerCallback()
{
    stopTimer();
    mOwner.Rebuild();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
