/*
 * Builds the names photos are saved under and judges whether a text may serve as one piece of a
 * path, all without touching the file system.
 */
#include "services/gallery/photo_names.h"

#include <cstdio>

namespace services {

std::string photoFileName(std::string_view prefix, const std::tm& local) {
    char stamp[40];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 2024 and 03.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string name(prefix);
    name.append(stamp).append(".png");
    return name;
}

std::string numberedName(std::string_view fileName, int n) {
    if (n <= 1) return std::string(fileName);
    // Splits at the last dot: "a.b.png" with 3 gives "a.b_3.png"; without a dot the number goes at
    // the end.
    const auto dot = fileName.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? "" : fileName.substr(dot);
    std::string out(stem);
    out.append("_").append(std::to_string(n)).append(ext);
    return out;
}

std::string unsafeNamePart(std::string_view part, bool allowEmpty) {
    if (part.empty()) return allowEmpty ? "" : "is empty";
    if (part == "." || part == "..") return "is \".\" or \"..\"";
    if (part.find("..") != std::string_view::npos) return "holds \"..\"";
    for (char c : part) {
        if (c == '/' || c == '\\') return "holds a path separator";
        // The cast matters where char is signed: UTF-8 bytes above 0x7f would be negative and pass
        // for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "holds a control character";
    }
    return "";
}

}  // namespace services
