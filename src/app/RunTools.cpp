/*
 * Carries out the developer flags of a run: it checks the input script and sets the notch up
 * front, feeds the script before each frame, and settles the dump, the last save and the exit code
 * at the end. Without a script script_ stays empty, and BeforeFrame then simply succeeds. The
 * engine and the options are held by reference and must outlive this object.
 */
#include "app/RunTools.h"

#include <algorithm>

#include "app/UiDump.h"
#include "platform/core/Engine.h"
#include "platform/json/DataError.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UISystem.h"

namespace app {

RunTools::RunTools(platform::Engine& engine, const Options& options)
    : engine_(engine), options_(options) {
    if (!options.inputScript.empty()) {
        InputScript script = InputScript::Load(options.inputScript);
        // A step the run never reaches would pass a check unseen.
        if (options.frames && script.LastFrame() >= *options.frames) {
            for (const InputScript::Step& s : script.Steps()) {
                // With 10 frames the last one is 9, so a click on frame 9 is refused: its release
                // falls on frame 10.
                if (s.LastFrame() >= *options.frames) {
                    throw platform::DataError(
                        script.Name(), "", "",
                        s.Describe() + ": needs frame " + std::to_string(s.LastFrame()) +
                            " but the run ends after " + std::to_string(*options.frames) +
                            " frames (frames count from 0)");
                }
            }
        }
        script_.emplace(std::move(script));
    }
    if (options.safeAreaTop > 0) {
        engine.System<platform::ui::UISystem>().SetSafeAreaTop(
            static_cast<float>(options.safeAreaTop));
    }
}

bool RunTools::BeforeFrame(int frame) {
    return !script_ || script_->BeforeFrame(engine_, frame);
}

int RunTools::HeadlessFrames() const {
    if (options_.frames) {
        return *options_.frames;
    }
    // A last input on frame 9 takes 10 frames. An empty script gives -1 + 1 = 0, which is raised
    // to 1.
    return script_ ? std::max(1, script_->Script().LastFrame() + 1) : 1;
}

int RunTools::Finish(int exitCode) {
    // Only a warning: the exit code stays 0. A run that already failed skips it.
    if (script_ && !script_->Finished() && exitCode == 0) {
        platform::Log::Warning("Input script " + options_.inputScript +
                               ": the run ended before its last step");
    }
    if (!options_.dumpUi.empty() && !WriteUiDump(engine_, options_.dumpUi)) {
        exitCode = 1;
    }
    // A run whose last save did not reach the disk must not pass for a saved one.
    platform::KeyValueStore* store = platform::KeyValueStore::SharedIfOpen();
    // Unlike a failed dump, which sets 1 over whatever code came in, a failed save keeps an
    // earlier non-zero code.
    if (store && !store->RetryPendingWrites()) {
        platform::Log::Error("The last save failed (" + store->WriteFailure().value_or("") +
                             "): the progress since the last good save is lost");
        exitCode = exitCode == 0 ? 1 : exitCode;
    }
    return exitCode;
}

}  // namespace app
