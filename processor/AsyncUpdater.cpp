#include "processor/AsyncUpdater.h"

#include "processor/LibraryMessageThread.h"

namespace Brevoni::Processor
{
AsyncUpdater::~AsyncUpdater()
{
    CancelPendingUpdate();
}

void AsyncUpdater::TriggerAsyncUpdate()
{
    LibraryMessageThread::GetInstance().Trigger(*this);
}

void AsyncUpdater::CancelPendingUpdate()
{
    LibraryMessageThread::GetInstance().Cancel(*this);
}
} // namespace Brevoni::Processor
