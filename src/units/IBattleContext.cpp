/*
 * Asks the engine for the first component implementing the interface on each call and keeps no
 * pointer.
 */
#include "units/IBattleContext.h"

#include "platform/core/Engine.h"

IBattleContext* IBattleContext::Find(const platform::Engine& engine) {
    return engine.FindFirstComponent<IBattleContext>();
}
