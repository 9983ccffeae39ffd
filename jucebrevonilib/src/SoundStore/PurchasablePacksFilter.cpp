#include "SoundStore/PurchasablePacksFilter.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "look/DrawableImage.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/database/DatabaseRows.h"
#include "SoundStore/PurchasablePackInfo.h"
#include "SoundStore/PurchasablePacksController.h"
#include "SoundStore/SoundStoreController.h"
#include "widgets/status/CircularStatusBar.h"
#include "widgets/displays/Spinner.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <array>
#include <cmath>
#include <memory>
#include <tuple>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kInstalledText = "Installed";
constexpr int kStateNotInstalled = SoundStoreController::kPackNotInstalled;
constexpr int kStateInstalled = SoundStoreController::kPackInstalled;
constexpr int kStateInstalling = SoundStoreController::kPackInstalling;
// States above this one are not the store's own: the card offers no action then.
constexpr int kLastKnownState = 8;

// Two parts of a drawn look that ADrawable keeps to its own family: a card's label
// gives way to its name drawable, and the play symbol's border follows the pointer.
class LookAccess : public ADrawable
{
public:
    static void SetBorderColour(ADrawable& ioLook, juce::Colour inColour)
    {
        ioLook.*(&LookAccess::mBorderColour) = inColour;
    }
    static void HideText(ADrawable& ioLook) { ioLook.*(&LookAccess::mTextDisplay) = false; }
};

// The colours a component takes for its state, which SmartComponent keeps to its family.
class StateColours : public SmartComponent
{
public:
    static void Copy(const SmartComponent& inFrom, SmartComponent& ioTo)
    {
        for (const auto member : {&StateColours::mForegroundColour, &StateColours::mEnabledTextColour,
                                  &StateColours::mDisabledTextColour, &StateColours::mDisabledVeilColour,
                                  &StateColours::mDisabledBackgroundColour})
            ioTo.*member = inFrom.*member;
    }
};

template <typename Type>
Type* FindDrawable(const SmartComponent& inOwner, const std::string& inName)
{
    for (const auto& drawable : inOwner.GetExtraDrawables())
        if (drawable->GetName() == inName)
            return dynamic_cast<Type*>(drawable.get());
    return nullptr;
}

template <typename Type>
Type* CardChild(const FilterItem& inCard, const char* inSuffix)
{
    return dynamic_cast<Type*>(inCard.GetChild(inCard.getName().toStdString() + inSuffix, false));
}

void SetDrawableText(const FilterItem& inCard, const char* inName, juce::Colour inColour, const std::string& inText)
{
    if (auto* text = FindDrawable<ADrawable>(inCard, inName))
    {
        text->SetTextColour(inColour);
        text->SetText(inText);
    }
}

// The spinner turns by a step per tick; its period is what the constructor takes.
double PeriodOf(const Spinner& inSpinner)
{
    return 2.0 * juce::MathConstants<double>::pi * Spinner::kTickMs / (1000.0 * inSpinner.GetStep());
}

// The template's whole look, kept relative to its size, on a clone as large as the
// template at the given scale.
void CopyLook(const SmartComponent& inTemplate, SmartComponent& ioClone, double inScale)
{
    static_cast<ADrawable&>(ioClone) = static_cast<const ADrawable&>(inTemplate);
    StateColours::Copy(inTemplate, ioClone);
    ioClone.SetHoverColour(inTemplate.GetHoverColour());
    const juce::Rectangle<int> bounds = inTemplate.getBounds();
    const auto scaled = [inScale](int inValue) { return static_cast<int>(std::lround(inValue * inScale)); };
    ioClone.setBounds(scaled(bounds.getX()), scaled(bounds.getY()), scaled(bounds.getWidth()),
                      scaled(bounds.getHeight()));
    ioClone.ResizeDrawables();
}

void CopyButtonStates(const Button& inTemplate, Button& ioClone)
{
    ToggleAttributes toggle;
    toggle.mTextActive = inTemplate.GetActiveTextColour();
    toggle.mTextHover = inTemplate.GetHoverTextColour();
    toggle.mBackgroundActive = inTemplate.GetActiveBackgroundColour();
    ioClone.SetToggleAttributes(toggle);
    ioClone.SetTextColorInactive(inTemplate.GetInactiveTextColour());
    ioClone.SetBackgroundColours(inTemplate.GetInactiveBackgroundColour(), inTemplate.GetActiveBackgroundColour());
}

// Hidden, and left alone by the grid's layout.
template <typename Type>
Type* FindTemplate(const SmartComponent& inGrid, const char* inSuffix)
{
    auto* found = dynamic_cast<Type*>(inGrid.GetChild(inGrid.getName().toStdString() + inSuffix, true));
    if (found != nullptr)
    {
        found->setVisible(false);
        found->SetPositionMode(DeclarativeUI::kPositionFixed);
    }
    return found;
}
} // namespace

SmartComponent* PurchasablePacksFilter::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    const SmartFilledItemStyle style = ReadStyle(ioCreation.mElement, ioCreation.mBuilder.GetContext());
    IPresetManager* manager = ioCreation.mBuilder.GetPresetManager();
    auto* store = manager != nullptr && manager->HasPresetBrowserController()
                      ? dynamic_cast<SoundStoreController*>(&manager->GetPresetBrowserController())
                      : nullptr;
    if (store == nullptr)
        BREVONI_THROW("Can't use PurchasablePacksFilter if there's no SoundStoreController !");
    auto grid = std::make_unique<PurchasablePacksFilter>(ioCreation.mTitle, style, *store);
    // The grid keeps its place and width, and is one card high until laid out.
    grid->setSize(grid->getWidth(), style.mItemHeight);
    return grid.release();
}

void PurchasablePacksFilter::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("purchasablepacksfilter", Create);
}

PurchasablePacksFilter::PurchasablePacksFilter(const std::string& inName, const SmartFilledItemStyle& inStyle,
                                               SoundStoreController& inStore)
    : SmartFilledComponent(inName, inStyle), mStore(inStore), mActiveTextColour(inStyle.mActiveTextColour)
{
    RegisterSlot<void(const std::string&)>("FilterBanks", [this](const std::string& inText) {
        try
        {
            FilterBanks(inText);
        }
        catch (const std::exception& inError)
        {
            BREVONI_LOG("browser", CLog::kError, getName() << ": the packs cannot be filtered: " << inError.what());
        }
    });
}

// The store controller outlives the interface: its list must not keep a grid that is gone.
PurchasablePacksFilter::~PurchasablePacksFilter()
{
    StopListeningToCards();
    if (mPacksController != nullptr && mPacksController->GetGrid() == this)
        mPacksController->AttachGrid(nullptr);
    mPacksController = nullptr;
}

void PurchasablePacksFilter::StopListeningToCards()
{
    for (std::size_t index = 0; index < GetItemCount(); ++index)
    {
        FilterItem& card = GetItem(index);
        card.removeMouseListener(&mHover);
        for (const auto& child : card.GetChildren())
            child.mChild->RemoveListener(this);
    }
}

// ---------------------------------------------------------------- the store's calls

void PurchasablePacksFilter::BindList(PurchasablePacksController& inList)
{
    mPacksController = &inList;
    SetController(&inList);
}

FilterItem* PurchasablePacksFilter::FindCard(const std::string& inName) const
{
    for (std::size_t index = 0; index < GetShownCount(); ++index)
        if (GetItem(index).GetText() == inName)
            return &GetItem(index);
    return nullptr;
}

void PurchasablePacksFilter::SetPackProgress(const std::string& inName, float inValue)
{
    FilterItem* card = mProgressTemplate != nullptr ? FindCard(inName) : nullptr;
    if (card == nullptr)
        return;
    if (auto* bar = CardChild<IStatusBar>(*card, kProgressSuffix))
    {
        bar->setVisible(inValue != 0.0f);
        bar->SetProgress(inValue);
    }
    card->repaint();
}

void PurchasablePacksFilter::SetPackActionState(const std::string& inName, int inState)
{
    if (FilterItem* card = FindCard(inName))
        SetItemActionState(*card, inState);
}

void PurchasablePacksFilter::RefreshInstallButton(const std::string& inName)
{
    if (FilterItem* card = FindCard(inName))
        UpdateInstallButton(*card);
}

void PurchasablePacksFilter::SetItemActionState(FilterItem& ioCard, int inState)
{
    auto* action = CardChild<Button>(ioCard, kActionSuffix);
    if (action == nullptr)
        return;
    auto* busy = CardChild<SmartComponent>(ioCard, kBusySuffix);
    if (busy != nullptr)
        busy->setVisible(false);
    if (inState == kStateInstalled)
    {
        action->setVisible(true);
        action->setEnabled(false);
        action->SetText(kInstalledText);
    }
    else if (inState == kStateInstalling)
    {
        action->setVisible(false);
        if (busy != nullptr)
            busy->setVisible(true);
    }
    else if (inState == kStateNotInstalled)
    {
        // The install button offers the installation; this one only tells the state.
        action->setVisible(true);
        action->setEnabled(false);
        if (mActionTemplate != nullptr)
            action->SetText(mActionTemplate->GetText());
    }
    else if (inState > kLastKnownState)
    {
        action->setVisible(false);
    }
    ioCard.repaint();
}

void PurchasablePacksFilter::UpdateInstallButton(FilterItem& ioCard)
{
    if (mPacksController == nullptr)
        return;
    auto* install = CardChild<Button>(ioCard, kInstallSuffix);
    auto* marker = CardChild<SmartComponent>(ioCard, kInstalledSuffix);
    bool installShown = false;
    bool installing = false;
    bool installed = false;
    if (SoundStoreController* store = mPacksController->GetStore())
    {
        const int id = store->GetPackProductId(ioCard.GetText());
        installing = store->IsPackBusy(id);
        installed = !installing && store->IsPackInstalled(id);
        installShown = !installed;
    }
    if (install != nullptr)
    {
        install->setVisible(installShown);
        install->SetToggleState(installing);
        install->setEnabled(!installing);
    }
    if (marker != nullptr)
        marker->setVisible(installed);
}

// Bound as a value, with its wildcards escaped: the text is only ever matched.
void PurchasablePacksFilter::FilterBanks(const std::string& inText)
{
    if (mPacksController == nullptr)
        return;
    const SmartFilledControllerConfig& config = mPacksController->GetConfig();
    SqlFragment query{"SELECT DISTINCT pp.name FROM " + config.mTable + " pp WHERE pp.name LIKE ? ESCAPE '\\'",
                      {"%" + EscapeLikePattern(inText) + "%"}};
    if (!config.mConditionColumn.empty())
        query.mSql += " AND pp." + config.mConditionColumn + " = " + config.mConditionValue;
    query.mSql += " ORDER BY pp.product_id DESC";
    mPacksController->FillValues(query);
    repaint();
}

// ---------------------------------------------------------------- preparing the grid and its cards

void PurchasablePacksFilter::UpdateAfterChildrenLoading()
{
    SmartFilledComponent::UpdateAfterChildrenLoading();
    for (const auto& decoration : GetItemDecorations())
        if (decoration->GetName() == kBaselineDrawable)
            if (const auto* baseline = dynamic_cast<const ADrawable*>(decoration.get()))
                mBaselineColour = baseline->GetTextColour();
    mActionTemplate = FindTemplate<Button>(*this, " Action Template");
    mBusyTemplate = FindTemplate<Spinner>(*this, " Busy Template");
    mInstallTemplate = FindTemplate<Button>(*this, " Download Template");
    mInstalledTemplate = FindTemplate<SmartComponent>(*this, " Downloaded Template");
    mProgressTemplate = FindTemplate<CircularStatusBar>(*this, " Status Bar Template");
}

// A card built at an earlier layout keeps its children.
void PurchasablePacksFilter::OnItemPlaced(std::int32_t inIndex)
{
    FilterItem& card = GetItem(static_cast<std::size_t>(inIndex));
    card.addMouseListener(&mHover, true);
    const std::array<std::tuple<const SmartComponent*, CardPart, const char*>, 5> parts{{
        {mActionTemplate, CardPart::kAction, kActionSuffix},
        {mBusyTemplate, CardPart::kBusy, kBusySuffix},
        {mInstallTemplate, CardPart::kInstall, kInstallSuffix},
        {mInstalledTemplate, CardPart::kInstalled, kInstalledSuffix},
        {mProgressTemplate, CardPart::kProgress, kProgressSuffix},
    }};
    for (const auto& [source, part, suffix] : parts)
    {
        if (source == nullptr)
            continue;
        const std::string name = card.getName().toStdString() + suffix;
        if (card.GetChild(name, false) != nullptr)
            return;
        BuildCardChild(card, inIndex, *source, part, name);
    }
}

void PurchasablePacksFilter::BuildCardChild(FilterItem& ioCard, std::int32_t inIndex, const SmartComponent& inTemplate,
                                            CardPart inPart, const std::string& inName)
{
    std::unique_ptr<SmartComponent> clone = MakeClone(inName, inIndex, inPart);
    CopyLook(inTemplate, *clone, GetScale());
    if (auto* button = dynamic_cast<Button*>(clone.get()))
        CopyButtonStates(dynamic_cast<const Button&>(inTemplate), *button);
    // The busy spinner and the progress bar only show while a pack is being installed.
    const bool shown = inPart != CardPart::kBusy && inPart != CardPart::kProgress;
    clone->setVisible(shown);
    SmartComponent* child = clone.release();
    ioCard.addChildComponent(child);
    ioCard.AddChild(child);
    child->UpdateAfterChildrenLoading();
    child->SetViewImageCache(GetViewImageCache());
    if (shown)
        child->AddListener(this);
}

std::unique_ptr<SmartComponent> PurchasablePacksFilter::MakeClone(const std::string& inName, std::int32_t inIndex,
                                                                  CardPart inPart) const
{
    switch (inPart)
    {
    case CardPart::kAction:
        return std::make_unique<IndexedButton>(inName, false, inIndex, IndexedButton::Kind::kAction);
    case CardPart::kInstall:
        return std::make_unique<IndexedButton>(inName, true, inIndex, IndexedButton::Kind::kInstall);
    case CardPart::kBusy:
        return std::make_unique<Spinner>(inName, PeriodOf(*mBusyTemplate));
    case CardPart::kProgress:
        return std::make_unique<CircularStatusBar>(inName, mProgressTemplate->GetRadius(),
                                                   mProgressTemplate->GetThickness());
    case CardPart::kInstalled:
        break;
    }
    return std::make_unique<SmartComponent>(inName);
}

// ---------------------------------------------------------------- filling a card

void PurchasablePacksFilter::OnItemRefreshed(FilterItem& ioItem, const std::string& inName, bool inOn,
                                             bool /*inAvailable*/)
{
    if (inName.empty())
        return;
    const PurchasablePackInfo pack = mStore.GetPackInfo(inName);
    const juce::Colour active = IsUnsetColour(mActiveTextColour) ? mTextColour : mActiveTextColour;
    const juce::Colour text = inOn ? active : mTextColour;
    // The name drawable shows the value: the card's own label would repeat it.
    if (FindDrawable<ADrawable>(ioItem, kNameDrawable) != nullptr)
        LookAccess::HideText(ioItem);
    SetDrawableText(ioItem, kNameDrawable, text, inName);
    SetDrawableText(ioItem, kCountDrawable, text, std::to_string(pack.mPresetCount) + " presets");
    SetDrawableText(ioItem, kBaselineDrawable, inOn ? active : mBaselineColour, pack.mBaseline);
    FillIcon(ioItem, pack);
    UpdateInstallButton(ioItem);
    SetItemActionState(ioItem, pack.mState);
}

// A picture that cannot be found leaves the icon empty rather than another pack's.
void PurchasablePacksFilter::FillIcon(FilterItem& ioCard, const PurchasablePackInfo& inPack) const
{
    auto* icon = FindDrawable<DrawableImage>(ioCard, kIconDrawable);
    if (icon == nullptr)
        return;
    const std::string path = inPack.GetIconPath();
    if (path != icon->GetImagePath() && !icon->SetImagePath(path))
        icon->SetImagePath("");
}

// ---------------------------------------------------------------- the pointer

void PurchasablePacksFilter::onSmartComponentClicked(SmartComponent* inSource, const juce::MouseEvent& inEvent)
{
    SmartFilledComponent::onSmartComponentClicked(inSource, inEvent);
    const auto* button = dynamic_cast<const IndexedButton*>(inSource);
    if (button == nullptr || mPacksController == nullptr || mPacksController->GetStore() == nullptr)
        return;
    try
    {
        OnCardButton(*button);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("browser", CLog::kError, getName() << ": the pack's button failed: " << inError.what());
    }
}

// The card's value may have gone since the button was made: then nothing happens.
void PurchasablePacksFilter::OnCardButton(const IndexedButton& inButton)
{
    const std::vector<std::string>& values = mPacksController->GetValues();
    const std::int32_t index = inButton.GetIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= values.size())
        return;
    const std::string name = values[static_cast<std::size_t>(index)];
    SoundStoreController& store = *mPacksController->GetStore();
    if (inButton.GetKind() == IndexedButton::Kind::kAction)
    {
        store.OnPackCardAction(name);
        return;
    }
    store.InstallPack(store.GetPackProductId(name), name);
    // A pack that could not be installed leaves its button as it was before the click.
    if (FilterItem* card = FindCard(name))
        UpdateInstallButton(*card);
}

// The play symbol shows while the pointer is over the card, its buttons included.
void PurchasablePacksFilter::OnCardHover(const juce::MouseEvent& inEvent, bool inEntered)
{
    FilterItem* card = FindCardOf(inEvent.eventComponent);
    if (card == nullptr)
        return;
    const bool over = inEntered || card->getLocalBounds().contains(inEvent.getEventRelativeTo(card).getPosition());
    SetPlayColour(*card, juce::Colour(over ? kPlayShownColour : kPlayHiddenColour));
}

FilterItem* PurchasablePacksFilter::FindCardOf(juce::Component* inComponent) const
{
    for (juce::Component* component = inComponent; component != nullptr; component = component->getParentComponent())
        if (component->getParentComponent() == this)
            return dynamic_cast<FilterItem*>(component);
    return nullptr;
}

void PurchasablePacksFilter::SetPlayColour(FilterItem& ioCard, juce::Colour inColour)
{
    auto* play = FindDrawable<ADrawable>(ioCard, kPlayDrawable);
    if (play == nullptr || play->GetTextColour() == inColour)
        return;
    play->SetTextColour(inColour);
    LookAccess::SetBorderColour(*play, inColour);
    ioCard.repaint();
}
} // namespace Brevoni::JuceBrevoniLib
