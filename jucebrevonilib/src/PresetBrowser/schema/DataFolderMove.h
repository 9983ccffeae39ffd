#pragma once

#include "PresetBrowser/database/Database.h"

#include <filesystem>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The database lives inside the data folder it lists, and its rows name the preset
// files by full path, as the other programs sharing the file read them. A data folder
// copied or moved elsewhere takes its database along, whose rows then still name the
// files of the old place: the update would add the files of the new place beside
// them, and with the old folder still there every preset would be listed twice.
// Before the update, the rows are carried over to the folder the database now lies in.
class DataFolderMove
{
public:
    explicit DataFolderMove(Database& ioDatabase);

    // Moves the rows of the old place to this one; a row whose file is already listed
    // at the new place gives it its playlist places, tags, favourite and rating. Answers
    // whether a preset row changed.
    bool Follow();

private:
    std::string FormerRoot();
    std::string InferredFormerRoot();
    bool MoveRows(const std::string& inFormer, bool& outChanged);
    void MergeInto(const std::string& inDropped, const std::string& inKept);
    void RecordRoot();

    Database& mDatabase;
    // The folder that holds the presets folder, in which the database lies.
    std::string mRoot;
    std::string mPresetsName;
};
} // namespace Brevoni::JuceBrevoniLib
