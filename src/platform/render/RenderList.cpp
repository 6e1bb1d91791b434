/*
 * Collects one frame's draw records in flat lists, with the characters of all texts in one shared
 * string. A text record holds an offset and a length into that string, which Text turns back into
 * characters. The Add methods return the new record so the caller can set its other fields; the
 * reference holds until the same list grows or is cleared.
 */
#include "platform/render/RenderList.h"

namespace platform {

void RenderList::Clear() {
    meshes.clear();
    particles.clear();
    texts.clear();
    worldImages.clear();
    screenItems.clear();
    // The text records hold ranges into this string, so it is emptied together with them.
    textPool_.clear();
}

MeshDraw& RenderList::AddMesh(MeshHandle mesh, const glm::mat4& world, const glm::vec4& colour) {
    MeshDraw& draw = meshes.emplace_back();
    draw.mesh = mesh;
    draw.world = world;
    draw.colour = colour;
    return draw;
}

ParticleDraw& RenderList::AddParticle(const glm::vec3& position, float size,
                                      const glm::vec4& colour) {
    return particles.emplace_back(ParticleDraw{position, size, colour});
}

TextDraw& RenderList::AddText(std::string_view text, const glm::vec3& position, float size,
                              const glm::vec4& colour) {
    TextDraw& draw = texts.emplace_back();
    // The characters are copied, so the caller's string may go away right after the call.
    draw.text = StoreText(text);
    draw.position = position;
    draw.size = size;
    draw.colour = colour;
    return draw;
}

WorldImageDraw& RenderList::AddWorldImage(const glm::vec3& position, const glm::vec2& size,
                                          float fill) {
    WorldImageDraw& draw = worldImages.emplace_back();
    draw.position = position;
    draw.size = size;
    draw.fill = fill;
    return draw;
}

ScreenItem& RenderList::AddScreenQuad(const glm::vec4& rect, const glm::vec4& colour) {
    ScreenItem& item = screenItems.emplace_back();
    item.kind = ScreenItem::Kind::Quad;
    item.rect = rect;
    item.colour = colour;
    return item;
}

ScreenItem& RenderList::AddScreenText(std::string_view text, const glm::vec4& rect, float size,
                                      const glm::vec4& colour) {
    ScreenItem& item = screenItems.emplace_back();
    item.kind = ScreenItem::Kind::Text;
    item.text = StoreText(text);
    item.rect = rect;
    item.textSize = size;
    item.colour = colour;
    return item;
}

TextRange RenderList::StoreText(std::string_view text) {
    // The offset is taken before appending. In an empty pool, "Play" then "42" get {0, 4} and {4,
    // 2}.
    const TextRange range{static_cast<uint32_t>(textPool_.size()),
                          static_cast<uint32_t>(text.size())};
    textPool_.append(text);
    return range;
}

// The view points into the pool and is valid until the next StoreText or Clear. A range reaching
// past the end gives an empty view.
std::string_view RenderList::Text(const TextRange& range) const {
    if (static_cast<size_t>(range.offset) + range.length > textPool_.size()) {
        return {};
    }
    return std::string_view(textPool_).substr(range.offset, range.length);
}

}  // namespace platform
