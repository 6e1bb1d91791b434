// merge-arena-sprites: draws the UI's SVG pictures into the sprite atlas cache that the game
// reads. The game runs it when its cache is stale (see SpriteBaker), so the game program
// itself never loads librsvg.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/SpriteBaker.h"
#include "platform/json/DataError.h"
#include "platform/svg/SvgRasteriser.h"

// Only setting up the options can throw before the guarded part, on a programming error;
// ending there is right.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    CLI::App cli("Draws the UI's SVG pictures into the game's sprite atlas cache.");
    std::string folder, scaleText, cache;
    cli.add_option("--folder", folder, "Folder of the SVG pictures")->required();
    cli.add_option("--scale", scaleText, "Pixels per canvas unit")->required();
    cli.add_option("--cache", cache, "Cache folder to write the atlas into")->required();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    float scale = 0.0f;
    if (!app::SpriteBaker::ParseScale(scaleText, scale) || !(scale > 0.0f)) {
        std::cerr << "--scale: not a positive number: " << scaleText << '\n';
        return 2;
    }
    try {
        platform::SpriteAtlas::Load(folder, scale, cache, platform::SvgRasteriser::Rasterise);
    } catch (const platform::DataError& e) {
        // The file on one line and the fault on the next, for the game to report as its own.
        std::string problem = e.what();
        if (problem.rfind(e.File() + ": ", 0) == 0) {
            problem.erase(0, e.File().size() + 2);
        }
        std::cerr << e.File() << '\n' << problem << std::flush;
        return app::SpriteBaker::DATA_ERROR_EXIT;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    return 0;
}
