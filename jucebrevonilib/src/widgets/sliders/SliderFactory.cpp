#include "widgets/sliders/SliderFactory.h"

#include "widgets/sliders/SliderCompositions.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuildContext.h"
#include "basictools/description/UIBuilderUtils.h"

#include <array>
#include <string_view>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The elements of the family; on "slider" the "view" attribute names the view.
constexpr std::array<std::string_view, 8> kViews{"slider",      "softbar",     "softknob",   "softimageknob",
                                                 "slidingknob", "imageslider", "textslider", "imagetextslider"};
} // namespace

SliderFactory& SliderFactory::GetInstance()
{
    static SliderFactory sFactory;
    return sFactory;
}

SliderFactory::SliderFactory()
{
    RegisterSliderCompositions<ISlider>(*this, "slider");
    RegisterSliderCompositions<SoftBar>(*this, "softbar");
    RegisterSliderCompositions<SoftKnob>(*this, "softknob");
    RegisterSliderCompositions<SoftImageKnob>(*this, "softimageknob");
    RegisterSliderCompositions<SlidingKnob>(*this, "slidingknob");
    RegisterSliderCompositions<ImageSlider>(*this, "imageslider");
    RegisterSliderCompositions<TextSlider>(*this, "textslider");
    RegisterSliderCompositions<ImageTextSlider>(*this, "imagetextslider");
}

void SliderFactory::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    for (const std::string_view view : kViews)
        ioRegistry.Register(view, [name = std::string(view)](DeclarativeUI::ComponentCreation& ioCreation) {
            ioCreation.mBuildChildren = false;
            return GetInstance().CreateSlider(ioCreation.mElement, name, ioCreation.mTitle, ioCreation.mBuilder);
        });
}

bool SliderFactory::IsSliderElement(const std::string& inElementName)
{
    for (const std::string_view view : kViews)
        if (inElementName == view)
            return true;
    return false;
}

DeclarativeUI::SmartComponent* SliderFactory::CreateSlider(XMLNode& inElement, const std::string& inElementName,
                                                           const std::string& inName,
                                                           DeclarativeUI::UIBuilder& ioBuilder) const
{
    UIBuildContext& context = ioBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const std::string type = GetStringAttributeOrDefault("type", &inElement, style, "", context.mStringConstants);
    std::string view = inElementName;
    if (inElementName == "slider")
        view = GetStringAttributeOrDefault("view", &inElement, style, view, context.mStringConstants);
    Creator creator = nullptr;
    if (!type.empty() && type != "slider")
    {
        creator = Find(view, type);
        if (creator == nullptr)
            BREVONI_THROW("ISlider: slider unknown. view:'" + view + "', type='" + type + "'");
    }
    else
    {
        creator = Find(view, "");
        if (creator == nullptr)
            BREVONI_THROW("ISlider: view unknown:'" + view + "'");
    }
    DeclarativeUI::SmartComponent* slider = creator(inElement, inName, ioBuilder);
    if (context.mRecordUsedNames)
    {
        context.mUsedNames.insert("ISlider");
        context.mUsedNames.insert(type.empty() ? view : type + "_" + view);
    }
    return slider;
}

void SliderFactory::Register(const std::string& inView, const std::string& inType, Creator inCreator)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mCreators[{inView, inType}] = inCreator;
}

bool SliderFactory::IsRegistered(const std::string& inView, const std::string& inType) const
{
    return Find(inView, inType) != nullptr;
}

SliderFactory::Creator SliderFactory::Find(const std::string& inView, const std::string& inType) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mCreators.find({inView, inType});
    return found != mCreators.end() ? found->second : nullptr;
}
} // namespace Brevoni::JuceBrevoniLib
