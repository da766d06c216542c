#pragma once

#include "platform/Result.h"

#include <string>
#include <vector>

// Where a run finds the game's content. The folders are searched in this order:
//   1. every --content-dir folder, in the order given;
//   2. the shipped content, the first of these that is a folder:
//        <program folder>/../share/banneret/content   (an installed game)
//        <program folder>/../share/games/banneret/content   (the Debian package: /usr/games/banneret)
//        <program folder>/content                     (the build folder, where it is a link)
//        $XDG_DATA_HOME/banneret/content              (default ~/.local/share/banneret/content)
//        <each of $XDG_DATA_DIRS>/banneret/content    (default /usr/local/share and /usr/share)
// No folder of the source tree is ever built into the program.
class ContentSearch {
public:
    // The places of the shipped content in search order, for a program in programFolder (none
    // when it is empty) and the shared data folders, most important first.
    static std::vector<std::string> ShippedCandidates(const std::string& programFolder,
                                                      const std::vector<std::string>& dataFolders);
    // The content roots of a run: the contentDirs, then the first candidate that is a folder.
    // Fails, naming every folder searched, when no candidate is a folder and no contentDirs are
    // given; a contentDirs folder alone may hold a whole game.
    static Result<std::vector<std::string>> Roots(const std::vector<std::string>& contentDirs,
                                                  const std::vector<std::string>& candidates);
    // The same for the running program and its environment.
    static Result<std::vector<std::string>> Roots(const std::vector<std::string>& contentDirs);
};
