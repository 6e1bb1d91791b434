// Writes <assets folder>/sheets.json, the shipped stat sheets in masked form.
#include <iostream>

#include "platform/device/Device.h"
#include "sheets/SerializableSet.h"
#include "sheets/SheetsTool.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ma_make_sheets_asset ASSETS_FOLDER\n";
        return 1;
    }
    platform::Device::SetAssetsFolder(argv[1]);
    return SheetsTool::WriteAsset(
        (platform::Device::AssetsFolder() / SerializableSet::ASSET_FILE).string());
}
