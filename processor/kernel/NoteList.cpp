#include "processor/kernel/NoteList.h"

namespace tarsine
{
NoteList::NoteList()
{
    Clear();
}

void NoteList::Clear()
{
    for (int index = 0; index < kCapacity; ++index)
    {
        Node& node = mNodes[static_cast<std::size_t>(index)];
        node.mNext = index + 1 < kCapacity ? static_cast<std::uint8_t>(index + 1) : kNone;
        node.mPrevious = index > 0 ? static_cast<std::uint8_t>(index - 1) : kNone;
        node.mNote = 0;
        node.mVelocity = 0;
    }
    mFreeHead = 0;
    mHead = kNone;
    mTail = kNone;
    mCount = 0;
}

int NoteList::Append(int inNote, int inVelocity)
{
    if (IsFull())
        Remove(GetHeadNote());
    LinkAfter(TakeFreeNode(inNote, inVelocity), mTail);
    return mCount == 1 ? 1 : 0;
}

int NoteList::InsertSorted(int inNote, int inVelocity)
{
    if (IsFull())
        return -1;
    std::uint8_t previous = mTail;
    while (previous != kNone && mNodes[previous].mNote > inNote)
        previous = mNodes[previous].mPrevious;
    LinkAfter(TakeFreeNode(inNote, inVelocity), previous);
    return 0;
}

int NoteList::Remove(int inNote)
{
    if (IsEmpty())
        return 0;
    const std::uint8_t node = FindNewest(inNote);
    if (node == kNone)
        return -1;
    Unlink(node);
    mNodes[node].mNote = 0;
    mNodes[node].mNext = mFreeHead;
    mNodes[node].mPrevious = kNone;
    if (mFreeHead != kNone)
        mNodes[mFreeHead].mPrevious = node;
    mFreeHead = node;
    return IsEmpty() ? 1 : 0;
}

bool NoteList::Contains(int inNote) const
{
    return FindNewest(inNote) != kNone;
}

int NoteList::GetHeadNote() const
{
    return mHead != kNone ? mNodes[mHead].mNote : -1;
}

int NoteList::GetTailNote() const
{
    return mTail != kNone ? mNodes[mTail].mNote : -1;
}

int NoteList::GetHeadVelocity() const
{
    return mHead != kNone ? mNodes[mHead].mVelocity : 0;
}

int NoteList::GetTailVelocity() const
{
    return mTail != kNone ? mNodes[mTail].mVelocity : 0;
}

std::uint8_t NoteList::TakeFreeNode(int inNote, int inVelocity)
{
    const std::uint8_t node = mFreeHead;
    mFreeHead = mNodes[node].mNext;
    if (mFreeHead != kNone)
        mNodes[mFreeHead].mPrevious = kNone;
    mNodes[node].mNote = static_cast<std::uint8_t>(inNote);
    mNodes[node].mVelocity = static_cast<std::uint8_t>(inVelocity);
    return node;
}

// inPrevious kNone links the node in front of the head.
void NoteList::LinkAfter(std::uint8_t inNode, std::uint8_t inPrevious)
{
    Node& node = mNodes[inNode];
    node.mPrevious = inPrevious;
    node.mNext = inPrevious != kNone ? mNodes[inPrevious].mNext : mHead;
    if (inPrevious != kNone)
        mNodes[inPrevious].mNext = inNode;
    else
        mHead = inNode;
    if (node.mNext != kNone)
        mNodes[node.mNext].mPrevious = inNode;
    else
        mTail = inNode;
    ++mCount;
}

void NoteList::Unlink(std::uint8_t inNode)
{
    const Node& node = mNodes[inNode];
    if (node.mPrevious != kNone)
        mNodes[node.mPrevious].mNext = node.mNext;
    else
        mHead = node.mNext;
    if (node.mNext != kNone)
        mNodes[node.mNext].mPrevious = node.mPrevious;
    else
        mTail = node.mPrevious;
    --mCount;
}

std::uint8_t NoteList::FindNewest(int inNote) const
{
    for (std::uint8_t node = mTail; node != kNone; node = mNodes[node].mPrevious)
    {
        if (mNodes[node].mNote == inNote)
            return node;
    }
    return kNone;
}
} // namespace tarsine
