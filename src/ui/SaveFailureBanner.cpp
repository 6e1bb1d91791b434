/*
 * Polls the shared store each frame and shows or hides the panel by whether a write failure
 * stands. While one does, it also retries the pending writes on a timer.
 */
#include "ui/SaveFailureBanner.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

std::string SaveFailureBanner::Message(const std::string& failure) {
    // SQLite's own words are the reason; what came before them names our call.
    std::string reason = failure;
    // The last ": " counts: "SQLite step: database or disk is full" leaves "database or disk is
    // full".
    if (size_t colon = reason.rfind(": "); colon != std::string::npos) {
        reason = reason.substr(colon + 2);
    }
    return "YOUR PROGRESS COULD NOT BE SAVED\n" + reason +
           "\nIt is kept, and the game will try again.";
}

void SaveFailureBanner::OnUpdate() {
    platform::KeyValueStore* store = platform::KeyValueStore::SharedIfOpen();
    bool failing = store && store->WriteFailure();
    if (failing) {
        double now = engine().time().unscaledTime();
        // Negative means no retry is planned: a new failure first waits the full RETRY_SECONDS.
        if (nextRetry_ < 0.0) {
            nextRetry_ = now + RETRY_SECONDS;
        } else if (now >= nextRetry_) {
            nextRetry_ = now + RETRY_SECONDS;
            failing = !store->RetryPendingWrites();
        }
    }
    if (!failing) {
        nextRetry_ = -1.0;
    }
    if (panel && panel->ActiveSelf() != failing) {
        panel->SetActive(failing);
    }
    if (failing && messageText) {
        messageText->SetText(Message(*store->WriteFailure()));
    }
}
