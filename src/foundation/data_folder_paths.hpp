#pragma once
// Paths into the program's own data folder, as the user's settings keep them. The machine-wide
// store writes them "%VANTOREL_DATA%/TAIL", and the first run copied them into the user's store
// as they expanded then: the absolute path into the data folder of the program that ran first.
// Read back, such a path follows the program that reads it.
#include <string>
#include <string_view>

namespace vantorel {

// The text a user's stored value stands for. machineText is the machine-wide value of the same
// name as stored ("%VANTOREL_DATA%/keywords.xml"); dataFolder this program's data folder.
// A stored path that is that value expanded for another data folder DATA ("DATA/keywords.xml")
// gives this data folder's file when DATA is a program's data folder (it has its own
// machine.reg: another build or installation) or is gone altogether (a program moved or
// removed). Anything else is the user's own choice and comes back as it is: a value that is not
// such a default, and a path into a folder that still exists but is no program's data folder,
// even where the file itself is missing.
std::u16string followDataFolder(std::u16string_view stored, std::u16string_view machineText,
                                std::u16string_view dataFolder);

// This process's data folder as the machine values expand it (%VANTOREL_DATA%).
std::u16string expandedDataFolder();

}  // namespace vantorel
