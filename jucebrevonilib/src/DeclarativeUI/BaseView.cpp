#include "DeclarativeUI/BaseView.h"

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
    BREVONI_LOG_PLAIN("gui", CLog::kNotice, "DTOR BaseView");
    mRebuildHelper.stopTimer();
}

void BaseView::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (mViewRoot == nullptr || inComponent == nullptr)
        return;
    if (inComponent->getName() == "Rebuild_Button")
        mRebuildHelper.startTimer(kRebuildDelayMs);
}

void BaseView::RebuildHelper::timerCallback()
{
    stopTimer();
    mOwner.Rebuild();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
