#include "widgets/cables/EffectPedals.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSource = "jucebrevonilib/src/widgets/EffectPedals";
constexpr const char* kSetUp = "Brevoni::JuceBrevoniLib::EffectPedals::UpdateAfterChildrenLoading";
constexpr const char* kImageKey = "bg-image";

void LogSetUpError(const std::string& inMessage, int inLine)
{
    BREVONI_LOG_PLAIN("init", CLog::kError, inMessage << kSetUp << inLine);
}

EffectPedalsAttributes ReadAttributes(const DeclarativeUI::ComponentCreation& inCreation)
{
    const UIBuildContext& context = inCreation.mBuilder.GetContext();
    const XMLNode& element = inCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const auto required = [&](const char* inKey) {
        const XMLAttribute* given = GetAttributeNode(inKey, &element, style);
        ThrowIfAttributeMissing(given, kSource, __LINE__, inKey, "");
        return std::string(given->value(), given->value_size());
    };
    const auto prefix = [&](const char* inKey) -> std::string {
        const XMLAttribute* given = GetAttributeNode(inKey, &element, style);
        return given != nullptr ? ExpandConstants(std::string(given->value(), given->value_size()),
                                                  context.mStringConstants)
                                : std::string();
    };
    const int slots = std::stoi(required("nb-slots"));
    EffectPedalsAttributes attributes;
    attributes.mSlotWidth = EvaluateTruncated(required("slot-width"), context);
    const std::string in = prefix("cable-in-img-path");
    const std::string out = prefix("cable-out-img-path");
    const std::string directOut = prefix("cable-direct-out-img-path");
    const std::string link = prefix("cable-link-img-path");
    const std::string noStomp = prefix("cable-nostomp-img-path");
    const std::string noStompDirect = prefix("cable-nostomp-direct-img-path");
    attributes.mInCableImage = in.empty() ? in : in + "1.png";
    for (int j = 1; j <= slots; ++j)
    {
        attributes.mOutCableImages.push_back(out.empty() ? out : out + std::to_string(j) + ".png");
        attributes.mDirectOutCableImages.push_back(directOut.empty() ? directOut
                                                                     : directOut + std::to_string(j) + ".png");
        if (j < slots)
            attributes.mLinkCableImages.push_back(link.empty() ? link : link + std::to_string(j) + ".png");
    }
    attributes.mNoStompImage = noStomp.empty() ? noStomp : noStomp + ".png";
    attributes.mNoStompDirectImage = noStompDirect.empty() ? noStompDirect : noStompDirect + ".png";
    return attributes;
}

const std::string& ImageAt(const std::vector<std::string>& inImages, int inPosition)
{
    static const std::string sNone;
    return inPosition >= 0 && static_cast<std::size_t>(inPosition) < inImages.size()
               ? inImages[std::size_t(inPosition)]
               : sNone;
}

template <typename Entry>
Entry* EntryAt(const std::vector<Entry*>& inList, int inPosition)
{
    return inPosition >= 0 && static_cast<std::size_t>(inPosition) < inList.size() ? inList[std::size_t(inPosition)]
                                                                                   : nullptr;
}
} // namespace

void EffectPedals::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("effect-pedals",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            EffectPedalsAttributes attributes = ReadAttributes(ioCreation);
                            const DeclarativeUI::ParametersAttributes parameters
                                = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle,
                                                                         ioCreation.mBuilder.GetContext());
                            return new EffectPedals(ioCreation.mTitle, &ioCreation.mBuilder,
                                                    DeclarativeUI::ListedParamIds(parameters), std::move(attributes));
                        });
}

EffectPedals::EffectPedals(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inIds, EffectPedalsAttributes inAttributes)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this),
      mSlotWidth(static_cast<float>(inAttributes.mSlotWidth)), mSlotCount(static_cast<int>(inIds.size()) - 1),
      mImages(std::move(inAttributes)), mOutputModeId(inIds.empty() ? DeclarativeUI::kNoParamId : inIds[0]),
      mPedalId(inIds.size() < 2 ? DeclarativeUI::kNoParamId : inIds[1])
{
    if (inIds.size() < 2)
        throw CException("Effect Pedals - " + inName + " needs an output mode and a pedal parameter", kSource,
                         __LINE__);
    mEffectIds.assign(inIds.begin() + 2, inIds.end());
}

int EffectPedals::GetIndex(std::uint32_t inId)
{
    return GetParameter(inId).GetDiscreteIndex();
}

void EffectPedals::UpdateAfterChildrenLoading()
{
    for (const ChildEntry& entry : GetChildren())
    {
        if (entry.mName.find("Pedal") != std::string::npos)
            mPedals.push_back(entry.mChild.get());
        else if (entry.mName.find("Effect") != std::string::npos)
            mEffects.push_back(entry.mChild.get());
        entry.mChild->setVisible(false);
        entry.mChild->setAlwaysOnTop(true);
    }
    const float width = static_cast<float>(getWidth());
    mSlotWidth = width > 0.0f ? mSlotWidth / width : 0.0f;
    const int slotPixels = static_cast<int>(width * mSlotWidth);
    mInCables.assign(std::size_t(mSlotCount), nullptr);
    mOutCables.assign(std::size_t(mSlotCount), nullptr);
    mDirectOutCables.assign(std::size_t(mSlotCount), nullptr);
    mLinkCables.assign(std::size_t(std::max(mSlotCount - 1, 0)), {});
    if (mPedals.empty())
    {
        LogSetUpError("The list of pedals is empty ", __LINE__);
        return;
    }
    const SmartComponent& pedal = *mPedals.front();
    for (int slot = 0; slot < mSlotCount; ++slot)
        CreateSlotPieces(slot, pedal.getY(), pedal.getX() + pedal.getWidth(), slotPixels);
    CreateNoStompPieces(slotPixels);
    mSetUp = true;
}

DeclarativeUI::SmartComponent* EffectPedals::CreatePiece(const std::string& inName, const std::string& inImage,
                                                          const char* inMissingMessage, int inLine)
{
    auto piece = std::make_unique<SmartComponent>(inName);
    if (!piece->AddImage(kImageKey, inImage, false) || piece->GetImage(kImageKey) == nullptr)
    {
        LogSetUpError(inMissingMessage + inImage, inLine);
        return nullptr;
    }
    piece->SetImage(kImageKey);
    return piece.release();
}

void EffectPedals::Place(SmartComponent& ioPiece, int inX, int inY, int inWidth, int inHeight, bool inInFront)
{
    ioPiece.setBounds(inX, inY, inWidth, inHeight);
    AddChild(&ioPiece);
    ioPiece.setVisible(true);
    if (inInFront)
        ioPiece.toFront(false);
    else
        ioPiece.toBack();
}

void EffectPedals::CreateSlotPieces(int inSlot, int inPedalY, int inPedalRight, int inSlotPixels)
{
    const float width = static_cast<float>(getWidth());
    const std::string number = std::to_string(inSlot);
    SmartComponent* in = CreatePiece("In Cable " + number, mImages.mInCableImage,
                                     "There is no background image for the IN cable ", __LINE__);
    if (in == nullptr)
        return;
    const juce::Image& inImage = *in->GetImage(kImageKey);
    Place(*in, static_cast<int>(width * mSlotWidth * static_cast<float>(inSlot)),
          inPedalY + inSlotPixels / 6 - inImage.getHeight(), inImage.getWidth(), inImage.getHeight(), true);
    mInCables[std::size_t(inSlot)] = in;

    for (int to = inSlot + 1; to < mSlotCount; ++to)
    {
        SmartComponent* link = CreatePiece("Link Cable " + number + " to " + std::to_string(to),
                                           ImageAt(mImages.mLinkCableImages, to - inSlot - 1),
                                           "There is no background image for the link cable ", __LINE__);
        mLinkCables[std::size_t(inSlot)].push_back(link);
        if (link == nullptr)
            continue;
        const juce::Image& image = *link->GetImage(kImageKey);
        Place(*link,
              static_cast<int>(width * mSlotWidth * static_cast<float>(inSlot)
                               + static_cast<float>(inPedalRight - inSlotPixels / 2)),
              inPedalY - inSlotPixels / 4, image.getWidth(), image.getHeight(), true);
    }

    const int x = inPedalRight - inSlotPixels / 2;
    const int y = inPedalY - inSlotPixels / 3 - 12;
    SmartComponent* out = CreatePiece("Out Cable " + number, ImageAt(mImages.mOutCableImages, inSlot),
                                      "There is no background image for the out cable ", __LINE__);
    if (out == nullptr)
        return;
    const juce::Image& outImage = *out->GetImage(kImageKey);
    Place(*out, x, y, outImage.getWidth() + 20, outImage.getHeight() + 10, true);
    mOutCables[std::size_t(inSlot)] = out;

    SmartComponent* direct = CreatePiece("Direct Out Cable " + number, ImageAt(mImages.mDirectOutCableImages, inSlot),
                                         "There is no background image for the direct out cable ", __LINE__);
    if (direct == nullptr)
        return;
    const juce::Image& directImage = *direct->GetImage(kImageKey);
    Place(*direct, x, y, directImage.getWidth() + 20, directImage.getHeight() + 10, false);
    mDirectOutCables[std::size_t(inSlot)] = direct;
}

void EffectPedals::CreateNoStompPieces(int inSlotPixels)
{
    const float twoSlots = 2.0f * static_cast<float>(getWidth()) * mSlotWidth;
    const int y = 2 * inSlotPixels / 5 + 8;
    mNoStompCable = CreatePiece("No Stomp Cable", mImages.mNoStompImage,
                                "There is no background image for the no stomp cable ", __LINE__);
    if (mNoStompCable == nullptr)
        return;
    const juce::Image& image = *mNoStompCable->GetImage(kImageKey);
    Place(*mNoStompCable, static_cast<int>(twoSlots + static_cast<float>(inSlotPixels / 3)) + 128, y,
          image.getWidth() + 20, image.getHeight() + 10, false);
    mNoStompDirectCable = CreatePiece("No Stomp Direct Cable", mImages.mNoStompDirectImage,
                                      "There is no background image for the no stomp direct cable ", __LINE__);
    if (mNoStompDirectCable == nullptr)
        return;
    const juce::Image& direct = *mNoStompDirectCable->GetImage(kImageKey);
    Place(*mNoStompDirectCable, static_cast<int>(twoSlots + 30.0f) + 128, y, direct.getWidth() + 20,
          direct.getHeight() + 10, false);
}

void EffectPedals::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mSetUp && !mPedals.empty() && !mEffects.empty())
        ParamChanged(DeclarativeUI::kNoParamId);
}

void EffectPedals::ParamChanged(std::uint32_t inId)
{
    if (!mSetUp)
        return;
    // An effect is never shown in two slots: the other slot showing it is switched off.
    if (std::find(mEffectIds.begin(), mEffectIds.end(), inId) != mEffectIds.end())
    {
        const int effect = GetIndex(inId);
        for (const std::uint32_t other : mEffectIds)
            if (other != inId && effect != 0 && GetIndex(other) == effect)
                SetNormalizedValue(other, 0.0f, false);
    }
    ShowChosenPictures();
    UpdateCables();
    repaint();
}

void EffectPedals::ShowChosenPictures()
{
    for (SmartComponent* pedal : mPedals)
        pedal->setVisible(false);
    Show(EntryAt(mPedals, GetIndex(mPedalId)));
    for (SmartComponent* effect : mEffects)
        effect->setVisible(false);
    const float width = static_cast<float>(getWidth());
    for (std::size_t slot = 0; slot < mEffectIds.size(); ++slot)
    {
        SmartComponent* effect = EntryAt(mEffects, GetIndex(mEffectIds[slot]));
        if (effect == nullptr)
            continue;
        effect->setTopLeftPosition(static_cast<int>(width * mSlotWidth * static_cast<float>(slot + 1)) + 10,
                                   effect->getY());
        effect->setVisible(true);
    }
}

void EffectPedals::UpdateCables()
{
    mActiveSlots.clear();
    if (GetIndex(mPedalId) != 0)
        mActiveSlots.push_back(0);
    for (std::size_t slot = 0; slot < mEffectIds.size(); ++slot)
        if (GetIndex(mEffectIds[slot]) != 0)
            mActiveSlots.push_back(static_cast<int>(slot + 1));
    HideAllCables();
    const bool throughOut = GetIndex(mOutputModeId) != 0;
    if (mActiveSlots.empty())
    {
        SmartComponent* noStomp = throughOut ? mNoStompCable : mNoStompDirectCable;
        Show(noStomp);
        if (noStomp != nullptr)
            noStomp->toBack();
        return;
    }
    Show(EntryAt(mInCables, mActiveSlots.front()));
    for (std::size_t i = 1; i < mActiveSlots.size(); ++i)
    {
        const int from = mActiveSlots[i - 1];
        if (static_cast<std::size_t>(from) < mLinkCables.size())
            Show(EntryAt(mLinkCables[std::size_t(from)], mActiveSlots[i] - from - 1));
    }
    Show(EntryAt(throughOut ? mOutCables : mDirectOutCables, mActiveSlots.back()));
}

void EffectPedals::HideAllCables()
{
    for (const auto* list : {&mInCables, &mOutCables, &mDirectOutCables})
        for (SmartComponent* piece : *list)
            if (piece != nullptr)
                piece->setVisible(false);
    for (const auto& links : mLinkCables)
        for (SmartComponent* piece : links)
            if (piece != nullptr)
                piece->setVisible(false);
    for (SmartComponent* piece : {mNoStompCable, mNoStompDirectCable})
        if (piece != nullptr)
            piece->setVisible(false);
}

void EffectPedals::Show(SmartComponent* inPiece)
{
    if (inPiece != nullptr)
        inPiece->setVisible(true);
}
} // namespace Brevoni::JuceBrevoniLib
