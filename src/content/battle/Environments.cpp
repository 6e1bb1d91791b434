/*
 * Instantiates the battlefields, the grid markings and the drag highlight from registered looks. A
 * look that is not registered makes LookLibrary::Get throw, so registration comes first.
 */
#include "content/battle/Environments.h"

#include "content/battle/LookLibrary.h"
#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace content {

// Ties the header's COUNT to the look catalogue: adding a field there without changing COUNT stops
// the build.
static_assert(Environments::COUNT == looks::ENV_GROUPS * looks::ENV_PER_GROUP);

std::vector<platform::Ref<platform::SceneObject>> Environments::Battlefields(
    platform::SceneObject& parent) {
    platform::Engine& engine = parent.engine();
    std::vector<platform::Ref<platform::SceneObject>> out;
    // The group is the outer loop, so all fields of group 0 come before those of group 1. The
    // result's order is the order of the levels.
    for (int group = 0; group < looks::ENV_GROUPS; ++group) {
        for (int index = 0; index < looks::ENV_PER_GROUP; ++index) {
            platform::SceneObject& field = engine.Instantiate(
                *LookLibrary::Get(engine, looks::EnvironmentName(group, index)), &parent);
            field.SetActive(false);
            out.push_back(field.ref());
        }
    }
    return out;
}

platform::SceneObject& Environments::GridMarkings(platform::Scene& scene) {
    platform::SceneObject& holder = scene.CreateObject("CellMark");
    platform::Engine& engine = holder.engine();
    engine.Instantiate(*LookLibrary::Get(engine, looks::GRID_MARKINGS), &holder);
    return holder;
}

platform::SceneObject& Environments::CellHighlight(platform::Scene& scene) {
    // The drag input moves this holder; the highlight rides on it.
    platform::SceneObject& holder = scene.CreateObject("CellCursor");
    // The height sits on the holder, not on the highlight under it, so code that moves the holder
    // has to keep its y.
    holder.transform().SetPosition({0.0f, HIGHLIGHT_HEIGHT, 0.0f});
    platform::Engine& engine = holder.engine();
    engine.Instantiate(*LookLibrary::Get(engine, looks::CELL_HIGHLIGHT), &holder);
    holder.SetActive(false);
    return holder;
}

}  // namespace content
