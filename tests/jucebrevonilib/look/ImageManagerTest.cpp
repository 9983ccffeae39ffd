#include "look/BrevoniImageManager.h"
#include "GuiTestSupport.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using TestSupport::LogCapture;
using TestSupport::MessageOf;
using TestSupport::ScratchFolder;

namespace
{
class ImageManager : public TestSupport::InterfaceTest
{
protected:
    ImageManager()
    {
        UseResources(mResources.Folder());
        mImages = BrevoniImageManager::GetInstance();
    }

    ScratchFolder mResources;
    BrevoniImageManager* mImages = nullptr;
};

std::string Bytes(std::initializer_list<int> inBytes)
{
    std::string bytes;
    for (const int byte : inBytes)
        bytes += static_cast<char>(byte);
    return bytes;
}

TEST_F(ImageManager, StripFramesAreNumberedFiles)
{
    // Frame n is n + 1 pixels wide, so that the width tells which file was read.
    for (int frame = 0; frame <= 12; ++frame)
        mResources.WritePng("bitmap/knob" + std::to_string(frame) + ".png", frame + 1, 4);
    EXPECT_EQ(mImages->GetStripImage("bitmap/knob.png", 12).getWidth(), 13);
    EXPECT_EQ(mImages->GetStripImage("bitmap/knob.png", 0).getWidth(), 1);
    EXPECT_FALSE(mImages->GetStripImage("bitmap/knob.png", 13).isValid());

    std::string resolved;
    EXPECT_TRUE(mImages->FindImageFile("bitmap/knob.png", resolved, true, false));
    EXPECT_EQ(resolved, mResources.Folder() + "bitmap/knob.png");

    // Without an extension the frame number is simply appended.
    mResources.WritePng("bitmap/dial3", 7, 2);
    EXPECT_EQ(mImages->GetStripImage("bitmap/dial", 3).getWidth(), 7);

    // A strip without frames is found by its own name.
    mResources.WritePng("bitmap/single.png", 5, 5);
    EXPECT_TRUE(mImages->FindImageFile("bitmap/single.png", resolved, true, false));
    EXPECT_EQ(resolved, mResources.Folder() + "bitmap/single.png");
    EXPECT_FALSE(mImages->FindImageFile("bitmap/none.png", resolved, true, false));
    EXPECT_EQ(resolved, mResources.Folder() + "bitmap/single.png");
}

TEST_F(ImageManager, FileExtensionsAndSvgPaths)
{
    const struct
    {
        const char* mPath;
        const char* mExtension;
        bool mIsSvg;
    } cases[] = {
        {"bitmap/knob.png", ".png", false}, {"bitmap/knob", "", false},        {"bitmap.v2/knob", "", false},
        {"bitmap\\v.2\\knob", "", false},   {"icons/Save.svg", ".svg", true}, {"icons/Save.SVG", ".SVG", false},
        {"archive.tar.gz", ".gz", false},   {"", "", false},
    };
    for (const auto& pathCase : cases)
    {
        SCOPED_TRACE(pathCase.mPath);
        EXPECT_EQ(GetFileExtension(pathCase.mPath), pathCase.mExtension);
        EXPECT_EQ(IsSvgPath(pathCase.mPath), pathCase.mIsSvg);
    }
}

TEST_F(ImageManager, ImageSizesAreReadFromTheHeaders)
{
    const std::string png = mResources.WritePng("big.png", 640, 480);
    const std::string shortFile = mResources.WriteFile("short.png", std::string(23, '\x89'));

    juce::Image photo(juce::Image::RGB, 33, 21, true);
    juce::MemoryOutputStream jpegData;
    juce::JPEGImageFormat().writeImageToStream(photo, jpegData);
    const std::string jpeg = mResources.WriteFile(
        "photo.jpg", std::string(static_cast<const char*>(jpegData.getData()), jpegData.getDataSize()));
    // An application segment, then a frame marker that is no start of frame (0xC5).
    const std::string notAFrame = mResources.WriteFile(
        "odd.jpg", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC5, 0x00, 0x11, 0x08, 0x00, 0x10,
                          0x00, 0x20, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    const std::string gif
        = mResources.WriteFile("anim.gif", "GIF89a" + Bytes({0x2C, 0x01, 0x90, 0x00}) + std::string(14, '\0'));

    const struct
    {
        std::string mPath;
        bool mRead;
        std::int32_t mWidth;
        std::int32_t mHeight;
    } cases[] = {
        {png, true, 640, 480},       {"big.png", true, 640, 480}, {shortFile, false, 0, 0}, {jpeg, true, 33, 21},
        {notAFrame, false, 0, 0},    {gif, true, 300, 144},       {"missing.png", false, 0, 0},
    };
    for (const auto& sizeCase : cases)
    {
        SCOPED_TRACE(sizeCase.mPath);
        std::int32_t width = 0;
        std::int32_t height = 0;
        EXPECT_EQ(mImages->ReadImageSize(sizeCase.mPath, width, height), sizeCase.mRead);
        EXPECT_EQ(width, sizeCase.mWidth);
        EXPECT_EQ(height, sizeCase.mHeight);
    }
}

TEST_F(ImageManager, SkinAndSizeChangesReloadOnlyMarkedEntries)
{
    mResources.WritePng("day/small/panel.png", 10, 10);
    mResources.WritePng("night/small/panel.png", 20, 10);
    mResources.WritePng("night/large/panel.png", 40, 10);
    mResources.WritePng("logo.png", 3, 3);
    mImages->SetSkin("day");
    mImages->SetSizeFolder("small");
    mImages->ReloadImage("__SKIN__/__SIZE__/panel.png");
    mImages->ReloadImage("logo.png");
    mImages->ReloadImageStrip("__SKIN__/meter.png");
    juce::Image* panel = mImages->FindImage("__SKIN__/__SIZE__/panel.png");
    juce::Image* logo = mImages->FindImage("logo.png");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(panel->getWidth(), 10);

    // The same name again reloads nothing.
    mImages->SetSkin("day");
    EXPECT_EQ(mImages->FindImage("__SKIN__/__SIZE__/panel.png"), panel);

    mImages->SetSkin("night");
    EXPECT_EQ(mImages->FindImage("__SKIN__/__SIZE__/panel.png")->getWidth(), 20);
    EXPECT_EQ(mImages->FindImage("logo.png"), logo);
    mResources.WritePng("night/meter4.png", 9, 9);
    EXPECT_EQ(mImages->GetStripImage("__SKIN__/meter.png", 4).getWidth(), 9);

    mImages->SetSizeFolder("large");
    EXPECT_EQ(mImages->FindImage("__SKIN__/__SIZE__/panel.png")->getWidth(), 40);
    EXPECT_EQ(mImages->GetSkin(), "night");
    EXPECT_EQ(mImages->GetSizeFolder(), "large");

    mImages->ClearImages();
    EXPECT_EQ(mImages->FindImage("logo.png"), nullptr);
}

TEST_F(ImageManager, PredefinedImagesComeFromTheResources)
{
    UseResources(TARSINE_RESOURCES_DIR);
    LogCapture log;
    for (const PredefinedImage key : {PredefinedImage::CrossBtnPressed, PredefinedImage::CrossBtnHover,
                                      PredefinedImage::CrossBtnInactive, PredefinedImage::PenCursor,
                                      PredefinedImage::EraserCursor})
    {
        const juce::Image* image = mImages->GetImage(key);
        ASSERT_NE(image, nullptr) << static_cast<int>(key);
        EXPECT_TRUE(image->isValid()) << static_cast<int>(key);
        EXPECT_FALSE(IsImageFullyTransparent(*image)) << static_cast<int>(key);
        // Served from the list the second time.
        EXPECT_EQ(mImages->GetImage(key), image);
    }
    for (int key = 0; key <= 19; ++key)
    {
        const std::string path = mImages->GetPredefinedImagePath(key);
        if (key == 10)
        {
            EXPECT_EQ(path, "");
            continue;
        }
        EXPECT_TRUE(IsSvgPath(path) ? mImages->GetDrawable(path) != nullptr : mImages->GetImage(key) != nullptr)
            << path;
    }
    EXPECT_EQ(mImages->GetPredefinedImagePath(7), mImages->GetPredefinedImagePath(6));

    for (const int unknown : {20, 10, -1})
    {
        EXPECT_EQ(mImages->GetPredefinedImagePath(unknown), "");
        EXPECT_EQ(mImages->GetImage(unknown), nullptr);
        EXPECT_TRUE(log.Has("gui", "error", "Predefined image path not found : " + std::to_string(unknown),
                            "Brevoni::JuceBrevoniLib::BrevoniImageManager::GetImage"));
    }
}

TEST_F(ImageManager, DrawablesAreResolvedOnce)
{
    mResources.WriteFile("icons/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                                          "<circle cx=\"4\" cy=\"4\" r=\"3\" fill=\"red\"/></svg>");
    mResources.WritePng("icons/square.png", 6, 6);
    mResources.WriteFile("icons/garbage.svg", "neither text of an image nor pixels");
    juce::Drawable* dot = mImages->GetDrawable("icons/dot.svg");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(mImages->GetDrawable("icons/dot.svg"), dot);
    EXPECT_NE(mImages->GetDrawable("icons/square.png"), nullptr);
    EXPECT_EQ(mImages->GetDrawable("icons/garbage.svg"), nullptr);
    EXPECT_EQ(mImages->GetDrawable(""), nullptr);

    // A missing file is remembered: creating it later changes nothing.
    EXPECT_EQ(mImages->GetDrawable("icons/late.svg"), nullptr);
    mResources.WriteFile("icons/late.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\"/>");
    EXPECT_EQ(mImages->GetDrawable("icons/late.svg"), nullptr);
}

TEST_F(ImageManager, PathsNeverResolveAgainstTheWorkingDirectory)
{
    ScratchFolder elsewhere;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directories(elsewhere.Folder() + "work");
    juce::File(elsewhere.Folder() + "work").setAsCurrentWorkingDirectory();
    elsewhere.WritePng("work/bitmap/stray.png", 4, 4);

    EXPECT_EQ(mImages->ReplaceSkinAndSize("bitmap/stray.png"), "");
    EXPECT_FALSE(mImages->LoadImageFromFile("bitmap/stray.png").isValid());
    std::string resolved = "untouched";
    EXPECT_FALSE(mImages->FindImageFile("bitmap/stray.png", resolved, false, false));
    EXPECT_EQ(resolved, "untouched");

    const std::string own = mResources.WritePng("bitmap/own.png", 2, 2);
    EXPECT_EQ(mImages->ReplaceSkinAndSize("bitmap/own.png"), own);
    EXPECT_EQ(mImages->ReplaceSkinAndSize(own), own);
    juce::File(previous.string()).setAsCurrentWorkingDirectory();
}

TEST_F(ImageManager, TheCaseCheckComparesEveryComponentWithTheDisk)
{
    mResources.WritePng("bitmap/Knob.png", 2, 2);
    LogCapture log;
    try
    {
        mImages->CheckPathCase(mResources.Folder() + "Bitmap/Knob.png");
        FAIL() << "a wrong case passed";
    }
    catch (const CException& error)
    {
        const std::string expected
            = "Path " + mResources.Folder() + "Bitmap/Knob.png doesn't have the right case: expected bitmap";
        EXPECT_EQ(MessageOf(error), expected);
        EXPECT_TRUE(log.Has("gui", "error", expected, "Brevoni::JuceBrevoniLib::BrevoniImageManager::CheckPathCase"));
    }
    EXPECT_THROW(mImages->CheckPathCase(mResources.Folder() + "bitmap/Gone.png"), CException);
    EXPECT_NO_THROW(mImages->CheckPathCase(mResources.Folder() + "bitmap/Knob.png"));

    // While a panel is built each path is checked once; switching the check off
    // forgets what was checked.
    mImages->SetBuildCacheEnabled(true);
    std::string resolved;
    EXPECT_TRUE(mImages->FindImageFile("bitmap/Knob.png", resolved, false, false));
    std::filesystem::remove(mResources.Folder() + "bitmap/Knob.png");
    EXPECT_NO_THROW(mImages->CheckPathCase(mResources.Folder() + "bitmap/Knob.png"));
    mImages->SetBuildCacheEnabled(false);
    mImages->SetBuildCacheEnabled(true);
    try
    {
        mImages->CheckPathCase(mResources.Folder() + "bitmap/Knob.png");
        FAIL() << "a vanished file passed";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(MessageOf(error), "Internal error: path doesn't exist: " + mResources.Folder() + "bitmap/Knob.png");
    }
}

TEST_F(ImageManager, FullyTransparentImages)
{
    EXPECT_TRUE(IsImageFullyTransparent(juce::Image()));
    juce::Image image(juce::Image::ARGB, 5, 4, true);
    EXPECT_TRUE(IsImageFullyTransparent(image));
    image.setPixelAt(4, 3, juce::Colour(0x01000000u));
    EXPECT_FALSE(IsImageFullyTransparent(image));
}
} // namespace

// A store pack's icons lie in a folder of their own, named by absolute paths.
TEST_F(ImageManager, AnAbsolutePathIsFoundWhereItPointsOrNotAtAll)
{
    ScratchFolder elsewhere;
    const std::string icon = elsewhere.WritePng("icons/101.png", 3, 3);
    std::string resolved = "untouched";
    EXPECT_TRUE(mImages->FindImageFile(icon, resolved, false, false));
    EXPECT_EQ(resolved, icon);
    EXPECT_EQ(mImages->LoadImageFromFile(resolved).getWidth(), 3);
    EXPECT_FALSE(mImages->FindImageFile(elsewhere.Folder() + "icons/102.png", resolved, false, false));
    EXPECT_EQ(resolved, icon);
}
