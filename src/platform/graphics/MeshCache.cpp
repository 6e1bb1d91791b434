#include "platform/graphics/MeshCache.h"

#include <cstdio>

#include "platform/render/MeshFactory.h"

namespace platform {
namespace {

std::string Key(const char* kind, float a, float b = 0, float c = 0, float d = 0, float e = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s:%.4f:%.4f:%.4f:%.4f:%.4f", kind, a, b, c, d, e);
    return buf;
}

}  // namespace

template <class Make>
MeshRef MeshCache::Get(const std::string& key, Make make) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) {
        return it->second;
    }
    auto mesh = std::make_shared<Mesh>(make());
    mesh->ComputeOutlineNormals();
    MeshRef ref = mesh;
    meshes_.emplace(key, ref);
    return ref;
}

MeshRef MeshCache::Box(glm::vec3 s) {
    return Get(Key("box", s.x, s.y, s.z), [&] { return MeshFactory::Box(s); });
}

MeshRef MeshCache::RoundedBox(glm::vec3 s, float r, int segments) {
    return Get(Key("rbox", s.x, s.y, s.z, r, static_cast<float>(segments)),
               [&] { return MeshFactory::RoundedBox(s, r, segments); });
}

MeshRef MeshCache::Sphere(float r, int segments, int rings) {
    return Get(Key("sphere", r, static_cast<float>(segments), static_cast<float>(rings)),
               [&] { return MeshFactory::Sphere(r, segments, rings); });
}

MeshRef MeshCache::Capsule(float r, float h, int segments, int capRings) {
    return Get(Key("capsule", r, h, static_cast<float>(segments), static_cast<float>(capRings)),
               [&] { return MeshFactory::Capsule(r, h, segments, capRings); });
}

MeshRef MeshCache::Cylinder(float r, float h, int segments) {
    return Get(Key("cylinder", r, h, static_cast<float>(segments)),
               [&] { return MeshFactory::Cylinder(r, h, segments); });
}

MeshRef MeshCache::Cone(float r, float h, int segments) {
    return Get(Key("cone", r, h, static_cast<float>(segments)),
               [&] { return MeshFactory::Cone(r, h, segments); });
}

MeshRef MeshCache::Plane(glm::vec2 s) {
    return Get(Key("plane", s.x, s.y), [&] { return MeshFactory::Plane(s); });
}

}  // namespace platform
