#pragma once

namespace Brevoni::WrapperLib::Testing
{
// A plain top-level X11 window on the test's display, standing in for the window a
// host gives the editor view. Null handle when no display can be opened.
class X11TestWindow
{
public:
    X11TestWindow(int inWidth, int inHeight);
    ~X11TestWindow();
    X11TestWindow(const X11TestWindow&) = delete;
    X11TestWindow& operator=(const X11TestWindow&) = delete;

    // The window id as a host hands it to IPlugView::attached.
    void* GetHandle() const;
    void Map();
    void Unmap();

private:
    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
};
} // namespace Brevoni::WrapperLib::Testing
