#pragma once

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/XMLTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestSupport
{
// Collects the lines the logger writes while it lives, split into their fields.
class LogCapture : public Brevoni::CLog::Output
{
public:
    struct Entry
    {
        std::string mChannel;
        std::string mLevel;
        std::string mMessage;
    };

    LogCapture() { Brevoni::CLog::GetInstance()->mOutput = this; }
    ~LogCapture() override { Brevoni::CLog::GetInstance()->mOutput = nullptr; }

    void Write(const std::string& inLine) override
    {
        // "[LOG] time | thread | channel | level | message\n", fields padded with blanks.
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (int field = 0; field < 4; ++field)
        {
            const std::size_t end = inLine.find(" | ", start);
            fields.push_back(Trim(inLine.substr(start, end - start)));
            start = end + 3;
        }
        std::string message = inLine.substr(start);
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        mEntries.push_back({fields[2], fields[3], message});
    }

    // Messages written by code start with "file:line [ function ] "; this strips that part
    // when it names inFunction and returns what follows, else the message unchanged.
    static std::string WithoutSourcePrefix(const std::string& inMessage, const std::string& inFunction)
    {
        const std::string marker = "[ " + inFunction + " ] ";
        const std::size_t at = inMessage.find(marker);
        return at == std::string::npos ? inMessage : inMessage.substr(at + marker.size());
    }

    bool Has(const std::string& inChannel, const std::string& inLevel, const std::string& inMessage,
             const std::string& inFunction = {}) const
    {
        for (const Entry& entry : mEntries)
        {
            const std::string message
                = inFunction.empty() ? entry.mMessage : WithoutSourcePrefix(entry.mMessage, inFunction);
            if (entry.mChannel == inChannel && entry.mLevel == inLevel && message == inMessage
                && (inFunction.empty() || message != entry.mMessage))
                return true;
        }
        return false;
    }

    std::vector<Entry> mEntries;

private:
    static std::string Trim(const std::string& inText)
    {
        const std::size_t last = inText.find_last_not_of(' ');
        return last == std::string::npos ? std::string() : inText.substr(0, last + 1);
    }
};

// A fixture file under the test room's fixtures folder, kept parsed for the test's lifetime.
class FixtureDocument
{
public:
    explicit FixtureDocument(const std::string& inName)
    {
        const std::string path = std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/" + inName;
        mRoot = Brevoni::ParseXMLFileAndGetRootNode(path, mDocument, mText, false);
    }

    Brevoni::XMLNode* GetRoot() const { return mRoot; }

    // The child of "rootnode" whose "name" attribute is inName.
    Brevoni::XMLNode* GetCase(const std::string& inName) const
    {
        for (Brevoni::XMLNode* child = mRoot != nullptr ? mRoot->first_node() : nullptr; child != nullptr;
             child = child->next_sibling())
        {
            const Brevoni::XMLAttribute* name = child->first_attribute("name");
            if (name != nullptr && inName == name->value())
                return child;
        }
        ADD_FAILURE() << "no case " << inName << " in the fixture";
        return nullptr;
    }

private:
    Brevoni::XMLDocument mDocument;
    std::string mText;
    Brevoni::XMLNode* mRoot = nullptr;
};

// The text of a CException up to its location, which is "(<file>::Line <n>)".
inline std::string MessageOf(const std::exception& inError)
{
    const std::string text = inError.what();
    const std::size_t location = text.rfind('(');
    return location == std::string::npos ? text : text.substr(0, location);
}
} // namespace TestSupport
