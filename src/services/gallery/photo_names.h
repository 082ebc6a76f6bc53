// The names photos are saved under: a prefix and the local time ("Salon_" at 14:05:09 on
// 3 March 2024 gives "Salon_2024-03-03_14-05-09.png"); when that name is taken, the next
// free one of "..._2.png", "..._3.png" ...; and the rule that keeps a prefix or an album
// name inside the pictures folder.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace services {

// prefix + "yyyy-MM-dd_HH-mm-ss" of `local` + ".png".
std::string photoFileName(std::string_view prefix, const std::tm& local);
// The `n`th name for `fileName` (n >= 2 puts "_n" before the extension; 1 is the name itself).
std::string numberedName(std::string_view fileName, int n);
// Why `part` cannot be one piece of a file name in the pictures folder (it holds a path
// separator, is "." or "..", holds a NUL or control character), or "" when it can.
// An empty prefix is fine; an empty album is not (`allowEmpty`).
std::string unsafeNamePart(std::string_view part, bool allowEmpty);

}  // namespace services
