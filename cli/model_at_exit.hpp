#pragma once
// A command ends with its process, and the system takes back the memory of the database model
// (tables, fields, their settings) at once; taking the model apart object by object first cost
// a large database's `new` a fifth of its time. So a command leaves the model standing when it
// is done. Everything with an effect outside the process still happens as it did: the project
// object itself, its script engines and whatever else it holds are released, only the model of
// the database is not, and with it the session the database refers to (its shared objects hold
// nothing outside the process once the command's progress displays are closed, as each step
// closes its own). A build with the sanitizers releases everything, so that a leak stays visible
// there.
#include "agp/agp.hpp"

namespace vantorel::cli {

#if defined(__SANITIZE_ADDRESS__) || defined(VANTOREL_RELEASE_AT_EXIT)
inline constexpr bool kReleaseModelAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kReleaseModelAtExit = true;
#else
inline constexpr bool kReleaseModelAtExit = false;
#endif
#else
inline constexpr bool kReleaseModelAtExit = false;
#endif

// Keeps the project's database model from being taken apart when the project is released, in
// a build that does not release everything at exit. Call it only when the process is about to
// end.
void leaveModelForExit(AGP& project);

}  // namespace vantorel::cli
