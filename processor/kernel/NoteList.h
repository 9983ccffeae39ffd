#pragma once

#include <array>
#include <cstdint>

namespace tarsine
{
// Up to 32 notes with their velocities, linked by node index from the head
// (the oldest entry, or the lowest note of a sorted list) to the tail. Nodes
// come from a fixed free chain, so nothing is allocated while notes play.
class NoteList
{
public:
    static constexpr int kCapacity = 32;

    NoteList();

    void Clear();

    // Adds at the tail; a full list first gives up its head. 1 when the list
    // now holds exactly one entry, else 0.
    int Append(int inNote, int inVelocity);
    // Adds in note order, after the notes it is not below (equal notes keep
    // their arrival order). -1 when full.
    int InsertSorted(int inNote, int inVelocity);
    // Removes the newest entry of the note: 1 when the list became empty, 0
    // when it still holds entries (or was empty), -1 when the note is absent.
    int Remove(int inNote);

    bool Contains(int inNote) const;
    int GetCount() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }
    bool IsFull() const { return mCount == kCapacity; }
    // -1 when empty.
    int GetHeadNote() const;
    int GetTailNote() const;
    int GetTailVelocity() const;
    int GetHeadVelocity() const;

private:
    static constexpr std::uint8_t kNone = 255;

    struct Node
    {
        std::uint8_t mNext;
        std::uint8_t mPrevious;
        std::uint8_t mNote;
        std::uint8_t mVelocity;
    };

    std::uint8_t TakeFreeNode(int inNote, int inVelocity);
    void LinkAfter(std::uint8_t inNode, std::uint8_t inPrevious);
    void Unlink(std::uint8_t inNode);
    std::uint8_t FindNewest(int inNote) const;

    std::uint8_t mFreeHead = 0;
    std::uint8_t mHead = kNone;
    std::uint8_t mTail = kNone;
    std::uint8_t mCount = 0;
    std::array<Node, kCapacity> mNodes{};
};
} // namespace tarsine
