#include "DeclarativeUI/smart/SmartComponent.h"

#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include "look/BrevoniImageManager.h"

#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr juce::uint32 kOpaqueBlack = 0xFF000000u;
constexpr juce::uint32 kHighlightRed = 0xFFFF0000u;
constexpr juce::uint8 kHighlightAlpha = 76;

// Saves the graphics state and cuts the excluded region out of it while it lives.
class ExcludedRegionScope
{
public:
    ExcludedRegionScope(juce::Graphics& inGraphics, juce::Rectangle<float> inRegion, int inWidth, int inHeight)
        : mGraphics(inGraphics), mActive(inRegion.getWidth() > 0.0f && inRegion.getHeight() > 0.0f)
    {
        if (!mActive)
            return;
        mGraphics.saveState();
        mGraphics.excludeClipRegion({int(inWidth * inRegion.getX()), int(inHeight * inRegion.getY()),
                                     int(inWidth * inRegion.getWidth()), int(inHeight * inRegion.getHeight())});
    }
    ~ExcludedRegionScope()
    {
        if (mActive)
            mGraphics.restoreState();
    }
    ExcludedRegionScope(const ExcludedRegionScope&) = delete;
    ExcludedRegionScope& operator=(const ExcludedRegionScope&) = delete;

private:
    juce::Graphics& mGraphics;
    bool mActive;
};
} // namespace

void SmartComponent::UpdateAncestorUsesSnapshot()
{
    if (SmartComponent* parent = GetParentSmartComponent())
        mAncestorUsesSnapshot = parent->mUseSnapshot || parent->mAncestorUsesSnapshot;
}

void SmartComponent::paint(juce::Graphics& inGraphics)
{
    const ExcludedRegionScope exclusion(inGraphics, mExcludedRegion, getWidth(), getHeight());
    UpdateAncestorUsesSnapshot();
    if (mUseSnapshot)
    {
        if (mSnapshotImage.isValid())
            inGraphics.drawImage(mSnapshotImage, 0, 0, getWidth(), getHeight(), 0, 0, mSnapshotImage.getWidth(),
                                 mSnapshotImage.getHeight());
    }
    else if (!mAncestorUsesSnapshot)
    {
        mSnapshotImage = {};
        PaintComponent(inGraphics);
        if (const OpenGLPicture* picture = OpenGLPicture::Of(*this))
            picture->Draw(inGraphics);
    }
}

void SmartComponent::paintOverChildren(juce::Graphics& inGraphics)
{
    if (mUseSnapshot)
        return;
    const ExcludedRegionScope exclusion(inGraphics, mExcludedRegion, getWidth(), getHeight());
    DrawOverlay(inGraphics);
}

void SmartComponent::PaintComponent(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const int height = getHeight();
    if (mComponentImage.isValid())
    {
        inGraphics.drawImage(mComponentImage, 0, 0, width, height, 0, 0, mComponentImage.getWidth(),
                             mComponentImage.getHeight());
        return;
    }
    const bool enabled = IsEnabledWithAncestors();
    const bool pressed = isMouseButtonDown(false);
    const bool hovered = IsHovered();

    if (!enabled && !IsUnsetColour(mDisabledBackgroundColour))
        DrawBackground(inGraphics, false, false, mDisabledBackgroundColour, mBackgroundGradient);
    else if (enabled && hovered)
        DrawBackground(inGraphics, pressed, true, GetHoverColour(), mBackgroundGradient);
    else
        DrawBackground(inGraphics, false, false, juce::Colour(kUnsetColour), mBackgroundGradient);

    PaintBackgroundImage(inGraphics, hovered);

    if (mBorder)
    {
        const float thickness = mBorderResize && mBorderThickness != 0.0f
                                    ? std::max(0.1f, mBorderThickness * PixelWidth())
                                    : mBorderThickness;
        DrawBorderRect(inGraphics, mBorderColour, thickness, {});
    }

    if ((mDebugFlags & 1u) != 0 && getName() != "RootWindow")
    {
        inGraphics.drawRect(0, 0, width, height, 1);
        inGraphics.drawText(getName(), 0, 0, width, height, juce::Justification::centred);
    }

    // Read at every paint: a component the fit to the room leaves its size is not resized.
    const float shrink = mViewImageCache != nullptr ? mViewImageCache->GetRoomShrink() : 1.0f;
    SetRoomShrink(shrink);
    DrawTextAndGlow(inGraphics, mEllipsize);
    for (auto& drawable : mExtraDrawables)
    {
        drawable->SetRoomShrink(shrink);
        drawable->Draw(inGraphics);
    }

    if (!IsUnsetColour(mForegroundColour))
        DrawBackground(inGraphics, pressed && enabled, hovered, mForegroundColour, mForegroundGradient);
    if (!enabled && !IsUnsetColour(mDisabledVeilColour))
        DrawBackground(inGraphics, false, hovered, mDisabledVeilColour, mForegroundGradient);
}

void SmartComponent::PaintBackgroundImage(juce::Graphics& inGraphics, bool inHovered)
{
    std::string path;
    for (const NamedImage& image : mNamedImages)
        if (image.mKey == "bg-image")
            path = image.mPath;
    if (path.empty())
        return;
    const juce::Rectangle<float> area(0.0f, 0.0f, float(getWidth()), float(getHeight()));
    // Only the lower-case extension names a vector picture: the image files of a
    // description are matched by their exact names everywhere else too.
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0)
    {
        juce::Drawable* picture = BrevoniImageManager::GetInstance()->GetDrawable(path);
        if (picture == nullptr)
            return;
        inGraphics.setColour(mTextColour);
        picture->replaceColour(juce::Colour(kOpaqueBlack), mTextColour);
        picture->drawWithin(inGraphics, area, juce::RectanglePlacement::centred, 1.0f);
        picture->replaceColour(mTextColour, juce::Colour(kOpaqueBlack));
        return;
    }
    inGraphics.saveState();
    if (mRoundedImageCorners)
    {
        const bool relative = GetParentBounds().getWidth() > 0 && mRelBounds.getWidth() > 0.0f;
        const float radius = relative ? mCornerSize * PixelWidth() : mCornerSize;
        juce::Path corners;
        corners.addRoundedRectangle(area, radius);
        inGraphics.reduceClipRegion(corners);
    }
    juce::Image* image = inHovered && HasNamedImages("bg-image-hover") ? GetImage("bg-image-hover") : nullptr;
    if (image == nullptr && HasNamedImages("bg-image"))
        image = GetImage("bg-image");
    if (image != nullptr && image->isValid())
        inGraphics.drawImage(*image, area, juce::RectanglePlacement::stretchToFit);
    inGraphics.restoreState();
}

void SmartComponent::DrawOverlay(juce::Graphics& inGraphics)
{
    if (!mHighlighted)
        return;
    const juce::Colour red(kHighlightRed);
    DrawBackground(inGraphics, false, false, red.withAlpha(kHighlightAlpha), false);
    inGraphics.setColour(red);
    inGraphics.drawRect(getLocalBounds(), 1);
}

// ---- Named images ----

bool SmartComponent::AddImage(const std::string& inKey, const std::string& inPath, bool inWarnIfMissing)
{
    BrevoniImageManager* images = BrevoniImageManager::GetInstance();
    std::string resolved;
    if (inPath.empty() || !images->FindImageFile(inPath, resolved, false, inWarnIfMissing))
        return false;
    for (NamedImage& image : mNamedImages)
    {
        if (image.mKey == inKey)
        {
            image.mPath = resolved;
            return true;
        }
    }
    if (!images->ReplaceSkinAndSize(resolved).empty())
        mNamedImages.push_back({inKey, resolved});
    return true;
}

bool SmartComponent::AddImageStrip(const std::string& inKey, const std::string& inPath)
{
    BrevoniImageManager* images = BrevoniImageManager::GetInstance();
    std::string resolved;
    if (inPath.empty() || !images->FindImageFile(inPath, resolved, true, true))
        return false;
    for (NamedImage& image : mNamedImages)
    {
        if (image.mKey == inKey)
        {
            images->ReloadImageStrip(resolved);
            image.mPath = resolved;
            return true;
        }
    }
    mNamedImages.push_back({inKey, resolved});
    return true;
}

bool SmartComponent::HasNamedImages(const std::string& inKey) const
{
    return std::any_of(mNamedImages.begin(), mNamedImages.end(),
                       [&](const NamedImage& inImage) { return inImage.mKey == inKey; });
}

juce::Image* SmartComponent::GetImage(const std::string& inKey)
{
    for (const NamedImage& image : mNamedImages)
    {
        if (image.mKey != inKey)
            continue;
        BrevoniImageManager* images = BrevoniImageManager::GetInstance();
        juce::Image* found = images->FindImage(image.mPath);
        if (found == nullptr || found->isNull())
        {
            images->ReloadImage(image.mPath);
            found = images->FindImage(image.mPath);
        }
        return found != nullptr && !found->isNull() ? found : nullptr;
    }
    return nullptr;
}

bool SmartComponent::LoadImageSize(const std::string& inKey, std::int32_t& outWidth, std::int32_t& outHeight)
{
    for (const NamedImage& image : mNamedImages)
        if (image.mKey == inKey)
            return BrevoniImageManager::GetInstance()->ReadImageSize(image.mPath, outWidth, outHeight);
    return false;
}

bool SmartComponent::LoadIndexedImageSize(const std::string& inKey, int inIndex, std::int32_t& outWidth,
                                          std::int32_t& outHeight)
{
    for (const NamedImage& image : mNamedImages)
    {
        if (image.mKey != inKey)
            continue;
        std::string path = image.mPath;
        const std::size_t dot = path.rfind('.');
        if (dot != std::string::npos && path.find('\\', dot) == std::string::npos)
            path = path.substr(0, dot) + std::to_string(inIndex) + path.substr(dot);
        return BrevoniImageManager::GetInstance()->ReadImageSize(path, outWidth, outHeight);
    }
    return false;
}

juce::Image SmartComponent::GetImageStripFrame(const std::string& inKey, int inFrame)
{
    for (const NamedImage& image : mNamedImages)
        if (image.mKey == inKey)
            return BrevoniImageManager::GetInstance()->GetStripImage(image.mPath, inFrame);
    return {};
}

std::string SmartComponent::GetBackgroundImagePath() const
{
    for (const NamedImage& image : mNamedImages)
        if (image.mKey == "bg-image")
            return image.mPath;
    return {};
}

void SmartComponent::RemoveImage(const std::string& inKey)
{
    mNamedImages.erase(std::remove_if(mNamedImages.begin(), mNamedImages.end(),
                                      [&inKey](const NamedImage& inImage) { return inImage.mKey == inKey; }),
                       mNamedImages.end());
    repaint();
}

void SmartComponent::SetImage(const std::string& inKey)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!LoadImageSize(inKey, width, height))
        return;
    setBounds(getX(), getY(), getWidth() <= 0 ? width : getWidth(), getHeight() <= 0 ? height : getHeight());
}

// ---- Snapshots and text fitting ----

float SmartComponent::GetDisplayScale() const
{
    const juce::Displays::Display* display
        = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    return display != nullptr ? float(display->scale) : 1.0f;
}

juce::Image SmartComponent::GetCreateSnapshot()
{
    OpenGLPicture::RenderStaleIn(*this);
    const float scale = GetDisplayScale();
    juce::Image snapshot = createComponentSnapshot(getLocalBounds(), true, scale);
    juce::Graphics graphics(snapshot);
    graphics.addTransform(juce::AffineTransform::scale(scale));
    RenderOpenGLIntoSnapshot(graphics, getLocalBounds());
    return snapshot;
}

void SmartComponent::CreateSnapshotImage(juce::Image& ioTarget, juce::Rectangle<int> inArea)
{
    const float scale = GetDisplayScale();
    const juce::Rectangle<int> scaled = (inArea.toFloat() * scale).getSmallestIntegerContainer();
    juce::Image area = ioTarget.isValid() && ioTarget.getBounds().contains(scaled) && !scaled.isEmpty()
                           ? ioTarget.getClippedImage(scaled)
                           : juce::Image();
    if (!area.isValid())
    {
        BREVONI_LOG("gui", CLog::kError, "Could not create snapshot for component " << getName());
        return;
    }
    area.clear(area.getBounds());
    OpenGLPicture::RenderStaleIn(*this);
    juce::Graphics graphics(area);
    graphics.addTransform(juce::AffineTransform::scale(scale));
    graphics.setOrigin(-inArea.getPosition());
    paintEntireComponent(graphics, true);
    juce::Graphics openGL(area);
    openGL.addTransform(juce::AffineTransform::scale(scale));
    RenderOpenGLIntoSnapshot(openGL, inArea);
}

void SmartComponent::SetUseSnapshot(bool inUse, bool inRefresh)
{
    mUseSnapshot = inUse;
    mRefreshSnapshot = inRefresh;
}

void SmartComponent::RefreshSnapshotBeforeOpenGLPaint()
{
    if (mUseSnapshot && mRefreshSnapshot)
    {
        mUseSnapshot = false;
        mSnapshotImage = GetCreateSnapshot();
        mUseSnapshot = true;
        mRefreshSnapshot = false;
        return;
    }
    // JUCE's children, not only the recorded ones: a host shows its view as a plain
    // JUCE child, and the snapshots below it must still be taken.
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child); smart != nullptr && smart->isVisible())
            smart->RefreshSnapshotBeforeOpenGLPaint();
}

void SmartComponent::FitHeightToText()
{
    const float needed = mMultiline ? GetMultilineTextBounds().getHeight() : GetPaintFont().getHeight();
    SetHeight(int(std::ceil(needed)));
    SetFont(mFont);
    if (SmartComponent* parent = GetParentSmartComponent())
        parent->SetChildRelativeBounds(this, getX(), getY(), getWidth(), getHeight());
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
