#pragma once

#include <iostream>
#include <string>

// The designer's sheet commands. Each returns 0 on success, or 1 after one clear message on
// `err`. They work on the store of the data folder and the assets folder set for the program.
class SheetsTool {
public:
    // Checks a plain-number override file ({"MeleeDatas": [...], "RangedDatas": [...]}, either
    // list may be left out, and so may levels: they keep the asset's rows) and stores it
    // encrypted under the key the game reads for this app version. Refuses, naming the file,
    // entry and field, whatever the game would refuse: levels the asset lacks, a level twice,
    // hp not positive, negative damage.
    static int WriteOverride(const std::string& jsonFile, std::ostream& out = std::cout,
                             std::ostream& err = std::cerr);
    // Removes the override of this app version; the game then plays with the asset's rows.
    // Succeeds also when there is none.
    static int ClearOverride(std::ostream& out = std::cout, std::ostream& err = std::cerr);
    // Prints both tables as the game loads them, override applied.
    static int Show(std::ostream& out, std::ostream& err = std::cerr);
    // Writes the shipped balance (SerializableSet::Generate) in asset form; this is how
    // assets/sheets.json is made.
    static int WriteAsset(const std::string& assetFile, std::ostream& err = std::cerr);
};
