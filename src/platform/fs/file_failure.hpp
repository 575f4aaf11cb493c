#pragma once
// How this layer words a failure: "cannot ACTION PATH: REASON", numbered with the errno behind
// it, or 0 for a refusal of its own, with the reason kept apart for reasonOf (files.hpp).
#include <string_view>

#include "platform/base/expected.hpp"

namespace vantorel::fs {

// The system's reason for error.
Failure fileFailure(std::string_view action, std::u16string_view path, int error);
// A reason of this layer's own (link_free_paths.cpp), with the errno behind it or 0.
Failure fileFailure(std::string_view action, std::u16string_view path, std::string_view reason,
                    int error);

// The refusals' wordings (link_free_paths.cpp).
inline constexpr std::string_view kLinkRefused =
    "\" is a symbolic link, and links are not followed";
inline constexpr std::string_view kNotBelowRoot = "it does not lie in \"";
inline constexpr std::string_view kClimbsOut = "it climbs out of \"";
inline constexpr std::string_view kFolderOnTheWay = "the folder \"";
inline constexpr std::string_view kFolderNotMade = "\" cannot be made: ";

}  // namespace vantorel::fs
