/*
 * Checks, over a table of paths, that the folder part keeps its last slash and that the base name
 * drops folder and extension.
 */
#include <gtest/gtest.h>

#include "common/modFileFuncs.h"

namespace {

TEST(FileFuncs, FolderAndBaseNameOfAPath)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* baseName;
    };
    // The base name runs from the last slash to the first dot after it, so "a.b.snv" gives "a".
    // Without such a dot, the result depends on whether a folder name holds one.
    const Case cases[] = {
        {"/rec/song.snv", "/rec/", "song"},
        {"/rec/a.b.snv", "/rec/", "a"},
        {"/my.dir/song.snv", "/my.dir/", "song"},
        {"/rec/.snv", "/rec/", ""},
        {"/rec/song", "/rec/", ""},     // no dot anywhere
        {"/my.dir/song", "/my.dir/", "song"},  // every dot in a folder: the whole name
        {"/song.snv", "/", "song"},
        {"/rec/", "/rec/", ""},
        {"song.snv", "", "song"},
        {"", "", ""},
        {"/録音/新しい曲.snv", "/録音/", "新しい曲"},
        {"C:\\rec\\song.snv", "", "C:\\rec\\song"},  // only the slash separates folders
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sonveld::GetFolderPath(c.path), c.folder) << c.path;
        EXPECT_EQ(sonveld::GetBaseName(c.path), c.baseName) << c.path;
    }
}

}  // namespace
