/*
 * Turns the rows of a part table into a tree of scene objects and picks the mesh each one draws.
 * Build walks the rows once in table order, finds each parent among the rows already made, then
 * asks MeshOf and CoarserOf for the geometry. Both take their facet counts and rounding from the
 * same helpers, so the coarser steps are asked for with the numbers of the mesh that is drawn.
 * Find and PathOf read the table alone and need no objects.
 */
#include "looks/PartBuilder.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "looks/LookNames.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/MeshRenderer.h"

namespace looks {

// These shapes get a unit mesh in MeshOf and their size as local scale in Build. The two must
// change together: a shape listed here but made at its size in MeshOf would be sized twice.
bool PartBuilder::IsScaled(Shape shape) {
    return shape == Shape::Ball || shape == Shape::Cylinder || shape == Shape::Cone;
}

namespace {

// The tessellation of a part's full-detail mesh. Small parts are a handful of pixels on
// screen even in close-ups: fewer facets keep thirty figures within a software renderer's
// frame, and the toon bands hide the difference.
struct Facets {
    int segments;
    int rings;
};

// The largest side decides, with strict limits at 0.12 and 0.3. A cone of 0.08 x 0.13 x 0.08 has
// extent 0.13, so it is small and gets 8 segments; a ball of 0.38 gets 14 by 9. Boxes and planes
// have no facets to choose and get zeros.
Facets FacetsOf(const LookPart& part) {
    const glm::vec3& s = part.size;
    const float extent = std::max({s.x, s.y, s.z});
    const bool tiny = extent < 0.12f;
    const bool small = extent < 0.3f;
    switch (part.shape) {
        case Shape::Ball:
            return tiny ? Facets{8, 5} : small ? Facets{10, 7} : Facets{14, 9};
        case Shape::Capsule:
            return small ? Facets{8, 2} : Facets{10, 3};
        case Shape::Cylinder:
        case Shape::Cone:
            return {small ? 8 : 12, 0};
        default:
            return {0, 0};
    }
}

// Same limit as `tiny` in FacetsOf. MeshOf and CoarserOf both ask here, so a box drawn with plain
// corners also gets no rounded coarser steps.
bool TinyRoundBox(const LookPart& part) {
    const glm::vec3& s = part.size;
    return std::max({s.x, s.y, s.z}) < 0.12f;
}

// The factor stays below one half of the thinnest side, so the roundings of two opposite edges
// cannot meet: a side of 0.1 gives a radius of 0.03.
float Rounding(const glm::vec3& s) {
    return 0.3f * std::min({s.x, s.y, s.z});
}

// Keeps the height from falling below the diameter, which is s.x: a size of x 0.1 and y 0.05 is
// built 0.1 high. The z size of a capsule is not used.
float CapsuleHeight(const glm::vec3& s) {
    return std::max(s.y, s.x);
}

}  // namespace

// A null result means the part draws nothing, and Build then adds no renderer.
platform::MeshRef PartBuilder::MeshOf(platform::MeshCache& meshes, const LookPart& part) {
    const glm::vec3& s = part.size;
    const Facets f = FacetsOf(part);
    switch (part.shape) {
        case Shape::Joint:
            return nullptr;
        case Shape::Box:
            return meshes.Box(s);
        case Shape::RoundBox:
            return TinyRoundBox(part) ? meshes.Box(s) : meshes.RoundedBox(s, Rounding(s), 1);
        case Shape::Ball:
            // Radius 0.5 gives a diameter of 1, so the object's scale is the finished size. The
            // cylinder and cone below follow the same rule with height 1.
            return meshes.Sphere(0.5f, f.segments, f.rings);
        case Shape::Capsule:
            return meshes.Capsule(0.5f * s.x, CapsuleHeight(s), f.segments, f.rings);
        case Shape::Cylinder:
            return meshes.Cylinder(0.5f, 1.0f, f.segments);
        case Shape::Cone:
            return meshes.Cone(0.5f, 1.0f, f.segments);
        case Shape::Plane:
            return meshes.Plane({s.x, s.z});
    }
    // Reached only by a value outside the enum, as the switch names every Shape.
    return nullptr;
}

platform::MeshSteps PartBuilder::CoarserOf(platform::MeshCache& meshes, const LookPart& part) {
    const glm::vec3& s = part.size;
    const Facets f = FacetsOf(part);
    switch (part.shape) {
        case Shape::RoundBox:
            // A tiny rounded box is already a plain box in MeshOf, so there is nothing coarser to
            // offer.
            return TinyRoundBox(part) ? platform::MeshSteps{}
                                      : meshes.CoarserRoundedBoxes(s, Rounding(s), 1);
        case Shape::Ball:
            return meshes.CoarserSpheres(0.5f, f.segments, f.rings);
        case Shape::Capsule:
            return meshes.CoarserCapsules(0.5f * s.x, CapsuleHeight(s), f.segments, f.rings);
        case Shape::Cylinder:
            return meshes.CoarserCylinders(0.5f, 1.0f, f.segments);
        case Shape::Cone:
            return meshes.CoarserCones(0.5f, 1.0f, f.segments);
        default:
            return {};
    }
}

void PartBuilder::Build(platform::SceneObject& root, platform::MeshCache& meshes,
                        const LookParts& parts) {
    // Holds the rows made so far, with the shape needed for the scale check. A parent listed after
    // its child is therefore reported as missing.
    std::map<std::string, std::pair<platform::SceneObject*, Shape>> made;
    for (const LookPart& part : parts) {
        platform::SceneObject* parent = &root;
        if (!part.parent.empty()) {
            auto it = made.find(part.parent);
            if (it == made.end()) {
                throw std::invalid_argument("part " + part.name + ": no parent " + part.parent);
            }
            // A child inherits its parent's scale: below a ball of size 0.38 an offset of 0.1
            // would shrink to 0.038.
            if (IsScaled(it->second.second)) {
                throw std::invalid_argument("part " + part.name + ": parent " + part.parent +
                                            " is scaled");
            }
            parent = it->second.first;
        }
        // Launch points may repeat: a look lists all of them by that one name.
        if (made.count(part.name) != 0 && part.name != LAUNCH_POINT) {
            throw std::invalid_argument("part " + part.name + " named twice");
        }
        // All checks come before this call, so a rejected row adds no object; the rows before it
        // stay below the root.
        platform::SceneObject& object = parent->CreateChild(part.name);
        object.transform().SetLocalPosition(part.position);
        object.transform().SetLocalEulerAngles(part.rotation);
        object.transform().SetLocalScale(IsScaled(part.shape) ? part.size : part.scale);
        if (platform::MeshRef mesh = MeshOf(meshes, part)) {
            auto& renderer = object.AddComponent<platform::MeshRenderer>(mesh, part.colour);
            renderer.coarser = CoarserOf(meshes, part);
            renderer.minPixelsPerUnit = meshes.MinPixelsPerUnitOf(mesh);
            renderer.glow = part.glow;
            renderer.castShadow = part.shadow;
        }
        // emplace keeps the first entry, so with repeated launch points a later row naming one as
        // parent hangs on the first.
        made.emplace(part.name, std::pair{&object, part.shape});
    }
}

// Gives the first match in table order, or null. The pointer goes into `parts` and holds only
// while that vector is neither changed nor destroyed.
const LookPart* PartBuilder::Find(const LookParts& parts, const std::string& name) {
    auto it =
        std::find_if(parts.begin(), parts.end(), [&](const LookPart& p) { return p.name == name; });
    return it == parts.end() ? nullptr : &*it;
}

// Follows the parent names upwards: for "Shaft" below "Model" it gathers Shaft, Model and returns
// "Model/Shaft". An unknown name gives an empty string.
std::string PartBuilder::PathOf(const LookParts& parts, const std::string& name) {
    // Gathered leaf first, then joined from the root down (prepending in place trips a false
    // -Wrestrict of g++ 12 at -O3).
    std::vector<const std::string*> names;
    for (const LookPart* p = Find(parts, name); p != nullptr; p = Find(parts, p->parent)) {
        names.push_back(&p->name);
        // A part with no parent is the top of the path; stopping here avoids a search for a part
        // with an empty name.
        if (p->parent.empty()) {
            break;
        }
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += **it;
    }
    return path;
}

}  // namespace looks
