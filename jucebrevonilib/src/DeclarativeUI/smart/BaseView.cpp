#include "DeclarativeUI/smart/BaseView.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/smart/ADebugToolbar.h"
#include "DeclarativeUI/smart/SmartComponentMover.h"
#include "DeclarativeUI/smart/ViewComp.h"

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
    ShowRebuildButtons(false);
    BREVONI_LOG_PLAIN("gui", CLog::kNotice, "DTOR BaseView");
    mRebuildHelper.stopTimer();
}

void BaseView::SetBuilder(UIBuilder* inBuilder)
{
    ShowRebuildButtons(false);
    mBuilder = inBuilder;
}

// The layout tools go with the toolbar that holds them, so they are taken off the
// components first.
void BaseView::ShowRebuildButtons(bool inShow)
{
    if (mDebugToolbar != nullptr)
    {
        if (mBuilder != nullptr)
            mBuilder->SetListenerForAllComponents(nullptr);
        for (const ChildEntry& entry : mDebugToolbar->GetChildren())
            entry.mChild->RemoveListener(this);
        removeChildComponent(mDebugToolbar.get());
        mDebugToolbar.reset();
    }
    if (!inShow)
        return;
    mDebugToolbar = ComponentRegistry::GetInstance().CreateDebugToolbar();
    if (mDebugToolbar == nullptr)
    {
        BREVONI_LOG("gui", CLog::kError, "No debug toolbar is known to the interface");
        return;
    }
    mDebugToolbar->AddButton("Save").AddListener(this);
    mDebugToolbar->AddButton("Rebuild").AddListener(this);
    mDebugToolbar->UpdateAfterChildrenLoading();
    mDebugToolbar->setTopLeftPosition(0, 0);
    addAndMakeVisible(*mDebugToolbar);
    if (mBuilder != nullptr)
        mBuilder->SetListenerForAllComponents(&mDebugToolbar->GetMover());
}

SmartComponentMover* BaseView::GetComponentMover() const
{
    return mDebugToolbar != nullptr ? &mDebugToolbar->GetMover() : nullptr;
}

int BaseView::GetDebugToolbarHeight() const
{
    return mDebugToolbar != nullptr ? mDebugToolbar->getHeight() : 0;
}

void BaseView::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mDebugToolbar != nullptr)
        mDebugToolbar->setSize(getWidth(), mDebugToolbar->getHeight());
}

bool BaseView::SaveSelectedComponentBounds()
{
    if (mBuilder == nullptr)
        return false;
    SmartComponentMover* mover = GetComponentMover();
    SmartComponent* selected = mover != nullptr ? mover->GetSelectedComponent() : nullptr;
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

void BaseView::RebuildHelper::OnTimer()
{
    stopTimer();
    mOwner.Rebuild();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
