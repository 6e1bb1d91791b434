#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class SceneObject;

// What an editor would keep as a prefab: a named factory that fills a fresh root object.
// Instantiating runs the factory; the copy's creation hooks run once it is complete.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(SceneObject&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

}  // namespace platform
