#include "DeclarativeUI/builder/BoundWidgetHelp.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
std::atomic<BoundWidgetHelp::Registration> BoundWidgetHelp::sRegistration{nullptr};

void BoundWidgetHelp::Install(Registration inRegistration)
{
    sRegistration = inRegistration;
}

void BoundWidgetHelp::RegisterBoundWidget(UIBuildContext& ioContext, SmartComponent& inComponent,
                                          IViewControlled& ioBinding, const ParametersAttributes& inRecord)
{
    if (const Registration registration = sRegistration)
        registration(ioContext, inComponent, ioBinding, inRecord);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
