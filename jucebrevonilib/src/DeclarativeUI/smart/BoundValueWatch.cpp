#include "DeclarativeUI/smart/BoundValueWatch.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
const IViewControlled* BoundValueWatch::sBinding = nullptr;
IBoundValueWatcher* BoundValueWatch::sWatcher = nullptr;

void BoundValueWatch::Watch(const IViewControlled* inBinding, IBoundValueWatcher* inWatcher)
{
    const bool watching = inBinding != nullptr && inWatcher != nullptr;
    sBinding = watching ? inBinding : nullptr;
    sWatcher = watching ? inWatcher : nullptr;
}

void BoundValueWatch::Stop(const IBoundValueWatcher* inWatcher)
{
    if (inWatcher != nullptr && inWatcher == sWatcher)
        Watch(nullptr, nullptr);
}

void BoundValueWatch::Changed(const IViewControlled& inBinding)
{
    if (&inBinding == sBinding && sWatcher != nullptr)
        sWatcher->OnBoundValueChanged(inBinding);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
