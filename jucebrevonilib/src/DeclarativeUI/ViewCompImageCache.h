#pragma once

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// What every smart component of a view shares with the view's root: the scales the
// children of scaled position modes are placed with, and whether any component of the
// view draws through OpenGL.
class ViewCompImageCache
{
public:
    virtual ~ViewCompImageCache() = default;

    double GetScale() const { return mScale; }
    void SetScale(double inScale) { mScale = inScale; }
    double GetViewScale() const { return mViewScale; }
    void SetViewScale(double inViewScale) { mViewScale = inViewScale; }

    bool NeedsOpenGL() const { return mNeedsOpenGL; }
    void SetNeedsOpenGL() { mNeedsOpenGL = true; }

private:
    double mScale = 1.0;
    double mViewScale = 1.0;
    bool mNeedsOpenGL = false;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
