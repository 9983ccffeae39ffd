#include "controller/TrsController.h"

#include "controller/gui/TrsUIBuilder.h"

#include "ParamActions/PresetManager.h"

#include "basictools/CLog.h"

#include <memory>

namespace Brevoni::Tarsine
{
Steinberg::FUnknown* TrsController::CreateInstance(void*)
{
    try
    {
        return static_cast<Steinberg::Vst::IEditController*>(new TrsController());
    }
    catch (...)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "could not create instance of controller\n");
        return nullptr;
    }
}

void TrsController::CreateUIBuilder(int inSlot, const std::string&,
                                    JuceBrevoniLib::DeclarativeUI::SmartComponent* inRoot)
{
    std::unique_ptr<WrapperLib::VozedUIBuilder> builder = std::make_unique<TrsUIBuilder>(
        GetPresetManager(), this, inRoot, static_cast<uint32_t>(inSlot), *this, mParamDescProxy,
        &GetParamMappingMgr());
    std::swap(builder, mUIBuilders.at(static_cast<size_t>(inSlot)));
}
} // namespace Brevoni::Tarsine
